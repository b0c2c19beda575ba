// Reconnection of the main frame: over the scripted room (the order of teardown and rebuild, the media
// log-ins, the threads that use the conference object, shares that do not come back, a notice that cannot
// run, everything the user can reach while the relogin runs, in the main window and in the windows opened
// before the loss, a release that waits for the attempt under way) and two frames on the
// stand-in conference server (a dropped client comes back with its roles; a stopped server is tried until
// it runs again; the notice's button leaves without the exit question).
#include <gtest/gtest.h>

#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "ChildPlace.h"
#include "DlgChat.h"
#include "DlgFileTransfer.h"
#include "DlgFullScreenBar.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgPassword.h"
#include "DlgReconnect.h"
#include "DlgRemoteControl.h"
#include "DlgSelectReceiver.h"
#include "DlgShareArea.h"
#include "ConfNotify.h"
#include "FakeGlasscastScreen.h"
#include "FakeWhiteboard.h"
#include "HookKeys.h"
#include "IWBFrame.h"
#include "MessagePump.h"
#include "PlayingMediaEngine.h"
#include "ReloginFixture.h"
#include "ScriptedMoothub.h"
#include "ToolbarIds.h"
#include "TwoClientRoom.h"
#include "Vdlgbase.h"
#include "VotePayloads.h"

namespace
{
// Where each text is found in the trace, in order; npos for one that is missing or out of order.
bool InOrder(const std::string& strTrace, const std::vector<std::string>& steps, std::string* pstrMissing)
{
    size_t nAt = 0;
    for (const std::string& strStep : steps)
    {
        const size_t n = strTrace.find(strStep, nAt);
        if (n == std::string::npos)
        {
            *pstrMissing = strStep;
            return false;
        }
        nAt = n + strStep.size();
    }
    return true;
}

bool HasStatus(VMainFrame& frame, const std::string& strText)
{
    return frame.m_pChat != nullptr && frame.m_pChat->CountCalls(("AddSystemMessage " + strText).c_str()) > 0;
}
} // namespace

TEST(FrameReconnectTest, TheLostConferenceIsTornDownAndRebuiltInOrderWithTheRolesAppliedForAgain)
{
    // The test's stream engine stays until the frame is gone.
    struct ResetEngine
    {
        ~ResetEngine() { SetFlumecastApi(nullptr); }
    } resetEngine;
    FrameRoom room("", PresenterScript(), 3);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    frame.UpdateDevice(7, 1, 3, 0, 1, 0);
    // A screen broadcast and a media share run; the user holds the chair (with its password), the presenter
    // role and the right to speak.
    ASSERT_TRUE(frame.StartScreenBroadcast());
    frame.m_pMediaPlayer->DisconnectServer();
    SetFlumecastApi(&kPlayingEngine);
    ASSERT_NE(0, frame.m_pMediaPlayer->ConnectServer("127.0.0.1", 8874, 16, 1, NULL));
    {
        ScopedModalHook hook(ChooseFile("C:\\media\\song.wav"));
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_START_MEDIA, 0), 0);
    }
    ASSERT_TRUE(frame.IsMediaShareOn());
    ASSERT_TRUE(frame.MediaVideoRecv(24, 1));
    ASSERT_NE(nullptr, frame.FindVideoWindow(24)) << "bob's video shows";
    frame.m_strChairPassword = "chairpw";
    frame.m_bOwnPresenter = TRUE;
    frame.m_bOwnSpeaking = TRUE;
    const DWORD dwWindowThread = GetCurrentThreadId();
    room.m_pScript->ClearCommands();
    const size_t nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
    MediaCalls().clear();

    room.Events("on_disconnect\n");
    ASSERT_NE(nullptr, frame.m_pReconnect) << "the notice opened";
    EXPECT_TRUE(frame.m_pReconnect->IsWindowVisible());
    ASSERT_TRUE(Reconnected(frame));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_RELOGININGOK")));

    // The conference object's commands: the shares' ends around the logout, one login, the rebuild's device
    // report, then the roles in the order chair, presenter, speech.
    const std::vector<std::string> commands = room.Commands();
    std::vector<std::string> names;
    for (const std::string& s : commands)
        names.push_back(s.substr(0, s.find(' ')));
    const std::vector<std::string> kHead = {"SendData", "SetConfParam", "LogOutConf",
                                            "SendData", "SetConfParam", "Login"};
    ASSERT_GE(names.size(), kHead.size());
    EXPECT_EQ(kHead, std::vector<std::string>(names.begin(), names.begin() + (long)kHead.size()));
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "Login"));
    const auto itUpdate = std::find(names.begin(), names.end(), "UpdateDevice");
    ASSERT_NE(names.end(), itUpdate);
    EXPECT_EQ("UpdateDevice audio=1 video=7 videocount=3 videoindex=0 audiocount=1 audioindex=0",
              commands[size_t(itUpdate - names.begin())])
        << "the six device bytes kept";
    const auto itChair = std::find(names.begin(), names.end(), "ObtainChair");
    ASSERT_LE(3, names.end() - itChair);
    EXPECT_EQ((std::vector<std::string>{"ObtainChair", "ObtainLeading", "RequestSpeak"}),
              std::vector<std::string>(itChair, itChair + 3));
    EXPECT_EQ(std::string::npos, room.TraceText().find("chairpw"))
        << "the chair password stays out of the log";

    // The teardown's and the rebuild's steps as the trace shows them.
    std::string strMissing;
    EXPECT_TRUE(InOrder(room.TraceText(),
                        {"TearDownConf begin", "LogOutConf begin", "CDlgWhiteboard(131) Logout",
                         "CDlgMediaPlayer(353) DisconnectServer", "CDlgRemoteControl::StopControl",
                         "TearDownConf end", "ReconnectConf RCLogin Begin", "ReconnectConf WBLogin Begin",
                         "CDlgWhiteboard(131) Login", "ReconnectConf WBLogin Begin",
                         "CDlgMediaPlayer(353) ConnectServer", "ObtainChair  ConfPWS= ***", "ObtainLeading",
                         "RequestSpeek"},
                        &strMissing))
        << strMissing;
    for (int i = 0; i < VDlgMain::VIDEO_COUNT; i++)
        EXPECT_EQ(0, frame.GetVideoWindow(i)->GetMediaId()) << i;

    // Media: every object left its server; object 0 logged in twice, the cameras 1 and 2 once, each
    // followed by its transport.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(1, CountMediaCalls(std::to_string(i) + " DisconnectAVServer")) << i;
    std::vector<std::string> logins;
    for (const std::string& s : MediaCalls())
        if (s.find("ConnectAVServer") != std::string::npos || s.find("SetUseTcp") != std::string::npos)
            logins.push_back(s);
    const std::vector<std::string> kLogins = {"0 ConnectAVServer 16 127.0.0.1:9001", "0 SetUseTcp 0",
                                              "1 ConnectAVServer 17 127.0.0.1:9001", "1 SetUseTcp 0",
                                              "2 ConnectAVServer 18 127.0.0.1:9001", "2 SetUseTcp 0",
                                              "0 ConnectAVServer 16 127.0.0.1:9001", "0 SetUseTcp 0"};
    EXPECT_EQ(kLogins, logins);

    // Nothing that ran before comes back by itself.
    EXPECT_EQ(0, frame.GetScreenBroadcastState());
    EXPECT_FALSE(frame.IsMediaShareOn());

    // Only the login (with what it sends itself) ran on another thread, and no Poll came between the loss
    // and the end of the rebuild.
    const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
    auto find = [&](const char* pszName) {
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            if (calls[i].strName == pszName)
                return i;
        return calls.size();
    };
    const size_t nLogout = find("LogOutConf"), nLogin = find("Login"), nUpdate = find("UpdateDevice"),
                 nChair = find("ObtainChair");
    ASSERT_TRUE(nLogout < nLogin && nLogin < nUpdate && nUpdate < nChair && nChair < calls.size());
    for (size_t i = nCallsBefore; i <= nChair; i++)
    {
        SCOPED_TRACE(calls[i].strName + " " + std::to_string(i));
        if (i > nLogout)
        {
            EXPECT_NE("Poll", calls[i].strName) << "the pump left the object alone";
        }
        EXPECT_EQ(i >= nLogin && i < nUpdate, calls[i].dwThread != dwWindowThread);
    }
}

namespace
{
HANDLE WINAPI NoThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
}
} // namespace

TEST(FrameReconnectTest, ANoticeThatCannotRunLeavesThePumpToTryAgain)
{
    // The notice's window cannot be made (no dialog template is found), or its relogin thread cannot start,
    // while the loss is pumped.
    const struct
    {
        const char* pszWhat;
        std::function<void()> spoil;
        std::function<void()> mend;
        const char* pszTrace;
    } kCases[] = {
        {"no window", [] { AfxSetResourceHandle(GetModuleHandleA("kernel32.dll")); }, [] {},
         "the reconnect notice could not be shown"},
        {"no thread", [] { CDlgReconnect::s_pfnStartThread = NoThread; },
         [] { CDlgReconnect::s_pfnStartThread = CreateThread; }, "the relogin thread could not start"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszWhat);
        FrameRoom room("", kRoomScript);
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        const HINSTANCE hResources = AfxGetResourceHandle();
        c.spoil();
        room.Events("on_disconnect\n");
        c.mend();
        AfxSetResourceHandle(hResources);
        EXPECT_NE(std::string::npos, room.TraceText().find(c.pszTrace));
        EXPECT_NE(std::string::npos, room.TraceText().find("the reconnect notice could not be shown"));
        EXPECT_EQ(nullptr, frame.m_pReconnect);
        EXPECT_FALSE(frame.IsRelogging()) << "the pump is not left stopped";
        // The menu commands are not held back.
        frame.SendMessage(WM_COMMAND, ID_TB_APPLY_SPEAK, 0);
        EXPECT_EQ(std::string::npos, room.TraceText().find("held back while the conference is restored"));
        // The next turn of the pump finds the connection still lost and opens the notice, which reconnects.
        frame.DoOnTime();
        ASSERT_NE(nullptr, frame.m_pReconnect);
        ASSERT_TRUE(Reconnected(frame));
        EXPECT_TRUE(room.HasStatus(Lang("IDS_RELOGININGOK")));
    }
}

TEST(FrameReconnectTest, WhileTheReloginRunsTheWindowsLeaveTheSessionAloneAndGoOnAfterwards)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    frame.ShowWindow(SW_SHOW);
    frame.m_strRecordPath = room.m_dir.File("rec").c_str();
    frame.m_strVotePath = room.m_dir.File("vote").c_str();
    VoteInfo vote;
    vote.dwSponsor = 16;
    vote.strTitle = "Lunch";
    vote.bRltVisible = 0;
    vote.bVoteType = 1;
    vote.dwVoteTime = 30;
    vote.options = {"Rice", "Noodles"};
    frame.BeginSponsoredVote(vote);
    ASSERT_TRUE(frame.m_vote.IsOpen());
    CDlgChat& chat = *frame.m_pChat;
    chat.m_recipients.SetCurSel(0);
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    auto click = [&toolbar](CWnd& button) {
        toolbar.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)button.m_hWnd);
    };

    // The server refuses the logins until the test lets it take one.
    frame.m_dwReloginRetryMs = 20;
    room.Events("result Login 0x1002\non_disconnect\n");
    ASSERT_NE(nullptr, frame.m_pReconnect);
    ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect->GetAttempts() >= 2; }));
    const DWORD dwWindowThread = GetCurrentThreadId();
    const struct
    {
        const char* pszWhat;
        std::function<void()> act;
    } held[] = {
        {"a menu command", [&] { frame.SendMessage(WM_COMMAND, ID_TB_APPLY_SPEAK, 0); }},
        {"the speak button", [&] { click(toolbar.m_btnSpeak); }},
        {"a chat line", [&] {
             chat.m_input.SetWindowText("held line");
             chat.OnSend();
         }},
        {"the record button", [&] { click(toolbar.m_btnRecord); }},
        {"the vote's timer", [&] { frame.VMainFrame::OnVoteTimeout(); }},
    };
    for (const auto& h : held)
    {
        const size_t nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
        h.act();
        PumpFor(50);
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            EXPECT_NE(dwWindowThread, calls[i].dwThread) << h.pszWhat << ": " << calls[i].strName;
    }
    CString strInput;
    chat.m_input.GetWindowText(strInput);
    EXPECT_STREQ("held line", strInput) << "the line waits in the input";
    EXPECT_FALSE(frame.IsRecording());
    EXPECT_TRUE(frame.m_vote.IsOpen()) << "the result waits for the conference";
    EXPECT_TRUE(frame.IsRelogging());

    // Once the server takes the login, the same steps reach it again.
    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
    room.m_pScript->ClearCommands();
    frame.SendMessage(WM_COMMAND, ID_TB_APPLY_SPEAK, 0);
    EXPECT_TRUE(room.HasCommand("RequestSpeak"));
    chat.OnSend();
    EXPECT_TRUE(room.HasCommand("SendData"));
    frame.VMainFrame::OnVoteTimeout();
    EXPECT_FALSE(frame.m_vote.IsOpen());
    click(toolbar.m_btnRecord);
    EXPECT_TRUE(frame.IsRecording());
    frame.StopRecordConf();
}

namespace
{
// Every command id of the menu and its submenus.
void CollectMenuIds(HMENU hMenu, std::vector<UINT>& ids)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    {
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            CollectMenuIds(hSub, ids);
        else if ((::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_SEPARATOR) == 0 && ::GetMenuItemID(hMenu, i) != 0)
            ids.push_back(::GetMenuItemID(hMenu, i));
    }
}

// Every id the toolbar's menus carry with every option on, for an attendee and for a chair.
std::vector<UINT> EveryMenuId(CDlgMainToolbar& toolbar)
{
    ToolbarMenuState every;
    every.options.bDocShare = 1;
    every.options.bFlags17 = every.options.bFlags18 = every.options.bFlags19 = 0xFF;
    every.bUseMp = every.bUseFileSend = every.bMultiSkin = every.bLeader = TRUE;
    every.nGLVer = 1;
    every.bHasSecondMonitor = every.bSpeakButtonEnabled = TRUE;
    every.nTVUserCount = 1;
    ToolbarMenuState chair = every;
    chair.bUserType = 0;
    chair.bLoginAsChair = TRUE;
    std::vector<UINT> ids;
    for (const ToolbarMenuState* pState : {&every, &chair})
        for (int nEntry = CToolbarMenus::ENTRY_SYSTEM; nEntry <= CToolbarMenus::ENTRY_LAYOUT; nEntry++)
            if (BCMenu* pMenu = toolbar.m_menus.Prepare(nEntry, *pState))
                CollectMenuIds(pMenu->GetSafeHmenu(), ids);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// What a user can reach while the notice shows: an action, with what it needs set up first and put back
// after (outside the check).
struct Reachable
{
    std::string strWhat;
    std::function<void()> act;
    std::function<void()> prepare;
    std::function<void()> restore;
};
} // namespace

// While the relogin thread logs in, nothing the user can reach in the main window reads or writes the
// session's login record, user list or own record, or sends: every toolbar button and menu command, the
// toolbar's menus, the keys, a resize, the splitter, the video windows, the whiteboard's and the full-screen
// bar's full-screen switches, the chat panel's buttons. What stays inside the window (full screen, the
// splitter, a video over the screen or moved) goes by the presenter's role at the loss, as before it; the
// toolbar's menus keep their operator items grayed, their commands waiting. Once the relogin is over, a layout
// held back goes out.
TEST(FrameReconnectTest, NothingTheUserCanReachDuringTheReloginTouchesTheSession)
{
    FrameRoom room("", ControlledPresenterScript());
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    frame.ShowWindow(SW_SHOW);
    PumpFor(50);
    ASSERT_TRUE(frame.IsOperator());
    ASSERT_TRUE(frame.IsControlledPresenter());
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    CDlgChat& chat = *frame.m_pChat;
    // The own user talks in private group 5: the toolbar shows the button that leaves it.
    ASSERT_NE(nullptr, frame.GetOwnPrivateSpeak());
    frame.GetOwnPrivateSpeak()->dwGroupID = 5;
    toolbar.SetSpeakState(0);
    ASSERT_TRUE(toolbar.m_btnExitGroup.IsWindowVisible());
    const std::vector<UINT> menuIds = EveryMenuId(toolbar);
    ASSERT_GT(menuIds.size(), 20u);
    const PrivateSpeakBlock* pOwnBlock = frame.GetOwnPrivateSpeak();

    // The server refuses the logins until the test lets it take one.
    frame.m_dwReloginRetryMs = 20;
    room.Events("result Login 0x1002\non_disconnect\n");
    ASSERT_NE(nullptr, frame.m_pReconnect);
    ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect->GetAttempts() >= 2; }));
    EXPECT_FALSE(toolbar.m_btnExitGroup.IsWindowVisible()) << "the group's button goes with the teardown";
    const DWORD dwWindowThread = GetCurrentThreadId();

    auto clickIn = [](CWnd& parent, int nID) {
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(parent.m_hWnd, nID));
    };
    auto chatTop = [&] { return RectInParent(frame.m_pChat).top; };
    std::vector<Reachable> reachable;
    // Every button of the toolbar (the close button leads to the exit, which stops the relogin first).
    for (CWnd* p = toolbar.GetWindow(GW_CHILD); p != nullptr; p = p->GetWindow(GW_HWNDNEXT))
    {
        char szClass[32] = {0};
        ::GetClassNameA(p->m_hWnd, szClass, sizeof(szClass));
        const int nID = p->GetDlgCtrlID();
        if (lstrcmpiA(szClass, "Button") != 0 || nID == IDC_TB_CLOSE)
            continue;
        reachable.push_back({"toolbar button " + std::to_string(nID), [&toolbar, clickIn, nID] { clickIn(toolbar, nID); },
                             nullptr, nullptr});
    }
    // Every menu command but the exit, as a pick from the toolbar's menus sends it.
    for (UINT nID : menuIds)
        if (nID != ID_TB_EXIT)
            reachable.push_back({"menu command " + std::to_string(nID),
                                 [&frame, nID] { frame.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }, nullptr,
                                 nullptr});
    reachable.push_back({"the toolbar's menus opened",
                         [&] {
                             const ToolbarMenuState state = toolbar.GatherMenuState();
                             EXPECT_FALSE(state.bOperator);
                             EXPECT_EQ(0, state.bLeadState) << "the own user's role is not read";
                             toolbar.BuildMenus();
                         },
                         nullptr, nullptr});
    reachable.push_back({"a resize", [&] { frame.SetWindowPos(NULL, 0, 0, 1010, 730, SWP_NOZORDER | SWP_NOACTIVATE); },
                         nullptr, nullptr});
    reachable.push_back({"a drag of the splitter", [&] {
                             const int nChatTop = chatTop();
                             CRect rcChat;
                             frame.m_pChat->GetWindowRect(&rcChat);
                             SetCursorPos(rcChat.left + 40, rcChat.top - 2);
                             frame.SendMessage(WM_SETCURSOR, (WPARAM)frame.GetSafeHwnd(),
                                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                             const int y0 = chatTop() - 2;
                             frame.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, y0));
                             for (int i = 1; i <= 4; i++)
                                 frame.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y0 - 10 * i));
                             frame.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, y0 - 40));
                             EXPECT_EQ(nChatTop - 40, chatTop()) << "the presenter at the loss moves the splitter";
                         },
                         nullptr, nullptr});
    Vdlgbase* pVideo = frame.GetVideoWindow(1);
    ASSERT_NE(nullptr, pVideo);
    reachable.push_back({"a double-click on a video", [&] {
                             pVideo->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
                             EXPECT_TRUE(PumpUntil([&] { return frame.m_pFullScreenVideo != nullptr; }))
                                 << "the presenter at the loss shows the video over the screen";
                         },
                         [&] { pVideo->SetMediaId(24); }, [&] {
                             if (frame.m_pFullScreenVideo != nullptr)
                                 frame.SetVideoFullScreen(0, NULL);
                             pVideo->SetMediaId(0);
                         }});
    reachable.push_back({"a press on a video", [&] {
                             pVideo->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
                             EXPECT_TRUE(frame.IsVideoDragging()) << "the presenter at the loss moves a video";
                             // Dropped where it started: nothing swaps.
                             CRect rcVideo;
                             pVideo->GetWindowRect(&rcVideo);
                             SetCursorPos(rcVideo.CenterPoint().x, rcVideo.CenterPoint().y);
                             frame.SendMessage(WM_LBUTTONUP, 0, 0);
                             EXPECT_FALSE(frame.IsVideoDragging());
                         },
                         [&] { pVideo->SetMediaId(24); }, [&] {
                             frame.EndVideoDrag();
                             pVideo->SetMediaId(0);
                         }});
    auto toLayoutFullScreen = [&] {
        if (!frame.m_bLayoutFullScreen)
            frame.ToggleLayoutFullScreen();
    };
    auto outOfLayoutFullScreen = [&] {
        if (frame.m_bLayoutFullScreen)
            frame.ToggleLayoutFullScreen();
    };
    reachable.push_back({"Escape in the window", [&] {
                             MSG msg = {frame.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
                             if (!CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg))
                             {
                                 TranslateMessage(&msg);
                                 DispatchMessage(&msg);
                             }
                             EXPECT_FALSE(frame.m_bLayoutFullScreen) << "the presenter at the loss leaves";
                         },
                         toLayoutFullScreen, outOfLayoutFullScreen});
    reachable.push_back({"Escape through the desktop hook", [&] {
                             frame.SendMessage(WM_HOOK_KEY, HOOK_KEY_EVENT, VK_ESCAPE);
                             EXPECT_FALSE(frame.m_bLayoutFullScreen) << "the presenter at the loss leaves";
                         },
                         toLayoutFullScreen, outOfLayoutFullScreen});
    reachable.push_back({"the full-screen bar's leave button", [&] {
                             CWnd* pLeave = frame.m_pFullScreenBar->GetDlgItem(CDlgFullScreenBar::IDC_LEAVE);
                             EXPECT_TRUE(pLeave->IsWindowEnabled());
                             if (pLeave->IsWindowEnabled())
                                 clickIn(*frame.m_pFullScreenBar, CDlgFullScreenBar::IDC_LEAVE);
                             EXPECT_FALSE(frame.m_bLayoutFullScreen) << "the presenter at the loss leaves";
                         },
                         toLayoutFullScreen, outOfLayoutFullScreen});
    reachable.push_back({"the whiteboard's single view", [&] {
                             frame.SendMessage(WM_WB_TOGGLE_VIEW, 0, 0);
                             frame.SendMessage(WM_WB_TOGGLE_VIEW, 0, 0);
                         },
                         nullptr, nullptr});
    for (int nID : {(int)CDlgChat::IDC_HIDE, (int)CDlgChat::IDC_HIDE, (int)CDlgChat::IDC_CLAP})
        reachable.push_back({"the chat panel's button " + std::to_string(nID), [&chat, clickIn, nID] { clickIn(chat, nID); },
                             nullptr, nullptr});

    for (const Reachable& r : reachable)
    {
        SCOPED_TRACE(r.strWhat);
        if (r.prepare)
            r.prepare();
        PumpFor(20);
        const size_t nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
        r.act();
        PumpFor(50);
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
        EXPECT_EQ(nullptr, frame.GetOwnPrivateSpeak()) << "the session hands out no own block meanwhile";
        EXPECT_EQ(5, (int)pOwnBlock->dwGroupID) << "the own block is left alone";
        ASSERT_TRUE(frame.IsRelogging());
        if (r.restore)
            r.restore();
        if (frame.IsIconic())
            frame.ShowWindow(SW_RESTORE);
    }

    // Once the server takes the login, the layout held back goes to the others.
    room.m_pScript->ClearCommands();
    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
    EXPECT_TRUE(room.HasCommand("SendData target=0 code=258")) << "the layout after the relogin";
}

namespace
{
// A window opened before the loss and what the user does in it while the relogin runs.
struct OpenWindow
{
    const char* pszWhat;
    // Opens the window, then hands the user's step to `during`, which delivers the loss, waits for the relogin
    // thread's attempts and takes the step; a modal dialog calls it from inside its loop.
    std::function<void(FrameRoom&, CTestFrame&, const std::function<void(const std::function<void()>&)>&)> run;
};
} // namespace

// The notice is modeless: windows opened before the loss stay usable while the relogin thread logs in. What
// the user does in them reads neither the login record nor the user list nor the own user (their answers
// are the neutral ones) and sends nothing from the window's thread.
TEST(FrameReconnectTest, WindowsOpenedBeforeTheLossLeaveTheSessionAloneDuringTheRelogin)
{
    const OpenWindow kWindows[] = {
        {"the file window's picker",
         [](FrameRoom& room, CTestFrame& frame, const auto& during) {
             CDlgFileTransfer& files = *frame.m_pFileTransfer;
             files.ShowWindow(SW_SHOW);
             int nListed = -1;
             room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
                 CDlgSelectReceiver* pPicker = dynamic_cast<CDlgSelectReceiver*>(pRequest->pWnd);
                 if (pPicker == nullptr)
                     return false;
                 if (pRequest->nStage == afxModalShown)
                 {
                     nListed = pPicker->m_listUsers.GetItemCount();
                     pPicker->EndDialog(IDCANCEL);
                 }
                 return true;
             };
             during([&] { ClickIn(files, CDlgFileTransfer::IDC_SEND); });
             room.m_onModal = nullptr;
             EXPECT_EQ(0, nListed) << "the user list is not read";
         }},
    };
    for (const OpenWindow& w : kWindows)
    {
        SCOPED_TRACE(w.pszWhat);
        FrameRoom room("", ThreeMemberScript());
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        frame.ShowWindow(SW_SHOW);
        PumpFor(50);
        ASSERT_TRUE(frame.IsControlledPresenter());
        // The loss, with the server refusing the logins until the row is over; the step runs on the window's
        // thread while the relogin thread tries.
        size_t nCallsBefore = SIZE_MAX;
        auto during = [&](const std::function<void()>& step) {
            frame.m_dwReloginRetryMs = 20;
            room.Events("result Login 0x1002\non_disconnect\n");
            ASSERT_NE(nullptr, frame.m_pReconnect);
            ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect->GetAttempts() >= 2; }));
            nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
            step();
        };
        w.run(room, frame, during);
        ASSERT_NE(SIZE_MAX, nCallsBefore) << "the step ran";
        PumpFor(100);
        // Nothing from the window's thread since the step (the relogin thread's logins alone).
        const DWORD dwWindowThread = GetCurrentThreadId();
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
        EXPECT_TRUE(frame.IsRelogging());
        // The server takes the next login: the frame comes back.
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(Reconnected(frame));
    }
}

TEST(FrameReconnectTest, OnlyTheCamerasTheDeviceStateCountsLogInAgain)
{
    const struct
    {
        uint8_t bVideoCount;
        int anLogins[3]; // ConnectAVServer calls of media objects 0, 1, 2 in the rebuild
    } kCases[] = {{0, {2, 0, 0}}, {1, {2, 0, 0}}, {3, {2, 1, 1}}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.bVideoCount);
        FrameRoom room("", kRoomScript, 3);
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        frame.UpdateDevice(c.bVideoCount ? 1 : 0, 1, c.bVideoCount, 0, 1, 0);
        MediaCalls().clear();
        room.Events("on_disconnect\n");
        ASSERT_TRUE(Reconnected(frame));
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(c.anLogins[i], CountMediaCalls(std::to_string(i) + " ConnectAVServer")) << i;
    }
}

TEST(FrameReconnectTest, ADroppedClientComesBackWithItsChairPresenterAndSpeakingRoles)
{
    CString strTyped = "chairpw";
    TwoClientRoom room("framereconnect");
    ASSERT_TRUE(room.Started()) << room.Error();
    room.m_onModal = [&](CWnd* pDialog) {
        if (CDlgPassword* pPassword = dynamic_cast<CDlgPassword*>(pDialog))
            pPassword->m_strPassword = strTyped;
    };
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL);
    const uint16_t wAlice = pAlice->GetOwnUserId();
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr; }));

    // Alice applies for the chair with its password, takes the presenter role and speaks.
    pAlice->SendMessage(WM_COMMAND, ID_TB_APPLY_CHAIR, 0);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bUserType == 0; }));
    pAlice->SendMessage(WM_COMMAND, ID_TB_APPLY_PRESENTER, 0);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bLeadState == 2 && pAlice->m_bOwnPresenter; }));
    pAlice->SendMessage(WM_COMMAND, ID_TB_APPLY_SPEAK, 0);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bSpeakState == 2 && pAlice->m_bOwnSpeaking; }));

    // Her connection is cut: the chair sees her leave; she logs in again and applies for her roles.
    room.Server().DropClient("alice");
    const std::string strLeft = Lang("IDS_USER") + "(" + std::to_string(wAlice) + ") " + Lang("IDS_LOGOUT");
    ASSERT_TRUE(PumpUntil([&] { return HasStatus(*pChair, strLeft); }));
    ASSERT_TRUE(PumpUntil([&] { return HasStatus(*pAlice, Lang("IDS_RELOGININGOK")); }, 20000));
    ASSERT_TRUE(Reconnected(*pAlice));
    const uint16_t wBack = pAlice->GetOwnUserId();
    EXPECT_TRUE(PumpUntil([&] {
        const UserNode* p = Node(*pChair, wBack);
        return p != nullptr && p->bUserType == 0 && p->bLeadState == 2 && p->bSpeakState == 2;
    })) << "the chair sees her back as chair, presenter and speaker";
    EXPECT_NE(nullptr, Node(*pAlice, pChair->GetOwnUserId())) << "her list holds the room again";
}

TEST(FrameReconnectTest, AStoppedServerIsTriedUntilItRunsAgainOnTheSamePort)
{
    TwoClientRoom room("framerestart");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, pAlice->GetOwnUserId()) != nullptr; }));
    pChair->m_dwReloginRetryMs = 50;
    pAlice->m_dwReloginRetryMs = 50;

    room.Server().Stop();
    ASSERT_TRUE(
        PumpUntil([&] { return pChair->m_pReconnect != nullptr && pAlice->m_pReconnect != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] {
        return pChair->m_pReconnect->GetAttempts() >= 2 && pAlice->m_pReconnect->GetAttempts() >= 2;
    })) << "refused attempts are tried again";
    EXPECT_TRUE(pAlice->IsRelogging());

    ASSERT_TRUE(room.RestartServer());
    ASSERT_TRUE(Reconnected(*pChair));
    ASSERT_TRUE(Reconnected(*pAlice));
    EXPECT_TRUE(PumpUntil([&] {
        return Node(*pChair, pAlice->GetOwnUserId()) != nullptr &&
               Node(*pAlice, pChair->GetOwnUserId()) != nullptr;
    })) << "each sees the other back";
}

TEST(FrameReconnectTest, TheNoticesButtonDuringAPauseLeavesWithoutTheExitQuestion)
{
    TwoClientRoom room("frameleave");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pAlice->GetSafeHwnd() != NULL);
    pAlice->ShowWindow(SW_SHOW);
    room.Server().Stop();
    ASSERT_TRUE(PumpUntil(
        [&] { return pAlice->m_pReconnect != nullptr && pAlice->m_pReconnect->GetAttempts() == 1; }));
    CDlgReconnect* pNotice = pAlice->m_pReconnect;
    const size_t nPrompts = room.m_prompts.size();

    pNotice->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)pNotice->GetDlgItem(IDOK)->m_hWnd);
    EXPECT_FALSE(pNotice->IsThreadRunning());
    ASSERT_TRUE(PumpUntil([&] { return !pAlice->IsWindowVisible(); })) << "the main window closed";
    EXPECT_EQ(nPrompts, room.m_prompts.size()) << "no exit question";
    EXPECT_EQ(1, pAlice->m_bExitWithoutAsking);
    EXPECT_EQ(1, pNotice->GetAttempts()) << "no further attempt";
    pAlice->DestroyWindow();
    EXPECT_EQ(nullptr, pAlice->m_pReconnect) << "released with the window";
    EXPECT_EQ(nullptr, pAlice->GetConference());
}

namespace
{
// A message-only window of the test's thread that notes a message sent to it from another thread.
class CAnsweringWnd : public CWnd
{
public:
    bool Create() { return CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0) != FALSE; }
    std::atomic<bool> m_bAnswered{false};

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_APP)
            m_bAnswered = true;
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};
} // namespace

// The release (the exit, the notice's button) waits for a login attempt under way however long its login
// takes: the release's steps, and the freeing of the conference object, come after the attempt has ended.
// While it waits, the window's thread answers what other threads send it.
TEST(FrameReconnectTest, TheReleaseWaitsForTheAttemptUnderWayHoweverLongItsLoginTakes)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    IConfScript* pScript = room.m_pScript;
    const DWORD dwWindowThread = GetCurrentThreadId();
    const size_t nCallsBefore = ScriptedMoothub::Calls(pScript).size();
    // The server holds the relogin's login until the test lets it go.
    room.Events("hold Login\non_disconnect\n");
    CDlgReconnect* pNotice = frame.m_pReconnect;
    ASSERT_NE(nullptr, pNotice);
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            if (calls[i].strName == "Login" && calls[i].dwThread != dwWindowThread)
                return true;
        return false;
    })) << "the attempt's login is under way";

    // Once the release has stopped the relogin, a thread of the test's sends the window's thread a message.
    // When the window's thread has answered it (the release waits) or the release's steps have begun, the
    // thread notes which it was and lets the login go.
    CAnsweringWnd answering;
    ASSERT_TRUE(answering.Create());
    auto releaseBegan = [&] {
        return room.TraceText().find("VMainFrame::Release StopScreenBroadcast") != std::string::npos;
    };
    std::atomic<bool> bBeganFirst{false}, bLetGo{false};
    std::thread letGo([&] {
        while (pNotice->IsRetrying())
            Sleep(1);
        ::SendNotifyMessageA(answering.m_hWnd, WM_APP, 0, 0);
        while (!answering.m_bAnswered && !releaseBegan())
            Sleep(5);
        bBeganFirst = releaseBegan();
        pScript->RunScript("let Login\n");
        bLetGo = true;
    });
    frame.Release();
    EXPECT_TRUE(PumpUntil([&] { return bLetGo.load(); }));
    letGo.join();
    answering.DestroyWindow();
    EXPECT_FALSE(bBeganFirst) << "the release began beside the attempt";
    std::string strMissing;
    EXPECT_TRUE(InOrder(room.TraceText(),
                        {"TearDownConf end", "dwConfeID=", "VMainFrame::Release StopScreenBroadcast",
                         "VMainFrame::Release 9,"},
                        &strMissing))
        << "the attempt's login ends before the release begins: " << strMissing;
}
