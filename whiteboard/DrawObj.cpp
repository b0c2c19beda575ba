// CDrawObj: fields, byte images, archive form, handles, hit tests and creation of the rectangle kinds, and
// the helpers the other kinds share.
#include "DrawObj.h"

#include "BlobBytes.h"
#include "DrawGeometry.h"
#include "PointBuffer.h"

#include <ScopedGuards.h>

#include <algorithm>
#include <new>
#include <vector>

// Registers CDrawObj with MFC at schema 0, so archives can create it dynamically as a CObject.
IMPLEMENT_SERIAL(CDrawObj, CObject, 0)

namespace
{
// The archive reads an object's byte image in pieces of this size, so a corrupt length cannot claim more
// memory than the file holds.
const UINT kBlobChunk = 0x10000;

CRect NormalisedRect(LONG x0, LONG y0, LONG x1, LONG y1)
{
    CRect r(x0, y0, x1, y1);
    r.NormalizeRect();
    return r;
}

// Scales each coordinate by num/den through ScaleCoord, so a zero den leaves the point unchanged.
POINT Scaled(const POINT& pt, int num, int den)
{
    POINT s = {ScaleCoord(pt.x, num, den), ScaleCoord(pt.y, num, den)};
    return s;
}
} // namespace

CDrawObj::CDrawObj() : CDrawObj((DWORD)-1) {}

// Starts with no points and type DRAW_NONE. WriteBlob therefore reports size 0 until a rectangle
// kind is set.
CDrawObj::CDrawObj(DWORD dwObjectId)
    : m_dwObjectId(dwObjectId), m_dwType(DRAW_NONE), m_crColor(0), m_nPenWidth(1), m_nPenStyle(0),
      m_nFillMode(0), m_nPoints(0), m_pPoints(NULL), m_nCapacity(0), m_bCreating(0), m_bAtLimit(0)
{
    // An empty m_rcLast lets the next NoteAreaBeforeChange capture the area before any change.
    SetRectEmpty(&m_rcLast);
    // Only texts use the font and they always get one; a defined value keeps the image deterministic.
    memset(&m_lf, 0, sizeof m_lf);
}

CDrawObj::~CDrawObj()
{
    FreePoints();
}

void CDrawObj::AssertValid() const {}

void CDrawObj::Dump(CDumpContext&) const {}

// Storing writes the type as one byte, the id, the image length, and then the image. Loading sets
// the type and id first because ReadBlob chooses its layout by type. A zero length leaves the
// points as they were.
void CDrawObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << (BYTE)m_dwType << m_dwObjectId;
        // Capacity 0 is the size query; WriteBlob answers it even when it could not write the
        // image.
        UINT nSize = WriteBlob(NULL, 0);
        BYTE* pBlob = nSize != 0 ? new (std::nothrow) BYTE[nSize] : NULL;
        // An object that cannot write its image (no memory, no points) stores an empty one.
        UINT nWritten = pBlob != NULL ? WriteBlob(pBlob, nSize) : 0;
        ar << (DWORD)nWritten;
        if (nWritten != 0)
            ar.Write(pBlob, nWritten);
        delete[] pBlob;
        return;
    }

    BYTE nType;
    DWORD dwId, dwLength;
    ar >> nType >> dwId >> dwLength;
    m_dwType = nType;
    m_dwObjectId = dwId;
    if (dwLength == 0)
        return;
    std::vector<BYTE> blob;
    while (blob.size() < dwLength)
    {
        size_t nOld = blob.size();
        // Each piece is the smaller of the remaining length and kBlobChunk. A length of 0x18000
        // reads 0x10000 and then 0x8000, and the vector grows only as bytes arrive. A short read
        // throws endOfFile.
        UINT nChunk = dwLength - nOld < kBlobChunk ? (UINT)(dwLength - nOld) : kBlobChunk;
        blob.resize(nOld + nChunk);
        if (ar.Read(blob.data() + nOld, nChunk) != nChunk)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    ReadBlob(blob.data(), dwLength);
}

// The old points are freed first, so a failed allocation leaves the object with none. The capacity
// is raised to at least nCount. Capacity 0 returns true with an empty array, and new entries start
// zeroed.
bool CDrawObj::AllocPoints(UINT nCount, UINT nCapacity)
{
    FreePoints();
    if (nCapacity < nCount)
        nCapacity = nCount;
    if (nCapacity == 0)
        return true;
    m_pPoints = new (std::nothrow) POINT[nCapacity];
    if (m_pPoints == NULL)
        return false;
    memset(m_pPoints, 0, sizeof(POINT) * nCapacity);
    m_nPoints = nCount;
    m_nCapacity = nCapacity;
    return true;
}

void CDrawObj::FreePoints()
{
    delete[] m_pPoints;
    m_pPoints = NULL;
    m_nPoints = 0;
    m_nCapacity = 0;
}

// Adds room for 10 more points, keeps the first m_nPoints and zeroes the rest. m_nPoints is
// unchanged. On failure the old array stays in place.
bool CDrawObj::GrowPoints()
{
    UINT nNew = m_nCapacity + 10;
    POINT* p = new (std::nothrow) POINT[nNew];
    if (p == NULL)
        return false;
    memset(p, 0, sizeof(POINT) * nNew);
    if (m_pPoints != NULL)
        memcpy(p, m_pPoints, sizeof(POINT) * m_nPoints);
    delete[] m_pPoints;
    m_pPoints = p;
    m_nCapacity = nNew;
    return true;
}

// Points 0 and 4 are the two corners. The rest are rebuilt from them: 1 top middle, 2 top right, 3
// right middle, 5 bottom middle, 6 bottom left, 7 left middle. With p0 (0,0) and p4 (10,20), p1 is
// (5,0) and p3 is (10,10).
void CDrawObj::RebuildHandles()
{
    if (!HasHandles())
        return;
    POINT* p = m_pPoints;
    LONG midx = p[0].x + (p[4].x - p[0].x) / 2;
    LONG midy = p[0].y + (p[4].y - p[0].y) / 2;
    p[1] = {midx, p[0].y};
    p[2] = {p[4].x, p[0].y};
    p[3] = {p[4].x, midy};
    p[5] = {midx, p[4].y};
    p[6] = {p[0].x, p[4].y};
    p[7] = {p[0].x, midy};
}

// Reads points 0 and 4, so it needs the handle array. Normalising keeps the rectangle positive
// after a corner has been dragged across the opposite side.
CRect CDrawObj::GetCornerRect() const
{
    return NormalisedRect(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[4].x, m_pPoints[4].y);
}

bool CDrawObj::IsOutlineRectType() const
{
    return m_dwType == DRAW_RECT || m_dwType == DRAW_ROUNDRECT || m_dwType == DRAW_ELLIPSE;
}

bool CDrawObj::IsFilledRectType() const
{
    return m_dwType == DRAW_RECTFILL || m_dwType == DRAW_ROUNDRECTFILL || m_dwType == DRAW_ELLIPSEFILL;
}

// Copies style, font, text and points. The id, the creation state and m_rcLast stay this object's
// own. A source without points leaves these points untouched. If allocation fails, this object's
// points are gone.
CDrawObj* CDrawObj::CopyFrom(const CDrawObj* pOther)
{
    if (pOther == NULL || pOther == this)
        return this;
    m_dwType = pOther->m_dwType;
    m_crColor = pOther->m_crColor;
    m_nPenWidth = pOther->m_nPenWidth;
    m_nPenStyle = pOther->m_nPenStyle;
    m_nFillMode = pOther->m_nFillMode;
    m_lf = pOther->m_lf;
    m_strText = pOther->m_strText;
    if (pOther->m_nPoints != 0 && pOther->m_pPoints != NULL &&
        AllocPoints(pOther->m_nPoints, pOther->m_nPoints))
        memcpy(m_pPoints, pOther->m_pPoints, sizeof(POINT) * m_nPoints);
    return this;
}

// Each handle is a 10×10 box, inclusive at left and top and exclusive at right and bottom. A
// handle at (100,100) takes x and y from 95 to 104. The lowest index wins; -1 means no handle was
// hit.
int CDrawObj::HitHandle(const POINT& point)
{
    for (UINT i = 0; i < m_nPoints; i++)
    {
        const POINT& p = m_pPoints[i];
        if (point.x >= p.x - 5 && point.x < p.x + 5 && point.y >= p.y - 5 && point.y < p.y + 5)
            return (int)i;
    }
    return -1;
}

// Without handles GetBoundRect leaves bounds as the zero rectangle. IntersectRect then reports no
// intersection.
bool CDrawObj::IntersectsRect(const RECT& rect)
{
    if (m_nPoints == 0)
        return false;
    CRect bounds(0, 0, 0, 0), r;
    GetBoundRect(bounds);
    return IntersectRect(&r, &bounds, &rect) != FALSE;
}

// PtInRect excludes the right and bottom edges, which is why the bounds are grown by a pixel
// first.
bool CDrawObj::HitTest(const POINT& point)
{
    if (m_nPoints == 0)
        return false;
    CRect bounds(0, 0, 0, 0);
    GetBoundRect(bounds);
    return PtInRect(&bounds, point) != FALSE;
}

// The area is taken only while m_rcLast is empty, so a series of changes between invalidations
// keeps the area from before the first one.
void CDrawObj::NoteAreaBeforeChange()
{
    if (IsRectEmpty(&m_rcLast))
        GetBoundRect(m_rcLast);
}

// Icons are never reshaped. Line and point-list kinds move only the grabbed point. Rectangle kinds
// and texts move the grabbed handle, copy it into the corners it drives, and rebuild every handle
// from the corners.
void CDrawObj::MoveHandle(int nIndex, const POINT& delta)
{
    if (nIndex < 0 || (UINT)nIndex >= m_nPoints || m_pPoints == NULL || m_dwType == DRAW_ICON)
        return;
    NoteAreaBeforeChange();
    switch (m_dwType)
    {
    case DRAW_LINE:
    case DRAW_ARROW:
    case DRAW_POLY:
    case DRAW_PEN:
    case DRAW_PENCIL:
        m_pPoints[nIndex].x += delta.x;
        m_pPoints[nIndex].y += delta.y;
        return;
    case DRAW_RECT:
    case DRAW_RECTFILL:
    case DRAW_ROUNDRECT:
    case DRAW_ROUNDRECTFILL:
    case DRAW_ELLIPSE:
    case DRAW_ELLIPSEFILL:
    case DRAW_TEXT:
        break;
    default:
        return;
    }
    if (!HasHandles())
        return;
    POINT* p = m_pPoints;
    p[nIndex].x += delta.x;
    p[nIndex].y += delta.y;
    // A middle handle drives one side, a corner handle two; points 0 and 4 are the corners themselves.
    switch (nIndex)
    {
    case 1:
        p[0].y = p[1].y;
        break;
    // Example: moving the top-right handle by (5,-3) moves p0.y up by 3 and p4.x right by 5.
    case 2:
        p[0].y = p[2].y;
        p[4].x = p[2].x;
        break;
    case 3:
        p[4].x = p[3].x;
        break;
    case 5:
        p[4].y = p[5].y;
        break;
    case 6:
        p[0].x = p[6].x;
        p[4].y = p[6].y;
        break;
    case 7:
        p[0].x = p[7].x;
        break;
    default:
        break;
    }
    RebuildHandles();
    // A text's font height follows the box height.
    if (m_dwType == DRAW_TEXT)
        m_lf.lfHeight = labs(p[4].y - p[0].y);
}

// All points move together, so the handles stay consistent with the corners.
void CDrawObj::Offset(const POINT& delta)
{
    NoteAreaBeforeChange();
    for (UINT i = 0; i < m_nPoints; i++)
    {
        m_pPoints[i].x += delta.x;
        m_pPoints[i].y += delta.y;
    }
}

void CDrawObj::DrawScaled(CDC*, int, int) {}

void CDrawObj::Draw(CDC*) {}

// h is half the 10-pixel handle box, scaled: num = 1 and den = 2 give h = 2 and a 4×4 box.
// DSTINVERT makes a second call erase the handles again.
void CDrawObj::DrawHandlesScaled(CDC* pDC, int num, int den)
{
    if (m_nPoints == 0 || den <= 0)
        return;
    int h = num * 10 / (den * 2);
    for (UINT i = 0; i < m_nPoints; i++)
    {
        POINT c = Scaled(m_pPoints[i], num, den);
        pDC->PatBlt(c.x - h, c.y - h, 2 * h, 2 * h, DSTINVERT);
    }
}

// Each handle is a 10×10 inverted box centred on its point; drawing the handles again restores the
// pixels.
void CDrawObj::DrawHandles(CDC* pDC)
{
    for (UINT i = 0; i < m_nPoints; i++)
        pDC->PatBlt(m_pPoints[i].x - 5, m_pPoints[i].y - 5, 10, 10, DSTINVERT);
}

// Rectangle kinds: the first left-button press anchors both corners, moves drag the second corner and the
// release finishes the normalised rectangle; the right button discards.
int CDrawObj::OnCreateRButtonUp(const POINT&)
{
    return DRAW_CREATE_DISCARD;
}

int CDrawObj::OnCreateRButtonDown(const POINT&)
{
    return DRAW_CREATE_DISCARD;
}

// Sorts the press corner and the release point into top-left p0 and bottom-right p4. A press at
// (50,40) and a release at (10,60) give p0 (10,40) and p4 (50,60).
int CDrawObj::OnCreateLButtonUp(const POINT& point)
{
    if (!m_bCreating || !HasHandles())
        return DRAW_CREATE_DISCARD;
    m_pPoints[4] = {std::max(m_pPoints[0].x, point.x), std::max(m_pPoints[0].y, point.y)};
    m_pPoints[0] = {std::min(m_pPoints[0].x, point.x), std::min(m_pPoints[0].y, point.y)};
    RebuildHandles();
    m_bCreating = 0;
    return DRAW_CREATE_DONE;
}

// Only corner 4 follows the mouse, unnormalised. The other handles are rebuilt at release.
int CDrawObj::OnCreateMouseMove(const POINT& point)
{
    if (!m_bCreating || !HasHandles())
        return DRAW_CREATE_DISCARD;
    m_pPoints[4] = point;
    return DRAW_CREATE_CONTINUE;
}

// A press while creating, or on an object that already has points, changes nothing. The first
// press puts every handle on the press point.
int CDrawObj::OnCreateLButtonDown(const POINT& point)
{
    if (m_bCreating || m_nPoints != 0)
        return DRAW_CREATE_CONTINUE;
    if (!AllocPoints(DRAW_HANDLE_COUNT, DRAW_HANDLE_COUNT))
        return DRAW_CREATE_DISCARD;
    for (UINT i = 0; i < DRAW_HANDLE_COUNT; i++)
        m_pPoints[i] = point;
    m_bCreating = 1;
    return DRAW_CREATE_CONTINUE;
}

// Takes the rectangle as given, without normalising. A failed allocation leaves the object without
// points.
void CDrawObj::SetBounds(const RECT& rect)
{
    if (!AllocPoints(DRAW_HANDLE_COUNT, DRAW_HANDLE_COUNT))
        return;
    m_pPoints[0] = {rect.left, rect.top};
    m_pPoints[4] = {rect.right, rect.bottom};
    RebuildHandles();
}

// NULL is stored as an empty text.
void CDrawObj::SetText(LPCSTR lpszText)
{
    m_strText = lpszText != NULL ? lpszText : "";
}

void CDrawObj::SetFont(const LOGFONTA& lf)
{
    m_lf = lf;
}

void CDrawObj::SetColor(COLORREF cr)
{
    m_crColor = cr;
}

void CDrawObj::SetPenWidth(BYTE nWidth)
{
    m_nPenWidth = nWidth;
}

void CDrawObj::SetPenStyle(BYTE nStyle)
{
    m_nPenStyle = nStyle;
}

void CDrawObj::SetFillMode(BYTE nMode)
{
    m_nFillMode = nMode;
}

DWORD CDrawObj::GetObjectId()
{
    return m_dwObjectId;
}

DrawObjType CDrawObj::GetType()
{
    return (DrawObjType)m_dwType;
}

CString CDrawObj::GetText()
{
    return m_strText;
}

void CDrawObj::GetFont(LOGFONTA& lf)
{
    lf = m_lf;
}

COLORREF CDrawObj::GetColor()
{
    return m_crColor;
}

// An image changes the object only when its kind and exact length match; anything else is ignored.
// The colour is at offset 0. For outlines the pen style and width follow, for filled kinds the
// fill mode. Then come four 32-bit coordinates, normalised before SetBounds.
void CDrawObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    if (pBlob == NULL)
        return;
    if (IsOutlineRectType() && nLength == DRAW_BLOB_OUTLINE)
    {
        m_crColor = GetU32(pBlob);
        m_nPenStyle = pBlob[4];
        m_nPenWidth = pBlob[5];
        SetBounds(
            NormalisedRect(GetI32(pBlob + 6), GetI32(pBlob + 10), GetI32(pBlob + 14), GetI32(pBlob + 18)));
    }
    else if (IsFilledRectType() && nLength == DRAW_BLOB_FILLED)
    {
        m_crColor = GetU32(pBlob);
        m_nFillMode = pBlob[4];
        SetBounds(
            NormalisedRect(GetI32(pBlob + 5), GetI32(pBlob + 9), GetI32(pBlob + 13), GetI32(pBlob + 17)));
    }
}

// Capacity 0 asks for the size, and kinds other than rectangles give 0. A short buffer, a NULL
// buffer or missing handles also give 0. Coordinates are written as their 32-bit patterns, which
// GetI32 reads back as signed.
UINT CDrawObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    UINT nSize;
    if (IsOutlineRectType())
        nSize = DRAW_BLOB_OUTLINE;
    else if (IsFilledRectType())
        nSize = DRAW_BLOB_FILLED;
    else
        return 0;
    if (nCapacity == 0)
        return nSize;
    if (pBuffer == NULL || nCapacity < nSize || !HasHandles())
        return 0;
    PutU32(pBuffer, m_crColor);
    BYTE* p = pBuffer + 4;
    if (IsOutlineRectType())
    {
        *p++ = m_nPenStyle;
        *p++ = m_nPenWidth;
    }
    else
        *p++ = m_nFillMode;
    PutU32(p, (DWORD)m_pPoints[0].x);
    PutU32(p + 4, (DWORD)m_pPoints[0].y);
    PutU32(p + 8, (DWORD)m_pPoints[4].x);
    PutU32(p + 12, (DWORD)m_pPoints[4].y);
    return nSize;
}

int CDrawObj::GetHandleCursor(int nIndex)
{
    if (nIndex < 0 || (UINT)nIndex >= m_nPoints)
        return DRAW_CURSOR_ARROW;
    switch (m_dwType)
    {
    case DRAW_LINE:
    case DRAW_ARROW:
    case DRAW_POLY:
    case DRAW_PEN:
    case DRAW_PENCIL:
        return DRAW_CURSOR_NWSE;
    case DRAW_ICON:
        return DRAW_CURSOR_ARROW;
    default:
        break;
    }
    if (!HasHandles())
        return DRAW_CURSOR_ARROW;
    // The diagonal cursors swap when a corner was dragged across the opposite side.
    bool bFalling = (long long)(m_pPoints[0].y - m_pPoints[4].y) * (m_pPoints[0].x - m_pPoints[4].x) >= 0;
    switch (nIndex)
    {
    case 1:
    case 5:
        return DRAW_CURSOR_NS;
    case 3:
    case 7:
        return DRAW_CURSOR_WE;
    case 0:
    case 4:
        return bFalling ? DRAW_CURSOR_NWSE : DRAW_CURSOR_NESW;
    default:
        return bFalling ? DRAW_CURSOR_NESW : DRAW_CURSOR_NWSE;
    }
}

// Returns the union of the current and the last recorded bounds, grown by 10 pixels. The current
// bounds then become the recorded area. UnionRect with an empty rectangle returns the other one.
void CDrawObj::GetInvalidRect(RECT& rect)
{
    CRect current(0, 0, 0, 0);
    GetBoundRect(current);
    UnionRect(&rect, &current, &m_rcLast);
    InflateRect(&rect, 10, 10);
    m_rcLast = current;
}

// Leaves rect untouched when there are no handles. Otherwise it gives the corner rectangle plus
// one pixel on each side.
void CDrawObj::GetBoundRect(RECT& rect)
{
    if (!HasHandles())
        return;
    rect = GetCornerRect();
    InflateRect(&rect, 1, 1);
}

// An unknown style fails. The width is scaled only when num differs from den, and a scaled width
// never drops below 1.
BOOL CDrawObj::CreateObjectPen(CPen& pen, int num, int den) const
{
    int nStyle = MapPenStyle(m_nPenStyle);
    if (nStyle < 0)
        return FALSE;
    int nWidth = (num == den) ? m_nPenWidth : ScalePenWidth(m_nPenWidth, num, den);
    return pen.CreatePen(nStyle, nWidth, m_crColor);
}

// Two-point kinds

bool CDrawObj::SegmentIntersectsRect(const RECT& rect)
{
    if (m_nPoints < 2)
        return false;
    return SegmentHitsRect(rect, m_pPoints[0], m_pPoints[1], m_nPenWidth);
}

bool CDrawObj::SegmentHitTest(const POINT& point)
{
    if (m_nPoints < 2)
        return false;
    // Tests a 2×2 box around the point, so a click counts when it is within the pen's half width
    // plus about a pixel of the segment.
    RECT r = {point.x - 1, point.y - 1, point.x + 1, point.y + 1};
    return SegmentHitsRect(r, m_pPoints[0], m_pPoints[1], m_nPenWidth);
}

void CDrawObj::SegmentBoundRect(RECT& rect)
{
    if (m_nPoints < 2)
        return;
    rect = NormalisedRect(m_pPoints[0].x, m_pPoints[0].y, m_pPoints[1].x, m_pPoints[1].y);
    InflateRect(&rect, 1, 1);
}

// Both end points start at the press point. Later presses while creating, or on an existing
// segment, change nothing.
int CDrawObj::SegmentLButtonDown(const POINT& point)
{
    if (m_bCreating || m_nPoints != 0)
        return DRAW_CREATE_CONTINUE;
    if (!AllocPoints(2, 2))
        return DRAW_CREATE_DISCARD;
    m_pPoints[0] = m_pPoints[1] = point;
    m_bCreating = 1;
    return DRAW_CREATE_CONTINUE;
}

int CDrawObj::SegmentMouseMove(const POINT& point)
{
    if (!m_bCreating || m_nPoints < 2)
        return DRAW_CREATE_DISCARD;
    m_pPoints[1] = point;
    return DRAW_CREATE_CONTINUE;
}

int CDrawObj::SegmentLButtonUp(const POINT& point)
{
    if (!m_bCreating || m_nPoints < 2)
        return DRAW_CREATE_DISCARD;
    m_pPoints[1] = point;
    m_bCreating = 0;
    return DRAW_CREATE_DONE;
}

// Uses the outline rectangle's layout, but the coordinates are the two end points, kept
// unnormalised. A failed allocation still leaves the new pen values in place.
void CDrawObj::SegmentReadBlob(const BYTE* pBlob, UINT nLength)
{
    if (pBlob == NULL || nLength != DRAW_BLOB_OUTLINE)
        return;
    m_crColor = GetU32(pBlob);
    m_nPenStyle = pBlob[4];
    m_nPenWidth = pBlob[5];
    if (!AllocPoints(2, 2))
        return;
    m_pPoints[0] = {GetI32(pBlob + 6), GetI32(pBlob + 10)};
    m_pPoints[1] = {GetI32(pBlob + 14), GetI32(pBlob + 18)};
}

UINT CDrawObj::SegmentWriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    if (nCapacity == 0)
        return DRAW_BLOB_OUTLINE;
    if (pBuffer == NULL || nCapacity < DRAW_BLOB_OUTLINE || m_nPoints < 2)
        return 0;
    PutU32(pBuffer, m_crColor);
    pBuffer[4] = m_nPenStyle;
    pBuffer[5] = m_nPenWidth;
    PutU32(pBuffer + 6, (DWORD)m_pPoints[0].x);
    PutU32(pBuffer + 10, (DWORD)m_pPoints[0].y);
    PutU32(pBuffer + 14, (DWORD)m_pPoints[1].x);
    PutU32(pBuffer + 18, (DWORD)m_pPoints[1].y);
    return DRAW_BLOB_OUTLINE;
}

// Point-list kinds

bool CDrawObj::PolyIntersectsRect(const RECT& rect)
{
    if (m_nPoints == 0)
        return false;
    CRect bounds(0, 0, 0, 0), r(rect);
    PolyBoundRect(bounds);
    r.NormalizeRect();
    if (bounds.left >= r.left && bounds.top >= r.top && bounds.right <= r.right && bounds.bottom <= r.bottom)
        return true;
    if (m_nPoints == 2)
        return SegmentHitsRect(rect, m_pPoints[0], m_pPoints[1], m_nPenWidth);
    // CreatePolygonRgn takes an int count.
    if (m_nPoints > 0x7FFFFFFF)
        return false;
    CRgn rgn;
    if (!rgn.CreatePolygonRgn(m_pPoints, (int)m_nPoints, ALTERNATE))
        return false;
    return rgn.RectInRegion(&rect) != FALSE;
}

void CDrawObj::PolyBoundRect(RECT& rect)
{
    if (m_nPoints == 0)
        return;
    // Example: points (0,0), (10,5) and (3,-2) give (-1,-3,11,6) after the one-pixel growth.
    RECT r = {m_pPoints[0].x, m_pPoints[0].y, m_pPoints[0].x, m_pPoints[0].y};
    for (UINT i = 1; i < m_nPoints; i++)
    {
        r.left = std::min(r.left, m_pPoints[i].x);
        r.top = std::min(r.top, m_pPoints[i].y);
        r.right = std::max(r.right, m_pPoints[i].x);
        r.bottom = std::max(r.bottom, m_pPoints[i].y);
    }
    InflateRect(&r, 1, 1);
    rect = r;
}

// Polygon and pen: each click adds a point; the last point is the rubber point that follows the mouse.
int CDrawObj::PolyLButtonDown(const POINT& point, bool bSpare)
{
    // The first press allocates two points with a capacity of 10: a fixed point and the rubber
    // point. Each later press fixes the rubber point at the click and adds a new rubber point.
    if (!m_bCreating)
    {
        if (m_nPoints != 0)
            return DRAW_CREATE_CONTINUE;
        if (!AllocPoints(2, 10))
            return DRAW_CREATE_DISCARD;
        m_pPoints[0] = m_pPoints[1] = point;
        m_bCreating = 1;
        return DRAW_CREATE_CONTINUE;
    }
    // The polygon keeps a spare point for closing the figure: it grows when the count reaches the
    // capacity; the pen only when the count before adding already filled it.
    if (!bSpare && m_nPoints >= m_nCapacity && !GrowPoints())
    {
        m_bCreating = 0;
        return DRAW_CREATE_DISCARD;
    }
    m_nPoints++;
    // Example: with a spare point, a count of 9 at capacity 10 becomes 10 and grows the capacity
    // to 20. Without one, growth waits until a count of 10 is about to become 11. The polygon thus
    // always keeps one free slot.
    if (bSpare && m_nPoints >= m_nCapacity && !GrowPoints())
    {
        m_nPoints--;
        m_bCreating = 0;
        return DRAW_CREATE_DISCARD;
    }
    m_pPoints[m_nPoints - 1] = m_pPoints[m_nPoints - 2] = point;
    return DRAW_CREATE_CONTINUE;
}

int CDrawObj::PolyMouseMove(const POINT& point)
{
    if (m_bCreating && m_nPoints != 0)
        m_pPoints[m_nPoints - 1] = point;
    return DRAW_CREATE_CONTINUE;
}

// Pressing outside creation finishes at once. Otherwise the rubber point is dropped. A press, then
// a right press, leaves 2 points before the drop and discards the figure. Three points leave a
// figure of two.
int CDrawObj::PolyRButtonDown(const POINT&)
{
    if (!m_bCreating)
        return DRAW_CREATE_DONE;
    m_bCreating = 0;
    UINT nWas = m_nPoints;
    if (m_nPoints != 0)
        m_nPoints--; // the rubber point goes
    return nWas <= 2 ? DRAW_CREATE_DISCARD : DRAW_CREATE_DONE;
}

void CDrawObj::PolyReadBlob(const BYTE* pBlob, UINT nLength, bool bSpare)
{
    if (pBlob == NULL || nLength < DRAW_BLOB_POLY_HEAD)
        return;
    // The pen comes from any image that holds its head.
    m_crColor = GetU32(pBlob);
    m_nPenStyle = pBlob[4];
    m_nPenWidth = pBlob[5];
    // The points only when the count matches the bytes that follow, checked in 64 bits so that no count
    // can wrap the length; otherwise they stay as they were.
    unsigned long long n = GetU32(pBlob + 6);
    // Example: n = 3 requires exactly DRAW_BLOB_POLY_HEAD + 24 bytes. The points start at offset
    // 10, 8 bytes each, x before y.
    if ((unsigned long long)DRAW_BLOB_POLY_HEAD + 8ull * n != nLength)
        return;
    // A polygon gets one spare slot beyond the count for its closing point.
    if (!AllocPoints((UINT)n, (UINT)n + (bSpare ? 1 : 0)))
        return;
    for (UINT i = 0; i < (UINT)n; i++)
        m_pPoints[i] = {GetI32(pBlob + 10 + 8 * i), GetI32(pBlob + 14 + 8 * i)};
}

UINT CDrawObj::PolyWriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    // The size is formed in 64 bits and anything beyond 32 bits gives 0. The size query answers
    // even with no points, but writing then gives 0, and Serialize stores an empty image.
    unsigned long long nSize = DRAW_BLOB_POLY_HEAD + 8ull * m_nPoints;
    if (nSize > 0xFFFFFFFFull)
        return 0;
    if (nCapacity == 0)
        return (UINT)nSize;
    if (pBuffer == NULL || nCapacity < nSize || m_nPoints == 0)
        return 0;
    PutU32(pBuffer, m_crColor);
    pBuffer[4] = m_nPenStyle;
    pBuffer[5] = m_nPenWidth;
    PutU32(pBuffer + 6, m_nPoints);
    for (UINT i = 0; i < m_nPoints; i++)
    {
        PutU32(pBuffer + 10 + 8 * i, (DWORD)m_pPoints[i].x);
        PutU32(pBuffer + 14 + 8 * i, (DWORD)m_pPoints[i].y);
    }
    return (UINT)nSize;
}

// Drawing

void CDrawObj::PaintFilledShape(CDC* pDC, int num, int den, FilledShape nShape)
{
    // -2 paints nothing and -1 gives a solid brush. The outline is always a 1-pixel solid pen in
    // the object's colour, and the corners are scaled before painting.
    if (!HasHandles() || den == 0)
        return;
    int nHatch = MapHatchStyle(m_nFillMode);
    if (nHatch == -2)
        return;
    CRect r = GetCornerRect();
    r = CRect(ScaleCoord(r.left, num, den), ScaleCoord(r.top, num, den), ScaleCoord(r.right, num, den),
              ScaleCoord(r.bottom, num, den));
    CPen pen;
    CBrush brush;
    if (!pen.CreatePen(PS_SOLID, 1, m_crColor))
        return;
    if (!(nHatch == -1 ? brush.CreateSolidBrush(m_crColor) : brush.CreateHatchBrush(nHatch, m_crColor)))
        return;
    // Hatches start at each shape's own top-left corner.
    POINT ptVp = {0, 0};
    // Uses the attribute DC when there is one, so the brush origin is based on the viewport origin
    // the drawing coordinates go through.
    GetViewportOrgEx(pDC->m_hAttribDC != NULL ? pDC->m_hAttribDC : pDC->m_hDC, &ptVp);
    pDC->SetBrushOrg(BrushOriginFor(r.left, r.top, ptVp));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    switch (nShape)
    {
    case SHAPE_RECTANGLE:
        pDC->Rectangle(r.left, r.top, r.right, r.bottom);
        break;
    case SHAPE_ROUNDRECT:
        // The corner ellipse is a fifth of each side: a 100×50 box gives 20 and 10.
        pDC->RoundRect(r.left, r.top, r.right, r.bottom, (r.Width() * 2) / 10, (r.Height() * 2) / 10);
        break;
    case SHAPE_ELLIPSE:
        pDC->Ellipse(r.left, r.top, r.right, r.bottom);
        break;
    }
    // The old objects go back before the local pen and brush are destroyed at scope end.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CDrawObj::PaintPolyline(CDC* pDC, int num, int den, bool bScaled, bool bClosed)
{
    // Keeping the count below 0x7FFFFFFF lets a closing point be added and still fit the int that
    // Polyline takes.
    if (m_nPoints == 0 || m_pPoints == NULL || den == 0 || m_nPoints >= 0x7FFFFFFF)
        return;
    CPen pen;
    if (!CreateObjectPen(pen, bScaled ? num : 1, bScaled ? den : 1))
        return;
    CPen* pOldPen = pDC->SelectObject(&pen);
    // A two-point closed figure would close back onto itself, so it is drawn as its one segment.
    if (bClosed && m_nPoints == 2)
    {
        POINT a = bScaled ? Scaled(m_pPoints[0], num, den) : m_pPoints[0];
        POINT b = bScaled ? Scaled(m_pPoints[1], num, den) : m_pPoints[1];
        pDC->MoveTo(a);
        pDC->LineTo(b);
    }
    else if (!bScaled)
    {
        UINT nDraw = m_nPoints;
        // A closed figure ends in the array's spare point; a copy without one gets it first.
        if (bClosed && (m_nCapacity > m_nPoints || GrowPoints()))
        {
            m_pPoints[m_nPoints] = m_pPoints[0];
            nDraw++;
        }
        pDC->Polyline(m_pPoints, (int)nDraw);
    }
    else
    {
        // The shared g_PointBuffer holds the scaled copy under its lock, and nothing is drawn when
        // it gives no buffer.
        CScopedLock lock(g_PointBuffer.GetLock());
        size_t nDraw = m_nPoints + (bClosed ? 1 : 0);
        POINT* p = (POINT*)g_PointBuffer.Reserve(sizeof(POINT) * nDraw);
        if (p != NULL)
        {
            for (UINT i = 0; i < m_nPoints; i++)
                p[i] = Scaled(m_pPoints[i], num, den);
            if (bClosed)
                p[m_nPoints] = p[0];
            pDC->Polyline(p, (int)nDraw);
        }
    }
    pDC->SelectObject(pOldPen);
}
