// The file calls of CFile under Windows. Names reach the system as the
// UTF-16 of their code page 1250 bytes, never through the system's ANSI code
// page.
#include "platform/OsFile.h"

#include "platform/File.h"
#include "platform/OsError.h"
#include "platform/RetryUntil.h"
#include "platform/WideText.h"

#include <windows.h>

namespace {

HANDLE AsHandle(osfile::Handle h)
{
    return reinterpret_cast<HANDLE>(h);
}

constexpr std::chrono::milliseconds kReplaceWait{2000};
constexpr std::chrono::milliseconds kReplaceRetry{10};

LONG SetPointer(HANDLE h, LONGLONG lOffset, DWORD dwMethod, ULONGLONG& nPosition)
{
    LARGE_INTEGER li;
    li.QuadPart = lOffset;
    LARGE_INTEGER liNew;
    if (!SetFilePointerEx(h, li, &liNew, dwMethod))
        return LONG(GetLastError());
    nPosition = ULONGLONG(liNew.QuadPart);
    return 0;
}

} // namespace

namespace osfile {

LONG Open(LPCTSTR pszPath, const OpenRequest& request, Handle& hFile)
{
    DWORD dwAccess =
        (request.bRead ? GENERIC_READ : 0) | (request.bWrite ? GENERIC_WRITE : 0) | (request.bRemovable ? DELETE : 0);
    DWORD dwShare = (request.bOthersRead ? FILE_SHARE_READ : 0) | (request.bOthersWrite ? FILE_SHARE_WRITE : 0) |
                    (request.bOthersDelete ? FILE_SHARE_DELETE : 0);
    DWORD dwCreate = request.bCreate ? OPEN_ALWAYS : OPEN_EXISTING;
    // With FILE_FLAG_OPEN_REPARSE_POINT a link opens as itself, to be refused.
    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL | (request.bNoLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = CreateFileW(ToWide(pszPath).c_str(), dwAccess, dwShare, nullptr, dwCreate, dwFlags, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return LONG(GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    if (request.bNoLink && GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(h);
        return ERROR_STOPPED_ON_SYMLINK;
    }
    // A device or a pipe is no list and no log (a folder never opens here).
    // Under Wine a pipe of the host system opens, and reads as empty.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return LONG(ERROR_INVALID_FUNCTION);
    }
    hFile = reinterpret_cast<Handle>(h);
    return 0;
}

LONG Close(Handle hFile)
{
    return CloseHandle(AsHandle(hFile)) ? 0 : LONG(GetLastError());
}

LONG Read(Handle hFile, void* pBuffer, UINT nCount, UINT& nRead)
{
    DWORD dwRead = 0;
    if (!ReadFile(AsHandle(hFile), pBuffer, nCount, &dwRead, nullptr)) {
        DWORD dwError = GetLastError();
        if (dwError != ERROR_BROKEN_PIPE && dwError != ERROR_HANDLE_EOF)
            return LONG(dwError);
    }
    nRead = UINT(dwRead);
    return 0;
}

LONG Write(Handle hFile, const void* pBuffer, UINT nCount, UINT& nWritten)
{
    DWORD dwWritten = 0;
    if (!WriteFile(AsHandle(hFile), pBuffer, nCount, &dwWritten, nullptr))
        return LONG(GetLastError());
    if (dwWritten == 0)
        return LONG(ERROR_DISK_FULL);
    nWritten = UINT(dwWritten);
    return 0;
}

LONG Seek(Handle hFile, LONGLONG lOffset, UINT nFrom, ULONGLONG& nPosition)
{
    DWORD dwMethod = nFrom == CFile::end ? FILE_END : (nFrom == CFile::current ? FILE_CURRENT : FILE_BEGIN);
    return SetPointer(AsHandle(hFile), lOffset, dwMethod, nPosition);
}

LONG GetLength(Handle hFile, ULONGLONG& nLength)
{
    LARGE_INTEGER li;
    if (!GetFileSizeEx(AsHandle(hFile), &li))
        return LONG(GetLastError());
    nLength = ULONGLONG(li.QuadPart);
    return 0;
}

LONG SetLength(Handle hFile, ULONGLONG nLength)
{
    // SetEndOfFile cuts at the file pointer: move it there and back.
    HANDLE h = AsHandle(hFile);
    ULONGLONG nWas = 0;
    ULONGLONG nAt = 0;
    LONG lError = SetPointer(h, 0, FILE_CURRENT, nWas);
    if (!lError)
        lError = SetPointer(h, LONGLONG(nLength), FILE_BEGIN, nAt);
    if (!lError && !SetEndOfFile(h))
        lError = LONG(GetLastError());
    LONG lBack = SetPointer(h, LONGLONG(nWas), FILE_BEGIN, nAt);
    return lError ? lError : lBack;
}

LONG Sync(Handle hFile)
{
    return FlushFileBuffers(AsHandle(hFile)) ? 0 : LONG(GetLastError());
}

LONG LockRange(Handle hFile, ULONGLONG nOffset, ULONGLONG nCount)
{
    OVERLAPPED at = {};
    at.Offset = DWORD(nOffset);
    at.OffsetHigh = DWORD(nOffset >> 32);
    if (!LockFileEx(AsHandle(hFile), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, DWORD(nCount),
                    DWORD(nCount >> 32), &at))
        return LONG(GetLastError());
    return 0;
}

LONG UnlockRange(Handle hFile, ULONGLONG nOffset, ULONGLONG nCount)
{
    OVERLAPPED at = {};
    at.Offset = DWORD(nOffset);
    at.OffsetHigh = DWORD(nOffset >> 32);
    if (!UnlockFileEx(AsHandle(hFile), 0, DWORD(nCount), DWORD(nCount >> 32), &at))
        return LONG(GetLastError());
    return 0;
}

bool IsLockHeld(LONG lError)
{
    return lError == ERROR_LOCK_VIOLATION || lError == ERROR_SHARING_VIOLATION || lError == ERROR_IO_PENDING;
}

LONG Stamp(Handle hFile, FileStamp& stamp)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(AsHandle(hFile), &info))
        return LONG(GetLastError());
    stamp.bExists = true;
    stamp.nSize = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.nWriteTime =
        LONGLONG((ULONGLONG(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
    stamp.nFileId = (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return 0;
}

LONG RemoveOnClose(Handle hFile, LPCTSTR)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (!SetFileInformationByHandle(AsHandle(hFile), FileDispositionInfo, &disposition, sizeof disposition))
        return LONG(GetLastError());
    return 0;
}

void ShareAccess(Handle, LPCTSTR) noexcept
{
    // Created with the default security: the folder's inherited rights.
}

LONG Replace(LPCTSTR pszReplacement, LPCTSTR pszTarget)
{
    std::wstring strReplacement = ToWide(pszReplacement);
    std::wstring strTarget = ToWide(pszTarget);
    DWORD dwAttributes = GetFileAttributesW(strTarget.c_str());
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return LONG(ERROR_ACCESS_DENIED);
    // While anyone has the target open, even for a moment (another copy of
    // the tool reading the list, a virus scanner), MoveFileEx refuses it:
    // try again for a while.
    DWORD dwError = 0;
    RetryUntil(kReplaceWait, kReplaceRetry, [&] {
        if (MoveFileExW(strReplacement.c_str(), strTarget.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            dwError = 0;
            return Attempt::done;
        }
        dwError = GetLastError();
        return dwError == ERROR_ACCESS_DENIED || dwError == ERROR_SHARING_VIOLATION ? Attempt::tryAgain
                                                                                    : Attempt::giveUp;
    });
    return LONG(dwError);
}

// MOVEFILE_WRITE_THROUGH and the file system's own journal keep a folder's
// entries; there is no folder handle to flush.
LONG SyncFolder(LPCTSTR)
{
    return 0;
}

// A full path that the code page cannot hold (a folder named in Chinese)
// comes back with '?' for those characters: good for a message, never used
// to open a file.
CString FullPath(LPCTSTR pszFileName)
{
    return FromWide(FullPath(ToWide(pszFileName)));
}

std::wstring FullPath(const std::wstring& strFileName)
{
    wchar_t szFull[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(strFileName.c_str(), DWORD(MAX_PATH * 4), szFull, nullptr);
    if (n == 0 || n >= MAX_PATH * 4)
        return strFileName;
    return std::wstring(szFull, n);
}

CString LinkTarget(LPCTSTR pszFileName)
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

bool IsLinkToNothing(LPCTSTR pszFileName)
{
    std::wstring strName = ToWide(pszFileName);
    DWORD dwAttributes = GetFileAttributesW(strName.c_str()); // of the link itself
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    HANDLE h = CreateFileW(strName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    DWORD dwError = GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
}

bool IsOlderThan(LPCTSTR pszFileName, int nMs)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ToWide(pszFileName).c_str(), GetFileExInfoStandard, &data))
        return false;
    FILETIME ftNow;
    GetSystemTimeAsFileTime(&ftNow);
    auto ticks = [](const FILETIME& ft) { return (LONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; };
    return (ticks(ftNow) - ticks(data.ftLastWriteTime)) / 10000 > nMs; // ticks of 100 ns
}

bool Remove(LPCTSTR pszFileName)
{
    return DeleteFileW(ToWide(pszFileName).c_str()) != 0;
}

bool Exists(LPCTSTR pszPath)
{
    return GetFileAttributesW(ToWide(pszPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Stamp(LPCTSTR pszFileName, FileStamp& stamp)
{
    // A handle that may neither read nor write keeps no one out of the file.
    HANDLE h = CreateFileW(ToWide(pszFileName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LONG lError = Stamp(reinterpret_cast<Handle>(h), stamp);
    CloseHandle(h);
    return lError == 0;
}

unsigned long ProcessId()
{
    return static_cast<unsigned long>(GetCurrentProcessId());
}

bool IsProcessRunning(unsigned long nProcessId)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(nProcessId));
    if (!h)
        return GetLastError() != ERROR_INVALID_PARAMETER; // access denied: it runs
    bool bRunning = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return bRunning;
}

} // namespace osfile
