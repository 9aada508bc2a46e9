// CAutoCompleteList: the dropdown under an autocomplete edit. A topmost
// window with a one-pixel frame that shows the display list one row per
// entry, the selected row highlighted, a vertical scroll bar when the rows
// do not fit and a size grip in the bottom-right corner, the only place it
// can be resized from. The row under the pointer becomes the selection; a
// click accepts it (WM_COMPLETION_NOTIFY with CN_ACCEPTED to the edit). It
// hides itself on Esc, a right click, an application switch and when the
// dialog moves. The list logic is CSuggestionList, which reaches the window
// through the ISuggestionListView this class implements. Its font, row
// height, scroll bar, grip and minimum size are those of the DPI of the
// monitor it is on, and follow it to another (WM_DPICHANGED).
//
// To assistive technology the dropdown is a list named after its box's
// label (CAutoCompleteListAccessible answers WM_GETOBJECT), and it raises
// the events a screen reader speaks by: show and hide, the highlighted row
// (selection and focus) when a key or the pointer moves it, and reorder
// when the rows change while it shows; each only when that really changed.
#pragma once

#include "autocomplete/SuggestionList.h"
#include "autocomplete/SuggestionListView.h"
#include "platform/win32/Font.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/Wnd.h"

#include <string>

class CAutoCompleteListAccessible;

class CAutoCompleteList : public CWnd, public ISuggestionListView, public CSuggestionList {
public:
    CAutoCompleteList();
    ~CAutoCompleteList() override;

    // Creates the hidden dropdown window near the edit, control id 1000.
    BOOL Create(CWnd* pOwnerEdit);
    // Creates the scroll bar, takes the owner edit, measures the row height.
    void Init(CWnd* pOwnerEdit);
    // Takes the font, row height and metrics of a DPI; resizes the scroll bar.
    void ApplyDpi(UINT nDpi);
    // Places the scroll bar, shows the dropdown topmost right under the edit:
    // as wide as the edit and 1 to 8 rows high, or the size the user gave it.
    void ShowBelowOwner() override;
    // Moves the scroll bar to the right edge, clear of the size grip.
    void PlaceScrollBar();
    // Recomputes the visible rows and the scroll range; shows the scroll bar
    // only when the rows do not all fit.
    void UpdateScrollInfo();
    void RefreshView() override;
    void DrawRow(CDC* pDC, int nIndex, int nWidth);
    // After the search list grew or was refilled: gets its index ready in
    // the time between messages, so that no keystroke waits for it.
    void PrepareIndexSoon();

    // What assistive technology asks of the dropdown.
    // The rows of the display list.
    int RowCount() const { return int(m_arrDisplay.GetSize()); }
    // The label before the owner box (GW_HWNDPREV, a static text) without
    // its accelerator marks and final colon; empty when there is none.
    std::wstring AccessibleName() const;
    // True while the dropdown shows and the row lies within its window.
    bool IsRowInSight(int nIndex) const;
    // Where the row is, or would be, on the screen: the highlight's
    // rectangle, outside the window for a row scrolled out of sight.
    CRect RowRectOnScreen(int nIndex) const;
    // The row under a screen point, or -1 (the margin, below the rows).
    int RowAtScreenPoint(POINT pt) const;
    // Highlights a row as the pointer does, scrolled into sight.
    void HighlightRow(int nIndex);
    // Takes a row as a click does, once the current message is handled.
    void TakeRowSoon(int nIndex);
    // Raises the selection and focus events for the highlighted row when
    // it is not the one last told (a key or the pointer moved it).
    void AnnounceSelection();

    // ISuggestionListView
    bool HasOwner() const override { return m_pOwner != nullptr; }
    void Hide() override { ShowWindow(SW_HIDE); }
    void SetScrollPos(int nPos) override { m_wndScrollBar.SetScrollPos(nPos, TRUE); }
    void Invalidate() override { CWnd::Invalidate(TRUE); }
    void PumpPaintMessages() override { ::PumpPaintMessages(); }
    void Sleep(unsigned nMilliseconds) override { ::Sleep(nMilliseconds); }
    int GetRowWidth() const override;

    CScrollBar m_wndScrollBar;
    CRect m_rcUser;
    CRect m_rcOwnerParent;
    CWnd* m_pOwner = nullptr;
    UINT_PTR m_nTimerID = 0;
    bool m_bIndexTimer = false;
    // The DPI the window is drawn at, and the rows' font at that DPI.
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;
    CFont m_font;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnNcPaint();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    LRESULT OnNcHitTest(CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // Called when the window has moved to a monitor of another DPI.
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // Called after the window was shown, hidden, moved or sized.
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    // Called when assistive technology asks for the dropdown's object.
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    // Called for a row that TakeRowSoon takes (wParam).
    LRESULT OnTakeRow(WPARAM wParam, LPARAM lParam);
    // Called while the window is destroyed: its object lets go of it.
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // A system metric at the window's DPI.
    int Metric(int nIndex) const;
    // The bottom-right corner square of a rectangle, by which the dropdown
    // is resized; hit-testing measures it with these metrics.
    CRect SizingCorner(const CRect& rc) const;
    // True while the scroll bar is shown.
    bool IsScrollBarVisible() const;
    // Selects the row, tells the owner edit (CN_ACCEPTED), leaves the row
    // in sight for half a second and hides.
    void TakeRow(int nIndex);
    // Disconnects and lets go of the object assistive technology holds.
    void ReleaseAccessible() noexcept;

    // Created at the first WM_GETOBJECT; clients may hold it longer.
    CAutoCompleteListAccessible* m_pAccessible = nullptr;
    // What assistive technology was last told: whether the dropdown shows,
    // the highlighted row, and the row changes (m_nRowChanges) it has seen.
    bool m_bToldShown = false;
    int m_nToldSelected = -1;
    unsigned m_nToldRowChanges = 0;
};
