// The system's own words for an error code (GetLastError() under Windows,
// errno elsewhere), and the file error cause that the code stands for.
#pragma once

#include "platform/String.h"

CString OsErrorText(LONG lOsError);
int FileCauseFromOsError(LONG lOsError);
LONG LastOsError();
