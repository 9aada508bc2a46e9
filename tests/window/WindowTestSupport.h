// Helpers of the window tests: a host window for a suite's controls, run
// the thread's messages for a while or until something holds, and drive
// the real mouse (SendInput), which Wine
// delivers as ordinary input messages.
#pragma once

#include "tests/ArrayStrings.h"
#include "platform/win32/Wnd.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Dispatches messages until the condition holds or the time is up; returns
// the condition's last value.
bool PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs);
void PumpFor(DWORD dwMs);

// Creates a test suite's host window, 400 x 300 at (x, y), visible and in
// the foreground. A suite makes one and keeps it until the process ends:
// under Wine without a window manager, hiding or destroying the active
// window waits two seconds.
BOOL CreateTestHost(CWnd& host, LPCSTR pszTitle, int x, int y);

// The colour of one pixel of a window's client area, painted first.
COLORREF PaintedPixel(CWnd& wnd, int x, int y);

// A window's text up to its first NUL.
std::string WindowText(const CWnd& wnd);
// An edit control's selection (EM_GETSEL): start and end.
std::pair<int, int> EditSelection(HWND hEdit);

// Moves the pointer to a screen point.
void MouseMoveTo(POINT pt);
// Presses and releases a button at a screen point; both events are queued
// at once, so a modal loop the press starts (sizing) also sees the release.
void MouseClickAt(POINT pt, bool bRightButton = false);
// Presses at one screen point, moves to another and releases there.
void MouseDrag(POINT ptFrom, POINT ptTo);
