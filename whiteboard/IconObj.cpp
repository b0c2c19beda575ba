// CIconObj: the pointer icon's byte image, creation events and drawing.
#include "IconObj.h"

#include "BlobBytes.h"
#include "DrawGeometry.h"

#include <SkinConfig.h>

IMPLEMENT_SERIAL(CIconObj, CDrawObj, 0)

CIconObj::LoadIconFunc CIconObj::s_pfnLoadIcon = &LoadSkinIcon;

CIconObj::CIconObj() : CIconObj((DWORD)-1) {}

CIconObj::CIconObj(DWORD dwObjectId) : CDrawObj(dwObjectId), m_nIconId(0), m_ptAnchor{0, 0}
{
    m_dwType = DRAW_ICON;
}

void CIconObj::SetIcon(UINT nIconId, const POINT& ptAnchor)
{
    m_nIconId = nIconId;
    m_ptAnchor = ptAnchor;
    // The bounds are 32 by 32, with the right edge at the anchor, running from 15 above it to 17
    // below. For example, an anchor at (100, 50) gives (68, 35)-(100, 67).
    CRect r(ptAnchor.x - 32, ptAnchor.y - 15, ptAnchor.x, ptAnchor.y + 17);
    r.NormalizeRect();
    SetBounds(r);
}

// An icon has no handles to grab, so no point ever hits one.
int CIconObj::HitHandle(const POINT&)
{
    return -1;
}

void CIconObj::PaintIcon(CDC* pDC, UINT nIconId, const POINT& ptTopLeft)
{
    // The loader is a static pointer that can be replaced. If it is NULL, or it returns no icon,
    // nothing is drawn.
    if (s_pfnLoadIcon == NULL)
        return;
    HICON hIcon = s_pfnLoadIcon(nIconId);
    if (hIcon == NULL)
        return;
    // Drawn at its own size: width 32, height 0 lets the icon give its height.
    DrawStateA(pDC->m_hDC, NULL, NULL, (LPARAM)hIcon, 0, ptTopLeft.x, ptTopLeft.y, 32, 0, DST_ICON);
    // Each paint loads the icon afresh and destroys it afterwards, so no handle is kept between
    // paints.
    DestroyIcon(hIcon);
}

void CIconObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!HasHandles() || den == 0)
        return;
    // Only the position is scaled, and the icon keeps its own size. This path paints m_nIconId,
    // while Draw paints POINTER_ICON_ID.
    POINT pt = {ScaleCoord(m_pPoints[0].x, num, den), ScaleCoord(m_pPoints[0].y, num, den)};
    PaintIcon(pDC, m_nIconId, pt);
}

void CIconObj::Draw(CDC* pDC)
{
    if (!HasHandles())
        return;
    PaintIcon(pDC, POINTER_ICON_ID, m_pPoints[0]);
}

// Every creation event returns done straight away, because one event places the icon.
int CIconObj::OnCreateLButtonUp(const POINT&)
{
    return DRAW_CREATE_DONE;
}

int CIconObj::OnCreateMouseMove(const POINT&)
{
    return DRAW_CREATE_DONE;
}

int CIconObj::OnCreateLButtonDown(const POINT&)
{
    return DRAW_CREATE_DONE;
}

void CIconObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    // The layout is the icon id as a u32 at 0, then x and y as i32 at 4 and 8. A buffer of any
    // other length is ignored.
    if (pBlob == NULL || nLength != DRAW_BLOB_ICON)
        return;
    POINT pt = {GetI32(pBlob + 4), GetI32(pBlob + 8)};
    SetIcon(GetU32(pBlob), pt);
}

UINT CIconObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    // A capacity of 0 asks only for the size needed.
    if (nCapacity == 0)
        return DRAW_BLOB_ICON;
    if (pBuffer == NULL || nCapacity < DRAW_BLOB_ICON || m_nPoints == 0)
        return 0;
    PutU32(pBuffer, m_nIconId);
    PutU32(pBuffer + 4, (DWORD)m_ptAnchor.x);
    PutU32(pBuffer + 8, (DWORD)m_ptAnchor.y);
    return DRAW_BLOB_ICON;
}
