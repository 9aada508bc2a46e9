// CListWatch: the thread that keeps the boxes in step with what other copies
// of the tool store in the folder, on this computer or on another one that
// shares it. Once started it first merges what earlier sessions left in the
// lists' journals and .unsaved files (CEntryWorkflow::MergeLeftovers), then
// looks again whenever the folder changes and at least every second, where
// no change notification comes (CEntryWorkflow::PollChanges). When there is
// something to take in or to tell, it calls onChanged on its own thread:
// the dialog posts itself a message, and takes the changes in on the UI
// thread, between keystrokes. A failure that escapes a look is told through
// the workflow's texts (once), and the watching goes on.
#pragma once

#include "app/EntryWorkflow.h"
#include "platform/FolderWatch.h"

#include <functional>
#include <thread>

class CListWatch {
public:
    CListWatch(CEntryWorkflow& workflow, std::function<void()> onChanged);
    ~CListWatch();
    CListWatch(const CListWatch&) = delete;
    CListWatch& operator=(const CListWatch&) = delete;

    void Start();
    // Returns once the thread has ended (after the look it is at).
    void Stop();

    // The longest time between two looks.
    static constexpr int kLookAgainMs = 1000;

private:
    void Run();

    CEntryWorkflow& m_workflow;
    std::function<void()> m_onChanged;
    CFolderWatch m_folder;
    std::thread m_thread;
};
