// CLineObj: the straight line: two points, entered by a drag.
#include "LineObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CLineObj, CDrawObj, 0)

CLineObj::CLineObj() : CLineObj((DWORD)-1) {}

CLineObj::CLineObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_LINE;
}

bool CLineObj::IntersectsRect(const RECT& rect)
{
    return SegmentIntersectsRect(rect);
}

bool CLineObj::HitTest(const POINT& point)
{
    return SegmentHitTest(point);
}

void CLineObj::DrawScaled(CDC* pDC, int num, int den)
{
    // A line needs both points, and a zero denominator draws nothing.
    if (m_nPoints < 2 || den == 0)
        return;
    CPen pen;
    if (!CreateObjectPen(pen, num, den))
        return;
    // The old pen goes back before this function returns, so the CPen is no longer selected into
    // the DC when its destructor deletes it.
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(ScaleCoord(m_pPoints[0].x, num, den), ScaleCoord(m_pPoints[0].y, num, den));
    pDC->LineTo(ScaleCoord(m_pPoints[1].x, num, den), ScaleCoord(m_pPoints[1].y, num, den));
    pDC->SelectObject(pOld);
}

void CLineObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}

// Creation by drag is left entirely to the shared segment handlers, and their return value reports
// whether the line is finished.
int CLineObj::OnCreateLButtonUp(const POINT& point)
{
    return SegmentLButtonUp(point);
}

int CLineObj::OnCreateMouseMove(const POINT& point)
{
    return SegmentMouseMove(point);
}

int CLineObj::OnCreateLButtonDown(const POINT& point)
{
    return SegmentLButtonDown(point);
}

// Reading, writing and bounds also go through the shared two-point segment helpers.
void CLineObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    SegmentReadBlob(pBlob, nLength);
}

UINT CLineObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    return SegmentWriteBlob(pBuffer, nCapacity);
}

void CLineObj::GetBoundRect(RECT& rect)
{
    SegmentBoundRect(rect);
}
