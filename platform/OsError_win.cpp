#include "platform/OsError.h"

#include "platform/FileException.h"

#include <windows.h>

CString OsErrorText(LONG lOsError)
{
    char* pszText = nullptr;
    DWORD nLength =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(lOsError), 0, reinterpret_cast<char*>(&pszText), 0, nullptr);
    if (nLength == 0 || !pszText) {
        CString strCode;
        strCode.Format("Error %ld.", long(lOsError));
        return strCode;
    }
    // The system's texts end in a line break; the message box adds its own.
    while (nLength > 0 && (pszText[nLength - 1] == '\n' || pszText[nLength - 1] == '\r' || pszText[nLength - 1] == ' '))
        --nLength;
    CString strText(pszText, int(nLength));
    LocalFree(pszText);
    return strText;
}

LONG LastOsError()
{
    return LONG(GetLastError());
}

CFileException::Cause FileCauseFromOsError(LONG lOsError)
{
    switch (DWORD(lOsError)) {
    case NO_ERROR: return CFileException::none;
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case ERROR_CURRENT_DIRECTORY: return CFileException::removeCurrentDir;
    case ERROR_CANNOT_MAKE: return CFileException::directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return CFileException::badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return CFileException::hardIO;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    case ERROR_STOPPED_ON_SYMLINK: return CFileException::symbolicLink;
    default: return CFileException::genericException;
    }
}
