// Path completion on a directory of 100,000 files, measured under Wine with
// the performance counter: the keystroke that scans the directory and shows
// the first matches, the scan on its own, and a further keystroke inside the
// same directory, which must reuse the scan. Prints medians of a few runs.
// Usage: PathScanBench_win.exe [number of files | directory]
// Wine creates a file in time proportional to the files beside it (it looks
// for the name without regard to case in the whole directory), so 100,000
// files take the better part of an hour to make from here; a directory made
// beforehand from the shell is measured instead and left in place:
//   mkdir D && (cd D && seq -f 'song%06g.mp3' 0 99999 | xargs touch && touch a)
#include "autocomplete/AutoCompleteEdit.h"
#include "bench/WinBenchClock.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

// Opens the scan to the measurement.
class CBenchEdit : public CAutoCompleteEdit {
public:
    using CAutoCompleteEdit::ScanDirectory;
};

// Creates the directory with nFiles empty files and one more named "a".
std::string MakeDirectory(int nFiles)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    std::string strDir = std::string(szTemp) + "pathscan-bench-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(strDir.c_str(), nullptr);
    for (int i = 0; i <= nFiles; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof szName, i == nFiles ? "a" : "song%06d.mp3", i);
        HANDLE h = ::CreateFileA((strDir + "\\" + szName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot create %s\n", szName);
            std::exit(1);
        }
        ::CloseHandle(h);
    }
    return strDir;
}

void RemoveTree(const std::string& strDir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((strDir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileA((strDir + "\\" + fd.cFileName).c_str());
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(strDir.c_str());
}

// The bare enumeration that the scan rests on, for comparison.
int EnumerateOnly(const std::string& strDir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((strDir + "\\*.*").c_str(), &fd);
    int n = 0;
    if (h != INVALID_HANDLE_VALUE) {
        do
            ++n;
        while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    return n;
}

// Puts the text without its last character into the edit unfiltered, the
// caret at the end, then types the last character.
void TypeLast(CBenchEdit& edit, const std::string& strText)
{
    edit.m_bBusy = true;
    ::SetWindowTextA(edit, strText.substr(0, strText.size() - 1).c_str());
    edit.m_bBusy = false;
    ::SetFocus(edit);
    int n = int(strText.size());
    ::SendMessageA(edit, EM_SETSEL, n, n);
    ::SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(strText.back())), 0);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    DWORD dwAttributes = argc > 1 ? ::GetFileAttributesA(argv[1]) : INVALID_FILE_ATTRIBUTES;
    bool bGiven = dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
    std::string strDir;
    if (bGiven) {
        strDir = argv[1];
    } else {
        int nFiles = argc > 1 ? std::atoi(argv[1]) : 100000;
        double t0 = Now();
        strDir = MakeDirectory(nFiles);
        std::printf("created %d files in %s (%.0f ms)\n", nFiles + 1, strDir.c_str(), Now() - t0);
    }

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "Path scan benchmark", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 100, 500,
                  300, nullptr, nullptr);
    CBenchEdit edit;
    HWND hControl = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 460,
                                      22, host, HMENU(INT_PTR(1200)), nullptr, nullptr);
    edit.SubclassWindow(hControl);
    edit.Init();
    edit.SetMode(AC_MODE_PATH);

    std::string strText = strDir + "\\";
    std::vector<double> first, scan, further, enumerate;
    unsigned long long nFirstScans = 0, nFurtherScans = 0;
    for (int nRun = 0; nRun < kRuns; ++nRun) {
        // Forgetting the last directory makes the next keystroke read it again.
        edit.m_strLastDir.Empty();
        const CStringArray& arr = edit.m_wndList.Suggestions().m_arrSearch;
        unsigned long long nChanges = arr.GetChangeCount();
        double t = Now();
        TypeLast(edit, strText);
        first.push_back(Now() - t);
        nFirstScans += arr.GetChangeCount() - nChanges;

        // The further character names the file "a" in the same directory,
        // so the scan runs and its cache test must hold.
        nChanges = arr.GetChangeCount();
        t = Now();
        ::SendMessageA(edit, WM_CHAR, 'a', 0);
        further.push_back(Now() - t);
        nFurtherScans += arr.GetChangeCount() - nChanges;

        edit.m_strLastDir.Empty();
        t = Now();
        edit.ScanDirectory(strText.c_str());
        scan.push_back(Now() - t);

        t = Now();
        EnumerateOnly(strDir);
        enumerate.push_back(Now() - t);
    }
    std::printf("search list: %d entries, display list after the first keystroke: shown %d\n",
                int(edit.m_wndList.Suggestions().m_arrSearch.GetSize()), edit.m_wndList.IsWindowVisible() ? 1 : 0);
    std::printf("keystroke that scans and shows the first matches: median %.1f ms (%d runs)\n", Median(first), kRuns);
    std::printf("scan on its own:                                  median %.1f ms\n", Median(scan));
    std::printf("FindFirstFile/FindNextFile alone:                 median %.1f ms\n", Median(enumerate));
    std::printf("further keystroke in the same directory:          median %.2f ms\n", Median(further));
    std::printf("enumerations: %llu in %d first keystrokes, %llu in %d further ones\n", nFirstScans, kRuns,
                nFurtherScans, kRuns);

    edit.DestroyWindow();
    if (!bGiven)
        RemoveTree(strDir);
    return nFurtherScans == 0 ? 0 : 1;
}
