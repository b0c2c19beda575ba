// Video cycling in the main frame: the login and the user and video events keep the queue, and a cycling
// window of the real main window shows the room's cameras one after the other.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "DlgUserList.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "Vdlgbase.h"
#include "VideoWindowHost.h"

namespace
{
const char* const kCycleRoom = R"(login confid 7
login name Board room
login user 16
login type 0
login mode 0
login av 127.0.0.1:9001
login avpwd 4660
member 16 me type=0
member 24 bob type=1 video=5 count=4
member 32 carol type=1 video=1 count=1
)";

std::vector<WORD> Queue(VMainFrame& frame)
{
    std::list<WORD> q = frame.GetVideoCycle().GetQueue();
    return std::vector<WORD>(q.begin(), q.end());
}
} // namespace

TEST(FrameVideoCycleTest, TheLoginAndTheRoomsEventsKeepTheQueue)
{
    FrameRoom room("", kCycleRoom);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    EXPECT_EQ((std::vector<WORD>{24, 26, 32}), Queue(frame)) << "every member's cameras at the login";

    room.Events("on_video 26 0 5\n");
    EXPECT_EQ((std::vector<WORD>{24, 32}), Queue(frame)) << "a video received in a window leaves the queue";
    room.Events("on_video 26 0 0\n");
    EXPECT_EQ((std::vector<WORD>{24, 32, 26}), Queue(frame)) << "and comes back when it stops";

    room.Events("on_join 40 dave type=1 video=3 count=2\n");
    EXPECT_EQ((std::vector<WORD>{24, 32, 26, 40, 41}), Queue(frame));
    room.Events("on_update 24 video=1\n");
    EXPECT_EQ((std::vector<WORD>{32, 40, 41, 24}), Queue(frame))
        << "an update queues the cameras as they are now";
    room.Events("on_leave 40\n");
    EXPECT_EQ((std::vector<WORD>{32, 24}), Queue(frame));

    // The own user losing the right to operate stops cycling and forgets the queue.
    frame.m_nOperator = 0;
    room.Events("on_mode 1\n");
    EXPECT_TRUE(Queue(frame).empty());
}

TEST(FrameVideoCycleTest, ACyclingWindowShowsTheRoomsCamerasOneAfterTheOther)
{
    FrameRoom room("", kCycleRoom);
    FakeMediaEngine::s_bRenderers = true;
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(frame.MediaInit());
    IVideoWindowHost* pHost = frame.GetVideoHost();
    Vdlgbase* pWnd = frame.GetVideoWindow(0);
    ASSERT_TRUE(pWnd->IsBigEnough());

    // The longest interval: the turns after the first are run by the test, never by the worker's clock,
    // which on a loaded machine could otherwise take a turn between the test's steps.
    frame.SetCycleInterval(500000);
    pHost->AddCycleWindow(pWnd);
    EXPECT_TRUE(pHost->IsCycling(pWnd));
    // The worker's first turn comes right away; the window switches on this thread when the step arrives.
    ASSERT_TRUE(PumpUntil([&] { return pWnd->GetMediaId() == 24; }, 20000));
    EXPECT_TRUE(HasMediaCall("0 RecvVideo 24 888888 window 0x9D00"));
    EXPECT_STREQ("bob", (LPCSTR)pWnd->GetTitle());
    EXPECT_EQ("bob 1", FakeOverlay(pWnd->GetRenderer()));
    EXPECT_EQ(24, frame.GetLayoutBlock().wMediaIds[0]);
    EXPECT_TRUE(frame.m_pUserListDlg->IsVideoReceived(24));
    EXPECT_EQ((std::vector<WORD>{26, 32}), Queue(frame));

    // The next turn (run here rather than an interval later): 26 in, 24 back to the queue.
    frame.GetVideoCycle().RunTurn();
    ASSERT_TRUE(PumpUntil([&] { return pWnd->GetMediaId() == 26; }, 10000));
    EXPECT_TRUE(HasMediaCall("0 StopRecvVideo 24"));
    EXPECT_STREQ("bob-3", (LPCSTR)pWnd->GetTitle());
    EXPECT_FALSE(frame.m_pUserListDlg->IsVideoReceived(24));
    EXPECT_TRUE(frame.m_pUserListDlg->IsVideoReceived(26));
    EXPECT_EQ((std::vector<WORD>{32, 24}), Queue(frame));

    // A step that no longer holds (the window stopped cycling) changes nothing and keeps its id queued.
    frame.GetVideoCycle().RunTurn();
    pHost->RemoveCycleWindow(pWnd);
    EXPECT_FALSE(pHost->IsCycling(pWnd));
    EXPECT_FALSE(frame.GetVideoCycle().IsRunning());
    PumpFor(300);
    EXPECT_EQ(26, pWnd->GetMediaId());
    std::vector<WORD> q = Queue(frame);
    EXPECT_EQ(1, std::count(q.begin(), q.end(), 32)) << "the id the window did not take waits again";
    frame.Release();
}
