// CDialog: a modal dialog from a dialog template resource. DoModal creates
// the window, runs our own modal loop (so PreTranslateMessage of the focused
// control and its bound ancestors runs before the dialog manager sees a
// key), and after EndDialog hides and destroys the window, so WM_DESTROY
// handlers have run when DoModal returns.
#pragma once

#include "platform/win32/DataExchange.h"
#include "platform/win32/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) noexcept
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
    {
    }

    // The dialog's result: the value given to EndDialog, or -1 when the
    // window could not be created.
    virtual INT_PTR DoModal();
    // Ends the modal loop; DoModal then returns nResult.
    void EndDialog(int nResult);
    // Runs DoDataExchange in the given direction.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Called when the window and its controls exist, before it is shown.
    // Binds the controls (UpdateData(FALSE)); TRUE lets the dialog manager
    // focus the first control.
    virtual BOOL OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // IDOK ends the dialog with IDOK, IDCANCEL (Esc, WM_CLOSE) with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunModalLoop();
    // PreTranslateMessage from the target window up to the dialog, then the
    // dialog manager; true when the message was consumed.
    bool PreTranslateInput(MSG* pMsg);
    // A template placed at 0, 0 without a centring style is centred on the
    // work area.
    void CenterIfUnplaced();

    bool m_bContinueModal = false;
    INT_PTR m_nModalResult = -1;
};
