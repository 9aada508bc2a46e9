// The per-DPI functions of user32, when the system has them.
#include "platform/win32/Dpi.h"

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// The function of user32 by that name, or nullptr on a system without it.
template <typename Fn>
Fn User32Function(const char* pszName)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), pszName)));
}

UINT ScreenDpi()
{
    HDC hDC = ::GetDC(nullptr);
    int nDpi = hDC ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 0;
    if (hDC)
        ::ReleaseDC(nullptr, hDC);
    return nDpi > 0 ? UINT(nDpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

UINT DpiOfWindow(HWND hWnd)
{
    static const auto pfnGetDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    UINT nDpi = pfnGetDpiForWindow && hWnd ? pfnGetDpiForWindow(hWnd) : 0;
    return nDpi ? nDpi : ScreenDpi();
}

int MetricForDpi(int nIndex, UINT nDpi)
{
    static const auto pfnMetricForDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    return pfnMetricForDpi ? pfnMetricForDpi(nIndex, nDpi) : ::GetSystemMetrics(nIndex);
}

LOGFONTW GuiFontForDpi(UINT nDpi)
{
    LOGFONTW lf{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = ::MulDiv(lf.lfHeight, int(nDpi), int(ScreenDpi()));
    return lf;
}
