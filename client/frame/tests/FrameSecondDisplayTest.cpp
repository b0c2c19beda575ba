// The main window's second-display commands with two monitors (monitor functions of the test's own): the
// videos go onto the wall and back, and the main display follows the command's rules.
#include <gtest/gtest.h>
#include "DlgMediaPlayer.h"
#include "DlgSecondDisplay.h"
#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "FrameFixture.h"
#include "Vdlgbase.h"
#include "VideoWindowHost.h"

namespace
{
HMONITOR WINAPI TwoMonitorsFromPoint(POINT pt, DWORD)
{
    if (pt.y < 0 || pt.x < 0 || pt.x >= 2304)
        return NULL;
    return reinterpret_cast<HMONITOR>(pt.x < 1280 ? 1 : 2);
}

BOOL WINAPI TwoMonitorsInfo(HMONITOR h, LPMONITORINFO p)
{
    const RECT rc = h == reinterpret_cast<HMONITOR>(1) ? RECT{0, 0, 1280, 1024} : RECT{1280, 0, 2304, 768};
    p->rcMonitor = p->rcWork = rc;
    return TRUE;
}

struct TwoMonitors
{
    TwoMonitors()
    {
        CDlgSecondDisplay::s_pfnMonitorFromPoint = TwoMonitorsFromPoint;
        CDlgSecondDisplay::s_pfnGetMonitorInfo = TwoMonitorsInfo;
    }
    ~TwoMonitors()
    {
        CDlgSecondDisplay::s_pfnMonitorFromPoint = nullptr;
        CDlgSecondDisplay::s_pfnGetMonitorInfo = nullptr;
    }
};
} // namespace

TEST(FrameSecondDisplayTest, TheVideoCommandsToggleAndSetTheMainDisplay)
{
    TwoMonitors monitors;
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(frame.HasSecondMonitor());
    const struct
    {
        UINT nID;
        int nMode;
        uint8_t bBefore, bOn, bBack;
    } cases[] = {
        {32879, 3, 18, 18, 2}, // the grid leaves co-browsing in the main area
        {32875, 1, 18, 4, 2},  // one video at a time does not
        {32879, 3, 2, 4, 2},
        {32875, 1, 16, 16, 2},
    };
    for (const auto& c : cases)
    {
        frame.m_layout.bMainDisplay = c.bBefore;
        frame.RunSecondDisplayCommand(c.nID);
        EXPECT_EQ(c.nMode, frame.GetSecondDisplayMode()) << c.nID;
        EXPECT_EQ(c.nMode, frame.GetVideoHost()->GetSecondDisplayMode());
        EXPECT_EQ(c.bOn, frame.m_layout.bMainDisplay) << c.nID << " from " << (int)c.bBefore;
        EXPECT_EQ(frame.m_pSecondDisplay->GetSafeHwnd(), ::GetParent(frame.GetVideoWindow(5)->GetSafeHwnd()));
        // The same command again brings the videos back.
        frame.RunSecondDisplayCommand(c.nID);
        EXPECT_EQ(0, frame.GetSecondDisplayMode());
        EXPECT_EQ(c.bBack, frame.m_layout.bMainDisplay);
        EXPECT_EQ(frame.GetSafeHwnd(), ::GetParent(frame.GetVideoWindow(5)->GetSafeHwnd()));
    }
    frame.Release();
}

namespace
{
// The last Show the screen objects were given ("Show 5"), or "" for none.
std::string LastScreenShow()
{
    std::string strLast;
    for (const std::string& s : ScreenCalls())
    {
        const size_t nSpace = s.find(' ');
        if (nSpace != std::string::npos && s.compare(nSpace + 1, 5, "Show ") == 0)
            strLast = s.substr(nSpace + 1);
    }
    return strLast;
}
} // namespace

// The whiteboard (32876), the share area (32877) and the media page (32878) go onto the wall and stay shown
// there after every later layout of the main window; the share area's picture (its screen object) is shown
// with it. The same command again brings the window home.
TEST(FrameSecondDisplayTest, AContentWindowOnTheWallStaysShownAfterEveryLayout)
{
    TwoMonitors monitors;
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.KillTimer(VDlgMain::TIMER_STARTUP);
    frame.RCLogin(); // the share area's screen object
    ASSERT_TRUE(frame.HasSecondMonitor());
    const struct
    {
        UINT nID;
        int nMode;
        CWnd* pWnd;
    } cases[] = {{32876, 4, frame.m_pWhiteboardRef}, {32877, 6, frame.m_pShareArea}, {32878, 5, frame.m_pMediaPlayer}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nID);
        ASSERT_NE(nullptr, c.pWnd);
        ScreenCalls().clear();
        frame.SendMessage(WM_COMMAND, c.nID, 0);
        ASSERT_EQ(c.nMode, frame.GetSecondDisplayMode());
        EXPECT_EQ(frame.m_pSecondDisplay->GetSafeHwnd(), ::GetParent(c.pWnd->GetSafeHwnd()));
        for (UINT nLayout : {0u, 32901u, 32904u, 32900u, 32999u})
        {
            SCOPED_TRACE(nLayout);
            if (nLayout != 0)
                frame.SendMessage(WM_COMMAND, nLayout, 0);
            EXPECT_TRUE(c.pWnd->IsWindowVisible());
            if (c.nMode == 6)
            {
                EXPECT_EQ("Show 5", LastScreenShow()) << "the area's picture";
            }
        }
        frame.SendMessage(WM_COMMAND, c.nID, 0);
        EXPECT_EQ(0, frame.GetSecondDisplayMode());
        EXPECT_EQ(frame.GetSafeHwnd(), ::GetParent(c.pWnd->GetSafeHwnd()));
    }
    frame.Release();
}
