#include "records/SuggestionFile.h"

#include "platform/OsError.h"
#include "platform/PackedStrings.h"
#include "platform/StdioFile.h"

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

// Another copy holds the lock for as long as it reads or replaces the list:
// milliseconds, or seconds on a slow network share.
constexpr int kLockWaitMs = 10000;
constexpr int kLockRetryMs = 10;

// Opens the list's lock file and keeps others out of it, waiting while
// another copy of the tool holds it.
BOOL LockList(CFile& lock, LPCTSTR pszName, CFileException* pError)
{
    CString strLock = CString(pszName) + ".lock";
    UINT nFlags = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive;
    for (int nWaited = 0;; nWaited += kLockRetryMs) {
        if (lock.Open(strLock, nFlags, pError))
            return TRUE;
        if (pError->m_cause != CFileException::sharingViolation || nWaited >= kLockWaitMs)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
    }
}

void AddToArray(void* pArray, CString& line)
{
    static_cast<CStringArray*>(pArray)->Add(std::move(line));
}

[[noreturn]] void ThrowForOsError(LONG lOsError, LPCTSTR pszName)
{
    CFileException::Throw(FileCauseFromOsError(lOsError), lOsError, CFile::GetFullPath(pszName));
}

const char kCtrlZ = 0x1A;

// The entries of the list that the file's lines lack, in the list's order,
// each once. The list mostly begins with the file's lines (the session
// loaded them), so only what follows that common start is looked up, in a
// set as small as the session's new entries.
CStringArray EntriesNotIn(const CStringArray& lines, const CStringArray& list)
{
    INT_PTR nCommon = 0;
    while (nCommon < lines.GetSize() && nCommon < list.GetSize() && lines[nCommon] == list[nCommon])
        ++nCommon;
    std::unordered_set<std::string_view> missing;
    for (INT_PTR i = nCommon; i < list.GetSize(); ++i)
        missing.insert(list[i].View());
    if (!missing.empty())
        for (const CString& line : lines)
            missing.erase(line.View());
    CStringArray entries;
    for (INT_PTR i = nCommon; i < list.GetSize(); ++i)
        if (missing.erase(list[i].View()))
            entries.Add(list[i]);
    return entries;
}

// Writes the lines after what the file holds, on a line of their own, and
// puts them on the disk.
void WriteLines(LPCTSTR pszName, const CStringArray& lines, UINT nOpenFlags)
{
    CStdioFile file;
    CFileException error;
    if (!file.Open(pszName, nOpenFlags, &error))
        throw error;
    try {
        if (file.GetLength() > 0 && !file.EndsWithLineEnd())
            file.WriteString("\n");
        file.Seek(0, CFile::end);
        for (const CString& line : lines) {
            file.WriteString(line);
            file.WriteString("\n");
        }
        file.Flush();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        CFileException::Throw(CFileException::diskFull, e.m_lOsError, file.GetFilePath());
    }
}

// Hands the file's lines to pfnAdd as strings that lie one after another
// in few allocations (CPackedStrings): a million lines cost a few
// hundred allocations instead of a million, and the lines a search reads
// one after another are neighbours in memory.
void ReadPacked(CStdioFile& file, void (*pfnAdd)(void* pBox, CString& line), void* pBox)
{
    constexpr size_t kBatchBytes = 64 * 1024;
    std::string text;         // the batch's lines, one after another
    std::vector<size_t> ends; // where each of them ends in text
    std::vector<std::string_view> lines;
    std::vector<CString> packed;
    auto handOver = [&] {
        lines.clear();
        size_t nStart = 0;
        for (size_t nEnd : ends) {
            lines.emplace_back(text.data() + nStart, nEnd - nStart);
            nStart = nEnd;
        }
        packed.assign(lines.size(), CString());
        CPackedStrings::Copy(lines.data(), lines.size(), packed.data());
        for (CString& line : packed)
            pfnAdd(pBox, line);
        text.clear();
        ends.clear();
    };
    std::string_view line;
    try {
        while (file.ReadLine(line)) {
            text.append(line);
            ends.push_back(text.size());
            if (text.size() >= kBatchBytes)
                handOver();
        }
    } catch (const CFileException&) {
        handOver(); // a read error: the lines read before it are the caller's
        throw;
    }
    handOver();
}

SuggestionLoad ReadLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox, CFileException* pError)
{
    CStdioFile file;
    CFileException error;
    // Without sharing: nobody may change the file while it is read.
    if (!file.Open(pszName, CFile::modeRead, &error)) {
        if (error.m_cause == CFileException::fileNotFound)
            return SuggestionLoad::missing;
        if (pError)
            *pError = error;
        return SuggestionLoad::unreadable;
    }
    ReadPacked(file, pfnAdd, pBox);
    BOOL bCut = file.IsCutAtCtrlZ();
    file.Close();
    if (!bCut)
        return SuggestionLoad::loaded;
    if (pError)
        *pError = CFileException(CFileException::genericException, -1, file.GetFilePath());
    return SuggestionLoad::unreadable;
}

} // namespace

SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox,
                                   CFileException* pError)
{
    // A copy that is saving the list must finish first. Without the lock
    // (a folder that cannot be written) the file is still read.
    CFile lock;
    CFileException lockError;
    LockList(lock, CFile::LinkTarget(pszName), &lockError);
    return ReadLines(pszName, pfnAdd, pBox, pError);
}

CStringArray SaveSuggestionFile(LPCTSTR pszName, const CStringArray& list, const CRemovedSuggestions& removed)
{
    CString strTarget = CFile::LinkTarget(pszName);
    CFile lock;
    CFileException error;
    if (!LockList(lock, strTarget, &error))
        throw error;
    // What other copies saved since this one loaded the list stays, in its
    // order; a file read only in part would lose the rest.
    CStringArray lines;
    if (ReadLines(strTarget, AddToArray, &lines, &error) == SuggestionLoad::unreadable)
        throw error;
    if (!removed.IsEmpty())
        lines = removed.LeaveOut(lines);
    CStringArray leftOut;
    for (const CString& entry : EntriesNotIn(lines, list)) {
        if (entry.View().find(kCtrlZ) != std::string_view::npos)
            leftOut.Add(entry);
        else
            lines.Add(entry);
    }
    // The new contents go beside the file first, in the same folder, so that
    // the replacement is a rename within one file system.
    CString strTemp = CFile::OwnTempName(strTarget);
    try {
        WriteLines(strTemp, lines, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    } catch (const CFileException& e) {
        CFile::Remove(strTemp);
        CFileException::Throw(e.m_cause, e.m_lOsError, CFile::GetFullPath(strTarget));
    }
    LONG lOsError = 0;
    if (!CFile::ReplaceFile(strTemp, strTarget, &lOsError)) {
        CFile::Remove(strTemp);
        ThrowForOsError(lOsError, strTarget);
    }
    return leftOut;
}

CString UnsavedFileName(LPCTSTR pszName)
{
    return CString(pszName) + ".unsaved";
}

void KeepUnsavedLines(LPCTSTR pszName, const CStringArray& lines)
{
    CString strUnsaved = UnsavedFileName(pszName);
    WriteLines(strUnsaved, lines,
               CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive);
    LONG lOsError = 0;
    if (!CFile::SyncFolder(strUnsaved, &lOsError))
        ThrowForOsError(lOsError, strUnsaved);
}
