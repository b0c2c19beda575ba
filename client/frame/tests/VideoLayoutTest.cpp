// The layout geometry of the main window: every mode's 42 rectangles at fixed client sizes (worked out by
// hand from the cell formulas), the window assignment, main display plans, the training column and the
// chat-area and repaint helpers.
#include <gtest/gtest.h>

#include <string.h>
#include <map>
#include <string>
#include "VideoLayout.h"

using namespace VideoLayout;

namespace
{
// Expected rectangles are written as plain quadruples and compared as strings.
struct R
{
    int l, t, r, b;
};

// Failures print all four coordinates at once.
std::string Str(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

// The frame rectangles below show what each number does: 81 is the toolbar height, 26 the info bar
// height, 42 the audio panel height, 205 the left column width and 210 the chat height. The area
// is then 1000 - 205 = 795 wide and 700 - 81 - 26 = 593 high.
const LayoutMargins kMargins = {81, 26, 42, 205, 210};

// The common frame rectangles at 1000 x 700 with the default margins (VW 795, VH 593): toolbar, info bar,
// audio panel, and the left column and chat of the chat shown or hidden.
const R kToolbar = {0, 0, 1000, 81};
// The info bar is 26 high: 700 - 26 = 674.
const R kInfoBar = {0, 674, 1000, 700};
// The audio panel is 42 high, directly above the info bar: 674 - 42 = 632.
const R kAudio = {0, 632, 205, 674};
// The column ends where the 210-pixel chat begins: 632 - 210 = 422.
const R kColumn = {0, 81, 205, 422};
// With the chat hidden, the column ends 2 pixels above the hidden strip at 599.
const R kColumnChatHidden = {0, 81, 205, 597};
const R kChat = {0, 422, 205, 632};
const R kChatHidden = {0, 599, 205, 632};

struct LayoutCase
{
    const char* pszName;
    int cx, cy;
    LayoutMargins margins;
    int nMode;
    bool bChatHidden;
    int nTiles;
    // A missing key means the rectangle must be all zero.
    std::map<int, R> rects; // every other rectangle is empty (all zero)
};

// emplace does not replace an existing key, so RECT_CHAT or RECT_LEFT_COLUMN set by a case itself
// (modes 2 and 7) win over the defaults.
std::map<int, R> Frame(std::map<int, R> cells, bool bChatHidden = false)
{
    cells.emplace(RECT_TOOLBAR, kToolbar);
    cells.emplace(RECT_INFO_BAR, kInfoBar);
    cells.emplace(RECT_AUDIO, kAudio);
    cells.emplace(RECT_LEFT_COLUMN, bChatHidden ? kColumnChatHidden : kColumn);
    cells.emplace(RECT_CHAT, bChatHidden ? kChatHidden : kChat);
    return cells;
}

// Rectangles 5, 6, ... in order.
std::map<int, R> Cells(R data, std::initializer_list<R> cells)
{
    std::map<int, R> m;
    m[RECT_DATA] = data;
    int i = RECT_FIRST_CELL;
    for (const R& r : cells)
        m[i++] = r;
    return m;
}

std::vector<LayoutCase> Cases()
{
    std::vector<LayoutCase> v;
    // Mode 0: the data area alone.
    v.push_back({"mode 0", 1000, 700, kMargins, 0, false, 0, Frame(Cells({205, 81, 1000, 674}, {}))});
    // Mode 1: cw 397, rh 296; last column and bottom row one pixel more.
    v.push_back({"mode 1", 1000, 700, kMargins, 1, false, 0,
                 Frame(Cells({205, 81, 602, 377}, {{602, 81, 1000, 377}, {205, 377, 602, 674}, {602, 377, 1000, 674}}))});
    // Mode 2: cw 198, rh 148; the chat below the large cell, raised by 2; the column down to the audio panel.
    {
        // The cell width is 795 / 4 = 198 and the row height 593 / 4 = 148. The large cell spans 3
        // x 3 cells: 205 + 594 = 799 and 81 + 444 = 525. The right column ends at 799 + 198 + 1 =
        // 998.
        std::map<int, R> m = Cells({205, 81, 799, 525},
                                   {{799, 81, 998, 229}, {799, 229, 998, 377}, {799, 377, 998, 525}, {799, 525, 998, 676}});
        // These entries are set before Frame is called, so they are kept.
        m[RECT_CHAT] = {205, 525, 799, 675};
        m[RECT_LEFT_COLUMN] = {0, 81, 205, 632};
        v.push_back({"mode 2", 1000, 700, kMargins, 2, false, 0, Frame(m)});
        // Hidden chat: a 25-pixel strip, the large cell reaching down to it.
        m[RECT_CHAT] = {205, 650, 799, 675};
        m[RECT_DATA] = {205, 81, 799, 650};
        v.push_back({"mode 2, chat hidden", 1000, 700, kMargins, 2, true, 0, Frame(m, true)});
    }
    // Mode 3: cw 265, rh 197.
    v.push_back({"mode 3", 1000, 700, kMargins, 3, false, 0,
                 Frame(Cells({205, 81, 735, 475}, {{735, 81, 1001, 278},
                                                   {735, 278, 1001, 475},
                                                   {735, 475, 1001, 672},
                                                   {470, 475, 735, 672},
                                                   {205, 475, 470, 672}}))});
    // Mode 4: the right column's lowest cell one pixel lower, the bottom row three.
    v.push_back({"mode 4", 1000, 700, kMargins, 4, false, 0,
                 Frame(Cells({205, 81, 799, 525}, {{799, 81, 998, 229},
                                                   {799, 229, 998, 377},
                                                   {799, 377, 998, 525},
                                                   {799, 525, 998, 674},
                                                   {601, 525, 799, 676},
                                                   {403, 525, 601, 676},
                                                   {205, 525, 403, 676}}))});
    // Mode 5: two large cells between a top and a bottom row.
    v.push_back({"mode 5", 1000, 700, kMargins, 5, false, 0,
                 Frame(Cells({205, 229, 601, 525}, {{601, 229, 998, 525},
                                                   {205, 81, 403, 229},
                                                   {403, 81, 601, 229},
                                                   {601, 81, 799, 229},
                                                   {799, 81, 998, 229},
                                                   {205, 525, 403, 676},
                                                   {403, 525, 601, 676},
                                                   {601, 525, 799, 676},
                                                   {799, 525, 998, 676}}))});
    // Mode 6: the large cell in the centre, twelve around it.
    v.push_back({"mode 6", 1000, 700, kMargins, 6, false, 0,
                 Frame(Cells({403, 229, 799, 525}, {{205, 81, 403, 229},
                                                   {403, 81, 601, 229},
                                                   {601, 81, 799, 229},
                                                   {799, 81, 998, 229},
                                                   {205, 229, 403, 377},
                                                   {205, 377, 403, 525},
                                                   {799, 229, 998, 377},
                                                   {799, 377, 998, 525},
                                                   {205, 525, 403, 676},
                                                   {403, 525, 601, 676},
                                                   {601, 525, 799, 676},
                                                   {799, 525, 998, 676}}))});
    // Mode 7: D = 3 * 593 / 4 = 444, t = 153; the chat below the data area.
    {
        // The tile is 205 x 153, the same as 205 * 3 / 4 in integer division, and the column
        // starts below it at 81 + 153 = 234.
        std::map<int, R> m = Cells({205, 81, 1000, 525}, {{0, 81, 205, 234}});
        m[RECT_LEFT_COLUMN] = {0, 234, 205, 632};
        m[RECT_CHAT] = {205, 529, 1000, 672};
        v.push_back({"mode 7, one tile", 1000, 700, kMargins, 7, false, 1, Frame(m)});
        // A second tile stacks under the first and pushes the column down to 234 + 153 = 387.
        m[RECT_FIRST_CELL + 1] = {0, 234, 205, 387};
        m[RECT_LEFT_COLUMN] = {0, 387, 205, 632};
        v.push_back({"mode 7, two tiles", 1000, 700, kMargins, 7, false, 2, Frame(m)});
        // Hidden chat: D = VH, the strip's top at its bottom - 25, the data area 2 pixels above it.
        m[RECT_CHAT] = {205, 647, 1000, 672};
        m[RECT_DATA] = {205, 81, 1000, 645};
        v.push_back({"mode 7, chat hidden", 1000, 700, kMargins, 7, true, 2, Frame(m)});
    }
    // Mode 8: 3 x 3, last column +1 only.
    v.push_back({"mode 8", 1000, 700, kMargins, 8, false, 0,
                 Frame(Cells({205, 81, 470, 278}, {{470, 81, 735, 278},
                                                   {735, 81, 1001, 278},
                                                   {205, 278, 470, 475},
                                                   {470, 278, 735, 475},
                                                   {735, 278, 1001, 475},
                                                   {205, 475, 470, 672},
                                                   {470, 475, 735, 672},
                                                   {735, 475, 1001, 672}}))});
    // Mode 9: 4 x 4, last column +1, bottom row +3.
    v.push_back({"mode 9", 1000, 700, kMargins, 9, false, 0,
                 Frame(Cells({205, 81, 403, 229}, {{403, 81, 601, 229},
                                                   {601, 81, 799, 229},
                                                   {799, 81, 998, 229},
                                                   {205, 229, 403, 377},
                                                   {403, 229, 601, 377},
                                                   {601, 229, 799, 377},
                                                   {799, 229, 998, 377},
                                                   {205, 377, 403, 525},
                                                   {403, 377, 601, 525},
                                                   {601, 377, 799, 525},
                                                   {799, 377, 998, 525},
                                                   {205, 525, 403, 676},
                                                   {403, 525, 601, 676},
                                                   {601, 525, 799, 676},
                                                   {799, 525, 998, 676}}))});
    // Mode 10: the large cell down to 2 pixels above the audio panel, no extra pixels.
    v.push_back({"mode 10", 1000, 700, kMargins, 10, false, 0,
                 Frame(Cells({205, 81, 735, 630}, {{735, 81, 1000, 278}, {735, 278, 1000, 475}, {735, 475, 1000, 672}}))});
    // Hiding the chat changes only the frame rectangles here; every cell is the same as in the
    // case above.
    v.push_back({"mode 10, chat hidden", 1000, 700, kMargins, 10, true, 0,
                 Frame(Cells({205, 81, 735, 630}, {{735, 81, 1000, 278}, {735, 278, 1000, 475}, {735, 475, 1000, 672}}),
                       true)});
    // Mode 11, a tall half (3 * 397 < 4 * 593): 397 x 297, centred vertically (dy 148).
    v.push_back({"mode 11, tall half", 1000, 700, kMargins, 11, false, 0,
                 Frame(Cells({205, 229, 602, 526}, {{602, 229, 1000, 526}}))});
    // Mode 11, a wide half (1400 x 500: hw 597, VH 393, 4 * 393 < 3 * 597): 524 x 393, dx 36.
    {
        // The area is 1400 - 205 = 1195 wide, so the half is 597; VH = 500 - 107 = 393. The width
        // is 393 * 4 / 3 = 524 and dx = (597 - 524) / 2 = 36, giving 205 + 36 = 241 and 241 + 524
        // = 765. The frame rectangles move with the smaller height: audio 474 - 42 = 432, chat 432
        // - 210 = 222.
        std::map<int, R> m = Cells({241, 81, 765, 474}, {{765, 81, 1400, 474}});
        m[RECT_TOOLBAR] = {0, 0, 1400, 81};
        m[RECT_INFO_BAR] = {0, 474, 1400, 500};
        m[RECT_AUDIO] = {0, 432, 205, 474};
        m[RECT_LEFT_COLUMN] = {0, 81, 205, 222};
        m[RECT_CHAT] = {0, 222, 205, 432};
        v.push_back({"mode 11, wide half", 1400, 500, kMargins, 11, false, 0, m});
    }
    // Mode 11, an exactly 4:3 half (1005 x 407: hw 400, VH 300): the whole half.
    {
        // The half is (1005 - 205) / 2 = 400 wide and 407 - 107 = 300 high; 4 * 300 equals 3 *
        // 400, so neither branch shrinks the cell.
        std::map<int, R> m = Cells({205, 81, 605, 381}, {{605, 81, 1005, 381}});
        m[RECT_TOOLBAR] = {0, 0, 1005, 81};
        m[RECT_INFO_BAR] = {0, 381, 1005, 407};
        m[RECT_AUDIO] = {0, 339, 205, 381};
        m[RECT_LEFT_COLUMN] = {0, 81, 205, 129};
        m[RECT_CHAT] = {0, 129, 205, 339};
        v.push_back({"mode 11, 4:3 half", 1005, 407, kMargins, 11, false, 0, m});
    }
    // Mode 12: cw 159, rh 118; 24 further cells, the last at (4,4).
    {
        // The cell width is 795 / 5 = 159 and the row height 593 / 5 = 118. The loop walks rows
        // then columns and skips (0,0), which is RECT_DATA. The last column gets +1 and the last
        // row +3.
        std::map<int, R> m = Frame({{RECT_DATA, {205, 81, 364, 199}}});
        for (int r = 0, i = RECT_FIRST_CELL; r < 5; r++)
            for (int c = 0; c < 5; c++)
                if (r || c)
                    m[i++] = {205 + 159 * c, 81 + 118 * r, 205 + 159 * (c + 1) + (c == 4 ? 1 : 0),
                              81 + 118 * (r + 1) + (r == 4 ? 3 : 0)};
        // RECT_FIRST_CELL + 3 is cell (0,4): 205 + 5 * 159 + 1 = 1001.
        EXPECT_EQ(1001, m[RECT_FIRST_CELL + 3].r);
        // Rectangle 28 is the 24th further cell, (4,4): 81 + 5 * 118 + 3 = 674.
        EXPECT_EQ(674, m[28].b);
        v.push_back({"mode 12", 1000, 700, kMargins, 12, false, 0, m});
    }
    // Mode 13: cw 132, rh 98; 35 further cells (5-39), rectangle 40 stays empty.
    {
        // The cell width is 795 / 6 = 132 and the row height 593 / 6 = 98; 36 cells fill
        // rectangles 0 and 5 to 39.
        std::map<int, R> m = Frame({{RECT_DATA, {205, 81, 337, 179}}});
        for (int r = 0, i = RECT_FIRST_CELL; r < 6; r++)
            for (int c = 0; c < 6; c++)
                if (r || c)
                    m[i++] = {205 + 132 * c, 81 + 98 * r, 205 + 132 * (c + 1) + (c == 5 ? 1 : 0),
                              81 + 98 * (r + 1) + (r == 5 ? 3 : 0)};
        // Cell (5,5) ends at 205 + 6 * 132 + 1 = 998 and 81 + 6 * 98 + 3 = 672.
        EXPECT_EQ(998, m[39].r);
        EXPECT_EQ(672, m[39].b);
        v.push_back({"mode 13", 1000, 700, kMargins, 13, false, 0, m});
    }
    // Full screen (left, top and bottom 0): zero-width left column, chat and audio panel.
    v.push_back({"full screen, mode 1", 1000, 700, {0, 0, 42, 0, 210}, 1, false, 0,
                 {{RECT_TOOLBAR, {0, 0, 1000, 0}},
                  {RECT_INFO_BAR, {0, 700, 1000, 700}},
                  {RECT_AUDIO, {0, 658, 0, 700}},
                  {RECT_LEFT_COLUMN, {0, 0, 0, 448}},
                  {RECT_CHAT, {0, 448, 0, 658}},
                  {RECT_DATA, {0, 0, 500, 350}},
                  {5, {500, 0, 1001, 350}},
                  {6, {0, 350, 500, 701}},
                  {7, {500, 350, 1001, 701}}}});
    return v;
}
} // namespace

TEST(VideoLayoutGeometry, EveryModeGivesItsRectangles)
{
    for (const LayoutCase& c : Cases())
    {
        SCOPED_TRACE(c.pszName);
        LayoutInput in = {c.cx, c.cy, c.margins, c.nMode, c.bChatHidden, c.nTiles};
        LayoutGeometry geo;
        // Filling with 0x55 means a rectangle that ComputeLayout fails to write, or to clear,
        // shows 0x55555555 instead of a lucky zero.
        memset(&geo, 0x55, sizeof(geo));
        ASSERT_TRUE(ComputeLayout(in, geo));
        EXPECT_EQ(c.cx - c.margins.nLeft, geo.nAreaWidth);
        EXPECT_EQ(c.cy - c.margins.nTop - c.margins.nBottom, geo.nAreaHeight);
        for (int i = 0; i < RECT_COUNT; i++)
        {
            auto it = c.rects.find(i);
            // A rectangle the case does not name must come back all zero.
            const R want = it != c.rects.end() ? it->second : R{0, 0, 0, 0};
            RECT rcWant = {want.l, want.t, want.r, want.b};
            EXPECT_EQ(Str(rcWant), Str(geo.rc[i])) << "rectangle " << i;
        }
    }
}

TEST(VideoLayoutGeometry, AnEmptyClientOrAnUnknownModeComputesNothing)
{
    const struct
    {
        int cx, cy, nMode;
    } cases[] = {{0, 700, 1}, {1000, 0, 1}, {-5, 700, 1}, {1000, -1, 0}, {0, 0, 13}, {1000, 700, 14}, {1000, 700, -1}};
    for (const auto& c : cases)
    {
        LayoutInput in = {c.cx, c.cy, kMargins, c.nMode, false, 0};
        LayoutGeometry geo;
        memset(&geo, 0x55, sizeof(geo));
        EXPECT_FALSE(ComputeLayout(in, geo)) << c.cx << "x" << c.cy << " mode " << c.nMode;
        // On failure ComputeLayout writes nothing into geo.
        EXPECT_EQ(0x55555555, geo.rc[0].left) << "left untouched";
    }
}

TEST(VideoLayoutGeometry, CommandsAndModesMapBothWays)
{
    // Mode 10 has no command (0), so it is only checked one way. Modes 12 and 13 map to IDs below
    // the 32900 run.
    const int kCommands[14] = {32900, 32901, 32902, 32903, 32904, 32905, 32906,
                               32907, 32908, 32909, 0,     32911, 32893, 32897};
    for (int nMode = 0; nMode < 14; nMode++)
    {
        EXPECT_EQ(kCommands[nMode], LayoutCommandOfMode(nMode)) << nMode;
        if (kCommands[nMode] != 0)
        {
            EXPECT_EQ(nMode, ModeOfLayoutCommand(kCommands[nMode]));
        }
    }
    // Gaps such as 32910 and IDs outside the range give -1.
    for (unsigned nID : {0u, 32910u, 32899u, 32912u, 32926u, 33000u})
        EXPECT_EQ(-1, ModeOfLayoutCommand(nID)) << nID;
    EXPECT_EQ(0, LayoutCommandOfMode(14));
}

TEST(VideoLayoutWindows, VideoInTheDataAreaShiftsTheWindowsByOne)
{
    const struct
    {
        int nSlot;
        bool bVideoInData;
        int nRect;
    } cases[] = {{0, true, -1},  {1, true, 5},   {35, true, 39}, {36, true, 40}, {0, false, 5},
                 {1, false, 6},  {35, false, 40}, {36, false, -1}, {-1, true, -1}, {37, false, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nRect, RectIndexOfSlot(c.nSlot, c.bVideoInData)) << c.nSlot << " " << c.bVideoInData;
}

TEST(VideoLayoutWindows, EachMainDisplayPlacesItsWindowAndHidesTheOthers)
{
    const struct
    {
        int nCode;
        int nHide;
        int nPlaced;
        bool bMediaHidden;
        bool bVideo;
    } cases[] = {
        {2, WND_WHITEBOARD | WND_SHARE_AREA | WND_MEDIA | WND_WEB, WND_VIDEO0, false, true},
        {4, WND_SHARE_AREA | WND_MEDIA | WND_WEB, WND_WHITEBOARD, false, false},
        {16, WND_WHITEBOARD | WND_MEDIA | WND_WEB, WND_SHARE_AREA, false, false},
        {8, WND_WHITEBOARD | WND_SHARE_AREA | WND_WEB, WND_MEDIA, false, false},
        {18, WND_WHITEBOARD | WND_SHARE_AREA, WND_WEB, true, false},
        {0, 0, WND_NONE, false, false},
        {3, 0, WND_NONE, false, false},
    };
    for (const auto& c : cases)
    {
        const MainDisplayPlan plan = PlanMainDisplay(c.nCode);
        EXPECT_EQ(c.nHide, plan.nHide) << c.nCode;
        EXPECT_EQ(c.nPlaced, plan.nPlaced) << c.nCode;
        EXPECT_EQ(c.bMediaHidden, plan.bMediaMovedHidden) << c.nCode;
        EXPECT_EQ(c.bVideo, plan.bVideoInData) << c.nCode;
    }
}

TEST(VideoLayoutTraining, BusyWindowsMoveIntoTheFirstTwoSlots)
{
    typedef std::vector<std::pair<int, int>> Swaps;
    const struct
    {
        std::vector<int> busy;
        Swaps swaps;
        int nTiles;
    } cases[] = {
        {{}, {}, 0},
        {{0}, {}, 1},
        {{1}, {{1, 0}}, 1},
        {{3, 5}, {{3, 0}, {5, 1}}, 2},
        {{0, 4}, {{4, 1}}, 2},
        {{0, 1, 2}, {}, 2},
        {{2, 3, 4}, {{2, 0}, {3, 1}}, 2},
        {{1, 36}, {{1, 0}, {36, 1}}, 2},
    };
    for (const auto& c : cases)
    {
        bool busy[VIDEO_WINDOWS] = {};
        for (int k : c.busy)
            busy[k] = true;
        // nTiles starts at -1 to prove the function writes it even when no window is busy.
        int nTiles = -1;
        EXPECT_EQ(c.swaps, PlanTrainingSwaps(busy, nTiles));
        EXPECT_EQ(c.nTiles, nTiles);
        // The busy array is updated by the swaps as well as the returned list.
        for (int k = 0; k < c.nTiles; k++)
            EXPECT_TRUE(busy[k]) << "slot " << k << " is busy afterwards";
    }
}

TEST(VideoLayoutRepaint, EmptyWindowsNextToBusyOnesAreRepainted)
{
    const struct
    {
        std::vector<int> busy;
        int nMainDisplay;
        std::vector<int> repaint;
    } cases[] = {
        {{0, 1, 5}, 2, {2, 6}},
        {{}, 2, {1}},
        {{35}, 2, {36, 1}},
        {{3, 4, 10}, 4, {2, 9}},
        {{0}, 4, {}},
        {{36}, 16, {35}},
    };
    for (const auto& c : cases)
    {
        bool busy[VIDEO_WINDOWS] = {};
        for (int k : c.busy)
            busy[k] = true;
        EXPECT_EQ(c.repaint, EmptyWindowsToRepaint(busy, c.nMainDisplay)) << c.nMainDisplay;
    }
}

TEST(VideoLayoutChat, TheToggleFlipsFlagAndChoiceTogether)
{
    const struct
    {
        uint8_t bHidden, bChoice, bHiddenAfter, bChoiceAfter;
    } cases[] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 1, 1, 1}};
    for (const auto& c : cases)
    {
        uint8_t bHidden = c.bHidden, bChoice = c.bChoice;
        ToggleChatFlags(bHidden, bChoice);
        EXPECT_EQ(c.bHiddenAfter, bHidden);
        EXPECT_EQ(c.bChoiceAfter, bChoice);
    }
}
