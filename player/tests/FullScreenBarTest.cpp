// The full-screen bar slides up a second after it shows, comes back on a real mouse move and stays pinned.
#include <gtest/gtest.h>

#include "DlgPlayerFullScreenBar.h"
#include "MessagePump.h"
#include "PlayerTestSupport.h"

namespace
{
int TopOf(CWnd& wnd)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    return rc.top;
}

// A real mouse move to a screen point.
void MoveMouseTo(int x, int y)
{
    INPUT in;
    memset(&in, 0, sizeof(in));
    in.type = INPUT_MOUSE;
    in.mi.dx = (x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = (y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}
} // namespace

TEST(FullScreenBarTest, SlidesOutComesBackAndStaysPinned)
{
    UsePlayerSkinAndTexts(0);
    MoveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    PumpFor(50);
    CDlgPlayerFullScreenBar bar(NULL);
    ASSERT_TRUE(bar.CreateBar());
    bar.StartShowCycle();
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(0, TopOf(bar));
    EXPECT_TRUE(bar.IsShown());

    // A second later it slides up, 3 rows staying visible.
    ASSERT_TRUE(PumpUntil([&] { return !bar.IsShown(); }, 5000));
    EXPECT_EQ(-27, TopOf(bar));
    EXPECT_EQ(0u, bar.GetExStyle() & WS_EX_TOPMOST) << "it does not stay over other programs";

    // The mouse on those rows brings it back down.
    CRect rc;
    bar.GetWindowRect(&rc);
    MoveMouseTo(rc.left + 100, 1);
    ASSERT_TRUE(PumpUntil([&] { return bar.IsShown(); }, 5000));
    EXPECT_EQ(0, TopOf(bar));

    // Pinned by its button, it stays after the mouse has left.
    ClickAt(bar.m_btnPin.m_hWnd, 4, 4);
    ASSERT_TRUE(PumpUntil([&] { return bar.IsPinned() != FALSE; }, 5000));
    MoveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    PumpFor(2500);
    EXPECT_EQ(0, TopOf(bar));
    EXPECT_TRUE(bar.IsShown());

    // Unpinned, it slides up again once the mouse has left it.
    ClickAt(bar.m_btnPin.m_hWnd, 4, 4);
    EXPECT_FALSE(bar.IsPinned());
    MoveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    ASSERT_TRUE(PumpUntil([&] { return !bar.IsShown(); }, 5000));
    EXPECT_EQ(-27, TopOf(bar));
    bar.DestroyWindow();
}
