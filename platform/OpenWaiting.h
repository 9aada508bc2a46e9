// Opening a file that another copy of the tool may hold for a moment (a
// list's .unsaved, the kept messages, the corrections' trail): the open is
// tried again while the file is held, until the wait runs out.
#pragma once

#include "platform/File.h"
#include "platform/RetryUntil.h"

#include <chrono>

// Opens the file as file.Open does, trying again every 10 ms for at most
// wait while another opener keeps it out (its share mode or a lock). Any
// other refusal (no such file, a link refused, no access) ends the wait at
// once. On FALSE, error holds the last refusal: a sharing or lock violation
// when the wait ran out.
BOOL OpenWaiting(CFile& file, LPCTSTR pszName, UINT nFlags, std::chrono::milliseconds wait, CFileException& error,
                 const CWaitClock& clock = CWaitClock::Steady());
