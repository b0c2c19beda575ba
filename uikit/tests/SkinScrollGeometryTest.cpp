// Tests of the skin scroll bar geometry: part bounds, hit testing and the thumb drag.
#include "SkinScrollGeometry.h"

#include <gtest/gtest.h>

namespace
{

SkinScrollState State(int nLength, int nPart, int nMax, UINT nPage, int nPos)
{
    SkinScrollState st = {};
    st.nLength = nLength;
    st.nPartSize = nPart;
    st.nMin = 0;
    st.nMax = nMax;
    st.nPage = nPage;
    st.nPos = nPos;
    st.nTrackPos = -1;
    return st;
}

TEST(SkinScrollGeometry, PartBoundsAlongTheAxis)
{
    struct Case
    {
        const char* pszWhat;
        int nLength, nPart, nMax;
        UINT nPage;
        int nPos;
        int nPageUp, nThumb, nPageDown, nLineDown;
    } cases[] = {
        // T = 172, R = 100, Th = 20 * 172 / 100 = 34, F = 138, S = 80: O = 138 * 40 / 80 = 69.
        {"middle", 200, 14, 99, 20, 40, 14, 83, 117, 186},
        {"top", 200, 14, 99, 20, 0, 14, 14, 48, 186},
        {"bottom", 200, 14, 99, 20, 80, 14, 152, 186, 186},
        // A tiny page still gets a 6-pixel thumb: Th = 1 * 172 / 1000 = 0 -> 6.
        {"minimum thumb", 200, 14, 999, 1, 0, 14, 14, 20, 186},
        // The page covers the range (S = 0): no thumb, the empty thumb sits in the middle of the track.
        {"no span", 200, 14, 9, 10, 0, 14, 100, 100, 186},
        // A track shorter than 6 pixels has no thumb: the whole track is page-up and page-down.
        {"short track", 33, 14, 99, 20, 50, 14, 17, 17, 19},
        // A bar shorter than two arrows: no track, each arrow is half the bar.
        {"no track", 20, 14, 99, 20, 50, 10, 10, 10, 10},
        {"odd no track", 21, 14, 99, 20, 50, 10, 10, 10, 11},
    };
    for (const Case& c : cases)
    {
        SkinScrollState st = State(c.nLength, c.nPart, c.nMax, c.nPage, c.nPos);
        SkinScrollSpans sp = GetSkinScrollSpans(st);
        EXPECT_EQ(sp.nPageUp, c.nPageUp) << c.pszWhat;
        EXPECT_EQ(sp.nThumb, c.nThumb) << c.pszWhat;
        EXPECT_EQ(sp.nPageDown, c.nPageDown) << c.pszWhat;
        EXPECT_EQ(sp.nLineDown, c.nLineDown) << c.pszWhat;
    }
}

TEST(SkinScrollGeometry, ThumbNeverShorterThanSixWhileShown)
{
    for (int nLength = 0; nLength < 120; nLength++)
        for (UINT nPage = 1; nPage < 40; nPage += 3)
        {
            SkinScrollState st = State(nLength, 16, 999, nPage, 500);
            SkinScrollSpans sp = GetSkinScrollSpans(st);
            int nThumb = sp.nPageDown - sp.nThumb;
            EXPECT_TRUE(nThumb == 0 || nThumb >= 6) << nLength << " " << nPage;
            // The thumb stays inside the track.
            EXPECT_GE(sp.nThumb, sp.nPageUp);
            EXPECT_LE(sp.nPageDown, sp.nLineDown < sp.nPageUp ? sp.nPageUp : sp.nLineDown);
        }
}

TEST(SkinScrollGeometry, TrackingUsesTheTrackPosition)
{
    SkinScrollState st = State(200, 14, 99, 20, 0);
    st.nTrackPos = 80;
    EXPECT_EQ(GetSkinScrollSpans(st).nThumb, 14);
    st.bTracking = TRUE;
    EXPECT_EQ(GetSkinScrollSpans(st).nThumb, 152);
}

TEST(SkinScrollGeometry, HitTestFollowsTheBounds)
{
    SkinScrollState st = State(200, 14, 99, 20, 40); // parts 0-13, 14-82, 83-116, 117-185, 186-199
    struct Case
    {
        int nCoord, nPart;
    } cases[] = {
        {-1, SKINSCROLL_NONE}, {0, SB_LINEUP},      {13, SB_LINEUP},      {14, SB_PAGEUP},
        {82, SB_PAGEUP},       {83, SB_THUMBTRACK}, {116, SB_THUMBTRACK}, {117, SB_PAGEDOWN},
        {185, SB_PAGEDOWN},    {186, SB_LINEDOWN},  {199, SB_LINEDOWN},   {500, SB_LINEDOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestSkinScroll(st, c.nCoord), c.nPart) << c.nCoord;

    int nFrom = 0, nTo = 0;
    ASSERT_TRUE(GetSkinScrollPartSpan(st, SB_THUMBTRACK, &nFrom, &nTo));
    EXPECT_EQ(nFrom, 83);
    EXPECT_EQ(nTo, 117);
    ASSERT_TRUE(GetSkinScrollPartSpan(st, SB_LINEDOWN, &nFrom, &nTo));
    EXPECT_EQ(nFrom, 186);
    EXPECT_EQ(nTo, 200);
    EXPECT_FALSE(GetSkinScrollPartSpan(st, SB_ENDSCROLL, &nFrom, &nTo));
}

TEST(SkinScrollGeometry, DragMovesByTheSpanShareAndClamps)
{
    SkinScrollState st = State(200, 14, 99, 20, 40); // F = 138, S = 80
    struct Case
    {
        int nStart, nDelta, nPos;
    } cases[] = {
        {40, 0, 40},    {40, 10, 45},   {40, -10, 35}, {40, 69, 80},
        {40, 1000, 80}, {40, -1000, 0}, {0, -5, 0},    {80, 5, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkinScrollDragPos(st, c.nStart, c.nDelta), c.nPos) << c.nStart << " " << c.nDelta;

    // No free track: the position does not change.
    SkinScrollState tiny = State(28, 14, 99, 20, 7);
    EXPECT_EQ(SkinScrollDragPos(tiny, 7, 50), 7);
}

TEST(SkinScrollGeometry, DegenerateRangesDrawNoThumb)
{
    // nMax below nMin and a page larger than the range give no thumb and no division by zero.
    SkinScrollState st = State(200, 14, -1, 0, 0);
    SkinScrollSpans sp = GetSkinScrollSpans(st);
    EXPECT_EQ(sp.nThumb, sp.nPageDown);
    st = State(200, 14, 10, 50, 0);
    sp = GetSkinScrollSpans(st);
    EXPECT_EQ(sp.nThumb, sp.nPageDown);
    EXPECT_EQ(SkinScrollSpan(st), 0);
    EXPECT_EQ(SkinScrollDragPos(st, 0, 30), 0);
}

} // namespace
