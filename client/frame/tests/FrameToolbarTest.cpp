// The real toolbar in the main window: its place and start state from the login, and its buttons reaching
// the session, the main window and the trace log where their targets are not built yet.
#include <gtest/gtest.h>

#include <algorithm>

#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgMainToolbar.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "TestFiles.h"

namespace
{
// A button click as the button itself reports it to the toolbar.
void Click(CDlgMainToolbar& toolbar, CWnd& button)
{
    toolbar.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)button.m_hWnd);
}
} // namespace

TEST(FrameToolbarTest, TheToolbarSpansTheTopAndStartsFromTheLoginRecord)
{
    // A chair in a chair-controlled room.
    FrameRoom room("", std::string(kRoomScript) + "login type 0\nlogin mode 1\nmember 16 me type=0\n");
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_NE(nullptr, frame.m_pToolbar);
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    ASSERT_TRUE(toolbar.GetSafeHwnd() != NULL);
    EXPECT_TRUE(toolbar.GetStyle() & WS_VISIBLE);
    ASSERT_GT(toolbar.GetHeight(), 0) << "the skin's toolbar picture";
    EXPECT_EQ(toolbar.GetHeight(), frame.m_wTopMargin);
    CRect rcMain, rcToolbar;
    frame.GetClientRect(&rcMain);
    toolbar.GetWindowRect(&rcToolbar);
    frame.ScreenToClient(&rcToolbar);
    EXPECT_EQ(CRect(0, 0, rcMain.Width(), toolbar.GetHeight()), rcToolbar);

    EXPECT_EQ(0, toolbar.GetUserType());
    EXPECT_EQ(1, toolbar.GetConfMode());
    // What the menus read comes from the session and the main window.
    ToolbarMenuState state = toolbar.GatherMenuState();
    EXPECT_EQ(0, state.bUserType);
    EXPECT_EQ(frame.GetLayoutBlock().bMode, state.nLayoutMode);
    EXPECT_EQ(frame.GetLayoutBlock().bMainDisplay, state.nMainDisplay);
    EXPECT_STREQ("English", (LPCSTR)state.strLanguage);
    EXPECT_TRUE(state.bOperator) << "the chair may change the layout";
}

// Each main button: what reaches the session (a command of the conference library), the main window (a
// posted menu command) or the trace log (targets still to be built).
TEST(FrameToolbarTest, TheButtonsReachTheSessionTheMainWindowOrTheLog)
{
    FrameRoom room("", std::string(kRoomScript) + "option 12 01\n");
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;

    Click(toolbar, toolbar.m_btnSpeak);
    EXPECT_TRUE(room.HasCommand("RequestSpeak apply=1"));
    Click(toolbar, toolbar.m_btnPresenter);
    EXPECT_TRUE(room.HasCommand("ObtainLeading"));
    room.Events("on_lead 16 2 0\n");
    Click(toolbar, toolbar.m_btnPresenter);
    EXPECT_TRUE(room.HasCommand("AbandonLeading")) << "a presenter gives the role up";

    Click(toolbar, toolbar.m_btnRecord);
    Click(toolbar, toolbar.m_btnShareDoc);
    const std::string strTrace = room.TraceText();
    // The record button reaches the frame's recording (started, or refused with its prompt in this room).
    EXPECT_TRUE(strTrace.find("VMainFrame::StartRecordConf") != std::string::npos ||
                strTrace.find("VMainFrame: recording refused") != std::string::npos);
    EXPECT_NE(std::string::npos, strTrace.find("Toolbar: document open, whiteboard allowed"));
    // The window-layout button opens the command panel's page of layouts.
    ASSERT_TRUE(room.StartedUp() && g_pCmdPanel != nullptr);
    Click(toolbar, toolbar.m_btnWindowLayout);
    EXPECT_TRUE(g_pCmdPanel->IsWindowVisible());
    EXPECT_EQ(1, g_pCmdPanel->GetPage());
    g_pCmdPanel->ShowWindow(SW_HIDE);

    MSG msg;
    while (PeekMessage(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    {
    }
    Click(toolbar, toolbar.m_btnFullLayout);
    ASSERT_TRUE(PeekMessage(&msg, frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(MAKEWPARAM(ID_TB_LAYOUT_FULL, 1), msg.wParam);

    // The hidden training button: the chat area goes and the training layout comes.
    toolbar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TB_HIDDEN_TRAINING, BN_CLICKED),
                        (LPARAM)::GetDlgItem(toolbar.m_hWnd, IDC_TB_HIDDEN_TRAINING));
    EXPECT_EQ(1, frame.GetLayoutBlock().bChatHidden);
    EXPECT_EQ(7, frame.GetLayoutMode());

    // The close button asks the exit question of the main window.
    Click(toolbar, toolbar.m_btnClose);
    ASSERT_FALSE(room.Prompts().empty());
    EXPECT_EQ(Lang("IDS_EXIT"), room.Prompts().back());
}

// The maximise button: the first press maximises, the next restores; the thick frame goes with it.
TEST(FrameToolbarTest, MaximiseTogglesTheMainWindow)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOWNORMAL);
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    // The main window starts over the whole work area: the first press makes it 920x690.
    Click(toolbar, toolbar.m_btnMaximize);
    CRect rc;
    frame.GetWindowRect(&rc);
    EXPECT_EQ(CSize(920, 690), rc.Size());
    EXPECT_TRUE(toolbar.m_btnMaximize.GetLatched());
    Click(toolbar, toolbar.m_btnMaximize);
    EXPECT_TRUE(frame.IsZoomed());
    EXPECT_FALSE(toolbar.m_btnMaximize.GetLatched());
    Click(toolbar, toolbar.m_btnMaximize);
    EXPECT_FALSE(frame.IsZoomed());
}

// A menu command posted by the toolbar reaches the main window: the session's own commands run, the exit
// closes through the exit question; an id that nothing handles is logged and left unhandled.
TEST(FrameToolbarTest, MenuCommandsReachTheSessionOrTheLog)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    struct Case
    {
        UINT nID;
        const char* pszCommand; // of the conference library
    };
    const Case cases[] = {
        {ID_TB_APPLY_SPEAK, "RequestSpeak apply=1"}, {ID_TB_APPLY_PRESENTER, "ObtainLeading"},
        {ID_TB_GIVEUP_PRESENTER, "AbandonLeading"}, {ID_TB_GIVEUP_CHAIR, "AbandonChair"},
        {ID_TB_LOCK, "LockConf lock=1"},          {ID_TB_UNLOCK, "LockConf lock=0"},
    };
    for (const Case& c : cases)
    {
        room.m_pScript->ClearCommands();
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 1), 0);
        EXPECT_TRUE(room.HasCommand(c.pszCommand)) << c.nID;
    }
    // An id of the menus' range that no menu carries.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(32781, 1), 0);
    EXPECT_NE(std::string::npos, room.TraceText().find("menu command 32781 has no handler"));
    EXPECT_FALSE(frame.m_menuCommands.back().second);

    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_EXIT, 1), 0);
    EXPECT_TRUE(room.Prompts().empty()) << "the close comes on a later turn of the loop";
    ASSERT_TRUE(PumpUntil([&] { return !room.Prompts().empty(); }, 3000));
    EXPECT_EQ(Lang("IDS_EXIT"), room.Prompts().back());
}

// The record button follows the room's recording option as well as the permission: a permission change in a
// room without recording leaves it disabled, even for the chair.
TEST(FrameToolbarTest, ThePermissionNeverEnablesRecordingInARoomWithoutIt)
{
    const struct
    {
        const char* pszOption18;
        BOOL bEnabled;
    } cases[] = {{"00", FALSE}, {"02", TRUE}};
    for (const auto& c : cases)
    {
        FrameRoom room("", std::string(kRoomScript) + "login type 0\nmember 16 me type=0\noption 18 " + c.pszOption18 +
                               "\n");
        ASSERT_TRUE(room.Open());
        CDlgMainToolbar& toolbar = *room.m_pFrame->m_pToolbar;
        for (const char* pszValue : {"01", "00"})
        {
            room.Events(std::string("on_param 270 ") + pszValue + "\n");
            EXPECT_EQ(c.bEnabled, toolbar.m_btnRecord.IsWindowEnabled())
                << "option 18 " << c.pszOption18 << ", permission " << pszValue;
        }
    }
}

// The version-lock item of the system menu comes with GLVer 1 and the program's bLeader flag.
TEST(FrameToolbarTest, TheVersionLockItemNeedsGLVerAndBLeader)
{
    const struct
    {
        const char* pszKeys;
        bool bItem;
    } cases[] = {{"GLVer=1\r\nbLeader=1\r\n", true}, {"GLVer=1\r\nbLeader=0\r\n", false}, {"GLVer=0\r\nbLeader=1\r\n", false}};
    for (const auto& c : cases)
    {
        FrameRoom room("", kRoomScript);
        WriteWholeFile(room.m_dir.File("Com.ini"), std::string("[OEMVersion]\r\n") + c.pszKeys);
        ASSERT_TRUE(room.Open());
        CDlgMainToolbar& toolbar = *room.m_pFrame->m_pToolbar;
        BCMenu* pSystem = toolbar.m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, toolbar.GatherMenuState());
        ASSERT_NE(nullptr, pSystem);
        EXPECT_EQ(c.bItem, ::GetMenuState(pSystem->GetSafeHmenu(), ID_TB_VERSION_LOCK, MF_BYCOMMAND) != (UINT)-1)
            << c.pszKeys;
    }
}

// The chat panel's hide/show-chat button follows the toolbar's rule for the shared views: enabled in free
// mode, for the chair and for the presenter; disabled for an attendee of a chair-controlled room.
TEST(FrameToolbarTest, TheChatPanelsHideButtonFollowsTheSharedViewsRule)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    ASSERT_NE(nullptr, frame.m_pChat);
    CWnd* pHide = frame.m_pChat->GetDlgItem(1303);
    ASSERT_NE(nullptr, pHide);
    const struct
    {
        int nMode;
        uint8_t bType, bLead;
        BOOL bEnabled;
    } cases[] = {{1, 1, 0, FALSE}, {0, 1, 0, TRUE}, {1, 0, 0, TRUE}, {1, 1, 2, TRUE}, {1, 1, 1, FALSE}};
    for (const auto& c : cases)
    {
        toolbar.SetConfMode(c.nMode);
        toolbar.SetUserType(c.bType);
        toolbar.SetLeadState(c.bLead);
        toolbar.UpdateButtonStates();
        EXPECT_EQ(c.bEnabled, pHide->IsWindowEnabled()) << c.nMode << " " << (int)c.bType << " " << (int)c.bLead;
    }
}

// The mute items of the conference-functions menu press the audio panel's mute buttons: the engine hears the
// change, the panel's button shows it, and the menu ticks the item; picked again, the sound comes back. A
// mute from the panel's own button is ticked as well.
TEST(FrameToolbarTest, TheMuteItemsPressThePanelsMuteButtonsAndTheMenuTicksThem)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.KillTimer(VDlgMain::TIMER_STARTUP);
    ASSERT_TRUE(frame.MediaInit()) << "the audio panel gets the engine";
    ASSERT_NE(nullptr, frame.m_pAudioLevel);
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    CDlgAudioLevel& panel = *frame.m_pAudioLevel;
    const struct
    {
        UINT nID;
        int nParam;
        CSkinButton* pButton;
        BOOL ToolbarMenuState::*pbState;
    } cases[] = {
        {ID_TB_MIC_MUTE, CDlgAudioLevel::PARAM_MIC_MUTE, &panel.m_btnMic, &ToolbarMenuState::bMicMuted},
        {ID_TB_SPEAKER_MUTE, CDlgAudioLevel::PARAM_SPEAKER_MUTE, &panel.m_btnSpeaker, &ToolbarMenuState::bSpeakerMuted},
    };
    auto ticked = [&](UINT nID) {
        BCMenu* pMenu = toolbar.m_menus.Prepare(CToolbarMenus::ENTRY_CONF_FUNC, toolbar.GatherMenuState());
        return pMenu != nullptr && (::GetMenuState(pMenu->GetSafeHmenu(), nID, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nID);
        for (int nValue : {1, 0})
        {
            DeviceCalls().clear();
            const size_t nBefore = frame.m_menuCommands.size();
            frame.SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
            ASSERT_EQ(nBefore + 1, frame.m_menuCommands.size());
            EXPECT_TRUE(frame.m_menuCommands.back().second) << "handled";
            const std::string strCall = "audio.SetParam(" + std::to_string(c.nParam) + "," + std::to_string(nValue) + ")";
            EXPECT_NE(DeviceCalls().end(), std::find(DeviceCalls().begin(), DeviceCalls().end(), strCall)) << strCall;
            EXPECT_EQ(nValue == 0, c.pButton->GetLatched() != FALSE) << "the button is latched while the sound is on";
            EXPECT_EQ(nValue, toolbar.GatherMenuState().*c.pbState);
            EXPECT_EQ(nValue == 1, ticked(c.nID));
        }
        // The panel's own button: the menu follows it.
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(c.pButton->GetDlgCtrlID(), BN_CLICKED), (LPARAM)c.pButton->m_hWnd);
        EXPECT_TRUE(ticked(c.nID));
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(c.pButton->GetDlgCtrlID(), BN_CLICKED), (LPARAM)c.pButton->m_hWnd);
        EXPECT_FALSE(ticked(c.nID));
    }
}
