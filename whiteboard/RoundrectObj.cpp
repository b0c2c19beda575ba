// CRoundrectObj: construction and drawing of the outlined rounded rectangle.
#include "RoundrectObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CRoundrectObj, CDrawObj, 0)

CRoundrectObj::CRoundrectObj() : CRoundrectObj((DWORD)-1) {}

CRoundrectObj::CRoundrectObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_ROUNDRECT;
}

void CRoundrectObj::DrawScaled(CDC* pDC, int num, int den)
{
    // Nothing is drawn without corner points, or with a zero divisor for the scale.
    if (!HasHandles() || den == 0)
        return;
    CPen pen;
    if (!CreateObjectPen(pen, num, den))
        return;
    CRect r = GetCornerRect();
    int l = ScaleCoord(r.left, num, den), t = ScaleCoord(r.top, num, den);
    int rt = ScaleCoord(r.right, num, den), b = ScaleCoord(r.bottom, num, den);
    // Each corner takes a tenth of the scaled width and height, truncated. A 100 by 50 rectangle
    // gives a = 10 and d = 5, so the top side runs from l+10 to rt-10.
    int a = (rt - l) / 10, d = (b - t) / 10;
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(l + a, t);
    pDC->LineTo(rt - a, t);
    pDC->MoveTo(l + a, b);
    pDC->LineTo(rt - a, b);
    pDC->MoveTo(l, t + d);
    pDC->LineTo(l, b - d);
    pDC->MoveTo(rt, t + d);
    pDC->LineTo(rt, b - d);
    // Corner arcs, each counter-clockwise from its start to its end.
    pDC->Arc(l, t, l + 2 * a, t + 2 * d, l + a + 1, t, l, t + d + 1);
    pDC->Arc(rt - 2 * a, t, rt, t + 2 * d, rt, t + d + 1, rt - a - 1, t);
    pDC->Arc(rt - 2 * a, b - 2 * d, rt, b, rt - a - 1, b, rt, b - d - 1);
    pDC->Arc(l, b - 2 * d, l + 2 * a, b, l, b - d - 1, l + a + 1, b);
    pDC->SelectObject(pOld);
}

void CRoundrectObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}
