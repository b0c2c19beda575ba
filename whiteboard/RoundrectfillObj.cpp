// CRoundrectfillObj: construction and drawing of the filled rounded rectangle.
#include "RoundrectfillObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CRoundrectfillObj, CDrawObj, 0)

CRoundrectfillObj::CRoundrectfillObj() : CRoundrectfillObj((DWORD)-1) {}

CRoundrectfillObj::CRoundrectfillObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_ROUNDRECTFILL;
}

// Same as CRectfillObj apart from the shape kind; PaintFilledShape does the scaling and drawing,
// and Draw is the 1:1 case.
void CRoundrectfillObj::DrawScaled(CDC* pDC, int num, int den)
{
    PaintFilledShape(pDC, num, den, SHAPE_ROUNDRECT);
}

void CRoundrectfillObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}
