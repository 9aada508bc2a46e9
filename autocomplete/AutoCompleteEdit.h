// CAutoCompleteEdit: turns an Edit or ComboBox control of a dialog into an
// autocomplete input. The dialog binds the object to its control
// (DDX_Control), then calls Init and SetMode. On each change of the text the
// edit filters its search list into its dropdown (CAutoCompleteList): by the
// whole text, by the word around the caret, or by a typed path; while the
// dropdown shows, the navigation keys write the selected suggestion into the
// control, Enter and Esc only close it, and a click takes a row. The parent
// learns of every change and every suggestion taken through
// WM_COMPLETION_NOTIFY (CN_CHANGED, CN_ACCEPTED). With AC_MODE_ALLOW_REMOVE,
// Shift+Delete on a highlighted row removes that text from the search list
// and tells the parent what went (WM_NOTIFY, CN_REMOVED, with an
// NMSUGGESTIONREMOVED). The edit tells its dropdown how to make the object assistive
// technology reads it through (CAutoCompleteListAccessible).
#pragma once

#include "autocomplete/AutoCompleteList.h"
#include "autocomplete/AutoCompleteModes.h"
#include "autocomplete/SuggestionRemoval.h"
#include "platform/win32/Wnd.h"

#include <vector>

// What CN_REMOVED comes with; the removal lives while the parent handles it.
struct NMSUGGESTIONREMOVED {
    NMHDR hdr;
    const SuggestionRemoval* pRemoval;
};

class CAutoCompleteEdit : public CWnd {
public:
    // The control the edit is attached to; an unattached edit neither
    // filters nor keeps suggestions.
    enum class Kind { unattached, edit, comboBox };

    CAutoCompleteEdit();
    ~CAutoCompleteEdit() override;

    // Creates the dropdown's window (once) and attaches it to this edit when
    // the control is an Edit, or a ComboBox with an inner edit.
    void Init();
    // Sets the mode flags (AC_MODE_*); the backslash separator of
    // AC_MODE_PATH and the dropdown's AC_MODE_ANYWHERE bit are never undone.
    // AC_MODE_IGNORE_MARKS reaches the dropdown unless the mode completes
    // paths (AC_MODE_PATH, AC_MODE_BARE_NAMES), and a mode without it
    // takes it back.
    void SetMode(DWORD dwMode);
    // Appends a suggestion at the end of the search list; nothing happens
    // while the edit is not attached.
    void AddString(LPCTSTR lpszString);
    // The same for a text that may hold NUL bytes: all of it is kept, so a
    // line of a suggestion file comes back byte for byte when it is saved.
    void AddString(const CString& string);
    // Removes every suggestion with the text's bytes, as Shift+Delete does,
    // without telling the parent; returns what went.
    SuggestionRemoval RemoveString(const CString& string);
    void RemoveStrings(const std::vector<CString>& strings);
    // TRUE when the search list holds the text, byte for byte.
    BOOL HasString(const CString& string) const;
    // After suggestions were added or removed from outside: a dropdown that
    // shows the matches of what was typed shows them as they are now.
    void RefreshMatches();
    // After many suggestions were added at once (a file loaded before the
    // window shows): starts indexing them now, on a worker, so that the
    // index is ready sooner than if it waited for idle time.
    void StartIndexNow() { m_wndList.Suggestions().StartIndexNow(); }
    // Takes Enter and Esc (and, for a ComboBox, Up, Down and Shift+Delete)
    // before the dialog sees them, while the dropdown is shown.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CAutoCompleteList m_wndList;
    CString m_strText;
    CString m_strSeparators;
    CString m_strLastDir;
    DWORD m_dwMode = AC_MODE_WHOLE_TEXT;
    bool m_bBusy = false;
    Kind m_kind = Kind::unattached;
    HWND m_hInnerEdit = nullptr;
    // What the operator typed, as the dropdown was last filtered by it, with
    // the caret; and whether a key or a click has written a suggestion over it.
    CString m_strTyped;
    int m_nTypedCaret = 0;
    bool m_bWrittenOver = false;

protected:
    // The key handling; true when the key was consumed. bTakeCurrent takes
    // the dropdown's current suggestion instead of moving the selection.
    bool HandleKey(UINT nChar, bool bTakeCurrent);
    // Start of the word that ends at nPos, and end (exclusive) of the word
    // that starts at nPos, in m_strText; words end at m_strSeparators.
    int FindWordStart(int nPos) const;
    int FindWordEnd(int nPos) const;
    // Fills the search list from the directory that a typed path names.
    void ScanDirectory(CString strText);

    // Called when the control loses the focus.
    void OnKillFocusReflect();
    // Called for every key pressed in an Edit control.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Called after every change of the control's text.
    void OnChangeReflect();
    // Called when a ComboBox opens its own list.
    void OnDropDownReflect();
    // Called when the dropdown reports a clicked row (CN_ACCEPTED).
    LRESULT OnCompletionNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The window that holds the caret, the selection and the modified flag.
    HWND EditControl() const { return m_kind == Kind::comboBox ? m_hInnerEdit : m_hWnd; }
    // Character index of the caret in the edit control (EM_CHARFROMPOS).
    int CaretIndex() const;
    void HideList();
    // Filters the dropdown by m_strText as the mode says.
    void FilterByText();
    // Shift+Delete: removes the highlighted row's text from the search list,
    // puts back the typed text and filters again. False when there is nothing
    // to remove (the key is then the control's own).
    bool RemoveHighlighted();
    void NotifyParent(UINT nCode);
    void NotifyRemoved(const SuggestionRemoval& removal);
    CString TakeSuggestion(UINT nChar, bool bTakeCurrent);
    void CompleteWholeText(UINT nChar, bool bTakeCurrent);
    void CompleteWord(UINT nChar, bool bTakeCurrent);
};
