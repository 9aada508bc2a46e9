// CEntryWorkflow: what the entry dialog does when it starts, each time the
// operator enters a song, and when it closes. It reaches the window only
// through IEntryScreen and writes through the dialog's play log writer, so
// the same code runs behind the real dialog and behind plain stand-ins.
// Whatever it loses or cannot do it collects as texts for the operator,
// in Croatian with the full path and the system's reason; the dialog shows
// them (TakeMessages) once the window is up, after an entry, and at close.
#pragma once

#include "app/EntryScreen.h"
#include "records/PlayLog.h"
#include "records/RemovedSuggestions.h"
#include "records/SuggestionFile.h"

// TRUE when the list holds the text, compared byte for byte.
BOOL IsStringInArray(const CString& text, const CStringArray& list);

class CEntryWorkflow {
public:
    CEntryWorkflow(IEntryScreen& screen, CPlayLog& playLog);

    // When the dialog object is constructed: opens the play log.
    void Start();
    // When the dialog is initialised, after the boxes: titles.txt, then
    // performers.txt into the boxes' search lists. A list that cannot be
    // read is told, and its new entries are merged into it at close.
    void LoadSuggestionFiles();
    // When the dialog is initialised, before any entry: today's entries that
    // the play logs already hold, into the history, newest on top.
    void ShowTodaysEntries();
    // When the operator presses Enter: record, new suggestions, history row,
    // all with the texts made single-line (a pasted line break becomes a
    // space, other control characters are dropped).
    // A failed record raises CFileException, unless part of it may be left
    // in the play log: that is told instead, and the entry stops there too.
    void OnBnClickedEnter();
    // When the dialog window is destroyed: suggestion files, closing record,
    // each even when one before it failed. The new entries of a list that
    // cannot be saved go to its .unsaved file.
    void OnDestroy();
    // When the operator removes a suggestion from a box (Shift+Delete),
    // before the box drops every entry of that spelling: the copies that
    // were read from the file are left out of it at close.
    void OnSuggestionRemoved(IEntryScreen::Box box, const CString& text);

    // The texts collected for the operator since the last call, one
    // paragraph each; empty when there is nothing to tell.
    CString TakeMessages();

private:
    struct List {
        const char* pszName;
        IEntryScreen::Box box;
        SuggestionLoad load;
        INT_PTR nLoaded; // the search list's first entry of this session
        CRemovedSuggestions removed;
    };

    void Load(List& list);
    void Save(List& list);
    void Tell(const CString& strText);

    IEntryScreen& m_screen;
    CPlayLog& m_playLog;
    List m_lists[2]; // by IEntryScreen::Box
    CString m_strMessages;
};
