// CFolderWatch under Linux: an inotify descriptor and a pipe that Stop
// writes to, waited for together with poll().
#include "platform/FolderWatch.h"

#include "platform/NativePath_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

struct CFolderWatch::System {
    int fdNotify = -1;
    int fdStop[2] = {-1, -1};
};

CFolderWatch::CFolderWatch(LPCTSTR pszFolder) : m_system(std::make_unique<System>())
{
    if (::pipe2(m_system->fdStop, O_CLOEXEC | O_NONBLOCK) != 0)
        m_system->fdStop[0] = m_system->fdStop[1] = -1;
    int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd >= 0 && ::inotify_add_watch(fd, NativePath(pszFolder),
                                       IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        ::close(fd);
        fd = -1;
    }
    m_system->fdNotify = fd;
}

CFolderWatch::~CFolderWatch()
{
    for (int fd : {m_system->fdNotify, m_system->fdStop[0], m_system->fdStop[1]})
        if (fd >= 0)
            ::close(fd);
}

CFolderWatch::Wake CFolderWatch::Wait(int nTimeoutMs)
{
    pollfd fds[2] = {{m_system->fdStop[0], POLLIN, 0}, {m_system->fdNotify, POLLIN, 0}};
    int n;
    do
        n = ::poll(fds, 2, nTimeoutMs);
    while (n < 0 && errno == EINTR);
    if (fds[0].revents & POLLIN)
        return Wake::stopped;
    if (n <= 0 || !(fds[1].revents & POLLIN))
        return Wake::timedOut;
    char buffer[4096];
    while (::read(m_system->fdNotify, buffer, sizeof buffer) > 0) {
        // Every event waiting is taken: they come as one change.
    }
    return Wake::changed;
}

void CFolderWatch::Stop()
{
    char ch = 1;
    if (::write(m_system->fdStop[1], &ch, 1) < 0) {
        // A full pipe is stopped already.
    }
}

bool CFolderWatch::IsNotifying() const noexcept
{
    return m_system->fdNotify >= 0;
}
