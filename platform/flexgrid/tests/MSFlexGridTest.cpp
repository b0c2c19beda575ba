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
