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
    if (m_workflow.MergeLeftovers())
        m_onChanged();
    while (m_folder.Wait(kLookAgainMs) != CFolderWatch::Wake::stopped)
        if (m_workflow.PollChanges())
            m_onChanged();
}
