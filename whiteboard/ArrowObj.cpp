// CArrowObj: the arrow (a line with a filled head at its end point): two points, entered by a drag.
#include "ArrowObj.h"

#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CArrowObj, CDrawObj, 0)

CArrowObj::CArrowObj() : CArrowObj((DWORD)-1) {}

// The default constructor delegates here with id (DWORD)-1. Setting the type is all that sets an
// arrow apart from the shared segment behaviour used by every other method.
CArrowObj::CArrowObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_ARROW;
}

bool CArrowObj::IntersectsRect(const RECT& rect)
{
    return SegmentIntersectsRect(rect);
}

bool CArrowObj::HitTest(const POINT& point)
{
    return SegmentHitTest(point);
}

void CArrowObj::DrawScaled(CDC* pDC, int num, int den)
{
    // With fewer than two points there is nothing to draw. A zero den would divide by zero when
    // the coordinates are scaled.
    if (m_nPoints < 2 || den == 0)
        return;
    CPen pen;
    CBrush brush;
    if (!CreateObjectPen(pen, num, den) || !brush.CreateSolidBrush(m_crColor))
        return;
    POINT p0 = {ScaleCoord(m_pPoints[0].x, num, den), ScaleCoord(m_pPoints[0].y, num, den)};
    POINT p1 = {ScaleCoord(m_pPoints[1].x, num, den), ScaleCoord(m_pPoints[1].y, num, den)};
    // The head is 20 times the pen width, scaled by the zoom; for example, pen 2 with num 3 and
    // den 2 gives 3*2*20/2 = 60. The product is taken in 64 bits so that large zoom factors cannot
    // overflow.
    int nLength = (int)((long long)num * m_nPenWidth * 20 / den);
    // The direction comes from the unscaled points, so zooming never turns the head round.
    POINT head[3];
    // ComputeArrowHead gives the two base corners of the head, and the tip is the end point
    // itself.
    ComputeArrowHead(p1, m_pPoints[1].x - m_pPoints[0].x, m_pPoints[1].y - m_pPoints[0].y, nLength, head[0],
                     head[1]);
    head[2] = p1;
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->MoveTo(p0);
    // The shaft stops at the middle of the head's base, so the wide pen does not stick out past
    // the filled tip.
    pDC->LineTo((head[0].x + head[1].x) / 2, (head[0].y + head[1].y) / 2);
    pDC->Polygon(head, 3);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CArrowObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}

// Creation by mouse, byte images and bounds all use the shared two-point segment code, so an arrow
// is entered and stored just as a line is.
int CArrowObj::OnCreateLButtonUp(const POINT& point)
{
    return SegmentLButtonUp(point);
}

int CArrowObj::OnCreateMouseMove(const POINT& point)
{
    return SegmentMouseMove(point);
}

int CArrowObj::OnCreateLButtonDown(const POINT& point)
{
    return SegmentLButtonDown(point);
}

void CArrowObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    SegmentReadBlob(pBlob, nLength);
}

UINT CArrowObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    return SegmentWriteBlob(pBuffer, nCapacity);
}

void CArrowObj::GetBoundRect(RECT& rect)
{
    SegmentBoundRect(rect);
}
