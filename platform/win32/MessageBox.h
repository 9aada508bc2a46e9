// The framework's message box, the hook by which tests replace it, and the
// report of an exception that reached a callback boundary (a window
// procedure, a dialog procedure, the program entry). Every message the
// operator sees goes through AfxMessageBox, captioned with the
// application's name.
#pragma once

#include "platform/String.h"

#include <windows.h>

#include <string>

// The framework's message box, owned by the thread's active window. The
// UTF-16 form shows what code page 1250 cannot hold (a refused character).
// A question (MB_YESNO) answers "Da" or "Ne" on every system language.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(const std::wstring& strText, UINT nType = MB_OK);
// Tests replace the message box with a recorder; returns the previous hook.
using AfxMessageBoxHook = int (*)(const std::wstring& strText, UINT nType);
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook pfnHook);
// Reports the exception being handled in a message box; call from catch (...).
void AfxReportCurrentException() noexcept;
