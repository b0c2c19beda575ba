// The camera bar: a held direction button sends its command at once and on every timer tick, a release
// anywhere in the bar sends stop, and the close button hands the bar to its owner to delete, once.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <vector>

#include "DlgCameraControl.h"
#include "HostWnd.h"
#include "PtzCommandSink.h"
#include "VideoWindowIds.h"

namespace
{
// Dispatches the posted messages as the program's pump does: each first through the pre-translation of the
// window and its parents.
void PumpPosted()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        if (CWnd::WalkPreTranslateTree(NULL, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class RecordingSink : public IPtzCommandSink
{
public:
    void SendPtzCommand(WORD wMediaID, int nCommand) override
    {
        media.push_back(wMediaID);
        commands.push_back(nCommand);
    }
    std::vector<WORD> media;
    std::vector<int> commands;
};

// The owner a video window would be: deletes the bar on its close message and counts the messages.
class OwnerWnd : public CHostWnd
{
public:
    CDlgCameraControl* pBar = nullptr;
    int nCloses = 0;
    WPARAM wValue = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_CLOSE_CAMERA_BAR)
        {
            ++nCloses;
            wValue = wParam;
            delete pBar;
            pBar = nullptr;
            return 0;
        }
        return CHostWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class CameraBarTest : public ::testing::Test
{
protected:
    RecordingSink m_sink;
    OwnerWnd m_owner;

    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateHost(200, 60));
        m_owner.pBar = new CDlgCameraControl(&m_sink);
        ASSERT_TRUE(m_owner.pBar->CreateBar(reinterpret_cast<Vdlgbase*>(&m_owner)));
        m_owner.pBar->SetTarget(0x1A, reinterpret_cast<Vdlgbase*>(0x55));
        m_owner.pBar->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        delete m_owner.pBar;
        m_owner.DestroyWindow();
    }
    HWND Button(UINT nID) { return ::GetDlgItem(m_owner.pBar->m_hWnd, nID); }
    void Mouse(HWND hWnd, UINT nMsg)
    {
        ::PostMessageA(hWnd, nMsg, nMsg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(5, 5));
        PumpPosted();
    }
};
} // namespace

TEST_F(CameraBarTest, HoldSendsNowAndOnEachTickThenStopOnRelease)
{
    Mouse(Button(CDlgCameraControl::IDC_PAN_LEFT), WM_LBUTTONDOWN);
    // The ticks are the test's own here (the real timer has a test of its own).
    m_owner.pBar->KillTimer(CDlgCameraControl::TIMER_REPEAT);
    m_sink.commands.resize(1);
    m_sink.media.resize(1);
    EXPECT_EQ(std::vector<int>{1}, m_sink.commands);
    EXPECT_EQ(1, m_owner.pBar->GetRepeatedCommand());
    // Two ticks of the repeat timer while the button is held.
    m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
    m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
    Mouse(Button(CDlgCameraControl::IDC_PAN_LEFT), WM_LBUTTONUP);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), m_sink.commands);
    EXPECT_EQ(std::vector<WORD>(4, 0x1A), m_sink.media);
    // After the release the timer sends nothing more.
    m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
    EXPECT_EQ(4u, m_sink.commands.size());
}

TEST_F(CameraBarTest, TheRealTimerRepeatsWhileHeld)
{
    Mouse(Button(CDlgCameraControl::IDC_TILT_DOWN), WM_LBUTTONDOWN);
    const DWORD dwStart = GetTickCount();
    while (m_sink.commands.size() < 3 && GetTickCount() - dwStart < 5000)
    {
        PumpPosted();
        Sleep(10);
    }
    EXPECT_GE(m_sink.commands.size(), 3u);
    Mouse(Button(CDlgCameraControl::IDC_TILT_DOWN), WM_LBUTTONUP);
    EXPECT_EQ(4, m_sink.commands.front());
    EXPECT_EQ(0, m_sink.commands.back());
}

TEST_F(CameraBarTest, ReleaseWithoutPressStillStops)
{
    Mouse(m_owner.pBar->m_hWnd, WM_LBUTTONDOWN);
    EXPECT_TRUE(m_sink.commands.empty());
    Mouse(m_owner.pBar->m_hWnd, WM_LBUTTONUP);
    EXPECT_EQ(std::vector<int>{0}, m_sink.commands);
}

TEST_F(CameraBarTest, CloseHandsTheBarToItsOwnerOnce)
{
    const HWND hBar = m_owner.pBar->m_hWnd;
    m_owner.pBar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgCameraControl::IDC_CLOSE_BAR, BN_CLICKED),
                              (LPARAM)Button(CDlgCameraControl::IDC_CLOSE_BAR));
    EXPECT_EQ(1, m_owner.nCloses);
    EXPECT_EQ(WPARAM(0x55), m_owner.wValue);
    EXPECT_EQ(nullptr, m_owner.pBar);
    EXPECT_FALSE(::IsWindow(hBar));
    PumpPosted();
    EXPECT_EQ(1, m_owner.nCloses);
}
