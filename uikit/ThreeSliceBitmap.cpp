// CThreeSliceBitmap: a skin bitmap's size with two split positions (fixed head, stretchable middle, fixed
// tail).
#include "ThreeSliceBitmap.h"

#include "SkinConfig.h"

// All sizes start at zero, so until LoadFromSkin reads a bitmap every GetSlice call returns FALSE:
// each source range is then 0 to 0.
CThreeSliceBitmap::CThreeSliceBitmap()
    : m_bHorizontal(FALSE), m_nWidth(0), m_nHeight(0), m_nFirstSplit(0), m_nSecondSplit(0)
{
}

CThreeSliceBitmap::~CThreeSliceBitmap() {}

void CThreeSliceBitmap::LoadFromSkin(UINT nID, int nFirstSplit, int nSecondSplit, BOOL bHorizontal)
{
    m_nFirstSplit = nFirstSplit;
    m_nSecondSplit = nSecondSplit;
    m_bHorizontal = bHorizontal;
    // The splits and the direction are stored even if the bitmap fails to load; the width and
    // height then keep their earlier values.
    HBITMAP hBitmap = LoadSkinBitmap(nID);
    if (hBitmap == NULL)
        return;
    BITMAP bm;
    if (GetObjectA(hBitmap, sizeof(bm), &bm) == sizeof(bm))
    {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
    }
    // Only the size is kept, so whoever draws the slices must load the bitmap again.
    DeleteObject(hBitmap);
}

BOOL CThreeSliceBitmap::GetSlice(int nSlice, int nLength, RECT* prcSource, RECT* prcDest) const
{
    int nBitmapLength = m_bHorizontal ? m_nWidth : m_nHeight;
    int nAcross = m_bHorizontal ? m_nHeight : m_nWidth;
    int nHead = m_nFirstSplit;
    // Example: a horizontal bitmap 40 wide split at 5 and 15, drawn 332 long, maps 0–5 to 0–5,
    // stretches 5–15 over 5–307, and maps the 25-pixel tail 15–40 to 307–332.
    int nTail = nBitmapLength - m_nSecondSplit;
    int nSrcFrom, nSrcTo, nDstFrom, nDstTo;
    switch (nSlice)
    {
    case 0:
        nSrcFrom = 0, nSrcTo = nHead, nDstFrom = 0, nDstTo = nHead;
        break;
    case 1:
        nSrcFrom = nHead, nSrcTo = m_nSecondSplit, nDstFrom = nHead, nDstTo = nLength - nTail;
        break;
    case 2:
        nSrcFrom = m_nSecondSplit, nSrcTo = nBitmapLength, nDstFrom = nLength - nTail, nDstTo = nLength;
        break;
    default:
        return FALSE;
    }
    // A length shorter than head plus tail reverses the middle's destination, so that slice
    // reports FALSE instead of giving a negative-width rectangle.
    if (nSrcTo <= nSrcFrom || nDstTo <= nDstFrom)
        return FALSE;
    // Only the long axis is sliced; across it, each rectangle spans the whole thickness of the
    // bitmap.
    if (m_bHorizontal)
    {
        SetRect(prcSource, nSrcFrom, 0, nSrcTo, nAcross);
        SetRect(prcDest, nDstFrom, 0, nDstTo, nAcross);
    }
    else
    {
        SetRect(prcSource, 0, nSrcFrom, nAcross, nSrcTo);
        SetRect(prcDest, 0, nDstFrom, nAcross, nDstTo);
    }
    return TRUE;
}
