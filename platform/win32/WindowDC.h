// CWindowDC: a device context for the whole window, frame included (a null
// window gives the screen's).
#pragma once

#include "platform/win32/Wnd.h"

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
    ~CWindowDC() override { ::ReleaseDC(m_hWnd, Detach()); }

private:
    HWND m_hWnd;
};
