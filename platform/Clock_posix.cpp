#include "platform/Clock.h"

#include <ctime>
#include <unistd.h>

namespace crt {

int64_t time64()
{
    return int64_t(::time(nullptr));
}

bool localtime64(int64_t t, struct tm* pTm)
{
    // The same range as the Windows runtime's _localtime64: years 1970 to 3000.
    if (t < 0 || t > 32535215999LL)
        return false;
    time_t tt = time_t(t);
    return ::localtime_r(&tt, pTm) != nullptr;
}

} // namespace crt

namespace os {

uint64_t FineTime()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

uint64_t ProcessNumber()
{
    return uint64_t(::getpid());
}

} // namespace os
