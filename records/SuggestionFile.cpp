#include "records/SuggestionFile.h"

#include "platform/StdioFile.h"

SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox)
{
    CStdioFile file;
    CFileException error;
    // Without sharing: nobody may change the file while it is read.
    if (!file.Open(pszName, CFile::modeRead, &error))
        return error.m_cause == CFileException::fileNotFound ? SuggestionLoad::missing : SuggestionLoad::unreadable;
    CString line;
    while (file.ReadString(line))
        pfnAdd(pBox, line);
    BOOL bCut = file.IsCutAtCtrlZ();
    file.Close();
    return bCut ? SuggestionLoad::unreadable : SuggestionLoad::loaded;
}

SuggestionSave SaveSuggestionFile(LPCTSTR pszName, const CStringArray& list)
{
    // The new contents go beside the file first, in the same folder, so that
    // the replacement is a rename within one file system.
    CString strTemp = CString(pszName) + ".tmp";
    CStdioFile file;
    if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite))
        return SuggestionSave::skipped;
    try {
        for (const CString& entry : list) {
            file.WriteString(entry);
            file.WriteString("\n");
        }
        file.Flush();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        CFile::Remove(strTemp);
        CFileException::Throw(CFileException::diskFull, e.m_lOsError, CFile::GetFullPath(pszName));
    }
    // The old file cannot be replaced (another program holds it): leave it
    // as it is, as when it cannot be opened for writing.
    if (!CFile::ReplaceFile(strTemp, pszName)) {
        CFile::Remove(strTemp);
        return SuggestionSave::skipped;
    }
    return SuggestionSave::saved;
}
