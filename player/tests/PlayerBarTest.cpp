// The control bar: its buttons, the slider's release, drops, the open dialog, its skin faces, the drag that
// moves the main window, and the keys it swallows.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "PlayerMessages.h"
#include "PlayerSettings.h"
#include "Pixels.h"
#include "TestFiles.h"

#include <shlobj.h>

namespace
{
// A drop of these files, as the shell hands it to a window.
HDROP MakeDrop(const std::vector<std::string>& files)
{
    size_t nChars = 1;
    for (const std::string& f : files)
        nChars += f.size() + 1;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + nChars);
    DROPFILES* p = (DROPFILES*)GlobalLock(h);
    p->pFiles = sizeof(DROPFILES);
    p->fWide = FALSE;
    char* q = (char*)(p + 1);
    for (const std::string& f : files)
    {
        memcpy(q, f.c_str(), f.size() + 1);
        q += f.size() + 1;
    }
    *q = 0;
    GlobalUnlock(h);
    return (HDROP)h;
}

void Click(CWnd& bar, UINT nID)
{
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)bar.GetDlgItem(nID)->m_hWnd);
}
} // namespace

class PlayerBarTest : public PlayerFixture
{
};

TEST_F(PlayerBarTest, ReleasingTheSliderSeeksAndPlaysAlsoWhenPaused)
{
    std::string strPath = Recording("seek.vrf", EvenRecords(60, 1000));
    CDlgPlayer& player = Player(strPath);
    for (bool bPaused : {true, false})
    {
        SCOPED_TRACE(bPaused ? "paused" : "playing");
        if (bPaused)
            player.Pause(FALSE);
        player.ReplayPanel().ClearCalls();
        CDlgPlayerControlBar& bar = player.ControlBar();
        bar.m_sliderSeek.SetPos(30000);
        NMHDR nm = {bar.m_sliderSeek.m_hWnd, IDC_PLAYER_SEEK, NM_RELEASEDCAPTURE};
        EXPECT_EQ(0, bar.SendMessage(WM_NOTIFY, IDC_PLAYER_SEEK, (LPARAM)&nm));
        EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
        EXPECT_EQ((std::vector<std::string>{"ClearChat"}), player.ReplayPanel().Calls());
    }
    // The records after the seek point follow: the next one delivered is near 30 s, not from the start (small
    // steps of the clock keep the end far away meanwhile).
    LONG n = player.ReplayPanel().DispatchCount();
    ASSERT_TRUE(AdvanceUntilDispatched(n + 1, 200));
    EXPECT_GE(player.GetPosition(), 25000u);
}

TEST_F(PlayerBarTest, ButtonsPlayPauseMuteAndToggleFullScreen)
{
    std::string strPath = Recording("buttons.vrf", EvenRecords(10, 1000));
    CDlgPlayer& player = Player(strPath);
    CDlgPlayerControlBar& bar = player.ControlBar();
    Click(bar, IDC_PLAYER_PAUSE);
    EXPECT_EQ(CDlgPlayer::STATE_PAUSED, player.GetState());
    Click(bar, IDC_PLAYER_PLAY);
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());

    Click(bar, IDC_PLAYER_MUTE);
    EXPECT_TRUE(player.IsMuted());
    EXPECT_TRUE(bar.m_btnMute.GetLatched());
    Click(bar, IDC_PLAYER_MUTE);
    EXPECT_FALSE(player.IsMuted());
    EXPECT_FALSE(bar.m_btnMute.GetLatched());

    Click(bar, IDC_PLAYER_FULLSCREEN);
    EXPECT_TRUE(player.IsFullScreen());
    Click(bar, IDC_PLAYER_FULLSCREEN);
    EXPECT_FALSE(player.IsFullScreen());

    // The bar's own messages: pause with a new screen engine, and the one it only answers.
    player.ReplayPanel().ClearCalls();
    EXPECT_EQ(0, bar.SendMessage(WM_PLAYER_PAUSE_SCREEN));
    EXPECT_EQ(CDlgPlayer::STATE_PAUSED, player.GetState());
    EXPECT_EQ((std::vector<std::string>{"RecreateScreenEngine"}), player.ReplayPanel().Calls());
    EXPECT_EQ(0, bar.SendMessage(WM_PLAYER_1128, 5, 6));
    EXPECT_EQ(0, bar.SendMessage(WM_PLAYER_POSITION, 4000));
    EXPECT_EQ(4000, bar.m_sliderSeek.GetPos());

    // Escape pressed on the bar is swallowed.
    MSG msg = {bar.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(bar.PreTranslateMessage(&msg));
}

TEST_F(PlayerBarTest, MinimiseAndCloseButtonsWorkWithAndWithoutPictures)
{
    struct
    {
        int nSkin;
        int nMode;
    } cases[] = {{0, CHoverBitmapButton::MODE_TEXT},
                 {1, CHoverBitmapButton::MODE_BITMAPS},
                 {4, CHoverBitmapButton::MODE_BITMAPS},
                 {5, CHoverBitmapButton::MODE_TEXT}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nSkin);
        g_playerValues.nSkinNumber = c.nSkin;
        CDlgPlayer& player = Player();
        CDlgPlayerControlBar& bar = player.ControlBar();
        EXPECT_EQ(c.nMode, bar.m_btnMinimize.GetMode());
        EXPECT_EQ(c.nMode, bar.m_btnClose.GetMode());
        EXPECT_TRUE(bar.m_btnClose.IsWindowVisible());
        Click(bar, IDC_PLAYER_MINIMIZE);
        ASSERT_TRUE(PumpUntil([&] { return player.IsIconic() != FALSE; }));
        player.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        HWND hPlayer = player.m_hWnd;
        Click(bar, IDC_PLAYER_CLOSE);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hPlayer); }));
        m_pPlayer.reset();
    }
    g_playerValues.nSkinNumber = 0;
}

TEST_F(PlayerBarTest, AHoverButtonDrawsTheBitmapOfItsState)
{
    g_playerValues.nSkinNumber = 1;
    CDlgPlayer& player = Player();
    g_playerValues.nSkinNumber = 0;
    CHoverBitmapButton& close = player.ControlBar().m_btnClose;
    close.RedrawWindow();
    PumpFor(100);
    HBITMAP hNormal = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_CLOSE1_NORMAL));
    ASSERT_NE(nullptr, hNormal);
    EXPECT_EQ(BitmapPixel(hNormal, 11, 11), ScreenPixel(close.m_hWnd, 11, 11));
    DeleteObject(hNormal);

    // Hover, leave and press follow the mouse messages.
    close.SendMessage(WM_MOUSEHOVER, 0, 0);
    EXPECT_EQ(CHoverBitmapButton::STATE_HOVER, close.GetState());
    EXPECT_FALSE(close.HasLeft());
    close.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(CHoverBitmapButton::STATE_NORMAL, close.GetState());
    EXPECT_TRUE(close.HasLeft());
    // A failing bitmap leaves a text button as it was.
    CHoverBitmapButton text;
    EXPECT_FALSE(text.LoadBitmaps(9999, 9998, 9997));
    EXPECT_EQ(CHoverBitmapButton::MODE_TEXT, text.GetMode());
}

TEST_F(PlayerBarTest, ADropOpensTheFirstFile)
{
    std::string strFirst = Recording("dropped first.vrf", EvenRecords(5, 100));
    std::string strSecond = Recording("dropped second.vrf", EvenRecords(10, 1000));
    CDlgPlayer& player = Player();
    // Dropped on the main window: handed on to the bar.
    player.SendMessage(WM_DROPFILES, (WPARAM)MakeDrop({strFirst, strSecond}), 0);
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    EXPECT_EQ(400u, player.GetDuration());
    // Dropped on the bar itself.
    player.ControlBar().SendMessage(WM_DROPFILES, (WPARAM)MakeDrop({strSecond}), 0);
    EXPECT_EQ(9000u, player.GetDuration());
    EXPECT_TRUE(m_pAnswers->prompts.empty());
}

TEST_F(PlayerBarTest, TheOpenButtonAsksForARecordingAndOpensTheChoice)
{
    std::string strPath = Recording("chosen.vrf", EvenRecords(5, 100));
    CDlgPlayer& player = Player();
    // Cancelled: nothing opens.
    Click(player.ControlBar(), IDC_PLAYER_OPEN);
    EXPECT_EQ(1, m_pAnswers->nFileDialogs);
    EXPECT_EQ(nullptr, player.GetReader());
    EXPECT_EQ("(*.vrf)|*.vrf|(*.wmv)|*.wmv|(*.*)|*.*|", m_pAnswers->strFileDialogFilter);
    EXPECT_EQ("Open File...", m_pAnswers->strFileDialogTitle);
    EXPECT_EQ("vrf", m_pAnswers->strFileDialogExt);

    m_pAnswers->strChosenFile = strPath;
    Click(player.ControlBar(), IDC_PLAYER_OPEN);
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    EXPECT_EQ(400u, player.GetDuration());

    // A chosen video file is no recording: the player stops and says so.
    std::string strVideo = m_dir.File("clip.wmv");
    ASSERT_TRUE(WriteWholeFile(strVideo, std::string(5000, 'w')));
    m_pAnswers->strChosenFile = strVideo;
    Click(player.ControlBar(), IDC_PLAYER_OPEN);
    EXPECT_EQ(CDlgPlayer::STATE_STOPPED, player.GetState());
    ASSERT_TRUE(PumpUntil([&] { return !m_pAnswers->prompts.empty(); }));
    EXPECT_NE(std::string::npos, m_pAnswers->prompts.back().find(strVideo));
}

TEST_F(PlayerBarTest, TheRecordingFolderComesFromTheConfiguration)
{
    WritePrivateProfileStringA("appinfo", "recordpath", "D:\\recordings", g_playerValues.strConfigIni);
    CDlgPlayer& player = Player();
    EXPECT_STREQ("D:\\recordings", player.ControlBar().GetRecordFolder());
    WritePrivateProfileStringA("appinfo", "recordpath", NULL, g_playerValues.strConfigIni);
}

TEST_F(PlayerBarTest, DraggingTheBarMovesTheWindowByTheMouseMovementButNotInFullScreen)
{
    CDlgPlayer& player = Player();
    // A window smaller than the screen, so that it can move.
    player.MoveWindow(50, 40, 700, 500);
    PumpFor(50);
    CDlgPlayerControlBar& bar = player.ControlBar();
    CRect rcBefore;
    player.GetWindowRect(&rcBefore);
    POINT from = {300, 12};
    DragAlong(bar.m_hWnd, from, {{310, 15}, {330, 22}, {345, 30}});
    CRect rcAfter;
    player.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore.left + 45, rcAfter.left);
    EXPECT_EQ(rcBefore.top + 18, rcAfter.top);
    EXPECT_EQ(rcBefore.Width(), rcAfter.Width());
    EXPECT_EQ(rcBefore.Height(), rcAfter.Height());
    EXPECT_FALSE(bar.IsDragging());

    // In full screen the bar has no height; its drag messages move nothing.
    player.SetFullScreen(TRUE);
    player.GetWindowRect(&rcBefore);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SetCursorPos(400, 400);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    player.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);
}
