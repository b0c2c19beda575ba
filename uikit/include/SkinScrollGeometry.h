// Geometry of a skin scroll bar: the five parts along its axis, hit testing and the thumb drag.
#pragma once

#include <windows.h>

// The parts of a bar are named by the scroll codes they send; -1 is no part.
enum
{
    SKINSCROLL_NONE = -1
};

// The state one bar geometry is computed from. Positions are offsets from 0 (every served range starts
// at 0). nTrackPos is used instead of nPos while bTracking is set.
struct SkinScrollState
{
    int nLength;   // L: the client length along the axis
    int nPartSize; // s: the skin cell side and the bar's thickness
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
    BOOL bTracking;
};

// The bounds along the axis: line-up [0, nPageUp), page-up [nPageUp, nThumb), thumb [nThumb, nPageDown),
// page-down [nPageDown, nLineDown), line-down [nLineDown, L).
struct SkinScrollSpans
{
    int nPageUp;
    int nThumb;
    int nPageDown;
    int nLineDown;
    int nLength;
};

SkinScrollSpans GetSkinScrollSpans(const SkinScrollState& st);
// The part's interval [*pnFrom, *pnTo) along the axis; FALSE for a code that is no part of a bar.
BOOL GetSkinScrollPartSpan(const SkinScrollState& st, int nPart, int* pnFrom, int* pnTo);
// The part under a coordinate along the axis (below 0 no part; at or beyond L - A line-down).
int HitTestSkinScroll(const SkinScrollState& st, int nCoord);
// The position a thumb drag reaches when the pointer has moved nDelta along the axis since it began at
// nStartPos, clamped to [nMin, S].
int SkinScrollDragPos(const SkinScrollState& st, int nStartPos, int nDelta);
// The span S = nMax - nMin - nPage + 1: the highest position (0 when the page covers the range).
int SkinScrollSpan(const SkinScrollState& st);
