// CFont: a GDI font deleted with the object.
#pragma once

#include <windows.h>

class CFont {
public:
    CFont() noexcept = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont() { DeleteObject(); }

    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont)
    {
        DeleteObject();
        return (m_hFont = ::CreateFontIndirectW(lpLogFont)) != nullptr;
    }
    BOOL DeleteObject()
    {
        if (!m_hFont)
            return FALSE;
        BOOL bResult = ::DeleteObject(m_hFont);
        m_hFont = nullptr;
        return bResult;
    }
    operator HFONT() const noexcept { return m_hFont; }

private:
    HFONT m_hFont = nullptr;
};
