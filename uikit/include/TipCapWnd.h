// CTipCapWnd: one piece of the tooltip popup, a topmost tool window filled with a skin bitmap.
#pragma once

#include <afxwin.h>

class CTipCapWnd : public CWnd
{
public:
    CTipCapWnd();
    virtual ~CTipCapWnd();

    // Keeps the bitmap (and owns it from now on) and creates the hidden window at the bitmap's size.
    BOOL Create(HBITMAP hBitmap);
    // Cuts the pixels whose alpha is 0 out of the window (32-bit bitmaps only).
    void CutToAlpha();

    CBitmap m_bitmap;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
