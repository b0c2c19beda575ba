// The grid stand-in on a real window: its cells and text, a click that moves the current row, colours drawn.
#include "MSFlexGrid.h"

#include <gtest/gtest.h>

#include "HostWnd.h"
#include "MessagePump.h"
#include "Pixels.h"

namespace
{
// A host that counts the grid's selection notifications.
class CGridHost : public CHostWnd
{
public:
    int m_nSelChanges = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 77 && HIWORD(wParam) == FLEXGRID_SELCHANGE)
        {
            m_nSelChanges++;
            return TRUE;
        }
        return CHostWnd::OnCommand(wParam, lParam);
    }
};

struct GridFixture : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost(300, 200));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &host, 77));
        grid.SetCols(3);
        grid.SetRows(4);
        grid.SetColWidth(0, 600);
        grid.SetColWidth(1, 2400);
        grid.SetColWidth(2, 1200);
    }
    CGridHost host;
    CMSFlexGrid grid;
};
} // namespace

TEST_F(GridFixture, CellsOutsideTheGridAreIgnoredAndTheTextHoldsEveryCell)
{
    grid.SetTextMatrix(0, 0, "No.");
    grid.SetTextMatrix(1, 1, "Noodles");
    grid.SetTextMatrix(3, 2, "1/2");
    grid.SetTextMatrix(4, 0, "beyond");
    grid.SetTextMatrix(0, 3, "beyond");
    EXPECT_STREQ("", grid.GetTextMatrix(4, 0));
    EXPECT_STREQ("No.\t\t\r\n\tNoodles\t\r\n\t\t\r\n\t\t1/2", grid.GetAllText());

    char sz[256] = {0};
    ::SendMessageA(grid.m_hWnd, WM_GETTEXT, sizeof(sz), (LPARAM)sz);
    EXPECT_STREQ(grid.GetAllText(), sz);
    // A short buffer gets what fits, terminated.
    char szShort[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(4, ::SendMessageA(grid.m_hWnd, WM_GETTEXT, sizeof(szShort), (LPARAM)szShort));
    EXPECT_STREQ("No.\t", szShort);

    // Fewer rows drop the rest; the current row stays inside.
    grid.SetRow(3);
    grid.SetRows(2);
    EXPECT_EQ(1, grid.GetRow());
    EXPECT_STREQ("No.\t\t\r\n\tNoodles\t", grid.GetAllText());
}

TEST_F(GridFixture, AClickOnAnotherRowMakesItCurrentAndTellsTheParentOnce)
{
    const int y2 = CMSFlexGrid::ROW_HEIGHT * 2 + 5;
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, y2));
    EXPECT_EQ(2, grid.GetRow());
    EXPECT_EQ(1, host.m_nSelChanges);
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, y2));
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 5)); // the fixed row
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 190)); // below the last row
    EXPECT_EQ(2, grid.GetRow());
    EXPECT_EQ(1, host.m_nSelChanges);
}

TEST_F(GridFixture, ARowIsDrawnInItsColour)
{
    // The darkest pixel of the row's text: its colour (smoothing only lightens the edges of the strokes).
    auto darkest = [&]() {
        grid.UpdateWindow();
        PumpFor(100);
        int nDarkest = 255;
        for (int y = CMSFlexGrid::ROW_HEIGHT + 3; y < 2 * CMSFlexGrid::ROW_HEIGHT - 3; y++)
            for (int x = 45; x < 180; x++)
            {
                const COLORREF cr = ScreenPixel(grid.m_hWnd, x, y);
                const int n = (GetRValue(cr) + GetGValue(cr) + GetBValue(cr)) / 3;
                nDarkest = n < nDarkest ? n : nDarkest;
            }
        return nDarkest;
    };
    grid.SetTextMatrix(1, 1, "WWWWWWWWWWWW");
    grid.SetRowForeColor(1, RGB(0x7a, 0x7a, 0x7a));
    const int nGrey = darkest();
    EXPECT_GE(nGrey, 0x6a);
    EXPECT_LE(nGrey, 0x8a);
    grid.SetRowForeColor(1, RGB(0, 0, 0));
    EXPECT_LT(darkest(), 0x40);
}

namespace
{
bool HasStyle(const CWnd& wnd, LONG lStyle)
{
    return (::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & lStyle) != 0;
}
} // namespace

// The bars come only when the rows or the columns do not fit the window, each taking room from the other.
TEST_F(GridFixture, ScrollBarsComeAsTheRowsAndColumnsNeedThem)
{
    const struct
    {
        long nRows;
        long nWideTwips; // the third column
        bool bVert, bHorz;
    } cases[] = {
        {4, 600, false, false},
        {30, 600, true, false},
        {4, 6000, false, true},
        {30, 6000, true, true},
        {4, 600, false, false},
    };
    for (const auto& c : cases)
    {
        grid.SetRows(c.nRows);
        grid.SetColWidth(2, c.nWideTwips);
        EXPECT_EQ(c.bVert, HasStyle(grid, WS_VSCROLL)) << c.nRows << " rows, " << c.nWideTwips;
        EXPECT_EQ(c.bHorz, HasStyle(grid, WS_HSCROLL)) << c.nRows << " rows, " << c.nWideTwips;
    }
}

// Rows scroll under the fixed row by the bar, the wheel and the keys; the keys move the current row and keep it
// in view; a click after scrolling takes the row drawn there.
TEST_F(GridFixture, RowsScrollByTheBarTheWheelAndTheKeys)
{
    grid.SetColWidth(2, 600);
    grid.SetRows(30);
    const long nVisible = grid.GetVisibleRows();
    ASSERT_GT(nVisible, 3);
    ASSERT_LT(nVisible, 29);
    EXPECT_EQ(1, grid.GetTopRow());

    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(4, grid.GetTopRow()) << "three rows a notch";
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 3 * WHEEL_DELTA), 0);
    EXPECT_EQ(1, grid.GetTopRow()) << "never above the first row";
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(30 - nVisible, grid.GetTopRow()) << "the last row fills the bottom";
    grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(29 - nVisible, grid.GetTopRow());

    // A click on the first line under the fixed row takes the top row.
    grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, CMSFlexGrid::ROW_HEIGHT + 5));
    EXPECT_EQ(29 - nVisible, grid.GetRow());
    EXPECT_EQ(1, host.m_nSelChanges);

    const struct
    {
        UINT nKey;
        long nRow, nTop;
    } keys[] = {
        {VK_HOME, 1, 1},
        {VK_DOWN, 2, 1},
        {VK_END, 29, 30 - nVisible},
        {VK_UP, 28, 30 - nVisible},
        {VK_HOME, 1, 1},
        {VK_NEXT, 1 + nVisible, 2},
        {VK_PRIOR, 1, 1},
    };
    for (const auto& k : keys)
    {
        const int nChangesBefore = host.m_nSelChanges;
        grid.SendMessage(WM_KEYDOWN, k.nKey, 0);
        EXPECT_EQ(k.nRow, grid.GetRow()) << k.nKey;
        EXPECT_EQ(k.nTop, grid.GetTopRow()) << k.nKey;
        EXPECT_EQ(nChangesBefore + 1, host.m_nSelChanges) << k.nKey;
    }
    EXPECT_EQ(DLGC_WANTARROWS, grid.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);

    // The fixed row stays drawn on top.
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    grid.UpdateWindow();
    PumpFor(100);
    EXPECT_EQ(RGB(212, 208, 200), ScreenPixel(grid.m_hWnd, 20, 3));
}

// Wide columns scroll sideways by the bar and the arrow keys; a text wider than its column widens it.
TEST_F(GridFixture, ColumnsScrollSidewaysAndATextWidensItsColumn)
{
    grid.SetColWidth(2, 6000);
    CRect rc;
    grid.GetClientRect(&rc);
    const int nTotal = 40 + 160 + 400;
    grid.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(20, grid.GetScrollLeft());
    grid.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(nTotal - rc.Width(), grid.GetScrollLeft());
    grid.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(nTotal - rc.Width() - 20, grid.GetScrollLeft());
    grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(0, grid.GetScrollLeft());

    grid.SetTextMatrix(1, 1, "short");
    grid.FitColWidth(1);
    EXPECT_EQ(2400, grid.GetColWidth(1)) << "a column is never narrowed";
    grid.SetTextMatrix(2, 1, std::string(120, 'W').c_str());
    grid.FitColWidth(1);
    EXPECT_GT(grid.GetColWidth(1), 120 * 5 * CMSFlexGrid::TWIPS_PER_PIXEL);
}
