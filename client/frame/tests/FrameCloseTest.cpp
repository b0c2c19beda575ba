// The main window's timers, tray icon and closing paths, and the keys and mouse moves of the desktop hooks:
// hooks, tray and printer seen through their seams, voting tools as real processes, one key through the
// real hook library.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "ConfNotify.h"
#include "DefaultPrinter.h"
#include "DesktopHooks.h"
#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgDevice.h"
#include "DlgRemoteControl.h"
#include "DlgShareBar.h"
#include "DlgWhiteboard.h"
#include "FakeWhiteboard.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "ProcessControl.h"
#include "DlgReconnect.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestProcesses.h"
#include "TrayIcon.h"
#include "Vdlgbase.h"

namespace
{
struct HookCall
{
    int nOrdinal;
    HWND hWnd;
    int bEnable;
    UINT uMsg;
};
struct TrayCall
{
    DWORD dwMessage;
    NOTIFYICONDATAA data;
};
std::vector<HookCall> g_hookCalls;
std::vector<TrayCall> g_trayCalls;
std::vector<std::string> g_printerSets;

BOOL RecordHook(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg)
{
    g_hookCalls.push_back({nOrdinal, hWnd, bEnable, uMsg});
    return TRUE;
}

BOOL WINAPI RecordTray(DWORD dwMessage, PNOTIFYICONDATAA pData)
{
    g_trayCalls.push_back({dwMessage, *pData});
    return FALSE; // no notification area, as on a plain X display
}

BOOL WINAPI RecordPrinterSet(LPCSTR pszName)
{
    g_printerSets.push_back(pszName);
    return TRUE;
}

bool HasHookCall(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg)
{
    for (const HookCall& c : g_hookCalls)
        if (c.nOrdinal == nOrdinal && c.hWnd == hWnd && c.bEnable == bEnable && c.uMsg == uMsg)
            return true;
    return false;
}

int CountTray(DWORD dwMessage)
{
    int n = 0;
    for (const TrayCall& c : g_trayCalls)
        n += c.dwMessage == dwMessage;
    return n;
}

// The argument the voting tool with the process id was started with, from the line it wrote into the
// log file ("<pid> <command line>"); empty until it wrote one.
std::string ToolArgument(const std::string& strLog, DWORD dwPid)
{
    const std::string strText = ReadWholeFile(strLog);
    const std::string strStart = std::to_string(dwPid) + " ";
    for (size_t nLine = 0; nLine < strText.size();)
    {
        size_t nEnd = strText.find("\r\n", nLine);
        if (nEnd == std::string::npos)
            break;
        const std::string strLine = strText.substr(nLine, nEnd - nLine);
        if (strLine.compare(0, strStart.size(), strStart) == 0)
            return strLine.substr(strLine.rfind(' ') + 1);
        nLine = nEnd + 2;
    }
    return "";
}

bool Visible(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && pWnd->IsWindowVisible();
}

// The seams for hooks, tray and printer, and a room whose main window has run its start-up timer. The voting
// tools the tests start write into a log file of the test's own, not beside the program.
class FrameCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hookCalls.clear();
        g_trayCalls.clear();
        g_printerSets.clear();
        SetDesktopHookSeam(RecordHook);
        CTrayIcon::SetSeam(RecordTray);
        SetPrinterSeam(NULL, RecordPrinterSet);
        SetEnvironmentVariableA("VOTE_TOOL_LOG", m_strToolLog.c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("VOTE_TOOL_LOG", NULL);
        SetDesktopHookSeam(NULL);
        CTrayIcon::SetSeam(NULL);
        SetPrinterSeam(NULL, NULL);
    }
    TempDir m_toolDir{"votelog"};
    const std::string m_strToolLog = m_toolDir.File("vote.log");
    // Opens the window and waits for the start-up timer (command panel made, keyboard hook set).
    bool OpenAndStart(FrameRoom& room)
    {
        if (!room.Open())
            return false;
        room.m_pFrame->ShowWindow(SW_SHOW);
        // The command panel outlives a test's frame: the start-up's own end is what is waited for.
        return room.StartedUp() && g_pCmdPanel != nullptr;
    }
    static void SavePrinter(CTestFrame& frame, const char* pszName)
    {
        delete[] frame.m_pszSavedPrinter;
        frame.m_pszSavedPrinter = new char[256];
        lstrcpyA(frame.m_pszSavedPrinter, pszName);
    }
};
} // namespace

TEST_F(FrameCloseTest, StartUpSetsTheHooksAndTheTrayIconAndMakesTheCommandPanel)
{
    FrameRoom room("clientname=Board Client\r\n", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    EXPECT_TRUE(HasHookCall(2, frame.m_hWnd, 1, WM_HOOK_MOUSE));
    EXPECT_TRUE(HasHookCall(1, frame.m_hWnd, 1, WM_HOOK_KEY));
    EXPECT_FALSE(Visible(g_pCmdPanel));
    EXPECT_EQ(170u, g_pCmdPanel->GetTemplateId());
    const std::string strTrace = room.TraceText();
    EXPECT_NE(std::string::npos, strTrace.find("CMainFrame::Create SetkeyboardHook() Success"));
    EXPECT_LT(strTrace.find("VMainFrame::InitEx RCLogin Begin"), strTrace.find("SetkeyboardHook() Success"));
    EXPECT_FALSE(frame.m_bClosing);

    // The tray icon: this build's record size, id 128, its callback message and the client name as tip. The
    // shell refusing it (no notification area) is survived.
    ASSERT_EQ(1, CountTray(NIM_ADD));
    const NOTIFYICONDATAA& nid = g_trayCalls[0].data;
    EXPECT_EQ(sizeof(NOTIFYICONDATAA), nid.cbSize);
    EXPECT_EQ(frame.m_hWnd, nid.hWnd);
    EXPECT_EQ(128u, nid.uID);
    EXPECT_EQ((UINT)(NIF_MESSAGE | NIF_ICON | NIF_TIP), nid.uFlags);
    EXPECT_EQ(10843u, nid.uCallbackMessage);
    EXPECT_STREQ("Board Client", nid.szTip);
    EXPECT_TRUE(frame.m_tray.IsAdded());
}

TEST_F(FrameCloseTest, TimerIdsReachTheirWork)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    frame.KillTimer(VDlgMain::TIMER_PUMP);
    frame.KillTimer(VDlgMain::TIMER_SECOND);

    // The pump timers and any id the dialog does not know run the periodic work.
    const UINT_PTR kPumpIds[] = {100, 10000, 7, 4242};
    for (UINT_PTR id : kPumpIds)
    {
        const int nBefore = frame.m_nDoOnTime;
        frame.SendMessage(WM_TIMER, id, 0);
        EXPECT_EQ(nBefore + 1, frame.m_nDoOnTime) << "timer " << id;
    }

    // 99: the vote timeout, once (the timer is killed).
    const int nPumpBefore = frame.m_nDoOnTime;
    frame.SetTimer(VDlgMain::TIMER_VOTE, 10, NULL);
    EXPECT_TRUE(PumpUntil([&] { return frame.m_nVoteTimeouts > 0; }, SLOW_WORK_GUARD_MS));
    PumpFor(100);
    EXPECT_EQ(1, frame.m_nVoteTimeouts);
    EXPECT_EQ(nPumpBefore, frame.m_nDoOnTime);

    // 101: the reconnect notice goes, with the tip that the connection is back.
    frame.m_pReconnect = new CDlgReconnect(nullptr);
    ASSERT_TRUE(frame.m_pReconnect->Open());
    HWND hNotice = frame.m_pReconnect->GetSafeHwnd();
    frame.SetTimer(VDlgMain::TIMER_RECONNECTED, 10, NULL);
    EXPECT_TRUE(PumpUntil([&] { return frame.m_pReconnect == nullptr; }, SLOW_WORK_GUARD_MS));
    EXPECT_FALSE(IsWindow(hNotice));
    PumpFor(100);
    const std::string strBack = Lang("IDS_RELOGININGOK");
    const std::vector<std::string> tips = room.Tips();
    EXPECT_EQ(1, std::count(tips.begin(), tips.end(), strBack))
        << "timer 101 runs once";

    // 9889: once, without the periodic work.
    const int nRepaints = frame.m_pChat->CountCalls("Repaint");
    frame.SetTimer(VDlgMain::TIMER_SPLITTER, 10, NULL);
    EXPECT_TRUE(PumpUntil([&] { return frame.m_pChat->CountCalls("Repaint") > nRepaints; }, SLOW_WORK_GUARD_MS));
    PumpFor(100);
    EXPECT_EQ(nRepaints + 1, frame.m_pChat->CountCalls("Repaint"));
    EXPECT_EQ(nPumpBefore, frame.m_nDoOnTime);
}

TEST_F(FrameCloseTest, AForcedCloseAsksNothingAndOnlyRemovesTheHooks)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    SavePrinter(frame, "Office Printer");
    ASSERT_TRUE(frame.RunVoteTool(4));
    const DWORD dwTool = frame.m_helpers.GetProcessIds().at(0);
    g_pCmdPanel->ShowWindow(SW_SHOW);
    frame.m_pDevice->ShowWindow(SW_SHOW);
    g_hookCalls.clear();

    frame.m_bForcedClose = 1;
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(room.Prompts().empty());
    EXPECT_TRUE(HasHookCall(1, NULL, 0, 0));
    EXPECT_TRUE(HasHookCall(2, NULL, 0, 0));
    EXPECT_TRUE(g_printerSets.empty()) << "no printer restore";
    EXPECT_EQ(0, CountTray(NIM_DELETE)) << "the tray icon goes with the window";
    EXPECT_TRUE(IsRunning(dwTool)) << "a forced close ends no tools";
    EXPECT_FALSE(Visible(g_pCmdPanel));
    EXPECT_FALSE(Visible(frame.m_pDevice));
    EXPECT_FALSE(frame.IsWindowVisible()) << "the dialog ended";
    EXPECT_FALSE(frame.m_bClosing);

    frame.DestroyWindow();
    EXPECT_EQ(1, CountTray(NIM_DELETE));
    EXPECT_EQ(nullptr, g_pCmdPanel);
    EndProcess(dwTool);
}

TEST_F(FrameCloseTest, CancellingTheExitQuestionKeepsEverythingAndASecondCloseMeanwhileIsIgnored)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    SavePrinter(frame, "Office Printer");
    ASSERT_TRUE(frame.RunVoteTool(2));
    const DWORD dwTool = frame.m_helpers.GetProcessIds().at(0);
    g_hookCalls.clear();

    room.m_nPromptAnswer = IDCANCEL;
    bool bClosingDuringPrompt = false;
    room.m_onPrompt = [&] {
        bClosingDuringPrompt = frame.m_bClosing != FALSE;
        frame.SendMessage(WM_CLOSE); // from another window while the question is open
    };
    frame.SendMessage(WM_CLOSE);
    ASSERT_EQ(1u, room.Prompts().size()) << "the second close asked nothing";
    EXPECT_EQ(Lang("IDS_EXIT"), room.Prompts()[0]);
    EXPECT_TRUE(bClosingDuringPrompt);
    EXPECT_TRUE(g_hookCalls.empty());
    EXPECT_TRUE(g_printerSets.empty());
    EXPECT_EQ(0, CountTray(NIM_DELETE));
    EXPECT_TRUE(frame.m_tray.IsAdded());
    EXPECT_TRUE(IsRunning(dwTool));
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_FALSE(frame.m_bClosing);

    // A later close asks again.
    room.m_onPrompt = nullptr;
    frame.SendMessage(WM_CLOSE);
    EXPECT_EQ(2u, room.Prompts().size());
    EXPECT_EQ(1, frame.KillHelperProcesses());
    EXPECT_FALSE(IsRunning(dwTool));
}

// Closing after the exit button of the reconnect notice asks nothing; a confirmed close asks once. Both clean
// up fully: printer, tray icon, hooks, the voting tools this window started (not a tool someone else
// started), then the dialog ends.
TEST_F(FrameCloseTest, ExitWithoutAskingAndAConfirmedCloseCleanUpFully)
{
    const struct
    {
        int bExitWithoutAsking;
        size_t nPrompts;
    } kCases[] = {{1, 0}, {0, 1}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.bExitWithoutAsking);
        g_hookCalls.clear();
        g_trayCalls.clear();
        g_printerSets.clear();
        FrameRoom room("", kRoomScript);
        ASSERT_TRUE(OpenAndStart(room));
        CTestFrame& frame = *room.m_pFrame;
        SavePrinter(frame, "Office Printer");
        const size_t nSharedLogSize = ReadWholeFile(ProgramDir() + "vote.exe.cmdline").size();
        ASSERT_TRUE(frame.RunVoteTool(1));
        ASSERT_TRUE(frame.RunVoteTool(2));
        const std::vector<DWORD> ownTools = frame.m_helpers.GetProcessIds();
        ASSERT_EQ(2u, ownTools.size());
        const DWORD dwOther = StartProgram((ProgramDir() + "vote.exe").c_str(), "9");
        ASSERT_NE(0u, dwOther);
        // Each tool got its argument and wrote into this test's log alone.
        EXPECT_TRUE(PumpUntil([&] {
            return !ToolArgument(m_strToolLog, dwOther).empty() && !ToolArgument(m_strToolLog, ownTools[0]).empty() &&
                   !ToolArgument(m_strToolLog, ownTools[1]).empty();
        }));
        EXPECT_EQ("9", ToolArgument(m_strToolLog, dwOther));
        EXPECT_EQ("1", ToolArgument(m_strToolLog, ownTools[0]));
        EXPECT_EQ("2", ToolArgument(m_strToolLog, ownTools[1]));
        EXPECT_EQ(nSharedLogSize, ReadWholeFile(ProgramDir() + "vote.exe.cmdline").size());

        frame.m_bExitWithoutAsking = c.bExitWithoutAsking;
        frame.SendMessage(WM_CLOSE);
        EXPECT_EQ(c.nPrompts, room.Prompts().size());
        EXPECT_EQ(std::vector<std::string>{"Office Printer"}, g_printerSets);
        EXPECT_EQ(1, CountTray(NIM_DELETE));
        EXPECT_FALSE(frame.m_tray.IsAdded());
        EXPECT_TRUE(HasHookCall(1, NULL, 0, 0));
        EXPECT_TRUE(HasHookCall(2, NULL, 0, 0));
        for (DWORD dwPid : ownTools)
            EXPECT_FALSE(IsRunning(dwPid)) << dwPid;
        EXPECT_TRUE(IsRunning(dwOther)) << "a tool this window did not start stays";
        EXPECT_TRUE(IsWindow(frame.m_hWnd)) << "this process goes on to its own clean-up";
        EXPECT_FALSE(frame.IsWindowVisible());
        const std::string strTrace = room.TraceText();
        const char* const kSteps[] = {"OnClose RestoreDefaultPrinter", "OnClose RemoveTrayIcon",
                                      "OnClose RemoveHooks", "OnClose KillHelperProcesses 2",
                                      "OnClose KillOtherInstances 0"};
        size_t nLast = 0;
        for (const char* pszStep : kSteps)
        {
            size_t n = strTrace.find(pszStep);
            EXPECT_NE(std::string::npos, n) << pszStep;
            EXPECT_LE(nLast, n) << pszStep;
            nLast = n == std::string::npos ? nLast : n;
        }
        EndProcess(dwOther);
    }
}

TEST_F(FrameCloseTest, TheTrayIconsButtonsBringTheWindowBack)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    const UINT kRestoring[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN};
    for (UINT uMouse : kRestoring)
    {
        frame.ShowWindow(SW_MINIMIZE);
        ASSERT_TRUE(frame.IsIconic());
        frame.SendMessage(WM_TRAY_NOTIFY, 128, WM_MOUSEMOVE);
        frame.SendMessage(WM_TRAY_NOTIFY, 128, WM_LBUTTONUP);
        EXPECT_TRUE(frame.IsIconic()) << "other mouse messages are ignored";
        frame.SendMessage(WM_TRAY_NOTIFY, 128, uMouse);
        PumpFor(50);
        EXPECT_FALSE(frame.IsIconic()) << uMouse;
        EXPECT_TRUE(frame.IsWindowVisible()) << uMouse;
    }
}

// Keys posted as the hook posts them: which windows each hides, and what Escape leaves.
TEST_F(FrameCloseTest, HookKeysHideThePanelsAndEscapeFollowsItsOrder)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    enum
    {
        NONE = 0,
        CMD = 1,       // command panel shown
        AV = 2,        // A/V settings shown
        OPERATOR = 4,  // own user may operate
        VIDEO_FS = 8,  // a video shown full screen
        LAYOUT_FS = 16 // layout full screen
    };
    const struct
    {
        const char* pszName;
        int nBefore;
        UINT nKey;
        bool bCtrl;
        int nAfter; // the CMD, AV, VIDEO_FS and LAYOUT_FS bits that remain
    } kCases[] = {
        {"Escape closes only the command panel, even in full screen", CMD | AV | OPERATOR | VIDEO_FS,
         VK_ESCAPE, false, AV | VIDEO_FS},
        {"then the A/V settings", AV | OPERATOR | VIDEO_FS, VK_ESCAPE, false, VIDEO_FS},
        {"then an operator's video full screen", OPERATOR | VIDEO_FS | LAYOUT_FS, VK_ESCAPE, false,
         LAYOUT_FS},
        {"then an operator's layout full screen", OPERATOR | LAYOUT_FS, VK_ESCAPE, false, NONE},
        {"a participant never leaves full screen", VIDEO_FS | LAYOUT_FS, VK_ESCAPE, false,
         VIDEO_FS | LAYOUT_FS},
        {"another key is not Escape", CMD | AV | OPERATOR | VIDEO_FS, 'A', false, CMD | AV | VIDEO_FS},
        {"F8 hides the command panel only", CMD | AV, VK_F8, false, AV},
        {"F9 hides the A/V settings only", CMD | AV, VK_F9, false, CMD},
        {"a media key hides the A/V settings", AV, 0xB3, false, NONE},
        {"Ctrl+Left hides the A/V settings", AV, VK_LEFT, true, NONE},
        {"Left alone does not", AV, VK_LEFT, false, AV},
        {"Ctrl+2 hides the A/V settings", AV, '2', true, NONE},
        {"F11 is no special key", AV, VK_F11, false, AV},
    };
    BYTE keys[256];
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = c.bCtrl ? 0x80 : 0;
        SetKeyboardState(keys);
        g_pCmdPanel->ShowWindow(c.nBefore & CMD ? SW_SHOW : SW_HIDE);
        frame.m_pDevice->ShowWindow(c.nBefore & AV ? SW_SHOW : SW_HIDE);
        frame.m_nOperator = (c.nBefore & OPERATOR) ? 1 : 0;
        frame.m_pFullScreenVideo = (c.nBefore & VIDEO_FS) ? frame.GetVideoWindow(1) : nullptr;
        frame.m_bLayoutFullScreen = (c.nBefore & LAYOUT_FS) != 0;

        frame.PostMessage(WM_HOOK_KEY, 2, c.nKey);
        PumpFor(30);
        int nAfter = (Visible(g_pCmdPanel) ? CMD : 0) | (Visible(frame.m_pDevice) ? AV : 0) |
                     (frame.m_pFullScreenVideo != nullptr ? VIDEO_FS : 0) |
                     (frame.m_bLayoutFullScreen ? LAYOUT_FS : 0);
        EXPECT_EQ(c.nAfter, nAfter);
    }
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);

    // Only key events (wParam 2) count.
    g_pCmdPanel->ShowWindow(SW_SHOW);
    frame.PostMessage(WM_HOOK_KEY, 1, VK_ESCAPE);
    PumpFor(30);
    EXPECT_TRUE(Visible(g_pCmdPanel));

    // Leaving the layout full screen from the single view brings back the mode the single view saved.
    g_pCmdPanel->ShowWindow(SW_HIDE);
    frame.m_pDevice->ShowWindow(SW_HIDE);
    frame.m_nOperator = 1;
    frame.m_pFullScreenVideo = nullptr;
    frame.m_bLayoutFullScreen = TRUE;
    frame.m_bSingleView = TRUE;
    frame.m_bSingleSavedMode = 5;
    frame.m_layout.bMode = 0;
    frame.PostMessage(WM_HOOK_KEY, 2, VK_ESCAPE);
    PumpFor(30);
    EXPECT_FALSE(frame.m_bSingleView);
    EXPECT_EQ(5, frame.m_layout.bMode);
    EXPECT_FALSE(frame.m_bLayoutFullScreen);
}

TEST_F(FrameCloseTest, PageKeysReachTheWhiteboardOnlyWhileItIsTheMainDisplay)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_NE(nullptr, frame.m_pWhiteboard);
    frame.m_nOperator = 1;
    const struct
    {
        uint8_t bMainDisplay;
        UINT nKey;
        int nWhiteboardCalls;
    } kCases[] = {{4, VK_NEXT, 1}, {4, VK_PRIOR, 1}, {4, VK_DOWN, 0}, {2, VK_NEXT, 0}, {8, VK_PRIOR, 0}};
    for (const auto& c : kCases)
    {
        WhiteboardCalls().clear();
        frame.m_layout.bMainDisplay = c.bMainDisplay;
        frame.PostMessage(WM_HOOK_KEY, 2, c.nKey);
        PumpFor(30);
        const std::string strCall = "OnHookKey " + std::to_string(c.nKey);
        EXPECT_EQ(c.nWhiteboardCalls, CountWhiteboardCalls(strCall))
            << (int)c.bMainDisplay << " " << c.nKey;
    }
}

TEST_F(FrameCloseTest, MouseMovesAtTheTopOfTheScreenShowTheViewersControlBar)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(OpenAndStart(room));
    CTestFrame& frame = *room.m_pFrame;
    CDlgRemoteControl* pViewer = frame.m_pRemoteControl;
    ASSERT_NE(nullptr, pViewer);
    CDlgShareBar* pBar = pViewer->GetControlBar();
    ASSERT_NE(nullptr, pBar);
    // The bar's dock button is the only way to undock it.
    auto setDocked = [&](bool bDocked) {
        if ((pBar->IsDocked() != FALSE) != bDocked)
            pBar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgShareBar::IDC_DOCK, BN_CLICKED),
                              (LPARAM)pBar->GetDlgItem(CDlgShareBar::IDC_DOCK)->GetSafeHwnd());
        ASSERT_EQ(bDocked, pBar->IsDocked() != FALSE);
    };
    pViewer->ShowWindow(SW_SHOWMAXIMIZED);
    const struct
    {
        WPARAM wParam;
        int y;
        bool bDocked;
        int nShown; // the bar shown (1) or hidden (0) afterwards; -1: left as it was
    } kCases[] = {
        {WM_MOUSEMOVE, 0, false, 1},    {WM_MOUSEMOVE, 19, false, 1},    {WM_MOUSEMOVE, 20, false, -1},
        {WM_MOUSEMOVE, 21, false, 0},   {WM_MOUSEMOVE, 400, false, 0},   {WM_LBUTTONDOWN, 5, false, -1},
        {WM_MOUSEMOVE, 5, true, -1},    {WM_MOUSEMOVE, 400, true, -1},
    };
    for (const auto& c : kCases)
    {
        for (const bool bShownBefore : {false, true})
        {
            SCOPED_TRACE(std::to_string(c.y) + (bShownBefore ? " shown before" : " hidden before"));
            setDocked(c.bDocked);
            pBar->ShowWindow(bShownBefore ? SW_SHOW : SW_HIDE);
            frame.PostMessage(WM_HOOK_MOUSE, c.wParam, MAKELPARAM(300, c.y));
            PumpFor(30);
            const bool bExpected = c.nShown < 0 ? bShownBefore : c.nShown == 1;
            EXPECT_EQ(bExpected, pBar->IsWindowVisible() != FALSE);
        }
    }

    // Nothing while the main window is minimised.
    setDocked(false);
    pBar->ShowWindow(SW_HIDE);
    frame.ShowWindow(SW_MINIMIZE);
    frame.PostMessage(WM_HOOK_MOUSE, WM_MOUSEMOVE, MAKELPARAM(300, 5));
    PumpFor(30);
    EXPECT_FALSE(pBar->IsWindowVisible());
    pViewer->ShowWindow(SW_HIDE);
}

// One key through the real hook library: the window hears a key typed while it need not have the focus.
TEST(FrameHookLibraryTest, AKeyTypedOnTheDesktopReachesTheMainWindowThroughTheHook)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    ASSERT_NE(std::string::npos, room.TraceText().find("SetkeyboardHook() Success"));
    frame.m_pDevice->ShowWindow(SW_SHOW);
    INPUT in[2] = {};
    in[0].type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_F9;
    in[1] = in[0];
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(2u, SendInput(2, in, sizeof(INPUT)));
    EXPECT_TRUE(PumpUntil([&] { return !Visible(frame.m_pDevice); }, SLOW_WORK_GUARD_MS));
}
