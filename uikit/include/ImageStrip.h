// CImageStrip: a skin bitmap held in a memory DC and cut into equal frames.
#pragma once

#include <afxwin.h>

class CImageStrip
{
public:
    // Loads skin bitmap nID; a frame width or height of 0 means the bitmap's own.
    CImageStrip(UINT nID, int nFrameWidth, int nFrameHeight);
    ~CImageStrip();

    // Copies a piece of the bitmap (width 0: the bitmap's width, height 0: its height) from (xSrc, ySrc)
    // to (x, y) of the DC; the copy's result, 0 without a DC.
    BOOL Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc);
    // The frame's rectangle inside the bitmap; FALSE when nIndex is not below the frame count.
    BOOL GetFrameRect(UINT nIndex, RECT* pRect) const;
    // Copies frame nIndex to the strip's origin of the DC; 0 for a frame the strip lacks or without a DC.
    BOOL DrawFrame(CDC* pDC, UINT nIndex);

    UINT GetFrameCount() const { return m_nFrameCount; }
    int GetFrameWidth() const { return m_nFrameWidth; }
    int GetFrameHeight() const { return m_nFrameHeight; }
    BOOL IsVertical() const { return m_bVertical; }
    int GetWidth() const { return m_bm.bmWidth; }
    int GetHeight() const { return m_bm.bmHeight; }
    // A flag the channel strips of a slider carry; it does not change the drawing.
    void SetFlag(BOOL bFlag) { m_bFlag = bFlag; }
    BOOL GetFlag() const { return m_bFlag; }

private:
    CImageStrip(const CImageStrip&) = delete;
    CImageStrip& operator=(const CImageStrip&) = delete;

    UINT m_nFrameCount;
    int m_nFrameWidth;
    int m_nFrameHeight;
    BOOL m_bVertical;
    POINT m_ptOrigin;
    BITMAP m_bm;
    CBitmap m_bitmap;
    CDC m_dc;
    HGDIOBJ m_hOldBitmap;
    BOOL m_bFlag;
};
