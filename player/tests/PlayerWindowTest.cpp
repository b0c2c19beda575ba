// The main window over the real reader library: start-up, the reader's state table, records from the play
// thread, the end of a recording, a second open, files that do not open, and its window rules.
#include <gtest/gtest.h>

#include "EnglishTexts.h"
#include "PlayerFixture.h"
#include "PlayerMessages.h"
#include "TestFiles.h"

#include <algorithm>

namespace
{
bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    // Looks for an exact string match anywhere in the recorded calls, in any position.
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
} // namespace

class PlayerWindowTest : public PlayerFixture
{
};

TEST_F(PlayerWindowTest, WithoutAFileTheWindowOpensStoppedWithItsHooksAndTitle)
{
    CDlgPlayer& player = Player();
    // With no file, the player has no reader and sits stopped with its replay panel hidden.
    EXPECT_EQ(CDlgPlayer::STATE_STOPPED, player.GetState());
    EXPECT_EQ(nullptr, player.GetReader());
    EXPECT_FALSE(player.ReplayPanel().IsWindowVisible());
    EXPECT_TRUE(player.ControlBar().IsWindowVisible());
    CString strTitle;
    player.GetWindowText(strTitle);
    // Checking that the text exists first keeps the title comparison from passing when both sides
    // are the "Not found" fallback.
    EXPECT_NE("Not found", Lang("IDS_PLAYER_TITLE"));
    EXPECT_EQ(Lang("IDS_PLAYER_TITLE"), (LPCSTR)strTitle);
    EXPECT_NE(0u, player.GetStyle() & WS_SYSMENU);
    // At start-up, hook ordinal 2 and then ordinal 1 are called with the window and enable 1, each
    // with its own message number.
    EXPECT_EQ((std::vector<std::string>{"2 wnd 1 1124", "1 wnd 1 1125"}), HookRecorder::Calls());

    // Laid out: the bar of 58 pixels at the bottom, the panel above it.
    CRect rcClient, rcBar, rcPanel;
    player.GetClientRect(&rcClient);
    player.ControlBar().GetWindowRect(&rcBar);
    player.ScreenToClient(&rcBar);
    player.ReplayPanel().GetWindowRect(&rcPanel);
    player.ScreenToClient(&rcPanel);
    // The bar spans the full client width in the bottom 58 rows, and the panel takes every row
    // above it.
    EXPECT_EQ(CRect(0, rcClient.Height() - 58, rcClient.Width(), rcClient.Height()), rcBar);
    EXPECT_EQ(CRect(0, 0, rcClient.Width(), rcClient.Height() - 58), rcPanel);
    EXPECT_TRUE(m_pAnswers->prompts.empty());

    HookRecorder::Clear();
    // Closing repeats the same two hooks in the same order, now with a null window and zeros.
    player.SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(player.m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"2 null 0 0", "1 null 0 0"}), HookRecorder::Calls());
}

TEST_F(PlayerWindowTest, PlaysToTheEndStopsByItselfAndPlaysAgainWithNewEngines)
{
    std::string strPath = Recording("five.vrf", EvenRecords(5, 100));
    CDlgPlayer& player = Player(strPath);
    ASSERT_NE(nullptr, player.GetReader());
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    // The duration is the last record's time, 4 * 100 = 400 ms, and the seek slider's range ends
    // at that same value.
    EXPECT_EQ(400u, player.GetDuration());
    EXPECT_EQ(400, player.ControlBar().m_sliderSeek.GetRangeMax());
    EXPECT_TRUE(player.ReplayPanel().IsWindowVisible());
    // Opening a file creates the engines and then passes the recording's layout version to the
    // panel.
    EXPECT_EQ((std::vector<std::string>{"CreateEngines 0", "LayoutVersion 6"}), player.ReplayPanel().Calls());

    ASSERT_TRUE(AdvanceUntilDispatched(5));
    EXPECT_EQ(3u, player.ReplayPanel().LastStream());
    ASSERT_TRUE(WaitStopped());
    // Stopping at the end resets both the duration and the position to 0 and hides the panel.
    EXPECT_EQ(0u, player.GetDuration());
    EXPECT_EQ(0u, player.GetPosition());
    EXPECT_FALSE(player.ReplayPanel().IsWindowVisible());
    EXPECT_TRUE(Has(player.ReplayPanel().Calls(), "DestroyEngines"));
    EXPECT_EQ(5, player.ReplayPanel().DispatchCount());

    // Play after the end: new engines, no seek of the player's own, and it ends again by itself.
    player.ReplayPanel().ClearCalls();
    player.Play();
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    EXPECT_EQ((std::vector<std::string>{"CreateEngines 0", "LayoutVersion 6"}), player.ReplayPanel().Calls());
    // Each check moves the test clock on by 100 ms, so the play thread reaches the end of the 400
    // ms recording again.
    ASSERT_TRUE(PumpUntil([&] {
        TestClock::Advance(100);
        return player.GetState() == CDlgPlayer::STATE_STOPPED;
    }));
    // No ClearChat call shows that playing again did not seek by itself.
    EXPECT_FALSE(Has(player.ReplayPanel().Calls(), "ClearChat"));
}

namespace
{
enum Op
{
    OP_PLAY,
    OP_PAUSE,
    OP_PAUSE_RECREATE,
    OP_STOP,
    OP_SEEK,
    OP_CLOSE
};
struct StateCase
{
    int nFrom;
    Op op;
    int nTo;
    std::vector<std::string> calls; // what the panel is asked
    bool bReaderAfter;
};
// The short names keep the table readable: P is playing, Z is paused, S is stopped.
const int P = CDlgPlayer::STATE_PLAYING, Z = CDlgPlayer::STATE_PAUSED, S = CDlgPlayer::STATE_STOPPED;
// Each row gives the starting state, the operation, the expected state, the exact calls made on
// the panel and whether a reader remains; a seek always asks for ClearChat, even when stopped,
// while a close keeps the state but drops the reader.
const StateCase s_states[] = {
    {S, OP_PLAY, P, {"CreateEngines 0", "LayoutVersion 6"}, true},
    {S, OP_PAUSE, S, {}, true},
    {S, OP_PAUSE_RECREATE, S, {}, true},
    {S, OP_STOP, S, {}, true},
    {S, OP_SEEK, S, {"ClearChat"}, true},
    {S, OP_CLOSE, S, {}, false},
    {P, OP_PLAY, P, {}, true},
    {P, OP_PAUSE, Z, {}, true},
    {P, OP_PAUSE_RECREATE, Z, {"RecreateScreenEngine"}, true},
    {P, OP_STOP, S, {"DestroyEngines"}, true},
    {P, OP_SEEK, P, {"ClearChat"}, true},
    {P, OP_CLOSE, P, {}, false},
    {Z, OP_PLAY, P, {}, true},
    {Z, OP_PAUSE, Z, {}, true},
    {Z, OP_PAUSE_RECREATE, Z, {}, true},
    {Z, OP_STOP, S, {"DestroyEngines"}, true},
    {Z, OP_SEEK, Z, {"ClearChat"}, true},
    {Z, OP_CLOSE, Z, {}, false},
};
} // namespace

TEST_F(PlayerWindowTest, ReaderControlFollowsTheStateTable)
{
    std::string strPath = Recording("long.vrf", EvenRecords(20, 1000));
    for (const StateCase& c : s_states)
    {
        // The trace prints the starting state and the operation as plain integers.
        SCOPED_TRACE(std::to_string(c.nFrom) + " op " + std::to_string(c.op));
        // One window for the table; after a close without a stop the state is left as it was, so a new
        // window starts the next case.
        if (!m_pPlayer)
            Player(strPath);
        else
            m_pPlayer->OpenFile(strPath.c_str());
        CDlgPlayer& player = *m_pPlayer;
        // Every case starts from a fresh open, which plays; the starting state is then reached by
        // pausing or stopping.
        ASSERT_EQ(P, player.GetState());
        if (c.nFrom == Z)
            player.Pause(FALSE);
        if (c.nFrom == S)
            player.Stop();
        ASSERT_EQ(c.nFrom, player.GetState());
        // Calls made while reaching the starting state are cleared, so only the operation's own
        // calls are compared.
        player.ReplayPanel().ClearCalls();
        switch (c.op)
        {
        case OP_PLAY:
            player.Play();
            break;
        case OP_PAUSE:
            player.Pause(FALSE);
            break;
        case OP_PAUSE_RECREATE:
            player.Pause(TRUE);
            break;
        case OP_STOP:
            player.Stop();
            break;
        case OP_SEEK:
            // 3000 ms lies inside the recording, whose 20 records every 1000 ms give a duration of
            // 19000.
            player.Seek(3000);
            break;
        case OP_CLOSE:
            player.CloseReader();
            break;
        }
        EXPECT_EQ(c.nTo, player.GetState());
        EXPECT_EQ(c.calls, player.ReplayPanel().Calls());
        EXPECT_EQ(c.bReaderAfter, player.GetReader() != nullptr);
        // The panel is visible exactly when the player is not stopped.
        EXPECT_EQ(c.nTo != S, player.ReplayPanel().IsWindowVisible() != FALSE);
        if (c.op == OP_STOP)
        {
            EXPECT_EQ(0u, player.GetDuration());
        }
        if (c.op == OP_CLOSE)
            m_pPlayer.reset();
    }
}

TEST_F(PlayerWindowTest, RecordsArrivingWhilePausedAreNotHandedOn)
{
    // Sixty records every 100 ms end at 5900 ms, well inside the 10-second advance made below
    // while paused.
    std::string strPath = Recording("pause.vrf", EvenRecords(60, 100));
    CDlgPlayer& player = Player(strPath);
    ASSERT_TRUE(WaitDispatched(1));
    player.Pause(FALSE);
    LONG nBefore = player.ReplayPanel().DispatchCount();
    TestClock::Advance(10000);
    PumpFor(300);
    EXPECT_EQ(nBefore, player.ReplayPanel().DispatchCount());
    EXPECT_EQ(CDlgPlayer::STATE_PAUSED, player.GetState());
    // A record that races with the pause and arrives after it is dropped too, and moves no position.
    DWORD dwPosition = player.GetPosition();
    // Stream 3, flags 1 and a 4-byte payload, stamped 5000 ms past the current position, stand for
    // a record that was in flight when the pause happened.
    player.OnReaderData(3, 1, "late", 4, dwPosition + 5000);
    EXPECT_EQ(nBefore, player.ReplayPanel().DispatchCount());
    EXPECT_EQ(dwPosition, player.GetPosition());

    // Resumed where it paused.
    player.Play();
    // The next dispatch after resuming is the first one past the count frozen by the pause.
    ASSERT_TRUE(AdvanceUntilDispatched(nBefore + 1));
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
}

TEST_F(PlayerWindowTest, OnlyTheEndOfTheOpenRecordingStopsIt)
{
    std::string strPath = Recording("serial.vrf", EvenRecords(10, 1000));
    CDlgPlayer& player = Player(strPath);
    ASSERT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    // An end message is matched to an open by its serial, so the serial just before the current
    // one is ignored.
    player.SendMessage(WM_PLAYER_END, (WPARAM)(player.GetOpenSerial() - 1), 0);
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    player.SendMessage(WM_PLAYER_END, (WPARAM)player.GetOpenSerial(), 0);
    EXPECT_EQ(CDlgPlayer::STATE_STOPPED, player.GetState());
}

TEST_F(PlayerWindowTest, ASecondOpenClosesTheFirstAndTheSliderFollows)
{
    std::string strFirst = Recording("first.vrf", EvenRecords(5, 100));
    std::string strSecond = Recording("second.vrf", EvenRecords(10, 1000));
    CDlgPlayer& player = Player(strFirst);
    ASSERT_NE(nullptr, player.GetReader());
    EXPECT_EQ(400, player.ControlBar().m_sliderSeek.GetRangeMax());
    player.ReplayPanel().ClearCalls();

    player.ControlBar().OpenFileFromBar(strSecond.c_str());
    // Opening from the bar destroys the first recording's engines before creating the second's.
    EXPECT_EQ((std::vector<std::string>{"DestroyEngines", "CreateEngines 0", "LayoutVersion 6"}),
              player.ReplayPanel().Calls());
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    // Ten records every 1000 ms end at 9000, which becomes both the duration and the slider's
    // range; the thumb goes back to 0 and the page size is 90 for that range.
    EXPECT_EQ(9000u, player.GetDuration());
    EXPECT_EQ(9000, player.ControlBar().m_sliderSeek.GetRangeMax());
    EXPECT_EQ(0, player.ControlBar().m_sliderSeek.GetPos());
    EXPECT_EQ(90, player.ControlBar().m_sliderSeek.GetPageSize());
    EXPECT_TRUE(m_pAnswers->prompts.empty());
}

TEST_F(PlayerWindowTest, ALayoutVersionNoHandlerKnowsIsDetectedInstead)
{
    struct
    {
        uint32_t dwStored;
        const char* pszGiven;
    } cases[] = {{6, "LayoutVersion 6"}, {3, "LayoutVersion 3"}, {1, "LayoutVersion 1"},
                 {0, "LayoutVersion 1"}, {7, "LayoutVersion 1"}, {0xFFFFFFFF, "LayoutVersion 1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dwStored);
        std::string strPath = Recording("v" + std::to_string(c.dwStored) + ".vrf", EvenRecords(3, 1000), c.dwStored);
        // A window without a file is made for the first case and reused for the rest.
        CDlgPlayer& player = m_pPlayer ? *m_pPlayer : Player();
        player.ReplayPanel().ClearCalls();
        player.OpenFile(strPath.c_str());
        EXPECT_TRUE(Has(player.ReplayPanel().Calls(), c.pszGiven));
    }
}

TEST_F(PlayerWindowTest, AFileThatDoesNotOpenIsNamedInAPromptAndLeavesThePlayerStopped)
{
    std::string strGood = Recording("good.vrf", EvenRecords(5, 100));
    std::string strGoodBytes = ReadWholeFile(strGood);
    // The good recording must be longer than 1000 bytes for its first 200 bytes to be only a cut
    // piece of it.
    ASSERT_GT(strGoodBytes.size(), 1000u);
    std::string strRandom;
    for (int i = 0; i < 30000; i++)
        strRandom += (char)((i * 7919 + 13) % 251);
    struct
    {
        const char* pszName;
        std::string strBytes; // "" with bFolder: a folder of that name; with bMissing: no file
        bool bFolder, bMissing;
    } cases[] = {
        {"cut in its header.vrf", strGoodBytes.substr(0, 200), false, false},
        {"random bytes.vrf", strRandom, false, false},
        {"empty.vrf", "", false, false},
        {"a folder.vrf", "", true, false},
        {"a video.wmv", strRandom, false, false},
        {"missing.vrf", "", false, true},
    };
    CDlgPlayer& player = Player();
    size_t nPrompts = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        std::string strPath = m_dir.File(c.pszName);
        if (c.bFolder)
        {
            // The folder case creates a directory with the file's name, the missing case writes
            // nothing, and every other case writes its bytes.
            ASSERT_TRUE(CreateDirectoryA(strPath.c_str(), NULL));
        }
        else if (!c.bMissing)
        {
            ASSERT_TRUE(WriteWholeFile(strPath, c.strBytes));
        }
        player.ControlBar().OpenFileFromBar(strPath.c_str());
        EXPECT_EQ(CDlgPlayer::STATE_STOPPED, player.GetState());
        EXPECT_EQ(nullptr, player.GetReader());
        // The loop waits until a new prompt arrives, then checks that this prompt names both the
        // path and the failure text.
        ASSERT_TRUE(PumpUntil([&] { return m_pAnswers->prompts.size() > nPrompts; }));
        nPrompts = m_pAnswers->prompts.size();
        EXPECT_NE(std::string::npos, m_pAnswers->prompts.back().find(strPath));
        EXPECT_NE(std::string::npos, m_pAnswers->prompts.back().find(Lang("IDS_PLAYER_OPEN_FAILED")));
    }

    // A path longer than the reader takes is not opened either.
    std::string strLong = m_dir.File(std::string(300, 'x') + ".vrf");
    player.OpenFile(strLong.c_str());
    EXPECT_EQ(nullptr, player.GetReader());
    ASSERT_TRUE(PumpUntil([&] { return m_pAnswers->prompts.size() > nPrompts; }));
    EXPECT_NE(std::string::npos, m_pAnswers->prompts.back().find(strLong));

    // An empty path is no file at all: nothing opens and nothing is said.
    nPrompts = m_pAnswers->prompts.size();
    player.OpenFile("");
    // The pump gives any prompt time to arrive before the count is compared.
    PumpFor(100);
    EXPECT_EQ(nPrompts, m_pAnswers->prompts.size());

    // The player still opens a good file afterwards.
    player.OpenFile(strGood.c_str());
    // The failed opens leave nothing behind that stops a good file from playing.
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
}

TEST_F(PlayerWindowTest, ARecordingCutAmongItsRecordsPlaysWhatItHasAndStops)
{
    // Forty records every 50 ms; the last 300 bytes are cut off, so the file ends partway through
    // its records.
    std::string strGood = Recording("whole.vrf", EvenRecords(40, 50));
    std::string strBytes = ReadWholeFile(strGood);
    std::string strCut = m_dir.File("cut.vrf");
    ASSERT_TRUE(WriteWholeFile(strCut, strBytes.substr(0, strBytes.size() - 300)));
    CDlgPlayer& player = Player();
    player.OpenFile(strCut.c_str());
    // Whether or not the reader accepts the cut file, the player must end up stopped: either at
    // once, or after playing what it can read.
    if (player.GetReader() != nullptr)
    {
        ASSERT_TRUE(PumpUntil([&] {
            TestClock::Advance(100);
            return player.GetState() == CDlgPlayer::STATE_STOPPED;
        }));
    }
    EXPECT_EQ(CDlgPlayer::STATE_STOPPED, player.GetState());
}

TEST_F(PlayerWindowTest, TheTimerHandsThePositionToTheBar)
{
    std::string strPath = Recording("timer.vrf", EvenRecords(10, 1000));
    CDlgPlayer& player = Player(strPath);
    ASSERT_TRUE(AdvanceUntilDispatched(3, 200));
    DWORD dwPosition = player.GetPosition();
    // The third record is at 2000 ms, so the position after three dispatches is at least that.
    EXPECT_GE(dwPosition, 2000u);
    player.Pause(FALSE);
    // Pausing freezes the position, so the slider only has to catch up to that fixed value within
    // 5 seconds.
    ASSERT_TRUE(PumpUntil([&] { return player.ControlBar().m_sliderSeek.GetPos() == (int)dwPosition; }, 5000));
}

TEST_F(PlayerWindowTest, SizingKeepsTheMinimumAndNoneInFullScreen)
{
    CDlgPlayer& player = Player();
    CRect rc(10, 10, 300, 200);
    player.SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)(LPRECT)&rc);
    // The 290 x 200 rectangle is grown to the 600 x 458 minimum, and its top-left corner stays at
    // (10, 10) for a bottom-right drag.
    EXPECT_EQ(CRect(10, 10, 610, 468), rc);

    player.SetFullScreen(TRUE);
    CRect rcNow;
    player.GetWindowRect(&rcNow);
    EXPECT_EQ(CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), rcNow);
    rc.SetRect(10, 10, 900, 900);
    player.SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)(LPRECT)&rc);
    // In full screen, any proposed size is replaced by the window's current rectangle, which
    // covers the whole screen.
    EXPECT_EQ(rcNow, rc);
}

TEST_F(PlayerWindowTest, FullScreenGivesThePanelTheWholeWindowAndComesBack)
{
    CDlgPlayer& player = Player();
    CRect rcBefore;
    player.GetWindowRect(&rcBefore);
    player.SetFullScreen(TRUE);
    EXPECT_TRUE(player.IsFullScreen());
    CRect rcBar;
    player.ControlBar().GetWindowRect(&rcBar);
    // In full screen the control bar shrinks to no height, and its tip switches to the restore
    // text.
    EXPECT_EQ(0, rcBar.Height());
    EXPECT_EQ("还原", std::string((LPCSTR)player.ControlBar().GetFullScreenTip()));
    ASSERT_NE(nullptr, player.FullScreenBar());
    EXPECT_TRUE(player.FullScreenBar()->IsWindowVisible());
    // The bar belongs to the player: it goes behind other programs with it.
    EXPECT_EQ(player.m_hWnd, ::GetWindow(player.FullScreenBar()->m_hWnd, GW_OWNER));
    EXPECT_EQ(0u, player.FullScreenBar()->GetExStyle() & WS_EX_TOPMOST);

    // Asking for full screen again while already in it adds no call to the full-screen bar, as the
    // call list below shows.
    player.SetFullScreen(TRUE); // no change
    player.SetFullScreen(FALSE);
    EXPECT_FALSE(player.IsFullScreen());
    CRect rcAfter;
    player.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);
    player.ControlBar().GetWindowRect(&rcBar);
    EXPECT_EQ(58, rcBar.Height());
    EXPECT_NE("Not found", Lang("IDS_MAXX"));
    EXPECT_EQ(Lang("IDS_MAXX"), std::string((LPCSTR)player.ControlBar().GetFullScreenTip()));
    EXPECT_FALSE(player.FullScreenBar()->IsWindowVisible());
    // Only one show cycle and one hide were asked of the bar across both changes.
    EXPECT_EQ((std::vector<std::string>{"StartShowCycle", "Hide"}), player.FullScreenBar()->Calls());
}

TEST_F(PlayerWindowTest, EscapeThroughTheHookMessageLeavesFullScreenOnlyWhenNotMinimised)
{
    struct
    {
        const char* pszName;
        bool bFullScreen, bMinimised;
        WPARAM wParam;
        LPARAM lParam;
        bool bFullScreenAfter;
    } cases[] = {
        {"escape in full screen", true, false, 2, VK_ESCAPE, false},
        {"escape minimised", true, true, 2, VK_ESCAPE, true},
        {"another key", true, false, 2, VK_RETURN, true},
        {"not a key event", true, false, 1, VK_ESCAPE, true},
        {"escape outside full screen", false, false, 2, VK_ESCAPE, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CDlgPlayer& player = m_pPlayer ? *m_pPlayer : Player();
        if (c.bFullScreen)
            player.SetFullScreen(TRUE);
        if (c.bMinimised)
            player.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        player.SendMessage(WM_PLAYER_HOOK_KEY, c.wParam, c.lParam);
        EXPECT_EQ(c.bFullScreenAfter, player.IsFullScreen() != FALSE);
        // Each case restores the window and leaves full screen, so the next case starts from the
        // same shape on the reused window.
        if (c.bMinimised)
            player.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        player.SetFullScreen(FALSE);
    }
}

TEST_F(PlayerWindowTest, MinimisingHidesTheMediaViewsAndRestoringShowsThem)
{
    CDlgPlayer& player = Player();
    player.ReplayPanel().ClearCalls();
    player.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(player.IsIconic());
    player.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(player.IsIconic());
    // Minimising hides the media views and restoring shows them again, in that order.
    EXPECT_EQ((std::vector<std::string>{"ShowMediaViews 0", "ShowMediaViews 1"}), player.ReplayPanel().Calls());
}

// The keyboard hook of the real hook library: a key pressed on the desktop reaches the window.
class PlayerRealHookTest : public PlayerFixture
{
protected:
    // Returning false keeps the hook calls real, which the key press below needs.
    bool RecordHooks() const override { return false; }
};

TEST_F(PlayerRealHookTest, EscapeOnTheKeyboardLeavesFullScreen)
{
    CDlgPlayer& player = Player();
    player.SetFullScreen(TRUE);
    ASSERT_TRUE(player.IsFullScreen());
    // The key goes through the system's input queue, not to the window directly, so it must pass
    // through the keyboard hook to arrive.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !player.IsFullScreen(); }, 5000));
}
