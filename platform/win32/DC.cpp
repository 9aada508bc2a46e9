// CDC: thin wrappers over the GDI calls on one device context.
#include "platform/win32/DC.h"

#include "platform/WideText.h"

// Wraps GDI calls on the one handle in m_hDC, turning code page 1250 text into UTF-16 before it is
// drawn or measured. A handle still held at destruction is deleted, so a context owned elsewhere
// must be detached first.
CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach clears m_hDC, so a later call, such as the destructor's, does nothing.
    return ::DeleteDC(Detach());
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // ExtTextOut with an opaque rectangle fills without a brush to manage.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // The far edges are exclusive: x 10 with cx 5 fills pixels 10 to 14.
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

int CDC::DrawText(LPCTSTR lpszText, int nCount, LPRECT lpRect, UINT nFormat)
{
    std::wstring strText = nCount < 0 ? ToWide(lpszText) : ToWide(std::string_view(lpszText, size_t(nCount)));
    return ::DrawTextW(m_hDC, strText.c_str(), int(strText.size()), lpRect, nFormat);
}

SIZE CDC::GetTextExtent(LPCTSTR lpszText, int nCount) const
{
    // Unlike in DrawText, nCount must be the real length here, not -1.
    std::wstring strText = ToWide(std::string_view(lpszText, size_t(nCount)));
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, strText.c_str(), int(strText.size()), &size);
    return size;
}
