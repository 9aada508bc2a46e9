// CEntryDlg: the entry dialog, the tool's only window. Two autocomplete
// boxes (title, performer), the button that records an entry and the
// history list, newest entry on top. What happens at start, at each entry
// and at close is the entry workflow's; the dialog binds the controls, sets
// up the window and hands the workflow its window through IEntryScreen.
// The boxes may hold any character; an entry with one that code page 1250
// cannot hold is refused on Enter, naming the character, and never recorded
// as something else. An item of the system menu lets both boxes match
// letters typed without marks (CCompletionSettings keeps the choice);
// another shows the version and the folder the tool works in. A watcher
// thread (CListWatch) brings in what other copies of the tool in the folder
// store; the end of the Windows session closes the tool as Esc does.
// A history row may be corrected (F2 or a double click: its texts go into
// the boxes, and Enter writes them into its record) or taken out (Delete,
// after a question); Esc while correcting only leaves correcting.
#pragma once

#include "app/CompletionSettings.h"
#include "app/EntryScreen.h"
#include "app/EntryWorkflow.h"
#include "app/ListWatch.h"
#include "autocomplete/AutoCompleteEdit.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/ListCtrl.h"
#include "records/PlayLog.h"

class CEntryDlg : public CDialog, public IEntryScreen {
public:
    explicit CEntryDlg(CWnd* pParent = nullptr);
    ~CEntryDlg() override;

    // IEntryScreen
    CString GetBoxText(Box box) override;
    void AddString(Box box, const CString& text) override;
    SuggestionRemoval RemoveString(Box box, const CString& text) override;
    void RemoveStrings(Box box, const std::vector<CString>& texts) override;
    const CStringArray& GetSearchList(Box box) override;
    BOOL HasString(Box box, const CString& text) override;
    void SuggestionsChanged(Box box) override;
    void InsertHistoryRow(const CString& strTime, const CString& strTitle, const CString& strPerformer) override;
    void ShowEarlierRows(const std::vector<PlayLogEntry>& entries) override;
    void UpdateHistoryRow(int nRow, const CString& strTitle, const CString& strPerformer) override;
    void DeleteHistoryRow(int nRow) override;
    void FocusTitleBox() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Called when the window needs painting; draws the icon while minimised.
    void OnPaint();
    // Called when the minimised window is dragged: the icon as the cursor.
    HCURSOR OnQueryDragIcon();
    // Called when the default button is pressed (Enter or a click).
    void OnBnClickedEnter();
    // Called when the dialog has moved to a monitor of another DPI.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Called while the window is destroyed (Esc, a close request).
    void OnDestroy();
    // Called when Windows asks whether the session may end: it may.
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    // Called when the session ends (log-off, shutdown, restart) or the
    // Restart Manager closes the tool (ENDSESSION_CLOSEAPP): the close
    // happens here, before the system may end the process; what goes wrong
    // is kept for the next start. Then the tool ends.
    LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
    // The one way every close goes, once: the watcher stops, the lists are
    // saved and the closing record written. The texts for the operator.
    CString Close();
    // Called when the watcher has other copies' changes to take in.
    LRESULT OnListsChanged(WPARAM wParam, LPARAM lParam);
    // Called for a command of the system menu; takes the item that switches
    // matching without marks on and off, and "O programu…".
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    // Shows the name, the version and the folder the tool works in.
    void ShowAbout();
    // The boxes' mode, with marks ignored or not as the operator chose.
    void SetBoxModes();
    // Esc with no dropdown shown: leaves correcting, else closes the tool.
    void OnCancel() override;
    // A close request (Alt+F4, the close button, another program) closes
    // the tool even while correcting.
    LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);
    // Called for a key pressed in the history: F2 corrects the selected
    // row, Delete asks whether its record goes.
    void OnHistoryKeyDown(NMHDR* pNotifyStruct, LRESULT* pResult);
    // Called for a double click in the history: corrects the row clicked.
    void OnHistoryDoubleClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    // The history's selected row, or -1.
    int SelectedRow() const;
    // Puts the row's texts into the boxes, keeping what they held, and
    // shows that Enter now corrects that row.
    void StartCorrecting(int nRow);
    // Back to entering: the boxes get back what they held, the button its text.
    void StopCorrecting();
    // Asks whether the row's record goes from its log, and takes it out.
    void AskToRemove(int nRow);
    // Puts a text into a box as if it had been there: no dropdown offers.
    void PutBoxText(Box box, const CString& text);
    // Called when the operator has removed a suggestion from a box.
    void OnSuggestionRemoved(NMHDR* pNotifyStruct, LRESULT* pResult);
    // Called once the dialog is shown: tells the operator what went wrong at
    // start (the play log, a list that could not be read).
    LRESULT OnShowStartMessages(WPARAM wParam, LPARAM lParam);
    // Asks Windows to start the tool again in this folder after a restart.
    void RegisterForRestart();
    // Shows the workflow's texts in one message box, if there are any.
    void TellOperator(const CString& strText);
    // When the box holds a character that code page 1250 cannot hold: tells
    // the operator which, selects it in the box and returns true.
    bool RefuseUnwritable(CAutoCompleteEdit& edit, const wchar_t* pszBoxName);

    HICON m_hIcon;
    CAutoCompleteEdit m_editTitle;
    CAutoCompleteEdit m_editPerformer;
    CPlayLog m_playLog;
    CEntryWorkflow m_workflow;
    CListCtrl m_listHistory;
    CListWatch m_watch;
    bool m_bClosed = false;
    int m_nCorrecting = -1;        // the history row being corrected
    CString m_strBoxesBefore[2];   // what the boxes held before correcting
    std::wstring m_strEnterButton; // the button's own text
    CString m_strStartMessages;
    CCompletionSettings m_completion;
    // The DPI the history's column widths are for.
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;

    DECLARE_MESSAGE_MAP()

private:
    CAutoCompleteEdit& Edit(Box box) { return box == titleBox ? m_editTitle : m_editPerformer; }
};
