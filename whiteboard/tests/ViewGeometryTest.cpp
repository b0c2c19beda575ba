// The view's geometry as plain functions: conversions at several zooms with offsets and scroll, the repaint
// area of an object, the fit zoom of pages in clients, centring and the scroll values that travel.
#include "ViewGeometry.h"

#include <gtest/gtest.h>

#include <limits.h>

namespace
{
// One row of the table: a transform, a page point, the client point that PageToClient must give
// for it, and the page point that ClientToPage must give back for that client point. The rows read
// the transform as zoom numerator, denominator, a scroll that is subtracted and an offset that is
// added.
struct ConversionCase
{
    const char* name;
    ViewTransform t;
    POINT page;
    POINT client;     // page to client
    POINT pageAgain;  // client back to page (truncation may lose a pixel)
};

// Worked row, "fit at 57 %": 700 * 57 / 100 = 399 plus offset 40 gives 439, and 900 * 57 / 100 =
// 513 minus scroll 12 gives 501. Back, (439 - 40) * 100 / 57 = 700 and (501 + 12) * 100 / 57 =
// 900. In the 25 % row, 101 * 25 / 100 truncates to 25, so the trip back lands on 100, not 101.
const ConversionCase kConversions[] = {
    {"100 % with scroll and offset", {100, 100, {5, 7}, {3, 4}}, {10, 10}, {8, 7}, {10, 10}},
    {"50 % centred", {50, 100, {0, 0}, {10, 20}}, {100, 200}, {60, 120}, {100, 200}},
    {"150 % scrolled", {150, 100, {30, 40}, {0, 0}}, {100, 200}, {120, 260}, {100, 200}},
    {"25 % truncates", {25, 100, {0, 0}, {100, 50}}, {101, 203}, {125, 100}, {100, 200}},
    {"fit at 57 %", {57, 100, {0, 12}, {40, 0}}, {700, 900}, {439, 501}, {700, 900}},
    {"no scaling when the numerator is 0", {0, 100, {2, 3}, {1, 1}}, {50, 60}, {49, 58}, {50, 60}},
    // p * n overflows 32 bits; the 64-bit product does not.
    {"large coordinates", {150, 100, {0, 0}, {0, 0}}, {20000000, -20000000}, {30000000, -30000000},
     {20000000, -20000000}},
};

TEST(ViewGeometry, ConvertsPageToClientAndBackAtEachZoom)
{
    for (const ConversionCase& c : kConversions)
    {
        SCOPED_TRACE(c.name);
        // The client point comes from the table, so ClientToPage is tested on its own answer
        // rather than on an ideal value.
        POINT client = PageToClient(c.t, c.page);
        EXPECT_EQ(c.client.x, client.x);
        EXPECT_EQ(c.client.y, client.y);
        POINT page = ClientToPage(c.t, client);
        EXPECT_EQ(c.pageAgain.x, page.x);
        EXPECT_EQ(c.pageAgain.y, page.y);
    }
}

TEST(ViewGeometry, ClientToPageTruncatesTowardsZero)
{
    ViewTransform t = {150, 100, {0, 0}, {0, 0}};
    POINT p = ClientToPage(t, POINT{-1, 1});
    EXPECT_EQ(0, p.x); // -0.67 becomes 0, not -1
    EXPECT_EQ(0, p.y);
    // At 50 % the division is exact, -3 * 100 / 50 = -6, so a negative client coordinate keeps its
    // sign.
    t.num = 50;
    p = ClientToPage(t, POINT{-3, 3});
    EXPECT_EQ(-6, p.x);
    EXPECT_EQ(6, p.y);
}

TEST(ViewGeometry, ObjectAreaCoversTheObjectAtEveryZoom)
{
    // At 50 % the four offsets reach past the object: the rule's rectangle stands.
    ViewTransform t = {50, 100, {0, 0}, {10, 20}};
    // The object maps to (60, 70)-(110, 120) at 50 % with offset (10, 20). The expected area
    // reaches 10 further on the left and right and 20 further at the top and bottom.
    RECT rc = ObjectAreaRect(t, RECT{100, 100, 200, 200});
    EXPECT_EQ(50, rc.left);
    EXPECT_EQ(50, rc.top);
    EXPECT_EQ(120, rc.right);
    EXPECT_EQ(140, rc.bottom);
    // At 10 % they fall short of the object's true right edge (20 + 100): the area is widened to it.
    t = {10, 100, {0, 0}, {100, 0}};
    // At 10 % the object's right edge is 200 * 10 / 100 + 100 = 120 and its bottom is 200 * 10 /
    // 100 = 20, so the area must reach both.
    rc = ObjectAreaRect(t, RECT{100, 100, 200, 200});
    EXPECT_EQ(120, rc.right);
    EXPECT_EQ(20, rc.bottom);
}

struct FitCase
{
    const char* name;
    SIZE client;
    SIZE page;
    int zoom;
};

// Portrait row: 800 * 100 / 1050 = 76. Landscape row: the smaller of 800 * 100 / 1280 = 62 and 600
// * 100 / 1050 = 57. The square row expects the width ratio 80 rather than the height ratio 60. In
// "never enlarges", 1600 * 100 / 400 = 400 is held to 100.
const FitCase kFits[] = {
    {"portrait fills the width", {800, 600}, {1050, 1280}, 76},
    {"landscape fits whole", {800, 600}, {1280, 1050}, 57},
    {"square fills one way", {800, 600}, {1000, 1000}, 80},
    {"never enlarges", {1600, 1200}, {400, 300}, 100},
    {"landscape ratio truncating to 0 gives 100", {10, 10}, {2000, 1000}, 100},
    {"portrait taking the width ratio", {10, 5}, {1000, 2000}, 1},
    {"portrait taking the height ratio", {1, 1000}, {1000, 20000}, 5},
    {"empty client", {0, 0}, {2000, 1000}, 0},
    {"page width 0", {800, 600}, {0, 1000}, 100},
    {"page height 0", {800, 600}, {1000, 0}, 100},
    {"negative page", {800, 600}, {-5, 1000}, 100},
};

TEST(ViewGeometry, FitZoomOfPagesInClients)
{
    for (const FitCase& c : kFits)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.zoom, ComputeFitZoom(c.client, c.page));
    }
}

TEST(ViewGeometry, CentresOnlyTheAxesThatAreSmaller)
{
    // Width: the page is narrower, so (800 - 600) / 2 = 100 replaces 7. Height: the page is
    // taller, so the given 9 stays.
    POINT o = CenterOffsets(SIZE{800, 600}, SIZE{600, 900}, POINT{7, 9});
    EXPECT_EQ(100, o.x);
    EXPECT_EQ(9, o.y);
    o = CenterOffsets(SIZE{800, 600}, SIZE{801, 599}, POINT{0, 0});
    EXPECT_EQ(0, o.x);
    EXPECT_EQ(0, o.y); // (600 - 599) / 2
}

TEST(ViewGeometry, PageSizesAViewAccepts)
{
    // The cases accept each side from 1 to 16384 and refuse 0, negatives, 16385 and INT_MAX.
    EXPECT_TRUE(IsValidPageSize(SIZE{1, 1}));
    EXPECT_TRUE(IsValidPageSize(SIZE{16384, 16384}));
    EXPECT_FALSE(IsValidPageSize(SIZE{0, 100}));
    EXPECT_FALSE(IsValidPageSize(SIZE{100, -1}));
    EXPECT_FALSE(IsValidPageSize(SIZE{16385, 100}));
    EXPECT_FALSE(IsValidPageSize(SIZE{100, INT_MAX}));
}

struct ScrollCase
{
    const char* name;
    DWORD value;
    int range;
    int max;
    int pos;
};

// The value packs the sender's range in the high 16 bits and its position in the low 16. For
// example, 500 * 2000 / 1000 = 1000 in the receiver's range. In the last row, 65535 * 100000 needs
// more than 32 bits.
const ScrollCase kScrolls[] = {
    {"0 scrolls to the start", 0, 500, 500, 0},
    {"half of the sender's range", (1000u << 16) | 500, 2000, 2000, 1000},
    {"sender without range but a position: the end", 1, 2000, 1999, 1999},
    {"sender's range 0xFFFF at its end", 0xFFFFFFFFu, 1 << 30, 1 << 30, 1 << 30},
    {"product beyond 32 bits", (1u << 16) | 0xFFFF, 100000, 100000, INT_MAX},
};

TEST(ViewGeometry, DecodesScrollValuesInSixtyFourBits)
{
    for (const ScrollCase& c : kScrolls)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pos, DecodeScrollValue(c.value, c.range, c.max));
    }
}

TEST(ViewGeometry, EncodesScrollValues)
{
    EXPECT_EQ(0u, EncodeScrollValue(0, 123));
    EXPECT_EQ((1279u << 16) | 400u, EncodeScrollValue(1279, 400));
    // Both halves keep their low 16 bits.
    EXPECT_EQ((0x1170u << 16) | 0x0001u, EncodeScrollValue(70000, 65537));
    // A round trip through the same range returns the position: 400 * 1279 / 1279 = 400.
    EXPECT_EQ(400, DecodeScrollValue(EncodeScrollValue(1279, 400), 1279, 1279));
}
} // namespace
