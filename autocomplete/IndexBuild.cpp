/*
 * Passes jobs between the list's thread and one worker. Start makes a job, TakeCopies fills it and
 * queues it with the last share, Work runs it, and bDone publishes its results to IsDone and Wait.
 * Abandon and Release put jobs on a second list, which the worker deletes. The mutex guards the
 * two job pointers and the stop flag.
 */
#include "autocomplete/IndexBuild.h"

#include "platform/PackedStrings.h"

#include <algorithm>
#include <atomic>
#include <utility>

struct CIndexBuild::Job {
    // Copies of the search list's first nSource entries when the build
    // started, taken a share at a time by the list's thread.
    std::vector<CString> source;
    size_t nSource = 0;
    unsigned long long nChanges = 0;
    bool bGrams = false;
    bool bGroup = false;
    std::vector<CString> released; // entries of an index that no longer belongs to the list
    CFirstByteGroups groups;
    CIndexParts parts;
    std::vector<uint32_t> rank;
    bool bHandedOver = false;
    // A plain bool, written by Run and read by Wait only after bDone is seen.
    bool bMade = false;
    std::atomic<bool> bCancel{false};
    std::atomic<bool> bDone{false};
    Job* pNextReleased = nullptr;

    void Run() noexcept
    {
        try {
            // These are freed even when the build is already cancelled.
            std::vector<CString>().swap(released);
            bMade = !bCancel.load(std::memory_order_relaxed) &&
                    CIndexParts::Make(source.data(), uint32_t(source.size()), bGrams, parts, rank, bCancel,
                                      bGroup ? &groups : nullptr);
        } catch (...) { // out of memory: the list's thread builds it, or fails, itself
            bMade = false;
        }
    }
};

CIndexBuild::CIndexBuild() = default;

CIndexBuild::~CIndexBuild()
{
    Abandon();
    {
        // Set under the lock, so that the worker cannot miss it between its check and its wait.
        // Work looks at the flag last, so jobs let go are freed before the join.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable())
        m_worker.join();
    Free(m_pReleased); // what no worker was there to free
}

void CIndexBuild::Start(const CStringArray& arrSearch, bool bGrams, bool bGroup, std::vector<CString>& released)
{
    Abandon();
    auto pJob = std::make_unique<Job>();
    pJob->nSource = size_t(arrSearch.GetSize());
    pJob->source.reserve(pJob->nSource);
    pJob->nChanges = arrSearch.GetChangeCount();
    pJob->bGrams = bGrams;
    pJob->bGroup = bGroup;
    pJob->released.swap(released);
    m_pJob = std::move(pJob);
}

bool CIndexBuild::IsOf(const CStringArray& arrSearch, bool bGrams) const noexcept
{
    return m_pJob && m_pJob->nChanges == arrSearch.GetChangeCount() && m_pJob->bGrams == bGrams;
}

// Needs a started build and a list unchanged since Start, as it reads by index up to nSource. With
// 2500 entries and a share of 1000 the third call takes 500 and hands over; an empty list is
// handed over by its first call.
void CIndexBuild::TakeCopies(const CStringArray& arrSearch, size_t nShare)
{
    Job& job = *m_pJob;
    // The worker may be reading source by now, so it must not be resized.
    if (job.bHandedOver)
        return;
    size_t nFrom = job.source.size();
    size_t nTo = nFrom + std::min(nShare, job.nSource - nFrom);
    const CString* texts = arrSearch.GetData();
    std::vector<const CString*> share(nTo - nFrom);
    for (size_t i = nFrom; i < nTo; ++i)
        share[i - nFrom] = &texts[i];
    job.source.resize(nTo);
    CPackedStrings::ShareMany(share.data(), share.size(), job.source.data() + nFrom);
    if (nTo == job.nSource)
        HandOver();
}

bool CIndexBuild::IsHandedOver() const noexcept
{
    return m_pJob && m_pJob->bHandedOver;
}

bool CIndexBuild::IsDone() const noexcept
{
    return m_pJob && m_pJob->bDone.load(std::memory_order_acquire);
}

void CIndexBuild::HandOver()
{
    Job* pJob = m_pJob.get();
    pJob->bHandedOver = true;
    if (!StartWorker()) { // no thread to be had: here, then
        pJob->Run();
        pJob->bDone.store(true, std::memory_order_release);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pQueued = pJob;
    }
    m_wake.notify_one();
}

// Both pointers lead into the job, so they hold only until Abandon, or a new Start, lets it go.
CIndexParts* CIndexBuild::Wait(const std::vector<uint32_t>*& pRank)
{
    Job& job = *m_pJob;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [&] { return job.bDone.load(std::memory_order_acquire); });
    }
    pRank = &job.rank;
    return job.bMade ? &job.parts : nullptr;
}

unsigned long long CIndexBuild::GetChangeCount() const noexcept
{
    return m_pJob->nChanges;
}

size_t CIndexBuild::GetSourceCount() const noexcept
{
    return m_pJob->nSource;
}

const CFirstByteGroups* CIndexBuild::Groups(const CStringArray& arrSearch) const noexcept
{
    if (!m_pJob || !m_pJob->groups.IsGrouped() || m_pJob->nChanges != arrSearch.GetChangeCount())
        return nullptr;
    return &m_pJob->groups;
}

void CIndexBuild::Abandon() noexcept
{
    if (!m_pJob)
        return;
    Job* pJob = m_pJob.release();
    // Relaxed is enough, since the flag only asks the build to stop and publishes no data.
    pJob->bCancel.store(true, std::memory_order_relaxed);
    LetGo(pJob);
}

// The job is only a carrier here: it is never run, and deleting it frees the entries.
void CIndexBuild::Release(std::vector<CString>& entries) noexcept
{
    Job* pJob = nullptr;
    try {
        pJob = new Job;
    } catch (...) { // no memory for a job: freed here, then
        std::vector<CString>().swap(entries);
        return;
    }
    pJob->released.swap(entries);
    LetGo(pJob);
}

// A job still queued is taken off first, or the worker could run it after deleting it. One already
// running is just listed: the same thread runs and frees, so it is deleted only after Run returns.
void CIndexBuild::LetGo(Job* pJob) noexcept
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pQueued == pJob)
            m_pQueued = nullptr;
        pJob->pNextReleased = m_pReleased;
        m_pReleased = pJob;
    }
    if (StartWorker()) {
        m_wake.notify_one();
        return;
    }
    // No worker, so nothing runs: here, then.
    std::lock_guard<std::mutex> lock(m_mutex);
    Free(std::exchange(m_pReleased, nullptr));
}

// A failed start leaves m_worker not joinable, so the next call tries again.
bool CIndexBuild::StartWorker() noexcept
{
    if (m_worker.joinable())
        return true;
    try {
        m_worker = std::thread([this] { Work(); });
        return true;
    } catch (...) {
        return false;
    }
}

// Running comes before freeing, and freeing before the stop. The lock is dropped for both, so that
// the list's thread can queue or let go of jobs meanwhile.
void CIndexBuild::Work() noexcept
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (Job* pJob = std::exchange(m_pQueued, nullptr)) {
            lock.unlock();
            pJob->Run();
            lock.lock();
            // Stored under the lock, so that Wait cannot find it false and then miss the notice.
            pJob->bDone.store(true, std::memory_order_release);
            m_finished.notify_all();
        } else if (Job* pReleased = std::exchange(m_pReleased, nullptr)) {
            lock.unlock();
            Free(pReleased);
            lock.lock();
        } else if (m_bStop) {
            return;
        } else {
            m_wake.wait(lock);
        }
    }
}

void CIndexBuild::Free(Job* pJobs) noexcept
{
    // The link to the next job is read before this one is deleted.
    while (pJobs)
        delete std::exchange(pJobs, pJobs->pNextReleased);
}
