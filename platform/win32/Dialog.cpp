// CDialog: creation from the template, the modal loop and data exchange.
#include "platform/win32/Dialog.h"

#include <commctrl.h>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CDialog::DoModal()
{
    // Templates may hold common controls (the list view).
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    bool bEnableParent = hParent && ::IsWindowEnabled(hParent);
    if (bEnableParent)
        ::EnableWindow(hParent, FALSE);

    m_nModalResult = -1;
    m_bContinueModal = true;
    // A Unicode dialog: its controls hold and report their texts in UTF-16.
    HWND hWnd = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nIDTemplate), hParent, DlgProc,
                                     reinterpret_cast<LPARAM>(this));
    if (hWnd && m_hWnd == hWnd) {
        if (m_bContinueModal && !IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (bEnableParent)
        ::EnableWindow(hParent, TRUE);
    if (hParent && ::GetActiveWindow() == hWnd)
        ::SetActiveWindow(hParent);
    if (hWnd)
        ::DestroyWindow(hWnd);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bContinueModal = false;
    // Wakes the loop if it is waiting for a message.
    if (m_hWnd)
        PostMessage(WM_NULL);
}

void CDialog::RunModalLoop()
{
    MSG msg;
    while (m_bContinueModal) {
        // Taken and dispatched as Unicode, so a typed character arrives as
        // itself rather than in the system's ANSI code page.
        int nGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (nGot <= 0) {
            // WM_QUIT belongs to the outer loop.
            if (nGot == 0)
                ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!PreTranslateInput(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

bool CDialog::PreTranslateInput(MSG* pMsg)
{
    if (!pMsg->hwnd)
        return false;
    try {
        for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
            CWnd* pWnd = FromHandlePermanent(hWnd);
            if (pWnd && pWnd->PreTranslateMessage(pMsg))
                return true;
            if (hWnd == m_hWnd)
                break;
        }
    } catch (...) {
        AfxReportCurrentException();
        return true;
    }
    return m_hWnd && ::IsDialogMessageW(m_hWnd, pMsg);
}

INT_PTR CALLBACK CDialog::DlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // Every other message reaches the object through StdWndProc, which the
    // dialog gets here; the dialog manager's own handling is Default().
    if (message != WM_INITDIALOG || FromHandlePermanent(hWnd))
        return FALSE;
    auto* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (!pDlg || !pDlg->SubclassWindow(hWnd))
        return FALSE;
    BOOL bFocusDefault = TRUE;
    try {
        bFocusDefault = pDlg->OnInitDialog();
    } catch (...) {
        AfxReportCurrentException();
    }
    pDlg->CenterIfUnplaced();
    return bFocusDefault;
}

void CDialog::CenterIfUnplaced()
{
    if (!m_hWnd || (GetStyle() & (DS_CENTER | DS_CENTERMOUSE)))
        return;
    CRect rcWindow;
    GetWindowRect(rcWindow);
    POINT pt = rcWindow.TopLeft();
    if (HWND hOwner = ::GetParent(m_hWnd))
        ::ScreenToClient(hOwner, &pt);
    if (pt.x != 0 || pt.y != 0)
        return;
    CRect rcWork;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    int x = rcWork.left + (rcWork.Width() - rcWindow.Width()) / 2;
    int y = rcWork.top + (rcWork.Height() - rcWindow.Height()) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
