// Drawing helpers: RGB and packed HLS conversions in single precision, tints.
#include "DrawHelpers.h"

DWORD RGBToHLS(COLORREF cr)
{
    float r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    float fMax = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float fMin = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float l = (fMax + fMin) / 510.0f;
    float h = 0.0f, s = 0.0f;
    if (fMax != fMin)
    {
        float fDelta = fMax - fMin;
        s = l <= 0.5f ? fDelta / (fMax + fMin) : fDelta / (510.0f - (fMax + fMin));
        float rc = (fMax - r) / fDelta, gc = (fMax - g) / fDelta, bc = (fMax - b) / fDelta;
        // Later matches override earlier ones; a hue of exactly 360 stays 360 (hue byte 255).
        if (r == fMax)
            h = (6.0f + bc - gc) * 60.0f;
        if (g == fMax)
            h = (2.0f + rc - bc) * 60.0f;
        if (b == fMax)
            h = (4.0f + gc - rc) * 60.0f;
        if (h > 360.0f)
            h -= 360.0f;
    }
    // Each cast truncates toward zero rather than rounding.
    BYTE byHue = (BYTE)(int)(h * 255.0f / 360.0f);
    BYTE byLight = (BYTE)(int)(l * 255.0f);
    BYTE bySat = (BYTE)(int)(s * 255.0f);
    return (DWORD)byHue | ((DWORD)byLight << 8) | ((DWORD)bySat << 16);
}

// Takes a hue already shifted by +120, 0 or -120 and wraps it back into 0..360 once. The value
// rises over 0..60, holds m2 over 60..180, falls over 180..240 and stays at m1 beyond that.
static BYTE HueToChannel(float m1, float m2, float h)
{
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    float v;
    if (h < 60.0f)
        v = m1 + (m2 - m1) * h / 60.0f;
    else if (h < 180.0f)
        v = m2;
    else if (h < 240.0f)
        v = m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    else
        v = m1;
    return (BYTE)(int)(v * 255.0f);
}

COLORREF HLSToRGB(DWORD dwHLS)
{
    BYTE byHue = (BYTE)(dwHLS & 0xFF), byLight = (BYTE)((dwHLS >> 8) & 0xFF), bySat = (BYTE)((dwHLS >> 16) & 0xFF);
    // With zero saturation the colour is grey, and the lightness byte goes into all three
    // channels.
    if (bySat == 0)
        return RGB(byLight, byLight, byLight);
    float h = byHue * 360.0f / 255.0f, l = byLight / 255.0f, s = bySat / 255.0f;
    // With l = 0.5 and s = 1 this gives m2 = 1 and m1 = 0, the full range for a pure hue.
    float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    float m1 = 2.0f * l - m2;
    return RGB(HueToChannel(m1, m2, h + 120.0f), HueToChannel(m1, m2, h), HueToChannel(m1, m2, h - 120.0f));
}

// A positive percent moves the byte toward 255 and a negative one toward 0. With by = 100, +50
// gives 100 + 155*50/100 = 177 and -50 gives 100*50/100 = 50.
static BYTE MoveByPercent(BYTE by, int nPercent)
{
    int v = by;
    if (nPercent > 0)
        v = v + (255 - v) * nPercent / 100;
    else if (nPercent < 0)
        v = v * (nPercent + 100) / 100;
    return (BYTE)v;
}

// Hue is kept as it is. Lightness and saturation are shifted separately, and the colour then goes
// through both truncating conversions.
COLORREF AdjustLightSat(COLORREF cr, int nLightPercent, int nSatPercent)
{
    DWORD dwHLS = RGBToHLS(cr);
    BYTE byHue = (BYTE)(dwHLS & 0xFF);
    BYTE byLight = MoveByPercent((BYTE)((dwHLS >> 8) & 0xFF), nLightPercent);
    BYTE bySat = MoveByPercent((BYTE)((dwHLS >> 16) & 0xFF), nSatPercent);
    return HLSToRGB((DWORD)byHue | ((DWORD)byLight << 8) | ((DWORD)bySat << 16));
}

CSize MeasureText(CDC* pDC, const CString& str)
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(pDC->m_hAttribDC, str, str.GetLength(), &size);
    return CSize(size);
}
