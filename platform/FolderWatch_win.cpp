// CFolderWatch under Windows: a change notification handle and an event
// that Stop sets, waited for together.
#include "platform/FolderWatch.h"

#include "platform/WideText.h"

#include <windows.h>

struct CFolderWatch::System {
    HANDLE hChange = INVALID_HANDLE_VALUE;
    HANDLE hStop = nullptr;
};

CFolderWatch::CFolderWatch(LPCTSTR pszFolder) : m_system(std::make_unique<System>())
{
    m_system->hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The size and the time of the last write change with every record
    // written; names change when a list is replaced.
    m_system->hChange = FindFirstChangeNotificationW(ToWide(pszFolder).c_str(), FALSE,
                                                     FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                                         FILE_NOTIFY_CHANGE_LAST_WRITE);
}

CFolderWatch::~CFolderWatch()
{
    if (m_system->hChange != INVALID_HANDLE_VALUE)
        FindCloseChangeNotification(m_system->hChange);
    if (m_system->hStop)
        CloseHandle(m_system->hStop);
}

CFolderWatch::Wake CFolderWatch::Wait(int nTimeoutMs)
{
    HANDLE handles[2] = {m_system->hStop, m_system->hChange};
    DWORD nHandles = IsNotifying() ? 2 : 1;
    DWORD dwWoken = WaitForMultipleObjects(nHandles, handles, FALSE, DWORD(nTimeoutMs));
    if (dwWoken == WAIT_OBJECT_0)
        return Wake::stopped;
    if (dwWoken != WAIT_OBJECT_0 + 1)
        return Wake::timedOut;
    if (!FindNextChangeNotification(m_system->hChange)) {
        // The folder went away, or the share: from now on only the time.
        FindCloseChangeNotification(m_system->hChange);
        m_system->hChange = INVALID_HANDLE_VALUE;
    }
    return Wake::changed;
}

void CFolderWatch::Stop()
{
    SetEvent(m_system->hStop);
}

bool CFolderWatch::IsNotifying() const noexcept
{
    return m_system->hChange != INVALID_HANDLE_VALUE;
}
