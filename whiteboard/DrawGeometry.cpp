// Pure geometry and style mappings of the draw objects.
#include "DrawGeometry.h"

#include <math.h>
#include <stdlib.h>

namespace
{
// Half an arrow head's opening angle, in radians.
const double kArrowAngle = 0.1963495375;

// Swaps coordinates so that left <= right and top <= bottom; {10, 5, 2, 8} becomes {2, 5, 10, 8}.
RECT Normalised(const RECT& r)
{
    RECT n = {r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
              r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
    return n;
}

// IntersectRect reports no intersection when either rectangle is empty, so an empty rectangle
// never touches anything.
bool Touches(const RECT& a, const RECT& b)
{
    RECT r;
    return IntersectRect(&r, &a, &b) != FALSE;
}
} // namespace

bool SegmentHitsRect(const RECT& rect, const POINT& p1, const POINT& p2, int nWidth)
{
    RECT rc = Normalised(rect);
    int h = nWidth / 2;
    RECT seg = {p1.x, p1.y, p2.x, p2.y};
    seg = Normalised(seg);
    // The segment's box grows by half the pen width plus one pixel on each side; a width of 5
    // gives h = 2 and a 3-pixel margin.
    InflateRect(&seg, h + 1, h + 1);

    RECT u;
    UnionRect(&u, &seg, &rc);
    // The union equals rc only when the grown box lies wholly inside rc, which counts as a hit
    // without further tests.
    if (EqualRect(&u, &rc))
        return true;
    if (!Touches(seg, rc))
        return false;
    // A horizontal or vertical segment fills its own box, so once that box touches rc it is a hit.
    if (p1.x == p2.x || p1.y == p2.y)
        return true;

    // Walk the line through P1 and P2 across the rectangle along its longer axis.
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    if (fabs(dy) < fabs(dx))
    {
        // This is the line through P2 with slope k, y = k·x + c. For each integer column of rc, a
        // square of side 2h + 2 around the truncated y is tested against rc.
        double k = dy / dx, c = p2.y - p2.x * k;
        for (LONG x = rc.left; x <= rc.right; x++)
        {
            LONG y = (LONG)(x * k + c);
            RECT sq = {x - h - 1, y - h - 1, x + h + 1, y + h + 1};
            if (Touches(sq, rc))
                return true;
        }
    }
    else
    {
        double k = dx / dy, c = p2.x - p2.y * k;
        for (LONG y = rc.top; y <= rc.bottom; y++)
        {
            LONG x = (LONG)(y * k + c);
            RECT sq = {x - h - 1, y - h - 1, x + h + 1, y + h + 1};
            if (Touches(sq, rc))
                return true;
        }
    }
    return false;
}

// p1 is the tip and (dx, dy) is the direction the arrow points. Both wing points lie nLength back
// from p1, kArrowAngle either side of the reversed direction. The casts truncate each offset
// toward zero.
void ComputeArrowHead(const POINT& p1, int dx, int dy, int nLength, POINT& ptA, POINT& ptB)
{
    double a;
    if (dx == 0)
        a = dy < 0 ? -M_PI / 2 : M_PI / 2; // a zero-length arrow points down
    else
        a = atan((double)dy / dx);
    double L = nLength;
    // atan only yields angles between -π/2 and π/2. A leftward arrow therefore negates the angle
    // and places the wings to the right of the tip rather than to the left.
    if (dx < 0)
    {
        a = -a;
        ptA.x = p1.x + (LONG)(L * cos(a - kArrowAngle));
        ptB.x = p1.x + (LONG)(L * cos(a + kArrowAngle));
    }
    else
    {
        ptA.x = p1.x - (LONG)(L * cos(a - kArrowAngle));
        ptB.x = p1.x - (LONG)(L * cos(a + kArrowAngle));
    }
    ptA.y = p1.y - (LONG)(L * sin(a - kArrowAngle));
    ptB.y = p1.y - (LONG)(L * sin(a + kArrowAngle));
}

int MapPenStyle(BYTE nStyle)
{
    // Stored styles are the GDI codes: solid, dash, dot, dash-dot, dash-dot-dot.
    return nStyle <= PS_DASHDOTDOT ? (int)nStyle : -1;
}

// Fill 0 gives -1, which PaintFilledShape turns into a solid brush. Fills 1 to 6 pick a hatch.
// Anything higher gives -2, and then nothing is painted.
int MapHatchStyle(BYTE nFill)
{
    static const int kHatches[] = {HS_BDIAGONAL, HS_CROSS,      HS_DIAGCROSS,
                                   HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};
    if (nFill == 0)
        return -1;
    if (nFill > 6)
        return -2;
    return kHatches[nFill - 1];
}

int ScaleCoord(int c, int num, int den)
{
    if (den == 0)
        return c;
    // The product is taken in 64 bits so that num × c cannot overflow. c = 300, num = 2 and den =
    // 3 give 200, and the division truncates toward zero.
    return (int)((long long)num * c / den);
}

int ScalePenWidth(int nWidth, int num, int den)
{
    int w = ScaleCoord(nWidth, num, den);
    return w < 1 ? 1 : w;
}

// Example: left 13 with a viewport origin of 0 gives 5, while left -3 gives -3.
POINT BrushOriginFor(int left, int top, const POINT& ptViewportOrg)
{
    // C++ % keeps the sign of the dividend, as the brush origin rule wants.
    POINT pt = {(left + ptViewportOrg.x) % 8, (top + ptViewportOrg.y) % 8};
    return pt;
}

int CountTextLines(const char* pszText, int nLength)
{
    int nLines = 1;
    // A '\r' in the last position starts no new line. "ab\rcd" of length 5 counts 2 lines; "ab\r"
    // of length 3 counts 1.
    for (int i = 0; i + 1 < nLength; i++)
        if (pszText[i] == '\r')
            nLines++;
    return nLines;
}

int TextFontHeight(int y0, int y4, int nLines)
{
    if (nLines < 1)
        nLines = 1;
    // Example: y0 = 0, y4 = 64 and 2 lines give abs(60) / 2 = 30.
    return abs(y4 - y0 - 4) / nLines;
}
