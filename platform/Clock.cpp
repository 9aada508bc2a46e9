#include "platform/Clock.h"

#include <ctime>

namespace {

int64_t (*g_pfnNowForTesting)() = nullptr;

} // namespace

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
