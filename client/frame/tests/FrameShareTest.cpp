// The main frame's screen broadcast over the scripted room and fake screen objects: what a start and a stop
// send and set, the menu commands, the remote-assistance answers, and notices and grants from the wrong users.
#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>

#include <afxdlgs.h>
#include <string.h>

#include "DataMessage.h"
#include "DataPayloads.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "FlumecastApi.h"
#include "FrameFixture.h"
#include "PlayingMediaEngine.h"
#include "MessagePump.h"
#include "ScopedModalHook.h"
#include "ToolbarIds.h"
#include "ToolbarMenuState.h"
#include "VideoLayout.h"
#include "WebFrame.h"
#include "WebView.h"

namespace
{
// me (16, presenter, screen access number 4662 = 0x1236), bob (24, attendee), dave (40, presenter of another
// room script) are set per test.
std::string Script(int nOwnLead, bool bDavePresents)
{
    // Builds a room script from kRoomScript by putting a lead value on the own member's line, so a
    // test can make this client presenter (2) or not (0); 19 is the length of "member 16 me
    // type=1", so exactly that text is replaced. If kRoomScript lacked it, find would return npos
    // and std::string::replace would throw out_of_range.
    std::string s = kRoomScript;
    // Script(2, false) turns the line into "member 16 me type=1 lead=2" and leaves the rest of the
    // script as it was.
    s.replace(s.find("member 16 me type=1"), 19, "member 16 me type=1 lead=" + std::to_string(nOwnLead));
    // Dave is appended as a separate member line with lead=2 when he presents and lead=0
    // otherwise, so tests can check notices from a presenter who is not this client.
    return s + "member 40 dave type=1 lead=" + std::string(bDavePresents ? "2" : "0") + "\n";
}

// Counts recorded room commands that begin with strPrefix. An empty prefix matches every command.
int CountCommands(const FrameRoom& room, const std::string& strPrefix)
{
    int n = 0;
    for (const std::string& s : room.Commands())
        n += s.compare(0, strPrefix.size(), strPrefix) == 0;
    return n;
}

// A notice can leave as a data message or as a conference parameter write, so asserting zero here
// means neither way was used.
int CountSends(const FrameRoom& room)
{
    return CountCommands(room, "SendData") + CountCommands(room, "SetConfParam");
}

} // namespace

TEST(FrameShareTest, AStartAndAStopAreAnnouncedToTheRoomAndInParameterZero)
{
    // Own lead 2 makes this client the presenter, who may start a broadcast.
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    // Gives the share area its screen object; without it there is nothing to start.
    frame.RCLogin();
    // Drops the commands from opening and login so the lists below hold only what the broadcast
    // sends.
    room.m_pScript->ClearCommands();

    // The area refuses: nothing is sent, nothing changes.
    FakeGlasscastScreen::s_bStartSendResult = FALSE;
    // The fake screen object refuses StartSend. The start must then fail, send nothing and leave
    // the state at 0.
    EXPECT_FALSE(frame.StartScreenBroadcast());
    EXPECT_EQ(0, CountSends(room));
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
    // The flag is static, so it is set back to TRUE here; otherwise the next start and every later
    // test would see the refusal.
    FakeGlasscastScreen::s_bStartSendResult = TRUE;

    // Clears the screen log so the expected list below is exactly what this start did, in order.
    ScreenCalls().clear();
    ASSERT_TRUE(frame.StartScreenBroadcast());
    EXPECT_EQ(1, frame.GetScreenBroadcastState());
    // The expected StartSend carries the share area's send rectangle, so it is read here rather
    // than written out as numbers.
    const RECT& rc = frame.m_pShareArea->GetSendRect();
    const std::vector<std::string> expected = {
        "0 Stop", "0 SetFlag 1",
        "0 StartSend " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
            "," + std::to_string(rc.bottom) + " 0"};
    EXPECT_EQ(expected, ScreenCalls()) << "the area's rectangle, without control";
    // The parameter's six bytes equal the last six of the eight-byte data message (100036120000
    // against 0100100036120000), so parameter 0 holds the notice without its first two bytes.
    const std::vector<std::string> sent = {"SendData target=0 code=264 data=0100100036120000",
                                           "SetConfParam id=0 notify=0 data=100036120000"};
    // Comparing the whole list also checks that nothing else was sent and that the data message
    // goes before the parameter.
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
    // The state is already 0, so this stop must not send the all-zero notices a second time.
    frame.StopScreenBroadcast();
    // Puts the client in the viewing state (2) for bob's broadcast; the stop after it must leave
    // that state and send nothing.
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

    // The high word 0 is the notification code a menu or toolbar click carries, so the command
    // goes through the same handler a user's click does.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_START_SCREEN, 0), 0);
    EXPECT_EQ(VideoLayout::DISPLAY_SCREEN, frame.GetMainDisplay());
    EXPECT_EQ(1, frame.GetScreenBroadcastState());
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=264 data=01001000"));
    // While presenting, the share area tracks the shared region but is not itself shown, as the
    // next check requires.
    EXPECT_TRUE(frame.m_pShareArea->IsTracking()) << "the presenter's hole and frame";
    EXPECT_FALSE(frame.m_pShareArea->IsWindowVisible());

    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_STOP_SCREEN, 0), 0);
    // Stopping puts the documents back in the main area, whatever was shown before the start.
    EXPECT_EQ(VideoLayout::DISPLAY_DOCUMENTS, frame.GetMainDisplay());
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=264 data=0000000000000000"));
    EXPECT_FALSE(frame.m_pShareArea->IsTracking());
}

TEST(FrameShareTest, RemoteAssistanceAnswersCarryTheAccessNumberOnlyWithAnAcceptance)
{
    // Own lead 0: this client is an attendee who steers bob's screen and answers requests.
    FrameRoom room("", Script(0, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.RCLogin();
    CDlgRemoteControl& viewer = *frame.m_pRemoteControl;
    // This client steers bob's screen: an answer to a user who has left ends that session, which tells bob.
    frame.SendRemoteControlRequest(24, 1);
    viewer.OnControlAccepted(1, 24, 77);
    ASSERT_EQ(2, viewer.GetControlState());
    // Each row sends one answer and gives the single command expected and the control state
    // afterwards.
    struct Row
    {
        uint16_t wUser;
        uint8_t bAnswer;
        const char* pszSent;
        int nStateAfter;
    } rows[] = {
        {24, 0, "SendData target=24 code=269 data=0000000000", 2},
        {24, 1, "SendData target=24 code=269 data=0136120000", 2},
        {24, 2, "SendData target=24 code=269 data=0200000000", 2},
        {48, 1, "SendData target=24 code=268 data=00", 0},
    };
    // The rows run in order against one session: the three answers to bob leave it at 2, so the
    // last row, to user 48 who is not in the room, must come last; it ends the session and sends
    // bob code 268 with 00.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.wUser) + " " + std::to_string(row.bAnswer));
        room.m_pScript->ClearCommands();
        frame.SendRemoteControlAnswer(row.wUser, row.bAnswer);
        // A list of exactly one command also checks that an answer sends nothing beside it. Only
        // the acceptance row carries nonzero bytes after its first.
        EXPECT_EQ(std::vector<std::string>{row.pszSent}, room.Commands());
        EXPECT_EQ(row.nStateAfter, viewer.GetControlState());
    }
    room.m_pScript->ClearCommands();
    frame.SendRemoteControlRequest(24, 1);
    // The request and the grant are sent in this order as codes 268 and 267, each with data 01.
    frame.SendScreenControlGrant(24, 1);
    const std::vector<std::string> sent = {"SendData target=24 code=268 data=01",
                                           "SendData target=24 code=267 data=01"};
    EXPECT_EQ(sent, room.Commands());
}

namespace
{
// The window and its controls have nothing left to paint.
bool Painted(HWND hWnd)
{
    // GetUpdateRect returns nonzero while part of the window still waits to be painted. A null or
    // hidden window never counts as painted.
    if (hWnd == NULL || !IsWindowVisible(hWnd) || GetUpdateRect(hWnd, NULL, FALSE))
        return false;
    // Only direct children are walked (the first child, then its siblings); grandchildren are not
    // checked.
    for (HWND h = GetWindow(hWnd, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h) && GetUpdateRect(h, NULL, FALSE))
            return false;
    return true;
}

// The top-level windows the window owns.
int OwnedWindows(HWND hOwner)
{
    // The lambda below captures nothing so that it can convert to the callback pointer; the owner
    // and the count reach it through the LPARAM.
    struct Count
    {
        HWND hOwner;
        int n;
    } count = {hOwner, 0};
    // EnumThreadWindows visits only the top-level windows of this thread, so owned windows made on
    // another thread are not counted.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            Count* p = reinterpret_cast<Count*>(l);
            // A window can go away while the enumeration runs, so IsWindow is checked before its
            // owner is read.
            p->n += ::IsWindow(h) && ::GetWindow(h, GW_OWNER) == p->hOwner;
            return TRUE;
        },
        (LPARAM)&count);
    return count.n;
}
} // namespace

// Sixty requests in a row from one user (the network or a faulty client repeating one): the one question is
// shown and painted while they come, and its answer goes once.
TEST(FrameShareTest, ABurstOfControlRequestsLeavesOneQuestionPaintedAndAnsweredOnce)
{
    FrameRoom room("", Script(0, false));
    ASSERT_TRUE(room.Open());
    // The startup work must be finished, so that the requests below meet a fully started frame.
    ASSERT_TRUE(room.StartedUp());
    VMainFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    CDlgRemoteControl& viewer = *frame.m_pRemoteControl;
    const uint16_t BOB = 24;
    std::string strBurst;
    // Sixty identical lines, each delivering code 268 with 01 from bob (the request code and data
    // this client sends when it asks), are queued as one batch.
    for (int i = 0; i < 60; i++)
        strBurst += "on_data 16 24 268 01\n";
    room.Events(strBurst);
    // Painted returns false for a null window, so this waits both for the question to appear and
    // for it to be painted, up to the guard time.
    EXPECT_TRUE(PumpUntil([&] { return Painted(viewer.GetPromptWindow(BOB)); }, SLOW_WORK_GUARD_MS))
        << "the question is shown and painted";
    const HWND hQuestion = viewer.GetPromptWindow(BOB);
    ASSERT_NE(nullptr, hQuestion);
    // Exactly one owned window shows that the sixty requests raised one question, not one each.
    EXPECT_EQ(1, OwnedWindows(viewer.GetSafeHwnd()));

    // Answered no: one refusal, and no question comes back.
    room.m_pScript->ClearCommands();
    ::SendMessage(hQuestion, WM_COMMAND, IDCANCEL, 0);
    // Pumping for a while lets any queued duplicate request run, so a question that came back
    // would be caught below.
    PumpFor(200);
    // The refusal has the same bytes as a refusal sent through SendRemoteControlAnswer, and only
    // one is sent.
    EXPECT_EQ((std::vector<std::string>{"SendData target=24 code=269 data=0000000000"}), room.Commands("SendData"));
    EXPECT_EQ(nullptr, viewer.GetPromptWindow(BOB));
    EXPECT_EQ(0, OwnedWindows(viewer.GetSafeHwnd()));
    frame.ShowWindow(SW_HIDE);
}

TEST(FrameShareTest, ScreenNoticesAndGrantsFromTheWrongUsersReachNobody)
{
    // Dave is the presenter here and this client is not, so notices from dave are the only valid
    // ones.
    FrameRoom room("", Script(0, true));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.RCLogin();
    const uint16_t BOB = 24, DAVE = 40;
    // A notice is eight bytes; it is rebuilt before each use so every delivery starts from a
    // freshly built buffer.
    uint8_t notice[8];
    const uint8_t grant = 1;

    ScreenCalls().clear();
    BuildScreenBroadcastNotice(1, BOB, 77, notice);
    // Bob is an attendee, so his notice is ignored even though it names him.
    frame.OnConfData(0, BOB, DM_SCREEN_BROADCAST, notice, 8);
    BuildScreenBroadcastNotice(1, BOB, 77, notice);
    // Dave sends a notice naming bob; a notice naming anyone other than its sender is ignored.
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 8);
    BuildScreenBroadcastNotice(1, DAVE, 77, notice);
    // Dave's own notice, but one byte short: a notice under eight bytes is ignored.
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 7);
    // A control grant with no broadcast being received has nothing to apply to.
    frame.OnConfData(0, DAVE, DM_SCREEN_CONTROL, &grant, 1);
    // The streamed message is only evaluated when the check fails, that is when the list has an
    // entry for front() to return.
    EXPECT_TRUE(ScreenCalls().empty()) << ScreenCalls().front();
    EXPECT_EQ(0, frame.GetScreenBroadcastState());

    // The same notice at full length starts receiving dave's broadcast (user 40, 77 from the
    // notice) and sets the viewing state 2.
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 8);
    EXPECT_EQ(1, CountScreenCalls("StartReceive 40 77"));
    EXPECT_EQ(2, frame.GetScreenBroadcastState());
    // A grant counts only from the user whose broadcast is being received, so bob's does nothing.
    frame.OnConfData(0, BOB, DM_SCREEN_CONTROL, &grant, 1);
    EXPECT_EQ(0, CountScreenCalls("EnableControl"));
    frame.OnConfData(0, DAVE, DM_SCREEN_CONTROL, &grant, 1);
    EXPECT_EQ(1, CountScreenCalls("EnableControl 1"));
    EXPECT_EQ(1, frame.m_pShareArea->GetControlGrant());

    // An all-zero notice is a stop; it only takes effect from the broadcaster.
    BuildScreenBroadcastNotice(0, 0, 0, notice);
    frame.OnConfData(0, BOB, DM_SCREEN_BROADCAST, notice, 8);
    EXPECT_EQ(2, frame.GetScreenBroadcastState()) << "an attendee cannot end another's broadcast";
    frame.OnConfData(0, DAVE, DM_SCREEN_BROADCAST, notice, 8);
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
}

TEST(FrameShareTest, RemoteControlAnswersCountOnlyFromTheUsersAskedAndEndsOnlyFromThePeer)
{
    FrameRoom room("", Script(0, true));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.RCLogin();
    CDlgRemoteControl& viewer = *frame.m_pRemoteControl;
    const uint16_t BOB = 24, DAVE = 40;
    uint8_t accept[5], refuse[5], end[5];
    // Answers are five bytes: 1 accepts and carries an access number, 0 refuses, 2 ends the
    // session.
    BuildRemoteControlAnswer(1, 0x1234, accept);
    BuildRemoteControlAnswer(0, 0, refuse);
    BuildRemoteControlAnswer(2, 0, end);
    const std::string strAccepted = Lang("IDS_ACCEPTREMOTEC"), strRefused = Lang("IDS_REFUSEREMOTEC");
    // Builds the status line a "%s" format gives for the name and checks that the room showed it.
    auto shown = [&](const std::string& strFormat, const char* pszName) {
        const size_t n = strFormat.find("%s");
        return room.HasStatus(strFormat.substr(0, n) + pszName + strFormat.substr(n + 2));
    };
    // The viewer logs in to see a peer's screen: at the assistance port, once per acceptance.
    auto viewerLogins = [] { return CountScreenCalls("Login 127.0.0.1 9005 "); };
    ScreenCalls().clear();

    // Nobody was asked: an acceptance or a refusal changes nothing.
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, accept, 5);
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, refuse, 5);
    EXPECT_EQ(0, viewer.GetControlState());
    EXPECT_EQ(0, viewerLogins());
    EXPECT_FALSE(shown(strAccepted, "bob"));
    EXPECT_FALSE(shown(strRefused, "bob"));

    // Bob is asked and refuses; a later acceptance from him is no longer awaited.
    frame.SendRemoteControlRequest(BOB, 1);
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, refuse, 5);
    EXPECT_TRUE(shown(strRefused, "bob"));
    // The refusal ended the wait, so this later acceptance is ignored.
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, accept, 5);
    EXPECT_EQ(0, viewer.GetControlState());

    // A withdrawn request awaits nothing either.
    frame.SendRemoteControlRequest(BOB, 1);
    // A request with 0 withdraws the one before it.
    frame.SendRemoteControlRequest(BOB, 0);
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, accept, 5);
    EXPECT_EQ(0, viewer.GetControlState());
    EXPECT_EQ(0, viewerLogins());

    // Asked again, bob accepts (from his second camera's id too): the viewer starts with his access number.
    frame.SendRemoteControlRequest(BOB, 1);
    // An answer from bob's id plus one is taken as bob's, and the peer is recorded as bob himself.
    frame.OnConfData(16, BOB + 1, DM_REMOTE_CONTROL_ANSWER, accept, 5);
    EXPECT_EQ(2, viewer.GetControlState());
    EXPECT_EQ(BOB, viewer.GetPeerUserId());
    EXPECT_EQ(1, viewerLogins());
    EXPECT_TRUE(shown(strAccepted, "bob"));
    // The user list's host reads the viewer's state, so it reports an active session now and none
    // after the end below.
    CUserListHostImpl listHost(frame);
    EXPECT_TRUE(listHost.IsRemoteControlActive());
    // His acceptance repeated while he sends does not start the viewer again.
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, accept, 5);
    EXPECT_EQ(1, viewerLogins());

    // Only the peer ends the session; the viewer then tells him it has stopped.
    frame.OnConfData(16, DAVE, DM_REMOTE_CONTROL_ANSWER, end, 5);
    EXPECT_EQ(2, viewer.GetControlState());
    room.m_pScript->ClearCommands();
    frame.OnConfData(16, BOB, DM_REMOTE_CONTROL_ANSWER, end, 5);
    EXPECT_EQ(0, viewer.GetControlState());
    EXPECT_TRUE(room.HasCommand("SendData target=24 code=268 data=00"));
    // Ending the session releases the viewer's screen object.
    EXPECT_EQ(nullptr, viewer.GetScreen());
    // The peer is kept after the session: the user list goes by the state (its request item comes back).
    EXPECT_EQ(BOB, viewer.GetPeerUserId());
    EXPECT_FALSE(listHost.IsRemoteControlActive());
}

TEST(FrameShareTest, AMediaShareIsAnnouncedOnlyWhenAFilePlaysAndStoppedOnlyBySharer)
{
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    room.m_pScript->ClearCommands();
    // Recorded so the cancelled choice below can be checked against it.
    const int nDisplay = frame.GetMainDisplay();

    // The engine the frame may have made after its login goes first; a playing one takes its place.
    frame.m_pMediaPlayer->DisconnectServer();
    SetFlumecastApi(&kPlayingEngine);
    // ConnectServer returns nonzero on success; the share below needs a connected engine.
    ASSERT_NE(0, frame.m_pMediaPlayer->ConnectServer("127.0.0.1", 8874, 16, 1, NULL));
    // No file chosen: nothing is sent and the main area stays.
    {
        // The hook answers the file dialog with no file; it ends with the block, so it cannot
        // answer the next dialog.
        ScopedModalHook hook(ChooseFile(""));
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_START_MEDIA, 0), 0);
    }
    EXPECT_EQ(0, CountSends(room));
    EXPECT_EQ(nDisplay, frame.GetMainDisplay());
    EXPECT_FALSE(frame.IsMediaShareOn());

    {
        ScopedModalHook hook(ChooseFile("C:\\media\\song.wav"));
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_START_MEDIA, 0), 0);
    }
    EXPECT_EQ(VideoLayout::DISPLAY_MEDIA, frame.GetMainDisplay());
    EXPECT_EQ(1, frame.m_bMediaShareState);
    // Code 266 carries the media notice and parameter 6 the running share.
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=266 data=0100100000000000"));
    EXPECT_TRUE(room.HasCommand("SetConfParam id=6 notify=0 data=10000000000001"));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_STARTMEDIA")));

    // The media server comes back while the file plays: announced again as a restart.
    room.m_pScript->ClearCommands();
    // State 4 is handled on a later message, so the test pumps until the reconnect status appears.
    frame.OnMediaServerState(4);
    PumpUntil([&] { return room.HasStatus(Lang("IDS_RECONNECTSUC")); }, SLOW_WORK_GUARD_MS);
    // The restart notice differs from the start's only in its first byte, 02 instead of 01.
    EXPECT_EQ(1, CountCommands(room, "SendData target=0 code=266 data=0200100000000000"));
    EXPECT_EQ(1, CountSends(room)) << "no parameter with the restart";

    room.m_pScript->ClearCommands();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_STOP_MEDIA, 0), 0);
    const std::vector<std::string> stopped = {"SendData target=0 code=266 data=0000000000000000",
                                              "SetConfParam id=6 notify=0 data=00000000000000"};
    EXPECT_EQ(stopped, room.Commands());
    EXPECT_EQ(0, frame.m_bMediaShareState);
    // Stopping the share stops the player exactly once.
    EXPECT_EQ(1, frame.m_pMediaPlayer->CountCalls("StopPlay"));

    // A receiver does not stop another's share.
    room.m_pScript->ClearCommands();
    // State 2 is a receiver's; StopMediaShare then sends nothing and leaves the state as it was.
    frame.m_bMediaShareState = 2;
    frame.StopMediaShare();
    EXPECT_EQ(0, CountSends(room));
    EXPECT_EQ(2, frame.m_bMediaShareState);
    frame.m_pMediaPlayer->DisconnectServer();
    // The engine pointer is global, so it is cleared so later tests do not keep the playing
    // engine.
    SetFlumecastApi(nullptr);
}

TEST(FrameShareTest, TheMediaServerLoginReceivesARunningShareOfAnotherUserOnly)
{
    // Each row opens a fresh room whose script sets conference parameter 6 before the media login.
    struct Row
    {
        const char* pszCase;
        const char* pszParam; // conference parameter 6
        bool bReceives;
    } rows[] = {
        {"bob shares", "param 6 18005000000001\n", true},
        {"the share is off", "param 6 18005000000000\n", false},
        {"the own share", "param 6 10005000000001\n", false},
        {"an unknown user", "param 6 30005000000001\n", false},
        {"no access number", "param 6 18000000000001\n", false},
        {"nobody", "", false},
    };
    // Against "bob shares", each other row changes one field: the last on/off byte, the leading
    // user (0x10 is own 16, 0x30 is 48, who is not a member; 0x18 is bob's 24) or the middle
    // access-number bytes.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        FrameRoom room("", Script(0, false) + row.pszParam);
        ASSERT_TRUE(room.Open());
        VMainFrame& frame = *room.m_pFrame;
        frame.m_pMediaPlayer->ClearCalls();
        // State 2 is a successful media login, which reads parameter 6 and may start receiving.
        frame.ApplyMediaServerState(2);
        EXPECT_TRUE(room.HasStatus(Lang("IDS_LOGINMEDIASUC")));
        EXPECT_EQ(row.bReceives ? 1 : 0, frame.m_pMediaPlayer->CountCalls("StartReceive 24"));
        // Receiving sets the share state to 2; every rejected row leaves it at 0.
        EXPECT_EQ(row.bReceives ? 2 : 0, frame.m_bMediaShareState);
    }
    FrameRoom room("", Script(0, false));
    ASSERT_TRUE(room.Open());
    const struct
    {
        int nState;
        const char* pszKey;
    } texts[] = {{1, "IDS_LOGINMEDIAFAILED"}, {3, "IDS_DISCONNECTMEDIA"}, {5, "IDS_STARTRECONNECT"},
                 {6, "IDS_RECONNECTFAILD"}};
    for (const auto& t : texts)
    {
        room.m_pFrame->ApplyMediaServerState(t.nState);
        EXPECT_TRUE(room.HasStatus(Lang(t.pszKey))) << t.nState;
    }
    // States 7 and 0 must add no status line, which counting the lines before and after shows.
    const size_t nLines = room.StatusLines().size();
    room.m_pFrame->ApplyMediaServerState(7);
    room.m_pFrame->ApplyMediaServerState(0);
    EXPECT_EQ(nLines, room.StatusLines().size()) << "other states do nothing";
}

TEST(FrameShareTest, CoBrowsingSendsItsAddressAndStopsWithStop)
{
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    room.m_pScript->ClearCommands();

    // No address yet: the flag and the text, nothing sent.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_START_WEBSHARE, 0), 0);
    EXPECT_TRUE(frame.IsWebShareOn());
    EXPECT_EQ(VideoLayout::DISPLAY_WEB, frame.GetMainDisplay());
    EXPECT_EQ(0, CountCommands(room, "SendData target=0 code=291"));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_STARTWEBSHARE")));

    // The sharing menu offers the stop while co-browsing is on.
    ToolbarMenuState state;
    // The toolbar host fills the menu state from the frame, so the sharing menu offers a stop only
    // while co-browsing is on.
    frame.GetToolbarHost()->GetMenuState(state);
    EXPECT_TRUE(state.bWebShareOn);

    frame.m_pWebFrame->SetAddress("http://a/");
    // With an address set, the start sends it in a code 291 message; SetWebShareUrl stores the
    // same bytes in parameter 272 with notify 0.
    EXPECT_TRUE(frame.StartWebShare());
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=291 data=687474703a2f2f612f0000"));
    frame.SetWebShareUrl("http://a/");
    EXPECT_TRUE(room.HasCommand("SetConfParam id=272 notify=0 data=687474703a2f2f612f0000"));

    // An open page that stopping blanks: its address edit empties.
    frame.m_pWebFrame->m_wndAddress.SetWindowText("http://127.0.0.1:9/");
    // Opens a page so that the stop below has one to stop and blank.
    frame.m_pWebFrame->OpenAddress();
    ASSERT_TRUE(frame.m_pWebFrame->GetActivePage() != nullptr);
    room.m_pScript->ClearCommands();
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_STOP_WEBSHARE, 0), 0);
    EXPECT_FALSE(frame.IsWebShareOn());
    EXPECT_EQ(VideoLayout::DISPLAY_DOCUMENTS, frame.GetMainDisplay());
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=291 data=73746f7000"));
    // The stop writes parameter 272 with notify 1, unlike the start's 0.
    EXPECT_TRUE(room.HasCommand("SetConfParam id=272 notify=1 data=73746f7000"));
    CString strEdit;
    frame.m_pWebFrame->m_wndAddress.GetWindowText(strEdit);
    EXPECT_STREQ("", strEdit) << "the page is stopped and blanked";
    EXPECT_TRUE(room.HasStatus(Lang("IDS_STOPWEBSHARE")));
    frame.GetToolbarHost()->GetMenuState(state);
    EXPECT_FALSE(state.bWebShareOn);

    room.m_pScript->ClearCommands();
    // Clearing the address writes parameter 272 once, with notify 1 and zero bytes only.
    frame.ClearWebShareUrl();
    ASSERT_EQ(1, CountSends(room));
    const std::string strPrefix = "SetConfParam id=272 notify=1 data=";
    ASSERT_EQ(1, CountCommands(room, strPrefix + "0000"));
    for (const std::string& c : room.Commands())
    {
        if (c.compare(0, strPrefix.size(), strPrefix) == 0)
        {
            // find_first_not_of returns npos when every character after the prefix is '0',
            // whatever the data's length.
            EXPECT_EQ(std::string::npos, c.find_first_not_of('0', strPrefix.size())) << "zeros only";
        }
    }
}

// The co-browsing frame's toolbar follows the main frame's own operator rule (free mode, the presenter or the
// chair); its address edit follows the main toolbar's (free mode or the presenter), so the chair alone steers
// the page but types no address.
TEST(FrameShareTest, TheCoBrowseToolbarIsForOperatorsAndItsAddressEditForFreeModeOrThePresenter)
{
    // Makes this client the chair: login type 0 and its own member line with type 0.
    const std::string strChair = "login type 0\nmember 16 me type=0\n";
    const std::string strPresenter = Script(2, false) + "login lead 2\n";
    struct Case
    {
        const char* pszWho;
        std::string strScript;
        BOOL bOperator;
        BOOL bAddress;
    } cases[] = {
        {"an attendee, free mode", kRoomScript, TRUE, TRUE},
        {"the presenter, free mode", strPresenter, TRUE, TRUE},
        {"the chair, free mode", kRoomScript + strChair, TRUE, TRUE},
        {"an attendee, chair-controlled", kRoomScript + std::string("login mode 1\n"), FALSE, FALSE},
        {"the presenter, chair-controlled", strPresenter + "login mode 1\n", TRUE, TRUE},
        {"the chair, chair-controlled", kRoomScript + strChair + "login mode 1\n", TRUE, FALSE},
    };
    // Every toolbar button is expected to follow the same operator rule.
    const UINT ids[] = {CWebFrame::ID_WEB_BACK, CWebFrame::ID_WEB_FORWARD, CWebFrame::ID_WEB_STOP,
                        CWebFrame::ID_WEB_REFRESH, CWebFrame::ID_WEB_GO};
    for (const Case& c : cases)
    {
        FrameRoom room("", c.strScript);
        ASSERT_TRUE(room.Open()) << c.pszWho;
        CTestFrame& frame = *room.m_pFrame;
        // m_nOperator -1 leaves the decision to the frame's rule, so IsOperator depends only on
        // the script.
        ASSERT_EQ(-1, frame.m_nOperator) << "the frame's own rule decides";
        EXPECT_EQ(c.bOperator, frame.IsOperator()) << c.pszWho;
        CWebFrame* pWeb = frame.m_pWebFrame;
        ASSERT_TRUE(pWeb != nullptr && pWeb->GetSafeHwnd() != NULL) << c.pszWho;

        // With wParam TRUE the toolbar runs its update handlers now and disables buttons that have
        // none, so the enabled states below are current.
        pWeb->m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        for (UINT nID : ids)
            EXPECT_EQ(c.bOperator, (BOOL)(pWeb->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, nID, 0) != 0))
                << c.pszWho << ", button " << nID;
        EXPECT_EQ(c.bAddress, (BOOL)(pWeb->m_wndAddress.IsWindowEnabled() != FALSE)) << c.pszWho;

        // Go itself: only an operator's opens a page.
        pWeb->m_wndAddress.SetWindowText("http://127.0.0.1:9/");
        // The click is sent directly, so even where the button is disabled it reaches the frame's
        // Go handler, which opens a page only for an operator.
        pWeb->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_GO, BN_CLICKED), 0);
        EXPECT_EQ(c.bOperator, (BOOL)(pWeb->GetActivePage() != nullptr)) << c.pszWho;
    }
}

TEST(FrameShareTest, TheLoginAddressIsKeptOnlyWhenAWebAddressEndsWithinItsBytes)
{
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    const std::string str127 = "http://x/" + std::string(127 - 9, 'a');
    const std::string str128 = str127 + "b";
    struct Case
    {
        std::string strBytes; // the parameter's first bytes, zero-padded to 128 (or 128 without a zero)
        // Only http or https addresses, in either case, are kept; stop, empty, file and javascript
        // addresses and an unterminated one leave the login address empty.
        std::string strKept;
    } cases[] = {
        {"http://co.example/page", "http://co.example/page"},
        {"HTTPS://co.example/", "HTTPS://co.example/"},
        {"stop", ""},
        {"", ""},
        {"file:///c:/windows/win.ini", ""},
        {"javascript:alert(1)", ""},
        {str127, str127},
        {str128, ""},
    };
    for (const Case& c : cases)
    {
        char bytes[128] = {0};
        // The buffer is zero-filled first and at most 128 bytes are copied, so str128 leaves no
        // terminating zero.
        memcpy(bytes, c.strBytes.data(), std::min<size_t>(c.strBytes.size(), sizeof(bytes)));
        frame.SetWebStartAddress(bytes);
        EXPECT_STREQ(c.strKept.c_str(), frame.GetLoginWebShareUrl()) << c.strBytes;
    }
}

// StartWebShare returns true even when the address is not sent; the code 291 count tells whether
// it was.
TEST(FrameShareTest, StartingCoBrowsingSendsOnlyAWebAddressThatFits)
{
    FrameRoom room("", Script(2, false));
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    struct Case
    {
        std::string strAddress;
        bool bSent;
    } cases[] = {
        {"http://a/", true},
        {"file:///c:/windows/win.ini", false},
        {"http://a/" + std::string(1023 - 9, 'x'), true},
        {"http://a/" + std::string(1024 - 9, 'x'), false},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so the count is this start's only.
        room.m_pScript->ClearCommands();
        frame.m_pWebFrame->SetAddress(c.strAddress.c_str());
        EXPECT_TRUE(frame.StartWebShare());
        EXPECT_EQ(c.bSent ? 1 : 0, CountCommands(room, "SendData target=0 code=291")) << c.strAddress.size();
    }
}
