// CSkinProgressCtrl: a level bar drawn from two skin bitmaps (background 308, level strip 309).
#pragma once

#include <afxcmn.h>

// Adds n to each of red, green and blue where the sum stays below 256; other channels stay as they are.
COLORREF LightenColor(COLORREF cr, BYTE n);

class CSkinProgressCtrl : public CProgressCtrl
{
public:
    CSkinProgressCtrl();

    // The width of the level strip for a client width (0 for an empty range).
    int LevelWidth(int nClientWidth);
    // The colour shown under the strip's picture: the bar colour lightened three times by 51.
    COLORREF TintColor() const;
    // Paints the whole control into a DC (what WM_PAINT shows).
    void PaintTo(CDC* pDC);

    COLORREF m_crBar;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};
