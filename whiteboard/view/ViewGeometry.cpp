// The whiteboard view's coordinate conversions, fit zoom, centring and scroll value coding.
#include "ViewGeometry.h"

namespace
{
// Saturates a 64-bit value to the LONG range, so extreme zoom or scroll values pin to the limits
// instead of wrapping.
LONG Clamp64(long long v)
{
    if (v > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (v < -0x7FFFFFFFLL - 1)
        return -0x7FFFFFFF - 1;
    return (LONG)v;
}

// Scales by num/den, the zoom as a fraction, where 150/100 maps 200 page units to 300 pixels; a
// zero num or den leaves the value unscaled.
LONG ScaleAxis(LONG p, int num, int den)
{
    if (num == 0 || den == 0)
        return p;
    return Clamp64((long long)p * num / den);
}

LONG UnscaleAxis(long long c, int num, int den)
{
    if (num == 0 || den == 0)
        return Clamp64(c);
    return Clamp64(c * den / num);
}
} // namespace

POINT PageToClient(const ViewTransform& t, POINT pt)
{
    POINT c;
    // The page is zoomed, shifted by the scroll position, then moved by the centring offset.
    c.x = Clamp64((long long)ScaleAxis(pt.x, t.num, t.den) - t.scroll.x + t.offset.x);
    c.y = Clamp64((long long)ScaleAxis(pt.y, t.num, t.den) - t.scroll.y + t.offset.y);
    return c;
}

POINT PageToClientNoOffset(const ViewTransform& t, POINT pt)
{
    POINT c;
    c.x = Clamp64((long long)ScaleAxis(pt.x, t.num, t.den) - t.scroll.x);
    c.y = Clamp64((long long)ScaleAxis(pt.y, t.num, t.den) - t.scroll.y);
    return c;
}

POINT ClientToPage(const ViewTransform& t, POINT pt)
{
    POINT p;
    // Inverts PageToClient; the integer division truncates, so a round trip can lose up to one
    // page unit when zoomed out.
    p.x = UnscaleAxis((long long)pt.x - t.offset.x + t.scroll.x, t.num, t.den);
    p.y = UnscaleAxis((long long)pt.y - t.offset.y + t.scroll.y, t.num, t.den);
    return p;
}

RECT ObjectAreaRect(const ViewTransform& t, const RECT& rcPage)
{
    POINT tl = {rcPage.left, rcPage.top};
    POINT br = {Clamp64((long long)rcPage.right + 4LL * t.offset.x), Clamp64((long long)rcPage.bottom + 4LL * t.offset.y)};
    tl = PageToClientNoOffset(t, tl);
    br = PageToClientNoOffset(t, br);
    RECT rc = {tl.x, tl.y, br.x, br.y};
    // Below a quarter zoom four offsets no longer reach the object's right and bottom edges.
    POINT trueBr = PageToClient(t, POINT{rcPage.right, rcPage.bottom});
    if (trueBr.x > rc.right)
        rc.right = trueBr.x;
    if (trueBr.y > rc.bottom)
        rc.bottom = trueBr.y;
    return rc;
}

SIZE ScaledPageSize(SIZE page, int num, int den)
{
    SIZE s = {ScaleAxis(page.cx, num, den), ScaleAxis(page.cy, num, den)};
    return s;
}

// For 800x600 client pixels and a 1600x1000 page, wr is 0.5 and hr 0.6; the page is landscape, so
// the smaller 0.5 gives 50, and results above 100 are capped at 100.
int ComputeFitZoom(SIZE client, SIZE page)
{
    if (page.cx <= 0 || page.cy <= 0)
        return 100;
    double wr = (double)client.cx / page.cx;
    double hr = (double)client.cy / page.cy;
    double ratio;
    bool bPrimary; // the ratio of the page's long side was taken
    if (page.cx > page.cy)
    {
        ratio = wr < hr ? wr : hr;
        bPrimary = wr < hr;
    }
    else
    {
        ratio = wr < hr ? hr : wr;
        bPrimary = wr < hr;
    }
    double percent = ratio * 100.0;
    int n = percent >= 100.0 ? 100 : (percent <= 0.0 ? 0 : (int)percent);
    // A zero percentage taken from the long side falls back to 100 rather than returning a zero
    // zoom.
    if (n == 0 && bPrimary)
        n = 100;
    if (n > 100)
        n = 100;
    return n;
}

// Only axes where the scaled page is smaller than the client are centred, so 600 pixels of page in
// 800 of client gives an offset of 100; other axes keep the old offset.
POINT CenterOffsets(SIZE client, SIZE scaled, POINT old)
{
    POINT o = old;
    if (scaled.cx < client.cx)
        o.x = (client.cx - scaled.cx) / 2;
    if (scaled.cy < client.cy)
        o.y = (client.cy - scaled.cy) / 2;
    return o;
}

bool IsValidPageSize(SIZE page)
{
    return page.cx >= 1 && page.cy >= 1 && page.cx <= VIEW_MAX_PAGE_SIDE && page.cy <= VIEW_MAX_PAGE_SIDE;
}

DWORD EncodeScrollValue(int nRange, int nPos)
{
    if (nRange == 0)
        return 0;
    // The range goes in the high 16 bits and the position in the low 16; both are truncated to 16
    // bits, and a zero range encodes as 0.
    return ((DWORD)(nRange & 0xFFFF) << 16) | (DWORD)(nPos & 0xFFFF);
}

int DecodeScrollValue(DWORD dwValue, int nLocalRange, int nLocalMax)
{
    if (dwValue > 0xFFFF)
        return Clamp64((long long)nLocalRange * (dwValue & 0xFFFF) / (dwValue >> 16));
    // With no range sent, any nonzero position means the far end (nLocalMax) and zero means the
    // start.
    return (dwValue & 0xFFFF) != 0 ? nLocalMax : 0;
}
