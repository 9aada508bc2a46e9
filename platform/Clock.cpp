/*
 * Formats the time that crt::time64 or a test's function gives, and mixes the system's time,
 * process number and a counter into UniqueNumber.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace {

int64_t (*g_pfnNowForTesting)() = nullptr;

} // namespace

uint64_t UniqueNumber()
{
    // Atomic, so two threads calling within one clock tick still mix in different counts.
    static std::atomic<uint64_t> s_nCount{0};
    // splitmix64 spreads the three over all bits.
    uint64_t n = os::FineTime() ^ (os::ProcessNumber() << 40) ^ (++s_nCount << 20);
    n += 0x9E3779B97F4A7C15ULL;
    n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9ULL;
    n = (n ^ (n >> 27)) * 0x94D049BB133111EBULL;
    n ^= n >> 31;
    return n ? n : 1;
}

void SetClockForTesting(int64_t (*pfnNow)())
{
    g_pfnNowForTesting = pfnNow;
}

CString FormatLocalTime(int64_t t, const char* pszPattern)
{
    struct tm tmLocal = {};
    if (!crt::localtime64(t, &tmLocal))
        return CString("Invalid DateTime");
    char szBuffer[128];
    // strftime returns 0 when the text and its terminator exceed 128 bytes, so the result is then
    // empty.
    size_t n = std::strftime(szBuffer, sizeof szBuffer, pszPattern, &tmLocal);
    return CString(szBuffer, int(n));
}

int64_t CurrentTime()
{
    return g_pfnNowForTesting ? g_pfnNowForTesting() : crt::time64();
}

CString FormatCurrentTime(const char* pszPattern)
{
    return FormatLocalTime(CurrentTime(), pszPattern);
}
