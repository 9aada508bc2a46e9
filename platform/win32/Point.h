// CPoint: a POINT with constructors, passed to mouse handlers in the
// coordinates of the message.
#pragma once

#include <windows.h>

class CPoint : public POINT {
public:
    CPoint() noexcept : POINT{0, 0} {}
    CPoint(int nX, int nY) noexcept : POINT{nX, nY} {}
    CPoint(POINT pt) noexcept : POINT(pt) {}
    // From the packed coordinates of a mouse message's lParam (signed words).
    explicit CPoint(LPARAM lParam) noexcept : POINT{short(LOWORD(lParam)), short(HIWORD(lParam))} {}

    friend bool operator==(const CPoint& a, const CPoint& b) noexcept { return a.x == b.x && a.y == b.y; }
};
