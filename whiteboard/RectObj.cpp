// CRectObj: construction and drawing of the outlined rectangle.
#include "RectObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CRectObj, CDrawObj, 0)

CRectObj::CRectObj() : CRectObj((DWORD)-1) {}

CRectObj::CRectObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_RECT;
}

void CRectObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!HasHandles() || den == 0)
        return;
    CPen pen;
    if (!CreateObjectPen(pen, num, den))
        return;
    // The four sides run from the corners as stored, not normalised.
    int x0 = ScaleCoord(m_pPoints[0].x, num, den), y0 = ScaleCoord(m_pPoints[0].y, num, den);
    int x4 = ScaleCoord(m_pPoints[4].x, num, den), y4 = ScaleCoord(m_pPoints[4].y, num, den);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x4, y0);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x0, y4);
    pDC->MoveTo(x4, y4);
    pDC->LineTo(x4, y0);
    pDC->MoveTo(x4, y4);
    pDC->LineTo(x0, y4);
    pDC->SelectObject(pOld);
}

void CRectObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}
