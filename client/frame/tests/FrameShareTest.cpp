// The main frame's screen broadcast over the scripted room and fake screen objects: what a start and a stop
// send and set, the menu commands, the remote-assistance answers, and notices and grants from the wrong users.
#include <gtest/gtest.h>

#include "DataMessage.h"
#include "DataPayloads.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "FrameFixture.h"
#include "ToolbarIds.h"
#include "VideoLayout.h"

namespace
{
// me (16, presenter, screen access number 4662 = 0x1236), bob (24, attendee), dave (40, presenter of another
// room script) are set per test.
std::string Script(int nOwnLead, bool bDavePresents)
{
    std::string s = kRoomScript;
    s.replace(s.find("member 16 me type=1"), 19, "member 16 me type=1 lead=" + std::to_string(nOwnLead));
    return s + "member 40 dave type=1 lead=" + std::string(bDavePresents ? "2" : "0") + "\n";
}

int CountCommands(const FrameRoom& room, const std::string& strPrefix)
{
    int n = 0;
    for (const std::string& s : room.Commands())
        n += s.compare(0, strPrefix.size(), strPrefix) == 0;
    return n;
}

int CountSends(const FrameRoom& room)
{
    return CountCommands(room, "SendData") + CountCommands(room, "SetConfParam");
}
} // namespace

TEST(FrameShareTest, AStartAndAStopAreAnnouncedToTheRoomAndInParameterZero)
{
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.RCLogin();
    room.m_pScript->ClearCommands();

    // The area refuses: nothing is sent, nothing changes.
    FakeGlasscastScreen::s_bStartSendResult = FALSE;
    EXPECT_FALSE(frame.StartScreenBroadcast());
    EXPECT_EQ(0, CountSends(room));
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
    FakeGlasscastScreen::s_bStartSendResult = TRUE;

    ScreenCalls().clear();
    ASSERT_TRUE(frame.StartScreenBroadcast());
    EXPECT_EQ(1, frame.GetScreenBroadcastState());
    const RECT& rc = frame.m_pShareArea->GetSendRect();
    const std::vector<std::string> expected = {
        "0 Stop", "0 SetFlag 1",
        "0 StartSend " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
            "," + std::to_string(rc.bottom) + " 0"};
    EXPECT_EQ(expected, ScreenCalls()) << "the area's rectangle, without control";
    const std::vector<std::string> sent = {"SendData target=0 code=264 data=0100100036120000",
                                           "SetConfParam id=0 notify=0 data=100036120000"};
    EXPECT_EQ(sent, room.Commands());
    EXPECT_TRUE(room.HasStatus(Lang("IDS_STARTSENDSCREENBROSER")));

    room.m_pScript->ClearCommands();
    frame.StopScreenBroadcast();
    const std::vector<std::string> stopped = {"SendData target=0 code=264 data=0000000000000000",
                                              "SetConfParam id=0 notify=0 data=000000000000"};
    EXPECT_EQ(stopped, room.Commands()) << "the stop notices are as long as the start's, all zero";
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
    EXPECT_TRUE(room.HasStatus(Lang("IDS_STOPSENDSCREENBROSER")));

    // A second stop, and a stop while only viewing, send nothing.
    room.m_pScript->ClearCommands();
    frame.StopScreenBroadcast();
    frame.ViewScreenBroadcast(24, 5);
    frame.StopScreenBroadcast();
    EXPECT_EQ(0, CountSends(room));
    EXPECT_EQ(2, frame.GetScreenBroadcastState());
}

TEST(FrameShareTest, TheMenuCommandsSwitchTheMainDisplayAndTheBroadcast)
{
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.RCLogin();
    room.m_pScript->ClearCommands();

    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_START_SCREEN, 0), 0);
    EXPECT_EQ(VideoLayout::DISPLAY_SCREEN, frame.GetMainDisplay());
    EXPECT_EQ(1, frame.GetScreenBroadcastState());
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=264 data=01001000"));
    EXPECT_TRUE(frame.m_pShareArea->IsTracking()) << "the presenter's hole and frame";
    EXPECT_FALSE(frame.m_pShareArea->IsWindowVisible());

    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_STOP_SCREEN, 0), 0);
    EXPECT_EQ(VideoLayout::DISPLAY_DOCUMENTS, frame.GetMainDisplay());
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=264 data=0000000000000000"));
    EXPECT_FALSE(frame.m_pShareArea->IsTracking());
}

TEST(FrameShareTest, RemoteAssistanceAnswersCarryTheAccessNumberOnlyWithAnAcceptance)
{
    FrameRoom room("", Script(0, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    struct Row
    {
        uint16_t wUser;
        uint8_t bAnswer;
        const char* pszSent; // null: nothing sent
    } rows[] = {
        {24, 0, "SendData target=24 code=269 data=0000000000"},
        {24, 1, "SendData target=24 code=269 data=0136120000"},
        {24, 2, "SendData target=24 code=269 data=0200000000"},
        {48, 1, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.wUser) + " " + std::to_string(row.bAnswer));
        room.m_pScript->ClearCommands();
        frame.m_pRemoteControl->ClearCalls();
        frame.SendRemoteControlAnswer(row.wUser, row.bAnswer);
        if (row.pszSent != nullptr)
        {
            EXPECT_EQ(std::vector<std::string>{row.pszSent}, room.Commands());
            EXPECT_EQ(0, frame.m_pRemoteControl->CountCalls("StopControl"));
        }
        else
        {
            EXPECT_TRUE(room.Commands().empty()) << "the user has left";
            EXPECT_EQ(1, frame.m_pRemoteControl->CountCalls("StopControl"));
        }
    }
    room.m_pScript->ClearCommands();
    frame.SendRemoteControlRequest(24, 1);
    frame.SendScreenControlGrant(24, 1);
    const std::vector<std::string> sent = {"SendData target=24 code=268 data=01",
                                           "SendData target=24 code=267 data=01"};
    EXPECT_EQ(sent, room.Commands());
}

TEST(FrameShareTest, ScreenNoticesAndGrantsFromTheWrongUsersReachNobody)
{
    FrameRoom room("", Script(0, true));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.RCLogin();
    const uint16_t BOB = 24, DAVE = 40;
    uint8_t notice[8];
    const uint8_t grant = 1;

    ScreenCalls().clear();
    BuildScreenBroadcastNotice(1, BOB, 77, notice);
    frame.OnConfData(0, BOB, DM_SCREEN_BROADCAST, notice, 8);
    BuildScreenBroadcastNotice(1, BOB, 77, notice);
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 8);
    BuildScreenBroadcastNotice(1, DAVE, 77, notice);
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 7);
    frame.OnConfData(0, DAVE, DM_SCREEN_CONTROL, &grant, 1);
    EXPECT_TRUE(ScreenCalls().empty()) << ScreenCalls().front();
    EXPECT_EQ(0, frame.GetScreenBroadcastState());

    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 8);
    EXPECT_EQ(1, CountScreenCalls("StartReceive 40 77"));
    EXPECT_EQ(2, frame.GetScreenBroadcastState());
    frame.OnConfData(0, BOB, DM_SCREEN_CONTROL, &grant, 1);
    EXPECT_EQ(0, CountScreenCalls("EnableControl"));
    frame.OnConfData(0, DAVE, DM_SCREEN_CONTROL, &grant, 1);
    EXPECT_EQ(1, CountScreenCalls("EnableControl 1"));
    EXPECT_EQ(1, frame.m_pShareArea->GetControlGrant());

    BuildScreenBroadcastNotice(0, 0, 0, notice);
    frame.OnConfData(0, BOB, DM_SCREEN_BROADCAST, notice, 8);
    EXPECT_EQ(2, frame.GetScreenBroadcastState()) << "an attendee cannot end another's broadcast";
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 8);
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
}
