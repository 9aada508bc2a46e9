// CIndexBuild: a build of the suggestion index on a worker thread, so that
// no keystroke waits for it. It starts from copies of the search list's
// strings, which the list's thread takes a share at a time and then hands
// over to the worker; until the parts are made, the list's thread may read
// the copies grouped by their first letter (CFirstByteGroups), which the
// worker makes first. A build that is let go (taken, or overtaken by a
// change of the list) is cancelled, and the worker frees it too: its
// copies may hold the last references to a million buffers.
//
// The object owns one worker thread, started with the first build it hands
// over or lets go, which runs the builds and frees them one after another.
// The destructor cancels the build, lets the worker free what it holds and
// joins it.
#pragma once

#include "autocomplete/FirstByteGroups.h"
#include "autocomplete/IndexParts.h"
#include "platform/StringArray.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CIndexBuild {
public:
    CIndexBuild();
    CIndexBuild(const CIndexBuild&) = delete;
    CIndexBuild& operator=(const CIndexBuild&) = delete;
    ~CIndexBuild();

    // Starts a build of the search list as it is now (its entries and its
    // change count), with a CGramIndex when bGrams, its copies grouped by
    // first letter first when bGroup. The worker lets go of the entries in
    // released (swapped out) before it starts. Lets go of an earlier build.
    void Start(const CStringArray& arrSearch, bool bGrams, bool bGroup, std::vector<CString>& released);
    // Whether a build is started and not let go.
    bool IsStarted() const noexcept { return m_pJob != nullptr; }
    // Whether the build is of the search list as it is now, and has a
    // CGramIndex as bGrams says.
    bool IsOf(const CStringArray& arrSearch, bool bGrams) const noexcept;
    // Takes up to nShare more copies; with the last, the worker has the build.
    void TakeCopies(const CStringArray& arrSearch, size_t nShare);
    bool IsHandedOver() const noexcept;
    // Whether the worker is done with the build (made or not).
    bool IsDone() const noexcept;
    // Waits until the worker is done with the build, which must be handed
    // over: the parts it made, and in rank where each copy stands in them;
    // nullptr when the build failed.
    CIndexParts* Wait(const std::vector<uint32_t>*& pRank);
    // What the build started from: the list's change count and its size.
    unsigned long long GetChangeCount() const noexcept;
    size_t GetSourceCount() const noexcept;
    // The copies grouped by first letter, once they are, while the build is
    // of the search list as it is now; nullptr otherwise.
    const CFirstByteGroups* Groups(const CStringArray& arrSearch) const noexcept;
    // Lets the build go, finished or not.
    void Abandon() noexcept;
    // Has the worker free the entries (swapped out).
    void Release(std::vector<CString>& entries) noexcept;

private:
    struct Job;

    void HandOver();
    // Lets the job go, to be freed on the worker.
    void LetGo(Job* pJob) noexcept;
    // Starts the worker unless it runs; false when no thread is to be had.
    bool StartWorker() noexcept;
    // The worker's loop: runs the job handed over, frees the jobs let go,
    // until it is told to stop.
    void Work() noexcept;
    static void Free(Job* pJobs) noexcept;

    std::unique_ptr<Job> m_pJob; // the build started, until it is let go

    std::mutex m_mutex;
    std::condition_variable m_wake;     // for the worker: a job to run or free, or the stop
    std::condition_variable m_finished; // for the list's thread: a job is done
    Job* m_pQueued = nullptr;           // handed over, not yet run
    Job* m_pReleased = nullptr;         // let go, to be freed (a list)
    bool m_bStop = false;
    std::thread m_worker;
};
