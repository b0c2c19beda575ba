// The TV-wall record without windows: cell counts, which reports are taken, labels, free cameras, and where
// every layout puts its cells.
#include <gtest/gtest.h>

#include <string.h>
#include <vector>
#include "TVScreenConfig.h"
#include "TVWallTestUsers.h"
#include "TVWallGeometry.h"

namespace
{
std::vector<uint8_t> Report(int n, size_t nRecords)
{
    // Byte 0 announces the screen count n, and the rest holds nRecords zeroed TVScreenConfig
    // records, so the announced count and the records actually sent can differ.
    std::vector<uint8_t> data(1 + sizeof(TVScreenConfig) * nRecords, 0);
    data[0] = (uint8_t)n;
    return data;
}

// Compares the four edges one by one, so a mismatch on any edge fails the case.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(TVWallRecord, CellCountsOfTheCodes)
{
    const struct
    {
        uint8_t bCode;
        // Codes 1 to 64 give that many cells, 65 gives 5 and 66 gives 8, while 0, 100 and 200 all
        // give a single cell.
        int nCells;
    } cases[] = {{1, 1}, {2, 2}, {13, 13}, {64, 64}, {65, 5}, {66, 8}, {100, 1}, {0, 1}, {200, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nCells, TVCellCount(c.bCode)) << (int)c.bCode;
}

TEST(TVWallRecord, ReportsAreTakenOnlyFromTheChosenTerminalWithOneToEightScreens)
{
    // Sender ids: wOther stands for a terminal that was not chosen.
    const uint16_t wTerminal = 40, wOther = 48;
    const struct
    {
        const char* pszName;
        uint16_t wSender, wChosen;
        int n;
        size_t nRecords;
        // -1 means the report is rejected; otherwise it is the number of screens taken.
        int nExpected;
    } cases[] = {
        {"no screens", wTerminal, wTerminal, 0, 0, -1},
        {"one", wTerminal, wTerminal, 1, 1, 1},
        {"three", wTerminal, wTerminal, 3, 3, 3},
        {"eight", wTerminal, wTerminal, 8, 8, 8},
        {"nine: more than the dialog holds", wTerminal, wTerminal, 9, 9, -1},
        {"255 announced, 255 sent", wTerminal, wTerminal, 255, 255, -1},
        {"three announced, two sent", wTerminal, wTerminal, 3, 2, -1},
        {"another sender", wOther, wTerminal, 3, 3, -1},
        {"no terminal chosen", wTerminal, 0, 3, 3, -1},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> data = Report(c.n, c.nRecords);
        EXPECT_EQ(c.nExpected, TVReportScreens(c.wSender, c.wChosen, data.data(), data.size())) << c.pszName;
    }
    // A null buffer of length zero is rejected as well.
    EXPECT_EQ(-1, TVReportScreens(wTerminal, wTerminal, nullptr, 0));
}

TEST(TVWallRecord, LabelsAndFreeCameras)
{
    // ann has id 8, camera mask 0x05 and count 3; bob has id 16, mask 0x03 and count 1; cy has id
    // 24, no cameras and count 2.
    const ConfUserInfo users[] = {TVTestUser(8, "ann", 0x05, 3), TVTestUser(16, "bob", 0x03, 1),
                                  TVTestUser(24, "cy", 0, 2)};
    EXPECT_EQ("ann", TVMediaLabel(users, 3, 8));
    // Id 10 is ann's id 8 plus camera index 2, and its label counts cameras from one, giving
    // ann_3.
    EXPECT_EQ("ann_3", TVMediaLabel(users, 3, 10));
    EXPECT_EQ("", TVMediaLabel(users, 3, 33)) << "a user not in the list";
    TVScreenConfig screens[2] = {};
    // Places media 10 in slot 40 of the second screen, so it counts as placed only while that
    // screen is passed in.
    screens[1].awMedia[40] = 10;
    // ann's cameras 0 and 2 (mask 101), bob's camera 0 only (count 1), cy sends nothing; 10 is placed.
    EXPECT_EQ((std::vector<uint16_t>{8, 16}), TVFreeMedia(users, 3, screens, 2));
    // With only the first screen counted, 10 is free again, and the ids come out in user order and
    // then camera order.
    EXPECT_EQ((std::vector<uint16_t>{8, 10, 16}), TVFreeMedia(users, 3, screens, 1))
        << "screen 2 not counted";
    // Removing 10 zeroes the slot in which it was found.
    TVRemoveMedia(screens, 2, 10);
    EXPECT_EQ(0, screens[1].awMedia[40]);
}

TEST(TVWallGeometry, EachCodePlacesItsCells)
{
    const struct
    {
        uint8_t bCode;
        int W, H;
        int nCell;
        // Each case checks one cell's rectangle for a layout code and preview size.
        RECT rc;
    } cases[] = {
        {4, 600, 400, 3, {300, 200, 600, 400}},
        {9, 704, 404, 4, {235, 135, 469, 269}}, // 3 x 234 = 702: centred by one pixel
        {1, 640, 480, 0, {0, 0, 640, 480}},
        {64, 800, 800, 63, {700, 700, 800, 800}},
        {5, 800, 400, 0, {0, 0, 600, 400}},
        {5, 800, 400, 4, {600, 300, 800, 400}},
        {6, 900, 600, 0, {0, 0, 600, 400}},
        {6, 900, 600, 4, {300, 400, 600, 600}},
        {6, 900, 600, 5, {0, 400, 300, 600}},
        {8, 800, 400, 0, {0, 0, 600, 300}},
        {8, 800, 400, 7, {0, 300, 200, 400}},
        {10, 800, 400, 1, {400, 100, 800, 300}},
        {10, 800, 400, 9, {600, 300, 800, 400}},
        {13, 800, 400, 0, {200, 100, 600, 300}},
        {13, 800, 400, 8, {0, 200, 200, 300}},
        {2, 800, 400, 0, {0, 50, 400, 350}}, // tall halves: 4:3 band in the middle
        {2, 800, 400, 1, {400, 50, 800, 350}},
        {2, 800, 200, 0, {67, 0, 333, 200}}, // wide halves: 4:3 cells centred in each
        {2, 800, 200, 1, {333, 0, 599, 200}},
        {66, 800, 600, 5, {200, 300, 400, 450}},
        {65, 800, 600, 0, {0, 150, 200, 300}},
        {65, 800, 600, 1, {200, 150, 600, 450}},
        {65, 800, 600, 2, {0, 300, 200, 450}},
        {65, 800, 600, 3, {600, 150, 800, 300}},
        {65, 800, 600, 4, {600, 300, 800, 450}},
        {66, 1200, 300, 7, {650, 150, 850, 300}}, // wider than 8:3: both rows stay inside
        {7, 900, 600, 8, {600, 400, 900, 600}},   // an unknown code is the 3 x 3 grid
    };
    for (const auto& c : cases)
    {
        // rc is not initialised here, so the empty-cell loop below also checks that the layout
        // writes every one of the 64 entries.
        RECT rc[64];
        POINT ptOffset = {0, 0};
        int32_t nFull = -1;
        // nFull starts at -1, so no cell is enlarged in these cases.
        TVLayoutCells(c.bCode, c.W, c.H, &nFull, &ptOffset, rc);
        EXPECT_TRUE(Same(c.rc, rc[c.nCell]))
            << "code " << (int)c.bCode << " cell " << c.nCell << ": " << rc[c.nCell].left << ","
            << rc[c.nCell].top << "," << rc[c.nCell].right << "," << rc[c.nCell].bottom;
        // Code 7 is laid out as the 3 x 3 grid, so nine cells are filled even though its cell
        // count is 7.
        const int nCells = c.bCode == 7 ? 9 : TVCellCount(c.bCode);
        for (int i = nCells; i < 64; i++)
            EXPECT_TRUE(IsRectEmpty(&rc[i])) << "code " << (int)c.bCode << " leaves cell " << i << " unused";
    }
}

TEST(TVWallGeometry, TheEnlargedCellAndTheCentringOffset)
{
    RECT rc[64];
    POINT ptOffset = {0, 0};
    int32_t nFull = -1;
    // 704 / 3 = 234 rem 2 and 404 / 3 = 134 rem 2, so the grid is shifted by (1, 1) to centre it.
    TVLayoutCells(9, 704, 404, &nFull, &ptOffset, rc);
    EXPECT_EQ(1, ptOffset.x);
    EXPECT_EQ(1, ptOffset.y);
    // ptOffset is still (1, 1) from the grid, yet the 4:3 layout's cell 0 starts at x 0, so that
    // offset is not applied here.
    TVLayoutCells(2, 800, 400, &nFull, &ptOffset, rc);
    EXPECT_TRUE(Same({0, 50, 400, 350}, rc[0])) << "the 4:3 layouts add no offset";
    nFull = 5;
    // Code 100 stretches cell nFull over the whole 704 x 404 preview, shifted by the (1, 1) still
    // held in ptOffset, and leaves the other cells empty.
    TVLayoutCells(100, 704, 404, &nFull, &ptOffset, rc);
    EXPECT_TRUE(Same({1, 1, 705, 405}, rc[5])) << "the enlarged cell fills the preview, offset kept";
    EXPECT_TRUE(IsRectEmpty(&rc[0]));
    // 70 is outside 0..63, so the layout falls back to cell 0 and writes that index back.
    nFull = 70;
    TVLayoutCells(100, 704, 404, &nFull, &ptOffset, rc);
    EXPECT_EQ(0, nFull) << "an index outside 0..63 is written back as 0";
    EXPECT_FALSE(IsRectEmpty(&rc[0]));
}

TEST(TVWallGeometry, LayoutCommands)
{
    // Menu command 33105 maps to layout 1 and 33117 to layout 13, twelve ids apart; 33126 maps to
    // layout 66.
    EXPECT_EQ(1, TVLayoutOfCommand(33105));
    EXPECT_EQ(13, TVLayoutOfCommand(33117));
    EXPECT_EQ(66, TVLayoutOfCommand(33126));
    // 0 means that the command is not a layout.
    EXPECT_EQ(0, TVLayoutOfCommand(33099)) << "enlarging is not a layout of the menu";
    EXPECT_EQ(0, TVLayoutOfCommand(33107));
}
