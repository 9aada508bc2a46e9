// CAutoCompleteListPainter: how the dropdown (CAutoCompleteList) looks. The
// rows of its list from the top index down, the selected one in the
// system's highlight colours, and the size grip: diagonal stripes in the
// bottom-right corner. All is painted into an off-screen bitmap and copied
// in one step, so nothing flickers. Also the one-pixel frame. Every colour
// is the system's, so a high-contrast theme applies; sizes are those of the
// window's DPI.
#pragma once

#include "autocomplete/SuggestionList.h"
#include "platform/win32/DC.h"

class CAutoCompleteListPainter {
public:
    // What is painted: the list's rows in a font, at a DPI.
    CAutoCompleteListPainter(const CSuggestionList& list, HFONT hFont, UINT nDpi) noexcept
        : m_list(list), m_hFont(hFont), m_nDpi(nDpi)
    {
    }

    // Paints the client area rcClient: rows nRowWidth wide and the grip;
    // beside a shown scroll bar the grip goes under it, onto the screen.
    void Paint(CDC& dc, const CRect& rcClient, int nRowWidth, bool bScrollBarShown) const;
    // Paints the frame: all of the window rectangle outside the client area
    // (both relative to the window), in the window-text colour.
    static void PaintFrame(CDC& dc, const CRect& rcWindow, const CRect& rcClient);

private:
    void DrawRow(CDC& dc, int nIndex, int nWidth) const;
    // The grip's stripes in the square rcGrip, up from the client's bottom.
    void DrawGrip(CDC& dc, const CRect& rcGrip, int yBottom) const;
    int Metric(int nIndex) const;

    const CSuggestionList& m_list;
    HFONT m_hFont;
    UINT m_nDpi;
};
