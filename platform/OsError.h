// The system's own words for an error code (GetLastError() under Windows,
// errno elsewhere), and the file error cause that the code stands for.
#pragma once

#include "platform/FileException.h"

CString OsErrorText(LONG lOsError);
CFileException::Cause FileCauseFromOsError(LONG lOsError);
LONG LastOsError();
