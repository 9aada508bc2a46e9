// CDC: thin wrappers over the GDI calls on one device context.
#include "platform/win32/DC.h"

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // ExtTextOut with an opaque rectangle fills without a brush to manage.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect rc(x, y, x + cx, y + cy);
    FillSolidRect(rc, clr);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT pt{};
    ::MoveToEx(m_hDC, x, y, &pt);
    return pt;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT pt{};
    ::SetWindowOrgEx(m_hDC, x, y, &pt);
    return pt;
}

HGDIOBJ CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    return hObject ? ::SelectObject(m_hDC, hObject) : nullptr;
}

SIZE CDC::GetTextExtent(LPCTSTR lpszText, int nCount) const
{
    SIZE size{};
    ::GetTextExtentPoint32A(m_hDC, lpszText, nCount, &size);
    return size;
}
