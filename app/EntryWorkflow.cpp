/*
 * Carries each operator action through the play log, the two suggestion lists and the screen in a
 * fixed order: the record is written first, then the lists, then the history row, so an entry
 * whose record fails leaves the other two as they were. Both lists take the same path: Load fills
 * a box, Remember decides whether a text needs storing, Store records a change and Make applies it
 * to the box, and Save merges at close. PollChanges and MergeLeftovers run on the watcher's thread
 * and leave the boxes alone; TakeInChanges later applies what they queued. Failures become texts
 * that Tell gathers until TakeMessages hands them over.
 */
#include "app/EntryWorkflow.h"

#include "app/OperatorTexts.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "records/LastChanges.h"
#include "records/PlayLogReader.h"

#include <ctime>
#include <new>
#include <string_view>
#include <unordered_set>

namespace {

const char kTitlesFile[] = "titles.txt";
const char kPerformersFile[] = "performers.txt";

// Ours for a link, else the system's words for the error, or the
// framework's where it has none.
CString Reason(const CFileException& e)
{
    // The two link causes are tested first because they get our own wording instead of the
    // system's text.
    if (e.m_cause == CFileException::symbolicLink)
        return kIsLink;
    if (e.m_cause == CFileException::brokenLink)
        return kLinkToNothing;
    CString strText = e.GetOsErrorText();
    return strText.IsEmpty() ? e.GetErrorMessage() : strText;
}

CString Told(const char* pszWhat, const CString& strPath, const CString& strReason)
{
    // The path follows pszWhat with nothing in between, so each such text must itself end with the
    // separator it wants. The reason goes on a line of its own.
    return pszWhat + strPath + "\n" + strReason;
}

CString Told(const char* pszWhat, const CFileException& e)
{
    return Told(pszWhat, e.m_strFileName, Reason(e));
}

// The texts in quotes, as many as a message shows, and how many more.
CString Quoted(const CStringArray& texts)
{
    constexpr INT_PTR kShown = 10;
    CString strList;
    // The octal escapes are the opening and closing quotes of code page 1250. Only the first text
    // goes without the leading comma.
    for (INT_PTR i = 0; i < texts.GetSize() && i < kShown; ++i)
        strList += (i ? ", \204" : "\204") + texts[i] + "\223";
    // With 12 texts, ten are listed and the closing words get the number 2; with exactly ten
    // nothing is added.
    if (texts.GetSize() > kShown) {
        CString strMore;
        strMore.Format(kAndMore, (long long)(texts.GetSize() - kShown));
        strList += strMore;
    }
    return strList + ".";
}

// The history's time of day; empty, unlike the record's timestamp, when the
// clock cannot be read as local time.
CString TimeOfDay()
{
    int64_t now = CurrentTime();
    struct tm tmLocal;
    // The conversion serves only as a test here; its result is not used. The same value of now is
    // then formatted, so the test and the text speak of one moment.
    if (!crt::localtime64(now, &tmLocal))
        return CString();
    return FormatLocalTime(now, "%H:%M:%S");
}

} // namespace

BOOL IsStringInArray(const CString& text, const CStringArray& list)
{
    // A linear scan, so each lookup costs up to the whole list. That is fine for a single entry,
    // and the reason why MakeAll does not look texts up this way.
    for (const CString& element : list)
        if (crt::mbscmp(text.GetString(), size_t(text.GetLength()), element.GetString(), size_t(element.GetLength())) ==
            0)
            return TRUE;
    return FALSE;
}

BOOL IEntryScreen::HasString(Box box, const CString& text)
{
    return IsStringInArray(text, GetSearchList(box));
}

// The order of the initialisers matters: m_lists is indexed with Box values, so titles must stay
// at 0 (titleBox) and performers at 1 (performerBox). The correction gets the same play log object
// that entries are written to.
CEntryWorkflow::CEntryWorkflow(IEntryScreen& screen, CPlayLog& playLog)
    : m_screen(screen), m_playLog(playLog),
      m_correction(playLog), m_lists{{kTitlesFile, IEntryScreen::titleBox},
                                     {kPerformersFile, IEntryScreen::performerBox}}
{
}

void CEntryWorkflow::Start()
{
    CPlayLogCorrection::RemoveLeftovers();
    m_playLog.OpenNewFile();
    // A log that did not open, or opened without being durable, does not stop the start: both
    // states only leave a message, with the error that the log kept.
    switch (m_playLog.GetState()) {
    case CPlayLog::State::closed: Tell(Told(kPlayLogNotOpened, m_playLog.GetOpenError())); break;
    case CPlayLog::State::openNotDurable: Tell(Told(kPlayLogNotSynced, m_playLog.GetOpenError())); break;
    case CPlayLog::State::open: break;
    }
}

void CEntryWorkflow::LoadSuggestionFiles()
{
    for (List& list : m_lists)
        Load(list);
}

void CEntryWorkflow::Load(List& list)
{
    CStringArray lines;
    CFileException error;
    CFileException journalError;
    list.load = list.sync.Load(lines, error, journalError);
    // Runs whatever the outcome of the load, so the lines that were read before a failure or a
    // Ctrl-Z are still offered in the box.
    for (const CString& line : lines)
        m_screen.AddString(list.box, line);
    if (list.load == SuggestionLoad::unreadable)
        Tell(Told(kListNotRead, error) + "\n" + kListNotReadNote);
    else if (list.load == SuggestionLoad::cutAtCtrlZ)
        Tell(Told(kListNotRead, CFile::GetFullPath(list.pszName), kCtrlZ) + "\n" + kListNotReadNote);
    // Separate from the list's own outcome: the list may load well while its journal does not. The
    // flag keeps TellMerged from reporting a journal error again at a later save.
    if (journalError.m_cause != CFileException::none) {
        list.bJournalUnreadTold = true;
        Tell(Told(kJournalNotRead, journalError) + "\n" + kJournalNotReadNote);
    }
}

void CEntryWorkflow::ShowTodaysEntries()
{
    std::vector<PlayLogEntry> entries = CPlayLogReader().ReadToday();
    // The correction side and the screen get the same entries in the same order, newest first.
    // Both are later addressed by one row number, so their rows must stay in step.
    m_correction.RowsShown(entries);
    m_screen.ShowEarlierRows(entries);
}

void CEntryWorkflow::OnBnClickedEnter()
{
    CString strTitle = OneLine(m_screen.GetBoxText(IEntryScreen::titleBox));
    CString strPerformer = OneLine(m_screen.GetBoxText(IEntryScreen::performerBox));
    PlayLogEntry written;
    try {
        // Nothing else has changed yet when this throws: no suggestion is stored, no history row
        // appears and the boxes keep their texts.
        written = m_playLog.WriteEntry(strTitle, strPerformer);
    } catch (const CFileException& e) {
        // Where no part of the record can be left in the log, the exception goes on to the caller.
        // Otherwise it ends here as a message.
        if (!m_playLog.MayHoldPartOfRecord())
            throw;
        Tell(Told(kRecordTorn, e) + "\n" + kRecordTornNote);
        return;
    }
    Remember(m_lists[IEntryScreen::titleBox], strTitle);
    Remember(m_lists[IEntryScreen::performerBox], strPerformer);
    m_screen.InsertHistoryRow(TimeOfDay(), strTitle, strPerformer);
    // Goes with the InsertHistoryRow above: each new row needs its record at the same position, or
    // a later CorrectEntry or RemoveEntry would act on the wrong one.
    m_correction.RowInserted(written);
    m_screen.FocusTitleBox();
}

bool CEntryWorkflow::CorrectEntry(int nRow)
{
    CString strTitle = OneLine(m_screen.GetBoxText(IEntryScreen::titleBox));
    CString strPerformer = OneLine(m_screen.GetBoxText(IEntryScreen::performerBox));
    CorrectionResult result = m_correction.Correct(nRow, strTitle, strPerformer);
    // The suggestions and the visible row follow only a correction that changed the log, so the
    // history does not show texts that the log lacks.
    if (result.Changed()) {
        Remember(m_lists[IEntryScreen::titleBox], strTitle);
        Remember(m_lists[IEntryScreen::performerBox], strPerformer);
        m_screen.UpdateHistoryRow(nRow, strTitle, strPerformer);
    }
    return TellCorrection(result);
}

void CEntryWorkflow::RemoveEntry(int nRow)
{
    CorrectionResult result = m_correction.Remove(nRow);
    // The row leaves the screen only when the record was really taken out; after a failure it
    // stays and can be chosen again.
    if (result.Changed())
        m_screen.DeleteHistoryRow(nRow);
    TellCorrection(result);
}

bool CEntryWorkflow::TellCorrection(const CorrectionResult& result)
{
    // Told apart from the outcome and without effect on the return value: the correction itself
    // may have succeeded although the log could not be opened again afterwards.
    if (result.bReopenFailed)
        Tell(Told(kPlayLogNotOpened, result.reopenError));
    const CFileException& e = result.error;
    switch (result.outcome) {
    case CorrectionOutcome::done:
    case CorrectionOutcome::unchanged: return true;
    case CorrectionOutcome::doneUnconfirmed: Tell(Told(kCorrectionUnconfirmed, e)); return true;
    case CorrectionOutcome::writtenByOther: Tell(kLogOfOtherCopy + e.m_strFileName); return true;
    case CorrectionOutcome::lineChanged: Tell(kLineChanged + e.m_strFileName); return true;
    case CorrectionOutcome::inUse: Tell(Told(kLogInUse, e) + "\n" + kLogInUseNote); return false;
    case CorrectionOutcome::trailFailed: Tell(Told(kTrailFailed, e)); return false;
    case CorrectionOutcome::failed: Tell(Told(kCorrectionFailed, e) + "\n" + kLogUnchanged); return false;
    }
    return true;
}

void CEntryWorkflow::OnSuggestionRemoved(IEntryScreen::Box box, const SuggestionRemoval& removal)
{
    // The box has already dropped the entries, so the Make at the end of Store normally finds
    // nothing to do. It matters when the TakeIn before it brings the same text back from another
    // copy.
    if (!removal.IsEmpty())
        Store(m_lists[box], {JournalEntry::Change::removed, removal.text});
}

void CEntryWorkflow::Remember(List& list, const CString& text)
{
    // What other copies did until now comes first: a text another copy
    // removed a moment ago is new again. Where a save replaced the list and
    // the box may not know it yet, the text is stored all the same.
    bool bMayBeOutOfDate = list.sync.CatchUp();
    TakeIn(list);
    // When the box holds the text but may be out of date, Store still records it; Make then sees
    // that the box has it and adds no second entry.
    if (!m_screen.HasString(list.box, text) || bMayBeOutOfDate)
        Store(list, {JournalEntry::Change::added, text});
}

void CEntryWorkflow::Store(List& list, const JournalEntry& change)
{
    CFileException error;
    // Another copy that holds the journal's lock is told only when it holds
    // it long (PollChanges): the watcher stores the change once it lets go.
    if (!list.sync.Record(change, error) && !list.bJournalFailureTold &&
        error.m_cause != CFileException::lockViolation) {
        // One message per list and session, however many later changes fail. The change is still
        // made in the box below.
        list.bJournalFailureTold = true;
        Tell(Told(kJournalNotWritten, error) + "\n" + kJournalNotWrittenNote);
    }
    // The order decides who wins. If another copy removed a text and this operator then enters it,
    // TakeIn drops it from the box first and Make puts it back; the other way round the new entry
    // would vanish.
    TakeIn(list);
    Make(list, change);
}

void CEntryWorkflow::Make(const List& list, const JournalEntry& change)
{
    // The test makes repeated changes harmless: adding a text the box holds, or removing one it
    // lacks, does nothing.
    bool bHas = m_screen.HasString(list.box, change.text);
    if (change.change == JournalEntry::Change::added && !bHas)
        m_screen.AddString(list.box, change.text);
    else if (change.change == JournalEntry::Change::removed && bHas)
        m_screen.RemoveString(list.box, change.text);
}

void CEntryWorkflow::TakeIn(List& list)
{
    std::vector<JournalEntry> changes = list.sync.TakeChanges();
    // 64 changes are still made one by one, each with its own lookup; from 65 on they go through
    // MakeAll.
    if (changes.size() > kChangesOneByOne)
        MakeAll(list, changes);
    else
        for (const JournalEntry& change : changes)
            Make(list, change);
    // Called once per batch, after all its changes are in the box, so an open dropdown is
    // refreshed once and not per change.
    if (!changes.empty())
        m_screen.SuggestionsChanged(list.box);
}

void CEntryWorkflow::MakeAll(const List& list, const std::vector<JournalEntry>& changes)
{
    // What each text ends as, made in one pass over the box's list: a
    // list replaced with thousands of new lines must not be looked up a
    // thousand times.
    LastChanges last = LastChangeOfEach(changes);
    std::unordered_set<std::string_view> held; // views of the changes' texts
    // Marks which of the changed texts the box already holds. Example: the changes add A, remove
    // A, add B leave A as removed and B as added; if the box holds A, A is removed below and B
    // appended.
    for (const CString& entry : m_screen.GetSearchList(list.box))
        if (auto it = last.find(entry.View()); it != last.end())
            held.insert(it->first.View());
    std::vector<CString> removed;
    for (const auto& [text, change] : last)
        if (change == JournalEntry::Change::removed && held.count(text.View()))
            removed.push_back(text);
    m_screen.RemoveStrings(list.box, removed);
    // Walks the changes, not the collected results, so that new texts are appended in the order in
    // which they were made.
    for (const JournalEntry& change : changes) {
        auto it = last.find(change.text.View());
        if (it == last.end() || it->second != JournalEntry::Change::added)
            continue;
        if (!held.count(it->first.View()))
            m_screen.AddString(list.box, change.text);
        // A text added twice among the changes finds no result the second time and is skipped, so
        // it enters the box once.
        last.erase(it); // once
    }
}

void CEntryWorkflow::TakeInChanges()
{
    for (List& list : m_lists)
        TakeIn(list);
}

bool CEntryWorkflow::PollChanges()
{
    bool bChanged = false;
    for (List& list : m_lists) {
        CFileException error;
        // StorePending comes first in the condition, so it is tried at each look; the other tests
        // only decide whether the operator hears of it, once per list.
        if (!list.sync.StorePending(error) && !list.bHeldTold && list.sync.PendingHeldFor() >= kHeldTooLong) {
            list.bHeldTold = true;
            Tell(Told(kJournalHeld, CFile::GetFullPath(list.sync.GetJournalName()), kJournalHeldNote));
            bChanged = true;
        }
        // The compound assignment does not short-circuit: each list is polled even when an earlier
        // one already reported a change.
        bChanged |= list.sync.Poll();
    }
    return bChanged;
}

void CEntryWorkflow::TellWatchFailure(std::exception_ptr failure)
{
    // A file's failure names the file; any other has no path to name.
    CString strText;
    try {
        // Rethrowing lets the handlers sort the failure by type. The one for bad_alloc must stand
        // before std::exception, its base class, or it would not be reached.
        std::rethrow_exception(failure);
    } catch (const CFileException& e) {
        strText = Told(kWatchFailed, e);
    } catch (const std::bad_alloc&) {
        strText = kWatchFailed + CString(kNoMemory);
    } catch (const std::exception& e) {
        strText = kWatchFailed + CString(e.what());
    } catch (...) {
        strText = kWatchFailed + CString(kUnknownFailure);
    }
    Tell(strText + "\n" + kWatchFailedNote);
}

bool CEntryWorkflow::MergeLeftovers()
{
    bool bAny = false;
    for (List& list : m_lists) {
        // Failures are told at close, when the session's own changes are
        // at stake too.
        SuggestionSaveResult saved = list.sync.Save(SaveWhen::onlyIfChanged, CSuggestionSync::PendingChanges::leftOut);
        bAny |= TellMerged(list, saved);
        // Changes may be queued for the boxes although the merge had nothing to tell, so this
        // alone is enough to make the caller notify the window.
        bAny |= list.sync.HasQueued();
    }
    return bAny;
}

void CEntryWorkflow::OnDestroy()
{
    for (List& list : m_lists)
        Save(list);
    // The closing record comes after both lists, and its failure is caught here, so it ends as a
    // message and does not escape from the closing of the window.
    try {
        m_playLog.WriteClosing();
    } catch (const CFileException& e) {
        CString strText = Told(kClosingRecordFailed, e);
        if (m_playLog.MayHoldPartOfRecord())
            strText += CString("\n") + kRecordTornNote;
        Tell(strText);
    }
}

void CEntryWorkflow::Save(List& list)
{
    // A list read only in part is rewritten only when there is something to
    // merge into it; a whole one is written each time, as it was loaded.
    bool bReadWhole = list.load == SuggestionLoad::loaded || list.load == SuggestionLoad::missing;
    bool bPending = list.sync.HasPending();
    SuggestionSaveResult saved = list.sync.SaveAtClose(bReadWhole ? SaveWhen::always : SaveWhen::onlyIfChanged);
    CString strPath = CFile::GetFullPath(list.pszName);
    CString strText;
    // Only the two failed outcomes get past this switch; what follows extends strText, so the
    // operator gets one message per list that says both what failed and where the changes are now.
    switch (saved.outcome) {
    case SuggestionSave::unchanged: return;
    case SuggestionSave::saved: TellMerged(list, saved); return;
    case SuggestionSave::savedUnconfirmed:
        // The list holds the changes, and the journal and .unsaved still do.
        Tell(Told(kListUnconfirmed, saved.error));
        return;
    case SuggestionSave::cutAtCtrlZ: strText = Told(kListNotSaved, strPath, kCtrlZ); break;
    case SuggestionSave::failed: strText = Told(kListNotSaved, saved.error); break;
    }
    if (list.sync.JournalHoldsChanges())
        strText += "\n" + (kChangesInJournal + CFile::GetFullPath(list.sync.GetJournalName())) + kChangesInJournalNote;
    if (bPending) {
        // What the journal could not take either: the entries go to
        // .unsaved, for the next save; a removal cannot be kept there.
        CStringArray unsaved;
        bool bRemovals = false;
        for (const JournalEntry& change : list.sync.Pending()) {
            if (change.change == JournalEntry::Change::added)
                unsaved.Add(change.text);
            else
                bRemovals = true;
        }
        if (bRemovals)
            strText += CString("\n") + kRemovalsKept;
        if (!unsaved.IsEmpty()) {
            CString strUnsaved = CFile::GetFullPath(UnsavedFileName(list.pszName));
            CFileException error;
            // If .unsaved cannot be written either, the message says that the entries are lost and
            // gives the reason for this second failure.
            if (KeepUnsavedLines(list.pszName, unsaved, error))
                strText += "\n" + (kListKeptIn + strUnsaved) + ".";
            else
                strText += "\n" + (kListLost + strUnsaved) + "\n" + Reason(error);
        }
    }
    Tell(strText);
}

bool CEntryWorkflow::TellMerged(const List& list, const SuggestionSaveResult& saved)
{
    CString strPath = CFile::GetFullPath(list.pszName);
    if (!saved.fromUnsaved.IsEmpty())
        Tell(kUnsavedMerged + strPath + "\n" + Quoted(saved.fromUnsaved));
    if (!saved.cleaned.IsEmpty())
        Tell(kCtrlZEntries + strPath + "\n" + Quoted(saved.cleaned));
    if (!saved.strSetAside.IsEmpty())
        Tell(Told(kJournalSetAside, CFile::GetFullPath(saved.strSetAside), kJournalSetAsideNote));
    bool bTold = !saved.fromUnsaved.IsEmpty() || !saved.cleaned.IsEmpty() || !saved.strSetAside.IsEmpty();
    // What the save had to leave out or behind. A journal that the start
    // could not read was told then.
    if (saved.outcome != SuggestionSave::saved && saved.outcome != SuggestionSave::savedUnconfirmed)
        return bTold;
    if (saved.journalError.m_cause != CFileException::none && !list.bJournalUnreadTold) {
        Tell(Told(kSavedWithoutJournal, saved.journalError) + "\n" + kSavedWithoutJournalNote);
        bTold = true;
    }
    if (saved.journalLeft.m_cause != CFileException::none) {
        Tell(Told(kJournalLeft, saved.journalLeft) + "\n" + kJournalLeftNote);
        bTold = true;
    }
    if (saved.unsavedError.m_cause != CFileException::none) {
        Tell(Told(kUnsavedNotRead, saved.unsavedError) + "\n" + kUnsavedNotReadNote);
        bTold = true;
    }
    return bTold;
}

void CEntryWorkflow::Tell(const CString& strText)
{
    std::lock_guard lock(m_messagesMutex);
    // An empty line separates the texts, and none comes before the first.
    if (!m_strMessages.IsEmpty())
        m_strMessages += "\n\n";
    m_strMessages += strText;
}

CString CEntryWorkflow::TakeMessages()
{
    // Copying and emptying happen under one lock, so a text that the watcher tells meanwhile lands
    // either in this result or in the next, and is not wiped unseen.
    std::lock_guard lock(m_messagesMutex);
    CString strText = m_strMessages;
    m_strMessages.Empty();
    return strText;
}
