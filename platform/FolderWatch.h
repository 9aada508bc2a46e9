// CFolderWatch: waits for a change in a folder (a file created, written,
// renamed or removed there, by any program on any computer that shares the
// folder), for a time, or until another thread stops it. Windows tells it
// through its change notifications (FindFirstChangeNotification, which also
// reach across a network share), Linux through inotify. Where the system
// gives none for the folder, every wait simply lasts its time, so a caller
// that looks again after each wait still sees every change, only later.
#pragma once

#include "platform/String.h"

#include <memory>

class CFolderWatch {
public:
    enum class Wake { changed, timedOut, stopped };

    // pszFolder: the folder to watch ("." for the working folder).
    explicit CFolderWatch(LPCTSTR pszFolder);
    ~CFolderWatch();
    CFolderWatch(const CFolderWatch&) = delete;
    CFolderWatch& operator=(const CFolderWatch&) = delete;

    // Returns when the folder changed since the last wait, or after nTimeoutMs,
    // or at once once Stop was called. Several changes may come as one.
    Wake Wait(int nTimeoutMs);
    // From any thread: ends the wait that runs and every later one.
    void Stop();
    // false when the system gives no notifications for the folder.
    bool IsNotifying() const noexcept;

private:
    struct System;
    std::unique_ptr<System> m_system;
};
