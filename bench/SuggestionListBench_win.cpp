// The suggestion list and its file in the Windows build, measured under Wine
// with the performance counter, for comparison with the native
// SuggestionListBench and SuggestionFileBench: loading and saving a file of
// 1,000,000 titles, the first keystroke after loading and how long the index
// takes to be ready, keystrokes at the start of a title and anywhere on the
// three title sets (the suggestion list and the step-by-step reference),
// and one title added followed by the next keystroke. Every keystroke is
// measured once more with marks ignored (AC_MODE_IGNORE_MARKS), typed
// without them. Prints medians.
// Usage: SuggestionListBench_win.exe [number of titles]
#include "autocomplete/AutoCompleteModes.h"
#include "autocomplete/SuggestionList.h"
#include "bench/BenchTitles.h"
#include "bench/WinBenchClock.h"
#include "records/SuggestionFile.h"
#include "tests/autocomplete/ReferenceSuggestionList.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

CNoView g_view;

// Median in milliseconds of nRuns calls of f.
template <class F>
double MedianMs(int nRuns, F f)
{
    std::vector<double> v;
    for (int i = 0; i < nRuns; ++i) {
        double t = Now();
        f();
        v.push_back(Now() - t);
    }
    return Median(v);
}

// A list box as LoadSuggestionFile fills it.
template <class List>
struct ListBox {
    List& list;
    void AddString(CString text) { list.AddString(text); }
};

struct ArrayBox {
    CStringArray list;
    void AddString(CString text) { list.Add(std::move(text)); }
};

std::string WriteTitleFile(int nLines)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    std::string strPath = std::string(szTemp) + "listbench-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    std::string text = MakeTitleFile(nLines);
    std::FILE* f = std::fopen(strPath.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return strPath;
}

void Files(const std::string& strPath, int nLines)
{
    // The first load finds a fresh heap, as the program does when it starts.
    double load = MedianMs(3, [&] {
        ArrayBox box;
        LoadSuggestionFile(strPath.c_str(), box);
        if (box.list.GetSize() != nLines)
            std::printf("wrong number of lines: %d\n", int(box.list.GetSize()));
    });
    // A session's close: the list merged with its one new title.
    const std::vector<JournalEntry> added = {{JournalEntry::Change::added, "a title of this session"}};
    double save = MedianMs(3, [&] {
        if (SaveSuggestionFile(strPath.c_str(), added).outcome != SuggestionSave::saved)
            std::printf("the save failed\n");
    });
    std::printf("load %d lines:  %8.1f ms\nsave %d lines:  %8.1f ms\n", nLines, load, nLines, save);
}

// Loads the file into a fresh list, starts its index as the dialog does,
// and types one letter at once (before the worker has grouped the entries:
// the slowest case) and again 100 ms later (about when the window shows):
// the times of the start and the keystrokes, and of the wait until the
// index is ready.
void FirstKeystroke(const std::string& strPath)
{
    for (int nRun = 0; nRun < 3; ++nRun) {
        auto list = std::make_unique<CSuggestionList>(g_view);
        ListBox<CSuggestionList> box{*list};
        LoadSuggestionFile(strPath.c_str(), box);
        double t = Now();
        list->StartIndexNow();
        double start = Now() - t;
        t = Now();
        list->ShowMatches("l");
        double atOnce = Now() - t;
        ::Sleep(100);
        t = Now();
        list->ShowMatches("l");
        double first = Now() - t;
        t = Now();
        list->ShowMatches("lj");
        double second = Now() - t;
        // What the dropdown's idle time does.
        t = Now();
        WaitForIndex(*list);
        double ready = Now() - t;
        t = Now();
        list->ShowMatches("l");
        double indexed = Now() - t;
        std::printf("index started in %5.1f ms; keystroke at once %7.2f ms, 100 ms later %7.2f ms, the next one "
                    "%7.2f ms (%d matches); index ready %7.1f ms later, then the keystroke %7.2f ms\n",
                    start, atOnce, first, second, list->ItemCount(), ready, indexed);
    }
}

// The median of nRuns keystrokes; *pnMatches: how many entries they match.
template <class List>
double Keystroke(List& list, const char* pszText, int nMode, int nRuns, int* pnMatches = nullptr)
{
    list.SetMode(nMode);
    list.ShowMatches(pszText);
    WaitForIndex(list);
    if (pnMatches)
        *pnMatches = list.ItemCount();
    return MedianMs(nRuns, [&] {
        list.ShowMatches(pszText);
        list.EmptyDisplayList();
    });
}

void Keystrokes(int nSet, int nTitles)
{
    CSuggestionList ours(g_view);
    CReferenceSuggestionList reference(g_view);
    FillBenchList(ours, nSet, nTitles);
    FillBenchList(reference, nSet, nTitles);
    struct Case {
        std::string text;
        int nMode;
    };
    std::vector<Case> cases;
    if (nSet == kWordTitles) {
        for (const char* psz : kPrefixTexts)
            cases.push_back({psz, 0});
        cases.push_back({"ija", AC_MODE_ANYWHERE});
        cases.push_back({"\216IV", AC_MODE_ANYWHERE});
    }
    for (const std::string& text : AnywhereTexts(nSet))
        cases.push_back({text, AC_MODE_ANYWHERE});
    // Each once more with marks ignored, typed without them.
    for (size_t i = 0, n = cases.size(); i < n; ++i)
        cases.push_back({WithoutMarks(cases[i].text), cases[i].nMode | int(AC_MODE_IGNORE_MARKS)});
    for (const Case& c : cases) {
        int nMatches = 0;
        double a = Keystroke(ours, c.text.c_str(), c.nMode, 15, &nMatches);
        double b = Keystroke(reference, c.text.c_str(), c.nMode, 3);
        std::printf("%-9s %-8s %-5s %-9s %8.3f ms  reference %8.2f ms  %6.0fx  (%d matches)\n", TitleSetName(nSet),
                    c.nMode & AC_MODE_ANYWHERE ? "anywhere" : "prefix", c.text.c_str(),
                    c.nMode & AC_MODE_IGNORE_MARKS ? "no marks" : "", a, b, b / a, nMatches);
    }
    if (nSet != kWordTitles)
        return;
    CTitleGenerator gen(777);
    ours.SetMode(0);
    ours.ShowMatches("\001");
    const int nAdds = 20000;
    double t = Now();
    for (int i = 0; i < nAdds; ++i) {
        ours.AddString(gen.Title());
        ours.ShowMatches("\001");
    }
    std::printf("AddString and the next keystroke: %.2f us on average over %d\n", (Now() - t) * 1000.0 / nAdds, nAdds);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int nTitles = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::string strPath = WriteTitleFile(nTitles);
    Files(strPath, nTitles);
    FirstKeystroke(strPath);
    ::DeleteFileA(strPath.c_str());
    for (int nSet = 0; nSet < kTitleSetCount; ++nSet)
        Keystrokes(nSet, nTitles);
    return 0;
}
