/*
 * Wraps the osfile calls, which return an error number, in an object that owns one handle and
 * throws on failure. Operations that a test may fail ask InjectedFileFault first and take a
 * nonzero answer as their own error. Open stores the full path that ThrowOsError later puts into
 * the exception, so the other member operations need a successful Open before them. The static
 * functions work on names alone; among them, OwnTempName builds the names that
 * RemoveAbandonedTempFiles later takes apart.
 */
#include "platform/File.h"

#include "platform/FileFault.h"
#include "platform/FolderNames.h"
#include "platform/OsError.h"
#include "platform/OsFile.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

// The access and share fields are masked out and compared whole, because their values overlap:
// shareDenyRead (0x30) contains the bit of shareDenyWrite (0x20). For 0x1021 the fields are 0x0001
// and 0x0020, so the request writes, lets others read and creates the file.
osfile::OpenRequest Decode(UINT nOpenFlags)
{
    osfile::OpenRequest request;
    switch (nOpenFlags & CFile::kAccessBits) {
    case CFile::modeWrite: request.bWrite = true; break;
    case CFile::modeReadWrite: request.bRead = request.bWrite = true; break;
    default: request.bRead = true; break;
    }
    switch (nOpenFlags & CFile::kShareBits) {
    case CFile::shareDenyWrite: request.bOthersRead = true; break;
    case CFile::shareDenyRead: request.bOthersWrite = true; break;
    case CFile::shareDenyNone: request.bOthersRead = request.bOthersWrite = true; break;
    default: break; // shareCompat and shareExclusive keep everyone out
    }
    request.bOthersDelete = (nOpenFlags & CFile::shareDelete) != 0;
    request.bCreate = (nOpenFlags & CFile::modeCreate) != 0;
    request.bNoLink = (nOpenFlags & CFile::modeNoLink) != 0;
    request.bRemovable = (nOpenFlags & CFile::modeRemovable) != 0;
    return request;
}

// Reads "<process>-<n>.tmp", the end of an OwnTempName after the file's
// name and its dot; FALSE for anything else.
bool ParseTempSuffix(std::string_view suffix, unsigned long& nProcessId)
{
    constexpr std::string_view kEnd = ".tmp";
    if (suffix.size() <= kEnd.size() || suffix.substr(suffix.size() - kEnd.size()) != kEnd)
        return false;
    suffix.remove_suffix(kEnd.size());
    // "4120-7.tmp" gives process 4120. A second dash would fall into the part after the first one
    // and fail the digit check.
    size_t nDash = suffix.find('-');
    auto isNumber = [](std::string_view text) {
        // Ten digits are enough for any 32-bit number, and the digit check keeps out the signs and
        // blanks that strtoul would accept.
        return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (nDash == std::string_view::npos || !isNumber(suffix.substr(0, nDash)) || !isNumber(suffix.substr(nDash + 1)))
        return false;
    nProcessId = std::strtoul(std::string(suffix.substr(0, nDash)).c_str(), nullptr, 10);
    return true;
}

bool EmptiesTheFile(UINT nOpenFlags)
{
    return (nOpenFlags & CFile::modeCreate) && !(nOpenFlags & CFile::modeNoTruncate);
}

} // namespace

// A destructor must not throw, so a close error is dropped here; a caller that has to know of it
// calls Close first.
CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object may be opened again: the file it still holds is closed first, and an error in
    // doing so is not reported.
    Abort();
    m_strFilePath = GetFullPath(pszFileName);
    osfile::Handle hFile = osfile::kNoHandle;
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::Open(pszFileName, Decode(nOpenFlags), hFile);
    // Emptied only now that the share mode or lock holds: a second opener
    // that is refused must not empty the file of the one that holds it.
    if (!lError && EmptiesTheFile(nOpenFlags)) {
        lError = InjectedFileFault();
        if (!lError)
            lError = osfile::SetLength(hFile, 0);
    }
    if (lError) {
        // The handle is open here only when emptying the file failed. m_hFile does not hold it
        // yet, so no later Abort would close it.
        if (hFile != osfile::kNoHandle)
            osfile::Close(hFile);
        if (pError)
            *pError = CFileException(FileCauseFromOsError(lError), lError, m_strFilePath);
        return FALSE;
    }
    m_hFile = hFile;
    return TRUE;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    osfile::Handle hFile = m_hFile;
    // Cleared before anything can throw, so that after a failed Close the object counts as closed
    // and the destructor does not close the handle a second time.
    m_hFile = kInvalid;
    LONG lError = InjectedFileFault();
    // Closed even when a fault is injected, so that a test leaks no handle; the injected error is
    // then the one reported.
    LONG lClosed = osfile::Close(hFile);
    if (lError || lClosed)
        ThrowOsError(lError ? lError : lClosed);
}

// Asks for no injected fault, so cleanup does not shift the call count of a test.
void CFile::Abort() noexcept
{
    if (IsOpen())
        osfile::Close(m_hFile);
    m_hFile = kInvalid;
}

UINT CFile::Read(void* pBuffer, UINT nCount)
{
    UINT nRead = 0;
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::Read(m_hFile, pBuffer, nCount, nRead);
    if (lError)
        ThrowOsError(lError);
    return nRead;
}

void CFile::Write(const void* pBuffer, UINT nCount)
{
    const char* p = static_cast<const char*>(pBuffer);
    // The system may take fewer bytes than offered: if 6 of 10 are written, the next round offers
    // the other 4 from p + 6. The loop ends only because a successful osfile::Write takes at least
    // one byte; the POSIX one reports zero bytes as ENOSPC.
    while (nCount > 0) {
        UINT nWritten = 0;
        if (LONG lError = InjectedFileFault()) {
            // With 10 bytes left, 5 reach the file before the throw. The result of this write is
            // ignored, since the injected error is the one to report.
            if (InjectedShortWrite() && nCount > 1)
                osfile::Write(m_hFile, p, nCount / 2, nWritten);
            ThrowOsError(lError);
        }
        if (LONG lError = osfile::Write(m_hFile, p, nCount, nWritten))
            ThrowOsError(lError);
        p += nWritten;
        nCount -= nWritten;
    }
}

ULONGLONG CFile::Seek(LONGLONG lOffset, UINT nFrom)
{
    ULONGLONG nPosition = 0;
    if (LONG lError = osfile::Seek(m_hFile, lOffset, nFrom, nPosition))
        ThrowOsError(lError);
    return nPosition;
}

ULONGLONG CFile::GetLength()
{
    ULONGLONG nLength = 0;
    if (LONG lError = osfile::GetLength(m_hFile, nLength))
        ThrowOsError(lError);
    return nLength;
}

void CFile::SetLength(ULONGLONG nNewLength)
{
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::SetLength(m_hFile, nNewLength);
    if (lError)
        ThrowOsError(lError);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::Sync(m_hFile);
    if (lError)
        ThrowOsError(lError);
}

BOOL CFile::LockRange(ULONGLONG nOffset, ULONGLONG nCount)
{
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::LockRange(m_hFile, nOffset, nCount);
    // A range that another opener holds is an ordinary answer, so it must be sorted out before the
    // remaining errors throw.
    if (lError && osfile::IsLockHeld(lError))
        return FALSE;
    if (lError)
        ThrowOsError(lError);
    return TRUE;
}

void CFile::UnlockRange(ULONGLONG nOffset, ULONGLONG nCount)
{
    if (LONG lError = osfile::UnlockRange(m_hFile, nOffset, nCount))
        ThrowOsError(lError);
}

FileStamp CFile::GetStamp()
{
    FileStamp stamp;
    if (LONG lError = osfile::Stamp(m_hFile, stamp))
        ThrowOsError(lError);
    return stamp;
}

void CFile::RemoveWhenClosed()
{
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::RemoveOnClose(m_hFile, m_strFilePath);
    if (lError)
        ThrowOsError(lError);
}

void CFile::ShareAccessWith(LPCTSTR pszModel) noexcept
{
    osfile::ShareAccess(m_hFile, pszModel);
}

FileStamp CFile::GetStamp(LPCTSTR pszFileName) noexcept
{
    FileStamp stamp;
    // A failed probe returns a fresh stamp, so two probes of an absent file compare equal.
    if (!osfile::Stamp(pszFileName, stamp))
        return FileStamp();
    return stamp;
}

BOOL CFile::EndsWithLineEnd()
{
    ULONGLONG nLength = GetLength();
    // Returns before the seek, because length 0 minus 1 would name a position before the start of
    // the file.
    if (nLength == 0)
        return TRUE;
    Seek(LONGLONG(nLength) - 1, begin);
    // Starts as NUL so that a read that brings no byte, as when the file was cut meanwhile,
    // answers FALSE.
    char ch = 0;
    Read(&ch, 1);
    return ch == '\n';
}

void CFile::ThrowOsError(LONG lOsError) const
{
    CFileException::Throw(FileCauseFromOsError(lOsError), lOsError, m_strFilePath);
}

CString CFile::GetFullPath(LPCTSTR pszFileName)
{
    return osfile::FullPath(pszFileName);
}

std::wstring CFile::GetFullPath(const std::wstring& strFileName)
{
    return osfile::FullPath(strFileName);
}

void CFile::ReplaceFile(LPCTSTR pszReplacement, LPCTSTR pszTarget)
{
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::Replace(pszReplacement, pszTarget);
    if (lError)
        CFileException::Throw(FileCauseFromOsError(lError), lError, GetFullPath(pszTarget));
}

void CFile::SyncFolder(LPCTSTR pszFileName)
{
    LONG lError = InjectedFileFault();
    if (!lError)
        lError = osfile::SyncFolder(pszFileName);
    if (lError)
        CFileException::Throw(FileCauseFromOsError(lError), lError, GetFullPath(pszFileName));
}

CString CFile::LinkTarget(LPCTSTR pszFileName)
{
    return osfile::LinkTarget(pszFileName);
}

CString CFile::OwnTempName(LPCTSTR pszFileName)
{
    static std::atomic<int> s_nNext{0};
    CString strSuffix;
    // Gives "titles.txt.4120-1.tmp" for the first name in process 4120. The atomic counter keeps
    // threads apart, the process number keeps processes apart; ParseTempSuffix must be changed
    // together with this format.
    strSuffix.Format(".%lu-%d.tmp", osfile::ProcessId(), ++s_nNext);
    return CString(pszFileName) + strSuffix;
}

void CFile::RemoveAbandonedTempFiles(LPCTSTR pszFileName, int nMaxAgeMs)
{
    CString strPrefix = CString(pszFileName) + ".";
    for (const CString& strPath : ListFilesStartingWith(strPrefix)) {
        unsigned long nProcessId = 0;
        // Cutting at the prefix's length relies on the listed paths beginning with strPrefix.
        // Other files that share it, such as "titles.txt.bak", fail the parse and stay.
        if (!ParseTempSuffix(strPath.View().substr(size_t(strPrefix.GetLength())), nProcessId))
            continue;
        // A writer that still runs may be about to rename its file, unless
        // it has been at it for longer than anyone waits for the lock.
        if (!osfile::IsProcessRunning(nProcessId) || osfile::IsOlderThan(strPath, nMaxAgeMs))
            osfile::Remove(strPath);
    }
}

BOOL CFile::IsLinkToNothing(LPCTSTR pszFileName) noexcept
{
    return osfile::IsLinkToNothing(pszFileName);
}

BOOL CFile::Remove(LPCTSTR pszFileName) noexcept
{
    return osfile::Remove(pszFileName);
}

BOOL CFile::Exists(LPCTSTR pszPath) noexcept
{
    return osfile::Exists(pszPath);
}
