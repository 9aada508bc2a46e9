// The folder where this account keeps a program's own data on this
// computer: under Windows %LOCALAPPDATA%\<name>, elsewhere
// $XDG_STATE_HOME/<name> (~/.local/state/<name> without it). The account can
// write there when the working folder cannot be written (a read-only or
// vanished network share), so what must outlive the session goes there then.
#pragma once

#include "platform/String.h"

// The folder's path, without a separator at its end; with bMake it is made
// when missing. Empty when there is no such folder (the variable is not
// set, the folder could not be made, or its path cannot be written in code
// page 1250 even in its short form).
CString AccountFolder(LPCTSTR pszName, bool bMake);
