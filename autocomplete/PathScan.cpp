// CAutoCompleteEdit::ScanDirectory: path completion. When the typed text
// names an existing entry, the search list becomes the full paths of the
// entries of the directory concerned, and the ordinary filtering by the whole
// text narrows them down. Typing on inside the same directory reuses what the
// last scan found instead of reading the directory again.
#include "autocomplete/AutoCompleteEdit.h"

#include "platform/CodePage.h"
#include "platform/win32/FileFind.h"
#include "platform/win32/WaitCursor.h"

namespace {

bool EndsInBackslash(const CString& str)
{
    int n = str.GetLength();
    return n > 0 && str[n - 1] == '\\';
}

} // namespace

void CAutoCompleteEdit::ScanDirectory(CString strText)
{
    // A large directory blocks the thread for a noticeable time.
    CWaitCursor wait;

    CString strDir;
    if (EndsInBackslash(strText)) {
        strDir = strText;
    } else {
        _splitpath(strText, m_szDrive, m_szDir, m_szFname, m_szExt);
        // No folder part: a bare name in the working folder, or "C:name"
        // relative to a drive's current folder. Appending a backslash would
        // list a root the text does not name, so there is nothing to list.
        if (m_szDir[0] == '\0')
            return;
        strDir.Format("%s%s", m_szDrive, m_szDir);
    }
    // Drive letters are offered in capitals however they were typed.
    if (strDir[0] >= 'a' && strDir[0] <= 'z') {
        char chDrive = char(strDir[0] - 'a' + 'A');
        strDir = CString(&chDrive, 1) + strDir.Mid(1);
    }
    if (!EndsInBackslash(strDir))
        strDir += '\\';

    CStringArray& arrSearch = m_wndList.m_arrSearch;
    if (crt::mbsicmp(strDir, m_strLastDir) == 0 && !arrSearch.IsEmpty())
        return;
    m_strLastDir = strDir;

    CFileFind finder;
    if (!finder.FindFile(strDir + "*.*"))
        return;
    arrSearch.RemoveAll();
    m_wndList.m_arrDisplay.RemoveAll();
    BOOL bMore = TRUE;
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.MatchesMask(FILE_ATTRIBUTE_HIDDEN) || finder.MatchesMask(FILE_ATTRIBUTE_SYSTEM))
            continue;
        CString strName = finder.GetFileName();
        if (finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY)) {
            if ((m_dwMode & AC_MODE_NO_DIRS) || finder.IsDots())
                continue;
            if (!EndsInBackslash(strName))
                strName += '\\';
        } else if (m_dwMode & AC_MODE_NO_FILES) {
            continue;
        }
        arrSearch.Add(strDir + strName);
    }
    finder.Close();
    m_wndList.PrepareIndexSoon();
}
