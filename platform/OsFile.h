// The operating system's file calls under CFile, one set per system
// (File_posix.cpp, File_win.cpp). Each does one call's worth of work and
// answers with the system's error code, 0 for success. CFile (File.cpp)
// decodes the framework's flags, asks the injected failures first, loops
// and raises; nothing else includes this header.
#pragma once

#include "platform/String.h"

#include <string>

struct FileStamp;

namespace osfile {

using Handle = intptr_t;
constexpr Handle kNoHandle = -1;

// What an open asks of the system, decoded from the framework's flags.
struct OpenRequest {
    bool bRead = false;
    bool bWrite = false;
    bool bCreate = false; // a missing file is created; none is emptied here
    bool bNoLink = false; // a symbolic link (a reparse point) is refused
    // What others may do with the file while it is open. Under POSIX a
    // lock stands in: none when others may read and write, a shared one
    // for a reader that lets others read, an exclusive one otherwise.
    bool bOthersRead = false;
    bool bOthersWrite = false;
    bool bOthersDelete = false;
    bool bRemovable = false; // RemoveOnClose may be asked for
};

// Opens a plain file and takes its share mode or lock; anything else (a
// folder, a pipe, a device) is refused at once.
LONG Open(LPCTSTR pszPath, const OpenRequest& request, Handle& hFile);
LONG Close(Handle hFile);
// nRead is 0 at the end of the file.
LONG Read(Handle hFile, void* pBuffer, UINT nCount, UINT& nRead);
// Writes some of the bytes; a write that takes none is an error.
LONG Write(Handle hFile, const void* pBuffer, UINT nCount, UINT& nWritten);
LONG Seek(Handle hFile, LONGLONG lOffset, UINT nFrom, ULONGLONG& nPosition);
LONG GetLength(Handle hFile, ULONGLONG& nLength);
// Sets the length and leaves the file position where it was.
LONG SetLength(Handle hFile, ULONGLONG nLength);
// Hands what was written to the disk.
LONG Sync(Handle hFile);
// Locks or unlocks a byte range for this handle alone, without waiting;
// IsLockHeld tells the error of a range that another holds.
LONG LockRange(Handle hFile, ULONGLONG nOffset, ULONGLONG nCount);
LONG UnlockRange(Handle hFile, ULONGLONG nOffset, ULONGLONG nCount);
bool IsLockHeld(LONG lError);
LONG Stamp(Handle hFile, FileStamp& stamp);
// The file (opened removable, as pszPath) goes when the handle closes.
LONG RemoveOnClose(Handle hFile, LPCTSTR pszPath);
// A file this account has just created (empty, its own) gets the access
// that pszModel gives: under POSIX its permission bits; under Windows a new
// file has its folder's inherited rights already, as the model has.
void ShareAccess(Handle hFile, LPCTSTR pszModel) noexcept;
// Renames pszReplacement over pszTarget in one step, refusing a read-only
// target, with the target's permissions.
LONG Replace(LPCTSTR pszReplacement, LPCTSTR pszTarget);
LONG SyncFolder(LPCTSTR pszFileName);

CString FullPath(LPCTSTR pszFileName);
std::wstring FullPath(const std::wstring& strFileName);
CString LinkTarget(LPCTSTR pszFileName);
bool IsLinkToNothing(LPCTSTR pszFileName);
// false when the file's last write is no more than nMs ago, or unknown.
bool IsOlderThan(LPCTSTR pszFileName, int nMs);
bool Remove(LPCTSTR pszFileName);
bool Exists(LPCTSTR pszPath);
// false when the name reaches no file.
bool Stamp(LPCTSTR pszFileName, FileStamp& stamp);
unsigned long ProcessId();
// false only when no process of that number runs on this machine.
bool IsProcessRunning(unsigned long nProcessId);

} // namespace osfile
