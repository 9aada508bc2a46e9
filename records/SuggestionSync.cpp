#include "records/SuggestionSync.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

void AddToArray(void* pArray, CString& line)
{
    static_cast<CStringArray*>(pArray)->Add(std::move(line));
}

std::vector<std::string_view> SortedTexts(const CStringArray& lines)
{
    std::vector<std::string_view> texts;
    texts.reserve(size_t(lines.GetSize()));
    for (const CString& line : lines)
        texts.push_back(line.View());
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

bool Holds(const std::vector<std::string_view>& sorted, std::string_view text)
{
    return std::binary_search(sorted.begin(), sorted.end(), text);
}

} // namespace

// What a replacement of the list changes: the texts that one of the two
// lists holds and the other does not. Made without the lock: it reads only
// the watcher's own lists, and a million lines take a while.
struct CSuggestionSync::ListDiff {
    std::vector<std::string_view> before;
    std::vector<std::string_view> after;
    std::vector<std::string_view> changed;

    ListDiff(const CStringArray& linesBefore, const CStringArray& linesAfter)
        : before(SortedTexts(linesBefore)), after(SortedTexts(linesAfter))
    {
        std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                      std::back_inserter(changed));
    }
};

CSuggestionSync::CSuggestionSync(LPCTSTR pszListName) : m_strName(pszListName), m_journal(pszListName) {}

SuggestionLoad CSuggestionSync::Load(CStringArray& lines, CFileException& listError, CFileException& journalError)
{
    // The journal before and after the list: a save between reading the
    // journal and reading the list would be in neither; one that the second
    // read shows may have come after the list was read, which is read again.
    for (int nTry = 0;; ++nTry) {
        JournalPosition pos;
        JournalRead read;
        journalError = CFileException();
        bool bJournal = m_journal.ReadNew(pos, read, journalError);
        CStringArray list;
        m_stamp = FileStamp();
        SuggestionLoad load = ReadSuggestionLines(m_strName, AddToArray, &list, &listError, &m_stamp);
        size_t nSavesBefore = read.saves.size();
        if (bJournal && !m_journal.ReadNew(pos, read, journalError))
            bJournal = false;
        if (nTry < 2 && read.saves.size() > nSavesBefore)
            continue;
        if (!bJournal)
            read = JournalRead();
        std::lock_guard lock(m_mutex);
        m_pos = pos;
        // The box gets the changes with the lines: none is queued, and what
        // it holds is the snapshot, with no change made since.
        // What .unsaved keeps is offered too, before the journal's changes,
        // in the order a save merges them.
        std::vector<JournalEntry> changes = UnsavedEntries(m_strName);
        if (changes.empty()) {
            lines = ApplyJournalEntries(list, read.entries);
        } else {
            changes.insert(changes.end(), read.entries.begin(), read.entries.end());
            lines = ApplyJournalEntries(list, changes);
        }
        m_filling = std::move(read.entries);
        m_applied.clear();
        m_queue.clear();
        m_bListDue = false;
        m_snapshot = lines;
        return load;
    }
}

void CSuggestionSync::TakeIn(const JournalRead& read)
{
    if (read.bRefilled)
        m_filling.clear();
    for (const JournalEntry& entry : read.entries) {
        m_applied.insert_or_assign(entry.text, entry.change);
        m_filling.push_back(entry);
        m_queue.push_back(entry);
    }
    if (!read.saves.empty())
        m_bListDue = true;
}

BOOL CSuggestionSync::Record(const JournalEntry& change, CFileException& error)
{
    std::lock_guard lock(m_mutex);
    m_pending.push_back(change);
    // Another copy that holds the journal's lock does not hold up the
    // operator: the change waits, and the watcher stores it (StorePending).
    // Once the lock was found held, one try, until it is let go.
    return StorePendingLocked(m_bHeld ? std::chrono::milliseconds(0) : kEnterLockWait, error);
}

BOOL CSuggestionSync::StorePending(CFileException& error)
{
    std::lock_guard lock(m_mutex);
    // One try: the UI thread waits for the mutex meanwhile, and the watcher
    // comes again within a second.
    return m_pending.empty() || StorePendingLocked(std::chrono::milliseconds(0), error);
}

std::chrono::milliseconds CSuggestionSync::PendingHeldFor()
{
    std::lock_guard lock(m_mutex);
    if (!m_bHeld)
        return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_heldSince);
}

BOOL CSuggestionSync::StorePendingLocked(std::chrono::milliseconds wait, CFileException& error)
{
    // Changes that the journal could not take before go first, once it can.
    // What others did before each is taken in before it.
    size_t nJournaled = 0;
    for (const JournalEntry& pending : m_pending) {
        JournalRead others;
        BOOL bAppended = m_journal.Append(pending, m_pos, others, error, wait);
        TakeIn(others);
        if (!bAppended)
            break;
        m_filling.push_back(pending);
        m_applied.insert_or_assign(pending.text, pending.change);
        ++nJournaled;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + ptrdiff_t(nJournaled));
    for (const JournalEntry& pending : m_pending)
        m_applied.insert_or_assign(pending.text, pending.change);
    bool bHeld = !m_pending.empty() && error.m_cause == CFileException::lockViolation;
    if (bHeld && !m_bHeld)
        m_heldSince = std::chrono::steady_clock::now();
    m_bHeld = bHeld;
    return m_pending.empty();
}

bool CSuggestionSync::CatchUp()
{
    std::lock_guard lock(m_mutex);
    JournalRead read;
    CFileException error;
    if (m_journal.ReadNew(m_pos, read, error))
        TakeIn(read);
    return m_bListDue;
}

bool CSuggestionSync::Poll()
{
    CFileException error;
    {
        std::lock_guard lock(m_mutex);
        JournalRead read;
        if (m_journal.ReadNew(m_pos, read, error))
            TakeIn(read);
        // Another program than the tool may have written the list too.
        if (!m_bListDue && CFile::GetStamp(m_strName) == m_stamp)
            return !m_queue.empty();
    }
    for (int nTry = 0;; ++nTry) {
        CStringArray lines;
        FileStamp stamp;
        // Held by another program for a moment, say: looked at again
        // next time.
        if (ReadSuggestionLines(m_strName, AddToArray, &lines, &error, &stamp) == SuggestionLoad::unreadable) {
            std::lock_guard lock(m_mutex);
            m_bListDue = true;
            return !m_queue.empty();
        }
        ListDiff diff(m_snapshot, lines);
        std::lock_guard lock(m_mutex);
        JournalRead read;
        if (m_journal.ReadNew(m_pos, read, error))
            TakeIn(read);
        // Saved again while it was read: what the list read lacks may already
        // have left the journal.
        if (nTry < 2 && (!read.saves.empty() || CFile::GetStamp(m_strName) != stamp))
            continue;
        Replace(diff, lines, stamp);
        return !m_queue.empty();
    }
}

void CSuggestionSync::Replace(const ListDiff& diff, CStringArray& newLines, const FileStamp& stamp)
{
    // What the box holds of a text: the last change it made or queued since
    // the list was last read, else the list as read then. What it is to hold
    // now: the last change of the journal's present filling (not yet in any
    // list), else the last change still waiting for the save, else the new
    // list. Only texts that some change names or whose presence the lists
    // differ in can differ.
    LastChanges filling = LastChangeOfEach(m_filling);
    LastChanges pending = LastChangeOfEach(m_pending);
    auto holdsNow = [&](std::string_view text) {
        if (auto it = filling.find(text); it != filling.end())
            return it->second == Change::added;
        if (auto it = pending.find(text); it != pending.end())
            return it->second == Change::added;
        return Holds(diff.after, text);
    };
    auto holdsBefore = [&](std::string_view text) {
        if (auto it = m_applied.find(text); it != m_applied.end())
            return it->second == Change::added;
        return Holds(diff.before, text);
    };
    auto settle = [&](std::string_view text, const CString& strText) {
        bool bNow = holdsNow(text);
        if (bNow != holdsBefore(text))
            m_queue.push_back({bNow ? Change::added : Change::removed, strText});
    };
    for (std::string_view text : diff.changed)
        if (!m_applied.count(text))
            settle(text, CString(text));
    for (const auto& [text, change] : m_applied)
        settle(text.View(), text);
    // From now on the box holds the new list and the changes not in it.
    m_applied = std::move(filling);
    for (const auto& [text, change] : pending)
        m_applied.emplace(text, change);
    m_snapshot = std::move(newLines);
    m_stamp = stamp;
    m_bListDue = false;
}

std::vector<JournalEntry> CSuggestionSync::TakeChanges()
{
    std::lock_guard lock(m_mutex);
    std::vector<JournalEntry> changes;
    changes.swap(m_queue);
    return changes;
}

bool CSuggestionSync::HasPending()
{
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

std::vector<JournalEntry> CSuggestionSync::Pending()
{
    std::lock_guard lock(m_mutex);
    return m_pending;
}

bool CSuggestionSync::HasQueued()
{
    std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

bool CSuggestionSync::JournalHoldsChanges()
{
    std::lock_guard lock(m_mutex);
    return !m_filling.empty();
}

SuggestionSaveResult CSuggestionSync::Save(bool bOnlyIfChanged, bool bPending)
{
    std::vector<JournalEntry> pending;
    if (bPending) {
        std::lock_guard lock(m_mutex);
        pending = m_pending;
    }
    SuggestionSaveResult result = SaveSuggestionFile(m_strName, pending, bOnlyIfChanged);
    if (result.outcome != SuggestionSave::saved && result.outcome != SuggestionSave::savedUnconfirmed)
        return result;
    // The list now holds what the box holds, and what the journal held up to
    // where the save read it; whatever came after is read first. Only
    // another copy's save after this one makes the list worth reading again.
    CStringArray lines = result.lines;
    ListDiff diff(m_snapshot, lines);
    std::lock_guard lock(m_mutex);
    m_pending.erase(m_pending.begin(), m_pending.begin() + ptrdiff_t(std::min(pending.size(), m_pending.size())));
    JournalRead read;
    CFileException error;
    if (m_journal.ReadNew(m_pos, read, error))
        TakeIn(read);
    bool bOthersSaved = std::any_of(read.saves.begin(), read.saves.end(),
                                    [&](unsigned long long nSave) { return nSave != result.nSave; });
    Replace(diff, lines, result.stamp);
    m_bListDue = bOthersSaved || result.nSave == 0;
    return result;
}

SuggestionSaveResult CSuggestionSync::SaveAtClose(bool bOnlyIfChanged)
{
    return SaveSuggestionFile(m_strName, Pending(), bOnlyIfChanged);
}
