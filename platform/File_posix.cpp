// The file calls of CFile under POSIX.
#include "platform/OsFile.h"

#include "platform/File.h"
#include "platform/NativePath_posix.h"
#include "platform/WideText.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString DirectoryOf(const CString& strPath)
{
    int nSlash = -1;
    for (int i = 0; i < strPath.GetLength(); ++i)
        if (strPath[i] == '/')
            nSlash = i;
    if (nSlash < 0)
        return CString(".");
    if (nSlash == 0)
        return CString("/");
    return strPath.Left(nSlash);
}

// The flock that stands in for the share mode, or 0 for none.
int LockFor(const osfile::OpenRequest& request)
{
    if (request.bOthersRead && request.bOthersWrite)
        return 0;
    return (!request.bWrite && request.bOthersRead) ? LOCK_SH : LOCK_EX;
}

} // namespace

namespace osfile {

LONG Open(LPCTSTR pszPath, const OpenRequest& request, Handle& hFile)
{
    // Without O_NONBLOCK opening a pipe waits until another program opens
    // its other end.
    int nFlags = O_CLOEXEC | O_NONBLOCK;
    nFlags |= request.bWrite ? (request.bRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    if (request.bCreate)
        nFlags |= O_CREAT;
    if (request.bNoLink)
        nFlags |= O_NOFOLLOW; // a link fails with ELOOP
    int fd = ::open(NativePath(pszPath), nFlags, 0666);
    if (fd < 0)
        return errno;
    LONG lError = 0;
    struct stat st;
    int nLock = LockFor(request);
    if (::fstat(fd, &st) != 0)
        lError = errno;
    else if (!S_ISREG(st.st_mode))
        lError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (nLock && ::flock(fd, nLock | LOCK_NB) != 0)
        lError = errno;
    if (lError) {
        ::close(fd);
        return lError;
    }
    hFile = fd;
    return 0;
}

LONG Close(Handle hFile)
{
    return ::close(int(hFile)) == 0 ? 0 : errno;
}

LONG Read(Handle hFile, void* pBuffer, UINT nCount, UINT& nRead)
{
    for (;;) {
        ssize_t n = ::read(int(hFile), pBuffer, nCount);
        if (n >= 0) {
            nRead = UINT(n);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

LONG Write(Handle hFile, const void* pBuffer, UINT nCount, UINT& nWritten)
{
    for (;;) {
        ssize_t n = ::write(int(hFile), pBuffer, nCount);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        nWritten = UINT(n);
        return 0;
    }
}

LONG Seek(Handle hFile, LONGLONG lOffset, UINT nFrom, ULONGLONG& nPosition)
{
    int nWhence = nFrom == CFile::end ? SEEK_END : (nFrom == CFile::current ? SEEK_CUR : SEEK_SET);
    off_t pos = ::lseek(int(hFile), off_t(lOffset), nWhence);
    if (pos < 0)
        return errno;
    nPosition = ULONGLONG(pos);
    return 0;
}

LONG GetLength(Handle hFile, ULONGLONG& nLength)
{
    struct stat st;
    if (::fstat(int(hFile), &st) != 0)
        return errno;
    nLength = ULONGLONG(st.st_size);
    return 0;
}

LONG SetLength(Handle hFile, ULONGLONG nLength)
{
    return ::ftruncate(int(hFile), off_t(nLength)) == 0 ? 0 : errno;
}

LONG Sync(Handle hFile)
{
    // EINVAL: a file (of a special file system) that cannot be synced.
    return ::fsync(int(hFile)) == 0 || errno == EINVAL ? 0 : errno;
}

namespace {

// A lock of the open file description: unlike a process's own fcntl lock
// it is not let go when the process closes another descriptor of the same
// file, and two opens in one process exclude each other, as two handles do
// under Windows.
LONG SetRangeLock(Handle hFile, short nType, ULONGLONG nOffset, ULONGLONG nCount)
{
    struct flock lock = {};
    lock.l_type = nType;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(nOffset);
    lock.l_len = off_t(nCount);
    for (;;) {
        if (::fcntl(int(hFile), F_OFD_SETLK, &lock) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

} // namespace

LONG LockRange(Handle hFile, ULONGLONG nOffset, ULONGLONG nCount)
{
    // A file open only for reading takes only a read lock here (Windows
    // locks it all the same); it still keeps every writer's lock out.
    LONG lError = SetRangeLock(hFile, F_WRLCK, nOffset, nCount);
    return lError == EBADF ? SetRangeLock(hFile, F_RDLCK, nOffset, nCount) : lError;
}

LONG UnlockRange(Handle hFile, ULONGLONG nOffset, ULONGLONG nCount)
{
    return SetRangeLock(hFile, F_UNLCK, nOffset, nCount);
}

bool IsLockHeld(LONG lError)
{
    return lError == EAGAIN || lError == EACCES;
}

namespace {

void StampFrom(const struct stat& st, FileStamp& stamp)
{
    stamp.bExists = true;
    stamp.nSize = ULONGLONG(st.st_size);
    stamp.nWriteTime = LONGLONG(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.nFileId = ULONGLONG(st.st_ino);
}

} // namespace

LONG Stamp(Handle hFile, FileStamp& stamp)
{
    struct stat st;
    if (::fstat(int(hFile), &st) != 0)
        return errno;
    StampFrom(st, stamp);
    return 0;
}

// Removed at once, while the lock this open holds still keeps others out:
// one that waits for the lock opens the name again and finds no file.
LONG RemoveOnClose(Handle, LPCTSTR pszPath)
{
    return ::unlink(NativePath(pszPath)) == 0 ? 0 : errno;
}

void ShareAccess(Handle hFile, LPCTSTR pszModel) noexcept
{
    struct stat own;
    struct stat model;
    if (::fstat(int(hFile), &own) == 0 && own.st_size == 0 && own.st_uid == ::geteuid() &&
        ::stat(NativePath(pszModel), &model) == 0 && S_ISREG(model.st_mode))
        ::fchmod(int(hFile), model.st_mode & 0666);
}

LONG Replace(LPCTSTR pszReplacement, LPCTSTR pszTarget)
{
    CString strTarget = NativePath(pszTarget);
    struct stat st;
    if (::stat(strTarget, &st) == 0) {
        // No write bit at all counts as read-only even for root, who may
        // write anything: the owner of the list meant it to stay as it is.
        if ((st.st_mode & 0222) == 0 || ::access(strTarget, W_OK) != 0)
            return EACCES;
        if (::chmod(NativePath(pszReplacement), st.st_mode & 07777) != 0)
            return errno;
    }
    return ::rename(NativePath(pszReplacement), strTarget) == 0 ? 0 : errno;
}

LONG SyncFolder(LPCTSTR pszFileName)
{
    int fdDir = ::open(DirectoryOf(NativePath(pszFileName)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir < 0)
        return errno;
    LONG lError = Sync(fdDir);
    if (::close(fdDir) != 0 && !lError)
        lError = errno;
    return lError;
}

CString FullPath(LPCTSTR pszFileName)
{
    CString strPath = NativePath(pszFileName);
    if (!strPath.IsEmpty() && strPath[0] == '/')
        return strPath;
    char szDir[PATH_MAX];
    if (!getcwd(szDir, sizeof szDir))
        return strPath;
    while (strPath.Left(2) == "./")
        strPath = strPath.Mid(2);
    CString strFull(szDir);
    if (strFull.GetLength() > 1)
        strFull += '/';
    return strFull + strPath;
}

std::wstring FullPath(const std::wstring& strFileName)
{
    return ToWide(FullPath(FromWide(strFileName)));
}

CString LinkTarget(LPCTSTR pszFileName)
{
    CString strPath = NativePath(pszFileName);
    struct stat st;
    if (::lstat(strPath, &st) != 0 || !S_ISLNK(st.st_mode))
        return strPath;
    char* pszReal = ::realpath(strPath, nullptr);
    if (!pszReal) // it names nothing: there is no file to keep
        return strPath;
    CString strReal(pszReal);
    std::free(pszReal);
    return strReal;
}

bool IsLinkToNothing(LPCTSTR pszFileName)
{
    CString strPath = NativePath(pszFileName);
    struct stat st;
    return ::lstat(strPath, &st) == 0 && S_ISLNK(st.st_mode) && ::stat(strPath, &st) != 0 && errno == ENOENT;
}

bool IsOlderThan(LPCTSTR pszFileName, int nMs)
{
    struct stat st;
    struct timespec now;
    if (::lstat(NativePath(pszFileName), &st) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    long long nAgeMs =
        (long long)(now.tv_sec - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
    return nAgeMs > nMs;
}

bool Remove(LPCTSTR pszFileName)
{
    return ::unlink(NativePath(pszFileName)) == 0;
}

bool Exists(LPCTSTR pszPath)
{
    return ::access(NativePath(pszPath), F_OK) == 0;
}

bool Stamp(LPCTSTR pszFileName, FileStamp& stamp)
{
    struct stat st;
    if (::stat(NativePath(pszFileName), &st) != 0)
        return false;
    StampFrom(st, stamp);
    return true;
}

unsigned long ProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

bool IsProcessRunning(unsigned long nProcessId)
{
    // EPERM: it runs, under another account.
    return nProcessId <= INT_MAX && (::kill(pid_t(nProcessId), 0) == 0 || errno == EPERM);
}

} // namespace osfile
