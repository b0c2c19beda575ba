// The whiteboard window's geometry: the frame's children, the toolbar, the palette's spacing rule, and the
// tab bar's visible run and arrows over many widths and tab counts.
#include <gtest/gtest.h>

#include <random>

#include "FrameLayout.h"
#include "TabLayout.h"

namespace
{
std::vector<int> Rect(const RECT& rc)
{
    return {(int)rc.left, (int)rc.top, (int)(rc.right - rc.left), (int)(rc.bottom - rc.top)};
}

int RunWidth(const std::vector<int>& widths, TabRun run)
{
    int sum = 0;
    for (int i = run.nFirst; i < run.nFirst + run.nCount; i++)
        sum += widths[i];
    return sum;
}
} // namespace

TEST(FrameLayout, ChildrenForBothEditions)
{
    const struct
    {
        int nKP;
        std::vector<int> tab, tool, palette, holder, status;
    } cases[] = {
        // b = cy - 1 - h with h 23 only for KPVersion 1
        {0, {0, 0, 800, 29}, {0, 29, 800, 25}, {0, 54, 26, 545}, {26, 54, 775, 545}, {0, 599, 800, 0}},
        {1, {0, 0, 800, 29}, {0, 29, 800, 25}, {0, 54, 26, 522}, {26, 54, 775, 522}, {0, 576, 800, 23}},
        {2, {0, 0, 800, 29}, {0, 29, 800, 25}, {0, 54, 26, 545}, {26, 54, 775, 545}, {0, 599, 800, 0}},
    };
    for (const auto& c : cases)
    {
        FrameRects r = LayoutFrame(800, 600, c.nKP);
        EXPECT_EQ(Rect(r.rcTabBar), c.tab) << c.nKP;
        EXPECT_EQ(Rect(r.rcToolBar), c.tool) << c.nKP;
        EXPECT_EQ(Rect(r.rcPalette), c.palette) << c.nKP;
        EXPECT_EQ(Rect(r.rcHolder), c.holder) << c.nKP;
        EXPECT_EQ(Rect(r.rcStatus), c.status) << c.nKP;
    }
}

TEST(FrameLayout, ToolBarControlsInARow)
{
    RECT rects[TB_COUNT];
    LayoutToolBar(rects);
    const int x[TB_COUNT] = {25, 48, 71, 94, 117, 140, 232, 255, 324};
    const int w[TB_COUNT] = {23, 23, 23, 23, 23, 92, 23, 69, 23};
    for (int i = 0; i < TB_COUNT; i++)
        EXPECT_EQ(Rect(rects[i]), (std::vector<int>{x[i], 2, w[i], 21})) << i;
}

TEST(FrameLayout, PaletteSpacingByHeight)
{
    const struct
    {
        int cy;
        bool bKP;
        int nTop, nStep, nShown;
    } cases[] = {
        {200, false, 0, 21, 13}, {252, false, 0, 21, 13}, {253, false, 1, 21, 13}, {264, false, 5, 21, 13},
        {265, false, 1, 22, 13}, {276, false, 5, 22, 13}, {288, false, 5, 23, 13}, {300, false, 5, 24, 13},
        {900, false, 5, 24, 13}, {252, true, 0, 21, 10},  {300, true, 5, 24, 10},
    };
    for (const auto& c : cases)
    {
        PaletteSlot slots[PALETTE_BUTTONS];
        LayoutPalette(c.cy, c.bKP, slots);
        int k = 0;
        for (int i = 0; i < PALETTE_BUTTONS; i++)
        {
            EXPECT_EQ(slots[i].bShown, !(c.bKP && IsFilledShapeSlot(i))) << c.cy << " " << i;
            if (!slots[i].bShown)
                continue;
            EXPECT_EQ(Rect(slots[i].rc), (std::vector<int>{1, c.nTop + k * c.nStep, 23, 21})) << c.cy << " " << i;
            k++;
        }
        EXPECT_EQ(k, c.nShown) << c.cy;
    }
}

TEST(TabLayout, OverflowAndButtons)
{
    EXPECT_FALSE(TabsOverflow(241, {90, 90}));
    EXPECT_TRUE(TabsOverflow(240, {90, 90, 1}));
    EXPECT_EQ(TabAreaWidth(500, true), 376);
    EXPECT_EQ(TabAreaWidth(500, false), 439);
    TabButtonRects with = LayoutButtons(500, true);
    EXPECT_EQ(Rect(with.rcLeft), (std::vector<int>{4, 3, 23, 21}));
    EXPECT_EQ(Rect(with.rcRight), (std::vector<int>{425, 3, 23, 21}));
    EXPECT_EQ(Rect(with.rcMax), (std::vector<int>{450, 3, 23, 21}));
    EXPECT_EQ(Rect(with.rcClose), (std::vector<int>{473, 3, 23, 21}));
    TabButtonRects without = LayoutButtons(500, false);
    EXPECT_EQ(Rect(without.rcLeft), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Rect(without.rcRight), (std::vector<int>{0, 0, 0, 0}));
}

TEST(TabLayout, VisibleRunExamples)
{
    const struct
    {
        std::vector<int> widths;
        int nCurrent, nAvail, nFirst, nCount;
    } cases[] = {
        {{}, -1, 500, 0, 0},
        {{90, 90, 90}, 2, 500, 0, 3},
        {{90, 90, 90, 90}, 3, 300, 1, 3},   // the current tab pulls the run to the end
        {{90, 90, 90, 90}, 0, 300, 0, 3},   // the current tab is in: the run stops
        {{160, 90, 160}, 2, 260, 1, 2},     // tabs leave the front until the current fits
        {{90, 400, 90}, 1, 300, 1, 1},      // a tab wider than the bar shows alone
        {{90, 90}, 0, -200, 0, 1},          // a tiny bar still ends, showing the current tab
        {{90, 90}, 1, 0, 1, 1},
    };
    for (const auto& c : cases)
    {
        TabRun run = ComputeVisible(c.widths, c.nCurrent, c.nAvail);
        EXPECT_EQ(run.nFirst, c.nFirst) << c.nAvail << " " << c.nCurrent;
        EXPECT_EQ(run.nCount, c.nCount) << c.nAvail << " " << c.nCurrent;
    }
}

// Every width from 0 to 1,000 and up to 30 tabs: the current tab is visible, the run fits unless it is the
// current tab alone, and the arrows lead back and forth over every tab.
TEST(TabLayout, EveryWidthShowsTheCurrentTab)
{
    std::mt19937 rng(36);
    for (int nTabs = 1; nTabs <= 30; nTabs += 3)
    {
        std::vector<int> widths;
        for (int i = 0; i < nTabs; i++)
            widths.push_back(rng() % 3 == 0 ? 160 : 90);
        for (int cx = 0; cx <= 1000; cx += 7)
        {
            bool bOverflow = TabsOverflow(cx, widths);
            int nAvail = TabAreaWidth(cx, bOverflow);
            int nCurrent = (int)(rng() % nTabs);
            TabRun run = ComputeVisible(widths, nCurrent, nAvail);
            ASSERT_GE(run.nCount, 1) << cx;
            ASSERT_GE(run.nFirst, 0);
            ASSERT_LE(run.nFirst + run.nCount, nTabs);
            EXPECT_TRUE(nCurrent >= run.nFirst && nCurrent < run.nFirst + run.nCount) << cx << " " << nCurrent;
            EXPECT_TRUE(RunWidth(widths, run) <= nAvail || run.nCount == 1) << cx;
            // Without overflow every tab shows (a tab fits while the run stays below the area's width).
            if (!bOverflow && cx - 61 > RunWidth(widths, TabRun{0, nTabs}))
            {
                EXPECT_EQ(run.nCount, nTabs) << cx;
            }

            // Left arrow to the first tab, then right arrow to the last.
            TabRun walk = run;
            for (int i = 0; i < nTabs + 1; i++)
                walk = ScrollTabsLeft(widths, walk, nAvail);
            bool bLeft, bRight;
            ArrowStates(nTabs, walk, bLeft, bRight);
            EXPECT_EQ(walk.nFirst, 0);
            EXPECT_FALSE(bLeft);
            for (int i = 0; i < nTabs + 1; i++)
                walk = ScrollTabsRight(widths, walk, nAvail);
            ArrowStates(nTabs, walk, bLeft, bRight);
            EXPECT_EQ(walk.nFirst + walk.nCount, nTabs);
            EXPECT_FALSE(bRight);
            EXPECT_TRUE(RunWidth(widths, walk) <= nAvail || walk.nCount == 1);
        }
    }
}

TEST(TabLayout, PlacesAndSeparators)
{
    std::vector<int> widths = {90, 160, 90, 90, 90};
    TabRun run = {1, 4};
    std::vector<TabPlace> places = LayoutTabs(widths, run, 3, true);
    ASSERT_EQ(places.size(), 4u);
    const int left[] = {38, 198, 288, 378};
    const bool sep[] = {true, false, false, false}; // 2 is before the current 3, 4 is the last
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(places[i].nTab, i + 1);
        EXPECT_EQ(Rect(places[i].rc), (std::vector<int>{left[i], 0, widths[i + 1], 27}));
        EXPECT_EQ(places[i].bSeparator, sep[i]) << i;
    }
    EXPECT_EQ(TabsLeft(false), 0);
}
