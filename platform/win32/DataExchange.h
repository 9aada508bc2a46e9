// CDataExchange: the direction of one UpdateData pass of a dialog, and
// DDX_Control, which binds a member object to a dialog control by
// subclassing it, so the member's message map receives the control's
// messages and its reflected notifications.
#pragma once

#include "platform/win32/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) noexcept
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Subclasses control nIDC of the dialog with rControl, once; a missing
// control leaves rControl without a window.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
