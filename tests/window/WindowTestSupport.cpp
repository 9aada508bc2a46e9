// Host windows, message pumping and mouse input for the window tests.
#include "WindowTestSupport.h"

namespace {

// Turns screen points into injected mouse events and runs the message loop that lets windows react
// to them. Clicks and drags first move the pointer and pump for 50 ms, then queue press and
// release in one SendInput call. They return without pumping again, so a caller has to pump,
// usually with PumpUntil, before checking the effect.
INPUT MouseInput(DWORD dwFlags, POINT pt)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    input.mi.dx = LONG((pt.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN));
    // Adding 32768 aims at the middle of the pixel, so that scaling back does not land on its
    // neighbour. With a height of 768, y = 100 gives 8576, which maps back to 100.5, inside pixel
    // 100.
    input.mi.dy = LONG((pt.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

} // namespace

BOOL CreateTestHost(CWnd& host, LPCSTR pszTitle, int x, int y)
{
    if (!host.CreateEx(0, AfxRegisterWndClass(0), pszTitle, WS_POPUP | WS_VISIBLE | WS_CAPTION, x, y, 400, 300, nullptr,
                       nullptr))
        return FALSE;
    ::SetForegroundWindow(host);
    return TRUE;
}

bool PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (condition())
            return true;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        // The time is checked only once the queue is empty.
        if (::GetTickCount() - dwStart >= dwTimeoutMs)
            return condition();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpFor(DWORD dwMs)
{
    PumpUntil([] { return false; }, dwMs);
}

void MouseMoveTo(POINT pt)
{
    INPUT input = MouseInput(0, pt);
    ::SendInput(1, &input, sizeof input);
    PumpFor(50);
}

void MouseClickAt(POINT pt, bool bRightButton)
{
    MouseMoveTo(pt);
    INPUT inputs[2] = {
        MouseInput(bRightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, pt),
        MouseInput(bRightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, pt),
    };
    ::SendInput(2, inputs, sizeof inputs[0]);
}

void MouseDrag(POINT ptFrom, POINT ptTo)
{
    MouseMoveTo(ptFrom);
    INPUT inputs[3] = {
        MouseInput(MOUSEEVENTF_LEFTDOWN, ptFrom),
        MouseInput(0, ptTo),
        MouseInput(MOUSEEVENTF_LEFTUP, ptTo),
    };
    ::SendInput(3, inputs, sizeof inputs[0]);
}

COLORREF PaintedPixel(CWnd& wnd, int x, int y)
{
    wnd.UpdateWindow();
    HDC hDC = ::GetDC(wnd);
    COLORREF clr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(wnd, hDC);
    return clr;
}

std::string WindowText(const CWnd& wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return str.GetString();
}

std::pair<int, int> EditSelection(HWND hEdit)
{
    // Start is in the low word and end in the high one: 0x00050002 is {2, 5}. Positions above
    // 65535 do not fit.
    DWORD dw = DWORD(::SendMessageA(hEdit, EM_GETSEL, 0, 0));
    return {LOWORD(dw), HIWORD(dw)};
}
