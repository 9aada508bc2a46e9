// CDC: a device context. A memory context made by CreateCompatibleDC is
// deleted with the object; a context attached from elsewhere is handed back
// with Detach. CPaintDC and CWindowDC release theirs themselves.
#pragma once

#include "platform/win32/Rect.h"

class CDC {
public:
    CDC() noexcept = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const noexcept { return m_hDC; }
    operator HDC() const noexcept { return m_hDC; }
    void Attach(HDC hDC) noexcept { m_hDC = hDC; }
    HDC Detach() noexcept
    {
        HDC hDC = m_hDC;
        m_hDC = nullptr;
        return hDC;
    }

    BOOL CreateCompatibleDC(CDC* pDC) { return (m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)) != nullptr; }
    BOOL DeleteDC();

    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    int SetBkMode(int nMode) { return ::SetBkMode(m_hDC, nMode); }
    COLORREF SetTextColor(COLORREF clr) { return ::SetTextColor(m_hDC, clr); }
    // The text is code page 1250; nCount -1 draws it up to its NUL.
    int DrawText(LPCTSTR lpszText, int nCount, LPRECT lpRect, UINT nFormat);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    int ExcludeClipRect(LPCRECT lpRect)
    {
        return ::ExcludeClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    CPoint SetWindowOrg(int x, int y);
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // The stock object, or nullptr when the system has none of that kind.
    HGDIOBJ SelectStockObject(int nIndex);
    SIZE GetTextExtent(LPCTSTR lpszText, int nCount) const;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, dwRop);
    }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
};
