// The system's own words for an error code (GetLastError() under Windows,
// errno elsewhere), and the file error cause that the code stands for.
#pragma once

#include "platform/FileException.h"

#if defined(_WIN32) && !defined(ERROR_STOPPED_ON_SYMLINK)
#define ERROR_STOPPED_ON_SYMLINK 681L // missing from mingw-w64's winerror.h
#endif

CString OsErrorText(LONG lOsError);
CFileException::Cause FileCauseFromOsError(LONG lOsError);
LONG LastOsError();
