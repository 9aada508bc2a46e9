// CAutoCompleteList: the dropdown window. Creation and placement, the scroll
// bar, the messages that show, hide, resize and scroll it, the mouse, and
// the idle time its list asks for.
#include "autocomplete/AutoCompleteList.h"

#include "autocomplete/AutoCompleteListPainter.h"
#include "autocomplete/AutoCompleteModes.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/PaintDC.h"

#include <algorithm>

namespace {

constexpr UINT kDropdownID = 1000;
constexpr UINT_PTR kWatchTimer = 10;
constexpr UINT kWatchPeriod = 200;
// Between keystrokes the list gets its idle time a share at a time.
constexpr UINT_PTR kIdleTimer = 11;
constexpr UINT kIdlePeriod = 10;
constexpr int kMaxRowsWithoutResize = 8;
// Posted by TakeRowSoon, the row in wParam.
constexpr UINT WM_TAKE_ROW = WM_USER + 1;

} // namespace

BEGIN_MESSAGE_MAP(CAutoCompleteList, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_KEYDOWN()
    ON_WM_NCCALCSIZE()
    ON_WM_VSCROLL()
    ON_WM_ACTIVATEAPP()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_WM_WINDOWPOSCHANGED()
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_MESSAGE(WM_TAKE_ROW, OnTakeRow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAutoCompleteList::CAutoCompleteList() : m_suggestions(*this) {}

CAutoCompleteList::~CAutoCompleteList()
{
    DestroyWindow();
}

BOOL CAutoCompleteList::Create(CWnd* pOwnerEdit)
{
    // The background brush is never used: the background is not erased.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                            reinterpret_cast<HBRUSH>(COLOR_WINDOW), nullptr);
    CRect rcEdit;
    pOwnerEdit->GetWindowRect(rcEdit);
    CRect rc(rcEdit.left, rcEdit.top + 20, rcEdit.left + 200, rcEdit.top + 200);
    m_announcer.OnWindowCreating();
    // A child of the desktop: it floats above the dialog like a popup but is
    // never activated, so the edit keeps the focus while it shows.
    return CreateEx(WS_EX_TOOLWINDOW, lpszClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_THICKFRAME, rc,
                    CWnd::FromHandle(::GetDesktopWindow()), kDropdownID);
}

void CAutoCompleteList::Init(CWnd* pOwnerEdit)
{
    m_nDpi = DpiOfWindow(m_hWnd);
    m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_LEFTALIGN, CRect(0, 0, Metric(SM_CYVSCROLL), 100),
                          this, 0);
    m_pOwner = pOwnerEdit;
    m_wndScrollBar.SetScrollPos(0, FALSE);
    ApplyDpi(m_nDpi);
}

void CAutoCompleteList::ApplyDpi(UINT nDpi)
{
    m_nDpi = nDpi;
    LOGFONTW lf = GuiFontForDpi(nDpi);
    m_font.CreateFontIndirect(&lf);
    if (HDC hDC = m_hWnd && m_font ? ::GetDC(m_hWnd) : nullptr) {
        HGDIOBJ hOldFont = ::SelectObject(hDC, m_font);
        SIZE size{};
        ::GetTextExtentPoint32W(hDC, L"Hg", 2, &size);
        m_suggestions.SetItemHeight(size.cy);
        ::SelectObject(hDC, hOldFont);
        ::ReleaseDC(m_hWnd, hDC);
    }
    PlaceScrollBar();
    UpdateScrollInfo();
}

int CAutoCompleteList::Metric(int nIndex) const
{
    return MetricForDpi(nIndex, m_nDpi);
}

void CAutoCompleteList::PlaceScrollBar()
{
    if (!m_wndScrollBar.m_hWnd)
        return;
    CRect rc;
    GetClientRect(rc);
    int cx = Metric(SM_CYVSCROLL);
    // The bar stops SM_CYHSCROLL above the bottom, leaving the grip free.
    const CRect rcBar(rc.Width() - cx, -1, rc.Width(), rc.bottom - Metric(SM_CYHSCROLL));
    // Every keystroke places the bar; under Wine a move, even to where it
    // is, costs milliseconds, and so does each synchronous redraw, so the
    // bar only moves when it must and is painted once, with the dropdown.
    CRect rcNow;
    m_wndScrollBar.GetWindowRect(rcNow);
    ScreenToClient(rcNow);
    if (rcNow != rcBar)
        m_wndScrollBar.MoveWindow(rcBar, TRUE);
    m_wndScrollBar.SetScrollPos(m_suggestions.TopIndex(), FALSE);
    m_wndScrollBar.Invalidate(FALSE);
}

void CAutoCompleteList::UpdateScrollInfo()
{
    const int nCount = m_suggestions.ItemCount();
    if (nCount == 0)
        return;
    CRect rcWindow;
    GetWindowRect(rcWindow);
    const int nRows = rcWindow.Height() / m_suggestions.ItemHeight();
    m_suggestions.SetVisibleRows(nRows);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = nCount - 1;
    si.nPage = UINT(nRows);
    // Drawn with the next paint, not here (see PlaceScrollBar).
    m_wndScrollBar.SetScrollInfo(&si, FALSE);
    m_wndScrollBar.Invalidate(FALSE);
    m_wndScrollBar.ShowScrollBar(nCount - 1 >= nRows);
    m_suggestions.ClampTopIndex();
}

void CAutoCompleteList::ShowBelowOwner()
{
    m_announcer.BeforeShowing(m_hWnd, m_suggestions.RowChanges());
    CRect rcOwner;
    m_pOwner->GetWindowRect(rcOwner);
    PlaceScrollBar();
    UpdateScrollInfo();

    int nRows = std::min(m_suggestions.ItemCount(), kMaxRowsWithoutResize);
    int cx = rcOwner.Width();
    int cy = nRows * m_suggestions.ItemHeight() + 2 * Metric(SM_CYBORDER);
    // Once the user has sized the dropdown, that size wins.
    if (!m_rcUser.IsRectEmpty()) {
        cx = m_rcUser.Width();
        cy = m_rcUser.Height();
    }
    // Placed before it shows, and only when it is not where it belongs:
    // under Wine a move, even to where it is, costs milliseconds, and
    // most keystrokes leave the dropdown where it is. Hidden, it keeps its
    // place and its topmost band.
    const bool bShown = (GetStyle() & WS_VISIBLE) != 0;
    CRect rcNow;
    GetWindowRect(rcNow);
    if (rcNow != CRect(rcOwner.left, rcOwner.bottom, rcOwner.left + cx, rcOwner.bottom + cy) ||
        !(GetExStyle() & WS_EX_TOPMOST))
        SetWindowPos(&wndTopMost, rcOwner.left, rcOwner.bottom, cx, cy, SWP_NOACTIVATE);
    if (!bShown)
        ShowWindow(SW_SHOWNORMAL);
    Invalidate();
}

void CAutoCompleteList::RefreshView()
{
    SetScrollPos(m_suggestions.TopIndex());
    Invalidate();
    PumpPaintMessages();
}

int CAutoCompleteList::GetRowWidth() const
{
    CRect rc;
    GetClientRect(rc);
    return IsScrollBarVisible() ? rc.Width() - Metric(SM_CYVSCROLL) : rc.Width();
}

bool CAutoCompleteList::IsScrollBarVisible() const
{
    // The style bit, not IsWindowVisible: it holds while the dropdown hides.
    return m_wndScrollBar.m_hWnd && (m_wndScrollBar.GetStyle() & WS_VISIBLE);
}

void CAutoCompleteList::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(rcClient);
    CAutoCompleteListPainter(m_suggestions, m_font, m_nDpi).Paint(dc, rcClient, GetRowWidth(), IsScrollBarVisible());
}

BOOL CAutoCompleteList::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

void CAutoCompleteList::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    if (nChar == VK_ESCAPE)
        Hide();
}

void CAutoCompleteList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
    // The message carries only 16 bits of the thumb's position; a list of
    // more than 65535 entries needs the whole of it from the scroll bar.
    if ((nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) && pScrollBar == &m_wndScrollBar) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(m_wndScrollBar, SB_CTL, &si) && UINT(LOWORD(si.nTrackPos)) == nPos)
            nPos = UINT(si.nTrackPos);
    }
    m_suggestions.OnScrollRequest(nSBCode, int(nPos));
}

void CAutoCompleteList::OnActivateApp(BOOL, DWORD)
{
    Default();
    Hide();
}

void CAutoCompleteList::OnLButtonDown(UINT, CPoint point)
{
    Default();
    int nIndex = m_suggestions.HitTestRow(point.x, point.y);
    if (nIndex < 0) {
        // The left margin and the room below the last row do nothing.
        CRect rcClient;
        GetClientRect(rcClient);
        if (!rcClient.PtInRect(point))
            Hide();
        return;
    }
    TakeRow(nIndex);
}

void CAutoCompleteList::TakeRow(int nIndex)
{
    if (!m_suggestions.ScrollToItem(nIndex, TRUE))
        Invalidate();
    m_suggestions.Select(nIndex);
    AnnounceSelection();
    if (m_pOwner)
        m_pOwner->SendMessage(WM_COMPLETION_NOTIFY, CN_ACCEPTED, GetDlgCtrlID());
    // The chosen row stays in sight for half a second.
    PumpPaintMessages();
    Sleep(500);
    Hide();
}

void CAutoCompleteList::OnRButtonDown(UINT, CPoint)
{
    Default();
    Hide();
}

void CAutoCompleteList::OnShowWindow(BOOL bShow, UINT)
{
    if (bShow) {
        m_nTimerID = SetTimer(kWatchTimer, kWatchPeriod);
        if (CWnd* pOwnerParent = m_pOwner ? m_pOwner->GetParent() : nullptr)
            pOwnerParent->GetWindowRect(m_rcOwnerParent);
    } else {
        if (m_nTimerID != 0)
            KillTimer(kWatchTimer);
        m_nTimerID = 0;
        m_suggestions.OnHidden();
    }
    Default();
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

void CAutoCompleteList::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (m_suggestions.HitTestRow(point.x, point.y) >= 0) {
        Invalidate();
        AnnounceSelection();
    }
}

void CAutoCompleteList::RequestIdleTime()
{
    if (!m_bIdleTimer && m_hWnd)
        m_bIdleTimer = SetTimer(kIdleTimer, kIdlePeriod, OnIdleTimer) != 0;
}

void CALLBACK CAutoCompleteList::OnIdleTimer(HWND hWnd, UINT, UINT_PTR, DWORD) noexcept
{
    auto* pList = static_cast<CAutoCompleteList*>(FromHandlePermanent(hWnd));
    if (!pList)
        return;
    // A timer procedure is a callback boundary of its own.
    try {
        if (!pList->m_suggestions.OnIdleTime()) {
            pList->KillTimer(kIdleTimer);
            pList->m_bIdleTimer = false;
        }
    } catch (...) {
        AfxReportCurrentException();
    }
}

void CAutoCompleteList::OnTimer(UINT_PTR)
{
    Default();
    CWnd* pOwnerParent = m_pOwner ? m_pOwner->GetParent() : nullptr;
    if (!pOwnerParent)
        return;
    CRect rcOwnerParent;
    pOwnerParent->GetWindowRect(rcOwnerParent);
    if (!rcOwnerParent.EqualRect(m_rcOwnerParent))
        Hide();
}

void CAutoCompleteList::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
    // The window's own style bit: the flags of the change may name a
    // showing that changes nothing.
    m_announcer.AfterPositionChanged(m_hWnd, (GetStyle() & WS_VISIBLE) != 0);
}

LRESULT CAutoCompleteList::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // The object id is a 32-bit value, whatever the width of lParam.
    if (DWORD(lParam) != DWORD(OBJID_CLIENT) || !m_announcer.CanAnswer())
        return Default();
    return m_announcer.ClientObject(wParam);
}

void CAutoCompleteList::OnDestroy()
{
    m_announcer.OnWindowDestroyed();
    m_bIdleTimer = false; // its timer goes with the window
    Default();
}

void CAutoCompleteList::AnnounceSelection()
{
    m_announcer.AnnounceSelection(m_hWnd, m_suggestions.Selected(), m_suggestions.ItemCount());
}

bool CAutoCompleteList::IsRowInSight(int nIndex) const
{
    const int nTop = m_suggestions.TopIndex();
    return IsWindowVisible() && nIndex >= nTop && nIndex < nTop + m_suggestions.VisibleRows();
}

CRect CAutoCompleteList::RowRectOnScreen(int nIndex) const
{
    const int nItemHeight = m_suggestions.ItemHeight();
    int y = (nIndex - m_suggestions.TopIndex()) * nItemHeight;
    CRect rc(0, y, GetRowWidth(), y + nItemHeight);
    ClientToScreen(rc);
    return rc;
}

int CAutoCompleteList::RowAtScreenPoint(POINT pt) const
{
    ScreenToClient(&pt);
    return m_suggestions.RowAt(pt.x, pt.y);
}

void CAutoCompleteList::HighlightRow(int nIndex)
{
    m_suggestions.Select(nIndex);
    m_suggestions.EnsureSelectionVisible();
    AnnounceSelection();
}

void CAutoCompleteList::TakeRowSoon(int nIndex)
{
    PostMessage(WM_TAKE_ROW, WPARAM(nIndex));
}

LRESULT CAutoCompleteList::OnTakeRow(WPARAM wParam, LPARAM)
{
    // The rows may have changed or gone since the request.
    int nIndex = int(wParam);
    if (IsWindowVisible() && nIndex < m_suggestions.ItemCount())
        TakeRow(nIndex);
    return 0;
}
