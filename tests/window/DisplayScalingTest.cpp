// The dropdown at 96, 144 and 192 DPI: its rows fit their text, drawn in a
// font of that DPI, and its scroll bar, grip and minimum size are the sizes
// the system gives for that DPI. Two ways to another DPI: a monitor change
// (WM_DPICHANGED to a shown dropdown), and a system set to it (Wine's
// LogPixels in the prefix's registry, read when a program starts: the test
// sets it and runs this program again at that DPI).
#include "MessageBoxRecorder.h"
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteList.h"
#include "platform/win32/Dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kDpis[] = {96, 144, 192};

// The system's metric for a DPI, asked of user32 itself.
int SystemMetricAt(int nIndex, UINT nDpi)
{
    using Fn = int(WINAPI*)(int, UINT);
    auto pfn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return pfn ? pfn(nIndex, nDpi) : ::GetSystemMetrics(nIndex);
}

// The DPI this run of the program is for (ENTRY_TEST_DPI), or 0.
UINT DpiOfThisRun()
{
    const char* psz = std::getenv("ENTRY_TEST_DPI");
    return psz ? UINT(std::atoi(psz)) : 0;
}

class ScaledDropdown : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            m_edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 300, 40), &m_host, 1400));
        m_list.Create(&m_edit);
        m_list.Init(&m_edit);
        for (int i = 0; i < 12; ++i)
            m_list.Suggestions().AddString("Hg \216j");
        m_list.Suggestions().ShowAll();
        PumpFor(50);
        ASSERT_TRUE(m_list.IsWindowVisible());
    }

    COLORREF PixelAt(int x, int y) { return PaintedPixel(m_list, x, y); }

    // How many pixel rows of the first row hold ink of its text.
    int InkHeightOfFirstRow()
    {
        int nTop = -1, nBottom = -1;
        int nRight = m_list.GetRowWidth() - SystemMetricAt(SM_CXHSCROLL, m_list.m_nDpi);
        for (int y = 0; y < m_list.Suggestions().ItemHeight(); ++y)
            for (int x = 0; x < nRight; ++x)
                if (PixelAt(x, y) != ::GetSysColor(COLOR_WINDOW)) {
                    nBottom = y;
                    if (nTop < 0)
                        nTop = y;
                    break;
                }
        return nTop < 0 ? 0 : nBottom - nTop + 1;
    }

    // Everything that follows the DPI, against what the system gives for it.
    void ExpectScaledTo(UINT nDpi)
    {
        // The rows: a font of this DPI, rows as high as its characters, and
        // text of that size on the screen (8 points: at least 8 pixels from
        // the top of H to the foot of g at 96 DPI).
        LOGFONTW lf{};
        ::GetObjectW(m_list.m_font, sizeof lf, &lf);
        HDC hDC = ::GetDC(m_list);
        HGDIOBJ hOld = ::SelectObject(hDC, m_list.m_font);
        TEXTMETRICW tm{};
        ::GetTextMetricsW(hDC, &tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(m_list, hDC);
        EXPECT_LE(tm.tmHeight, m_list.Suggestions().ItemHeight()) << "a row holds the font's whole height";
        EXPECT_GE(InkHeightOfFirstRow(), ScaleForDpi(8, nDpi)) << "the text is drawn at this DPI";
        CRect rcEdit;
        m_edit.GetWindowRect(rcEdit);
        CRect rc;
        m_list.GetWindowRect(rc);
        EXPECT_EQ(8 * m_list.Suggestions().ItemHeight() + 2, rc.Height()) << "eight rows and the frame";
        EXPECT_EQ(rcEdit.bottom, rc.top);

        // The scroll bar: as wide as the system's at this DPI, stopping a
        // scroll bar's height above the bottom, where the grip is.
        CRect rcBar;
        m_list.m_wndScrollBar.GetWindowRect(rcBar);
        CRect rcClient;
        m_list.GetClientRect(rcClient);
        m_list.ClientToScreen(rcClient);
        EXPECT_EQ(SystemMetricAt(SM_CXVSCROLL, nDpi), rcBar.Width());
        EXPECT_EQ(rcClient.bottom - SystemMetricAt(SM_CYHSCROLL, nDpi), rcBar.bottom);

        // The grip: the corner that sizes the window is the system's square,
        // and its stripes reach across the whole of it.
        int nCorner = SystemMetricAt(SM_CXVSCROLL, nDpi);
        POINT ptIn{rc.right - nCorner, rc.bottom - 1};
        POINT ptOut{rc.right - nCorner - 1, rc.bottom - 1};
        EXPECT_EQ(HTBOTTOMRIGHT, m_list.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptIn.x, ptIn.y)));
        EXPECT_EQ(HTCLIENT, m_list.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptOut.x, ptOut.y)));
        CRect rcInside;
        m_list.GetClientRect(rcInside);
        int xGrip = rcInside.right - SystemMetricAt(SM_CXHSCROLL, nDpi);
        const COLORREF cycle[4] = {::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_BTNFACE),
                                   ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW)};
        for (int i = 0; xGrip + i < rcInside.right; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cycle[i % 4], PixelAt(xGrip + i, rcInside.bottom - 1));
        }

        // The smallest size the user can drag it to.
        MINMAXINFO mmi{};
        m_list.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        EXPECT_EQ(SystemMetricAt(SM_CYFRAME, nDpi) + 2 * SystemMetricAt(SM_CYHSCROLL, nDpi) +
                      SystemMetricAt(SM_CXHTHUMB, nDpi),
                  mmi.ptMinTrackSize.y);
    }

    CWnd& m_host = SuiteHost("Display scaling test", 60, 60);
    CMessageBoxRecorder m_boxes;
    CWnd m_edit;
    CAutoCompleteList m_list;
};

TEST_F(ScaledDropdown, FollowsItsWindowToAMonitorOfAnotherDpi)
{
    if (DpiOfThisRun() != 0)
        GTEST_SKIP() << "run by the test at the system's own DPI";
    UINT nSystemDpi = DpiOfWindow(m_list);
    for (UINT nDpi : {144u, 192u, nSystemDpi}) {
        SCOPED_TRACE(nDpi);
        RECT rcSuggested{};
        m_list.SendMessage(WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), reinterpret_cast<LPARAM>(&rcSuggested));
        ExpectScaledTo(nDpi);
    }
}

TEST_F(ScaledDropdown, TakesTheDpiOfTheSystemItStartsOn)
{
    UINT nDpi = DpiOfThisRun();
    if (nDpi == 0)
        GTEST_SKIP() << "runs at a DPI the registry sets (DisplayScaling)";
    ASSERT_EQ(nDpi, DpiOfWindow(m_list)) << "Wine did not take LogPixels";
    ExpectScaledTo(nDpi);
}

// Sets Wine's DPI (LogPixels of HKCU\Control Panel\Desktop, which a program
// reads when it starts) for the life of the object, then puts back what was.
class CSystemDpi {
public:
    explicit CSystemDpi()
    {
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                          &m_hKey, nullptr);
        DWORD cb = sizeof m_dwOld;
        m_bHadValue = ::RegQueryValueExW(m_hKey, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&m_dwOld),
                                         &cb) == ERROR_SUCCESS;
    }
    ~CSystemDpi()
    {
        if (m_bHadValue)
            Set(m_dwOld);
        else
            ::RegDeleteValueW(m_hKey, L"LogPixels");
        ::RegCloseKey(m_hKey);
    }
    CSystemDpi(const CSystemDpi&) = delete;
    CSystemDpi& operator=(const CSystemDpi&) = delete;

    bool Set(DWORD dwDpi)
    {
        return ::RegSetValueExW(m_hKey, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwDpi),
                                sizeof dwDpi) == ERROR_SUCCESS;
    }

private:
    HKEY m_hKey = nullptr;
    DWORD m_dwOld = 0;
    bool m_bHadValue = false;
};

// Runs this program's ScaledDropdown tests again at a DPI; its exit code.
DWORD RunAtDpi(UINT nDpi)
{
    wchar_t szExe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    std::wstring strCommand = L"\"" + std::wstring(szExe) + L"\" --gtest_filter=ScaledDropdown.TakesTheDpi*";
    ::SetEnvironmentVariableW(L"ENTRY_TEST_DPI", std::to_wstring(nDpi).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    BOOL bStarted = ::CreateProcessW(szExe, strCommand.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableW(L"ENTRY_TEST_DPI", nullptr);
    if (!bStarted)
        return DWORD(-1);
    DWORD dwExit = DWORD(-2);
    if (::WaitForSingleObject(pi.hProcess, 40000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &dwExit);
    else
        ::TerminateProcess(pi.hProcess, 3);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return dwExit;
}

TEST(DisplayScaling, DropdownAtEachDpiOfTheSystem)
{
    if (DpiOfThisRun() != 0)
        GTEST_SKIP();
    CSystemDpi dpi;
    for (UINT nDpi : kDpis) {
        SCOPED_TRACE(nDpi);
        ASSERT_TRUE(dpi.Set(nDpi));
        EXPECT_EQ(0u, RunAtDpi(nDpi)) << "the run at this DPI failed (its report is above)";
    }
}

} // namespace
