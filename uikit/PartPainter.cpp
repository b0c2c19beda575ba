// CPartPainter: the flat drop-down button face and its arrow.
#include "PartPainter.h"

#include "BrushSelector.h"
#include "DrawHelpers.h"
#include "PenSelector.h"

// The rectangle is copied, so pRect must not be null.
CPartPainter::CPartPainter(UINT nFlags, const RECT* pRect) : m_nFlags(nFlags), m_rect(*pRect) {}

COLORREF CPartPainter::HotTint() { return AdjustLightSat(GetSysColor(COLOR_HIGHLIGHT), 70, -57); }

COLORREF CPartPainter::PressedTint() { return AdjustLightSat(GetSysColor(COLOR_HIGHLIGHT), 50, -50); }

void CPartPainter::Draw(CDC* pDC)
{
    CRect r(m_rect);
    CPenSelector pen(pDC->m_hDC, GetSysColor(COLOR_BTNFACE));
    // The fill stays light grey unless the part is hot and enabled. Then the frame takes the
    // highlight colour and the fill a tint, which depends on whether the part is pressed.
    CBrushSelector brush(pDC->m_hDC, RGB(215, 215, 215));
    COLORREF crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF crPressed = PressedTint();
    COLORREF crHot = HotTint();
    BOOL bDisabled = (m_nFlags & PART_DISABLED) != 0;
    BOOL bPressed = (m_nFlags & PART_PRESSED) != 0;

    if (!bDisabled && (m_nFlags & PART_HOT))
    {
        pen.SetColor(crHighlight);
        brush.SetColor(bPressed ? crPressed : crHot);
    }
    else
    {
        pen.SetColor(GetSysColor((m_nFlags & PART_SHADOWFRAME) ? COLOR_BTNSHADOW : COLOR_WINDOW));
    }
    pDC->Rectangle(&r);

    COLORREF crArrow;
    if (bPressed)
        crArrow = RGB(240, 240, 240);
    else if (bDisabled)
        crArrow = GetSysColor(COLOR_GRAYTEXT);
    else
        crArrow = pDC->GetPixel(r.left + 1, r.top + 1) == crHot ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNTEXT);
    pen.SetColor(crArrow);

    // A triangle pointing down: rows of 1, 3, 5 and 7 pixels with the tip at (px, py).
    int px = (r.left + r.right) / 2;
    // For a rectangle from x 0 to 16, px is 8. Row 3 runs from 5 up to 12 (LineTo stops short of
    // 12), which gives the widest row of 7 pixels.
    int py = (r.top + r.bottom) / 2 + 2;
    for (int i = 0; i < 4; i++)
    {
        pDC->MoveTo(px - i, py - i);
        pDC->LineTo(px + i + 1, py - i);
    }
}
