// CSuggestionSync: keeps one box's suggestions in step with what every copy
// of the tool in the folder stores in the list file and its journal
// (SuggestionJournal.h), on this computer and on others that share the
// folder. The UI thread loads the box through it at start (Load), hands it
// each change the operator makes (Record), and takes in what other copies
// changed (TakeChanges); a watcher thread asks it to look again whenever the
// folder changed (Poll) and may save through it (Save).
//
// What it queues for the box, in order: the other copies' journal lines as
// they come, and, when the list file was replaced by a copy that emptied the
// journal into it (or by anything else), the texts whose presence that
// changed for the box. Every queued change is one to make as it stands: add
// the text when the box lacks it, remove every entry of that spelling. A copy
// takes in its own changes first and does not see them again.
#pragma once

#include "records/LastChanges.h"
#include "records/SuggestionFile.h"
#include "records/SuggestionJournal.h"

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CSuggestionSync {
public:
    explicit CSuggestionSync(LPCTSTR pszListName);
    CSuggestionSync(const CSuggestionSync&) = delete;
    CSuggestionSync& operator=(const CSuggestionSync&) = delete;

    const CString& GetListName() const noexcept { return m_strName; }
    const CString& GetJournalName() const noexcept { return m_journal.GetFileName(); }

    // At start, before the watcher: the list's lines with the journal's
    // changes made, which is what the box offers. The outcome is the list's
    // (SuggestionLoad); a journal that cannot be read is told through
    // journalError (cause none when it was read).
    SuggestionLoad Load(CStringArray& lines, CFileException& listError, CFileException& journalError);

    // A change that the operator made and the box has made already. FALSE
    // when the journal could not take it: it is then kept for the save
    // (HasPending), and error says why; lockViolation when another copy
    // held the journal's lock for longer than the operator may wait
    // (kEnterLockWait). Other copies' changes read on the way are queued:
    // they came before this one, so the box takes them in and then makes
    // this change again.
    BOOL Record(const JournalEntry& change, CFileException& error);
    // On the watcher's thread: stores in the journal the changes that it
    // could not take before, when it can now (one try, no wait). TRUE when
    // none is left waiting.
    BOOL StorePending(CFileException& error);
    // How long changes have been waiting because another copy holds the
    // journal's lock; 0 when none waits for that.
    std::chrono::milliseconds PendingHeldFor();

    // Looks for what other copies stored since the last look. TRUE when it
    // queued anything.
    bool Poll();
    // Reads only the journal's new lines (quick enough for the UI thread,
    // before the operator's change). TRUE when a save replaced the list since
    // it was last read: what the box holds may be out of date until the next
    // Poll.
    bool CatchUp();

    // The queued changes, oldest first; the queue is then empty.
    std::vector<JournalEntry> TakeChanges();

    // Merges the journal, the changes it could not take (with bPending) and
    // .unsaved into the list (SaveSuggestionFile); when saved, what the list
    // now holds counts as read. Not while Poll runs on another thread.
    SuggestionSaveResult Save(bool bOnlyIfChanged, bool bPending);
    // The same with the pending changes, at close: the box goes, so what the
    // list now holds is not compared with it (at a million lines that takes
    // a while of the session's end), and nothing counts as read.
    SuggestionSaveResult SaveAtClose(bool bOnlyIfChanged);

    // Whether changes are waiting for the save because the journal could not
    // take them, and which.
    bool HasPending();
    std::vector<JournalEntry> Pending();
    // Whether changes are queued for the box.
    bool HasQueued();
    // Whether the journal, as far as read, holds changes not yet in the list.
    bool JournalHoldsChanges();

private:
    using Change = JournalEntry::Change;
    struct ListDiff;

    // Appends the pending changes, in order, while the journal takes them
    // (under m_mutex).
    BOOL StorePendingLocked(std::chrono::milliseconds wait, CFileException& error);
    // Takes what was read of the journal into the queue (under m_mutex).
    void TakeIn(const JournalRead& read);
    // Makes newLines the list as read, queuing for each text whose presence
    // that changes for the box the change that makes it so (under m_mutex;
    // the journal read up to now).
    void Replace(const ListDiff& diff, CStringArray& newLines, const FileStamp& stamp);

    const CString m_strName;
    CSuggestionJournal m_journal;

    // Shared by the UI thread and the watcher.
    std::mutex m_mutex;
    JournalPosition m_pos;
    // A save replaced the list since it was last read (the journal said so).
    bool m_bListDue = false;
    std::vector<JournalEntry> m_queue;
    std::vector<JournalEntry> m_pending; // changes the journal could not take
    // Since when they wait for another copy's lock of the journal.
    bool m_bHeld = false;
    std::chrono::steady_clock::time_point m_heldSince;
    // Since the list was last read: the last change of each text that the box
    // has made or has queued.
    LastChanges m_applied;
    // The changes that the journal's present filling holds, in order: only
    // when another copy's save replaces the list are their last changes
    // needed, so a start with a long journal does not look each one up.
    std::vector<JournalEntry> m_filling;

    // What the box held when the list file was last read or saved: the
    // list, with the journal's changes made when the start read both (the
    // watcher's, or the UI thread's before and after the watcher runs).
    CStringArray m_snapshot;
    FileStamp m_stamp;
};
