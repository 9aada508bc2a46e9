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
#pragma once

#include "autocomplete/SuggestionList.h"
#include "autocomplete/SuggestionListView.h"
#include "platform/win32/Font.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/Wnd.h"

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

    DECLARE_MESSAGE_MAP()

private:
    // A system metric at the window's DPI.
    int Metric(int nIndex) const;
    // The bottom-right corner square of a rectangle, by which the dropdown
    // is resized; hit-testing measures it with these metrics.
    CRect SizingCorner(const CRect& rc) const;
    // True while the scroll bar is shown.
    bool IsScrollBarVisible() const;
};
