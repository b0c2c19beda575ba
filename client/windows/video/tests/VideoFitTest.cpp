// Where the video window puts its picture: frame line, camera bar, fit modes, the big-enough rule.
#include <gtest/gtest.h>

#include "VideoFit.h"
#include "VideoWindowIds.h"

namespace
{
struct FitCase
{
    int cx, cy;
    BOOL bZoomed, bBar;
    int nFitMode;
    RECT rcExpected;
    BOOL bBigEnough;
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
} // namespace

TEST(VideoFit, RectanglesPerModeZoomAndCameraBar)
{
    const FitCase cases[] = {
        // 638x478 inside the frame line; 16:9 leaves (478 - 638 * 9 / 16) / 2 = 60 above and below.
        {640, 480, FALSE, FALSE, VIDEO_FIT_16_9, {1, 61, 639, 419}, TRUE},
        {640, 480, FALSE, FALSE, VIDEO_FIT_FILL, {1, 1, 639, 479}, TRUE},
        // 4:3 on 638x478: too high by a little: (478 - 638 * 3 / 4) / 2 = (478 - 478) / 2 = 0.
        {640, 480, FALSE, FALSE, VIDEO_FIT_4_3, {1, 1, 639, 479}, TRUE},
        // Zoomed: no frame line; 4:3 in a wide 800x300 loses (800 - 300 * 4 / 3) / 2 = 200 on each side.
        {800, 300, TRUE, FALSE, VIDEO_FIT_4_3, {200, 0, 600, 300}, TRUE},
        // 16:9 in a high 300x600: (600 - 300 * 9 / 16) / 2 = (600 - 168) / 2 = 216 above and below.
        {300, 600, TRUE, FALSE, VIDEO_FIT_16_9, {0, 216, 300, 384}, TRUE},
        // The camera bar takes the bottom 20 pixels before the fit.
        {640, 480, FALSE, TRUE, VIDEO_FIT_FILL, {1, 1, 639, 459}, TRUE},
        {200, 31, FALSE, TRUE, VIDEO_FIT_FILL, {1, 1, 199, 10}, FALSE},
        {200, 32, FALSE, TRUE, VIDEO_FIT_FILL, {1, 1, 199, 11}, TRUE},
        {11, 200, FALSE, FALSE, VIDEO_FIT_FILL, {1, 1, 10, 199}, FALSE},
    };
    for (const FitCase& c : cases)
    {
        RECT rcClient = {0, 0, c.cx, c.cy};
        RECT rcBar = {0, 0, 0, 0};
        RECT rc = CVideoFit::VideoRect(rcClient, c.bZoomed, c.bBar, c.nFitMode, &rcBar);
        EXPECT_TRUE(Same(c.rcExpected, rc)) << c.cx << "x" << c.cy << " mode " << c.nFitMode << ": " << Text(rc);
        EXPECT_EQ(c.bBigEnough, CVideoFit::IsBigEnough(rc)) << c.cx << "x" << c.cy;
        if (c.bBar)
        {
            RECT rcExpectedBar = {c.bZoomed ? 0 : 1, (c.bZoomed ? c.cy : c.cy - 1) - 20, c.bZoomed ? c.cx : c.cx - 1,
                                  c.bZoomed ? c.cy : c.cy - 1};
            EXPECT_TRUE(Same(rcExpectedBar, rcBar)) << Text(rcBar);
        }
    }
}

TEST(VideoFit, EmptyRectanglesStayAsTheyAre)
{
    RECT rcEmpty = {5, 5, 5, 5};
    EXPECT_TRUE(Same(rcEmpty, CVideoFit::Fit(rcEmpty, VIDEO_FIT_16_9)));
    RECT rcClient = {0, 0, 1, 1};
    RECT rc = CVideoFit::VideoRect(rcClient, FALSE, FALSE, VIDEO_FIT_4_3);
    EXPECT_FALSE(CVideoFit::IsBigEnough(rc));
}
