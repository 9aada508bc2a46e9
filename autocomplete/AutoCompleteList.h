// CAutoCompleteList: the dropdown under an autocomplete edit. A topmost
// window with a one-pixel frame that shows the display list one row per
// entry, the selected row highlighted, a vertical scroll bar when the rows
// do not fit and a size grip in the bottom-right corner, the only place it
// can be resized from. The row under the pointer becomes the selection; a
// click accepts it (WM_COMPLETION_NOTIFY with CN_ACCEPTED to the edit). It
// hides itself on Esc, a right click, an application switch and when the
// dialog moves. Its font, row height, scroll bar, grip and minimum size are
// those of the DPI of the monitor it is on, and follow it to another
// (WM_DPICHANGED).
//
// The window owns its list (CSuggestionList: the search and display lists,
// the top row, the selection), which reaches the window through the
// ISuggestionListView this class implements; CAutoCompleteListPainter draws
// it. What assistive technology must learn of (shown, hidden, new rows, a
// highlight moved, a request for its object) the window tells its
// CAutoCompleteListAnnouncer.
#pragma once

#include "autocomplete/AutoCompleteListAnnouncer.h"
#include "autocomplete/SuggestionList.h"
#include "autocomplete/SuggestionListView.h"
#include "platform/win32/Font.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/Wnd.h"

class CAutoCompleteList : public CWnd, public ISuggestionListView {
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

    // The list the dropdown shows.
    CSuggestionList& Suggestions() noexcept { return m_suggestions; }
    const CSuggestionList& Suggestions() const noexcept { return m_suggestions; }
    // The owner edit; nullptr until Init.
    CWnd* Owner() const noexcept { return m_pOwner; }
    // What assistive technology is told of the dropdown; it reads the list
    // through the object its owner gives the announcer.
    CAutoCompleteListAnnouncer& Announcer() noexcept { return m_announcer; }
    // Tells assistive technology of the highlighted row when a key, the
    // pointer or a click has moved it.
    void AnnounceSelection();

    // The rows as assistive technology finds them.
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

    // ISuggestionListView
    bool HasOwner() const override { return m_pOwner != nullptr; }
    void Hide() override { ShowWindow(SW_HIDE); }
    void SetScrollPos(int nPos) override { m_wndScrollBar.SetScrollPos(nPos, TRUE); }
    void Invalidate() override { CWnd::Invalidate(TRUE); }
    void PumpPaintMessages() override { ::PumpPaintMessages(); }
    void Sleep(unsigned nMilliseconds) override { ::Sleep(nMilliseconds); }
    int GetRowWidth() const override;
    void RequestIdleTime() override;

    CScrollBar m_wndScrollBar;
    CRect m_rcUser;
    CRect m_rcOwnerParent;
    UINT_PTR m_nTimerID = 0;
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
    // Called every 200 ms while the dropdown shows: hides it once the
    // dialog has moved or changed size.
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
    // Called while the window is destroyed.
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
    // Called between messages while the list wants idle time; a timer
    // procedure of its own, so that OnTimer only watches the dialog.
    static void CALLBACK OnIdleTimer(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime) noexcept;

    CSuggestionList m_suggestions;
    CAutoCompleteListAnnouncer m_announcer;
    CWnd* m_pOwner = nullptr;
    bool m_bIdleTimer = false;
};
