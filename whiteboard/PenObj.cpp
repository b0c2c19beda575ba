// CPenObj: the open polyline entered click by click.
#include "PenObj.h"

// Lets a CArchive create the class by name when objects are read back; schema 0.
IMPLEMENT_SERIAL(CPenObj, CDrawObj, 0)

CPenObj::CPenObj() : CPenObj((DWORD)-1) {}

CPenObj::CPenObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_PEN;
}

bool CPenObj::IntersectsRect(const RECT& rect)
{
    return PolyIntersectsRect(rect);
}

void CPenObj::DrawScaled(CDC* pDC, int num, int den)
{
    PaintPolyline(pDC, num, den, true, false);
}

void CPenObj::Draw(CDC* pDC)
{
    PaintPolyline(pDC, 1, 1, false, false);
}

int CPenObj::OnCreateRButtonDown(const POINT& point)
{
    return PolyRButtonDown(point);
}

// Releasing the left button changes nothing; the line is built in the button-down and mouse-move
// handlers.
int CPenObj::OnCreateLButtonUp(const POINT&)
{
    return DRAW_CREATE_CONTINUE;
}

int CPenObj::OnCreateMouseMove(const POINT& point)
{
    return PolyMouseMove(point);
}

int CPenObj::OnCreateLButtonDown(const POINT& point)
{
    // The false flag, here and in PolyReadBlob, is where the open line differs from CPolyObj,
    // which passes true.
    return PolyLButtonDown(point, false);
}

void CPenObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    PolyReadBlob(pBlob, nLength, false);
}

UINT CPenObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    return PolyWriteBlob(pBuffer, nCapacity);
}

void CPenObj::GetBoundRect(RECT& rect)
{
    PolyBoundRect(rect);
}
