/*
 * Supplies the time and process functions of Clock.h from the Windows runtime and system calls.
 */
#include "platform/Clock.h"

#include <ctime>
#include <windows.h>

namespace crt {

int64_t time64()
{
    return int64_t(::_time64(nullptr));
}

bool localtime64(int64_t t, struct tm* pTm)
{
    __time64_t tt = __time64_t(t);
    return ::_localtime64_s(pTm, &tt) == 0;
}

} // namespace crt

namespace os {

uint64_t FineTime()
{
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    // Joins the two halves into one count of 100-nanosecond units.
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

uint64_t ProcessNumber()
{
    return ::GetCurrentProcessId();
}

} // namespace os
