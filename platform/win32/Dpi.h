// The DPI of a window and what depends on it. Windows 10 (1607 on) gives
// each window the DPI of its monitor and the system metrics for any DPI;
// earlier systems have one DPI for every window, the system's. The newer
// functions are looked up at run time, so the program still starts on
// Windows 7, where the system's DPI and metrics stand in for them.
#pragma once

#include <windows.h>

// The DPI the window is drawn at (GetDpiForWindow, else the screen's).
UINT DpiOfWindow(HWND hWnd);
// A system metric at a DPI (GetSystemMetricsForDpi, else GetSystemMetrics).
int MetricForDpi(int nIndex, UINT nDpi);
// A length in pixels at 96 DPI, at another DPI.
inline int ScaleForDpi(int nPixelsAt96, UINT nDpi)
{
    return ::MulDiv(nPixelsAt96, int(nDpi), USER_DEFAULT_SCREEN_DPI);
}
// The LOGFONT of the GUI font (DEFAULT_GUI_FONT) at a DPI: the stock font is
// made for the system's DPI, a monitor may have another.
LOGFONTW GuiFontForDpi(UINT nDpi);
