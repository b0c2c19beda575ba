// The second-display wall: finding the monitors (monitor functions of the test's own), the places of the
// videos in its modes, and the real wall taking windows as its children and giving them back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DlgSecondDisplay.h"
#include "HostWnd.h"
#include "MessagePump.h"
#include "Vdlgbase.h"

namespace
{
// Monitors laid out for the probe: each a rectangle; the handle is its index + 1.
std::vector<RECT> g_monitors;

HMONITOR WINAPI FakeFromPoint(POINT pt, DWORD)
{
    for (size_t i = 0; i < g_monitors.size(); i++)
        if (PtInRect(&g_monitors[i], pt))
            return reinterpret_cast<HMONITOR>(i + 1);
    return NULL;
}

BOOL WINAPI FakeGetInfo(HMONITOR h, LPMONITORINFO p)
{
    const size_t i = reinterpret_cast<size_t>(h) - 1;
    if (i >= g_monitors.size() || p->cbSize != sizeof(MONITORINFO))
        return FALSE;
    p->rcMonitor = g_monitors[i];
    p->rcWork = g_monitors[i];
    p->rcWork.bottom -= 40; // a task bar
    p->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The main window as the wall sees it.
class WallHome : public ISecondDisplayHost
{
public:
    CWnd* GetWallHomeWindow() override { return m_pHome; }
    void EnableSecondDisplayTimer(BOOL bOn) override { m_timers.push_back(bOn); }
    int ShowShareAreaWnd(int nShow) override { return m_nShareShows += nShow, 1; }
    CWnd* m_pHome = nullptr;
    std::vector<BOOL> m_timers;
    int m_nShareShows = 0;
};
} // namespace

TEST(WallLayout, MonitorsAreFoundAlongTheTopEdgeRightwardsTenAtMost)
{
    MONITORINFO found[WallLayout::MONITOR_LIMIT];
    // Primary 1280 wide, the second to its right: probes 0..1200 find the first, 1600 the second.
    g_monitors = {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}};
    ASSERT_EQ(2, WallLayout::FindMonitors(FakeFromPoint, FakeGetInfo, found));
    EXPECT_TRUE(Same(found[1].rcMonitor, g_monitors[1]));
    EXPECT_EQ((DWORD)sizeof(MONITORINFO), found[1].cbSize);
    // A second monitor left of the primary is not found.
    g_monitors = {{0, 0, 1280, 1024}, {-1024, 0, 0, 768}};
    EXPECT_EQ(1, WallLayout::FindMonitors(FakeFromPoint, FakeGetInfo, found));
    // Twelve narrow monitors in a row: ten are kept.
    g_monitors.clear();
    for (int i = 0; i < 12; i++)
        g_monitors.push_back({i * 400, 0, i * 400 + 400, 600});
    EXPECT_EQ(10, WallLayout::FindMonitors(FakeFromPoint, FakeGetInfo, found));
    EXPECT_EQ(3600, found[9].rcMonitor.left);
    // No monitor functions: no monitor.
    EXPECT_EQ(0, WallLayout::FindMonitors(nullptr, nullptr, found));
}

TEST(WallLayout, TheGridPutsTheVideosFirstAndTheRestAfter)
{
    const RECT rcWall = {0, 0, 1920, 1080};
    const RECT rcTiny = {0, 0, 1, 1};
    bool video[37] = {};
    RECT rc[37];
    bool move[37];
    // Five videos in windows 2, 7, 8, 20, 30.
    for (int i : {2, 7, 8, 20, 30})
        video[i] = true;
    EXPECT_EQ(3, WallLayout::GridSide(5));
    WallLayout::Place(3, rcWall, video, 37, rc, move);
    const int shown[] = {2, 7, 8, 20, 30};
    for (int k = 0; k < 5; k++)
    {
        const RECT cell = {(k % 3) * 640, (k / 3) * 360, (k % 3 + 1) * 640, (k / 3 + 1) * 360};
        EXPECT_TRUE(move[shown[k]] && Same(cell, rc[shown[k]])) << "video " << k;
    }
    const int firstEmpty[] = {0, 1, 3, 4};
    for (int k = 0; k < 4; k++)
    {
        const int nCell = 5 + k;
        const RECT cell = {(nCell % 3) * 640, (nCell / 3) * 360, (nCell % 3 + 1) * 640,
                           (nCell / 3 + 1) * 360};
        EXPECT_TRUE(Same(cell, rc[firstEmpty[k]])) << "cell " << nCell;
    }
    int nTiny = 0;
    for (int i = 0; i < 37; i++)
        nTiny += move[i] && Same(rc[i], rcTiny);
    EXPECT_EQ(28, nTiny);

    const struct
    {
        int g, n;
    } sides[] = {{2, 2}, {4, 2}, {9, 3}, {10, 4}, {16, 4}, {17, 5}, {25, 5}, {26, 6}, {37, 6}};
    for (const auto& s : sides)
        EXPECT_EQ(s.n, WallLayout::GridSide(s.g)) << s.g;

    // No video: nothing moves. One video: it fills the wall, the others stay.
    bool none[37] = {};
    WallLayout::Place(3, rcWall, none, 37, rc, move);
    for (bool b : move)
        EXPECT_FALSE(b);
    bool one[37] = {};
    one[4] = true;
    WallLayout::Place(3, rcWall, one, 37, rc, move);
    EXPECT_TRUE(move[4] && Same(rc[4], rcWall));
    EXPECT_FALSE(move[0] || move[5]);

    // Mode 1: the first window with a video fills, every other is 1 x 1; without video all are.
    WallLayout::Place(1, rcWall, video, 37, rc, move);
    EXPECT_TRUE(Same(rc[2], rcWall));
    EXPECT_TRUE(Same(rc[7], rcTiny) && Same(rc[0], rcTiny) && move[36]);
    WallLayout::Place(1, rcWall, none, 37, rc, move);
    for (int i = 0; i < 37; i++)
        EXPECT_TRUE(move[i] && Same(rc[i], rcTiny));
}

class SecondDisplayWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_homeWnd.CreateHost(400, 300));
        m_home.m_pHome = &m_homeWnd;
        for (int i = 0; i < 37; i++)
        {
            m_windows.emplace_back(new Vdlgbase(&m_homeWnd));
            ASSERT_TRUE(m_windows.back()->CreateVideoWindow(&m_homeWnd));
            m_videos[i] = m_windows.back().get();
        }
    }
    void TearDown() override
    {
        CDlgSecondDisplay::s_pfnMonitorFromPoint = nullptr;
        CDlgSecondDisplay::s_pfnGetMonitorInfo = nullptr;
        for (auto& p : m_windows)
            p->DestroyWindow();
        m_homeWnd.DestroyWindow();
    }
    std::unique_ptr<CDlgSecondDisplay> MakeWall(int nMonitors)
    {
        g_monitors = {{0, 0, 1280, 1024}};
        if (nMonitors > 1)
            g_monitors.push_back({1280, 0, 2304, 768});
        CDlgSecondDisplay::s_pfnMonitorFromPoint = FakeFromPoint;
        CDlgSecondDisplay::s_pfnGetMonitorInfo = FakeGetInfo;
        std::unique_ptr<CDlgSecondDisplay> p(new CDlgSecondDisplay(&m_home));
        EXPECT_TRUE(p->CreateWall());
        return p;
    }
    CHostWnd m_homeWnd;
    WallHome m_home;
    std::vector<std::unique_ptr<Vdlgbase>> m_windows;
    Vdlgbase* m_videos[37] = {};
};

TEST_F(SecondDisplayWindow, TheVideosGoOntoTheWallAndComeBack)
{
    std::unique_ptr<CDlgSecondDisplay> pWall = MakeWall(2);
    CDlgSecondDisplay& wall = *pWall;
    EXPECT_EQ(2, wall.GetMonitorCount());
    EXPECT_EQ(1280, wall.GetMonitorLeft(1));
    EXPECT_EQ(728, wall.GetMonitorHeight(1));
    EXPECT_EQ(-1, wall.GetMonitorLeft(2));
    EXPECT_EQ(0, wall.GetMonitorWidth(2));
    m_videos[3]->SetMediaId(24);
    m_videos[9]->SetMediaId(32);

    ASSERT_EQ(1, wall.AttachVideoWindows(m_videos, 3));
    EXPECT_EQ(3, wall.GetMode());
    EXPECT_TRUE(wall.IsShown());
    EXPECT_EQ((std::vector<BOOL>{TRUE}), m_home.m_timers);
    for (Vdlgbase* p : m_videos)
        EXPECT_EQ(wall.GetSafeHwnd(), ::GetParent(p->GetSafeHwnd()));
    CRect rcWall, rc;
    wall.GetClientRect(&rcWall);
    m_videos[9]->GetWindowRect(&rc);
    wall.ScreenToClient(&rc);
    EXPECT_EQ(CRect(rcWall.Width() / 2, 0, rcWall.Width() / 2 * 2, rcWall.Height() / 2), rc)
        << "the second video takes the grid's second cell";

    // Another attach first gives everything back; a mode out of range leaves the wall shown and empty.
    EXPECT_EQ(0, wall.AttachVideoWindows(m_videos, 7));
    EXPECT_EQ(0, wall.GetMode());
    EXPECT_TRUE(wall.IsShown());
    for (Vdlgbase* p : m_videos)
        EXPECT_EQ(m_homeWnd.GetSafeHwnd(), ::GetParent(p->GetSafeHwnd()));

    // One content window; then everything back and the wall hidden.
    ASSERT_EQ(1, wall.AttachWindow(m_videos[0], 4));
    EXPECT_EQ(wall.GetSafeHwnd(), ::GetParent(m_videos[0]->GetSafeHwnd()));
    m_videos[0]->GetClientRect(&rc);
    EXPECT_EQ(rcWall.Size(), rc.Size());
    EXPECT_EQ(1, wall.DetachAll(TRUE));
    EXPECT_EQ(0, wall.GetMode());
    EXPECT_FALSE(wall.IsShown());
    EXPECT_EQ(m_homeWnd.GetSafeHwnd(), ::GetParent(m_videos[0]->GetSafeHwnd()));
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), m_home.m_timers);
    wall.DestroyWindow();
}

TEST_F(SecondDisplayWindow, OneMonitorShowsNoWall)
{
    std::unique_ptr<CDlgSecondDisplay> pWall = MakeWall(1);
    EXPECT_EQ(1, pWall->GetMonitorCount());
    EXPECT_EQ(0, pWall->Show(TRUE));
    EXPECT_FALSE(pWall->IsShown());
    EXPECT_TRUE(m_home.m_timers.empty());
    EXPECT_EQ(1, pWall->Show(FALSE)) << "hiding a hidden wall changes nothing";
    pWall->DestroyWindow();
}
