// The replay layouts' rectangles and the layout record forms, as plain values.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "ReplayGeometry.h"
#include "ReplayLayoutForms.h"

namespace
{
ReplayLayoutInput Input(int W, int H, int aw = 800, int ah = 600, int nVersion = 6, BOOL bChatShown = TRUE)
{
    // The fields are filled in order: panel width and height, aspect width and height, version and
    // whether chat is shown; the defaults are an 800 x 600 aspect, version 6 and chat shown.
    ReplayLayoutInput in = {W, H, aw, ah, nVersion, bChatShown};
    return in;
}

::testing::AssertionResult RectIs(const RECT& rc, int l, int t, int r, int b)
{
    if (rc.left == l && rc.top == t && rc.right == r && rc.bottom == b)
        return ::testing::AssertionSuccess();
    // On a mismatch the message gives the rectangle that was actually found.
    return ::testing::AssertionFailure() << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", "
                                         << rc.bottom << ")";
}

ReplayRects LayoutOf(int nLayout, const ReplayLayoutInput& in, BYTE bContent = 2)
{
    ReplayRects r;
    // Filling with 0x55 makes any field that Compute leaves unwritten show up as a nonzero pattern
    // instead of a zero that could pass.
    memset(&r, 0x55, sizeof(r));
    // bContent is passed by pointer because Compute can change it, as the documents layout test
    // shows.
    EXPECT_TRUE(CReplayGeometry::Compute(nLayout, in, &bContent, &r));
    return r;
}
} // namespace

TEST(ReplayGeometryTest, WorkedExamples)
{
    ReplayRects r0 = LayoutOf(0, Input(1195, 750));
    EXPECT_EQ(0, r0.nVMargin);
    EXPECT_TRUE(RectIs(r0.rcMain, 195, 0, 1199, 750)); // 4 pixels beyond the client area
    EXPECT_TRUE(RectIs(r0.rcLeftStrip, 0, 0, 195, 750));

    ReplayRects r1 = LayoutOf(1, Input(1195, 750));
    EXPECT_TRUE(RectIs(r1.rcMain, 195, 0, 699, 375));
    ASSERT_EQ(3, r1.nCells);
    EXPECT_TRUE(RectIs(r1.rcCells[0], 699, 0, 1199, 375));
    EXPECT_TRUE(RectIs(r1.rcCells[1], 195, 375, 699, 750));
    // The last cell reaches x = 1203, 8 pixels past the 1195-pixel panel.
    EXPECT_TRUE(RectIs(r1.rcCells[2], 699, 375, 1203, 750));

    ReplayRects rTall = LayoutOf(0, Input(1195, 900));
    // The expected main rectangle keeps its 750-row height, and the 150 extra rows of a 900-row
    // panel are split as 75 above and 75 below.
    EXPECT_EQ(75, rTall.nVMargin);
    EXPECT_TRUE(RectIs(rTall.rcMain, 195, 75, 1199, 825));

    ReplayRects r11 = LayoutOf(11, Input(1195, 750));
    // The expected main cell is 505 x 378, close to 4:3 (1515 against 1512), and its twin starts
    // exactly at its right edge.
    EXPECT_TRUE(RectIs(r11.rcMain, 92, 53, 597, 431));
    EXPECT_TRUE(RectIs(r11.rcCells[0], 597, 53, 1102, 431));
}

TEST(ReplayGeometryTest, TwoWindowLayoutKeepsBothCellsInsideThePanelAtEveryShape)
{
    // Wide panels once gave 2:1 cells started left of the panel (1600x500: main at x = -146, the second cell
    // out to x = 1854), and a panel of exactly the cells' shape gave empty cells.
    const struct
    {
        int W, H;
        RECT rcMain; // expected where given exactly, else {0}
    } cases[] = {
        {1600, 500, {134, 0, 800, 500}},  // wide: as high as the panel
        {1195, 750, {92, 53, 597, 431}},  // tall: as wide as half the panel
        {985, 300, {92, 0, 492, 300}},    // a = 400, b = 300: exactly 4:3
        {3000, 240, {0, 0, 0, 0}},
        {700, 1400, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.W << "x" << c.H);
        ReplayRects r = LayoutOf(11, Input(c.W, c.H));
        const RECT& m = r.rcMain;
        ASSERT_EQ(1, r.nCells);
        const RECT& c0 = r.rcCells[0];
        if (c.rcMain.right != 0)
            EXPECT_TRUE(RectIs(m, c.rcMain.left, c.rcMain.top, c.rcMain.right, c.rcMain.bottom));
        const int cw = m.right - m.left, ch = m.bottom - m.top;
        EXPECT_GT(cw, 0);
        EXPECT_GT(ch, 0);
        // The cell must be within 4 of 4:3 in 3w against 4h; 666 x 500 gives |1998 - 2000| = 2.
        EXPECT_LE(abs(3 * cw - 4 * ch), 4) << cw << "x" << ch; // 4:3
        EXPECT_TRUE(RectIs(c0, m.right, m.top, m.right + cw, m.bottom)); // the twin, right beside it
        EXPECT_GE(m.left, 0);
        EXPECT_GE(m.top, 0);
        EXPECT_LE(c0.right, c.W);
        EXPECT_LE(m.bottom, c.H);
        // The left margin and the right margin may differ by at most one pixel; at 985 x 300 they
        // are 92 and 985 - 892 = 93.
        EXPECT_LE(abs(m.left - (c.W - c0.right)), 1); // centred across the panel
    }
}

TEST(ReplayGeometryTest, EveryLayoutFillsItsWindowsAndNeverTheLastSlot)
{
    // The expected window count of each layout, with the main window counted as one.
    const int expected[REPLAY_LAYOUT_COUNT] = {1, 4, 5, 6, 8, 10, 13, 3, 9, 16, 4, 2, 25, 36};
    for (int n = 0; n < REPLAY_LAYOUT_COUNT; ++n)
    {
        SCOPED_TRACE(n);
        ReplayRects r = LayoutOf(n, Input(1195, 750));
        // nCells excludes the main window, so it is always the window count minus one.
        EXPECT_EQ(expected[n], r.nCells + 1);
        EXPECT_EQ(expected[n], CReplayGeometry::WindowCount(n));
        EXPECT_LE(r.nCells, REPLAY_CELLS - 1); // with video main, slot 36 would take cell 35
        for (int k = 0; k < r.nCells; ++k)
            EXPECT_TRUE(r.rcCells[k].right > r.rcCells[k].left && r.rcCells[k].bottom > r.rcCells[k].top) << k;
        // Cells past nCells must be all zero, not left as the 0x55 fill.
        for (int k = r.nCells; k < REPLAY_CELLS; ++k)
            EXPECT_TRUE(RectIs(r.rcCells[k], 0, 0, 0, 0)) << k;
    }
}

TEST(ReplayGeometryTest, GridCellsAndLastRows)
{
    // Layout 13 has 36 windows laid out on a panel 1000 pixels wide after the 195-pixel left
    // strip.
    ReplayRects r13 = LayoutOf(13, Input(1195, 750));
    // 1000/6 = 166, 750/6 = 125: the last row reaches 3 pixels below six rows.
    EXPECT_TRUE(RectIs(r13.rcMain, 195, 0, 195 + 166 + 4, 125));
    EXPECT_TRUE(RectIs(r13.rcCells[0], 195 + 166, 0, 195 + 332, 125));
    // Cell 34 is the last of the 35 cells, sitting in the sixth row and sixth column.
    EXPECT_TRUE(RectIs(r13.rcCells[34], 195 + 5 * 166, 625, 195 + 6 * 166, 753));
    ReplayRects r9 = LayoutOf(9, Input(1195, 900));
    // With a 900-row panel, the last cell of layout 9 ends 75 rows above the bottom.
    EXPECT_EQ(825, r9.rcCells[14].bottom); // H - ym
    ReplayRects r10 = LayoutOf(10, Input(1195, 900));
    EXPECT_EQ(825, r10.rcMain.bottom);
    EXPECT_EQ(3, r10.nFractionD);
    EXPECT_EQ(4, r9.nFractionD);
    ReplayRects r5 = LayoutOf(5, Input(1195, 750));
    EXPECT_EQ(4, r5.nMainGrowAfter);
}

TEST(ReplayGeometryTest, DocumentsLayoutTurnsVideoIntoDocumentsAndKeepsTheLeftColumn)
{
    BYTE bContent = 2;
    ReplayRects r;
    ASSERT_TRUE(CReplayGeometry::Compute(7, Input(1195, 750), &bContent, &r));
    // Content 2 becomes 4 in this layout, while in version 3 content 8 is kept and the main cell
    // runs the full height.
    EXPECT_EQ(4, bContent);
    // s = 1195 / 5 = 239, q = 179; with the chat area shown in version 6 the main cell ends at h*3/4 + 18.
    EXPECT_TRUE(RectIs(r.rcMain, 239, 0, 1199, 750 * 3 / 4 + 18));
    EXPECT_TRUE(RectIs(r.rcCells[0], 0, 0, 239, 179));
    EXPECT_TRUE(RectIs(r.rcCells[1], 0, 179, 239, 358));
    bContent = 8;
    ASSERT_TRUE(CReplayGeometry::Compute(7, Input(1195, 750, 800, 600, 3), &bContent, &r));
    EXPECT_EQ(8, bContent);
    EXPECT_EQ(750, r.rcMain.bottom);
}

TEST(ReplayGeometryTest, UnknownLayoutAndAspectZero)
{
    BYTE bContent = 2;
    ReplayRects r;
    memset(&r, 0x33, sizeof(r));
    // Layout 14 is one past the last and 255 is far outside; both fail.
    EXPECT_FALSE(CReplayGeometry::Compute(14, Input(1195, 750), &bContent, &r));
    EXPECT_FALSE(CReplayGeometry::Compute(255, Input(1195, 750), &bContent, &r));
    // A failed Compute writes nothing, so the 0x33 fill is still there.
    EXPECT_EQ(0x33333333, r.nVMargin); // untouched
    // A zero aspect width gives 0, and a NULL output pointer is accepted.
    EXPECT_EQ(0, CReplayGeometry::ComputeMargins(1195, 900, 0, 600, NULL));
    EXPECT_EQ(0, CReplayGeometry::ComputeMargins(1195, 900, 0, 0, NULL));
}

TEST(ReplayLayoutFormsTest, VersionBySize)
{
    const struct
    {
        int nSize, nVersion;
    } cases[] = {{96, 2}, {100, 3}, {144, 4}, {1264, 5}, {2688, 6}, {1248, 1}, {0, 1}, {97, 1}, {2687, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nVersion, DetectLayoutVersion(c.nSize)) << c.nSize;
}

TEST(ReplayLayoutFormsTest, OldNumbering)
{
    // Old layout 1 becomes 11, old layouts 2 through 11 move down by one, and 12, 13 and
    // out-of-range numbers give 0.
    const int expected[] = {0, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(expected[i], OldToNewLayout(i)) << i;
    EXPECT_EQ(0, OldToNewLayout(255));
    EXPECT_EQ(0, OldToNewLayout(-1));
}

TEST(ReplayLayoutFormsTest, Version4KeepsTheSlotsItDoesNotCarry)
{
    ConfLayoutBlock current;
    memset(&current, 0, sizeof(current));
    for (int i = 0; i < CONF_LAYOUT_SLOTS; ++i)
        current.wMediaIds[i] = (uint16_t)(100 + i);
    current.bChatChoice = 7;
    BYTE rec[REPLAY_RECORD_V4_BYTES] = {0};
    rec[1] = 1;  // old two-window layout
    rec[3] = 8;  // media
    rec[8] = 1;
    // The 16-bit fields are stored low byte first: 0x0300 is 768 and 0x012C is 300.
    rec[10] = 0x00, rec[11] = 0x03; // reference height 768
    rec[12] = 0x2C, rec[13] = 0x01; // split 300
    for (int i = 0; i < 16; ++i)
        rec[14 + 2 * i] = (BYTE)(i + 1);
    rec[128] = 5;
    rec[130] = 0x20, rec[131] = 0x03; // 800
    rec[132] = 0x58, rec[133] = 0x02; // 600
    ConfLayoutBlock out;
    ConvertLayoutV4(current, rec, &out);
    // Old layout 1 in the record becomes 11, and the chat choice, which the record does not carry,
    // comes from the current block.
    EXPECT_EQ(11, out.bMode);
    EXPECT_EQ(8, out.bMainDisplay);
    EXPECT_EQ(1, out.bChatHidden);
    EXPECT_EQ(7, out.bChatChoice);
    EXPECT_EQ(768, out.wRefHeight);
    EXPECT_EQ(300, out.wSplitter);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, out.wMediaIds[i]);
    // Slots from 16 up keep the current block's values.
    for (int i = 16; i < CONF_LAYOUT_SLOTS; ++i)
        EXPECT_EQ(100 + i, out.wMediaIds[i]);
    EXPECT_EQ(5, out.wFullScreenMedia);
    EXPECT_EQ(800, out.wAreaWidth);
    EXPECT_EQ(600, out.wAreaHeight);
}

TEST(ReplayLayoutFormsTest, Version3AndShortBlock)
{
    ConfLayoutBlock current;
    memset(&current, 0, sizeof(current));
    current.bChatChoice = 9;
    current.wMediaIds[20] = 77;
    BYTE rec[REPLAY_RECORD_V3_BYTES] = {0};
    rec[0] = 12; // no current number: layout 0
    rec[1] = 2;
    rec[9] = 4;
    rec[14 + 2 * 36] = 9;
    ConfLayoutBlock out;
    ConvertLayoutV3(current, rec, &out);
    // Old layout 12 has no number in the current numbering, so it becomes layout 0.
    EXPECT_EQ(0, out.bMode);
    EXPECT_EQ(9, out.bChatChoice);
    EXPECT_EQ(9, out.wMediaIds[36]);
    // Unlike version 4, version 3 fills every slot from the record, so the current block's 77 in
    // slot 20 is not kept.
    EXPECT_EQ(0, out.wMediaIds[20]);

    ConfLayoutBlock17 s;
    memset(&s, 0, sizeof(s));
    s.bMode = 3;
    s.wMediaIds[16] = 42;
    s.wFullScreenMedia = 42;
    s.wAreaWidth = 640;
    ExpandLayoutBlock17(current, s, &out);
    EXPECT_EQ(3, out.bMode);
    EXPECT_EQ(42, out.wMediaIds[16]);
    // Expanding the short block keeps the current block's slot 20 but takes slot 16 and the other
    // given fields from the short block.
    EXPECT_EQ(77, out.wMediaIds[20]);
    EXPECT_EQ(42, out.wFullScreenMedia);
    EXPECT_EQ(640, out.wAreaWidth);
}

TEST(ReplayLayoutFormsTest, ChatModeAndCaptions)
{
    const struct
    {
        int nHidden, nLayout, nMode;
    } cases[] = {{1, 2, 1}, {1, 0, 1}, {0, 2, 3}, {0, 7, 3}, {0, 11, 3}, {0, 0, 2}, {0, 13, 2}, {2, 5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nMode, ChatModeOf(c.nHidden, c.nLayout)) << c.nHidden << " " << c.nLayout;

    BYTE field[REPLAY_CAPTION_BYTES + 4];
    // The field is filled with 'x' and has no terminator, four bytes past the caption size.
    memset(field, 'x', sizeof(field));
    char sz[REPLAY_CAPTION_BYTES];
    ReadCaptionField(field, sz);
    // The caption read from an unterminated field still comes out terminated inside sz, with 69
    // characters.
    EXPECT_EQ(69u, strlen(sz));
}
