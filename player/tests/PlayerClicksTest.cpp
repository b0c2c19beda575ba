// The player as a user works it: real clicks on the visible buttons and the seek slider, and the Escape key
// through the real hook library.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "PlayerMessages.h"
#include "TestClock.h"

#include <algorithm>

class PlayerClicksTest : public PlayerFixture
{
protected:
    bool RecordHooks() const override { return false; }
    void ClickControl(UINT nID)
    {
        CWnd* pControl = m_pPlayer->ControlBar().GetDlgItem(nID);
        ASSERT_NE(nullptr, pControl);
        ASSERT_TRUE(pControl->IsWindowVisible());
        POINT pt = CentreOf(pControl);
        ClickAt(m_pPlayer->ControlBar().m_hWnd, pt.x, pt.y);
    }
};

TEST_F(PlayerClicksTest, PauseSeekFullScreenEscapeAndClose)
{
    std::string strPath = Recording("clicked recording.vrf", EvenRecords(60, 1000));
    CDlgPlayer& player = Player(strPath);
    ASSERT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());

    ClickControl(IDC_PLAYER_PAUSE);
    EXPECT_EQ(CDlgPlayer::STATE_PAUSED, player.GetState());
    ClickControl(IDC_PLAYER_PLAY);
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    ClickControl(IDC_PLAYER_PAUSE);
    ASSERT_EQ(CDlgPlayer::STATE_PAUSED, player.GetState());

    // A click three quarters along the slider: the thumb goes there, and its release seeks and plays.
    player.ReplayPanel().ClearCalls();
    CSkinSliderCtrl& slider = player.ControlBar().m_sliderSeek;
    CRect rcSlider;
    slider.GetClientRect(&rcSlider);
    ClickAt(slider.m_hWnd, rcSlider.Width() * 3 / 4, rcSlider.Height() / 2);
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    std::vector<std::string> calls = player.ReplayPanel().Calls();
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "ClearChat"));
    EXPECT_GT(slider.GetPos(), 35000);
    EXPECT_LT(slider.GetPos(), 50000);
    // Small steps of the clock, so that the end stays far away while the next record is awaited.
    LONG n = player.ReplayPanel().DispatchCount();
    ASSERT_TRUE(AdvanceUntilDispatched(n + 1, 200));
    EXPECT_GE(player.GetPosition(), 35000u);

    ClickControl(IDC_PLAYER_FULLSCREEN);
    ASSERT_TRUE(player.IsFullScreen());
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !player.IsFullScreen(); }, 5000));

    ClickControl(IDC_PLAYER_MUTE);
    EXPECT_TRUE(player.IsMuted());

    HWND hPlayer = player.m_hWnd;
    ClickControl(IDC_PLAYER_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hPlayer); }));
}

// The position tick comes every second, also while the user holds the thumb: the thumb stays where the
// pointer put it, and the release seeks there.
TEST_F(PlayerClicksTest, APositionTickDoesNotMoveAHeldThumb)
{
    std::string strPath = Recording("held thumb.vrf", EvenRecords(60, 1000));
    CDlgPlayer& player = Player(strPath);
    ASSERT_TRUE(WaitDispatched(1));
    CSkinSliderCtrl& slider = player.ControlBar().m_sliderSeek;
    CRect rcSlider;
    slider.GetClientRect(&rcSlider);

    PressAt(slider.m_hWnd, rcSlider.Width() * 3 / 4, rcSlider.Height() / 2);
    const int nHeld = slider.GetPos();
    EXPECT_GT(nHeld, 35000);
    player.SendMessage(WM_TIMER, PLAYER_TIMER_POSITION);
    PumpFor(100);
    EXPECT_EQ(nHeld, slider.GetPos()) << "the thumb went back while held";
    Release();
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    // The first record at the held place (an index entry's) comes at once: playing starts its clock there.
    ASSERT_TRUE(WaitDispatched(2));
    EXPECT_NEAR(nHeld, (int)player.GetPosition(), 2000);
}

// A position tick between a seek and the first record of its place shows the seek's place.
TEST_F(PlayerClicksTest, APositionTickAfterASeekShowsItsPlaceBeforeItsRecordsCome)
{
    std::string strPath = Recording("tick after seek.vrf", EvenRecords(60, 1000));
    CDlgPlayer& player = Player(strPath);
    ASSERT_TRUE(WaitDispatched(1));
    player.Pause(FALSE);
    const LONG n = player.ReplayPanel().DispatchCount();
    // The play thread waits at its clock before the first record of the new place.
    TestClock::CloseGate();
    player.Seek(30000);
    player.Play();
    player.SendMessage(WM_TIMER, PLAYER_TIMER_POSITION);
    PumpFor(100);
    const int nShown = player.ControlBar().m_sliderSeek.GetPos();
    TestClock::OpenGate();
    EXPECT_EQ(30000, nShown);
    ASSERT_TRUE(WaitDispatched(n + 1));
    EXPECT_NEAR(30000, (int)player.GetPosition(), 2000);
}

TEST_F(PlayerClicksTest, ARecordingPlaysToItsEndAndStopsByItself)
{
    // The real clock: half a second of records (on a loaded machine it may be over by the time the player's
    // window is open, so its playing state is not asked for here: all six records are).
    std::string strPath = m_dir.File("real time.vrf");
    ASSERT_EQ("", WriteRecording(strPath, EvenRecords(6, 100)));
    CDlgPlayer& player = Player(strPath);
    ASSERT_TRUE(PumpUntil([&] { return player.GetState() == CDlgPlayer::STATE_STOPPED; }, 10000));
    EXPECT_EQ(6, player.ReplayPanel().DispatchCount());
    // Play starts it again; it stops again by itself.
    ClickControl(IDC_PLAYER_PLAY);
    EXPECT_TRUE(PumpUntil([&] { return player.ReplayPanel().DispatchCount() > 6; }, 10000));
    EXPECT_TRUE(PumpUntil([&] { return player.GetState() == CDlgPlayer::STATE_STOPPED; }, 10000));
}
