#include "platform/File.h"

#include "platform/FileFault.h"
#include "platform/OsError.h"
#include "platform/WideText.h"

#include <atomic>
#include <windows.h>

namespace {

HANDLE AsHandle(intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

constexpr int kReplaceWaitMs = 2000;
constexpr int kReplaceRetryMs = 10;

} // namespace

CFile::~CFile()
{
    Abort();
}

// Names reach the system as the UTF-16 of their code page 1250 bytes, never
// through the system's ANSI code page. A full path that the code page cannot
// hold (a folder named in Chinese) comes back with '?' for those characters:
// good for a message, never used to open a file.
CString CFile::GetFullPath(LPCTSTR pszFileName)
{
    wchar_t szFull[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(ToWide(pszFileName).c_str(), DWORD(MAX_PATH * 4), szFull, nullptr);
    if (n == 0 || n >= MAX_PATH * 4)
        return CString(pszFileName);
    return FromWide(std::wstring_view(szFull, n));
}

BOOL CFile::Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError)
{
    Abort();
    m_strFilePath = GetFullPath(pszFileName);
    DWORD dwAccess = GENERIC_READ;
    switch (nOpenFlags & 3) {
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
    }
    DWORD dwShare = 0; // shareCompat and shareExclusive
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    DWORD dwCreate = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    LONG lError = InjectedFileFault();
    HANDLE h = INVALID_HANDLE_VALUE;
    if (!lError) {
        h = CreateFileW(ToWide(pszFileName).c_str(), dwAccess, dwShare, nullptr, dwCreate, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        lError = h == INVALID_HANDLE_VALUE ? LONG(GetLastError()) : 0;
    }
    // A device or a pipe is no list and no log (a folder never opens here).
    // Under Wine a pipe of the host system opens, and reads as empty.
    if (!lError && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        lError = LONG(ERROR_INVALID_FUNCTION);
    }
    if (lError) {
        if (pError)
            *pError = CFileException(FileCauseFromOsError(lError), lError, m_strFilePath);
        return FALSE;
    }
    m_hFile = reinterpret_cast<intptr_t>(h);
    return TRUE;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    HANDLE h = AsHandle(m_hFile);
    m_hFile = kInvalid;
    LONG lError = InjectedFileFault();
    if (!CloseHandle(h) && !lError)
        lError = LONG(GetLastError());
    if (lError)
        ThrowOsError(lError);
}

void CFile::Abort() noexcept
{
    if (IsOpen())
        CloseHandle(AsHandle(m_hFile));
    m_hFile = kInvalid;
}

UINT CFile::Read(void* pBuffer, UINT nCount)
{
    if (LONG lError = InjectedFileFault())
        ThrowOsError(lError);
    DWORD nRead = 0;
    if (!ReadFile(AsHandle(m_hFile), pBuffer, nCount, &nRead, nullptr)) {
        DWORD dwError = GetLastError();
        if (dwError == ERROR_BROKEN_PIPE || dwError == ERROR_HANDLE_EOF)
            return 0;
        ThrowOsError(LONG(dwError));
    }
    return UINT(nRead);
}

void CFile::Write(const void* pBuffer, UINT nCount)
{
    const char* p = static_cast<const char*>(pBuffer);
    while (nCount > 0) {
        DWORD nWritten = 0;
        if (LONG lError = InjectedFileFault()) {
            if (InjectedShortWrite() && nCount > 1)
                WriteFile(AsHandle(m_hFile), p, nCount / 2, &nWritten, nullptr);
            ThrowOsError(lError);
        }
        if (!WriteFile(AsHandle(m_hFile), p, nCount, &nWritten, nullptr))
            ThrowOsError(LONG(GetLastError()));
        if (nWritten == 0)
            ThrowOsError(LONG(ERROR_DISK_FULL));
        p += nWritten;
        nCount -= UINT(nWritten);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOffset, UINT nFrom)
{
    LARGE_INTEGER li;
    li.QuadPart = lOffset;
    LARGE_INTEGER liNew;
    DWORD dwMethod = nFrom == end ? FILE_END : (nFrom == current ? FILE_CURRENT : FILE_BEGIN);
    if (!SetFilePointerEx(AsHandle(m_hFile), li, &liNew, dwMethod))
        ThrowOsError(LONG(GetLastError()));
    return ULONGLONG(liNew.QuadPart);
}

ULONGLONG CFile::GetLength()
{
    LARGE_INTEGER li;
    if (!GetFileSizeEx(AsHandle(m_hFile), &li))
        ThrowOsError(LONG(GetLastError()));
    return ULONGLONG(li.QuadPart);
}

void CFile::SetLength(ULONGLONG nNewLength)
{
    if (LONG lError = InjectedFileFault())
        ThrowOsError(lError);
    Seek(LONGLONG(nNewLength), begin);
    if (!SetEndOfFile(AsHandle(m_hFile)))
        ThrowOsError(LONG(GetLastError()));
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    if (LONG lError = InjectedFileFault())
        ThrowOsError(lError);
    if (!FlushFileBuffers(AsHandle(m_hFile)))
        ThrowOsError(LONG(GetLastError()));
}

BOOL CFile::ReplaceFile(LPCTSTR pszReplacement, LPCTSTR pszTarget, LONG* pOsError)
{
    LONG lError = InjectedFileFault();
    std::wstring strReplacement = ToWide(pszReplacement);
    std::wstring strTarget = ToWide(pszTarget);
    DWORD dwAttributes = GetFileAttributesW(strTarget.c_str());
    if (!lError && dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        lError = LONG(ERROR_ACCESS_DENIED);
    // While anyone has the target open, even for a moment (another copy of
    // the tool finding where a link leads, a virus scanner), MoveFileEx
    // refuses it: try again for a while.
    for (int nWaited = 0; !lError; nWaited += kReplaceRetryMs) {
        if (MoveFileExW(strReplacement.c_str(), strTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        DWORD dwError = GetLastError();
        if ((dwError != ERROR_ACCESS_DENIED && dwError != ERROR_SHARING_VIOLATION) || nWaited >= kReplaceWaitMs)
            lError = LONG(dwError);
        else
            Sleep(kReplaceRetryMs);
    }
    if (lError && pOsError)
        *pOsError = lError;
    return !lError;
}

// MOVEFILE_WRITE_THROUGH and the file system's own journal keep a folder's
// entries; there is no folder handle to flush.
BOOL CFile::SyncFolder(LPCTSTR, LONG*)
{
    return TRUE;
}

CString CFile::LinkTarget(LPCTSTR pszFileName)
{
    // Opening the name follows its links; the handle then knows the file's
    // own path, as "\\?\C:\..." or "\\?\UNC\server\...".
    HANDLE h = CreateFileW(ToWide(pszFileName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return CString(pszFileName);
    wchar_t szPath[MAX_PATH * 4];
    DWORD n = GetFinalPathNameByHandleW(h, szPath, DWORD(MAX_PATH * 4), FILE_NAME_NORMALIZED);
    CloseHandle(h);
    // A path the code page cannot hold would name no file: the name given
    // still reaches the file, and only a link to such a place is replaced
    // by a file of its own.
    if (n == 0 || n >= MAX_PATH * 4 || FindUnwritable(std::wstring_view(szPath, n)) != std::wstring_view::npos)
        return CString(pszFileName);
    CString strPath = FromWide(std::wstring_view(szPath, n));
    if (strPath.Left(8) == "\\\\?\\UNC\\")
        return "\\" + strPath.Mid(7);
    if (strPath.Left(4) == "\\\\?\\")
        return strPath.Mid(4);
    return strPath;
}

CString CFile::OwnTempName(LPCTSTR pszFileName)
{
    static std::atomic<int> s_nNext{0};
    CString strSuffix;
    strSuffix.Format(".%lu-%d.tmp", static_cast<unsigned long>(GetCurrentProcessId()), ++s_nNext);
    return CString(pszFileName) + strSuffix;
}

BOOL CFile::Remove(LPCTSTR pszFileName) noexcept
{
    return DeleteFileW(ToWide(pszFileName).c_str()) != 0;
}

BOOL CFile::Exists(LPCTSTR pszPath) noexcept
{
    return GetFileAttributesW(ToWide(pszPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}
