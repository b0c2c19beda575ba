// Pure geometry and style mappings of the draw objects: segment hits, arrow heads, pens, hatches, scaling.
#pragma once

#include <windows.h>

// Whether the segment P1-P2 drawn with a pen of nWidth touches the rectangle.
bool SegmentHitsRect(const RECT& rect, const POINT& p1, const POINT& p2, int nWidth);

// The two base corners A and B of an arrow head with its tip at p1, of length nLength; the direction is
// that of (dx, dy) alone, which the scaled drawing takes from the unscaled points (scaled points that
// coincide in x would lose which way the arrow goes).
void ComputeArrowHead(const POINT& p1, int dx, int dy, int nLength, POINT& ptA, POINT& ptB);

// The GDI pen style of a stored style byte, or -1 when the object must not be drawn.
int MapPenStyle(BYTE nStyle);
// The hatch of a stored fill mode: -1 for a solid brush, -2 when the object must not be drawn.
int MapHatchStyle(BYTE nFill);

// num * c / den in integer arithmetic, truncating.
int ScaleCoord(int c, int num, int den);
// The scaled pen width, at least 1.
int ScalePenWidth(int nWidth, int num, int den);

// The brush origin that starts a hatch at the shape's own top-left corner.
POINT BrushOriginFor(int left, int top, const POINT& ptViewportOrg);

// Line count of a text: 1 plus the CRs that are not the last character.
int CountTextLines(const char* pszText, int nLength);
// The font height of a text of nLines lines whose corners have the heights y0 and y4.
int TextFontHeight(int y0, int y4, int nLines);
