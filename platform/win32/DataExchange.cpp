// DDX_Control.
#include "platform/win32/DataExchange.h"

// Subclasses the control on the first pass; later passes find m_hWnd set and return.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    if (HWND hControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC))
        rControl.SubclassWindow(hControl);
}
