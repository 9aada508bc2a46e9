#include "platform/AtomicFileWrite.h"

BOOL WriteFileAtomically(LPCTSTR pszTarget, const std::function<void(CStdioFile&)>& writeContents,
                         CFileException& syncError)
{
    // Beside the file, in the same folder, so that the replacement is a
    // rename within one file system.
    CString strTemp = CFile::OwnTempName(pszTarget);
    CStdioFile temp;
    CFileException error;
    if (!temp.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::modeNoLink, &error)) {
        // An open may fail after it made the file: the name is this
        // writer's own, so nobody else's file goes.
        CFile::Remove(strTemp);
        throw CFileException(error.m_cause, error.m_lOsError, CFile::GetFullPath(pszTarget));
    }
    try {
        writeContents(temp);
        temp.Flush();
        temp.Close();
    } catch (const CFileException& e) {
        temp.Abort();
        CFile::Remove(strTemp);
        throw CFileException(e.m_cause, e.m_lOsError, CFile::GetFullPath(pszTarget));
    }
    try {
        CFile::ReplaceFile(strTemp, pszTarget);
    } catch (const CFileException&) {
        CFile::Remove(strTemp);
        throw;
    }
    try {
        CFile::SyncFolder(pszTarget);
    } catch (const CFileException& e) {
        syncError = e;
        return FALSE;
    }
    return TRUE;
}
