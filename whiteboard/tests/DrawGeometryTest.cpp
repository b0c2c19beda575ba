// Pure geometry of the draw objects: segment hits, arrow heads, style mappings, scaling, text lines.
#include "DrawGeometry.h"

#include <gtest/gtest.h>

#include <math.h>

TEST(SegmentHitsRect, Cases)
{
    struct Case
    {
        const char* name;
        RECT r;
        POINT p1, p2;
        int nWidth;
        bool bHit;
    };
    const Case cases[] = {
        {"segment wholly inside", {0, 0, 100, 100}, {10, 10}, {50, 60}, 1, true},
        {"rectangle given upside down", {100, 100, 0, 0}, {10, 10}, {50, 60}, 1, true},
        {"far away", {0, 0, 10, 10}, {50, 50}, {90, 60}, 1, false},
        {"horizontal through", {40, -5, 60, 5}, {0, 0}, {100, 0}, 1, true},
        {"vertical through", {-5, 40, 5, 60}, {0, 0}, {0, 100}, 1, true},
        {"horizontal just above", {40, 3, 60, 10}, {0, 0}, {100, 0}, 1, false},
        {"thick horizontal reaches it", {40, 3, 60, 10}, {0, 0}, {100, 0}, 7, true},
        {"diagonal through the middle", {45, 45, 55, 55}, {0, 0}, {100, 100}, 1, true},
        {"diagonal misses the corner box", {80, 0, 100, 20}, {0, 0}, {100, 100}, 1, false},
        {"steep line crosses", {20, 40, 30, 60}, {20, 0}, {30, 100}, 1, true},
        {"steep line passes beside", {0, 40, 10, 60}, {20, 0}, {30, 100}, 1, false},
        {"thick diagonal reaches the corner box", {60, 30, 70, 40}, {0, 0}, {100, 100}, 41, true},
        // The walk follows the whole line through both points within the rectangle.
        {"line beyond the segment's end", {150, 150, 160, 160}, {0, 0}, {100, 100}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bHit, SegmentHitsRect(c.r, c.p1, c.p2, c.nWidth)) << c.name;
}

TEST(ArrowHead, HorizontalVerticalAndBackwards)
{
    const double th = 0.1963495375;
    POINT a, b;
    // Left to right: the head's base lies 19 units left of the tip.
    ComputeArrowHead({100, 0}, 100, 0, 20, a, b);
    EXPECT_EQ(100 - (int)(20 * cos(-th)), a.x);
    EXPECT_EQ(-(int)(20 * sin(-th)), a.y);
    EXPECT_EQ(81, a.x);
    EXPECT_EQ(3, a.y);
    EXPECT_EQ(81, b.x);
    EXPECT_EQ(-3, b.y);

    // Right to left: mirrored.
    ComputeArrowHead({0, 0}, -100, 0, 20, a, b);
    EXPECT_EQ(19, a.x);
    EXPECT_EQ(19, b.x);
    EXPECT_EQ(-a.y, b.y);

    // Straight down and straight up.
    ComputeArrowHead({0, 100}, 0, 100, 20, a, b);
    EXPECT_EQ(81, a.y);
    EXPECT_EQ(81, b.y);
    EXPECT_EQ(-a.x, b.x);
    ComputeArrowHead({0, 0}, 0, -100, 20, a, b);
    EXPECT_EQ(19, a.y);
    EXPECT_EQ(19, b.y);

    // Almost vertical and going left: the direction is that of the differences alone (a scaled drawing
    // whose two ends fall into one column must not turn the head round).
    ComputeArrowHead({100, 110}, -1, 200, 20, a, b);
    EXPECT_LT(a.y, 110);
    EXPECT_LT(b.y, 110);
    ComputeArrowHead({100, 110}, -1, -200, 20, a, b);
    EXPECT_GT(a.y, 110);
    EXPECT_GT(b.y, 110);

    // Length 40 (pen width 2) doubles the head.
    ComputeArrowHead({100, 0}, 100, 0, 40, a, b);
    EXPECT_EQ(100 - (int)(40 * cos(th)), a.x);
}

TEST(DrawStyles, PenAndHatchMappings)
{
    for (BYTE s = 0; s <= 4; s++)
        EXPECT_EQ((int)s, MapPenStyle(s));
    for (BYTE s : {5, 6, 255})
        EXPECT_EQ(-1, MapPenStyle(s));
    const int hatches[] = {-1,           HS_BDIAGONAL,  HS_CROSS,   HS_DIAGCROSS,
                           HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};
    for (BYTE f = 0; f <= 6; f++)
        EXPECT_EQ(hatches[f], MapHatchStyle(f));
    EXPECT_EQ(-2, MapHatchStyle(7));
    EXPECT_EQ(-2, MapHatchStyle(255));
}

TEST(DrawScaling, CoordinatesPenWidthsAndBrushOrigin)
{
    EXPECT_EQ(50, ScaleCoord(100, 1, 2));
    EXPECT_EQ(-1, ScaleCoord(-3, 1, 2)); // truncates towards zero
    EXPECT_EQ(150, ScaleCoord(100, 3, 2));
    EXPECT_EQ(2000000000, ScaleCoord(1000000000, 2, 1)) << "no 32-bit overflow in the product";
    EXPECT_EQ(1, ScalePenWidth(3, 1, 2));
    EXPECT_EQ(1, ScalePenWidth(1, 1, 4)) << "at least 1";
    EXPECT_EQ(4, ScalePenWidth(3, 3, 2));

    POINT pt = BrushOriginFor(13, 21, {0, 0});
    EXPECT_EQ(5, pt.x);
    EXPECT_EQ(5, pt.y);
    pt = BrushOriginFor(-13, 4, {2, -10});
    EXPECT_EQ(-3, pt.x); // the remainder keeps the dividend's sign
    EXPECT_EQ(-6, pt.y);
}

TEST(TextLines, CountAndHeight)
{
    struct Case
    {
        const char* text;
        int nLines;
    };
    const Case cases[] = {{"", 1}, {"one", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 3}, {"a\r", 1}, {"\r\r", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.nLines, CountTextLines(c.text, (int)strlen(c.text))) << c.text;
    EXPECT_EQ(40, TextFontHeight(0, 44, 1));
    EXPECT_EQ(20, TextFontHeight(0, 44, 2));
    EXPECT_EQ(13, TextFontHeight(0, 44, 3));
    EXPECT_EQ(48, TextFontHeight(44, 0, 1)) << "absolute value of y4 - y0 - 4";
}
