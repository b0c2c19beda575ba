// Geometry of a skin scroll bar: the five parts along its axis, hit testing and the thumb drag.
#include "SkinScrollGeometry.h"

namespace
{

// Track length T: the bar less its two arrows, never negative.
int TrackLength(const SkinScrollState& st)
{
    int nTrack = st.nLength - 2 * st.nPartSize;
    return nTrack > 0 ? nTrack : 0;
}

// Thumb length from the page's share of the range; at least 6 pixels, none on a track shorter than 6.
// A range of no values (nMax < nMin) has no thumb, and the thumb never outgrows the track.
int ThumbLength(const SkinScrollState& st, int nTrack)
{
    long long nRange = (long long)st.nMax - st.nMin + 1;
    if (nTrack < 6 || nRange <= 0)
        return 0;
    long long nThumb = (long long)st.nPage * nTrack / nRange;
    if (nThumb < 6)
        nThumb = 6;
    return nThumb > nTrack ? nTrack : (int)nThumb;
}

} // namespace

int SkinScrollSpan(const SkinScrollState& st)
{
    long long nSpan = (long long)st.nMax - st.nMin - (long long)st.nPage + 1;
    return nSpan > 0 ? (int)nSpan : 0;
}

SkinScrollSpans GetSkinScrollSpans(const SkinScrollState& st)
{
    int nTrack = TrackLength(st);
    int nArrow = nTrack == 0 ? st.nLength / 2 : st.nPartSize;
    int nSpan = SkinScrollSpan(st);
    int nThumb = nSpan == 0 ? 0 : ThumbLength(st, nTrack);
    int nFree = nTrack - nThumb;
    int nOffset;
    if (nSpan == 0)
        nOffset = nFree / 2;
    else
    {
        long long nPos = st.bTracking ? st.nTrackPos : st.nPos;
        nPos -= st.nMin;
        if (nPos < 0)
            nPos = 0;
        if (nPos > nSpan)
            nPos = nSpan;
        nOffset = (int)((long long)nFree * nPos / nSpan);
    }
    SkinScrollSpans sp;
    sp.nPageUp = nArrow;
    sp.nThumb = nArrow + nOffset;
    sp.nPageDown = nArrow + nOffset + nThumb;
    sp.nLineDown = st.nLength - nArrow;
    sp.nLength = st.nLength;
    return sp;
}

BOOL GetSkinScrollPartSpan(const SkinScrollState& st, int nPart, int* pnFrom, int* pnTo)
{
    SkinScrollSpans sp = GetSkinScrollSpans(st);
    switch (nPart)
    {
    case SB_LINEUP:
        *pnFrom = 0, *pnTo = sp.nPageUp;
        return TRUE;
    case SB_PAGEUP:
        *pnFrom = sp.nPageUp, *pnTo = sp.nThumb;
        return TRUE;
    case SB_THUMBTRACK:
        *pnFrom = sp.nThumb, *pnTo = sp.nPageDown;
        return TRUE;
    case SB_PAGEDOWN:
        *pnFrom = sp.nPageDown, *pnTo = sp.nLineDown;
        return TRUE;
    case SB_LINEDOWN:
        *pnFrom = sp.nLineDown, *pnTo = sp.nLength;
        return TRUE;
    }
    return FALSE;
}

int HitTestSkinScroll(const SkinScrollState& st, int nCoord)
{
    SkinScrollSpans sp = GetSkinScrollSpans(st);
    if (nCoord < 0)
        return SKINSCROLL_NONE;
    if (nCoord < sp.nPageUp)
        return SB_LINEUP;
    if (nCoord < sp.nThumb)
        return SB_PAGEUP;
    if (nCoord < sp.nPageDown)
        return SB_THUMBTRACK;
    if (nCoord < sp.nLineDown)
        return SB_PAGEDOWN;
    return SB_LINEDOWN;
}

int SkinScrollDragPos(const SkinScrollState& st, int nStartPos, int nDelta)
{
    // The thumb length without the "page covers the range" rule, so the free track is the same as on screen
    // whenever a thumb is shown.
    int nTrack = TrackLength(st);
    int nFree = nTrack - ThumbLength(st, nTrack);
    int nSpan = SkinScrollSpan(st);
    long long nPos = nStartPos;
    if (nFree > 0)
        nPos += (long long)nSpan * nDelta / nFree;
    if (nPos > nSpan)
        nPos = nSpan;
    if (nPos < st.nMin)
        nPos = st.nMin;
    return (int)nPos;
}
