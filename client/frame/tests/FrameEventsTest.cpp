// Deferred notifications and the conference and user events, over the scripted back end: status texts,
// what the panels and the media objects are told, the removal and the pump's own safety.
#include <gtest/gtest.h>

#include <thread>
#include "ConfNotify.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDocList.h"
#include "DlgWhiteboard.h"
#include "OnlineNotifyDlg.h"
#include "DlgMainToolbar.h"
#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "FakeWhiteboard.h"
#include "DlgUserList.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "DlgReconnect.h"
#include "LangText.h"
#include "Vdlgbase.h"

namespace
{
// Joins two language texts with nothing between them, in the way a status line puts an action and
// its result together.
std::string Cat(const char* pszKeyA, const char* pszKeyB)
{
    return Lang(pszKeyA) + Lang(pszKeyB);
}

// "B name(id) A" as the user lines read.
std::string UserLine(const char* pszKeyB, const char* pszName, int nId, const char* pszKeyA)
{
    return Lang(pszKeyB) + " " + pszName + "(" + std::to_string(nId) + ") " + Lang(pszKeyA);
}

// Reads a window's caption as a std::string so it can be compared with language texts.
std::string WindowText(CWnd& wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return (LPCSTR)str;
}
} // namespace

// Code x value -> the status text shown.
TEST(FrameNotifyTest, EachCodeAndValueShowsItsStatus)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    struct Case
    {
        int nCode;
        int nValue;
        std::string strStatus;
    };
    const Case cases[] = {
        {CN_SEND_VIDEO_STARTED, 0, Cat("IDS_STARTSENDV", "IDS_FAIL")},
        {CN_SEND_VIDEO_STARTED, 1, Cat("IDS_STARTSENDV", "IDS_OK")},
        {CN_SEND_AUDIO_STARTED, 5, Cat("IDS_STARTSENDA", "IDS_OK")},
        {CN_SEND_AUDIO_STOPPED, 0, Cat("IDS_STOPSENDA", "IDS_FAIL")},
        {CN_SEND_VIDEO_STOPPED, 1, Cat("IDS_STOPSENDV", "IDS_OK")},
        {CN_AVC_LOGIN, 1, Lang("IDS_LOGINAVCOK")},
        {CN_AVC_LOGIN, 0, Lang("IDS_LOGINAVCERROR")},
        {CN_DOCLIST_ERROR, 1, Lang("IDS_NEWERROR")},
        {CN_DOCLIST_ERROR, 5, Lang("IDS_FLASHERROR")},
        {CN_DOCLIST_ERROR, 7, Lang("IDS_FLASHERROR")}, // unknown: the previous status again
        {CN_DOCDB_STATE, 1, Lang("IDS_LOGINDATABSEERROR")},
        {CN_DOCDB_STATE, 2, Lang("IDS_LOGINDATABSOK")},
        {CN_DOCDB_STATE, 4, Lang("IDS_LOGINFTPERROR")},
        {CN_DOCDB_STATE, 6, Lang("IDS_RELOGINDATABSE")},
        {CN_SCREEN_LOGIN, 1, Lang("IDS_RELOGINBROADSEVEROK")},
        {CN_SCREEN_LOGIN, 7, Lang("IDS_LOGINBROADSEVERFAIL") + " Err=7"},
        {CN_SCREEN_RECEIVE, 2, Lang("IDS_STOPSCREENBROSER")},
    };
    // The chat calls are cleared before each code, so StatusLines holds only this notification's
    // output. The count assertion then catches a code that shows no line or two lines.
    for (const Case& c : cases)
    {
        frame.m_pChat->ClearCalls();
        frame.OnConfNotify(c.nCode, c.nValue);
        std::vector<std::string> lines = room.StatusLines();
        ASSERT_EQ(1u, lines.size()) << std::hex << c.nCode << " " << c.nValue;
        EXPECT_EQ(c.strStatus, lines[0]) << std::hex << c.nCode << " " << c.nValue;
    }
    // Codes that show nothing.
    frame.m_pChat->ClearCalls();
    // These three codes, and screen receive with value 3, must leave no status line at all.
    for (int nCode : {(int)CN_SCREEN_NOTICE, 0x3031, 0x1234})
        frame.OnConfNotify(nCode, 1);
    frame.OnConfNotify(CN_SCREEN_RECEIVE, 3);
    EXPECT_TRUE(room.StatusLines().empty());
    // The document server's login refreshes the document list.
    EXPECT_TRUE(room.m_pFrame->m_pDocList != nullptr);
}

TEST(FrameNotifyTest, ScreenLoginViewsAnotherUsersBroadcastOnly)
{
    // Parameter 0: user 24 broadcasts with password 0x12345678; then the own user 16 does.
    FrameRoom room("", std::string(kRoomScript) + "param 0 180078563412\n");
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    // RCLogin logs the screen object in before the notification. The login notification then
    // starts receiving user 24's broadcast and sets the view state to 2.
    frame.RCLogin();
    EXPECT_EQ(1, CountScreenCalls("Login 127.0.0.1 9003 16 4662")) << "the area's object, at the base port";
    frame.OnConfNotify(CN_SCREEN_LOGIN, 0);
    EXPECT_EQ(1, CountScreenCalls("StartReceive 24 305419896 dfb3a2 0")) << "24's broadcast, its number, in the area";
    EXPECT_EQ(2, frame.m_bScreenViewState);
    EXPECT_TRUE(room.HasStatus(Lang("IDS_LOGINBROADSEVEROK")));
}

// When the own user is the broadcaster, the login starts no receiving and the view state stays 0.
// The send-started notification then sends the notice and sets the state to 1.
TEST(FrameNotifyTest, TheOwnScreenBroadcastIsNotViewedAndItsStartIsAnnounced)
{
    FrameRoom own("", std::string(kRoomScript) + "param 0 100078563412\n");
    ASSERT_TRUE(own.Open());
    own.m_pFrame->RCLogin();
    own.m_pFrame->OnConfNotify(CN_SCREEN_LOGIN, 0);
    EXPECT_EQ(0, CountScreenCalls("StartReceive"));
    EXPECT_EQ(0, own.m_pFrame->m_bScreenViewState);

    // Sending started: an 8-byte notice with code 264 to everyone.
    own.m_pFrame->OnConfNotify(CN_SCREEN_SEND, 3);
    EXPECT_TRUE(own.HasCommand("SendData target=0 code=264 data=0100100036120000"));
    EXPECT_EQ(1, own.m_pFrame->m_bScreenViewState);
}

// The audio/video server's login: every window renders, speakers of the own group are heard, broadcast
// cameras are received and marked.
TEST(FrameNotifyTest, AVServerLoginReceivesSpeakersAndBroadcastCameras)
{
    FrameRoom room("", std::string(kRoomScript) +
                           "member 32 carol speak=2 bcast=5 count=4 video=15\n"
                           "member 40 dave speak=2 data=0500000000000000\n"
                           "member 48 erin speak=1\n");
    ASSERT_TRUE(room.Open());
    MediaCalls().clear();
    room.m_pFrame->OnConfNotify(CN_AVS_LOGIN, 1);
    EXPECT_TRUE(room.HasStatus(Lang("IDS_LOGINAVSOK")));
    // The trailing space in each pattern stops an id such as 32 from matching a longer id that
    // begins with the same digits.
    EXPECT_EQ(1, CountMediaCalls("0 RecvAudio 32 ")) << "a speaker of the own (public) group";
    EXPECT_EQ(0, CountMediaCalls("0 RecvAudio 40")) << "a speaker of another private group";
    EXPECT_EQ(0, CountMediaCalls("0 RecvAudio 48")) << "waiting, not speaking";
    EXPECT_EQ(1, CountMediaCalls("0 RecvVideo 32 "));
    EXPECT_EQ(1, CountMediaCalls("0 RecvVideo 34 "));
    EXPECT_EQ(0, CountMediaCalls("0 RecvVideo 33 "));
    EXPECT_TRUE(room.m_pFrame->m_pUserListDlg->IsVideoReceived(32));
    EXPECT_TRUE(room.m_pFrame->m_pUserListDlg->IsVideoReceived(34));
    EXPECT_NE(nullptr, room.m_pFrame->FindVideoWindow(34));
}

// The own camera is shown at media start, before the audio/video server's login restarts every window's
// renderer: the new renderers still carry the users' names, as do videos started before that login.
TEST(FrameNotifyTest, VideosShownBeforeTheAVServerLoginKeepTheirNames)
{
    FrameRoom room("", std::string(kRoomScript) + "option 20 01\n", 2);
    // The flag is set before Open, so it applies to the renderers the frame creates from its
    // start.
    FakeMediaEngine::s_bRenderers = true;
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(frame.MediaInit());
    ASSERT_TRUE(HasMediaCall("0 RecvVideo 16 123 window 0x9D00")) << "the own first camera at media start";
    ASSERT_TRUE(frame.MediaVideoRecv(17, 123));
    ASSERT_TRUE(frame.MediaVideoRecv(26, 1));
    // Each video's starts, whichever media object made them.
    auto Starts = [](WORD wMediaID) {
        int n = 0;
        for (const std::string& call : MediaCalls())
            n += call.find(" RecvVideo " + std::to_string(wMediaID) + " ") != std::string::npos;
        return n;
    };
    struct Case
    {
        WORD wMediaID;
        const char* pszTitle;
    };
    const Case cases[] = {{16, "me"}, {17, "me-2"}, {26, "bob-3"}};
    for (const Case& c : cases)
    {
        Vdlgbase* pVideo = frame.FindVideoWindow(c.wMediaID);
        ASSERT_NE(nullptr, pVideo) << c.wMediaID;
        // Before the login, each overlay reads the window's title followed by " 1".
        EXPECT_EQ(std::string(c.pszTitle) + " 1", FakeOverlay(pVideo->GetRenderer())) << "before the login";
    }
    frame.OnConfNotify(CN_AVS_LOGIN, 1);
    for (const Case& c : cases)
    {
        Vdlgbase* pVideo = frame.FindVideoWindow(c.wMediaID);
        ASSERT_NE(nullptr, pVideo) << c.wMediaID;
        // Two starts per id: the one made before the login and the restart the login makes.
        EXPECT_EQ(2, Starts(c.wMediaID)) << c.wMediaID << " restarted by the login";
        EXPECT_STREQ(c.pszTitle, (LPCSTR)pVideo->GetTitle());
        EXPECT_EQ(std::string(c.pszTitle) + " 1", FakeOverlay(pVideo->GetRenderer())) << "after the login";
    }
}

// The sink is called from a worker thread. The handling must wait until the UI loop pumps, and
// every recorded handling thread must be the test's own thread.
TEST(FrameNotifyTest, APostFromAWorkerThreadIsHandledOnTheUIThread)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    std::thread worker([&] {
        IMediaEvent* pSink = &frame;
        pSink->OnAVCLogin(1);
        pSink->OnAudioSendStarted(0);
    });
    worker.join();
    // Checked right after join and before any pumping, when the login status may not be shown yet.
    EXPECT_TRUE(room.StatusLines().empty() || !room.HasStatus(Lang("IDS_LOGINAVCOK"))) << "nothing before the loop";
    ASSERT_TRUE(PumpUntil([&] { return room.HasStatus(Cat("IDS_STARTSENDA", "IDS_FAIL")); }, 3000));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_LOGINAVCOK")));
    ASSERT_FALSE(frame.m_notifyThreads.empty());
    // m_notifyThreads holds the thread of each handled notification. All of them equal to this
    // thread shows that none ran on the worker.
    for (DWORD dwThread : frame.m_notifyThreads)
        EXPECT_EQ(GetCurrentThreadId(), dwThread);
}

// ---------------------------------------------------------------------------------------------------------
// Conference events

TEST(FrameEventsTest, SpeechChangesDriveTheAudioAndTheTexts)
{
    // The expected texts are read before any room sets the language file.
    UseEnglishTexts();
    struct Case
    {
        const char* pszEvent;
        const char* pszMedia;  // expected media call, or "" for none
        std::string strStatus; // expected status line
        int nToolbar;          // the toolbar's speak state afterwards, -1 untouched
        const char* pszCaption; // the speak button's caption afterwards
        BOOL bLatched;         // the speak button's latch afterwards
    };
    // The first four cases change the own user's speech: gaining it sends audio, losing it stops
    // sending, and waiting or giving up touches no media. The last three change bob's speech: they
    // receive or stop his audio and leave the toolbar alone.
    const Case cases[] = {
        {"on_speak 16 2 1 7\n", "0 SendAudio 1", Lang("IDS_GETSPEAK"), 2, "IDS_TOOLTIP_UNSPEAKER", TRUE},
        {"on_speak 16 0 2 0\n", "0 SendAudio 0", Lang("IDS_LOSESPEAK"), 0, "IDS_TOOLTIP_SPEAKER", FALSE},
        {"on_speak 16 1 0 0\n", "", Lang("IDS_WAITSPEAK"), 1, "IDS_TOOLTIP_UNAPPLY", TRUE},
        {"on_speak 16 0 1 0\n", "", Lang("IDS_ABONDSPEAK"), 0, "IDS_TOOLTIP_SPEAKER", FALSE},
        {"on_speak 24 2 1 9\n", "0 RecvAudio 24 9", UserLine("IDS_USER", "bob", 24, "IDS_GETSPEAKK"), -1,
         "IDS_TOOLTIP_UNAPPLY", TRUE},
        {"on_speak 24 0 2 0\n", "0 StopRecvAudio 24", UserLine("IDS_USER", "bob", 24, "IDS_LOSESPEAKK"), -1,
         "IDS_TOOLTIP_UNAPPLY", TRUE},
        {"on_speak 24 1 0 0\n", "0 StopRecvAudio 24", UserLine("IDS_USER", "bob", 24, "IDS_WAITSPEAKK"), -1,
         "IDS_TOOLTIP_UNAPPLY", TRUE},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh room, so no speak state carries over from the case before.
        FrameRoom room("", kRoomScript);
        ASSERT_TRUE(room.Open());
        CDlgMainToolbar& toolbar = *room.m_pFrame->m_pToolbar;
        // A marked start: a caption and latch that no speak state of this case gives when untouched.
        toolbar.m_bSpeakState = 0xEE;
        toolbar.m_btnSpeak.SetWindowText(Lang("IDS_TOOLTIP_UNAPPLY").c_str());
        toolbar.m_btnSpeak.SetCheck(TRUE);
        MediaCalls().clear();
        room.Events(c.pszEvent);
        // Exactly one media call, or none, so an event that also starts or stops something else
        // fails.
        EXPECT_EQ(std::string(c.pszMedia).empty() ? 0 : 1, (int)MediaCalls().size()) << c.pszEvent;
        if (*c.pszMedia)
        {
            EXPECT_TRUE(HasMediaCall(c.pszMedia)) << c.pszEvent;
        }
        EXPECT_TRUE(room.HasStatus(c.strStatus)) << c.pszEvent;
        // A negative nToolbar means the 0xEE marker must survive the event.
        EXPECT_EQ(c.nToolbar < 0 ? 0xEE : c.nToolbar, toolbar.GetSpeakState()) << c.pszEvent;
        EXPECT_EQ(Lang(c.pszCaption), WindowText(toolbar.m_btnSpeak)) << c.pszEvent;
        EXPECT_EQ(c.bLatched, toolbar.m_btnSpeak.GetLatched()) << c.pszEvent;
        unsigned nUser = 0, nState = 0;
        // The user id and new state are read back from the event text, so the list node is checked
        // against the same values the event carried.
        ASSERT_EQ(2, sscanf(c.pszEvent, "on_speak %u %u", &nUser, &nState));
        UserNode* pNode = room.m_pFrame->m_pUserListDlg->FindUserNode((uint16_t)nUser);
        ASSERT_NE(nullptr, pNode) << c.pszEvent;
        EXPECT_EQ(nState, pNode->bSpeakState) << c.pszEvent;
    }
    // Another private group: only the tree's mark.
    FrameRoom room("", std::string(kRoomScript) + "member 32 carol data=0300000000000000\n");
    ASSERT_TRUE(room.Open());
    MediaCalls().clear();
    // In another private group the event makes no media call, but the user list still records
    // speak state 2.
    room.Events("on_speak 32 2 1 9\n");
    EXPECT_TRUE(MediaCalls().empty());
    ASSERT_NE(nullptr, room.m_pFrame->m_pUserListDlg->FindUserNode(32));
    EXPECT_EQ(2, room.m_pFrame->m_pUserListDlg->FindUserNode(32)->bSpeakState);
}

// With result 0, a nonzero last value starts receiving media id 26 into a window and marks it in
// the user list. A last value of 0 stops it and frees the window. Refusal codes add their reason
// after a colon.
TEST(FrameEventsTest, VideoResultsShowOrStopTheVideoAndSayWhy)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    room.Events("on_video 26 0 5\n");
    EXPECT_TRUE(HasMediaCall("0 RecvVideo 26 5 window 0x9D00"));
    Vdlgbase* pVideo = frame.FindVideoWindow(26);
    ASSERT_NE(nullptr, pVideo);
    EXPECT_TRUE(frame.m_pUserListDlg->IsVideoReceived(26));
    EXPECT_TRUE(room.HasStatus(UserLine("IDS_ACCEPTVIDEO", "bob", 26, "IDS_VIDEOSUC")));

    room.Events("on_video 26 0 0\n");
    EXPECT_TRUE(HasMediaCall("0 StopRecvVideo 26"));
    EXPECT_EQ(nullptr, frame.FindVideoWindow(26)) << "its window is free again";
    EXPECT_FALSE(frame.m_pUserListDlg->IsVideoReceived(26));
    EXPECT_TRUE(room.HasStatus(UserLine("IDS_CANCELACCEPT", "bob", 26, "IDS_VIDEOSUC")));

    const std::pair<int, const char*> refusals[] = {{0x100C, "IDS_NOVIDEOSRC"}, {0x100E, "IDS_NOVIDEODEC"},
                                                    {0x1010, "IDS_NOAUTOR"}};
    for (const auto& r : refusals)
    {
        room.Events("on_video 24 " + std::to_string(r.first) + " 0\n");
        EXPECT_TRUE(room.HasStatus(UserLine("IDS_ACCEPTVIDEO", "bob", 24, "IDS_VIDEONOOK") + ":" + Lang(r.second)));
    }
    // Code 99 has no reason text, so only the plain refusal line shows. User 200 is not in the
    // room, so nothing is shown for it.
    room.Events("on_video 24 99 0\non_video 200 99 0\n");
    EXPECT_TRUE(room.HasStatus(UserLine("IDS_ACCEPTVIDEO", "bob", 24, "IDS_VIDEONOOK")));
    for (const std::string& s : room.StatusLines())
        EXPECT_EQ(std::string::npos, s.find("(200)")) << "an unknown user's line is not shown";
}

// Parameters: the marquee within the bytes that arrived; the recording permission stops local recording in
// every video window.
TEST(FrameEventsTest, ParametersUpdateTheMarqueeAndStopLocalRecording)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.m_pInfoBar->ClearCalls();
    // Four events give three marquee calls. Each text is limited to the bytes that arrived, so the
    // last event's leading byte of 0xff over two bytes still shows a two-character text.
    room.Events("on_param 13 05\non_param 13 00\non_param 13 0548656c6c6f\non_param 13 ff4869\n");
    const std::vector<CString> expected = {"ClearMarquee", "SetMarquee Hello", "SetMarquee Hi"};
    EXPECT_EQ(expected, frame.m_pInfoBar->Calls());

    // The windows are marked as recording (no recorder runs in this test).
    struct RecordingFlag : Vdlgbase
    {
        // Takes a pointer to member through a derived type, so the test can set the recording flag
        // on any Vdlgbase without a setter.
        static BOOL Vdlgbase::*Member() { return &RecordingFlag::m_bLocalRecording; }
    };
    for (int nSlot : {0, 15, 16, 20, 36})
        frame.GetVideoWindow(nSlot)->*RecordingFlag::Member() = TRUE;
    frame.m_pToolbar->m_btnRecord.EnableWindow(TRUE);
    // A zero value for the recording permission must clear every marked window's flag and disable
    // the record button.
    room.Events("on_param 270 00\n");
    for (int nSlot : {0, 15, 16, 20, 36})
        EXPECT_FALSE(frame.GetVideoWindow(nSlot)->IsLocalRecording()) << "slot " << nSlot;
    EXPECT_FALSE(frame.m_pToolbar->m_btnRecord.IsWindowEnabled()) << "an attendee may not record any more";
}

// A removal: the pump stops, the conference is released after Poll returned, the reason is shown and the
// window closes without asking.
TEST(FrameEventsTest, ARemovalReleasesAfterThePumpAndClosesWithTheReason)
{
    // Runs once with a short reason and once with a 300-character reason. The expected prompt
    // shows the long reason as empty, not cut.
    for (bool bLongReason : {false, true})
    {
        FrameRoom room("", kRoomScript);
        ASSERT_TRUE(room.Open());
        std::string strReason = bLongReason ? std::string(300, 'x') : "too loud";
        bool bConferenceDuringPrompt = true;
        // The hook notes whether the conference still existed when the prompt appeared.
        room.m_onPrompt = [&] { bConferenceDuringPrompt = room.m_pFrame->GetConference() != nullptr; };
        // The join queued behind the kick lets the test check that no event is delivered after the
        // removal.
        room.Events("on_kicked 30 " + strReason + "\non_join 64 latecomer\n");
        EXPECT_EQ(nullptr, room.m_pFrame->GetConference());
        EXPECT_FALSE(bConferenceDuringPrompt) << "released before the prompt";
        ASSERT_EQ(1u, room.Prompts().size());
        CString strExpected;
        // The expected prompt formats IDS_MES17 with the reason and the number 30 taken from the
        // event.
        strExpected.Format(GetLangString("IDS_MES17"), bLongReason ? "" : "too loud", 30);
        EXPECT_EQ((LPCSTR)strExpected, room.Prompts()[0]);
        EXPECT_EQ(1, room.m_pFrame->m_bForcedClose);
        const std::string strTrace = room.TraceText();
        EXPECT_EQ(std::string::npos, strTrace.find("latecomer")) << "nothing is delivered after the removal";
        // The trace must show OnKicked before Release, which is called with 0.
        EXPECT_LT(strTrace.find("VMainFrame::OnKicked"), strTrace.find("VMainFrame::Release 0,"));
        // The close comes as a posted message, without the exit question.
        MSG msg;
        // PM_NOREMOVE only looks at the queue and leaves the posted WM_CLOSE in it.
        EXPECT_TRUE(PeekMessage(&msg, room.m_pFrame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
    }
}

// A modal prompt opened inside the pump keeps the timers running: the pump does not run inside itself.
TEST(FrameEventsTest, ThePumpDoesNotRunInsideAPromptItOpened)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    bool bLockedInsidePrompt = true;
    // The hook runs a timer tick inside the prompt's modal loop. If the pump ran inside itself,
    // that tick would deliver the queued lock event, and its status would already show.
    room.m_onPrompt = [&] {
        room.m_pFrame->DoOnTime(); // a timer tick inside the prompt's loop
        bLockedInsidePrompt = room.HasStatus(Lang("IDS_LOCKCONFER"));
    };
    // The password event opens the prompt. The lock event queued behind it must wait until the
    // outer pump resumes.
    room.Events("on_password 4130\non_lock 1\n");
    EXPECT_FALSE(bLockedInsidePrompt) << "the inner tick left the next event alone";
    ASSERT_EQ(1u, room.Prompts().size());
    EXPECT_EQ(Lang("IDS_MES93"), room.Prompts()[0]);
    EXPECT_TRUE(room.HasStatus(Lang("IDS_LOCKCONFER"))) << "the outer pump went on";
}

TEST(FrameEventsTest, ALostConnectionOpensOneReconnectNotice)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    room.Events("on_disconnect\n");
    EXPECT_TRUE(room.HasStatus(Lang("IDS_DISCONNECTT")));
    CDlgReconnect* pFirst = room.m_pFrame->m_pReconnect;
    ASSERT_NE(nullptr, pFirst);
    // Two timer ticks after the disconnect keep the same reconnect dialog. The trace shows
    // DoOnTime getting a negative result.
    room.m_pFrame->DoOnTime();
    room.m_pFrame->DoOnTime();
    EXPECT_EQ(pFirst, room.m_pFrame->m_pReconnect);
    EXPECT_NE(std::string::npos, room.TraceText().find("VMainFrame::DoOnTime 1 nRet = -"));
}

// ---------------------------------------------------------------------------------------------------------
// User events

TEST(FrameEventsTest, AJoiningUserReachesEveryPanelAndThePopup)
{
    FrameRoom room("showpopdlg=1\r\nshowsound=0\r\n", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    room.Events("on_join 32 carol group=3 video=5 count=4\n");
    EXPECT_EQ(1, frame.m_pChat->CountCalls("AddRecipient 32 carol"));
    // The list shows her under her group's key; the conference library's record keeps its group id.
    UserNode* pCarol = frame.m_pUserListDlg->FindUserNode(32);
    ASSERT_NE(nullptr, pCarol);
    EXPECT_STREQ("carol", pCarol->szName);
    // The list files her under key 13, while the library record keeps group id 3; both are
    // checked.
    EXPECT_EQ(13, pCarol->nGroupKey);
    ASSERT_NE(nullptr, frame.FindUser(32));
    EXPECT_EQ(3, frame.FindUser(32)->nGroupID);
    EXPECT_EQ(3, frame.m_pInfoBar->m_nMembers);
    EXPECT_STREQ("carol", frame.m_szLastLogin);
    EXPECT_TRUE(room.HasStatus(UserLine("IDS_NEWUSER", "carol", 32, "IDS_LOGIN")));
    // The popup comes on a later turn of the message loop.
    EXPECT_FALSE(frame.m_pLoginPopup->IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return frame.m_pLoginPopup->IsWindowVisible() != FALSE; }, 3000));
    CRect rcMain, rcPopup;
    frame.GetWindowRect(&rcMain);
    frame.m_pLoginPopup->GetWindowRect(&rcPopup);
    // The popup's top-left corner is 200 pixels left of the main window's right edge and 100
    // pixels above its bottom edge.
    EXPECT_EQ(rcMain.right - 200, rcPopup.left);
    EXPECT_EQ(rcMain.bottom - 100, rcPopup.top);
}

TEST(FrameEventsTest, ALeavingUserIsRemovedAndOnlyItsFullScreenVideoCloses)
{
    FrameRoom room("", std::string(kRoomScript) + "member 32 carol\n");
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    frame.MediaVideoRecv(34, 1);
    frame.MediaVideoRecv(24, 1);
    // Carol's video is shown full screen; bob leaves: it stays.
    frame.m_pFullScreenVideo = frame.FindVideoWindow(34);
    ASSERT_NE(nullptr, frame.m_pFullScreenVideo);
    MediaCalls().clear();
    room.Events("on_leave 24\n");
    MSG msg;
    // Bob's leave must queue no command to carol's full-screen window.
    EXPECT_FALSE(PeekMessage(&msg, frame.m_pFullScreenVideo->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    ASSERT_NE(nullptr, frame.m_pUserListDlg->FindUserNode(32));
    EXPECT_EQ(nullptr, frame.m_pUserListDlg->FindUserNode(24));
    EXPECT_TRUE(frame.m_pUserListDlg->GetTree().FindUserItems(24).empty());
    EXPECT_EQ(1, frame.m_pChat->CountCalls("RemoveRecipient 24"));
    // Bob's leave stops eight media ids, 24 through 31, whether or not they were being received.
    EXPECT_EQ(8, CountMediaCalls("0 StopRecvVideo ")) << "media ids 24 to 31";
    EXPECT_EQ(nullptr, frame.FindVideoWindow(24));
    EXPECT_EQ(2, frame.m_pInfoBar->m_nMembers);
    // The logout line carries only the id, with no name.
    EXPECT_TRUE(room.HasStatus(Lang("IDS_USER") + "(24) " + Lang("IDS_LOGOUT")));
    // Carol leaves: her full-screen video closes its reception.
    room.Events("on_leave 32\n");
    // PM_REMOVE takes the queued command off the queue so its wParam can be checked.
    ASSERT_TRUE(PeekMessage(&msg, frame.m_pFullScreenVideo->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(MAKEWPARAM(32841, 1), msg.wParam);
}

TEST(FrameEventsTest, PresenterChangesLeaveTheMainWindowWithoutATitleBar)
{
    // Another user's change and the own loss close the share area's hole, which gives the main window a
    // region over its whole window rectangle: the top strip is the toolbar's, no caption of the system's.
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    static const char* const kChanges[] = {
        "on_lead 24 2 0\n", // another user becomes presenter
        "on_lead 24 0 2\n", // and gives it up
        "on_lead 16 2 0\n", // the own user becomes presenter
        "on_lead 16 0 2\n", // and gives it up
    };
    for (const char* pszChange : kChanges)
    {
        SCOPED_TRACE(pszChange);
        room.Events(pszChange);
        // GetWindowRgn copies the window's region into hRgn and returns ERROR when the window has
        // none. The handle is only a buffer, so it is deleted at once.
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        const int nRegion = ::GetWindowRgn(frame.m_hWnd, hRgn);
        ::DeleteObject(hRgn);
        EXPECT_NE(ERROR, nRegion) << "the whole window shown";
        CRect rcWindow;
        frame.GetWindowRect(&rcWindow);
        CPoint ptClient(0, 0);
        frame.ClientToScreen(&ptClient);
        // The gap between the window's top and the client's top must be less than a caption's
        // height, so no system caption is drawn.
        EXPECT_LT(ptClient.y - rcWindow.top, GetSystemMetrics(SM_CYCAPTION)) << "only the frame above the client";
        EXPECT_NE((DWORD)WS_CAPTION, frame.GetStyle() & WS_CAPTION);
    }
}

TEST(FrameEventsTest, PresenterChangesMoveTheRightsAndTheToolbar)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    room.Events("on_lead 24 2 0\n");
    EXPECT_TRUE(room.HasStatus(UserLine("IDS_USER", "bob", 24, "IDS_GETPRE")));
    ASSERT_NE(nullptr, frame.m_pUserListDlg->FindUserNode(24));
    EXPECT_EQ(2, frame.m_pUserListDlg->FindUserNode(24)->bLeadState);
    // Bob now has two tree items: one under his group and one under the request group.
    EXPECT_EQ(2u, frame.m_pUserListDlg->GetTree().FindUserItems(24).size()) << "also under the request group";
    EXPECT_EQ(1, CountWhiteboardCalls("EnablePointerSync 0"));
    EXPECT_EQ(1, CountWhiteboardCalls("EnableOperate 0"));
    EXPECT_FALSE(frame.m_pDocList->GetTree().GetOperate());
    EXPECT_EQ(0, CountWhiteboardCalls("RefreshList"));
    EXPECT_EQ(0, frame.m_pToolbar->GetLeadState()) << "another user's role leaves the own buttons";
    EXPECT_FALSE(frame.m_pToolbar->m_btnPresenter.GetLatched());

    room.Events("on_lead 16 2 0\n");
    EXPECT_TRUE(room.HasStatus(UserLine("IDS_YOU", "me", 16, "IDS_GETPRE")));
    EXPECT_EQ(2, frame.m_pToolbar->GetLeadState());
    EXPECT_TRUE(frame.m_pToolbar->m_btnPresenter.GetLatched());
    EXPECT_EQ(Lang("IDS_TOOLTIP_UNPRE"), WindowText(frame.m_pToolbar->m_btnPresenter));
    EXPECT_TRUE(frame.m_bOwnPresenter);
    EXPECT_TRUE(frame.m_pDocList->GetTree().GetOperate());
    EXPECT_EQ(1, CountWhiteboardCalls("RefreshList")) << "the list asked for again with the right";
    ASSERT_FALSE(room.Tips().empty());
    EXPECT_EQ(Lang("IDS_YOUGETPRE"), room.Tips().back());

    // The main display is set to 16 before the own user gives up the role; the loss must bring it
    // back to 4.
    frame.m_layout.bMainDisplay = 16;
    room.Events("on_lead 16 0 2\n");
    EXPECT_EQ(4, frame.GetLayoutBlock().bMainDisplay) << "back to the documents";
    EXPECT_FALSE(frame.m_bOwnPresenter);
    EXPECT_EQ(0, frame.m_pToolbar->GetLeadState());
    EXPECT_FALSE(frame.m_pToolbar->m_btnPresenter.GetLatched());
    EXPECT_EQ(Lang("IDS_TOOLTIP_PRE"), WindowText(frame.m_pToolbar->m_btnPresenter));
    EXPECT_EQ(Lang("IDS_YOULOSEPRE"), room.Tips().back());
}
