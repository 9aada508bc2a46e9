#include "records/SuggestionFile.h"

#include "platform/AtomicFileWrite.h"
#include "platform/OpenWaiting.h"
#include "platform/PackedStrings.h"
#include "platform/RetryUntil.h"
#include "platform/StdioFile.h"
#include "records/LastChanges.h"
#include "records/LockWait.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Opens the lock file and keeps others out of it, waiting while another
// copy of the tool holds it: by its share mode, and by a lock of a byte,
// which another computer that reaches the folder through a share respects
// where a share mode may not reach it. One wait for both.
BOOL OpenLocked(CFile& lock, LPCTSTR pszLock, UINT nFlags, CFileException& error)
{
    return RetryUntil(kLockWait, kLockRetry, [&] {
               if (!lock.Open(pszLock, nFlags, &error))
                   return error.m_cause == CFileException::sharingViolation ? Attempt::tryAgain : Attempt::giveUp;
               try {
                   if (lock.LockRange(0, 1))
                       return Attempt::done;
               } catch (const CFileException& e) {
                   error = e;
                   lock.Abort();
                   return Attempt::giveUp;
               }
               lock.Abort();
               error = CFileException(CFileException::sharingViolation, -1, CFile::GetFullPath(pszLock));
               return Attempt::tryAgain;
           }) == Attempt::done;
}

// Opens the list's lock file and keeps others out of it, waiting while
// another copy of the tool holds it. A lock file that this account may not
// write (another account made it) locks as well when opened for reading. A
// link there is refused: the lock would create or hold a file elsewhere.
BOOL LockList(CFile& lock, LPCTSTR pszName, CFileException& error)
{
    CString strLock = CString(pszName) + ".lock";
    UINT nFlags =
        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive | CFile::modeNoLink;
    if (OpenLocked(lock, strLock, nFlags, error)) {
        lock.ShareAccessWith(pszName); // every account that saves the list takes it
        return TRUE;
    }
    if (error.m_cause != CFileException::accessDenied)
        return FALSE;
    return OpenLocked(lock, strLock, CFile::modeRead | CFile::shareExclusive | CFile::modeNoLink, error);
}

void AddToArray(void* pArray, CString& line)
{
    static_cast<CStringArray*>(pArray)->Add(std::move(line));
}

const char kCtrlZ = 0x1A;

// Writes the lines after what the open file holds, on a line of their
// own, and puts them on the disk. FALSE when that failed, told as diskFull.
BOOL WriteLines(CStdioFile& file, const CStringArray& lines, CFileException& error)
{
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

SuggestionLoad ReadLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox, CFileException& error,
                         FileStamp* pStamp = nullptr)
{
    CStdioFile file;
    // Nobody writes a list in place: a writer replaces it whole, which a
    // reader that shares deleting lets happen (or waits for, as Wine does)
    // while it goes on reading the file it opened. Another program that
    // holds the list open for writing keeps this reader out.
    if (!file.Open(pszName, CFile::modeRead | CFile::shareDenyWrite | CFile::shareDelete, &error)) {
        if (error.m_cause != CFileException::fileNotFound)
            return SuggestionLoad::unreadable;
        if (!CFile::IsLinkToNothing(pszName))
            return SuggestionLoad::missing;
        error = CFileException(CFileException::brokenLink, -1, CFile::GetFullPath(pszName));
        return SuggestionLoad::unreadable;
    }
    try {
        if (pStamp)
            *pStamp = file.GetStamp();
        ReadPacked(file, pfnAdd, pBox);
    } catch (const CFileException& e) {
        error = e;
        return SuggestionLoad::unreadable;
    }
    BOOL bCut = file.IsCutAtCtrlZ();
    file.Abort(); // only read: closing can lose nothing
    return bCut ? SuggestionLoad::cutAtCtrlZ : SuggestionLoad::loaded;
}

// Opens ".unsaved" for the save and keeps others out of it, waiting while
// another copy writes there, so that no line comes to it between reading it
// and removing it. Leaves the file closed when there is none, and when it is
// a link (told when the tool would write there).
BOOL OpenUnsaved(CFile& file, LPCTSTR pszName, CFileException& error)
{
    if (OpenWaiting(file, UnsavedFileName(pszName),
                    CFile::modeReadWrite | CFile::shareExclusive | CFile::modeNoLink | CFile::modeRemovable, kLockWait,
                    error))
        return TRUE;
    return error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::symbolicLink;
}

// The lines of the open ".unsaved", as additions, with every byte: a Ctrl-Z,
// where a reader in text mode stops, ends nothing here (an earlier version
// kept entries with one there), unless it is the last byte, the old end mark.
BOOL ReadUnsaved(CFile& file, std::vector<JournalEntry>& changes, CFileException& error)
{
    std::string bytes;
    try {
        std::string buffer(64 * 1024, '\0');
        while (UINT nRead = file.Read(buffer.data(), UINT(buffer.size())))
            bytes.append(buffer.data(), nRead);
    } catch (const CFileException& e) {
        error = e;
        return FALSE;
    }
    if (!bytes.empty() && bytes.back() == kCtrlZ)
        bytes.pop_back();
    for (size_t nStart = 0; nStart < bytes.size();) {
        size_t nEnd = std::min(bytes.find('\n', nStart), bytes.size());
        std::string_view line(bytes.data() + nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        changes.push_back({JournalEntry::Change::added, CString(line)});
        nStart = nEnd + 1;
    }
    return TRUE;
}

// Gives the changes whose text has a Ctrl-Z byte OneLine's text instead, and
// returns the texts added so, that the list holds after all the changes.
CStringArray WithoutCtrlZ(std::vector<JournalEntry>& changes)
{
    std::vector<std::string> texts;
    for (JournalEntry& change : changes) {
        if (change.text.View().find(kCtrlZ) == std::string_view::npos)
            continue;
        change.text = OneLine(change.text);
        if (change.change == JournalEntry::Change::added)
            texts.emplace_back(change.text.View());
    }
    CStringArray cleaned;
    if (texts.empty())
        return cleaned;
    LastChanges last = LastChangeOfEach(changes);
    for (const std::string& text : texts)
        if (auto it = last.find(text); it != last.end() && it->second == JournalEntry::Change::added) {
            cleaned.Add(CString(std::string_view(text)));
            last.erase(it); // once
        }
    return cleaned;
}

} // namespace

SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox,
                                   CFileException* pError, FileStamp* pStamp)
{
    // Without the lock: a copy that hangs while it holds it costs the start
    // nothing, and the list read is the one before or after its save, whole.
    CFileException error;
    SuggestionLoad load = ReadLines(pszName, pfnAdd, pBox, error, pStamp);
    if (pError && load == SuggestionLoad::unreadable)
        *pError = error;
    return load;
}

SuggestionSaveResult SaveSuggestionFile(LPCTSTR pszName, const std::vector<JournalEntry>& pending, SaveWhen when)
{
    const bool bOnlyIfChanged = when == SaveWhen::onlyIfChanged;
    SuggestionSaveResult result;
    auto ended = [&result](SuggestionSave outcome, const CFileException& error) {
        result.outcome = outcome;
        result.error = error;
        if (outcome != SuggestionSave::saved && outcome != SuggestionSave::savedUnconfirmed) {
            // not in the file, but not left out of it either
            result.cleaned.RemoveAll();
            result.fromUnsaved.RemoveAll();
        }
        return result;
    };
    // A link that names nothing is no list to replace: the list it named
    // lies elsewhere, and a plain file here would part from it for good.
    if (CFile::IsLinkToNothing(pszName))
        return ended(SuggestionSave::failed,
                     CFileException(CFileException::brokenLink, -1, CFile::GetFullPath(pszName)));
    // The changes, oldest first: what an earlier failed save kept, the
    // journal's, then those the journal could not take. .unsaved is held
    // from here until it is removed; the journal is read under the list's
    // lock, as other copies that saved while this one waited for it have
    // emptied it into the list since: a change read before would be made
    // again over a later one (a text brought back after its removal).
    CSuggestionJournal journal(pszName);
    std::vector<JournalEntry> changes;
    CFile unsaved;
    CFileException error;
    // Another copy that writes there is waited for; a .unsaved that is no
    // file (a folder, a pipe) or cannot be opened stops no save: told.
    if (!OpenUnsaved(unsaved, pszName, error)) {
        if (error.m_cause == CFileException::sharingViolation)
            return ended(SuggestionSave::failed, error);
        result.unsavedError = error;
        error = CFileException();
    }
    if (unsaved.IsOpen() && !ReadUnsaved(unsaved, changes, error))
        return ended(SuggestionSave::failed, error);
    const size_t nFromUnsaved = changes.size();
    // A journal that cannot be read (a link, a folder, a pipe, another
    // account's file) stops no save: its changes stay in it for a save that
    // can read it, as a save that read nothing of it never empties it. Told.
    auto readJournal = [&journal, &result](JournalPosition& pos, JournalRead& read) {
        pos = JournalPosition();
        result.journalError = CFileException();
        if (!journal.ReadNew(pos, read, result.journalError)) {
            pos = JournalPosition();
            read = JournalRead();
        }
    };
    // Without the lock, only to see that there is nothing to merge: a list
    // without changes costs no wait for another copy's save.
    if (bOnlyIfChanged && changes.empty() && pending.empty()) {
        JournalRead read;
        readJournal(result.journal, read);
        if (read.entries.empty() && read.nDamaged == 0)
            return ended(SuggestionSave::unchanged, CFileException());
    }

    CString strTarget = CFile::LinkTarget(pszName);
    CFile lock;
    if (!LockList(lock, strTarget, error))
        return ended(SuggestionSave::failed, error);
    JournalRead read;
    readJournal(result.journal, read);
    changes.insert(changes.end(), read.entries.begin(), read.entries.end());
    changes.insert(changes.end(), pending.begin(), pending.end());
    // Bytes of the journal that are no changes are set aside by the save.
    if (bOnlyIfChanged && changes.empty() && read.nDamaged == 0)
        return ended(SuggestionSave::unchanged, CFileException());
    // Temporary files of writers that were killed while they saved; no
    // living writer can be between writing one and renaming it now.
    CFile::RemoveAbandonedTempFiles(strTarget, int(kLockWait.count()));
    // The file as it is now, with what other copies saved since this one
    // loaded it; a file read only in part would lose the rest.
    CStringArray lines;
    switch (ReadLines(strTarget, AddToArray, &lines, error)) {
    case SuggestionLoad::unreadable: return ended(SuggestionSave::failed, error);
    case SuggestionLoad::cutAtCtrlZ: return ended(SuggestionSave::cutAtCtrlZ, CFileException());
    default: break;
    }
    result.cleaned = WithoutCtrlZ(changes);
    for (size_t i = 0; i < nFromUnsaved; ++i)
        result.fromUnsaved.Add(changes[i].text);
    lines = ApplyJournalEntries(lines, changes);
    CFileException syncError;
    try {
        BOOL bConfirmed = WriteFileAtomically(
            strTarget,
            [&lines](CStdioFile& temp) {
                for (const CString& line : lines) {
                    temp.WriteString(line);
                    temp.WriteString("\n");
                }
            },
            syncError);
        result.lines = std::move(lines);
        result.stamp = CFile::GetStamp(strTarget);
        // Not known to be on the disk: the journal and .unsaved keep the
        // changes until a save is (merging them again does no harm).
        if (!bConfirmed)
            return ended(SuggestionSave::savedUnconfirmed, syncError);
    } catch (const CFileException& e) {
        return ended(SuggestionSave::failed, e);
    }
    // Every copy learns from the journal that the list was replaced.
    result.nSave = journal.ListSaved(result.journal, read.nDamaged > 0, &result.strSetAside, &result.journalLeft);
    if (unsaved.IsOpen()) {
        try {
            unsaved.RemoveWhenClosed();
        } catch (const CFileException&) {
            // It stays: merging its lines again does no harm.
        }
        unsaved.Abort();
    }
    return result;
}

CString OneLine(const CString& text)
{
    std::string_view view = text.View();
    if (std::none_of(view.begin(), view.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }))
        return text;
    CString strLine;
    for (size_t i = 0; i < view.size(); ++i) {
        char ch = view[i];
        bool bCrLf = ch == '\r' && i + 1 < view.size() && view[i + 1] == '\n';
        if ((ch == '\r' && !bCrLf) || ch == '\n')
            strLine += ' ';
        else if (static_cast<unsigned char>(ch) >= 32)
            strLine += ch;
    }
    return strLine;
}

CString UnsavedFileName(LPCTSTR pszName)
{
    return CString(pszName) + ".unsaved";
}

std::vector<JournalEntry> UnsavedEntries(LPCTSTR pszName)
{
    std::vector<JournalEntry> entries;
    CFile file;
    CFileException error;
    if (!file.Open(UnsavedFileName(pszName), CFile::modeRead | CFile::shareDenyWrite | CFile::modeNoLink, &error))
        return entries;
    if (!ReadUnsaved(file, entries, error))
        entries.clear();
    file.Abort(); // only read
    WithoutCtrlZ(entries);
    return entries;
}

BOOL KeepUnsavedLines(LPCTSTR pszName, const CStringArray& lines, CFileException& error)
{
    // Copies that cannot save their lists at the same moment all come here:
    // each waits for the one before it, as for the list's lock. A link is
    // refused, so that the lines go nowhere else.
    CString strUnsaved = UnsavedFileName(pszName);
    CStdioFile file;
    if (!OpenWaiting(file, strUnsaved,
                     CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive |
                         CFile::modeNoLink,
                     kLockWait, error))
        return FALSE;
    file.ShareAccessWith(pszName); // a save of any account merges it
    if (!WriteLines(file, lines, error))
        return FALSE;
    try {
        CFile::SyncFolder(strUnsaved);
    } catch (const CFileException& e) {
        error = e;
        return FALSE;
    }
    return TRUE;
}
