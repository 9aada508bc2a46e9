/*
 * Carries a cause, a system error number and a file name from the failing call to whoever catches
 * the exception, and turns them into text only when asked. The message comes from a fixed sentence
 * per cause, the system's wording from a separate lookup by number.
 */
#include "platform/FileException.h"

#include "platform/OsError.h"

namespace {

// Every text must contain %1, since GetErrorMessage cuts there without checking that it was found.
// Causes without a case, such as genericException, get the default text.
const char* TextForCause(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::fileNotFound: return "%1 was not found.";
    case CFileException::badPath: return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles: return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to %1 was denied.";
    case CFileException::invalidFile: return "An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir: return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull: return "%1 could not be created because the directory is full.";
    case CFileException::badSeek: return "Seek failed on %1.";
    case CFileException::hardIO: return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation: return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation: return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull: return "Disk full while accessing %1.";
    case CFileException::endOfFile: return "An attempt was made to access %1 past its end.";
    case CFileException::symbolicLink: return "%1 is a symbolic link, which is not followed here.";
    case CFileException::brokenLink: return "%1 is a symbolic link to a file that does not exist.";
    default: return "An unknown error occurred while accessing %1.";
    }
}

} // namespace

CString CFileException::GetErrorMessage() const
{
    CString strText(TextForCause(m_cause));
    int nAt = strText.Find("%1");
    CString strName = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    // For diskFull, %1 stands at index 26, so the name goes between the first 26 characters and
    // the "." from index 28. Joining the pieces leaves a percent sign in the name as it is.
    return strText.Left(nAt) + strName + strText.Mid(nAt + 2);
}

CString CFileException::GetOsErrorText() const
{
    return m_lOsError == -1 ? CString() : OsErrorText(m_lOsError);
}

void CFileException::Throw(Cause cause, LONG lOsError, const CString& strFileName)
{
    throw CFileException(cause, lOsError, strFileName);
}
