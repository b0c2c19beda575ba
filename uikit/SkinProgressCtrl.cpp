// CSkinProgressCtrl: level strip over the background picture, both loaded at every paint.
#include "SkinProgressCtrl.h"

#include "SkinConfig.h"

// Draws a progress bar as a 5-pixel level strip over the top of the skin's background picture,
// loading both pictures again at each paint. LightenColor adds n to each channel only where the
// sum stays below 256, and TintColor applies it three times to the bar colour. LevelWidth turns
// the position into pixels for PaintTo.
COLORREF LightenColor(COLORREF cr, BYTE n)
{
    int r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    if (r + n < 256)
        r += n;
    if (g + n < 256)
        g += n;
    if (b + n < 256)
        b += n;
    return RGB(r, g, b);
}

BEGIN_MESSAGE_MAP(CSkinProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CSkinProgressCtrl::CSkinProgressCtrl() : m_crBar(GetSysColor(COLOR_HIGHLIGHT)) {}

// This applies three steps of 51. Channels 0, 120 and 215 become 153, 222 and 215, since any step
// that would pass 255 is skipped.
COLORREF CSkinProgressCtrl::TintColor() const { return LightenColor(LightenColor(LightenColor(m_crBar, 51), 51), 51); }

int CSkinProgressCtrl::LevelWidth(int nClientWidth)
{
    int nLow = 0, nHigh = 0;
    GetRange(nLow, nHigh);
    int nPos = GetPos();
    if (nHigh == nLow)
        return 0; // an empty range shows no level
    // For a range of 0 to 100 at position 25 and a 200-pixel client, this gives 50. Positions
    // below the low end give 0.
    double fWidth = (double)(nPos - nLow) * nClientWidth / (double)(nHigh - nLow);
    return fWidth > 0 ? (int)fWidth : 0;
}

void CSkinProgressCtrl::PaintTo(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    HBITMAP hBack = LoadSkinBitmap(308);
    // Without the background picture the strip is drawn on a bitmap of the control's size.
    HBITMAP hSurface = hBack != NULL ? hBack : CreateCompatibleBitmap(pDC->m_hDC, rc.Width(), rc.Height());
    HGDIOBJ hOld = dcMem.SelectObject(hSurface);
    int nLevel = LevelWidth(rc.Width());
    if (nLevel > 0)
    {
        CRect rcLevel(rc.left, rc.top, rc.left + nLevel, rc.top + 5);
        CBrush brTint(TintColor());
        // The tint shows only when the level pattern bitmap is missing, since the pattern brush
        // covers the same rectangle.
        dcMem.FillRect(&rcLevel, &brTint);
        HBITMAP hLevel = LoadSkinBitmap(309);
        if (hLevel != NULL)
        {
            HBRUSH hPattern = CreatePatternBrush(hLevel);
            ::FillRect(dcMem.m_hDC, &rcLevel, hPattern);
            DeleteObject(hPattern);
            DeleteObject(hLevel);
        }
    }
    pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(hOld);
    DeleteObject(hSurface);
}

void CSkinProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// Erasing is skipped because PaintTo copies over the whole client rectangle.
BOOL CSkinProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinProgressCtrl::OnNcPaint() {}
