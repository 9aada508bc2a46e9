// CFile: an open file of the operating system, unbuffered. Opening takes the
// framework's mode and sharing flags; under Windows they become CreateFile's
// access and share modes, elsewhere an advisory lock (flock) stands in for a
// share mode that keeps others out. Paths may use backslashes on every
// platform. Only plain files open: a folder, a pipe or a device is refused
// at once, so that opening never waits for another program. Open reports
// failure by its result; every other operation raises CFileException with
// the file's full path, except the probes (GetFullPath, LinkTarget, Remove,
// Exists), which only answer.
#pragma once

#include "platform/FileException.h"
#include "platform/String.h"

#include <string>

// What tells one state of a file from the next: its size, the time of its
// last write and which file of its folder it is (a file put in its place is
// another one). Equal stamps: nothing was written or replaced in between,
// as far as the system can tell.
struct FileStamp {
    bool bExists = false;
    ULONGLONG nSize = 0;
    LONGLONG nWriteTime = 0; // in the system's own units
    ULONGLONG nFileId = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        // The name must not be a symbolic link (under Windows, a reparse
        // point): such a file is refused (CFileException::symbolicLink),
        // so that a link planted in a shared folder sends nothing elsewhere.
        modeNoLink = 0x100000,
        // Others may delete or replace the file while it is open (Windows'
        // FILE_SHARE_DELETE; a file replaced under POSIX stays readable anyway).
        shareDelete = 0x200000,
        // The file may be removed through this open (RemoveWhenClosed).
        modeRemovable = 0x400000,
    };
    // The fields of OpenFlags that hold one of several values.
    static constexpr UINT kAccessBits = 0x0003;
    static constexpr UINT kShareBits = 0x0070;
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Returns FALSE when the file cannot be opened; pError then holds why.
    // modeCreate without modeNoTruncate empties the file only once its
    // share mode holds: an open that is refused leaves the file alone.
    virtual BOOL Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without raising anything; for cleanup after an error.
    virtual void Abort() noexcept;

    UINT Read(void* pBuffer, UINT nCount);
    void Write(const void* pBuffer, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOffset, UINT nFrom);
    ULONGLONG GetLength();
    // Cuts or extends the file; the file position stays where it was, and
    // a CStdioFile keeps what it has buffered.
    void SetLength(ULONGLONG nNewLength);
    // TRUE when the file is empty or its last byte is a line end (LF); then
    // at the end. The file must be open for reading.
    BOOL EndsWithLineEnd();
    // Hands everything written so far to the disk (FlushFileBuffers / fsync).
    virtual void Flush();
    // Takes a range of bytes of the file for this open file alone: no other
    // opener of the file, in this process or another, on this computer or on
    // another one that reaches the file over the network, can take it
    // (Windows' LockFileEx; elsewhere a lock of the open file description).
    // FALSE at once when another holds it. The lock ends with UnlockRange or
    // when the file is closed. A range past the end of the file keeps no one
    // from reading or writing the file's bytes: such a lock is a mutex that
    // every computer sharing the folder sees.
    BOOL LockRange(ULONGLONG nOffset, ULONGLONG nCount);
    void UnlockRange(ULONGLONG nOffset, ULONGLONG nCount);
    // The open file's stamp.
    FileStamp GetStamp();
    // The file goes away when this open closes (opened with modeRemovable);
    // whoever opens the name after that finds no file, or a new one. So a
    // file that this open keeps others out of can be emptied into another
    // and removed without a moment in which another could write to it.
    void RemoveWhenClosed();
    // A file that this open has just created, empty, may be written by
    // whoever may write pszModel: a journal, a lock file or ".unsaved"
    // beside a list that several accounts share. Under Windows the file has
    // its folder's inherited rights already; under POSIX it takes the
    // model's permission bits. Nothing happens to a file that holds bytes or
    // is another account's, or when pszModel does not exist.
    void ShareAccessWith(LPCTSTR pszModel) noexcept;

    bool IsOpen() const noexcept { return m_hFile != kInvalid; }
    const CString& GetFilePath() const noexcept { return m_strFilePath; }

    // The full path of a file name relative to the working folder.
    static CString GetFullPath(LPCTSTR pszFileName);
    // The same in UTF-16, for a name that the code page cannot hold (a
    // folder named in Chinese on the command line).
    static std::wstring GetFullPath(const std::wstring& strFileName);
    // Replaces pszTarget by pszReplacement in one step. The replacement takes
    // over the target's permissions; a read-only target is not replaced.
    // Raises CFileException with the target's full path on failure. The
    // change is durable once SyncFolder(pszTarget) returns.
    static void ReplaceFile(LPCTSTR pszReplacement, LPCTSTR pszTarget);
    // Puts the folder entries of the file's folder on the disk, so that a
    // file just created or renamed there survives a crash. Raises
    // CFileException with the file's full path on failure.
    static void SyncFolder(LPCTSTR pszFileName);
    // The file that a symbolic link names (followed to its end), or the name
    // itself: replacing the file must replace what the link points to.
    static CString LinkTarget(LPCTSTR pszFileName);
    // TRUE when the name is a symbolic link whose file does not exist.
    static BOOL IsLinkToNothing(LPCTSTR pszFileName) noexcept;
    // A name beside the file that no other writer uses at the same time:
    // the file's name, the process and a number of this process.
    static CString OwnTempName(LPCTSTR pszFileName);
    // Removes the OwnTempName files of pszFileName that no writer owns any
    // more: their process has ended, or they were last written more than
    // nMaxAgeMs ago. Only for a caller that keeps every writer of the file
    // out meanwhile (a lock), and that never takes longer than nMaxAgeMs.
    static void RemoveAbandonedTempFiles(LPCTSTR pszFileName, int nMaxAgeMs);
    static BOOL Remove(LPCTSTR pszFileName) noexcept;
    // TRUE when the path names an existing file or directory (_access(path, 0)).
    static BOOL Exists(LPCTSTR pszPath) noexcept;
    // The stamp of the file the name reaches; bExists is false when there is
    // none (or it cannot be asked).
    static FileStamp GetStamp(LPCTSTR pszFileName) noexcept;

protected:
    [[noreturn]] void ThrowOsError(LONG lOsError) const;

    static constexpr intptr_t kInvalid = -1;
    intptr_t m_hFile = kInvalid;
    CString m_strFilePath;
};
