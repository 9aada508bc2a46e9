// Program entry of entry.exe. Until the dialog framework is in place this
// shows the entry dialog from its template and closes on Esc.
#include "res/resource.h"

#include <windows.h>
#include <commctrl.h>

namespace {

INT_PTR CALLBACK EntryDialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM)
{
    if (nMsg == WM_INITDIALOG) {
        RECT rcDlg, rcWork;
        GetWindowRect(hDlg, &rcDlg);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
        SetWindowPos(hDlg, nullptr, (rcWork.left + rcWork.right - (rcDlg.right - rcDlg.left)) / 2,
            (rcWork.top + rcWork.bottom - (rcDlg.bottom - rcDlg.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    if (nMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_ENTRY_DIALOG), nullptr, EntryDialogProc, 0);
    return 0;
}
