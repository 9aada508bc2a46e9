#include "platform/Clock.h"

#include <ctime>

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
