// The main dialog's keys before its own dialog processing: the decision table, and in the real window Enter,
// Alt and Escape never closing it, Escape leaving the full screen only for a user who may operate.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "MainKeyRules.h"
#include "MessagePump.h"

TEST(MainKeyRulesTest, AltEnterAndEscapeAreDecidedByRoleAndFullScreen)
{
    const struct
    {
        UINT message;
        WPARAM key;
        BOOL bOperator, bVideoFs, bLayoutFs;
        MainKeyAction want;
    } cases[] = {
        {WM_SYSKEYDOWN, VK_MENU, TRUE, FALSE, FALSE, MAINKEY_SWALLOW},
        {WM_SYSKEYUP, VK_MENU, FALSE, FALSE, FALSE, MAINKEY_SWALLOW},
        {WM_SYSKEYDOWN, VK_F4, TRUE, FALSE, FALSE, MAINKEY_PASS},
        {WM_KEYDOWN, VK_RETURN, TRUE, TRUE, TRUE, MAINKEY_SWALLOW},
        {WM_KEYDOWN, VK_ESCAPE, FALSE, TRUE, TRUE, MAINKEY_SWALLOW},
        {WM_KEYDOWN, VK_ESCAPE, TRUE, TRUE, TRUE, MAINKEY_LEAVE_VIDEO_FULL_SCREEN},
        {WM_KEYDOWN, VK_ESCAPE, TRUE, FALSE, TRUE, MAINKEY_LEAVE_LAYOUT_FULL_SCREEN},
        {WM_KEYDOWN, VK_ESCAPE, TRUE, FALSE, FALSE, MAINKEY_SWALLOW},
        {WM_KEYUP, VK_ESCAPE, TRUE, FALSE, TRUE, MAINKEY_PASS},
        {WM_KEYDOWN, 'A', TRUE, FALSE, TRUE, MAINKEY_PASS},
        {WM_CHAR, VK_RETURN, TRUE, FALSE, FALSE, MAINKEY_PASS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, DecideMainKey(c.message, c.key, c.bOperator, c.bVideoFs, c.bLayoutFs))
            << c.message << " " << c.key << " " << c.bOperator << c.bVideoFs << c.bLayoutFs;
}

namespace
{
// A key message through the window's pre-translation, as the program's message loop delivers it.
void Deliver(CWnd& frame, UINT message, WPARAM key)
{
    MSG msg = {};
    msg.hwnd = frame.GetSafeHwnd();
    msg.message = message;
    msg.wParam = key;
    if (!CWnd::WalkPreTranslateTree(frame.GetSafeHwnd(), &msg))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    PumpFor(50);
}
} // namespace

TEST(MainKeysTest, EnterAltAndEscapeLeaveTheWindowOpenAndEscapeEndsFullScreenForOperatorsOnly)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.m_nOperator = FALSE;
    for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)VK_ESCAPE})
    {
        Deliver(frame, WM_KEYDOWN, key);
        ASSERT_TRUE(frame.IsWindowVisible()) << key;
    }
    Deliver(frame, WM_SYSKEYDOWN, VK_MENU);
    ASSERT_TRUE(frame.IsWindowVisible());

    frame.ToggleLayoutFullScreen();
    ASSERT_TRUE(frame.m_bLayoutFullScreen);
    Deliver(frame, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(frame.m_bLayoutFullScreen) << "an attendee's Escape does nothing";

    frame.m_nOperator = TRUE;
    Deliver(frame, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(81, frame.m_wTopMargin);
    EXPECT_TRUE(frame.IsWindowVisible());
}

// A window the main window owns (a settings page, an open drop-down list) keeps its Enter: the main window's
// rules are for its own keys.
TEST(MainKeysTest, AnOwnedWindowsEnterIsNotTakenByTheMainWindow)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    CWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, "EDIT", "", WS_POPUP | WS_VISIBLE, CRect(10, 10, 200, 40), &frame, 0));
    MSG msg = {};
    msg.hwnd = owned.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(frame.GetSafeHwnd(), &msg));
    msg.hwnd = frame.GetSafeHwnd();
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(frame.GetSafeHwnd(), &msg));
    owned.DestroyWindow();
}
