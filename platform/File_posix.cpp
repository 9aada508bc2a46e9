#include "platform/File.h"

#include "platform/FileFault.h"
#include "platform/OsError.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows-style paths ("..\a\b.txt") name the same files here.
CString NativePath(LPCTSTR pszFileName)
{
    CString strPath(pszFileName);
    char* p = strPath.GetBufferSetLength(strPath.GetLength());
    for (int i = 0; i < strPath.GetLength(); ++i)
        if (p[i] == '\\')
            p[i] = '/';
    return strPath;
}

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

} // namespace

CFile::~CFile()
{
    Abort();
}

CString CFile::GetFullPath(LPCTSTR pszFileName)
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

BOOL CFile::Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    m_strFilePath = GetFullPath(pszFileName);
    // Without O_NONBLOCK opening a pipe waits until another program opens
    // its other end.
    int nFlags = O_CLOEXEC | O_NONBLOCK;
    switch (nOpenFlags & 3) {
    case modeWrite: nFlags |= O_WRONLY; break;
    case modeReadWrite: nFlags |= O_RDWR; break;
    default: nFlags |= O_RDONLY; break;
    }
    if (nOpenFlags & modeCreate)
        nFlags |= (nOpenFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    LONG lError = InjectedFileFault();
    int fd = lError ? -1 : ::open(NativePath(pszFileName), nFlags, 0666);
    if (fd < 0 && !lError)
        lError = errno;
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) != 0)
        lError = errno;
    else if (fd >= 0 && !S_ISREG(st.st_mode))
        lError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // Any share mode but shareDenyNone keeps a second opener out.
    else if (fd >= 0 && (nOpenFlags & 0x70) != shareDenyNone && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        lError = errno;
    if (lError) {
        if (fd >= 0)
            ::close(fd);
        if (pError)
            *pError = CFileException(FileCauseFromOsError(lError), lError, m_strFilePath);
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    int fd = int(m_hFile);
    m_hFile = kInvalid;
    LONG lError = InjectedFileFault();
    if (::close(fd) != 0 && !lError)
        lError = errno;
    if (lError)
        ThrowOsError(lError);
}

void CFile::Abort() noexcept
{
    if (IsOpen())
        ::close(int(m_hFile));
    m_hFile = kInvalid;
}

UINT CFile::Read(void* pBuffer, UINT nCount)
{
    if (LONG lError = InjectedFileFault())
        ThrowOsError(lError);
    for (;;) {
        ssize_t n = ::read(int(m_hFile), pBuffer, nCount);
        if (n >= 0)
            return UINT(n);
        if (errno != EINTR)
            ThrowOsError(errno);
    }
}

void CFile::Write(const void* pBuffer, UINT nCount)
{
    const char* p = static_cast<const char*>(pBuffer);
    while (nCount > 0) {
        if (LONG lError = InjectedFileFault()) {
            if (InjectedShortWrite() && nCount > 1) [[maybe_unused]]
                ssize_t nHalf = ::write(int(m_hFile), p, nCount / 2);
            ThrowOsError(lError);
        }
        ssize_t n = ::write(int(m_hFile), p, nCount);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ThrowOsError(n < 0 ? errno : ENOSPC);
        p += n;
        nCount -= UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOffset, UINT nFrom)
{
    int nWhence = nFrom == end ? SEEK_END : (nFrom == current ? SEEK_CUR : SEEK_SET);
    off_t pos = ::lseek(int(m_hFile), off_t(lOffset), nWhence);
    if (pos < 0)
        ThrowOsError(errno);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength()
{
    struct stat st;
    if (::fstat(int(m_hFile), &st) != 0)
        ThrowOsError(errno);
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG nNewLength)
{
    if (LONG lError = InjectedFileFault())
        ThrowOsError(lError);
    if (::ftruncate(int(m_hFile), off_t(nNewLength)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    if (LONG lError = InjectedFileFault())
        ThrowOsError(lError);
    if (::fsync(int(m_hFile)) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::ReplaceFile(LPCTSTR pszReplacement, LPCTSTR pszTarget)
{
    CString strTarget = NativePath(pszTarget);
    LONG lError = 0;
    struct stat st;
    if (::stat(strTarget, &st) == 0) {
        // No write bit at all counts as read-only even for root, who may
        // write anything: the owner of the list meant it to stay as it is.
        if ((st.st_mode & 0222) == 0 || ::access(strTarget, W_OK) != 0)
            lError = EACCES;
        else if (::chmod(NativePath(pszReplacement), st.st_mode & 07777) != 0)
            lError = errno;
    }
    if (!lError)
        lError = InjectedFileFault();
    if (!lError && ::rename(NativePath(pszReplacement), strTarget) != 0)
        lError = errno;
    if (lError)
        CFileException::Throw(FileCauseFromOsError(lError), lError, GetFullPath(pszTarget));
}

void CFile::SyncFolder(LPCTSTR pszFileName)
{
    LONG lError = InjectedFileFault();
    int fdDir = lError ? -1 : ::open(DirectoryOf(NativePath(pszFileName)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir < 0 && !lError)
        lError = errno;
    if (fdDir >= 0) {
        if (LONG lFault = InjectedFileFault())
            lError = lFault;
        else if (::fsync(fdDir) != 0 && errno != EINVAL)
            lError = errno;
        if (::close(fdDir) != 0 && !lError)
            lError = errno;
    }
    if (lError)
        CFileException::Throw(FileCauseFromOsError(lError), lError, GetFullPath(pszFileName));
}

CString CFile::LinkTarget(LPCTSTR pszFileName)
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

CString CFile::OwnTempName(LPCTSTR pszFileName)
{
    static std::atomic<int> s_nNext{0};
    CString strSuffix;
    strSuffix.Format(".%ld-%d.tmp", long(::getpid()), ++s_nNext);
    return CString(pszFileName) + strSuffix;
}

BOOL CFile::Remove(LPCTSTR pszFileName) noexcept
{
    return ::unlink(NativePath(pszFileName)) == 0;
}

BOOL CFile::Exists(LPCTSTR pszPath) noexcept
{
    return ::access(NativePath(pszPath), F_OK) == 0;
}
