// CAutoCompleteList: the dropdown window. Geometry, painting, the frame and
// size grip, and the messages that show, hide and resize it.
#include "autocomplete/AutoCompleteList.h"

#include "autocomplete/AutoCompleteModes.h"
#include "platform/win32/Bitmap.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/PaintDC.h"
#include "platform/win32/Pen.h"
#include "platform/win32/WindowDC.h"

#include <algorithm>

namespace {

constexpr UINT kDropdownID = 1000;
constexpr UINT_PTR kWatchTimer = 10;
constexpr UINT kWatchPeriod = 200;
// Between keystrokes the search index is made ready a share at a time.
constexpr UINT_PTR kIndexTimer = 11;
constexpr UINT kIndexPeriod = 10;
constexpr int kMaxRowsWithoutResize = 8;
// Lines of the grip at 96 DPI; enough to stripe its whole square.
constexpr int kGripLines = 20;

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
END_MESSAGE_MAP()

CAutoCompleteList::CAutoCompleteList() : CSuggestionList(static_cast<ISuggestionListView&>(*this)) {}

CAutoCompleteList::~CAutoCompleteList()
{
    m_arrSearch.RemoveAll();
    m_arrDisplay.RemoveAll();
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
    m_nItemCount = int(m_arrDisplay.GetSize());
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
        m_nItemHeight = size.cy;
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

CRect CAutoCompleteList::SizingCorner(const CRect& rc) const
{
    return CRect(rc.right - Metric(SM_CYVSCROLL), rc.bottom - Metric(SM_CXVSCROLL), rc.right, rc.bottom);
}

void CAutoCompleteList::PlaceScrollBar()
{
    if (!m_wndScrollBar.m_hWnd)
        return;
    CRect rc;
    GetClientRect(rc);
    int cx = Metric(SM_CYVSCROLL);
    // The bar stops SM_CYHSCROLL above the bottom, leaving the grip free.
    m_wndScrollBar.MoveWindow(rc.Width() - cx, -1, cx, rc.bottom - Metric(SM_CYHSCROLL) + 1, TRUE);
    m_wndScrollBar.SetScrollPos(m_nTopIndex, TRUE);
}

void CAutoCompleteList::UpdateScrollInfo()
{
    if (m_nItemCount == 0)
        return;
    CRect rcWindow;
    GetWindowRect(rcWindow);
    m_nVisibleRows = rcWindow.Height() / m_nItemHeight;
    m_wndScrollBar.SetScrollRange(0, m_nItemCount - 1, TRUE);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = m_nItemCount - 1;
    si.nPage = UINT(m_nVisibleRows);
    m_wndScrollBar.SetScrollInfo(&si, TRUE);
    m_wndScrollBar.ShowScrollBar(m_nItemCount - 1 >= m_nVisibleRows);
    ClampTopIndex();
}

void CAutoCompleteList::ShowBelowOwner()
{
    CRect rcOwner;
    m_pOwner->GetWindowRect(rcOwner);
    PlaceScrollBar();
    UpdateScrollInfo();
    ShowWindow(SW_SHOWNORMAL);
    Invalidate();

    int nRows = std::min(m_nItemCount, kMaxRowsWithoutResize);
    int cx = rcOwner.Width();
    int cy = nRows * m_nItemHeight + 2 * Metric(SM_CYBORDER);
    // Once the user has sized the dropdown, that size wins.
    if (!m_rcUser.IsRectEmpty()) {
        cx = m_rcUser.Width();
        cy = m_rcUser.Height();
    }
    SetWindowPos(&wndTopMost, rcOwner.left, rcOwner.bottom, cx, cy, 0);
}

void CAutoCompleteList::RefreshView()
{
    SetScrollPos(m_nTopIndex);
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
    CRect rcGrip(rcClient.right - Metric(SM_CXHSCROLL), rcClient.bottom - Metric(SM_CYVSCROLL), rcClient.right,
                 rcClient.bottom);
    int nWidth = GetRowWidth();

    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, nWidth, rcClient.Height());
    HGDIOBJ hOldBitmap = memDC.SelectObject(bitmap);

    memDC.FillSolidRect(rcClient, ::GetSysColor(COLOR_WINDOW));
    HGDIOBJ hOldFont = memDC.SelectObject(m_font);
    memDC.SetBkMode(TRANSPARENT);
    // Only the rows that reach into the window: the cost of a paint does
    // not grow with the length of the list.
    int nRowsInWindow = (rcClient.Height() + m_nItemHeight - 1) / m_nItemHeight;
    int nEnd = std::min({m_nItemCount, int(m_arrDisplay.GetSize()), m_nTopIndex + nRowsInWindow});
    for (int i = m_nTopIndex; i < nEnd; ++i)
        DrawRow(&memDC, i, nWidth);

    CPen penWindow(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOW));
    CPen penFace(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    CPen penShadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    const HPEN cyclePens[4] = {penWindow, penFace, penShadow, penShadow};

    // With the scroll bar shown the bitmap ends left of the corner, so the
    // grip goes straight onto the screen over a face-coloured square.
    CDC* pGripDC = &memDC;
    if (IsScrollBarVisible()) {
        dc.FillSolidRect(rcGrip, ::GetSysColor(COLOR_BTNFACE));
        pGripDC = &dc;
    }
    HGDIOBJ hOldPen = pGripDC->SelectObject(cyclePens[0]);
    int nGrip = Metric(SM_CXHSCROLL);
    int nGripLines = ScaleForDpi(kGripLines, m_nDpi);
    for (int i = 0; i < nGripLines; ++i) {
        pGripDC->SelectObject(cyclePens[i % 4]);
        pGripDC->MoveTo(rcGrip.left + i - 1, rcClient.bottom);
        pGripDC->LineTo(rcGrip.left + i + nGrip, rcClient.bottom - nGrip - 1);
    }

    dc.BitBlt(rcClient.left, rcClient.top, nWidth, rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    pGripDC->SelectObject(hOldPen);
    memDC.SelectObject(hOldFont);
    memDC.SelectObject(hOldBitmap);
}

void CAutoCompleteList::DrawRow(CDC* pDC, int nIndex, int nWidth)
{
    int nRow = nIndex - m_nTopIndex;
    CRect rcRow(2, nRow * m_nItemHeight, nWidth, (nRow + 1) * m_nItemHeight);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    if (nIndex == m_nSelected) {
        CRect rcHighlight = rcRow;
        rcHighlight.left = 0;
        pDC->FillSolidRect(rcHighlight, ::GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    pDC->DrawText(m_arrDisplay[nIndex], -1, rcRow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CAutoCompleteList::OnSize(UINT, int, int)
{
    Default();
    PlaceScrollBar();
    UpdateScrollInfo();
    if (!m_rcUser.IsRectEmpty())
        GetWindowRect(m_rcUser);
}

BOOL CAutoCompleteList::OnEraseBkgnd(CDC*)
{
    return FALSE;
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
    dc.ExcludeClipRect(rcClient);
    dc.FillSolidRect(rcWindow, ::GetSysColor(COLOR_WINDOWTEXT));
}

void CAutoCompleteList::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    if (nChar == VK_ESCAPE)
        Hide();
}

void CAutoCompleteList::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // A one-pixel frame on every side, no caption, no thick frame.
    ::InflateRect(&lpncsp->rgrc[0], -Metric(SM_CXBORDER), -Metric(SM_CYBORDER));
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
    OnScrollRequest(nSBCode, int(nPos));
}

void CAutoCompleteList::OnActivateApp(BOOL, DWORD)
{
    Default();
    Hide();
}

LRESULT CAutoCompleteList::OnNcHitTest(CPoint point)
{
    CRect rcWindow;
    GetWindowRect(rcWindow);
    return SizingCorner(rcWindow).PtInRect(point) ? HTBOTTOMRIGHT : HTCLIENT;
}

void CAutoCompleteList::OnLButtonDown(UINT, CPoint point)
{
    Default();
    int nIndex = HitTestRow(point.x, point.y);
    if (nIndex < 0) {
        // The left margin and the room below the last row do nothing.
        CRect rcClient;
        GetClientRect(rcClient);
        if (!rcClient.PtInRect(point))
            Hide();
        return;
    }
    if (!ScrollToItem(nIndex, TRUE))
        Invalidate();
    m_nSelected = nIndex;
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
        OnHidden();
    }
    Default();
    ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

void CAutoCompleteList::OnNcLButtonDown(UINT, CPoint point)
{
    // A press on the grip fixes the size for all later showings, even
    // without a drag.
    if (OnNcHitTest(point) == HTBOTTOMRIGHT)
        GetWindowRect(m_rcUser);
    Default();
}

void CAutoCompleteList::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (HitTestRow(point.x, point.y) >= 0)
        Invalidate();
}

void CAutoCompleteList::PrepareIndexSoon()
{
    if (!m_bIndexTimer && m_hWnd)
        m_bIndexTimer = SetTimer(kIndexTimer, kIndexPeriod) != 0;
}

void CAutoCompleteList::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kIndexTimer) {
        if (!PrepareIndex()) {
            KillTimer(kIndexTimer);
            m_bIndexTimer = false;
        }
        return;
    }
    Default();
    CWnd* pOwnerParent = m_pOwner ? m_pOwner->GetParent() : nullptr;
    if (!pOwnerParent)
        return;
    CRect rcOwnerParent;
    pOwnerParent->GetWindowRect(rcOwnerParent);
    if (!rcOwnerParent.EqualRect(m_rcOwnerParent))
        Hide();
}

void CAutoCompleteList::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (!::IsWindow(m_hWnd)) {
        Default();
        return;
    }
    int nScrollHeight = Metric(SM_CYFRAME) + 2 * Metric(SM_CYHSCROLL) + Metric(SM_CXHTHUMB);
    int nRowsHeight = m_nItemCount * m_nItemHeight + 2 * Metric(SM_CYBORDER);
    bool bNeedsScrollBar = m_nItemCount - 1 >= m_nVisibleRows;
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
