// CAutoCompleteEdit::ScanDirectory: path completion. When the typed text
// names an existing entry, the search list becomes the full paths of the
// entries of the directory concerned, and the ordinary filtering by the whole
// text narrows them down. Typing on inside the same directory reuses what the
// last scan found instead of reading the directory again. Only the names
// that code page 1250 can hold are offered: a name with '?' in place of a
// character would open a different file, or none.
#include "autocomplete/AutoCompleteEdit.h"

#include "platform/CodePage.h"
#include "platform/win32/FileFind.h"
#include "platform/win32/WaitCursor.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool EndsInBackslash(const CString& str)
{
    int n = str.GetLength();
    return n > 0 && str[n - 1] == '\\';
}

// Copies at most nSize - 1 bytes and ends them with a NUL.
void CopyPart(char* pszOut, size_t nSize, const char* pch, size_t nLength)
{
    if (nLength >= nSize)
        nLength = nSize - 1;
    std::memcpy(pszOut, pch, nLength);
    pszOut[nLength] = '\0';
}

// _splitpath byte by byte. The runtime's own takes bytes of the system's
// ANSI code page for lead bytes of two-byte characters (under code page 932,
// š before a backslash would hide it); a code page 1250 text has none.
void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName, char* pszExt)
{
    size_t nDrive = pszPath[0] != '\0' && pszPath[1] == ':' ? 2 : 0;
    CopyPart(pszDrive, _MAX_DRIVE, pszPath, nDrive);
    const char* pszRest = pszPath + nDrive;
    const char* pszFileName = pszRest;
    const char* pszDot = nullptr;
    for (const char* p = pszRest; *p; ++p) {
        if (*p == '\\' || *p == '/')
            pszFileName = p + 1;
        else if (*p == '.')
            pszDot = p;
    }
    if (!pszDot || pszDot < pszFileName)
        pszDot = pszFileName + std::strlen(pszFileName);
    CopyPart(pszDir, _MAX_DIR, pszRest, size_t(pszFileName - pszRest));
    CopyPart(pszName, _MAX_FNAME, pszFileName, size_t(pszDot - pszFileName));
    CopyPart(pszExt, _MAX_EXT, pszDot, std::strlen(pszDot));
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
        char szDrive[_MAX_DRIVE] = {};
        char szDir[_MAX_DIR] = {};
        char szName[_MAX_FNAME] = {};
        char szExt[_MAX_EXT] = {};
        SplitPath(strText, szDrive, szDir, szName, szExt);
        // No folder part: a bare name in the working folder, or "C:name"
        // relative to a drive's current folder. Appending a backslash would
        // list a root the text does not name, so there is nothing to list.
        if (szDir[0] == '\0')
            return;
        strDir.Format("%s%s", szDrive, szDir);
    }
    // Drive letters are offered in capitals however they were typed.
    if (strDir[0] >= 'a' && strDir[0] <= 'z') {
        char chDrive = char(strDir[0] - 'a' + 'A');
        strDir = CString(&chDrive, 1) + strDir.Mid(1);
    }
    if (!EndsInBackslash(strDir))
        strDir += '\\';

    CSuggestionList& list = m_wndList.Suggestions();
    if (crt::mbsicmp(strDir, m_strLastDir) == 0 && !list.m_arrSearch.IsEmpty())
        return;
    m_strLastDir = strDir;

    CFileFind finder;
    if (!finder.FindFile(strDir + "*.*"))
        return;
    CStringArray arrFound;
    BOOL bMore = TRUE;
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.MatchesMask(FILE_ATTRIBUTE_HIDDEN) || finder.MatchesMask(FILE_ATTRIBUTE_SYSTEM) ||
            !finder.IsNameWritable())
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
        arrFound.Add(strDir + strName);
    }
    finder.Close();
    list.ReplaceSearchList(std::move(arrFound));
}
