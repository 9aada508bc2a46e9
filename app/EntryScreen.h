// What the entry workflow needs of the window side: the texts and search
// lists of the two boxes, the history list and the focus. The entry dialog
// implements it with its controls; tests implement it with plain strings,
// arrays and a list of rows.
#pragma once

#include "autocomplete/SuggestionRemoval.h"
#include "platform/StringArray.h"
#include "records/PlayLogFormat.h"

#include <vector>

class IEntryScreen {
public:
    enum Box { titleBox, performerBox };

    // The box's whole current text.
    virtual CString GetBoxText(Box box) = 0;
    // Appends a text, all of its bytes, at the end of the box's search list
    // (no duplicate test).
    virtual void AddString(Box box, const CString& text) = 0;
    // Removes every entry of the box's search list whose bytes equal the
    // text; returns what went.
    virtual SuggestionRemoval RemoveString(Box box, const CString& text) = 0;
    // The same for many texts at once.
    virtual void RemoveStrings(Box box, const std::vector<CString>& texts)
    {
        for (const CString& text : texts)
            RemoveString(box, text);
    }
    // The box's search list, in order.
    virtual const CStringArray& GetSearchList(Box box) = 0;
    // TRUE when the box's search list holds the text, byte for byte.
    virtual BOOL HasString(Box box, const CString& text);
    // After suggestions that other copies of the tool stored were added or
    // removed: a box whose dropdown shows offers them as they are now.
    virtual void SuggestionsChanged(Box) {}
    // Inserts a history row at the top: time of day, title, performer.
    virtual void InsertHistoryRow(const CString& strTime, const CString& strTitle, const CString& strPerformer) = 0;
    // At start, while the history is empty: shows rows read back from the
    // play logs, given newest first, in that order.
    virtual void ShowEarlierRows(const std::vector<PlayLogEntry>& entries)
    {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            InsertHistoryRow(it->TimeOfDay(), it->strTitle, it->strPerformer);
    }
    // The history row nRow (0: the top one) shows the corrected texts.
    virtual void UpdateHistoryRow(int nRow, const CString& strTitle, const CString& strPerformer) = 0;
    // The history row nRow goes.
    virtual void DeleteHistoryRow(int nRow) = 0;
    // Gives the title box the focus and selects its whole text.
    virtual void FocusTitleBox() = 0;

protected:
    ~IEntryScreen() = default;
};
