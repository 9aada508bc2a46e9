// CEntryWorkflow: what the entry dialog does when it starts, each time the
// operator enters a song, and when it closes. It reaches the window only
// through IEntryScreen and writes through the dialog's play log writer, so
// the same code runs behind the real dialog and behind plain stand-ins.
#pragma once

#include "app/EntryScreen.h"
#include "records/PlayLog.h"
#include "records/RemovedSuggestions.h"

// TRUE when the list holds the text, compared byte for byte.
BOOL IsStringInArray(const CString& text, const CStringArray& list);

class CEntryWorkflow {
public:
    CEntryWorkflow(IEntryScreen& screen, CPlayLog& playLog);

    // When the dialog object is constructed: opens the play log.
    void Start();
    // When the dialog is initialised, after the boxes: titles.txt, then
    // performers.txt into the boxes' search lists.
    void LoadSuggestionFiles();
    // When the dialog is initialised, before any entry: today's entries that
    // the play logs already hold, into the history, newest on top.
    void ShowTodaysEntries();
    // When the operator presses Enter: record, new suggestions, history row.
    void OnBnClickedEnter();
    // When the dialog window is destroyed: suggestion files, closing record.
    void OnDestroy();
    // When the operator has removed a suggestion from a box (Shift+Delete):
    // the box's suggestion file is saved without it.
    void OnSuggestionRemoved(IEntryScreen::Box box, const CString& text);

private:
    IEntryScreen& m_screen;
    CPlayLog& m_playLog;
    // Set only when a file was read whole or did not exist: a file that was
    // not read whole is never rewritten from a list that lacks its lines.
    BOOL m_bMaySaveTitles = FALSE;
    BOOL m_bMaySavePerformers = FALSE;
    CRemovedSuggestions m_removed[2]; // by IEntryScreen::Box
};
