// CEntryWorkflow: what the entry dialog does when it starts, each time the
// operator enters a song or removes a suggestion, when other copies of the
// tool in the folder change the lists, and when it closes. It reaches the
// window only through IEntryScreen and writes through the dialog's play log
// writer, so the same code runs behind the real dialog and behind plain
// stand-ins. Every change of a list is stored in the list's journal before
// the operator goes on (CSuggestionSync); the close merges the journals into
// the lists. Whatever it loses or cannot do it collects as texts for the
// operator, in Croatian with the full path and the system's reason; the
// dialog shows them (TakeMessages) once the window is up, after an entry,
// when other copies' changes are taken in, and at close.
#pragma once

#include "app/EntryCorrection.h"
#include "app/EntryScreen.h"
#include "records/PlayLog.h"
#include "records/SuggestionSync.h"

#include <exception>
#include <mutex>

// TRUE when the list holds the text, compared byte for byte.
BOOL IsStringInArray(const CString& text, const CStringArray& list);

class CEntryWorkflow {
public:
    CEntryWorkflow(IEntryScreen& screen, CPlayLog& playLog);

    // When the dialog object is constructed: opens the play log.
    void Start();
    // When the dialog is initialised, after the boxes: titles.txt, then
    // performers.txt into the boxes' search lists, each with the changes
    // its journal holds. A list that cannot be read is told, and its new
    // entries are merged into it at close.
    void LoadSuggestionFiles();
    // When the dialog is initialised, before any entry: today's entries that
    // the play logs already hold, into the history, newest on top.
    void ShowTodaysEntries();
    // When the operator presses Enter: record, new suggestions (stored in
    // their journals), history row, all with the texts made single-line (a
    // pasted line break becomes a space, other control characters are
    // dropped). A failed record raises CFileException, unless part of it
    // may be left in the play log: that is told instead, and the entry stops
    // there too.
    void OnBnClickedEnter();
    // When the operator has removed a suggestion from a box (Shift+Delete,
    // every entry of that spelling), with what the box says went: stores the
    // removal in the journal, unless nothing went.
    void OnSuggestionRemoved(IEntryScreen::Box box, const SuggestionRemoval& removal);
    // The record behind a history row (0: the top one), or nullptr.
    const PlayLogEntry* HistoryRecord(int nRow) const { return m_correction.Row(nRow); }
    // When the operator presses Enter while correcting a history row: its
    // record gets the boxes' texts (made single-line as at an entry), the
    // row shows them and new texts are learned. What failed is told. TRUE
    // when correcting that row is over; FALSE when it may be tried again
    // (the log was held by another program, or could not be written).
    bool CorrectEntry(int nRow);
    // When the operator has confirmed that a history row's record goes:
    // out of its log, and the row out of the history. What failed is told.
    void RemoveEntry(int nRow);
    // When the dialog window is destroyed: suggestion files, closing record,
    // each even when one before it failed. Changes that neither the journal
    // nor the list could take go to the list's .unsaved file.
    void OnDestroy();

    // On the watcher's thread, once after the start: merges into each list
    // what earlier sessions left in its journal and .unsaved (the list is
    // then up to date for programs that read it). TRUE when there is
    // something to take in or to tell.
    bool MergeLeftovers();
    // On the watcher's thread, when the folder changed and at least every
    // second: stores the changes that waited for the journal, and looks
    // for what other copies stored. TRUE when there is something to take
    // in or to tell.
    bool PollChanges();
    // On the UI thread: makes in the boxes what other copies changed.
    void TakeInChanges();
    // On the watcher's thread: a failure that escaped a look, for the
    // operator.
    void TellWatchFailure(std::exception_ptr failure);

    // The texts collected for the operator since the last call, one
    // paragraph each; empty when there is nothing to tell.
    CString TakeMessages();

private:
    struct List {
        List(const char* pszFileName, IEntryScreen::Box whichBox) : pszName(pszFileName), box(whichBox), sync(pszName)
        {
        }
        const char* pszName;
        IEntryScreen::Box box;
        SuggestionLoad load = SuggestionLoad::unreadable;
        CSuggestionSync sync;
        bool bJournalFailureTold = false;
        bool bHeldTold = false;          // the journal's lock held long by another copy
        bool bJournalUnreadTold = false; // at start
    };

    void Load(List& list);
    // Makes the change in the list's box, unless the box is so already.
    void Make(const List& list, const JournalEntry& change);
    // Makes in the box what other copies changed, in their order.
    void TakeIn(List& list);
    // The same for many changes at once (a list replaced by another one).
    void MakeAll(const List& list, const std::vector<JournalEntry>& changes);
    static constexpr size_t kChangesOneByOne = 64;
    // A text entered: stored and added, unless the box holds it.
    void Remember(List& list, const CString& text);
    // A change of the operator's: stored in the journal; what other copies
    // did before it is taken in first, then the change is made (again).
    void Store(List& list, const JournalEntry& change);
    void Save(List& list);
    // What a save merged from .unsaved, the entries it merged without their
    // Ctrl-Z, and what it had to leave out or behind. TRUE when it told
    // anything.
    bool TellMerged(const List& list, const SuggestionSaveResult& saved);
    void Tell(const CString& strText);
    // Tells what went wrong in a correction or removal; TRUE when nothing
    // may be tried again.
    bool TellCorrection(const CorrectionResult& result);

    IEntryScreen& m_screen;
    CPlayLog& m_playLog;
    CEntryCorrection m_correction;
    List m_lists[2];            // by IEntryScreen::Box
    std::mutex m_messagesMutex; // the watcher tells too
    CString m_strMessages;
};
