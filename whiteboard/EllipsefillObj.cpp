// CEllipsefillObj: construction and drawing of the filled ellipse.
#include "EllipsefillObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CEllipsefillObj, CDrawObj, 0)

CEllipsefillObj::CEllipsefillObj() : CEllipsefillObj((DWORD)-1) {}

CEllipsefillObj::CEllipsefillObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_ELLIPSEFILL;
}

void CEllipsefillObj::DrawScaled(CDC* pDC, int num, int den)
{
    // The shared filled-shape painter does all the work, and SHAPE_ELLIPSE picks the ellipse as
    // its outline.
    PaintFilledShape(pDC, num, den, SHAPE_ELLIPSE);
}

void CEllipsefillObj::Draw(CDC* pDC)
{
    // The unscaled draw is the scaled draw at a ratio of 1 to 1.
    DrawScaled(pDC, 1, 1);
}
