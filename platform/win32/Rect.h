// CRect: a RECT with the few helpers window code uses (sizes, emptiness,
// comparison, point tests). Converts to LPRECT for Win32 calls.
#pragma once

#include "platform/win32/Point.h"

class CRect : public RECT {
public:
    CRect() noexcept : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    CRect(const RECT& rc) noexcept : RECT(rc) {}

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    // Empty as Win32 means it: no area.
    bool IsRectEmpty() const noexcept { return ::IsRectEmpty(this) != FALSE; }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    bool PtInRect(POINT pt) const noexcept { return ::PtInRect(this, pt) != FALSE; }
    bool EqualRect(const RECT& rc) const noexcept { return ::EqualRect(this, &rc) != FALSE; }
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    CPoint BottomRight() const noexcept { return CPoint(right, bottom); }

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    friend bool operator==(const CRect& a, const CRect& b) noexcept { return a.EqualRect(b); }
    friend bool operator!=(const CRect& a, const CRect& b) noexcept { return !a.EqualRect(b); }
};
