// CImageStrip: a skin bitmap held in a memory DC and cut into equal frames.
#include "ImageStrip.h"

#include "SkinConfig.h"

// A frame size of 0 means the whole bitmap's width or height. A bitmap taller than it is wide is
// cut top to bottom. For example, 64x256 with 64x64 frames gives a vertical strip of 4 frames, and
// 256x64 with frame width 0 gives one frame.
CImageStrip::CImageStrip(UINT nID, int nFrameWidth, int nFrameHeight)
    : m_nFrameCount(0), m_nFrameWidth(0), m_nFrameHeight(0), m_bVertical(FALSE), m_hOldBitmap(NULL),
      m_bFlag(FALSE)
{
    m_ptOrigin.x = m_ptOrigin.y = 0;
    memset(&m_bm, 0, sizeof(m_bm));
    HBITMAP hBitmap = LoadSkinBitmap(nID);
    if (hBitmap != NULL)
    {
        m_bitmap.Attach(hBitmap);
        m_bitmap.GetBitmap(&m_bm);
    }
    // The bitmap stays selected into the strip's own memory DC for the strip's lifetime. Draw
    // blits straight from that DC.
    if (m_dc.CreateCompatibleDC(NULL) && hBitmap != NULL)
        m_hOldBitmap = ::SelectObject(m_dc.m_hDC, hBitmap);
    // Without a bitmap, m_bm is all zero, so the strip counts as horizontal. The frame width is
    // then 0 and the frame count stays 0.
    m_bVertical = m_bm.bmWidth < m_bm.bmHeight;
    m_nFrameWidth = nFrameWidth != 0 ? nFrameWidth : m_bm.bmWidth;
    m_nFrameHeight = nFrameHeight != 0 ? nFrameHeight : m_bm.bmHeight;
    // A strip without a bitmap has nothing to cut (and a whole-bitmap frame of size 0 nothing to divide by).
    if (m_bVertical && m_nFrameHeight > 0)
        m_nFrameCount = (UINT)m_bm.bmHeight / (UINT)m_nFrameHeight;
    else if (!m_bVertical && m_nFrameWidth > 0)
        m_nFrameCount = (UINT)m_bm.bmWidth / (UINT)m_nFrameWidth;
}

CImageStrip::~CImageStrip()
{
    if (m_dc.m_hDC != NULL)
    {
        // The original bitmap is selected back first, so the strip's bitmap is no longer in use by
        // the DC when it is deleted.
        if (m_hOldBitmap != NULL)
            ::SelectObject(m_dc.m_hDC, m_hOldBitmap);
        m_dc.DeleteDC();
    }
    m_bitmap.DeleteObject();
}

// A width or height of 0 means the full bitmap size. The result is 0 when either DC is missing.
BOOL CImageStrip::Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc)
{
    if (pDC == NULL || pDC->m_hDC == NULL || m_dc.m_hDC == NULL)
        return 0;
    if (nWidth == 0)
        nWidth = m_bm.bmWidth;
    if (nHeight == 0)
        nHeight = m_bm.bmHeight;
    return ::BitBlt(pDC->m_hDC, x, y, nWidth, nHeight, m_dc.m_hDC, xSrc, ySrc, SRCCOPY);
}

BOOL CImageStrip::GetFrameRect(UINT nIndex, RECT* pRect) const
{
    if (nIndex >= m_nFrameCount)
        return FALSE;
    // For example, frame 2 of a vertical strip with 64-pixel frames spans y 128 to 192, at x 0.
    int x = m_bVertical ? 0 : (int)nIndex * m_nFrameWidth;
    int y = m_bVertical ? (int)nIndex * m_nFrameHeight : 0;
    ::SetRect(pRect, x, y, x + m_nFrameWidth, y + m_nFrameHeight);
    return TRUE;
}

BOOL CImageStrip::DrawFrame(CDC* pDC, UINT nIndex)
{
    RECT rc;
    if (pDC == NULL || !GetFrameRect(nIndex, &rc))
        return 0;
    // The frame is always drawn at m_ptOrigin, at its own size.
    return Draw(pDC, m_ptOrigin.x, m_ptOrigin.y, m_nFrameWidth, m_nFrameHeight, rc.left, rc.top);
}
