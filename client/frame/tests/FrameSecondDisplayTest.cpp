// The main window's second-display commands with two monitors (monitor functions of the test's own): the
// videos go onto the wall and back, and the main display follows the command's rules.
#include <gtest/gtest.h>
#include "DlgSecondDisplay.h"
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
