// The whiteboard view's geometry as plain functions: page and client coordinates, the fit zoom, centring,
// the repaint area of an object and the scroll values that travel between views.
#pragma once

#include <windows.h>

// How a view maps page pixels (100 %) to its client area: zoom num/den (num 0: no scaling), the scroll
// position and the centring offset, per axis.
struct ViewTransform
{
    int num;
    int den;
    POINT scroll;
    POINT offset;
};

enum
{
    VIEW_MAX_PAGE_SIDE = 16384, // the largest page side a view accepts, in pixels
};

// c = p * num / den - s + o, in 64 bits, truncating towards zero.
POINT PageToClient(const ViewTransform& t, POINT pt);
// p = (c - o + s) * den / num.
POINT ClientToPage(const ViewTransform& t, POINT pt);
// The same without the centring offset.
POINT PageToClientNoOffset(const ViewTransform& t, POINT pt);
// The client rectangle to repaint for an object's page rectangle: right and bottom pushed out by four
// offsets, converted without the offset; it always covers the object's true place.
RECT ObjectAreaRect(const ViewTransform& t, const RECT& rcPage);
// page * num / den per axis (num 0: the page size).
SIZE ScaledPageSize(SIZE page, int num, int den);
// The zoom numerator (percent) that fits a page into a client area: a landscape page fits whole, a
// portrait or square page fills the client one way; never above 100. A side of 0 or less gives 100.
int ComputeFitZoom(SIZE client, SIZE page);
// The centring offset per axis where the scaled page is smaller than the client; other axes keep theirs.
POINT CenterOffsets(SIZE client, SIZE scaled, POINT old);
// Whether a page size is one a view shows (1..16,384 a side).
bool IsValidPageSize(SIZE page);

// A scroll bar's state as it travels: (range & 0xFFFF) << 16 | (position & 0xFFFF), 0 for range 0.
DWORD EncodeScrollValue(int nRange, int nPos);
// The local position for a received value: above 0xFFFF the position scaled to the local range (64 bits);
// otherwise the bar's maximum when the low 16 bits are not 0, else 0.
int DecodeScrollValue(DWORD dwValue, int nLocalRange, int nLocalMax);
