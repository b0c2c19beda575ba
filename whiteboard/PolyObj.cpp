// CPolyObj: the closed polygon entered click by click; its array keeps a spare point for closing the figure.
#include "PolyObj.h"

// Lets a CArchive create the class by name when objects are read back; schema 0.
IMPLEMENT_SERIAL(CPolyObj, CDrawObj, 0)

CPolyObj::CPolyObj() : CPolyObj((DWORD)-1) {}

CPolyObj::CPolyObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_POLY;
}

bool CPolyObj::IntersectsRect(const RECT& rect)
{
    return PolyIntersectsRect(rect);
}

void CPolyObj::DrawScaled(CDC* pDC, int num, int den)
{
    // The last argument is true, where CPenObj passes false; Draw passes 1, 1 for the unscaled
    // figure.
    PaintPolyline(pDC, num, den, true, true);
}

void CPolyObj::Draw(CDC* pDC)
{
    PaintPolyline(pDC, 1, 1, false, true);
}

int CPolyObj::OnCreateRButtonDown(const POINT& point)
{
    return PolyRButtonDown(point);
}

// Releasing the left button changes nothing; points arrive through the other creation handlers.
int CPolyObj::OnCreateLButtonUp(const POINT&)
{
    return DRAW_CREATE_CONTINUE;
}

int CPolyObj::OnCreateMouseMove(const POINT& point)
{
    return PolyMouseMove(point);
}

int CPolyObj::OnCreateLButtonDown(const POINT& point)
{
    // Passes true, as ReadBlob does, where the open pen passes false.
    return PolyLButtonDown(point, true);
}

void CPolyObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    PolyReadBlob(pBlob, nLength, true);
}

UINT CPolyObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    return PolyWriteBlob(pBuffer, nCapacity);
}

void CPolyObj::GetBoundRect(RECT& rect)
{
    PolyBoundRect(rect);
}
