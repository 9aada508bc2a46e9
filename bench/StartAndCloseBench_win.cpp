// entry.exe itself under Wine, started in a folder whose titles.txt has 200
// or 1,000,000 generated titles: the time from the start until its window
// shows, the time from Esc (nothing typed, nothing changed) until the
// process has ended, and the process's peak working set after a few letters
// were typed and the dropdown showed. The sizes alternate from start to
// start, so that a busy machine slows both alike. Prints medians, and what
// the 1,000,000-title case adds to the 200-title one. Needs a display (Xvfb).
// On a display without a window manager (Xvfb) every exit of both sizes
// also holds some 2 s, while Wine waits in vain for one to withdraw the
// hidden dialog; the difference between the sizes is what the list adds.
// Usage: StartAndCloseBench_win.exe [title set: 0 words, 3 names, 4 tokens]
//        [starts per size] [path of entry.exe]
#include "res/resource.h"
#include "bench/BenchTitles.h"
#include "bench/WinBenchClock.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct CStarted {
    PROCESS_INFORMATION pi{};
    HWND hDialog = nullptr;
};

// The visible top-level windows of a process, but for one.
struct CWindowSearch {
    DWORD dwProcessId;
    HWND hExcept;
    HWND hFound;
};

BOOL CALLBACK FindVisible(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<CWindowSearch*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != pSearch->dwProcessId || hWnd == pSearch->hExcept || !::IsWindowVisible(hWnd))
        return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}

HWND VisibleWindowOf(DWORD dwProcessId, HWND hExcept = nullptr)
{
    CWindowSearch search{dwProcessId, hExcept, nullptr};
    ::EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

// The tool started last, ended when the benchmark fails.
HANDLE g_hTool = nullptr;

[[noreturn]] void Fail(const char* pszWhat)
{
    std::printf("failed: %s (error %lu)\n", pszWhat, ::GetLastError());
    if (g_hTool)
        ::TerminateProcess(g_hTool, 1);
    std::exit(1);
}

// Waits for a state of the other process; a minute without it is a failure.
template <class State>
void WaitFor(const char* pszWhat, State bHolds)
{
    const double tEnd = Now() + 60000;
    while (!bHolds()) {
        if (Now() > tEnd)
            Fail(pszWhat);
        ::Sleep(1);
    }
}

std::wstring Folder()
{
    wchar_t szTemp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, szTemp);
    return std::wstring(szTemp) + L"entry-start-bench-" + std::to_wstring(::GetCurrentProcessId());
}

// Empties the folder but for titles.txt (keep) or wholly.
void Clean(const std::wstring& strFolder, bool bKeepTitles)
{
    WIN32_FIND_DATAW fd;
    HANDLE hFind = ::FindFirstFileW((strFolder + L"\\*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring strName = fd.cFileName;
        if (strName == L"." || strName == L".." || (bKeepTitles && strName == L"titles.txt"))
            continue;
        ::DeleteFileW((strFolder + L"\\" + strName).c_str());
    } while (::FindNextFileW(hFind, &fd));
    ::FindClose(hFind);
}

// Writes titles.txt; returns its first title (at least two letters long).
std::wstring WriteTitles(const std::wstring& strFolder, int nSet, int nTitles)
{
    Clean(strFolder, false);
    CBenchTitles titles(nSet);
    std::string text, strFirst;
    for (int i = 0; i < nTitles; ++i) {
        const CString strTitle = titles.Next();
        if (strFirst.size() < 2)
            strFirst = strTitle.GetString();
        text += strTitle.GetString();
        text += "\r\n";
    }
    FILE* pFile = _wfopen((strFolder + L"\\titles.txt").c_str(), L"wb");
    if (!pFile || std::fwrite(text.data(), 1, text.size(), pFile) != text.size() || std::fclose(pFile) != 0)
        Fail("writing titles.txt");
    wchar_t szFirst[256] = {};
    ::MultiByteToWideChar(1250, 0, strFirst.c_str(), -1, szFirst, 256);
    return szFirst;
}

CStarted Start(const std::wstring& strEntry, const std::wstring& strFolder, double& msWindow)
{
    Clean(strFolder, true);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    CStarted started;
    std::wstring strCommand = L"\"" + strEntry + L"\"";
    const double t = Now();
    if (!::CreateProcessW(strEntry.c_str(), strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, strFolder.c_str(),
                          &si, &started.pi))
        Fail("starting entry.exe");
    g_hTool = started.pi.hProcess;
    WaitFor("the window", [&] { return (started.hDialog = VisibleWindowOf(started.pi.dwProcessId)) != nullptr; });
    msWindow = Now() - t;
    return started;
}

// A key as the keyboard gives it to the title box, through the tool's loop.
void Key(HWND hEdit, UINT nMessage, WPARAM wParam)
{
    if (!::PostMessageW(hEdit, nMessage, wParam, 0))
        Fail("posting a key");
}

// The text of a box of another process (GetWindowText would give only its
// window's caption).
std::wstring TextOf(HWND hWnd)
{
    wchar_t sz[64] = {};
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutW(hWnd, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(sz), SMTO_ABORTIFHUNG, 5000, &nResult);
    return sz;
}

// Esc, and the time until the process has ended.
double Close(CStarted& started, HWND hEdit)
{
    const double t = Now();
    Key(hEdit, WM_KEYDOWN, VK_ESCAPE);
    if (::WaitForSingleObject(started.pi.hProcess, 60000) != WAIT_OBJECT_0)
        Fail("the end of entry.exe");
    const double ms = Now() - t;
    g_hTool = nullptr;
    ::CloseHandle(started.pi.hThread);
    ::CloseHandle(started.pi.hProcess);
    return ms;
}

// Types the first two letters of a title of the list into the title box,
// waiting for the dropdown after each, then Backspace, waits for it again,
// and reads the peak working set.
double PeakAfterTyping(CStarted& started, HWND hEdit, const std::wstring& strTitle)
{
    auto dropdownShows = [&] { return VisibleWindowOf(started.pi.dwProcessId, started.hDialog) != nullptr; };
    for (size_t n = 1; n <= 2; ++n) {
        Key(hEdit, WM_CHAR, strTitle[n - 1]);
        WaitFor("the dropdown", [&] { return TextOf(hEdit) == strTitle.substr(0, n) && dropdownShows(); });
    }
    Key(hEdit, WM_CHAR, VK_BACK);
    WaitFor("the dropdown after Backspace", [&] { return TextOf(hEdit) == strTitle.substr(0, 1) && dropdownShows(); });
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!::GetProcessMemoryInfo(started.pi.hProcess, &pmc, sizeof pmc))
        Fail("reading the peak working set");
    // The first Esc hides the dropdown, the second one closes the tool.
    Key(hEdit, WM_KEYDOWN, VK_ESCAPE);
    WaitFor("the dropdown to hide", [&] { return !dropdownShows(); });
    return double(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

std::wstring EntryPath(int argc, char** argv)
{
    if (argc > 3) {
        const std::string strArg = argv[3];
        return std::wstring(strArg.begin(), strArg.end());
    }
    // build/<preset>/bench/this.exe: build/<preset>/app/entry.exe
    wchar_t szPath[MAX_PATH];
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    std::wstring strPath = szPath;
    strPath.resize(strPath.find_last_of(L'\\'));
    strPath.resize(strPath.find_last_of(L'\\'));
    return strPath + L"\\app\\entry.exe";
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int nSet = argc > 1 ? std::atoi(argv[1]) : kWordTitles;
    const int nRuns = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 7;
    const std::wstring strEntry = EntryPath(argc, argv);
    const std::wstring strFolder = Folder();
    const int sizes[] = {200, 1000000};
    std::wstring folders[2], firstTitles[2];
    long long fileBytes[2] = {};
    for (int k = 0; k < 2; ++k) {
        folders[k] = strFolder + L"-" + std::to_wstring(sizes[k]);
        ::CreateDirectoryW(folders[k].c_str(), nullptr);
        firstTitles[k] = WriteTitles(folders[k], nSet, sizes[k]);
        WIN32_FILE_ATTRIBUTE_DATA fad;
        if (::GetFileAttributesExW((folders[k] + L"\\titles.txt").c_str(), GetFileExInfoStandard, &fad))
            fileBytes[k] = (static_cast<long long>(fad.nFileSizeHigh) << 32) | fad.nFileSizeLow;
    }

    std::vector<double> windows[2], closes[2];
    double peaks[2] = {};
    for (int i = 0; i <= nRuns; ++i) {
        for (int k = 0; k < 2; ++k) {
            double msWindow = 0;
            CStarted started = Start(strEntry, folders[k], msWindow);
            HWND hEdit = ::GetDlgItem(started.hDialog, IDC_TITLE_EDIT);
            if (!hEdit)
                Fail("finding the title box");
            // The last start of each size types; the others close at once.
            if (i == nRuns) {
                peaks[k] = PeakAfterTyping(started, hEdit, firstTitles[k]);
                Close(started, hEdit);
                continue;
            }
            windows[k].push_back(msWindow);
            closes[k].push_back(Close(started, hEdit));
        }
    }
    std::printf("entry.exe, %s titles, medians of %d starts      start to window   Esc to exit   peak memory "
                "after typing (one start)\n",
                TitleSetName(nSet), nRuns);
    for (int k = 0; k < 2; ++k)
        std::printf("%8d titles (titles.txt %7.1f MB)              %9.1f ms   %9.1f ms   %9.1f MB\n", sizes[k],
                    double(fileBytes[k]) / (1024.0 * 1024.0), Median(windows[k]), Median(closes[k]), peaks[k]);
    const double nListMB = double(fileBytes[1] - fileBytes[0]) / (1024.0 * 1024.0);
    const double nPeakMB = peaks[1] - peaks[0];
    std::printf("1000000 over 200                                          %+9.1f ms   %+9.1f ms   %+9.1f MB "
                "(%.1fx the list's bytes)\n",
                Median(windows[1]) - Median(windows[0]), Median(closes[1]) - Median(closes[0]), nPeakMB,
                nPeakMB / nListMB);
    for (const std::wstring& strPath : folders) {
        Clean(strPath, false);
        ::RemoveDirectoryW(strPath.c_str());
    }
    return 0;
}
