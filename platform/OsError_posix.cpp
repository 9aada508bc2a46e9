/*
 * Turns errno values into message text and into CFileException causes; a code without a case
 * becomes genericException.
 */
#include "platform/OsError.h"

#include "platform/FileException.h"

#include <cerrno>
#include <cstring>

CString OsErrorText(LONG lOsError)
{
    return CString(std::strerror(int(lOsError)));
}

LONG LastOsError()
{
    // Call it straight after the failure, since later calls may overwrite errno.
    return errno;
}

CFileException::Cause FileCauseFromOsError(LONG lOsError)
{
    switch (lOsError) {
    case 0: return CFileException::none;
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return CFileException::accessDenied;
    case EBADF: return CFileException::invalidFile;
    case ESPIPE: return CFileException::badSeek;
    case EIO: return CFileException::hardIO;
    // OpenWaiting takes sharingViolation as a held file and tries again; the other causes given
    // here end its wait.
    case EWOULDBLOCK: return CFileException::sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CFileException::diskFull;
    case ELOOP: return CFileException::symbolicLink;
    default: return CFileException::genericException;
    }
}
