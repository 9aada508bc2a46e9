// CBitmap: a GDI bitmap deleted with the object; the off-screen buffer of
// double-buffered painting.
#pragma once

#include "platform/win32/DC.h"

class CBitmap {
public:
    CBitmap() noexcept = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() { DeleteObject(); }

    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
    {
        DeleteObject();
        return (m_hBitmap = ::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight)) != nullptr;
    }
    BOOL DeleteObject()
    {
        if (!m_hBitmap)
            return FALSE;
        BOOL bResult = ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        return bResult;
    }
    operator HBITMAP() const noexcept { return m_hBitmap; }

private:
    HBITMAP m_hBitmap = nullptr;
};
