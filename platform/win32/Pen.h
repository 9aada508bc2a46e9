// CPen: a GDI pen deleted with the object.
#pragma once

#include <windows.h>

class CPen {
public:
    CPen() noexcept = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    ~CPen() { DeleteObject(); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        DeleteObject();
        return (m_hPen = ::CreatePen(nPenStyle, nWidth, crColor)) != nullptr;
    }
    BOOL DeleteObject()
    {
        if (!m_hPen)
            return FALSE;
        BOOL bResult = ::DeleteObject(m_hPen);
        m_hPen = nullptr;
        return bResult;
    }
    operator HPEN() const noexcept { return m_hPen; }

private:
    HPEN m_hPen = nullptr;
};
