// CPen: a GDI pen deleted with the object.
#pragma once

#include "platform/win32/GdiObject.h"

class CPen : public CGdiObject<HPEN> {
public:
    CPen() noexcept = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        return Take(::CreatePen(nPenStyle, nWidth, crColor));
    }
};
