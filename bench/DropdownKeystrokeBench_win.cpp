// A keystroke through the real box and its dropdown window under Wine, as
// the dialog's loop hands it on, measured with the performance counter: a
// letter that narrows the offers and the Backspace that widens them again
// while the dropdown shows (1,000,000 word titles), a letter and Backspace
// that leave the same 100,000 offers, and Down and Up. What the window adds
// to the suggestion list's own work (showing, placing, telling assistive
// technology) is in these figures; painting follows between keystrokes and
// is not. Prints medians. Needs a display (Xvfb). With "anywhere" the box
// offers the titles that hold the typed text anywhere, not only at the start.
// Usage: DropdownKeystrokeBench_win.exe [number of titles] [anywhere]
#include "autocomplete/AutoCompleteEdit.h"
#include "bench/BenchTitles.h"
#include "bench/WinBenchClock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kRuns = 21;

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A key as the dialog's loop hands it on: the box's PreTranslateMessage,
// then the control.
void Key(CAutoCompleteEdit& edit, UINT nMessage, WPARAM wParam)
{
    MSG msg = {edit, nMessage, wParam, 0, 0, {}};
    if (!edit.PreTranslateMessage(&msg))
        ::SendMessageW(edit, nMessage, wParam, 0);
}

// Medians of a pair of keystrokes, each undoing the other, after the
// messages that follow each (painting) were handled.
void MeasurePair(CAutoCompleteEdit& edit, const char* pszName, UINT nMessage1, WPARAM w1, UINT nMessage2, WPARAM w2)
{
    std::vector<double> first, second;
    for (int i = 0; i < kRuns; ++i) {
        double t = Now();
        Key(edit, nMessage1, w1);
        first.push_back(Now() - t);
        PumpMessages();
        t = Now();
        Key(edit, nMessage2, w2);
        second.push_back(Now() - t);
        PumpMessages();
    }
    std::printf("%-44s %8.3f ms  %8.3f ms  (%d offers)\n", pszName, Median(first), Median(second),
                edit.m_wndList.Suggestions().ItemCount());
}

// Types a text letter by letter into an empty box.
void TypeText(CAutoCompleteEdit& edit, const char* pszText)
{
    ::SetWindowTextW(edit, L"");
    for (const char* p = pszText; *p; ++p)
        Key(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(*p)));
    PumpMessages();
}

void Prepare(CAutoCompleteEdit& edit)
{
    edit.StartIndexNow();
    WaitForIndex(edit.m_wndList.Suggestions());
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int nTitles = argc > 1 ? std::atoi(argv[1]) : 1000000;
    bool bAnywhere = argc > 2 && std::strcmp(argv[2], "anywhere") == 0;

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "Dropdown keystroke benchmark", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100,
                  100, 500, 300, nullptr, nullptr);
    ::SetForegroundWindow(host);
    HWND hControl = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300,
                                      22, host, HMENU(INT_PTR(1200)), nullptr, nullptr);
    CAutoCompleteEdit edit;
    edit.SubclassWindow(hControl);
    edit.Init();
    DWORD dwMode = AC_MODE_WHOLE_TEXT;
    if (bAnywhere)
        dwMode |= AC_MODE_ANYWHERE;
    edit.SetMode(dwMode);
    ::SetFocus(edit);

    FillBenchList(edit.m_wndList.Suggestions(), kWordTitles, nTitles);
    Prepare(edit);
    std::printf("%d word titles, %s                   first       second\n", nTitles,
                bAnywhere ? "anywhere" : "at the start");
    TypeText(edit, "l");
    MeasurePair(edit, "'j' after 'l', then Backspace", WM_CHAR, 'j', WM_CHAR, VK_BACK);
    TypeText(edit, "s");
    MeasurePair(edit, "'v' after 's', then Backspace", WM_CHAR, 'v', WM_CHAR, VK_BACK);
    Key(edit, WM_KEYDOWN, VK_DOWN);
    MeasurePair(edit, "Down, then Up", WM_KEYDOWN, VK_DOWN, WM_KEYDOWN, VK_UP);

    // Titles that all go on past the typed text: the next letter keeps
    // every offer.
    TypeText(edit, "");
    CStringArray arrTitles;
    CString strTitle;
    for (int i = 0; i < 100000; ++i) {
        strTitle.Format("pjesma %06d", i);
        arrTitles.Add(strTitle);
    }
    edit.m_wndList.Suggestions().ReplaceSearchList(std::move(arrTitles));
    Prepare(edit);
    TypeText(edit, "pjesm");
    MeasurePair(edit, "'a' after 'pjesm' (same offers), Backspace", WM_CHAR, 'a', WM_CHAR, VK_BACK);

    edit.DestroyWindow();
    return 0;
}
