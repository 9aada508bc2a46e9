// CWaitCursor: shows the hourglass for the life of the object.
#pragma once

#include <windows.h>

class CWaitCursor {
public:
    // IDC_WAIT is a number in the guise of a text pointer, whatever its type.
    CWaitCursor() : m_hOldCursor(::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { ::SetCursor(m_hOldCursor); }

private:
    HCURSOR m_hOldCursor;
};
