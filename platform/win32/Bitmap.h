// CBitmap: a GDI bitmap deleted with the object; the off-screen buffer of
// double-buffered painting.
#pragma once

#include "platform/win32/DC.h"
#include "platform/win32/GdiObject.h"

class CBitmap : public CGdiObject<HBITMAP> {
public:
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
    {
        return Take(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
    }
};
