// CAutoCompleteList's frame: the one-pixel border, and the size grip in the
// bottom-right corner, the only place the dropdown can be resized from: its
// hit-testing and cursor, the size the user gives it (kept for every later
// showing, and scaled on a monitor of another DPI) and the smallest size
// allowed.
#include "autocomplete/AutoCompleteList.h"

#include "autocomplete/AutoCompleteListPainter.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/WindowDC.h"

#include <algorithm>

CRect CAutoCompleteList::SizingCorner(const CRect& rc) const
{
    return CRect(rc.right - Metric(SM_CYVSCROLL), rc.bottom - Metric(SM_CXVSCROLL), rc.right, rc.bottom);
}

void CAutoCompleteList::OnSize(UINT, int, int)
{
    Default();
    PlaceScrollBar();
    UpdateScrollInfo();
    if (!m_rcUser.IsRectEmpty())
        GetWindowRect(m_rcUser);
}

void CAutoCompleteList::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rcWindow;
    GetWindowRect(rcWindow);
    CRect rcClient;
    GetClientRect(rcClient);
    ClientToScreen(rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    CAutoCompleteListPainter::PaintFrame(dc, rcWindow, rcClient);
}

void CAutoCompleteList::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // A one-pixel frame on every side, no caption, no thick frame.
    ::InflateRect(&lpncsp->rgrc[0], -Metric(SM_CXBORDER), -Metric(SM_CYBORDER));
}

LRESULT CAutoCompleteList::OnNcHitTest(CPoint point)
{
    CRect rcWindow;
    GetWindowRect(rcWindow);
    return SizingCorner(rcWindow).PtInRect(point) ? HTBOTTOMRIGHT : HTCLIENT;
}

BOOL CAutoCompleteList::OnSetCursor(CWnd*, UINT, UINT)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect rcWindow;
    GetWindowRect(rcWindow);
    ScreenToClient(rcWindow);
    if (SizingCorner(rcWindow).PtInRect(point))
        return BOOL(Default());
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    return TRUE;
}

void CAutoCompleteList::OnNcLButtonDown(UINT, CPoint point)
{
    // A press on the grip fixes the size for all later showings, even
    // without a drag.
    if (OnNcHitTest(point) == HTBOTTOMRIGHT)
        GetWindowRect(m_rcUser);
    Default();
}

void CAutoCompleteList::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (!::IsWindow(m_hWnd)) {
        Default();
        return;
    }
    const int nCount = m_suggestions.ItemCount();
    int nScrollHeight = Metric(SM_CYFRAME) + 2 * Metric(SM_CYHSCROLL) + Metric(SM_CXHTHUMB);
    int nRowsHeight = nCount * m_suggestions.ItemHeight() + 2 * Metric(SM_CYBORDER);
    bool bNeedsScrollBar = nCount - 1 >= m_suggestions.VisibleRows();
    lpMMI->ptMinTrackSize.y = bNeedsScrollBar ? nScrollHeight : std::min(nScrollHeight, nRowsHeight);
    if (m_pOwner) {
        CRect rcOwner;
        m_pOwner->GetWindowRect(rcOwner);
        lpMMI->ptMinTrackSize.x = rcOwner.Width();
    } else {
        lpMMI->ptMinTrackSize.x = 4 * Metric(SM_CXHSCROLL);
    }
}

LRESULT CAutoCompleteList::OnDpiChanged(WPARAM wParam, LPARAM)
{
    // The window is placed under its edit, not where the system suggests;
    // a size the user gave it keeps its look at the new scale.
    UINT nOldDpi = m_nDpi;
    UINT nDpi = HIWORD(wParam);
    if (nDpi == 0 || nDpi == nOldDpi)
        return 0;
    ApplyDpi(nDpi);
    if (!m_rcUser.IsRectEmpty()) {
        m_rcUser.right = m_rcUser.left + ::MulDiv(m_rcUser.Width(), int(nDpi), int(nOldDpi));
        m_rcUser.bottom = m_rcUser.top + ::MulDiv(m_rcUser.Height(), int(nDpi), int(nOldDpi));
    }
    if (IsWindowVisible() && m_pOwner)
        ShowBelowOwner();
    Invalidate();
    return 0;
}
