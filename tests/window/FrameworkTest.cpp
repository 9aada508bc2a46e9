// The framework core under Wine: a modal dialog from a template, controls
// bound by DDX_Control, reflection of a control's notifications to its own
// class, PreTranslateMessage before the dialog manager, and the exception
// boundary that reports a CFileException and keeps the dialog running.
#include "MessageBoxRecorder.h"
#include "WindowTestIds.h"

#include "platform/FileException.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/ListCtrl.h"
#include "platform/win32/PaintDC.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives live windows and checks how the framework treats them. Three tests wrap a lambda in a
// CScriptDlg: OnInitDialog posts WM_RUN_SCRIPT, whose handler runs the lambda inside DoModal's
// loop and then posts WM_END_SCRIPT, which ends the dialog. Messages that the lambda posts are
// therefore handled before the closing one. Results stay in locals or in the dialog's members and
// are checked after DoModal returns, when the windows are gone but the C++ objects remain. The
// last test pumps a CCountingWnd by hand instead.
constexpr UINT WM_RUN_SCRIPT = WM_APP + 1;
constexpr UINT WM_END_SCRIPT = WM_APP + 2;
constexpr UINT_PTR kWatchdogTimer = 99;
constexpr int kScriptDone = 42;

// An edit that handles its own EN_CHANGE and may take keys before the dialog.
class CReflectEdit : public CWnd {
public:
    int m_nChanges = 0;
    UINT m_nKeyToTake = 0;
    int m_nKeysSeen = 0;

    // Counts a key press whether or not it is taken. TRUE keeps the key from the dialog manager;
    // m_nKeyToTake at 0 matches no virtual key, so by default nothing is taken.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return CWnd::PreTranslateMessage(pMsg);
        ++m_nKeysSeen;
        return pMsg->wParam == m_nKeyToTake;
    }

protected:
    void OnChangeReflect() { ++m_nChanges; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectEdit, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChangeReflect)
END_MESSAGE_MAP()

// A dialog that runs a script once its loop is running, ends with
// kScriptDone afterwards, and fails by time-out rather than hang.
class CScriptDlg : public CDialog {
public:
    explicit CScriptDlg(std::function<void(CScriptDlg&)> script) : CDialog(IDD_FRAMEWORK), m_script(std::move(script))
    {
    }

    CReflectEdit m_edit;
    CListCtrl m_list;
    int m_nParentChanges = 0;
    bool m_bDestroyed = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEST_EDIT, m_edit);
        DDX_Control(pDX, IDC_TEST_LIST, m_list);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(kWatchdogTimer, 10000);
        // Posted, not sent: the script has to wait until OnInitDialog has returned and DoModal's
        // loop dispatches messages.
        PostMessage(WM_RUN_SCRIPT);
        return TRUE;
    }
    LRESULT OnRunScript(WPARAM, LPARAM)
    {
        m_script(*this);
        PostMessage(WM_END_SCRIPT);
        return 0;
    }
    LRESULT OnEndScript(WPARAM, LPARAM)
    {
        EndDialog(kScriptDone);
        return 0;
    }
    // Timer messages arrive only through a message loop, so this ends a dialog left open but
    // cannot interrupt a script that blocks without pumping.
    void OnTimer(UINT_PTR)
    {
        ADD_FAILURE() << "dialog still open after 10 s";
        EndDialog(-2);
    }
    // Mapped to the same EN_CHANGE as the edit's reflected handler, so a count above 0 shows a
    // notification that got past the edit.
    void OnParentChange() { ++m_nParentChanges; }
    void OnThrow() { CFileException::Throw(CFileException::diskFull, ERROR_DISK_FULL, "C:\\radio\\titles.txt"); }
    void OnDestroy()
    {
        m_bDestroyed = true;
        CWnd::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()

private:
    std::function<void(CScriptDlg&)> m_script;
};

BEGIN_MESSAGE_MAP(CScriptDlg, CDialog)
    ON_MESSAGE(WM_RUN_SCRIPT, OnRunScript)
    ON_MESSAGE(WM_END_SCRIPT, OnEndScript)
    ON_WM_TIMER()
    ON_CONTROL(EN_CHANGE, IDC_TEST_EDIT, OnParentChange)
    ON_BN_CLICKED(IDC_TEST_THROW, OnThrow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(Framework, DialogReflectsNotificationsAndSurvivesFileError)
{
    CMessageBoxRecorder boxes;
    bool bCentred = false;
    std::string strAfterThrow;
    CScriptDlg dlg([&](CScriptDlg& d) {
        CRect rcWork, rcDlg;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
        d.GetWindowRect(rcDlg);
        // Left plus right is twice the centre, which avoids halving; the tolerance of 1 is half a
        // pixel. A dialog from 361 to 662 sums to 1023 against 1024 for a work area from 0 to
        // 1024, and passes.
        bCentred = std::abs((rcDlg.left + rcDlg.right) - (rcWork.left + rcWork.right)) <= 1 &&
                   std::abs((rcDlg.top + rcDlg.bottom) - (rcWork.top + rcWork.bottom)) <= 1;

        // The first of two text changes, one EN_CHANGE each, hence the expected m_nChanges of 2.
        // The click that follows is sent, so OnThrow has run before the text is set again.
        d.m_edit.SetWindowText("\350aj");
        ::SendMessageA(::GetDlgItem(d.m_hWnd, IDC_TEST_THROW), BM_CLICK, 0, 0);
        // The handler threw; the dialog and its controls carry on.
        d.m_edit.SetWindowText("after");
        CString strText;
        d.m_edit.GetWindowText(strText);
        strAfterThrow = strText.GetString();
    });

    INT_PTR nResult = dlg.DoModal();

    EXPECT_EQ(kScriptDone, nResult);
    EXPECT_TRUE(bCentred);
    EXPECT_EQ(2, dlg.m_edit.m_nChanges);
    EXPECT_EQ(0, dlg.m_nParentChanges) << "a reflected notification must not reach the parent";
    ASSERT_EQ(1u, boxes.m_texts.size());
    EXPECT_EQ(L"Disk full while accessing C:\\radio\\titles.txt.", boxes.m_texts[0]);
    EXPECT_EQ("after", strAfterThrow);
    EXPECT_TRUE(dlg.m_bDestroyed) << "WM_DESTROY must run before DoModal returns";
    EXPECT_EQ(nullptr, dlg.m_edit.m_hWnd);
}

TEST(Framework, KeysPassThroughPreTranslateMessageBeforeTheDialogManager)
{
    struct Row {
        const char* name;
        UINT nKey;
        UINT nKeyTakenByEdit;
        INT_PTR nResult;
    };
    // In the second row the keys match, so the dialog stays open until WM_END_SCRIPT closes it
    // with 42. In the third, VK_ESCAPE differs from VK_DOWN, the edit returns FALSE and Esc gives
    // IDCANCEL.
    const Row rows[] = {
        {"Esc reaches the dialog manager and cancels", VK_ESCAPE, 0, IDCANCEL},
        {"Esc taken by the edit leaves the dialog open", VK_ESCAPE, VK_ESCAPE, kScriptDone},
        {"another key taken by the edit still lets Esc cancel", VK_ESCAPE, VK_DOWN, IDCANCEL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int nKeysSeen = 0;
        CScriptDlg dlg([&](CScriptDlg& d) {
            d.m_edit.m_nKeyToTake = row.nKeyTakenByEdit;
            d.m_edit.SetFocus();
            // Posted so that it passes through the loop and PreTranslateMessage; a sent message
            // would go straight to the window procedure. It is queued ahead of WM_END_SCRIPT.
            d.m_edit.PostMessage(WM_KEYDOWN, row.nKey, 1);
        });
        EXPECT_EQ(row.nResult, dlg.DoModal());
        nKeysSeen = dlg.m_edit.m_nKeysSeen;
        EXPECT_EQ(1, nKeysSeen);
    }
}

TEST(Framework, ListCtrlHoldsColumnsAndRows)
{
    CString strTitle, strTime;
    int nCount = 0;
    CScriptDlg dlg([&](CScriptDlg& d) {
        EXPECT_EQ(0, d.m_list.InsertColumn(0, "Vrijeme", LVCFMT_LEFT, 100, 0));
        EXPECT_EQ(1, d.m_list.InsertColumn(1, "Naziv", LVCFMT_LEFT, 300, 1));
        d.m_list.InsertItem(LVIF_TEXT, 0, "10:00:00");
        // Inserting at index 0 again pushes 10:00:00 down to row 1, so the title set next belongs
        // to 11:00:00.
        d.m_list.InsertItem(LVIF_TEXT, 0, "11:00:00");
        d.m_list.SetItem(0, 1, LVIF_TEXT, "\310a\232a vina");
        nCount = d.m_list.GetItemCount();
        strTime = d.m_list.GetItemText(0, 0);
        strTitle = d.m_list.GetItemText(0, 1);
    });
    EXPECT_EQ(kScriptDone, dlg.DoModal());
    EXPECT_EQ(2, nCount);
    EXPECT_EQ("11:00:00", strTime);
    EXPECT_EQ("\310a\232a vina", strTitle);
}

// A window that counts its paints and its private messages.
class CCountingWnd : public CWnd {
public:
    int m_nPaints = 0;
    int m_nPings = 0;

protected:
    void OnPaint()
    {
        // Needed although nothing is drawn: Windows keeps producing WM_PAINT until the update
        // region is validated.
        CPaintDC dc(this);
        ++m_nPaints;
    }
    LRESULT OnPing(WPARAM, LPARAM)
    {
        ++m_nPings;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_APP, OnPing)
END_MESSAGE_MAP()

TEST(Framework, PumpPaintMessagesPaintsAndLeavesEverythingElseQueued)
{
    CCountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "pump", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr));
    // Never activated, so Wine does not hand it to a window manager (whose
    // absence costs two seconds when the window goes).
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    MSG msg;
    // Uses up the messages left from creating and showing the window, so that the paint count read
    // next is a settled baseline.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    int nPaintsBefore = wnd.m_nPaints;

    // Queued before the repaint is requested: a pump that took every message would dispatch this
    // one too and raise m_nPings to 1.
    wnd.PostMessage(WM_APP);
    wnd.Invalidate();
    PumpPaintMessages();

    EXPECT_EQ(nPaintsBefore + 1, wnd.m_nPaints);
    EXPECT_EQ(0, wnd.m_nPings);
    EXPECT_TRUE(::PeekMessageA(&msg, wnd, WM_APP, WM_APP, PM_NOREMOVE)) << "the posted message stays queued";
}

} // namespace
