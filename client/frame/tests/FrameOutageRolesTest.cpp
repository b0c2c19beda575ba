// The own roles during a relogin: what stays inside the main window (leaving full screen with Escape or the
// full-screen bar, the splitter, a video over the screen, the single view) goes by the roles as they stood
// at the loss, for as long as the reconnect notice shows; nothing of it reaches the session, and a
// presenter's layout goes out only once the presenter role is back. The relogin answers as the server does:
// it logs the own user in without the presenter role, which comes back when applied for again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "ChildPlace.h"
#include "ConfNotify.h"
#include "DlgChat.h"
#include "DlgFullScreenBar.h"
#include "DlgReconnect.h"
#include "FrameFixture.h"
#include "HookKeys.h"
#include "MessagePump.h"
#include "ReloginFixture.h"
#include "ScriptedMoothub.h"
#include "Vdlgbase.h"

namespace
{
std::string Replaced(std::string s, const std::string& strFrom, const std::string& strTo)
{
    s.replace(s.find(strFrom), strFrom.size(), strTo);
    return s;
}

std::string ControlledRoom()
{
    return Replaced(kRoomScript, "login mode 0", "login mode 1");
}

// The presenter role given after the login, as the server gives it: the login itself never holds it.
const char* const kOwnPresenter = "on_lead 16 2 0\n";

// A role at the loss: the room and the own user (with the events that follow the login), whether it may
// arrange its own window (leave full screen, drag the splitter, show a video over the screen), and whether
// its layout goes to the others.
struct RoleAtLoss
{
    const char* pszWhat;
    std::string strScript;
    const char* pszAfterLogin;
    bool bMayArrange;
    bool bSendsLayout;
};

std::vector<RoleAtLoss> Roles()
{
    return {
        {"the presenter of a chair-controlled room", ControlledRoom(), kOwnPresenter, true, true},
        {"the chair of a chair-controlled room",
         Replaced(Replaced(ControlledRoom(), "login type 1", "login type 0"), "member 16 me type=1",
                  "member 16 me type=0"),
         "", true, false},
        {"an attendee of a room where each leads their own layout", kRoomScript, "", true, false},
        {"an attendee following the presenter",
         Replaced(ControlledRoom(), "member 24 bob type=1", "member 24 bob type=1 lead=2"), "", false, false},
    };
}

// Opens the room, gives the events after the login and waits for the start-up.
bool OpenAs(FrameRoom& room, const char* pszAfterLogin)
{
    if (!room.Open() ||
        !PumpUntil([&] { return room.TraceText().find("InitEx WBLogin End") != std::string::npos; }))
        return false;
    if (*pszAfterLogin != 0)
        room.Events(pszAfterLogin);
    return true;
}

// After the rebuild: nothing of a presenter's layout has gone out before the role is back; once the server
// gives the role applied for again, the layout goes out (a presenter's) or still nothing (anyone else's).
void ExpectTheLayoutWithTheRoleBack(FrameRoom& room, bool bSendsLayout)
{
    EXPECT_FALSE(room.HasCommand("SendData target=0 code=258")) << "the layout before the role is back";
    EXPECT_EQ(bSendsLayout, room.HasCommand("ObtainLeading")) << "the role applied for again";
    if (!bSendsLayout)
        return;
    room.Events(kOwnPresenter);
    EXPECT_TRUE(PumpUntil([&] { return room.HasCommand("SendData target=0 code=258"); }))
        << "the layout with the role back";
}

// What the user does during the relogin: the set-up before it (outside the check), the step, whether the
// window changed as the step asks, and the way back.
struct OutageAction
{
    const char* pszWhat;
    std::function<void()> prepare;
    std::function<void()> act;
    std::function<bool()> changed;
};
} // namespace

TEST(FrameOutageRolesTest, TheWindowGoesByTheRolesAtTheLossWhileTheReconnectNoticeShows)
{
    for (const RoleAtLoss& role : Roles())
    {
        SCOPED_TRACE(role.pszWhat);
        FrameRoom room("", role.strScript);
        ASSERT_TRUE(OpenAs(room, role.pszAfterLogin));
        CTestFrame& frame = *room.m_pFrame;
        frame.ShowWindow(SW_SHOW);
        PumpFor(50);
        ASSERT_EQ(role.bMayArrange, frame.IsOperator() != FALSE) << "the role before the loss";

        // The server refuses the logins until the test lets it take one.
        frame.m_dwReloginRetryMs = 20;
        room.Events("result Login 0x1002\non_disconnect\n");
        ASSERT_NE(nullptr, frame.m_pReconnect);
        ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect->GetAttempts() >= 2; }));
        const DWORD dwWindowThread = GetCurrentThreadId();

        auto chatTop = [&] { return RectInParent(frame.m_pChat).top; };
        auto escapeInWindow = [&] {
            MSG msg = {frame.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
            if (!CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        };
        auto escapeThroughHook = [&] { frame.SendMessage(WM_HOOK_KEY, HOOK_KEY_EVENT, VK_ESCAPE); };
        auto toLayoutFullScreen = [&] {
            if (!frame.m_bLayoutFullScreen)
                frame.ToggleLayoutFullScreen();
        };
        auto leftLayoutFullScreen = [&] { return !frame.m_bLayoutFullScreen; };
        Vdlgbase* pVideo = frame.GetVideoWindow(1);
        ASSERT_NE(nullptr, pVideo);
        auto videoOverScreen = [&] {
            pVideo->SetMediaId(24);
            frame.SetVideoFullScreen(24, pVideo);
        };
        auto leftVideoFullScreen = [&] { return frame.m_pFullScreenVideo == nullptr; };
        int nChatTop = 0;

        const OutageAction actions[] = {
            {"Escape in the window", toLayoutFullScreen, escapeInWindow, leftLayoutFullScreen},
            {"Escape through the desktop hook", toLayoutFullScreen, escapeThroughHook, leftLayoutFullScreen},
            {"the full-screen bar's leave button", toLayoutFullScreen,
             [&] {
                 CWnd* pLeave = frame.m_pFullScreenBar->GetDlgItem(CDlgFullScreenBar::IDC_LEAVE);
                 EXPECT_EQ(role.bMayArrange, pLeave->IsWindowEnabled() != FALSE) << "the leave button";
                 if (pLeave->IsWindowEnabled())
                     frame.m_pFullScreenBar->SendMessage(
                         WM_COMMAND, MAKEWPARAM(CDlgFullScreenBar::IDC_LEAVE, BN_CLICKED), (LPARAM)pLeave->m_hWnd);
             },
             leftLayoutFullScreen},
            {"Escape in the window over a video on the whole screen", videoOverScreen, escapeInWindow,
             leftVideoFullScreen},
            {"Escape through the hook over a video on the whole screen", videoOverScreen, escapeThroughHook,
             leftVideoFullScreen},
            {"Escape through the hook in the single view",
             [&] {
                 if (!frame.m_bSingleView)
                     frame.ToggleSingleView();
             },
             escapeThroughHook, [&] { return !frame.m_bSingleView && !frame.m_bLayoutFullScreen; }},
            {"a double-click on a video", [&] { pVideo->SetMediaId(24); },
             [&] { pVideo->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20)); },
             [&] { return frame.m_pFullScreenVideo != nullptr; }},
            {"a drag of the splitter", [&] { nChatTop = chatTop(); },
             [&] {
                 CRect rcChat;
                 frame.m_pChat->GetWindowRect(&rcChat);
                 SetCursorPos(rcChat.left + 40, rcChat.top - 2);
                 frame.SendMessage(WM_SETCURSOR, (WPARAM)frame.GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                 const int y0 = chatTop() - 2;
                 frame.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, y0));
                 for (int i = 1; i <= 4; i++)
                     frame.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y0 - 10 * i));
                 frame.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, y0 - 40));
             },
             [&] { return chatTop() == nChatTop - 40; }},
        };
        for (const OutageAction& a : actions)
        {
            SCOPED_TRACE(a.pszWhat);
            a.prepare();
            PumpFor(20);
            ASSERT_FALSE(a.changed()) << "the set-up";
            const size_t nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
            a.act();
            if (role.bMayArrange)
                EXPECT_TRUE(PumpUntil(a.changed, 5000)) << "the window changes as before the loss";
            else
            {
                PumpFor(50);
                EXPECT_FALSE(a.changed()) << "the window stays as it is";
            }
            const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
            for (size_t i = nCallsBefore; i < calls.size(); i++)
                EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
            ASSERT_TRUE(frame.IsRelogging());
            // The way back, outside the check: no video over the screen, no single view, no full screen.
            if (frame.m_pFullScreenVideo != nullptr)
                frame.SetVideoFullScreen(0, NULL);
            pVideo->SetMediaId(0);
            if (frame.m_bSingleView)
                frame.ToggleSingleView();
            if (frame.m_bLayoutFullScreen)
                frame.ToggleLayoutFullScreen();
            PumpFor(20);
        }

        // Once the server takes the login and gives the presenter role back, a presenter's layout held back
        // goes to the others.
        room.m_pScript->ClearCommands();
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect == nullptr && !frame.IsRelogging(); }, 20000));
        ExpectTheLayoutWithTheRoleBack(room, role.bSendsLayout);
    }
}

// A video cycle's step posts the presenter's sync: during the relogin it is held back with the layout and
// goes out once the role is back after the rebuild, though the presenter's role at the loss answers
// meanwhile.
TEST(FrameOutageRolesTest, APresentersSyncPostedDuringTheReloginWaitsForTheRoleBack)
{
    FrameRoom room("", ControlledRoom());
    ASSERT_TRUE(OpenAs(room, kOwnPresenter));
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    PumpFor(50);
    ASSERT_TRUE(frame.IsControlledPresenter());

    frame.m_dwReloginRetryMs = 20;
    room.Events("result Login 0x1002\non_disconnect\n");
    ASSERT_NE(nullptr, frame.m_pReconnect);
    ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect->GetAttempts() >= 2; }));
    EXPECT_TRUE(frame.IsControlledPresenter()) << "the role at the loss";
    const DWORD dwWindowThread = GetCurrentThreadId();
    const size_t nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
    // A video the others have not seen in a cell (the presenter sends every id), then the sync a cycle step
    // posts.
    frame.m_bCheckReceivers = FALSE;
    frame.m_layout.wMediaIds[1] = 24;
    frame.PostSyncShareArea();
    PumpFor(50);
    const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
    for (size_t i = nCallsBefore; i < calls.size(); i++)
        EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
    ASSERT_TRUE(frame.IsRelogging());

    room.m_pScript->ClearCommands();
    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(PumpUntil([&] { return frame.m_pReconnect == nullptr && !frame.IsRelogging(); }, 20000));
    ExpectTheLayoutWithTheRoleBack(room, true);
}

// A role applied for again that does not come back (the server refuses it, or another user is presenter):
// the layout held back is given up, and a role taken later sends only what is made then.
TEST(FrameOutageRolesTest, ALayoutHeldForARoleThatDoesNotComeBackIsGivenUp)
{
    const struct
    {
        const char* pszWhat;
        const char* pszAnswer;
    } kAnswers[] = {
        {"the application refused", "on_lead 16 0 0\n"},
        {"another user presenter", "on_lead 24 2 0\n"},
    };
    for (const auto& a : kAnswers)
    {
        SCOPED_TRACE(a.pszWhat);
        FrameRoom room("", ControlledRoom());
        ASSERT_TRUE(OpenAs(room, kOwnPresenter));
        CTestFrame& frame = *room.m_pFrame;
        frame.ShowWindow(SW_SHOW);
        PumpFor(50);
        ASSERT_TRUE(LoseConnection(room, frame));
        frame.m_bCheckReceivers = FALSE;
        frame.m_layout.wMediaIds[1] = 24;
        frame.PostSyncShareArea();
        ASSERT_TRUE(PumpUntil([&] { return frame.IsLayoutSyncHeld() != FALSE; }));
        room.m_pScript->ClearCommands();
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(Reconnected(frame));
        ASSERT_TRUE(room.HasCommand("ObtainLeading"));
        EXPECT_TRUE(frame.IsLayoutSyncHeld()) << "waits for the answer";
        room.Events(a.pszAnswer);
        EXPECT_FALSE(frame.IsLayoutSyncHeld()) << "given up";
        EXPECT_FALSE(room.HasCommand("SendData target=0 code=258"));
    }
}
