// Drawing helpers shared by the owner-drawn controls: packed HLS colours, tints and text measurement.
#pragma once

#include <afxwin.h>

// A packed HLS value is laid out like a COLORREF: byte 0 hue (0-255 for 0-360 degrees), byte 1 lightness,
// byte 2 saturation.
DWORD RGBToHLS(COLORREF cr);
COLORREF HLSToRGB(DWORD dwHLS);

// The colour with its lightness and saturation moved by signed percentages (positive towards 255).
COLORREF AdjustLightSat(COLORREF cr, int nLightPercent, int nSatPercent);

// Width and height of the whole string in the font selected into the DC (its attribute context).
CSize MeasureText(CDC* pDC, const CString& str);
