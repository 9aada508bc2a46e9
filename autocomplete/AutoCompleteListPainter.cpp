// CAutoCompleteListPainter: the rows, the highlight, the grip and the frame.
#include "autocomplete/AutoCompleteListPainter.h"

#include "platform/win32/Bitmap.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/Pen.h"

#include <algorithm>

namespace {

// Lines of the grip at 96 DPI; enough to stripe its whole square.
constexpr int kGripLines = 20;

} // namespace

int CAutoCompleteListPainter::Metric(int nIndex) const
{
    return MetricForDpi(nIndex, m_nDpi);
}

void CAutoCompleteListPainter::Paint(CDC& dc, const CRect& rcClient, int nRowWidth, bool bScrollBarShown) const
{
    CRect rcGrip(rcClient.right - Metric(SM_CXHSCROLL), rcClient.bottom - Metric(SM_CYVSCROLL), rcClient.right,
                 rcClient.bottom);

    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, nRowWidth, rcClient.Height());
    HGDIOBJ hOldBitmap = memDC.SelectObject(bitmap);

    memDC.FillSolidRect(rcClient, ::GetSysColor(COLOR_WINDOW));
    HGDIOBJ hOldFont = memDC.SelectObject(m_hFont);
    memDC.SetBkMode(TRANSPARENT);
    // Only the rows that reach into the window: the cost of a paint does
    // not grow with the length of the list.
    const int nItemHeight = m_list.ItemHeight();
    const int nTop = m_list.TopIndex();
    int nRowsInWindow = (rcClient.Height() + nItemHeight - 1) / nItemHeight;
    int nEnd = std::min(m_list.ItemCount(), nTop + nRowsInWindow);
    for (int i = nTop; i < nEnd; ++i)
        DrawRow(memDC, i, nRowWidth);

    // With the scroll bar shown the bitmap ends left of the corner, so the
    // grip goes straight onto the screen over a face-coloured square.
    CDC* pGripDC = &memDC;
    if (bScrollBarShown) {
        dc.FillSolidRect(rcGrip, ::GetSysColor(COLOR_BTNFACE));
        pGripDC = &dc;
    }
    DrawGrip(*pGripDC, rcGrip, rcClient.bottom);

    dc.BitBlt(rcClient.left, rcClient.top, nRowWidth, rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(hOldFont);
    memDC.SelectObject(hOldBitmap);
}

void CAutoCompleteListPainter::DrawRow(CDC& dc, int nIndex, int nWidth) const
{
    const int nItemHeight = m_list.ItemHeight();
    int nRow = nIndex - m_list.TopIndex();
    CRect rcRow(CSuggestionList::kRowMargin, nRow * nItemHeight, nWidth, (nRow + 1) * nItemHeight);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    if (nIndex == m_list.Selected()) {
        CRect rcHighlight = rcRow;
        rcHighlight.left = 0;
        dc.FillSolidRect(rcHighlight, ::GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    dc.DrawText(m_list.m_arrDisplay[nIndex], -1, rcRow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CAutoCompleteListPainter::DrawGrip(CDC& dc, const CRect& rcGrip, int yBottom) const
{
    CPen penWindow(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOW));
    CPen penFace(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    CPen penShadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    const HPEN cyclePens[4] = {penWindow, penFace, penShadow, penShadow};

    HGDIOBJ hOldPen = dc.SelectObject(cyclePens[0]);
    int nGrip = Metric(SM_CXHSCROLL);
    int nGripLines = ScaleForDpi(kGripLines, m_nDpi);
    for (int i = 0; i < nGripLines; ++i) {
        dc.SelectObject(cyclePens[i % 4]);
        dc.MoveTo(rcGrip.left + i - 1, yBottom);
        dc.LineTo(rcGrip.left + i + nGrip, yBottom - nGrip - 1);
    }
    dc.SelectObject(hOldPen);
}

void CAutoCompleteListPainter::PaintFrame(CDC& dc, const CRect& rcWindow, const CRect& rcClient)
{
    dc.ExcludeClipRect(rcClient);
    dc.FillSolidRect(rcWindow, ::GetSysColor(COLOR_WINDOWTEXT));
}
