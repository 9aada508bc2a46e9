// The clock: the current time in whole seconds (_time64) and its local
// calendar form formatted with strftime patterns. A time that cannot be
// converted to local time formats as "Invalid DateTime".
#pragma once

#include "platform/String.h"

#include <cstdint>

namespace crt {

int64_t time64();
// FALSE when the time lies outside what the local-time conversion accepts.
bool localtime64(int64_t t, struct tm* pTm);

} // namespace crt

namespace os {

// The system's time in its finest unit, and this process's number.
uint64_t FineTime();
uint64_t ProcessNumber();

} // namespace os

// The local time t formatted with a strftime pattern; "Invalid DateTime"
// when t cannot be converted. An empty result stays empty.
CString FormatLocalTime(int64_t t, const char* pszPattern);

// The current time in whole seconds: the system clock, or the one a test set.
int64_t CurrentTime();

// The current time formatted with a strftime pattern.
CString FormatCurrentTime(const char* pszPattern);

// A number that no other process, on this computer or another one, gets at
// the same moment: the system's finest time mixed with the process's number
// and a count. Never 0.
uint64_t UniqueNumber();

// Tests fix the clock here; nullptr returns to the system clock.
void SetClockForTesting(int64_t (*pfnNow)());
