#include "records/SuggestionFile.h"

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
BOOL LockList(CFile& lock, LPCTSTR pszName, CFileException& error)
{
    CString strLock = CString(pszName) + ".lock";
    UINT nFlags = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive;
    for (int nWaited = 0;; nWaited += kLockRetryMs) {
        if (lock.Open(strLock, nFlags, &error))
            return TRUE;
        if (error.m_cause != CFileException::sharingViolation || nWaited >= kLockWaitMs)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
    }
}

void AddToArray(void* pArray, CString& line)
{
    static_cast<CStringArray*>(pArray)->Add(std::move(line));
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
// puts them on the disk. FALSE when the file could not be opened or
// written; a write error is told as diskFull.
BOOL WriteLines(LPCTSTR pszName, const CStringArray& lines, UINT nOpenFlags, CFileException& error)
{
    CStdioFile file;
    if (!file.Open(pszName, nOpenFlags, &error))
        return FALSE;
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
        error = CFileException(CFileException::diskFull, e.m_lOsError, file.GetFilePath());
        return FALSE;
    }
    return TRUE;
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

SuggestionLoad ReadLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox, CFileException& error)
{
    CStdioFile file;
    // Without sharing: nobody may change the file while it is read.
    if (!file.Open(pszName, CFile::modeRead, &error))
        return error.m_cause == CFileException::fileNotFound ? SuggestionLoad::missing : SuggestionLoad::unreadable;
    try {
        ReadPacked(file, pfnAdd, pBox);
    } catch (const CFileException& e) {
        error = e;
        return SuggestionLoad::unreadable;
    }
    BOOL bCut = file.IsCutAtCtrlZ();
    file.Abort(); // only read: closing can lose nothing
    return bCut ? SuggestionLoad::cutAtCtrlZ : SuggestionLoad::loaded;
}

} // namespace

SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox,
                                   CFileException* pError)
{
    // A copy that is saving the list must finish first. Without the lock
    // (a folder that cannot be written) the file is still read.
    CFile lock;
    CFileException error;
    LockList(lock, CFile::LinkTarget(pszName), error);
    SuggestionLoad load = ReadLines(pszName, pfnAdd, pBox, error);
    if (pError && load == SuggestionLoad::unreadable)
        *pError = error;
    return load;
}

SuggestionSaveResult SaveSuggestionFile(LPCTSTR pszName, const CStringArray& list, const CRemovedSuggestions& removed)
{
    SuggestionSaveResult result;
    auto failed = [&result](const CFileException& error) {
        result.outcome = SuggestionSave::failed;
        result.error = error;
        result.leftOut.RemoveAll();
        return result;
    };
    CString strTarget = CFile::LinkTarget(pszName);
    CFile lock;
    CFileException error;
    if (!LockList(lock, strTarget, error))
        return failed(error);
    // What other copies saved since this one loaded the list stays, in its
    // order; a file read only in part would lose the rest.
    CStringArray lines;
    switch (ReadLines(strTarget, AddToArray, &lines, error)) {
    case SuggestionLoad::unreadable: return failed(error);
    case SuggestionLoad::cutAtCtrlZ: result.outcome = SuggestionSave::cutAtCtrlZ; return result;
    default: break;
    }
    if (!removed.IsEmpty())
        lines = removed.LeaveOut(lines);
    for (const CString& entry : EntriesNotIn(lines, list)) {
        if (entry.View().find(kCtrlZ) != std::string_view::npos)
            result.leftOut.Add(entry);
        else
            lines.Add(entry);
    }
    // The new contents go beside the file first, in the same folder, so that
    // the replacement is a rename within one file system.
    CString strTemp = CFile::OwnTempName(strTarget);
    if (!WriteLines(strTemp, lines, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, error)) {
        CFile::Remove(strTemp);
        return failed(CFileException(error.m_cause, error.m_lOsError, CFile::GetFullPath(strTarget)));
    }
    try {
        CFile::ReplaceFile(strTemp, strTarget);
    } catch (const CFileException& e) {
        CFile::Remove(strTemp);
        return failed(e);
    }
    try {
        CFile::SyncFolder(strTarget);
    } catch (const CFileException& e) {
        return failed(e);
    }
    return result;
}

CString UnsavedFileName(LPCTSTR pszName)
{
    return CString(pszName) + ".unsaved";
}

BOOL KeepUnsavedLines(LPCTSTR pszName, const CStringArray& lines, CFileException& error)
{
    CString strUnsaved = UnsavedFileName(pszName);
    if (!WriteLines(strUnsaved, lines,
                    CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive, error))
        return FALSE;
    try {
        CFile::SyncFolder(strUnsaved);
    } catch (const CFileException& e) {
        error = e;
        return FALSE;
    }
    return TRUE;
}
