// What the shared-folder benchmarks measure on, natively and under Wine: a
// folder whose titles.txt holds nTitles titles, and two copies of the tool
// working in it, each with its workflow and its two boxes' suggestion lists
// (the same model the dropdowns use, without windows). The first copy's
// operator enters songs and types; the second stores changes, which the
// first takes in as its watcher would have it do.
#pragma once

#include "app/EntryWorkflow.h"
#include "app/ListWatch.h"
#include "bench/BenchTitles.h"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The boxes as the model behind each dropdown.
class CModelScreen : public IEntryScreen {
public:
    CModelScreen() : m_lists{CSuggestionList(m_view), CSuggestionList(m_view)} {}

    CString GetBoxText(Box box) override { return m_strText[box]; }
    void AddString(Box box, const CString& text) override { m_lists[box].AddString(text); }
    SuggestionRemoval RemoveString(Box box, const CString& text) override { return m_lists[box].RemoveString(text); }
    void RemoveStrings(Box box, const std::vector<CString>& texts) override { m_lists[box].RemoveStrings(texts); }
    const CStringArray& GetSearchList(Box box) override { return m_lists[box].m_arrSearch; }
    BOOL HasString(Box box, const CString& text) override { return m_lists[box].Contains(text); }
    void InsertHistoryRow(const CString&, const CString&, const CString&) override {}
    void UpdateHistoryRow(int, const CString&, const CString&) override {}
    void DeleteHistoryRow(int) override {}
    void FocusTitleBox() override {}

    CNoView m_view;
    CSuggestionList m_lists[2];
    CString m_strText[2];
};

// One copy of the tool, started in the working folder.
struct CBenchCopy {
    CModelScreen screen;
    CPlayLog playLog;
    CEntryWorkflow workflow{screen, playLog};

    CBenchCopy()
    {
        workflow.Start();
        workflow.LoadSuggestionFiles();
        for (CSuggestionList& list : screen.m_lists) {
            list.StartIndexNow();
            WaitForIndex(list);
        }
    }
    void Enter(const CString& strTitle, const CString& strPerformer)
    {
        screen.m_strText[IEntryScreen::titleBox] = strTitle;
        screen.m_strText[IEntryScreen::performerBox] = strPerformer;
        workflow.OnBnClickedEnter();
    }
    // A keystroke in the title box.
    void Type(const char* pszText)
    {
        CSuggestionList& list = screen.m_lists[IEntryScreen::titleBox];
        list.ShowMatches(pszText);
        list.EmptyDisplayList();
    }
};

class CSharedFolderScene {
public:
    explicit CSharedFolderScene(int nTitles)
        : m_nTitles(nTitles),
          m_folder(std::filesystem::temp_directory_path() / ("sharedbench-" + std::to_string(nTitles)))
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "titles.txt", std::ios::binary) << MakeTitleFile(nTitles);
        std::filesystem::current_path(m_folder);
        first = std::make_unique<CBenchCopy>();
        second = std::make_unique<CBenchCopy>();
    }
    ~CSharedFolderScene()
    {
        first.reset();
        second.reset();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    // A title of the list, the n-th one (wrapping).
    CString Title(int n) const
    {
        const CStringArray& titles = first->screen.GetSearchList(IEntryScreen::titleBox);
        return titles[INT_PTR(n % int(titles.GetSize()))];
    }

    const int m_nTitles;
    std::filesystem::path m_folder;
    std::unique_ptr<CBenchCopy> first;
    std::unique_ptr<CBenchCopy> second;
};

// How long after the second copy stored a new title the first copy's watcher
// (its own thread, as in the tool) had it ready to take in, nRuns times, in
// the milliseconds of now(); once more before them, untimed, while the
// watcher merges what earlier runs left (the start's merge of a list).
template <class Now>
std::vector<double> NoticeTimes(CSharedFolderScene& scene, int nRuns, Now now)
{
    std::mutex mutex;
    std::condition_variable called;
    bool bCalled = false;
    double tCalled = 0;
    CListWatch watch(scene.first->workflow, [&] {
        std::lock_guard lock(mutex);
        bCalled = true;
        tCalled = now();
        called.notify_all();
    });
    watch.Start();
    static int s_nTitle = 0;
    std::vector<double> times;
    for (int i = -1; i < nRuns; ++i) {
        scene.first->workflow.TakeInChanges();
        {
            std::lock_guard lock(mutex);
            bCalled = false;
        }
        double tStored = now();
        scene.second->Enter(CString(("Javljena pjesma " + std::to_string(++s_nTitle)).c_str()), "Izvo\360a\350");
        std::unique_lock lock(mutex);
        called.wait(lock, [&] { return bCalled; });
        if (i >= 0)
            times.push_back(tCalled - tStored);
    }
    watch.Stop();
    return times;
}
