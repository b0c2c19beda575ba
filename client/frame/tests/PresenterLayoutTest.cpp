// The presenter's layout in the main window over the scripted room: a follower takes the presenter's mode
// and puts the same videos in the same cells (asking for those it lacks), keeps a block pending where it
// does not follow; the presenter sends its layout when it changes, without videos nobody receives. Also
// the main window's own reactions around it: free mode ends a full-screen video, losing the presenter
// role shows the documents, the splitter timer and a resize repaint the chat and size the media.
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include "ChildPlace.h"
#include "ConfNotify.h"
#include "DataMessage.h"
#include "DlgChat.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "Vdlgbase.h"
#include "VideoLayout.h"

using namespace VideoLayout;

namespace
{
const uint16_t ME = 16, BOB = 24, DAVE = 40, ERIN = 48;

// Chair-controlled: me (16) attends, bob (24) attends, dave (40) presents, erin (48) attends.
std::string Room(int nConfMode, int nOwnLead = 0)
{
    std::string s = kRoomScript;
    s.replace(s.find("login mode 0"), 12, "login mode " + std::to_string(nConfMode));
    s.replace(s.find("member 16 me type=1"), 19, "member 16 me type=1 lead=" + std::to_string(nOwnLead));
    return s + "member 40 dave type=1 lead=" + std::to_string(nOwnLead == 2 ? 0 : 2) +
           "\nmember 48 erin type=1\n";
}

std::string Str(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

// The media id each slot's window shows, as "slot:id ..." for the busy ones.
std::string Shown(VMainFrame& frame)
{
    std::string s;
    for (int i = 0; i < VDlgMain::VIDEO_COUNT; i++)
    {
        const WORD w = frame.GetVideoWindow(i)->GetMediaId();
        if (w != 0)
            s += (s.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(w);
    }
    return s;
}

// The layout data messages the frame sent, as hex of their blocks.
std::vector<std::string> SentLayouts(const FrameRoom& room)
{
    std::vector<std::string> v;
    const std::string strPrefix = "SendData target=0 code=" + std::to_string(DM_LAYOUT) + " data=";
    for (const std::string& s : room.Commands())
        if (s.compare(0, strPrefix.size(), strPrefix) == 0)
            v.push_back(s.substr(strPrefix.size()));
    return v;
}

ConfLayoutBlock FromHex(const std::string& s)
{
    ConfLayoutBlock b;
    memset(&b, 0, sizeof(b));
    uint8_t* p = reinterpret_cast<uint8_t*>(&b);
    for (size_t i = 0; i < sizeof(b) && 2 * i + 1 < s.size(); i++)
        p[i] = (uint8_t)std::stoi(s.substr(2 * i, 2), nullptr, 16);
    return b;
}

class PresenterLayoutTest : public ::testing::Test
{
protected:
    void Open(const std::string& strScript)
    {
        // One room at a time: the media engine and the scripted library are the process's.
        m_room.reset();
        m_room.reset(new FrameRoom("", strScript));
        ASSERT_TRUE(m_room->Open());
        m_pFrame = m_room->m_pFrame.get();
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->m_bAVSLogin = TRUE;
        PumpFor(50);
    }
    VMainFrame& Frame() { return *m_pFrame; }
    FrameRoom& Room_() { return *m_room; }

    // The presenter's block: the follower's own block with the changes given.
    ConfLayoutBlock Block(void (*change)(ConfLayoutBlock&))
    {
        ConfLayoutBlock b = Frame().GetLayoutBlock();
        change(b);
        return b;
    }
    void Receive(const ConfLayoutBlock& b, uint16_t wSender = DAVE)
    {
        Frame().OnConfData(0, wSender, DM_LAYOUT, reinterpret_cast<const uint8_t*>(&b), sizeof(b));
    }

    std::unique_ptr<FrameRoom> m_room;
    VMainFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(PresenterLayoutTest, AFollowerTakesThePresentersModeAndPutsTheSameVideosInTheSameCells)
{
    Open(Room(1));
    VMainFrame& frame = Frame();
    ASSERT_NE(nullptr, frame.AttachVideo(BOB, 1));
    ASSERT_NE(nullptr, frame.AttachVideo(DAVE, 2));
    ASSERT_EQ("0:24 1:40", Shown(frame));
    Room_().m_pScript->ClearCommands();

    // The presenter shows 16 windows, dave's video first, bob's in cell 3 and erin's (not here yet) in 4.
    const ConfLayoutBlock block = Block([](ConfLayoutBlock& b) {
        b.bMode = 9;
        memset(b.wMediaIds, 0, sizeof(b.wMediaIds));
        b.wMediaIds[0] = DAVE;
        b.wMediaIds[3] = BOB;
        b.wMediaIds[4] = ERIN;
    });
    Receive(block);
    EXPECT_FALSE(frame.m_bPendingLayout);
    EXPECT_EQ(9, frame.GetLayoutMode());
    EXPECT_EQ("0:40 3:24", Shown(frame));
    EXPECT_TRUE(Room_().HasCommand("RecvVideo media=48")) << "erin's video is asked for";
    // Every window on its mode-9 cell.
    for (int nSlot = 1; nSlot < 16; nSlot++)
    {
        SCOPED_TRACE(nSlot);
        const RECT& rc = frame.GetLayoutRect(RectIndexOfSlot(nSlot, true));
        EXPECT_EQ(Str(rc), Str(RectInParent(frame.GetVideoWindow(nSlot))));
        EXPECT_TRUE(frame.GetVideoWindow(nSlot)->IsWindowVisible());
    }
    EXPECT_EQ(frame.GetVideoWindow(0), frame.m_pDataAreaWnd) << "dave's window holds the data area";

    // Erin's video arrives: it takes the presenter's cell 4, not the first free one.
    Room_().Events("on_video 48 0 7\n");
    EXPECT_EQ("0:40 3:24 4:48", Shown(frame));
    EXPECT_EQ(0, memcmp(block.wMediaIds, frame.GetLayoutBlock().wMediaIds, sizeof(block.wMediaIds)));

    // The presenter drops bob's video: it stops here too.
    Receive(Block([](ConfLayoutBlock& b) { b.wMediaIds[3] = 0; }));
    EXPECT_EQ("0:40 4:48", Shown(frame));
}

TEST_F(PresenterLayoutTest, TheMainDisplayChatAreaSplitterAndFullScreenVideoFollow)
{
    Open(Room(1));
    VMainFrame& frame = Frame();
    ASSERT_NE(nullptr, frame.AttachVideo(BOB, 1));
    frame.SendMessage(WM_COMMAND, 32902); // one large and four
    ASSERT_EQ(2, frame.GetLayoutMode());

    // Documents in the data area.
    Receive(Block([](ConfLayoutBlock& b) { b.bMainDisplay = 4; }));
    EXPECT_EQ(4, frame.GetMainDisplay());
    EXPECT_EQ(static_cast<CWnd*>(frame.m_pWhiteboard), frame.m_pDataAreaWnd);
    EXPECT_TRUE(frame.m_pWhiteboard->IsWindowVisible());

    // The presenter's splitter, scaled from its screen height to this one.
    const int nScreen = GetSystemMetrics(SM_CYSCREEN);
    const RECT rcChat = RectInParent(frame.m_pChat);
    const int nTop = rcChat.top - 40;
    ConfLayoutBlock b = frame.GetLayoutBlock();
    b.wRefHeight = (uint16_t)(2 * nScreen);
    b.wSplitter = (uint16_t)(2 * nTop);
    Receive(b);
    EXPECT_EQ(nTop, RectInParent(frame.m_pChat).top);
    EXPECT_EQ(nTop - 1, RectInParent(frame.m_pWhiteboard).bottom);
    EXPECT_EQ(rcChat.bottom, RectInParent(frame.m_pChat).bottom);

    // The chat area hidden.
    Receive(Block([](ConfLayoutBlock& b) { b.bChatHidden = 1; b.bChatChoice = 1; }));
    EXPECT_EQ(1, frame.GetLayoutBlock().bChatHidden);
    EXPECT_EQ(1, frame.GetLayoutBlock().bChatChoice);

    // A video over the whole screen and back.
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    Receive(Block([](ConfLayoutBlock& b) { b.wFullScreenMedia = BOB; }));
    ASSERT_TRUE(frame.IsVideoFullScreen());
    EXPECT_EQ(frame.FindVideoWindow(BOB), frame.m_pFullScreenVideo);
    EXPECT_EQ(Str({0, 0, cx, cy}), Str(RectInParent(frame.FindVideoWindow(BOB))));
    Receive(Block([](ConfLayoutBlock& b) { b.wFullScreenMedia = 0; }));
    EXPECT_FALSE(frame.IsVideoFullScreen());
    EXPECT_TRUE(frame.m_pToolbar->IsWindowVisible());
}

TEST_F(PresenterLayoutTest, ABlockStaysPendingWhereTheClientDoesNotFollow)
{
    // Free mode: stored, not applied, also when following is switched back on.
    Open(Room(0));
    VMainFrame& frame = Frame();
    const int nStart = frame.GetLayoutMode();
    ASSERT_NE(9, nStart);
    const ConfLayoutBlock block = Block([](ConfLayoutBlock& b) { b.bMode = 9; });
    Receive(block);
    EXPECT_TRUE(frame.m_bPendingLayout);
    EXPECT_EQ(nStart, frame.GetLayoutMode());
    frame.ToggleFollowPresenter();
    frame.ToggleFollowPresenter();
    EXPECT_TRUE(frame.m_bPendingLayout);
    EXPECT_EQ(nStart, frame.GetLayoutMode());

    // Chair-controlled but not following: applied once following is switched back on.
    Open(Room(1));
    VMainFrame& follower = Frame();
    follower.ToggleFollowPresenter();
    ASSERT_TRUE(follower.IsNotFollowing());
    Receive(block);
    EXPECT_TRUE(follower.m_bPendingLayout);
    EXPECT_EQ(nStart, follower.GetLayoutMode());
    follower.ToggleFollowPresenter();
    EXPECT_FALSE(follower.m_bPendingLayout);
    EXPECT_EQ(9, follower.GetLayoutMode());

    // A block from someone who is not the presenter is not even stored.
    follower.m_bPendingLayout = FALSE;
    Receive(Block([](ConfLayoutBlock& b) { b.bMode = 4; }), BOB);
    EXPECT_FALSE(follower.m_bPendingLayout);
    EXPECT_EQ(9, follower.GetLayoutMode());
}

TEST_F(PresenterLayoutTest, ThePresenterSendsItsLayoutWhenItChangesWithoutVideosNobodyReceives)
{
    Open(Room(1, 2));
    VMainFrame& frame = Frame();
    ASSERT_TRUE(frame.IsControlledPresenter());
    ASSERT_NE(nullptr, frame.AttachVideo(BOB, 1));
    frame.m_pUserListDlg->SetUserRecvVideo(BOB, TRUE);
    ASSERT_NE(nullptr, frame.AttachVideo(ERIN, 2)); // shown, but not marked received
    Room_().m_pScript->ClearCommands();

    frame.SendMessage(WM_COMMAND, 32909); // 16 windows
    std::vector<std::string> sent = SentLayouts(Room_());
    ASSERT_EQ(1u, sent.size());
    ConfLayoutBlock b = FromHex(sent[0]);
    EXPECT_EQ(9, b.bMode);
    EXPECT_EQ(BOB, b.wMediaIds[0]);
    EXPECT_EQ(0, b.wMediaIds[1]) << "erin's video is not received";
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), b.wRefHeight);
    EXPECT_EQ(ERIN, frame.GetLayoutBlock().wMediaIds[1]) << "the own block keeps it";

    // Nothing changed: nothing sent; a change of the unreceived video alone: nothing either.
    frame.ApplyLayout(TRUE);
    frame.SwapVideoWindows(frame.GetVideoWindow(1), frame.GetVideoWindow(5));
    frame.AfterLayout();
    EXPECT_EQ(1u, SentLayouts(Room_()).size());

    // Moving bob's video is sent.
    frame.SwapVideoWindows(frame.GetVideoWindow(0), frame.GetVideoWindow(3));
    frame.AfterLayout();
    sent = SentLayouts(Room_());
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(BOB, FromHex(sent[1]).wMediaIds[3]);
    EXPECT_EQ(0, FromHex(sent[1]).wMediaIds[0]);

    // Check-receivers off (the video-sync switch): every shown video is sent.
    ASSERT_TRUE(frame.ToggleCheckReceivers());
    sent = SentLayouts(Room_());
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(ERIN, FromHex(sent[2]).wMediaIds[5]);
    EXPECT_EQ(0, memcmp(&frame.m_recvLayout, &frame.GetLayoutBlock(), sizeof(ConfLayoutBlock)));
    ASSERT_TRUE(frame.ToggleCheckReceivers());
    EXPECT_EQ(0, FromHex(SentLayouts(Room_()).back()).wMediaIds[5]);
}

TEST_F(PresenterLayoutTest, OnlyTheControlledPresenterSends)
{
    for (const auto& c : {std::make_pair(0, 2), std::make_pair(1, 0)})
    {
        SCOPED_TRACE("mode " + std::to_string(c.first) + " lead " + std::to_string(c.second));
        Open(Room(c.first, c.second));
        VMainFrame& frame = Frame();
        Room_().m_pScript->ClearCommands();
        frame.SendMessage(WM_COMMAND, 32909);
        EXPECT_TRUE(SentLayouts(Room_()).empty());
        EXPECT_FALSE(frame.ToggleCheckReceivers());
        EXPECT_TRUE(frame.m_bCheckReceivers);
    }
}

TEST_F(PresenterLayoutTest, FreeModeReturnsAFullScreenVideoToItsCell)
{
    Open(Room(1));
    VMainFrame& frame = Frame();
    frame.SendMessage(WM_COMMAND, 32901); // 2 x 2
    ASSERT_NE(nullptr, frame.AttachVideo(BOB, 1));
    ASSERT_NE(nullptr, frame.AttachVideo(ERIN, 2));
    Vdlgbase* pVideo = frame.FindVideoWindow(ERIN);
    frame.SendMessage(WM_VIDEO_FULLSCREEN, ERIN, 1);
    ASSERT_TRUE(frame.IsVideoFullScreen());
    ASSERT_FALSE(frame.m_pToolbar->IsWindowVisible());

    Room_().Events("on_mode 0\n");
    EXPECT_FALSE(frame.IsVideoFullScreen());
    EXPECT_EQ(nullptr, frame.m_pFullScreenSource);
    EXPECT_EQ(0, frame.GetLayoutBlock().wFullScreenMedia);
    EXPECT_TRUE(frame.m_pToolbar->IsWindowVisible());
    EXPECT_TRUE(frame.m_pChat->IsWindowVisible());
    EXPECT_EQ(Str(frame.GetLayoutRect(RectIndexOfSlot(pVideo->GetSlotNumber(), true))), Str(RectInParent(pVideo)));
}

TEST_F(PresenterLayoutTest, LosingThePresenterRoleShowsTheDocuments)
{
    for (uint16_t wUser : {ME, DAVE})
    {
        SCOPED_TRACE(wUser);
        Open(Room(1, wUser == ME ? 2 : 0));
        VMainFrame& frame = Frame();
        frame.RCLogin();
        frame.ShowMainScreen();
        ASSERT_EQ(static_cast<CWnd*>(frame.m_pShareArea), frame.m_pDataAreaWnd);
        ScreenCalls().clear();
        Room_().Events("on_lead " + std::to_string(wUser) + " 0 2\n");
        EXPECT_EQ(4, frame.GetMainDisplay());
        EXPECT_EQ(static_cast<CWnd*>(frame.m_pWhiteboard), frame.m_pDataAreaWnd);
        EXPECT_TRUE(frame.m_pWhiteboard->IsWindowVisible());
        EXPECT_FALSE(frame.m_pShareArea->IsWindowVisible()) << "the share area steps aside";
        EXPECT_LE(1, CountScreenCalls("Show 0")) << "and its drawing with it";
    }
}

TEST_F(PresenterLayoutTest, TheSplitterTimerRepaintsTheChatAndAResizeSizesTheMedia)
{
    Open(Room(1));
    VMainFrame& frame = Frame();
    frame.m_pChat->ClearCalls();
    frame.SendMessage(WM_TIMER, VDlgMain::TIMER_SPLITTER);
    EXPECT_EQ(1, frame.m_pChat->CountCalls("Repaint"));

    frame.m_pMediaPlayer->ClearCalls();
    CRect rc;
    frame.GetClientRect(&rc);
    frame.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    EXPECT_EQ(1, frame.m_pMediaPlayer->CountCalls("FitStreamToWindow"));
}

TEST_F(PresenterLayoutTest, TheMenuCommandsSwitchFollowingAndTheVideoSync)
{
    Open(Room(1, 2));
    VMainFrame& frame = Frame();
    ASSERT_NE(nullptr, frame.AttachVideo(ERIN, 1)); // shown, not marked received
    Room_().m_pScript->ClearCommands();
    // Automatic video sync: every video shown is named; manual: only those received.
    frame.SendMessage(WM_COMMAND, 32915);
    EXPECT_FALSE(frame.m_bCheckReceivers);
    ASSERT_EQ(1u, SentLayouts(Room_()).size());
    EXPECT_EQ(ERIN, FromHex(SentLayouts(Room_()).back()).wMediaIds[0]);
    frame.SendMessage(WM_COMMAND, 32915);
    EXPECT_EQ(1u, SentLayouts(Room_()).size()) << "already automatic";
    frame.SendMessage(WM_COMMAND, 32872);
    EXPECT_TRUE(frame.m_bCheckReceivers);
    ASSERT_EQ(2u, SentLayouts(Room_()).size());
    EXPECT_EQ(0, FromHex(SentLayouts(Room_()).back()).wMediaIds[0]);

    frame.SendMessage(WM_COMMAND, 32914);
    EXPECT_TRUE(frame.IsNotFollowing());
    frame.SendMessage(WM_COMMAND, 32914);
    EXPECT_FALSE(frame.IsNotFollowing());
}

TEST_F(PresenterLayoutTest, ThePresentersFullScreenIsFollowedAndEscapeBringsTheWindowBack)
{
    Open(Room(1));
    CTestFrame& frame = *Room_().m_pFrame;
    Receive(Block([](ConfLayoutBlock& b) { b.dwFullScreen = 1; }));
    EXPECT_TRUE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(0, frame.m_wTopMargin);
    EXPECT_EQ(0, frame.m_wLeftMargin);
    EXPECT_FALSE(frame.m_pToolbar->IsWindowVisible());
    CRect rc;
    frame.GetClientRect(&rc);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rc.Width());

    // A user who may operate leaves it with Escape: margins, toolbar and the window's size come back.
    frame.m_nOperator = 1;
    frame.OnEscapeKey();
    EXPECT_FALSE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(0u, frame.GetLayoutBlock().dwFullScreen);
    EXPECT_EQ(81, frame.m_wTopMargin);
    EXPECT_EQ(205, frame.m_wLeftMargin);
    EXPECT_TRUE(frame.m_pToolbar->IsWindowVisible());
}
