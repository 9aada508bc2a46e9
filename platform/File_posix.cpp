#include "platform/File.h"

#include "platform/OsError.h"

#include <cerrno>
#include <climits>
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

CFile::~CFile() { Abort(); }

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
    int nFlags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case modeWrite: nFlags |= O_WRONLY; break;
    case modeReadWrite: nFlags |= O_RDWR; break;
    default: nFlags |= O_RDONLY; break;
    }
    if (nOpenFlags & modeCreate)
        nFlags |= (nOpenFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    CString strPath = NativePath(pszFileName);
    int fd = ::open(strPath, nFlags, 0666);
    LONG lError = fd < 0 ? errno : 0;
    // Any share mode but shareDenyNone keeps a second opener out.
    if (fd >= 0 && (nOpenFlags & 0x70) != shareDenyNone && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lError = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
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
    if (::close(fd) != 0)
        ThrowOsError(errno);
}

void CFile::Abort() noexcept
{
    if (IsOpen())
        ::close(int(m_hFile));
    m_hFile = kInvalid;
}

UINT CFile::Read(void* pBuffer, UINT nCount)
{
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
    if (::ftruncate(int(m_hFile), off_t(nNewLength)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    if (IsOpen() && ::fsync(int(m_hFile)) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

BOOL CFile::ReplaceFile(LPCTSTR pszReplacement, LPCTSTR pszTarget, LONG* pOsError)
{
    CString strTarget = NativePath(pszTarget);
    if (::rename(NativePath(pszReplacement), strTarget) != 0) {
        if (pOsError)
            *pOsError = errno;
        return FALSE;
    }
    // The rename itself lives in the folder: sync it so it survives a crash.
    int fdDir = ::open(DirectoryOf(strTarget), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        ::fsync(fdDir);
        ::close(fdDir);
    }
    return TRUE;
}

BOOL CFile::Remove(LPCTSTR pszFileName) noexcept { return ::unlink(NativePath(pszFileName)) == 0; }

BOOL CFile::Exists(LPCTSTR pszPath) noexcept { return ::access(NativePath(pszPath), F_OK) == 0; }
