// CEllipseObj: construction and drawing of the outlined ellipse.
#include "EllipseObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CEllipseObj, CDrawObj, 0)

CEllipseObj::CEllipseObj() : CEllipseObj((DWORD)-1) {}

CEllipseObj::CEllipseObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_ELLIPSE;
}

void CEllipseObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!HasHandles() || den == 0)
        return;
    CPen pen;
    if (!CreateObjectPen(pen, num, den))
        return;
    CRect r = GetCornerRect();
    r = CRect(ScaleCoord(r.left, num, den), ScaleCoord(r.top, num, den), ScaleCoord(r.right, num, den),
              ScaleCoord(r.bottom, num, den));
    // An arc that starts and ends at the centre is the whole outline, without fill.
    int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->Arc(r.left, r.top, r.right, r.bottom, cx, cy, cx, cy);
    pDC->SelectObject(pOld);
}

void CEllipseObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}
