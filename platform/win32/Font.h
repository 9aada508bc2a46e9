// CFont: a GDI font deleted with the object.
#pragma once

#include "platform/win32/GdiObject.h"

class CFont : public CGdiObject<HFONT> {
public:
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont) { return Take(::CreateFontIndirectW(lpLogFont)); }
};
