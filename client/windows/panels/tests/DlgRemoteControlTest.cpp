// CDlgRemoteControl over fake screen objects and a host that records what it is asked to send: the
// handshake on both sides as one table of scripts (requests, the prompt's answers, acceptances, the screen
// object's events, stops), the questions it keeps open, the keys it takes, its control bar and float button.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "DlgFloatButton.h"
#include "DlgRemoteControl.h"
#include "DlgShareBar.h"
#include "FakeGlasscastScreen.h"
#include "LangText.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "RemoteControlCodes.h"
#include "ScreenLibrary.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TraceLog.h"

namespace
{
const uint16_t OWN = 16, BOB = 24, DAVE = 40;

class RecordingHost : public IRemoteControlHost
{
public:
    BOOL SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue) override
    {
        if (!bSends)
            return FALSE;
        sent.push_back("Request " + std::to_string(wUserID) + " " + std::to_string(bValue));
        return TRUE;
    }
    BOOL SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue) override
    {
        if (!bSends)
            return FALSE;
        sent.push_back("Answer " + std::to_string(wUserID) + " " + std::to_string(bValue));
        return TRUE;
    }
    bool bSends = true; // FALSE: nothing is sent (as during a relogin)
    void ShowStatusText(const CString& strText) override { status.push_back((LPCSTR)strText); }
    std::vector<std::string> sent;
    std::vector<std::string> status;
};

class TestViewer : public CDlgRemoteControl
{
public:
    TestViewer() : CDlgRemoteControl(CWnd::GetDesktopWindow()) {}
    using CDlgRemoteControl::PreTranslateMessage;
};

std::vector<std::string> Split(const std::string& str, char c)
{
    std::vector<std::string> out;
    std::stringstream in(str);
    std::string part;
    while (std::getline(in, part, c))
        if (!part.empty())
            out.push_back(part[0] == ' ' ? part.substr(1) : part);
    return out;
}

class RemoteControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFakeScreens();
        m_host.sent.clear();
        m_host.status.clear();
        m_host.bSends = true;
        static const ScreenLibraryApi s_api = {CreateFakeScreen, DestroyFakeScreen};
        SetScreenLibraryApi(&s_api);
        m_pViewer = new TestViewer();
        ASSERT_TRUE(m_pViewer->Create(CWnd::GetDesktopWindow()));
        m_pViewer->SetHost(&m_host);
        m_pViewer->SetScreenServer("127.0.0.1", 9003, OWN, 4662);
    }
    void TearDown() override
    {
        m_pViewer->DestroyWindow();
        delete m_pViewer;
        SetScreenLibraryApi(nullptr);
    }
    FakeGlasscastScreen* Screen() { return LiveFakeScreens().empty() ? nullptr : LiveFakeScreens().back(); }
    // Clicks a button of the user's open question.
    void Answer(uint16_t wUser, UINT nButton)
    {
        HWND hPrompt = m_pViewer->GetPromptWindow(wUser);
        ASSERT_NE(nullptr, hPrompt) << "no question of " << wUser;
        ::SendMessageA(hPrompt, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
        PumpFor(20);
    }
    // One step of a script: "req U", "wd U" (withdrawal), "yes U", "no U", "acc U ACCESS", "login", "sent",
    // "recv1", "recv2", "stop", "close" (the window's close), "sendfail", "recvfail", "nosend" (the host sends
    // nothing from now on), "left U" (the user left, or the own connection was lost), "reqlater U" (a
    // request whose question waits for the next turn of the message loop).
    void Do(const std::string& strStep)
    {
        std::istringstream in(strStep);
        std::string verb;
        unsigned a = 0, b = 0;
        in >> verb >> a >> b;
        if (verb == "reqlater")
            m_pViewer->OnControlRequest((uint16_t)a, "bob", 1);
        else if (verb == "nosend")
            m_host.bSends = false;
        else if (verb == "left")
        {
            m_pViewer->OnUserLeft((uint16_t)a);
            PumpFor(20);
        }
        else if (verb == "req" || verb == "wd")
        {
            m_pViewer->OnControlRequest((uint16_t)a, a == BOB ? "bob" : "dave", verb == "req" ? 1 : 0);
            PumpFor(20);
        }
        else if (verb == "yes" || verb == "no")
            Answer((uint16_t)a, verb == "yes" ? IDOK : IDCANCEL);
        else if (verb == "acc")
            m_pViewer->OnControlAccepted(1, (uint16_t)a, b);
        else if (verb == "login" || verb == "sent" || verb == "recv1" || verb == "recv2")
        {
            ASSERT_NE(nullptr, Screen());
            IScreenEvent* pSink = Screen()->m_pSink;
            ASSERT_NE(nullptr, pSink);
            if (verb == "login")
                pSink->OnScreenLogin(0);
            else if (verb == "sent")
                pSink->OnScreenSend(3, 0);
            else
                pSink->OnScreenReceive(verb == "recv1" ? 1 : 2, 0);
            PumpFor(20);
        }
        else if (verb == "stop")
            m_pViewer->StopControl();
        else if (verb == "close")
        {
            m_pViewer->SendMessage(WM_CLOSE);
            PumpFor(20);
        }
        else if (verb == "sendfail")
            FakeGlasscastScreen::s_bStartSendResult = FALSE;
        else if (verb == "recvfail")
            FakeGlasscastScreen::s_bStartReceiveResult = FALSE;
        else
            FAIL() << "unknown step " << strStep;
    }

    // One script of the handshake and what it leaves: the messages the host was asked to send, in order.
    struct Script
    {
        const char* pszCase;
        const char* pszSteps;
        const char* pszSent; // "; " between messages
        int nState;
        uint16_t wPeer;
        bool bObject; // a screen object is left
        bool bFloatShown;
    };
    void RunScripts(const Script* pRows, size_t nRows)
    {
        for (size_t i = 0; i < nRows; i++)
        {
            const Script& r = pRows[i];
            SCOPED_TRACE(r.pszCase);
            TearDown();
            SetUp();
            for (const std::string& step : Split(r.pszSteps, ';'))
                Do(step);
            EXPECT_EQ(Split(r.pszSent, ';'), m_host.sent);
            EXPECT_EQ(r.nState, m_pViewer->GetControlState());
            EXPECT_EQ(r.wPeer, m_pViewer->GetPeerUserId());
            EXPECT_EQ(r.bObject, m_pViewer->GetScreen() != nullptr);
            EXPECT_EQ(r.bFloatShown, m_pViewer->GetFloatButton()->IsWindowVisible() != FALSE);
            EXPECT_EQ(nullptr, m_pViewer->GetPromptWindow(BOB)) << "no question of bob left open";
            // What was not sent is told.
            if (!m_host.bSends)
                EXPECT_NE(m_host.status.end(), std::find(m_host.status.begin(), m_host.status.end(),
                                                         std::string(GetLangString("IDS_RELOGIN_NOT_SENT"))));
            if (m_pViewer->GetScreen() == nullptr)
            {
                EXPECT_FALSE(m_pViewer->IsWindowVisible());
            }
            m_pViewer->StopControl();
        }
    }

    RecordingHost m_host;
    TestViewer* m_pViewer = nullptr;
};
} // namespace

TEST(RemoteControlText, TheQuestionNamesTheUserAndTheIdWhateverTheFormatHolds)
{
    const struct
    {
        const char* pszFormat;
        const char* pszName;
        const char* pszExpected;
    } rows[] = {
        {"%s (%d) asks for control.", "bob", "bob (24) asks for control."},
        {"%s asks", "%d%s%n", "%d%s%n asks"},        // the name is never read as a format
        {"%d before %s", "bob", "%d before bob"},    // the id only after the name
        {"%s %s %d %d", "bob", "bob %s 24 %d"},      // one of each
        {"100%% %s %x %n", "bob", "100% bob %x %n"}, // nothing else converts
        {"no conversion", "bob", "no conversion"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(r.pszExpected, (LPCSTR)CDlgRemoteControl::FormatRequestText(r.pszFormat, r.pszName, BOB))
            << r.pszFormat;
    const std::string strLong(300, 'n');
    EXPECT_EQ(strLong + "(24)", (LPCSTR)CDlgRemoteControl::FormatRequestText("%s(%d)", strLong.c_str(), BOB));
}

TEST_F(RemoteControlTest, TheControlledSideStepByStep)
{
    const Script rows[] = {
        {"asked, accepted, logged in: the own screen goes out with control", "req 24; yes 24; login",
         "Answer 24 1", 1, BOB, true, true},
        {"nothing is answered before the login", "req 24; yes 24", "", 1, BOB, true, false},
        {"refused", "req 24; no 24", "Answer 24 0", 0, 0, false, false},
        {"accepting while controlled ends that session", "req 24; yes 24; login; req 40; yes 40",
         "Answer 24 1; Answer 24 2; Answer 40 1", 1, DAVE, true, true},
        {"an acceptance while controlled ends that session", "req 24; yes 24; login; acc 40 77",
         "Answer 24 1; Answer 24 2", 2, DAVE, true, false},
        {"the controlled user stops: an end", "req 24; yes 24; login; stop", "Answer 24 1; Answer 24 2", 0,
         BOB, false, false},
        {"the peer withdraws", "req 24; yes 24; login; wd 24", "Answer 24 1", 0, BOB, false, false},
        {"another user's withdrawal changes nothing", "req 24; yes 24; login; wd 40", "Answer 24 1", 1, BOB,
         true, true},
        {"each sending report repeats the acceptance", "req 24; yes 24; login; sent; sent",
         "Answer 24 1; Answer 24 1; Answer 24 1", 1, BOB, true, true},
        {"the own screen cannot be sent: a refusal, idle again", "sendfail; req 24; yes 24; login",
         "Answer 24 0", 0, BOB, false, false},
        {"an acceptance that cannot be sent leaves nothing running", "req 24; yes 24; nosend; login", "", 0, 0,
         false, false},
        {"a switch whose acceptance cannot be sent leaves nothing running",
         "req 24; yes 24; login; req 40; nosend; yes 40", "Answer 24 1", 0, 0, false, false},
        {"the asker left: its question goes", "req 24; left 24", "", 0, 0, false, false},
        {"the asker left before its question was asked: none is", "reqlater 24; left 24; req 40", "", 0, 0,
         false, false},
        {"the controller left: the session ends", "req 24; yes 24; login; left 24", "Answer 24 1; Answer 24 2",
         0, BOB, false, false},
        {"another user left: the session goes on", "req 24; yes 24; login; left 40", "Answer 24 1", 1, BOB, true,
         true},
    };
    RunScripts(rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_F(RemoteControlTest, TheControllingSideStepByStep)
{
    const Script rows[] = {
        {"the peer's acceptance: its screen is shown", "acc 40 77; login", "", 2, DAVE, true, false},
        {"accepting while controlling withdraws that control", "acc 40 77; login; req 24; yes 24",
         "Request 40 0; Answer 24 1", 1, BOB, true, true},
        {"the controller stops: a withdrawal", "acc 40 77; login; stop", "Request 40 0", 0, DAVE, false,
         false},
        {"closing the window stops", "acc 40 77; login; close", "Request 40 0", 0, DAVE, false, false},
        {"no sending report while controlling", "acc 40 77; login; sent", "", 2, DAVE, true, false},
        {"the own screen cannot be sent while switching: a refusal",
         "acc 40 77; login; sendfail; req 24; yes 24", "Request 40 0; Answer 24 0", 0, BOB, false, false},
        {"the peer's screen cannot be shown: the session ends", "recvfail; acc 40 77; login", "Request 40 0",
         0, DAVE, false, false},
        {"reception stopped: the viewer hides, the session stays", "acc 40 77; login; recv2", "", 2, DAVE,
         true, false},
    };
    RunScripts(rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_F(RemoteControlTest, WhatEachSideAsksOfItsScreenObject)
{
    // Controlled: one login at the assistance port (the base port + 2), then the whole screen with control.
    Do("req 24");
    Do("yes 24");
    Do("login");
    const std::vector<std::string> controlled = {"0 Login 127.0.0.1 9005 16 4662", "0 Stop", "0 SetFlag 1",
                                                 "0 StartSend 0,0,0,0 1", "0 SetSendParams 2000000 10000"};
    EXPECT_EQ(controlled, ScreenCalls());
    // Switching to another controller sends on over the same object.
    ScreenCalls().clear();
    Do("req 40");
    Do("yes 40");
    EXPECT_EQ(0, CountScreenCalls("Login"));
    Do("stop");
    const std::vector<std::string> released = {"0 Stop", "0 SetFlag 1", "0 Logout", "0 Destroyed"};
    EXPECT_EQ(released, ScreenCalls());

    // Controlling: the peer's screen with its access number, steered, full screen with the bar on top.
    ScreenCalls().clear();
    Do("acc 24 77");
    Do("login");
    const std::vector<std::string> controlling = {"1 Login 127.0.0.1 9005 16 4662", "1 Stop", "1 SetFlag 1",
                                                  "1 StartReceive 24 77 dfb3a2 1", "1 EnableControl 1"};
    EXPECT_EQ(controlling, std::vector<std::string>(ScreenCalls().begin(), ScreenCalls().begin() + 5));
    ASSERT_TRUE(PumpUntil([&] { return m_pViewer->IsZoomed() != FALSE; }, SLOW_WORK_GUARD_MS));
    EXPECT_TRUE(m_pViewer->IsWindowVisible());
    // The whole work area, whether or not a window manager answers the maximise, and still so once the
    // window system has had its say.
    PumpFor(300);
    MONITORINFO mi = {sizeof(mi)};
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(m_pViewer->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &mi));
    CRect rcViewer;
    m_pViewer->GetWindowRect(&rcViewer);
    CRect rcCovered;
    rcCovered.IntersectRect(&rcViewer, &mi.rcWork);
    EXPECT_EQ(CRect(mi.rcWork), rcCovered) << "viewer at " << rcViewer.left << "," << rcViewer.top << " "
                                           << rcViewer.Width() << "x" << rcViewer.Height();
    EXPECT_EQ(0, m_pViewer->GetStyle() & (WS_CAPTION | WS_THICKFRAME)) << "full screen without caption or frame";
    EXPECT_TRUE(m_pViewer->GetControlBar()->IsWindowVisible());
    EXPECT_TRUE(m_pViewer->GetControlBar()->IsTrueColor());
    EXPECT_GE(CountScreenCalls("SetViewRect 0,0,400,300"), 1) << "the picture follows the window's size";
    WCHAR szCaption[32] = {};
    ::GetWindowTextW(m_pViewer->GetSafeHwnd(), szCaption, 32);
    EXPECT_STREQ(L"\x8fdc\x7a0b\x534f\x52a9", szCaption);

    // Reception (re)started: control re-applied when the object says it receives.
    ScreenCalls().clear();
    FakeGlasscastScreen::s_nCheckReceiveResult = 0;
    Do("recv1");
    FakeGlasscastScreen::s_nCheckReceiveResult = 1;
    Do("recv1");
    EXPECT_EQ((std::vector<std::string>{"1 CheckReceive", "1 CheckReceive", "1 EnableControl 1"}),
              ScreenCalls());
    EXPECT_EQ(2u, m_host.status.size());
    EXPECT_EQ(std::string(GetLangString("IDS_RECONNECTCONTROL")), m_host.status.back());
    m_pViewer->ShowWindow(SW_HIDE);
}

TEST_F(RemoteControlTest, AQuestionStaysOpenOncePerUserUntilItIsAnsweredOrWithdrawn)
{
    TempDir dir("remotequestion");
    const std::string strLang = dir.File("Lang.ini");
    ASSERT_TRUE(WriteWholeFile(strLang, "[String]\r\nIDS_REMOTECOTROL=%s (%d) asks for control.\r\n"));
    const CString strOldLang = g_strLangFile;
    g_strLangFile = strLang.c_str();
    Do("req 24");
    HWND hFirst = m_pViewer->GetPromptWindow(BOB);
    ASSERT_NE(nullptr, hFirst);
    EXPECT_TRUE(m_pViewer->IsPending(BOB));
    // The question names the user and the id.
    CPromptDlg* pPrompt = static_cast<CPromptDlg*>(CWnd::FromHandlePermanent(hFirst));
    ASSERT_NE(nullptr, pPrompt);
    EXPECT_STREQ("bob (24) asks for control.", (LPCSTR)pPrompt->m_strMessage);
    g_strLangFile = strOldLang;

    // Asking again while the question is open opens no second one.
    Do("req 24");
    Do("req 24");
    EXPECT_EQ(hFirst, m_pViewer->GetPromptWindow(BOB));
    // Top-level windows owned by the viewer: its questions.
    struct Count
    {
        HWND hOwner;
        int n;
    } count = {m_pViewer->GetSafeHwnd(), 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            Count* p = reinterpret_cast<Count*>(l);
            p->n += ::GetWindow(h, GW_OWNER) == p->hOwner;
            return TRUE;
        },
        (LPARAM)&count);
    const int nPrompts = count.n;
    EXPECT_EQ(1, nPrompts);

    // Answered: the prompt is gone and the user may ask again.
    Do("no 24");
    EXPECT_FALSE(IsWindow(hFirst));
    EXPECT_FALSE(m_pViewer->IsPending(BOB));
    Do("req 24");
    ASSERT_NE(nullptr, m_pViewer->GetPromptWindow(BOB));

    // A withdrawal while the question is open takes it away; its late answer counts for nothing.
    HWND hSecond = m_pViewer->GetPromptWindow(BOB);
    Do("wd 24");
    EXPECT_FALSE(IsWindow(hSecond));
    EXPECT_FALSE(m_pViewer->IsPending(BOB));
    m_pViewer->SendMessage(WM_PROMPT_RESULT, 1, BOB);
    EXPECT_EQ((std::vector<std::string>{"Answer 24 0"}), m_host.sent);
    EXPECT_EQ(0, m_pViewer->GetControlState());
    EXPECT_EQ(nullptr, m_pViewer->GetScreen());
}

TEST_F(RemoteControlTest, EveryKeyDownIsTakenOnlyTheControllerSendsItAndNoneIsLogged)
{
    TempDir dir("remotekeys");
    const std::string strLog = dir.File("trace.log");
    g_TraceLog.Open(strLog.c_str(), false);
    g_TraceLog.SetFlags(TRACE_FILE);
    const UINT keys[] = {'Q', VK_RETURN, VK_ESCAPE};
    auto press = [&](UINT nKey) {
        MSG msg = {m_pViewer->GetSafeHwnd(), WM_KEYDOWN, nKey, 0x1C0001, 0, {0, 0}};
        return m_pViewer->PreTranslateMessage(&msg) != FALSE;
    };
    // Idle: taken, sent nowhere.
    for (UINT nKey : keys)
        EXPECT_TRUE(press(nKey));
    EXPECT_EQ(0, CountScreenCalls("SendKey"));
    // Controlled: still not sent (the own screen is the peer's to steer).
    Do("req 24");
    Do("yes 24");
    Do("login");
    for (UINT nKey : keys)
        EXPECT_TRUE(press(nKey));
    EXPECT_EQ(0, CountScreenCalls("SendKey"));
    Do("stop");
    // Controlling: each key goes to the peer; Enter and Escape do not close the viewer.
    Do("acc 40 77");
    Do("login");
    for (UINT nKey : keys)
        EXPECT_TRUE(press(nKey));
    EXPECT_EQ(1, CountScreenCalls("SendKey 256 81"));
    EXPECT_EQ(1, CountScreenCalls("SendKey 256 13"));
    EXPECT_EQ(1, CountScreenCalls("SendKey 256 27"));
    EXPECT_EQ(2, m_pViewer->GetControlState());
    // A key-up goes the dialog's way.
    MSG up = {m_pViewer->GetSafeHwnd(), WM_KEYUP, 'Q', 0, 0, {0, 0}};
    m_pViewer->PreTranslateMessage(&up);
    EXPECT_EQ(3, CountScreenCalls("SendKey"));
    EXPECT_EQ(9, m_pViewer->GetKeyCount());
    g_TraceLog.Close();
    const std::string strTrace = ReadWholeFile(strLog);
    EXPECT_NE(std::string::npos, strTrace.find("PreTranslateMessage key 9"));
    for (const char* pszCode : {" 81\n", " 13\n", " 27\n"})
        EXPECT_EQ(std::string::npos, strTrace.find(std::string("PreTranslateMessage") + pszCode)) << pszCode;
    m_pViewer->ShowWindow(SW_HIDE);
}

TEST_F(RemoteControlTest, TheControlBarAndTheFloatButtonWorkTheViewer)
{
    CDlgShareBar* pBar = m_pViewer->GetControlBar();
    CDlgFloatButton* pFloat = m_pViewer->GetFloatButton();
    ASSERT_NE(nullptr, pBar);
    ASSERT_NE(nullptr, pFloat);
    auto click = [](CWnd* pDialog, UINT nID) {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             (LPARAM)pDialog->GetDlgItem(nID)->GetSafeHwnd());
        PumpFor(20);
    };
    // The bar: its place, docked and in true colour at first, with the tips of each state.
    CRect rc;
    pBar->GetWindowRect(&rc);
    m_pViewer->ScreenToClient(&rc);
    EXPECT_EQ(CRect(250, 0, 750, 20), rc);
    EXPECT_TRUE(pBar->IsDocked());
    EXPECT_EQ(GetLangString("IDS_DOCKING"), pBar->GetTipText(CDlgShareBar::IDC_DOCK));
    EXPECT_EQ(GetLangString("IDS_TRUECOLOR"), pBar->GetTipText(CDlgShareBar::IDC_COLOUR));
    click(pBar, CDlgShareBar::IDC_DOCK);
    EXPECT_FALSE(pBar->IsDocked());
    EXPECT_FALSE(m_pViewer->IsControlBarDocked());
    EXPECT_EQ(GetLangString("IDS_UNDOCKING"), pBar->GetTipText(CDlgShareBar::IDC_DOCK));

    // Colour: the viewer's object is asked for 256 colours first, then true colour again.
    CRect rcRestored;
    m_pViewer->GetWindowRect(&rcRestored);
    Do("acc 40 77");
    Do("login");
    click(pBar, CDlgShareBar::IDC_COLOUR);
    click(pBar, CDlgShareBar::IDC_COLOUR);
    EXPECT_EQ(1, CountScreenCalls("SetTrueColor 0"));
    EXPECT_EQ(1, CountScreenCalls("SetTrueColor 1"));
    EXPECT_EQ(GetLangString("IDS_TRUECOLOR"), pBar->GetTipText(CDlgShareBar::IDC_COLOUR));

    // Restore: the caption comes back, the bar hides; close ends the session with a withdrawal.
    ASSERT_TRUE(PumpUntil([&] { return m_pViewer->IsZoomed() != FALSE; }, SLOW_WORK_GUARD_MS));
    click(pBar, IDOK);
    ASSERT_TRUE(PumpUntil([&] { return m_pViewer->IsZoomed() == FALSE; }, SLOW_WORK_GUARD_MS));
    EXPECT_EQ((DWORD)(WS_CAPTION | WS_THICKFRAME), m_pViewer->GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_TRUE(PumpUntil([&] {
        m_pViewer->GetWindowRect(&rc);
        return rc.Size() == rcRestored.Size();
    }, SLOW_WORK_GUARD_MS)) << "the restore gives back the size before full screen";
    click(pBar, IDCANCEL);
    EXPECT_EQ((std::vector<std::string>{"Request 40 0"}), m_host.sent);
    EXPECT_EQ(0, m_pViewer->GetControlState());

    // The float button of the controlled side: shown top-most at (10, 10), dragged anywhere, ends the
    // session.
    m_host.sent.clear();
    Do("req 24");
    Do("yes 24");
    Do("login");
    ASSERT_TRUE(pFloat->IsWindowVisible());
    pFloat->GetWindowRect(&rc);
    EXPECT_EQ(CRect(10, 10, 40, 40), rc);
    EXPECT_TRUE(pFloat->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(HTCAPTION, (int)pFloat->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(12, 38)));
    MSG enter = {pFloat->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(pFloat->PreTranslateMessage(&enter));
    EXPECT_TRUE(pFloat->IsWindowVisible());
    click(pFloat, IDOK);
    EXPECT_EQ((std::vector<std::string>{"Answer 24 1", "Answer 24 2"}), m_host.sent);
    EXPECT_FALSE(pFloat->IsWindowVisible());
    EXPECT_EQ(0, m_pViewer->GetControlState());
}
