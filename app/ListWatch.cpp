#include "app/ListWatch.h"

CListWatch::CListWatch(CEntryWorkflow& workflow, std::function<void()> onChanged)
    : m_workflow(workflow), m_onChanged(std::move(onChanged)), m_folder(".")
{
}

CListWatch::~CListWatch()
{
    Stop();
}

void CListWatch::Start()
{
    if (!m_thread.joinable())
        m_thread = std::thread(&CListWatch::Run, this);
}

void CListWatch::Stop()
{
    if (!m_thread.joinable())
        return;
    m_folder.Stop();
    m_thread.join();
}

void CListWatch::Run()
{
    // What escapes a look (memory that ran out, a file error that nothing
    // below expected) would end the process: it is told, once, and the
    // watching goes on. What the operator enters does not depend on it.
    bool bMerged = false;
    bool bTold = false;
    for (;;) {
        try {
            if (!bMerged) {
                bMerged = true; // else at close
                if (m_workflow.MergeLeftovers())
                    m_onChanged();
            }
            while (m_folder.Wait(kLookAgainMs) != CFolderWatch::Wake::stopped)
                if (m_workflow.PollChanges())
                    m_onChanged();
            return;
        } catch (...) {
            if (!bTold) {
                bTold = true;
                m_workflow.TellWatchFailure(std::current_exception());
                m_onChanged();
            }
        }
    }
}
