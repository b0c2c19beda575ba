// CRectfillObj: construction and drawing of the filled rectangle.
#include "RectfillObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CRectfillObj, CDrawObj, 0)

CRectfillObj::CRectfillObj() : CRectfillObj((DWORD)-1) {}

CRectfillObj::CRectfillObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_RECTFILL;
}

// Filling and scaling are left to PaintFilledShape; only the shape kind is chosen here, and Draw
// is the 1:1 case.
void CRectfillObj::DrawScaled(CDC* pDC, int num, int den)
{
    PaintFilledShape(pDC, num, den, SHAPE_RECTANGLE);
}

void CRectfillObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}
