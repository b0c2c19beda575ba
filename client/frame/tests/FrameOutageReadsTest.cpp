// What the windows read while a relogin runs answers nothing, and nothing of it is kept for later: a vote
// previewed during the relogin names its sponsor when it starts, "nothing" reads as no role, the own cameras
// stay the own, and the video cycle finds no user list.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>
#include "DlgFileList.h"
#include "DlgVoteCreate.h"
#include "MarqueeCommand.h"
#include "ReloginFixture.h"
#include "TestFiles.h"
#include "ToolbarMenuState.h"
#include "Vdlgbase.h"
#include "VideoCycleLink.h"
#include "VoteHost.h"

namespace
{
// The own user 16 chairs a room with two cameras; bob (24) and carol (32) have cameras of their own.
const char* const kCameraRoom = R"(login confid 7
login name Board room
login user 16
login type 0
login mode 0
login av 127.0.0.1:9001
login avpwd 4660
member 16 me type=0 video=3 count=2
member 24 bob type=1 video=5 count=4
member 32 carol type=1 video=1 count=1
)";

std::vector<WORD> Queue(VMainFrame& frame)
{
    std::list<WORD> q = frame.GetVideoCycle().GetQueue();
    return std::vector<WORD>(q.begin(), q.end());
}

// The sponsor of the vote definitions sent so far (the first four bytes of each record, as the command's
// hex text gives them).
std::vector<std::string> SponsorsSent(FrameRoom& room)
{
    std::vector<std::string> sponsors;
    for (const std::string& c : room.Commands("SendData target="))
    {
        if (c.find(" code=292 ") == std::string::npos)
            continue;
        const size_t nData = c.find("data=");
        sponsors.push_back(nData == std::string::npos ? "" : c.substr(nData + 5, 8));
    }
    return sponsors;
}
} // namespace

// A template previewed while the relogin runs finds no own user; the preview stays for a later start. Started
// after the reconnection, the definition names the own user as its sponsor (read at the start), so that the
// ballots go to the sponsor alone and never to the whole room.
TEST(FrameOutageReadsTest, AVotePreviewedDuringTheReloginNamesItsSponsorWhenItStarts)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    const std::string strTemplate = room.m_dir.File("lunch.vot");
    ASSERT_TRUE(WriteWholeFile(strTemplate, "[lunch]\r\nvoteTitle=Lunch\r\noptionCount=2\r\noption1=Rice\r\n"
                                            "option2=Noodles\r\nvoteTime=30\r\nvoter=0\r\n"));
    frame.m_strVotePath = room.m_dir.Path().c_str();

    ASSERT_TRUE(LoseConnection(room, frame));
    CDlgFileList list(frame.GetVoteHost(), 1);
    ASSERT_TRUE(list.LoadVoteTemplate(strTemplate.c_str(), "lunch"));
    CDlgVoteCreate* pPreview = frame.GetVoteHost()->GetVotePreview();
    ASSERT_NE(nullptr, pPreview);
    EXPECT_TRUE(pPreview->IsWindowVisible()) << "previewed during the relogin";

    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
    room.m_pScript->ClearCommands();
    ClickIn(*pPreview, CDlgVoteCreate::IDC_START);
    EXPECT_EQ(std::vector<std::string>{"10000000"}, SponsorsSent(room))
        << "the own user 16 sponsors the vote";
    EXPECT_TRUE(frame.m_vote.IsOpen());
    EXPECT_FALSE(pPreview->IsWindowVisible());
    pPreview->DestroyWindow();
}

// While the relogin runs the own user type answers nothing, and no check of a role takes it for the chair's
// (type 0): an attendee's window offers nothing of the chair's meanwhile.
TEST(FrameOutageReadsTest, NothingReadsAsTheChairDuringTheRelogin)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(LoseConnection(room, frame));

    struct RoleCheck
    {
        const char* pszWhat;
        std::function<bool()> readsAsChair;
    };
    const RoleCheck checks[] = {
        {"the session's own user type", [&] { return frame.GetOwnUserType() == 0; }},
        {"the session's own chair", [&] { return frame.IsOwnChair() != FALSE; }},
        {"the vote windows' chair", [&] { return frame.GetVoteHost()->IsOwnChair(); }},
        {"the menus' user type",
         [&] {
             ToolbarMenuState state;
             ReadSessionMenuState(frame, state);
             return state.bUserType == 0;
         }},
        {"the presenter or chair", [&] { return frame.IsPresenterOrChair() != FALSE; }},
        {"the marquee command's own check",
         [&] {
             const size_t nPrompts = room.m_prompts.size();
             RunMarqueeCommand(frame, frame.m_pInfoBar);
             return room.m_prompts.size() != nPrompts; // its dialog opened
         }},
    };
    for (const RoleCheck& c : checks)
    {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_FALSE(c.readsAsChair());
        ASSERT_TRUE(frame.IsRelogging());
    }
    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
}

// The device panel's failed-video path during the relogin: the own camera's media object stops it (the own
// id kept at the loss, not the nothing the session answers), and the video cycle queues nothing read from a
// user list that belongs to the relogin; nor does a cycle step that was on its way at the loss.
TEST(FrameOutageReadsTest, TheOwnCamerasAndTheVideoCycleReadNothingDuringTheRelogin)
{
    FrameRoom room("", kCameraRoom, 2);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    ASSERT_FALSE(Queue(frame).empty()) << "the room's cameras at the login";
    Vdlgbase* pWnd = frame.GetVideoWindow(0);
    ASSERT_NE(nullptr, pWnd);

    ASSERT_TRUE(LoseConnection(room, frame));
    EXPECT_TRUE(Queue(frame).empty()) << "the teardown closed the cycle";
    MediaCalls().clear();
    IConfEvent* pSession = &frame; // as the device panel reports a camera that failed
    pSession->OnVideoResult(17, 0, 0);
    EXPECT_TRUE(HasMediaCall("1 StopRecvVideo 17")) << "the own second camera's object";
    EXPECT_FALSE(HasMediaCall("0 StopRecvVideo 17")) << "not the object of the others' videos";
    // A step the worker posted just before the teardown stopped it.
    frame.PostMessage(WM_VIDEO_CYCLE_STEP, (WPARAM)pWnd->GetIndex(), MAKELPARAM(26, 0));
    PumpFor(50);
    EXPECT_EQ(0, pWnd->GetMediaId());
    EXPECT_TRUE(Queue(frame).empty()) << "nothing read from the user list during the relogin";
    ASSERT_TRUE(frame.IsRelogging());

    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
    EXPECT_FALSE(Queue(frame).empty()) << "the new login's cameras";
}
