// The dropdown under an edit, under Wine and Xvfb: placement and height,
// the scroll bar, hover and click selection with the real mouse, the
// accepted-suggestion message, the ways it hides itself, the size the user
// gives it by the grip, and the pixels of the highlight and the grip.
#include "MessageBoxRecorder.h"
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteList.h"
#include "autocomplete/AutoCompleteModes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The owner edit: records every WM_COMPLETION_NOTIFY with the dropdown's
// selection at that moment.
class CNotifyEdit : public CWnd {
public:
    struct Notice {
        WPARAM wParam;
        LPARAM lParam;
        int nSelected;
        // Taken while the message is handled, so a test can measure how long the dropdown stays up
        // afterwards.
        DWORD dwTick;
    };
    std::vector<Notice> m_notices;
    // Must point at the list before the first notification arrives, as the handler dereferences it
    // without a check; SetUp sets it before the list is created.
    CAutoCompleteList* m_pList = nullptr;

protected:
    LRESULT OnCompletionNotify(WPARAM wParam, LPARAM lParam)
    {
        // The selection has to be read here and now: hiding the dropdown later resets it to -1.
        m_notices.push_back({wParam, lParam, m_pList->Suggestions().Selected(), ::GetTickCount()});
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyEdit, CWnd)
    ON_MESSAGE(WM_COMPLETION_NOTIFY, OnCompletionNotify)
END_MESSAGE_MAP()

CString EntryName(int i)
{
    // Pads to two digits, so i = 7 gives "Entry 07"; larger numbers simply grow longer, as "Entry
    // 99999".
    CString str;
    str.Format("Entry %02d", i);
    return str;
}

// Builds a fresh edit and dropdown for each test on a host window that it only refers to. The
// members are public because the tables in the tests hold plain functions taking a Dropdown&, and
// a derived test class may not reach protected members through a reference to its base.
class Dropdown : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.m_hWnd);
        // The ID 1000 comes back twice in the tests: as the dropdown's own control ID and as the
        // lParam of the accepted-suggestion message.
        ASSERT_TRUE(m_edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                    CRect(20, 20, 260, 42), &m_host, 1000));
        m_edit.m_pList = &m_list;
        ::SetForegroundWindow(m_host);
        m_edit.SetFocus();
        m_list.Create(&m_edit);
        m_list.Init(&m_edit);
        PumpFor(50);
    }

    // Fills the list with nCount names counted from 0 and shows them all, unfiltered. It does not
    // hide a dropdown that is already open, so tests that show several lists call Hide in between.
    void ShowEntries(int nCount)
    {
        CStringArray entries;
        for (int i = 0; i < nCount; ++i)
            entries.Add(EntryName(i));
        m_list.Suggestions().ReplaceSearchList(std::move(entries));
        m_list.Suggestions().ShowAll();
        PumpFor(50);
    }

    // In screen coordinates and with the frame included, so it compares directly with the edit's
    // window rectangle.
    CRect ListRect() const
    {
        CRect rc;
        m_list.GetWindowRect(rc);
        return rc;
    }
    // The screen point in the middle of visible row nRow, x pixels in.
    POINT RowPoint(int nRow, int x = 20) const
    {
        // nRow counts from the top of the window, not from the start of the list. With rows 13
        // pixels high, row 2 gives y = 2 * 13 + 6 = 32. A row past the last entry is allowed and
        // gives a point below the rows.
        POINT pt{x, nRow * m_list.Suggestions().ItemHeight() + m_list.Suggestions().ItemHeight() / 2};
        m_list.ClientToScreen(&pt);
        return pt;
    }
    bool Visible() const { return m_list.IsWindowVisible() != FALSE; }

    CWnd& m_host = SuiteHost("Dropdown test", 100, 100);
    CMessageBoxRecorder m_boxes;
    CNotifyEdit m_edit;
    // Declared after the edit and so destroyed before it, which keeps the edit alive for as long
    // as the list that was created on it.
    CAutoCompleteList m_list;
};

TEST_F(Dropdown, SitsUnderTheEditWithOneToEightRows)
{
    struct Row {
        const char* name;
        int nEntries;
        int nRowsHigh;
        bool bScrollBar;
    };
    // Eight and nine entries stand on either side of the limit: the ninth adds no height but
    // brings the scroll bar.
    const Row rows[] = {
        {"one entry", 1, 1, false},
        {"eight entries", 8, 8, false},
        {"nine entries scroll", 9, 8, true},
        {"many entries scroll", 40, 8, true},
    };
    CRect rcEdit;
    m_edit.GetWindowRect(rcEdit);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowEntries(row.nEntries);
        ASSERT_TRUE(Visible());
        CRect rc = ListRect();
        EXPECT_EQ(rcEdit.left, rc.left);
        EXPECT_EQ(rcEdit.bottom, rc.top);
        EXPECT_EQ(rcEdit.Width(), rc.Width());
        // The rows plus the top and bottom border: with 13-pixel rows and a 1-pixel border, nine
        // entries give 8 * 13 + 2 = 106.
        EXPECT_EQ(row.nRowsHigh * m_list.Suggestions().ItemHeight() + 2 * ::GetSystemMetrics(SM_CYBORDER), rc.Height());
        EXPECT_EQ(row.nRowsHigh, m_list.Suggestions().VisibleRows());
        // The style bit tells the bar's own state, whereas IsWindowVisible would also depend on
        // its parents.
        EXPECT_EQ(row.bScrollBar, (m_list.m_wndScrollBar.GetStyle() & WS_VISIBLE) != 0);
        m_list.Hide();
    }
}

TEST_F(Dropdown, FloatsTopmostWithoutTakingTheFocusOrATaskbarButton)
{
    ShowEntries(3);
    LONG_PTR exStyle = ::GetWindowLongPtrA(m_list, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(m_edit.m_hWnd, ::GetFocus());
    EXPECT_EQ(1000, m_list.GetDlgCtrlID());
    // The window really is on screen at its place: the point under the
    // first row belongs to it.
    EXPECT_EQ(m_list.m_hWnd, ::WindowFromPoint(RowPoint(0)));
}

TEST_F(Dropdown, RowHeightComesFromTheGuiFont)
{
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, "Hg", 2, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    // The text height alone is the row height, with no padding; the row arithmetic in the other
    // tests uses the same value.
    EXPECT_EQ(size.cy, m_list.Suggestions().ItemHeight());
}

TEST_F(Dropdown, PointerSelectsTheRowUnderIt)
{
    ShowEntries(5);
    MouseMoveTo(RowPoint(2));
    EXPECT_TRUE(PumpUntil([&] { return m_list.Suggestions().Selected() == 2; }, 1000));
    MouseMoveTo(RowPoint(0));
    EXPECT_TRUE(PumpUntil([&] { return m_list.Suggestions().Selected() == 0; }, 1000));
    // Leaving the dropdown keeps the last row selected.
    POINT ptAway{ListRect().right + 40, ListRect().bottom + 40};
    MouseMoveTo(ptAway);
    // No change is expected, so there is no condition to wait for; a fixed time lets a wrong
    // selection show up.
    PumpFor(100);
    EXPECT_EQ(0, m_list.Suggestions().Selected());
    EXPECT_TRUE(m_boxes.m_texts.empty());
}

TEST_F(Dropdown, ClickAcceptsTheRowAndHidesHalfASecondLater)
{
    ShowEntries(5);
    MouseClickAt(RowPoint(3));
    ASSERT_TRUE(PumpUntil([&] { return !m_edit.m_notices.empty(); }, 2000));
    ASSERT_TRUE(PumpUntil([&] { return !Visible(); }, 2000));
    // Read once the pump notices the hidden window, so it can be a little late; the upper limit
    // below is therefore much looser than the lower one.
    DWORD dwHidden = ::GetTickCount();

    // Exactly one notice, checked with ASSERT because the next line takes element 0.
    ASSERT_EQ(1u, m_edit.m_notices.size());
    const CNotifyEdit::Notice& notice = m_edit.m_notices[0];
    EXPECT_EQ(WPARAM(CN_ACCEPTED), notice.wParam);
    EXPECT_EQ(1000, notice.lParam);
    EXPECT_EQ(3, notice.nSelected) << "the clicked row is selected while the edit is told";
    // Unsigned subtraction stays right even if the tick count wraps between the two readings. The
    // limit lies 10 ms under half a second because the tick count advances in coarse steps.
    EXPECT_GE(dwHidden - notice.dwTick, 490u);
    EXPECT_LT(dwHidden - notice.dwTick, 1500u);
    EXPECT_EQ(-1, m_list.Suggestions().Selected()) << "hiding resets the selection";
}

TEST_F(Dropdown, ClickInTheLeftMarginOrBelowTheRowsDoesNothing)
{
    struct Row {
        const char* name;
        // A function rather than a point, so the place is worked out from the window just before
        // each click.
        POINT (*where)(const Dropdown&);
    };
    ShowEntries(3);
    // Make the window taller than its rows: room below the last one.
    m_list.SetWindowPos(nullptr, 0, 0, ListRect().Width(), ListRect().Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    // The rows are 0 to 2, so row 4 lies below them. With 13-pixel rows its middle is at y = 58,
    // inside a client area of 3 * 13 + 30 = 69; without the extra 30 pixels the click would miss
    // the window.
    const Row rows[] = {
        {"left margin", [](const Dropdown& t) { return t.RowPoint(1, 1); }},
        {"below the last row", [](const Dropdown& t) { return t.RowPoint(4); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MouseClickAt(row.where(*this));
        PumpFor(200);
        EXPECT_TRUE(m_edit.m_notices.empty());
        EXPECT_TRUE(Visible());
    }
}

TEST_F(Dropdown, HidesOnEscRightClickAndApplicationSwitch)
{
    struct Row {
        const char* name;
        void (*act)(Dropdown&);
    };
    // WM_ACTIVATEAPP hides the dropdown with either value of wParam, on losing the activation and
    // on regaining it.
    const Row rows[] = {
        {"Esc", [](Dropdown& t) { t.m_list.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1); }},
        {"right click", [](Dropdown& t) { MouseClickAt(t.RowPoint(1), true); }},
        {"application switch", [](Dropdown& t) { t.m_list.SendMessage(WM_ACTIVATEAPP, FALSE, 0); }},
        {"application comes back", [](Dropdown& t) { t.m_list.SendMessage(WM_ACTIVATEAPP, TRUE, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowEntries(4);
        // Without a selected row the later check for -1 would prove nothing.
        m_list.Suggestions().Select(2);
        ASSERT_TRUE(Visible());
        row.act(*this);
        EXPECT_TRUE(PumpUntil([&] { return !Visible(); }, 1000));
        EXPECT_EQ(-1, m_list.Suggestions().Selected());
        // Hiding must also stop the timer; an ID of 0 means that none is running.
        EXPECT_EQ(0u, m_list.m_nTimerID);
    }
}

TEST_F(Dropdown, HidesWithin200MsAfterTheDialogMoves)
{
    ShowEntries(4);
    EXPECT_NE(0u, m_list.m_nTimerID);
    // Longer than two 200 ms periods, so a check that wrongly saw a move would have hidden the
    // dropdown by now.
    PumpFor(450);
    EXPECT_TRUE(Visible()) << "a dialog that stays put keeps the dropdown";

    CRect rcHost;
    m_host.GetWindowRect(rcHost);
    // Moves the host 15 pixels without activating it, so that the move is the only reason to hide.
    m_host.SetWindowPos(nullptr, rcHost.left + 15, rcHost.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DWORD dwMoved = ::GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return !Visible(); }, 1000));
    // Allows 100 ms beyond the promised 200 for the messages to be pumped and the change to be
    // noticed.
    EXPECT_LE(::GetTickCount() - dwMoved, 300u);
}

TEST_F(Dropdown, PressOnTheGripKeepsTheUserSize)
{
    // Taller than the minimum tracking height, which a list that needs the
    // scroll bar would enforce on a smaller user size.
    ShowEntries(6);
    CRect rcBefore = ListRect();
    POINT ptGrip{rcBefore.right - 3, rcBefore.bottom - 3};
    MouseClickAt(ptGrip);
    EXPECT_TRUE(PumpUntil([&] { return m_list.m_rcUser == rcBefore; }, 2000))
        << "a press without a drag fixes the size";

    // Later showings keep that size, whatever the number of entries.
    m_list.Hide();
    // Twelve entries would otherwise open eight rows high, so the six-row height shows that the
    // user size wins.
    ShowEntries(12);
    EXPECT_EQ(rcBefore.Width(), ListRect().Width());
    EXPECT_EQ(rcBefore.Height(), ListRect().Height());

    // A drag on the grip resizes, and the new size is kept. (Waiting out the
    // double-click time, so the press is not taken as a double click.)
    PumpFor(::GetDoubleClickTime() + 100);
    CRect rcShown = ListRect();
    // Both ends are 3 pixels inside the corner they stand for, so the pointer travels exactly 40
    // to the right and 60 down, the same amounts the expected rectangle grows by.
    MouseDrag(POINT{rcShown.right - 3, rcShown.bottom - 3}, POINT{rcShown.right + 37, rcShown.bottom + 57});
    CRect rcResized(rcShown.left, rcShown.top, rcShown.right + 40, rcShown.bottom + 60);
    EXPECT_TRUE(PumpUntil([&] { return ListRect() == rcResized && m_list.m_rcUser == rcResized; }, 2000))
        << "resized to " << ListRect().Width() << " x " << ListRect().Height() << ", kept " << m_list.m_rcUser.Width()
        << " x " << m_list.m_rcUser.Height();
    m_list.Hide();
    ShowEntries(1);
    EXPECT_EQ(rcResized.Width(), ListRect().Width());
    EXPECT_EQ(rcResized.Height(), ListRect().Height());
    CRect rcEdit;
    m_edit.GetWindowRect(rcEdit);
    EXPECT_EQ(rcEdit.bottom, ListRect().top) << "still placed under the edit";
}

// WM_VSCROLL carries only 16 bits of position. The last top index here is 100000 - 8 = 99992,
// which would arrive as 99992 - 65536 = 34456, so the list has to get the full position in another
// way.
TEST_F(Dropdown, DraggingTheThumbReachesTheEndOfAVeryLongList)
{
    // Beyond 65535 entries the thumb's position no longer fits the message.
    const int nEntries = 100000;
    ShowEntries(nEntries);
    CRect rcBar;
    m_list.m_wndScrollBar.GetWindowRect(rcBar);
    int xMiddle = (rcBar.left + rcBar.right) / 2;
    // At top index 0 the thumb lies right under the arrow button, which is SM_CYVSCROLL high; 3
    // more pixels land on the thumb.
    POINT ptThumb{xMiddle, rcBar.top + ::GetSystemMetrics(SM_CYVSCROLL) + 3};
    // Past the end of the bar, but near enough that the thumb does not snap back.
    MouseDrag(ptThumb, POINT{xMiddle, rcBar.bottom + 8});
    EXPECT_TRUE(PumpUntil(
        [&] { return m_list.Suggestions().TopIndex() == nEntries - m_list.Suggestions().VisibleRows(); }, 2000))
        << "top index " << m_list.Suggestions().TopIndex();
}

TEST_F(Dropdown, MinimumTrackingSize)
{
    struct Row {
        const char* name;
        int nEntries;
        bool bScrollBar;
    };
    const Row rows[] = {
        {"rows that fit", 2, false},
        {"rows that need the scroll bar", 12, true},
    };
    const int nScrollHeight =
        ::GetSystemMetrics(SM_CYFRAME) + 2 * ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CXHTHUMB);
    CRect rcEdit;
    m_edit.GetWindowRect(rcEdit);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowEntries(row.nEntries);
        // Zeroed, so the sizes checked below can only come from the dropdown's handler.
        MINMAXINFO mmi{};
        m_list.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        int nRowsHeight = row.nEntries * m_list.Suggestions().ItemHeight() + 2 * ::GetSystemMetrics(SM_CYBORDER);
        // A list without a scroll bar may shrink to its rows if they need less: two 13-pixel rows
        // with 1-pixel borders ask for only 28.
        EXPECT_EQ(row.bScrollBar ? nScrollHeight : std::min(nScrollHeight, nRowsHeight), mmi.ptMinTrackSize.y);
        EXPECT_EQ(rcEdit.Width(), mmi.ptMinTrackSize.x);
        m_list.Hide();
    }
}

TEST_F(Dropdown, ScrollBarRequestsMoveTheTopRow)
{
    ShowEntries(12);
    m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(m_list.m_wndScrollBar.m_hWnd));
    EXPECT_EQ(1, m_list.Suggestions().TopIndex());
    // Twelve entries at eight rows a page leave 12 - 8 = 4 as the last top index, and a page down
    // from 1 would pass it.
    m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), LPARAM(m_list.m_wndScrollBar.m_hWnd));
    EXPECT_EQ(4, m_list.Suggestions().TopIndex()) << "clamped to the last full page";
    EXPECT_EQ(4, m_list.m_wndScrollBar.GetScrollPos());
}

// The colours of single pixels of the painted dropdown.
class DropdownPixels : public Dropdown {
protected:
    COLORREF PixelAt(int x, int y) { return PaintedPixel(m_list, x, y); }
};

TEST_F(DropdownPixels, HighlightedRowAndGrip)
{
    struct Row {
        const char* name;
        int nEntries;
        int nTopIndex;
    };
    const Row rows[] = {
        {"grip over the rows", 5, 0},
        {"grip under the scroll bar", 12, 0},
        {"long list scrolled to its end", 100000, 100000 - 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowEntries(row.nEntries);
        // Called directly, with the position as a plain number: a WM_VSCROLL message could not
        // carry 99992.
        m_list.Suggestions().OnScrollRequest(SB_THUMBTRACK, row.nTopIndex);
        // The second visible row is selected.
        m_list.Suggestions().Select(row.nTopIndex + 1);
        m_list.Invalidate();
        // With h = 13 the selected second row covers y = 13 to 25, so the highlight is probed at
        // 14 and 25, and the neighbouring rows at 12 and 26.
        const int h = m_list.Suggestions().ItemHeight();
        // The highlight fills the whole row from x = 0; other rows keep the
        // window colour in the left margin.
        EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PixelAt(0, h + 1));
        EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PixelAt(1, 2 * h - 1));
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PixelAt(0, h - 1));
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PixelAt(0, 2 * h));

        // The grip's bottom line of pixels cycles window, face, shadow,
        // shadow from the grip square's left edge.
        CRect rc;
        m_list.GetClientRect(rc);
        int xGrip = rc.right - ::GetSystemMetrics(SM_CXHSCROLL);
        const COLORREF cycle[4] = {::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNFACE),
                                   ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW)};
        // Runs to the right edge of the client area, repeating the four colours: i = 5 expects the
        // face colour again.
        for (int i = 0; xGrip + i < rc.right; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cycle[i % 4], PixelAt(xGrip + i, rc.bottom - 1));
        }
        m_list.Hide();
    }
}

TEST_F(DropdownPixels, FrameIsOnePixelInTheTextColour)
{
    ShowEntries(3);
    CRect rcWindow = ListRect();
    CRect rcClient;
    m_list.GetClientRect(rcClient);
    EXPECT_EQ(rcWindow.Width() - 2, rcClient.Width());
    EXPECT_EQ(rcWindow.Height() - 2, rcClient.Height());
    // The window DC starts at the window's corner and includes the frame, which a client DC leaves
    // out; so x = 0 is the left frame line and Height() - 1 the bottom one.
    HDC hDC = ::GetWindowDC(m_list);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ::GetPixel(hDC, 0, rcWindow.Height() / 2));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), ::GetPixel(hDC, rcWindow.Width() / 2, rcWindow.Height() - 1));
    ::ReleaseDC(m_list, hDC);
}

} // namespace
