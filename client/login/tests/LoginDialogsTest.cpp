// The login dialogs under Xvfb: the password prompt's checks, the login dialog's layouts and its thread's
// outcomes, the room and server pages, the server settings, and a whole login through the real dialogs.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ConfSession.h"
#include "DlgLogin.h"
#include "DlgPassword.h"
#include "DlgRoomPage.h"
#include "DlgSelectServer.h"
#include "DlgServerSettings.h"
#include "EnglishTexts.h"
#include "LangText.h"
#include "LoginDialogRunner.h"
#include "LoginSequence.h"
#include "LoopbackListener.h"
#include "MessagePump.h"
#include "PasswordStore.h"
#include "PromptDlg.h"
#include "QuietSession.h"
#include "ScopedModalHook.h"
#include "ScriptedMoothub.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestConfServer.h"
#include "TestFiles.h"
#include "TolvaneApp.h"
#include "UIFont.h"

namespace
{
// A control's place in its dialog's client area and whether it is shown.
struct Place
{
    int x, y, cx, cy;
    bool bShown;
    // Compares all five fields, so EXPECT_EQ can check a whole placement in one call.
    bool operator==(const Place& o) const
    {
        return x == o.x && y == o.y && cx == o.cx && cy == o.cy && bShown == o.bShown;
    }
};
// Lets gtest print a Place in failure messages, with "hidden" appended when bShown is false.
std::ostream& operator<<(std::ostream& os, const Place& p)
{
    return os << "(" << p.x << "," << p.y << "," << p.cx << "," << p.cy << (p.bShown ? ")" : ") hidden");
}
// Converts the control's screen rectangle into the dialog's client coordinates. A missing control
// comes back as all -1 and hidden, so an expectation of "hidden" also holds for an absent control.
// bShown reads the control's own WS_VISIBLE style bit, so it answers correctly even when the
// dialog itself is not on screen.
Place PlaceOf(CWnd& dlg, int nID)
{
    CWnd* p = dlg.GetDlgItem(nID);
    if (p == NULL)
        return Place{-1, -1, -1, -1, false};
    CRect rc;
    p->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return Place{rc.left, rc.top, rc.Width(), rc.Height(), (p->GetStyle() & WS_VISIBLE) != 0};
}
} // namespace

class LoginDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        InitAppPaths();
        g_strSkinIni = GetAppDir() + "Skins\\Skin.ini";
        SetConfig("");
        LoadSkin();
        // The static local runs CreateUIFont once per process, so every later test of the binary
        // reuses the same font instead of making another.
        static bool s_bFont = (CreateUIFont(), true);
        (void)s_bFont;
        // These globals and the process-wide refresh count outlive a test, so each test starts
        // them from zero and an earlier test's auto-login, version flag or tick count cannot leak
        // into it.
        g_bAutoLogin = 0;
        g_bVerGarrowin = 0;
        CDlgSelectServer::s_nTicks = 0;
    }
    // The session is released before the config path is emptied, so nothing the session tears down
    // sees an empty g_strConfigIni.
    void TearDown() override
    {
        m_session.reset();
        g_strConfigIni.Empty();
    }
    // Every config starts with [Skins] Skin=0 followed by the test's own lines, and g_strConfigIni
    // is pointed at this test's temporary Com.ini.
    void SetConfig(const std::string& strLines)
    {
        WriteWholeFile(m_dir.File("Com.ini"), "[Skins]\r\nSkin=0\r\n" + strLines);
        g_strConfigIni = m_dir.File("Com.ini").c_str();
    }
    // A session over the scripted back end with this client INI text.
    void ScriptedSession(const std::string& strClientIni = "[login]\r\nserver1=10.0.0.1\r\n")
    {
        WriteWholeFile(m_dir.File("Quenlori.ini"), strClientIni);
        // The session runs over the scripted conference library; ScriptOf gives the script that
        // records commands and takes RunScript lines, or null when the library lacks its test
        // entry points.
        m_session = ScriptedMoothub::Make<CQuietSession>(m_dir.File("Quenlori.ini").c_str());
        m_pScript = ScriptedMoothub::ScriptOf(m_session->GetConference());
        EXPECT_NE(nullptr, m_pScript) << "Moothub.dll or its test ordinals are missing";
    }
    // Returns the recorded back-end commands that start with pszPrefix; an empty prefix returns
    // all of them.
    std::vector<std::string> Commands(const char* pszPrefix) const
    {
        return ScriptedMoothub::Commands(m_pScript, pszPrefix);
    }
    // Answers every prompt with nAnswer (recording its text) and hands other modal dialogs, once shown,
    // to onShown.
    std::unique_ptr<ScopedModalHook> Hook(std::function<void(const AFX_MODAL_REQUEST*)> onShown,
                                          INT_PTR nAnswer = IDOK)
    {
        // The callback sees each modal request at each stage. A CPromptDlg is answered at
        // afxModalBefore: its message is recorded, *pn gets nAnswer and TRUE is returned, so the
        // prompt's DoModal yields nAnswer. Any other dialog reaches onShown at afxModalShown, once
        // its window exists, and returning FALSE lets it run normally.
        return std::unique_ptr<ScopedModalHook>(
            new ScopedModalHook([this, onShown, nAnswer](const AFX_MODAL_REQUEST* r, INT_PTR* pn) -> BOOL {
                // dynamic_cast tells prompts apart from the dialogs under test, which all reach
                // the same hook.
                if (CPromptDlg* p = dynamic_cast<CPromptDlg*>(r->pWnd))
                {
                    if (r->nStage != afxModalBefore)
                        return FALSE;
                    m_prompts.push_back((LPCSTR)p->m_strMessage);
                    *pn = nAnswer;
                    return TRUE;
                }
                if (r->nStage == afxModalShown && onShown)
                    onShown(r);
                return FALSE;
            }));
    }

    // Each fixture gets its own temporary directory, so the INI files written by one test never
    // meet another's.
    TempDir m_dir{"logindlg"};
    std::unique_ptr<CQuietSession> m_session;
    IConfScript* m_pScript = nullptr;
    LoginFields m_fields;
    // The texts of the prompts answered by the hook, in the order shown; tests clear it between
    // cases.
    std::vector<std::string> m_prompts;
};

// ---------------------------------------------------------------------------------------------------------
// Password prompt

TEST_F(LoginDialogsTest, PasswordPromptTakesOneToThirtyOneCharacters)
{
    struct Case
    {
        std::string strText;
        INT_PTR nResult;       // after OK, then Cancel when it stayed open
        const char* pszPrompt; // the refusal shown, or null
    };
    // The cases cover both ends of the accepted range. An empty text is refused with IDS_MES19, 32
    // characters are refused with IDS_MES20, and 1 and 31 characters are taken as typed.
    const Case cases[] = {
        {"", IDCANCEL, "IDS_MES19"},
        {"a", IDOK, nullptr},
        {std::string(31, 'x'), IDOK, nullptr},
        {std::string(32, 'x'), IDCANCEL, "IDS_MES20"},
    };
    for (const Case& c : cases)
    {
        // The text length identifies the failing case in gtest output.
        SCOPED_TRACE(c.strText.size());
        m_prompts.clear();
        CDlgPassword dlg(NULL, "Room");
        // Types the case's text into edit 1046 and presses OK. While WF_CONTINUEMODAL is still
        // set, OK was refused and a prompt was shown, so Cancel ends the dialog; that is why
        // refused cases expect IDCANCEL.
        auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
            if (r->pWnd != &dlg)
                return;
            dlg.SetDlgItemText(1046, c.strText.c_str());
            dlg.SendMessage(WM_COMMAND, IDOK);
            if (dlg.m_nFlags & WF_CONTINUEMODAL)
                dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(c.nResult, dlg.DoModal());
        if (c.pszPrompt)
            EXPECT_EQ(std::vector<std::string>{Lang(c.pszPrompt)}, m_prompts);
        else
        {
            EXPECT_TRUE(m_prompts.empty());
            // On acceptance m_strPassword holds exactly the typed text, for example all 31 x
            // characters.
            EXPECT_EQ(c.strText, (LPCSTR)dlg.m_strPassword);
        }
    }
}

TEST_F(LoginDialogsTest, PasswordPromptCloseButtonCancelsAndABlankPromptKeepsTheTemplateText)
{
    // A prompt of only spaces must leave label 1110 with its template text. The close button 1118
    // must end the dialog as a cancel, even with text typed, and show no prompt.
    CDlgPassword dlg("   ", "Chair", NULL);
    std::string strPrompt;
    auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
        if (r->pWnd != &dlg)
            return;
        CString s;
        dlg.GetDlgItemText(1110, s);
        strPrompt = (LPCSTR)s;
        dlg.SetDlgItemText(1046, "typed");
        // The lParam carries the button's window handle, as a real BN_CLICKED notification does.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1118, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1118)->m_hWnd);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(Lang("IDD158_1110"), strPrompt);
    EXPECT_TRUE(m_prompts.empty());
}

// ---------------------------------------------------------------------------------------------------------
// Login dialog

TEST_F(LoginDialogsTest, LoginDialogLayoutsOfTheThreeVariants)
{
    struct Case
    {
        const char* pszName;
        const char* pszConfig;
        int bLeader;
        std::vector<std::pair<int, Place>> places;
    };
    // Covers three variants. The default config. [OEMVersion] GLVer=1 with a leader, which puts
    // field 1011 in a row and hides 1236. And [appinfo] bSales=1, which shows combo 1010, moves
    // the edits to x 126 and hides 1070 and 1108.
    const Case cases[] = {
        {"normal", "", 0,
         {{1010, {126, 89, 180, 0, false}},
          {1016, {111, 94, 180, 20, true}},
          {1017, {111, 129, 180, 20, true}},
          {1070, {201, 165, 68, 22, true}},
          {1068, {111, 165, 68, 22, true}},
          {1108, {20, 206, 55, 22, true}},
          {1001, {273, 206, 55, 22, true}},
          {1236, {100, 206, 150, 22, true}},
          {1011, {0, 0, 0, 0, false}}}},
        {"version", "[OEMVersion]\r\nGLVer=1\r\n", 1,
         {{1016, {111, 79, 180, 20, true}},
          {1017, {111, 114, 180, 20, true}},
          {1011, {111, 149, 180, 0, true}},
          {1070, {201, 180, 68, 22, true}},
          {1236, {0, 0, 0, 0, false}}}},
        {"history", "[appinfo]\r\nbSales=1\r\n", 0,
         {{1010, {126, 89, 180, 0, true}},
          {1016, {126, 124, 180, 16, true}},
          {1017, {126, 157, 180, 16, true}},
          {1068, {30, 196, 68, 22, true}},
          {1001, {250, 196, 55, 22, true}},
          {1070, {0, 0, 0, 0, false}},
          {1108, {0, 0, 0, 0, false}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The case's lines are appended after a second [Skins] Skin=0, because SetConfig always
        // writes its own first.
        SetConfig(std::string("[Skins]\r\nSkin=0\r\n") + c.pszConfig);
        ScriptedSession();
        // The dialog is created modeless so its placements can be read directly, without a modal
        // loop.
        CDlgLogin dlg(m_session.get(), &m_fields);
        dlg.m_bLeader = c.bLeader;
        ASSERT_TRUE(dlg.Create(CDlgLogin::IDD, NULL));
        CRect rc;
        dlg.GetWindowRect(&rc);
        // Every variant sizes the dialog window to 344 by 245.
        EXPECT_EQ(CSize(344, 245), rc.Size());
        for (const auto& p : c.places)
        {
            SCOPED_TRACE(p.first);
            Place actual = PlaceOf(dlg, p.first);
            // A hidden expectation checks only bShown, so the zero coordinates written for hidden
            // controls are never compared.
            if (!p.second.bShown)
                EXPECT_FALSE(actual.bShown);
            else if (p.second.cy == 0) // a combo box: its height is its own
                EXPECT_EQ(p.second, (Place{actual.x, actual.y, actual.cx, 0, actual.bShown}));
            else
                EXPECT_EQ(p.second, actual);
        }
        dlg.DestroyWindow();
    }
}

TEST_F(LoginDialogsTest, SavedLoginLoadsAndAGuestNameIsShownAgain)
{
    ScriptedSession("[login]\r\nserver1=10.0.0.1\r\nUser=alice\r\nReservePWS=1\r\n");
    // The password is written in its protected form, the form the dialog reads back and unprotects
    // into edit 1017.
    WritePrivateProfileStringA("login", "Password", CPasswordStore::Protect("fifteen-chars-x"),
                               m_dir.File("Quenlori.ini").c_str());
    {
        CDlgLogin dlg(m_session.get(), &m_fields);
        ASSERT_TRUE(dlg.Create(CDlgLogin::IDD, NULL));
        CString s;
        dlg.GetDlgItemText(1016, s);
        EXPECT_STREQ("alice", s);
        dlg.GetDlgItemText(1017, s);
        EXPECT_STREQ("fifteen-chars-x", s);
        // ReservePWS=1 shows as the remember box 1068 checked.
        EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(1068));
        EXPECT_STREQ("10.0.0.1", m_fields.m_strServer1);
        dlg.DestroyWindow();
    }
    // A guest name already in the shared fields replaces the saved user "alice" in the user edit.
    m_fields.m_strGuestName = "visitor";
    CDlgLogin dlg(m_session.get(), &m_fields);
    ASSERT_TRUE(dlg.Create(CDlgLogin::IDD, NULL));
    CString s;
    dlg.GetDlgItemText(1016, s);
    EXPECT_STREQ("visitor", s);
    dlg.DestroyWindow();
}

TEST_F(LoginDialogsTest, LoginThreadOutcomes)
{
    // Connected: IDOK, the status line back to idle.
    ScriptedSession();
    {
        CDlgLogin dlg(m_session.get(), &m_fields);
        auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
            if (r->pWnd != &dlg)
                return;
            dlg.SetDlgItemText(1016, "alice");
            dlg.SetDlgItemText(1017, "secret");
            // Pressing 1001 starts the login. The modal dialog ends by itself with IDOK once the
            // scripted back end connects.
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1001)->m_hWnd);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        // After DoModal returns, the login thread has finished and the status is idle again.
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_STREQ("alice", dlg.m_strUser);
        EXPECT_FALSE(dlg.m_bNewerClient);
        EXPECT_TRUE(m_prompts.empty());
    }

    // A server that wants a newer client: IDCANCEL with the flag.
    ScriptedSession("[appinfo]\r\nVersion=1.0\r\n[login]\r\nserver1=10.0.0.1\r\n");
    // The script makes the back end report version 9.9 against the INI's 1.0. The dialog then ends
    // with IDCANCEL and sets m_bNewerClient, with no login result.
    ASSERT_EQ(0, m_pScript->RunScript("version 9.9\n"));
    {
        CDlgLogin dlg(m_session.get(), &m_fields);
        auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
            if (r->pWnd != &dlg)
                return;
            dlg.SetDlgItemText(1016, "alice");
            dlg.SetDlgItemText(1017, "secret");
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1001)->m_hWnd);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(dlg.m_bNewerClient);
    }

    // A failure: its text, the inputs enabled again, the configured servers unchanged, and a second attempt
    // tries the same servers.
    ScriptedSession("[login]\r\nserver1=10.0.0.1\r\nserver2=10.0.0.2\r\nserver3=10.0.0.3\r\n");
    // Both ways of reaching a server fail with -1, so each attempt ends in exactly one error
    // prompt.
    ASSERT_EQ(0, m_pScript->RunScript("result ConnectServer -1\nresult SelectBestServer -1\n"));
    // Only prompts are hooked here; the dialog is created modeless and driven step by step by the
    // test.
    auto hook = Hook(nullptr);
    CDlgLogin dlg(m_session.get(), &m_fields);
    ASSERT_TRUE(dlg.Create(CDlgLogin::IDD, NULL));
    dlg.SetDlgItemText(1016, "alice");
    dlg.SetDlgItemText(1017, "secret");
    // Two attempts check that the first failure did not change the server list the second one
    // uses.
    for (int nAttempt = 0; nAttempt < 2; nAttempt++)
    {
        SCOPED_TRACE(nAttempt);
        m_prompts.clear();
        // Clearing the recorded commands leaves only this attempt's commands for the check below.
        m_pScript->ClearCommands();
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1001)->m_hWnd);
        // The login runs on its own thread, so the click returns while the thread is still
        // connecting and the inputs are disabled.
        EXPECT_FALSE(dlg.GetDlgItem(1016)->IsWindowEnabled()) << "inputs are disabled while connecting";
        // Pumping messages lets the thread's end be handled on this thread; a timeout stops the
        // test here.
        ASSERT_TRUE(PumpUntil([&] { return !dlg.IsBusy(); }));
        ASSERT_EQ(1u, m_prompts.size());
        EXPECT_NE("", m_prompts[0]);
        for (int nID : {1016, 1017, 1068, 1001, 1070, 1108})
            EXPECT_TRUE(dlg.GetDlgItem(nID)->IsWindowEnabled()) << nID;
        EXPECT_STREQ("10.0.0.1", m_fields.m_strServer1);
        EXPECT_STREQ("10.0.0.2", m_fields.m_strServer2);
        EXPECT_STREQ("10.0.0.3", m_fields.m_strServer3);
        std::vector<std::string> tried = Commands("");
        ASSERT_FALSE(tried.empty());
        // The first command of each attempt names the first configured server, 10.0.0.1.
        EXPECT_NE(std::string::npos, tried[0].find("10.0.0.1")) << tried[0];
    }
    dlg.DestroyWindow();
}

TEST_F(LoginDialogsTest, CloseBeforeAConnectionIsACancel)
{
    ScriptedSession();
    CDlgLogin dlg(m_session.get(), &m_fields);
    auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
        if (r->pWnd == &dlg)
            dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // An empty Connect list shows that closing before a login started no connection.
    EXPECT_TRUE(Commands("Connect").empty()) << "nothing was connected";
}

TEST_F(LoginDialogsTest, NoServerConfiguredIsRefused)
{
    ScriptedSession("[login]\r\n");
    CDlgLogin dlg(m_session.get(), &m_fields);
    auto hook = Hook(nullptr);
    ASSERT_TRUE(dlg.Create(CDlgLogin::IDD, NULL));
    dlg.SetDlgItemText(1016, "alice");
    dlg.SetDlgItemText(1017, "secret");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1001)->m_hWnd);
    // An empty login section gives no server, so the click shows IDC_NOSERVER and starts no
    // thread; IsBusy stays false.
    EXPECT_EQ(std::vector<std::string>{Lang("IDC_NOSERVER")}, m_prompts);
    EXPECT_FALSE(dlg.IsBusy());
    dlg.DestroyWindow();
}

// Each opening of the login dialog makes its server-settings dialog; each closing frees it, so reopening the
// dialog (as the login steps do after a failure) keeps one at most.
TEST_F(LoginDialogsTest, ReopeningTheLoginDialogKeepsOneServerSettingsDialog)
{
    ScriptedSession();
    CDlgLogin dlg(m_session.get(), &m_fields);
    auto hook = Hook(nullptr);
    for (int nOpening = 0; nOpening < 3; nOpening++)
    {
        SCOPED_TRACE(nOpening);
        // Each Create makes the settings dialog's window, and each DestroyWindow frees it and
        // nulls the pointer, so three openings never hold two.
        ASSERT_TRUE(dlg.Create(CDlgLogin::IDD, NULL));
        ASSERT_NE(nullptr, dlg.m_pServerSettings);
        EXPECT_TRUE(dlg.m_pServerSettings->GetSafeHwnd() != NULL);
        dlg.DestroyWindow();
        EXPECT_EQ(nullptr, dlg.m_pServerSettings) << "freed with the dialog";
    }
}

TEST_F(LoginDialogsTest, ClosingWhileConnectingWaitsForTheLoginThread)
{
    // A server that accepts and never answers keeps the login thread inside its connect attempt.
    CLoopbackListener listener;
    // DsSvrPort points the real session at the listener's port. The listener accepts but never
    // answers, so the login thread stays in its connect attempt.
    WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\nDsSvrPort=" + std::to_string(listener.Port()) +
                                                   "\r\n[login]\r\nserver1=127.0.0.1\r\n");
    m_session.reset(new CQuietSession(m_dir.File("Quenlori.ini").c_str()));
    CDlgLogin dlg(m_session.get(), &m_fields);
    DWORD dwClosedAt = 0;
    auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
        if (r->pWnd != &dlg)
            return;
        dlg.SetDlgItemText(1016, "alice");
        dlg.SetDlgItemText(1017, "secret");
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1001)->m_hWnd);
        // A failed ASSERT here returns only from the lambda, not from the test.
        ASSERT_TRUE(dlg.IsBusy());
        // Waits until the login thread's connection reaches the listener, so the closes below
        // happen mid-attempt.
        ASSERT_NE((SOCKET)INVALID_SOCKET, listener.Accept(10000));
        dwClosedAt = GetTickCount();
        // Both Cancel and WM_CLOSE are tried while busy; neither may end the modal loop while the
        // thread runs.
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
        dlg.SendMessage(WM_CLOSE);
        EXPECT_TRUE(dlg.m_nFlags & WF_CONTINUEMODAL) << "the dialog stays while its thread runs";
        // The server goes away: the attempt ends and with it the dialog.
        listener.CloseConnection();
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(dlg.IsBusy()) << "the dialog ended only after its login thread";
    EXPECT_TRUE(m_prompts.empty()) << "a cancelled attempt shows no error";
    (void)dwClosedAt;
}

// ---------------------------------------------------------------------------------------------------------
// Room page and server page

namespace
{
RoomInfo Room(uint32_t id, const char* pszName, uint16_t wMax, uint8_t bOpen)
{
    RoomInfo r;
    memset(&r, 0, sizeof(r));
    r.ConfID = id;
    strcpy(r.szConfName, pszName);
    r.wMaxUser = wMax;
    r.wCurCount = 1;
    strcpy(r.szServerAddr, "127.0.0.1");
    r.wServerPort = 8875;
    r.bNoPassword = bOpen;
    return r;
}

RoomServerInfo Server(const char* pszName, const char* pszAddress)
{
    RoomServerInfo s;
    memset(&s, 0, sizeof(s));
    strcpy(s.szName, pszName);
    strcpy(s.szAddress, pszAddress);
    return s;
}
} // namespace

TEST_F(LoginDialogsTest, RoomPageRefusalsAndChoice)
{
    // Board has a password and room for 16 users. Closed is open but admits nobody, because
    // wMaxUser is 0. Hall is open with room for 16.
    const RoomInfo rooms[] = {Room(7, "Board", 16, 0), Room(8, "Closed", 0, 1), Room(9, "Hall", 16, 1)};
    struct Case
    {
        const char* pszName;
        int nRow; // -1: none selected; -2: as preselected
        INT_PTR nResult;
        const char* pszPrompt;
        int nConfID;
    };
    const Case cases[] = {
        {"the first row is preselected", -2, IDOK, nullptr, 7},
        {"no selection", -1, IDCANCEL, "IDS_MES1", 0},
        {"a room for nobody", 1, IDCANCEL, "IDS_MES0", 0},
        {"another room", 2, IDOK, nullptr, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_prompts.clear();
        // 5 fits neither outcome, so the check below proves SelectRoom wrote m_bRoomOpen. For
        // Board it becomes 0, its bNoPassword; for Hall it becomes 1.
        m_fields.m_bRoomOpen = 5;
        CDlgRoomPage page(&m_fields);
        page.SetRooms(rooms, 3);
        int nRows = -1;
        auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
            if (r->pWnd != &page)
                return;
            nRows = page.m_list.GetItemCount();
            if (c.nRow != -2)
            {
                // Index -1 applies the state to every item, clearing all selections before the
                // case's row is chosen.
                page.m_list.SetItemState(-1, 0, LVIS_SELECTED);
                if (c.nRow >= 0)
                    page.m_list.SetItemState(c.nRow, LVIS_SELECTED, LVIS_SELECTED);
            }
            page.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)page.GetDlgItem(1001)->m_hWnd);
            // A refusal leaves the page modal with a prompt recorded, so Cancel ends it and
            // m_nResult becomes RESULT_CANCEL.
            if (page.m_nFlags & WF_CONTINUEMODAL)
                page.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(c.nResult, page.DoModal());
        EXPECT_EQ(3, nRows);
        if (c.pszPrompt)
        {
            EXPECT_EQ(std::vector<std::string>{Lang(c.pszPrompt)}, m_prompts);
            EXPECT_EQ(CDlgRoomPage::RESULT_CANCEL, page.m_nResult);
        }
        else
        {
            EXPECT_TRUE(m_prompts.empty());
            EXPECT_EQ(CDlgRoomPage::RESULT_NEXT, page.m_nResult);
            EXPECT_EQ(c.nConfID, page.m_nConfID);
            EXPECT_EQ(c.nConfID == 7 ? 0 : 1, m_fields.m_bRoomOpen);
            EXPECT_STREQ("127.0.0.1", page.m_strServer);
            EXPECT_EQ(8875, page.m_nPort);
        }
    }
}

TEST_F(LoginDialogsTest, ServerPageSelectsTheBestServerAndAsksTheRoomPassword)
{
    std::string strIni = m_dir.File("Pacegauge.ini");
    // The speed tests read their measurements from this file through PACEGAUGE_INI. The
    // expectations show each server's reading after the first refresh. East reads 40 ms, West
    // reads 20 ms from its second entry, and North reads 10 ms.
    WriteWholeFile(strIni, "[Speed]\r\n10.0.0.1=40,0\r\n10.0.0.2=0,0;20,0\r\n10.0.0.3=10,5\r\n");
    SetEnvironmentVariableA("PACEGAUGE_INI", strIni.c_str());
    const RoomServerInfo servers[] = {Server("East", "10.0.0.1"), Server("West", "10.0.0.2"),
                                      Server("North", "10.0.0.3")};
    struct Case
    {
        const char* pszName;
        int bRoomOpen, bGuest;
        std::vector<std::pair<INT_PTR, std::string>> passwords;
        INT_PTR nResult;
        const char* pszRoomPassword;
    };
    // The cases cover four paths. An open room asks nothing. A guest in a room with a password is
    // asked, and the answer is stored. A cancelled password keeps the page open, so it ends by
    // Cancel. A non-guest in a room with a password is not asked.
    const Case cases[] = {
        {"open room: no password", 1, 1, {}, IDOK, ""},
        {"guest in a room with a password", 0, 1, {{IDOK, "pw"}}, IDOK, "pw"},
        {"password cancelled: the page stays", 0, 1, {{IDCANCEL, ""}}, IDCANCEL, ""},
        {"user without the room password edition", 0, 0, {}, IDOK, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_fields.m_bRoomOpen = c.bRoomOpen;
        m_fields.m_bGuestLogin = c.bGuest;
        m_fields.m_strRoomPassword.Empty();
        // s_nTicks is a single process-wide count, so each case restarts it for its own page.
        CDlgSelectServer::s_nTicks = 0;
        CDlgSelectServer page(&m_fields);
        page.SetServers(servers, 3);
        // Answers are used up in order; an empty list at the end proves each was asked for and no
        // extra prompt appeared.
        auto passwords = c.passwords;
        std::vector<std::string> delays;
        int nSelected = -2;
        auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
            // The password dialog is recognised by its template ID; an unexpected request fails on
            // the empty answer list.
            if (r->nIDTemplate == CDlgPassword::IDD)
            {
                CDlgPassword* p = (CDlgPassword*)r->pWnd;
                ASSERT_FALSE(passwords.empty());
                auto a = passwords.front();
                passwords.erase(passwords.begin());
                p->SetDlgItemText(1046, a.second.c_str());
                p->SendMessage(WM_COMMAND, a.first);
                return;
            }
            if (r->pWnd != &page)
                return;
            // The first refresh after a second: rows re-read, the best selected.
            PumpUntil([&] { return CDlgSelectServer::s_nTicks >= 1; }, 5000);
            for (int i = 0; i < page.m_list.GetItemCount(); i++)
                delays.push_back((LPCSTR)page.m_list.GetItemText(i, 1));
            nSelected = page.m_list.GetNextItem(-1, LVNI_SELECTED);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)page.GetDlgItem(1001)->m_hWnd);
            if (page.m_nFlags & WF_CONTINUEMODAL)
                page.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(c.nResult, page.DoModal());
        // Loss ranks before delay. East (40 ms, loss 0) and West (20 ms, loss 0) tie on loss, and
        // North has loss 5. West wins with the lower delay, so row 1 is selected.
        EXPECT_EQ(1, nSelected) << "least loss, then least delay";
        EXPECT_EQ((std::vector<std::string>{"40 ms", "20 ms", "10 ms"}), delays);
        EXPECT_TRUE(passwords.empty());
        EXPECT_STREQ(c.pszRoomPassword, m_fields.m_strRoomPassword);
        if (c.nResult == IDOK)
        {
            // Only an accepted page copies the selected server into m_chosen.
            EXPECT_STREQ("West", page.m_chosen.szName);
        }
    }
    // Clearing the variable keeps later tests off this test's speed file.
    SetEnvironmentVariableA("PACEGAUGE_INI", NULL);
}

TEST_F(LoginDialogsTest, ServerPageShowsAZeroDelayAsOneAndStopsRefreshingAfterAClick)
{
    std::string strIni = m_dir.File("Pacegauge.ini");
    WriteWholeFile(strIni, "[Speed]\r\n10.0.0.1=0,0\r\n10.0.0.2=30,0;5,0\r\n");
    SetEnvironmentVariableA("PACEGAUGE_INI", strIni.c_str());
    const RoomServerInfo servers[] = {Server("East", "10.0.0.1"), Server("West", "10.0.0.2")};
    m_fields.m_bRoomOpen = 1;
    CDlgSelectServer page(&m_fields);
    page.SetServers(servers, 2);
    std::string strFirstDelay;
    int nTicksAfterClick = -1;
    auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
        if (r->pWnd != &page)
            return;
        PumpUntil([&] { return CDlgSelectServer::s_nTicks >= 1; }, 5000);
        strFirstDelay = (LPCSTR)page.m_list.GetItemText(0, 1);
        // A click that leaves a row selected: no further refresh.
        NMHDR nm = {page.m_list.m_hWnd, 1014, (UINT)NM_CLICK};
        page.SendMessage(WM_NOTIFY, 1014, (LPARAM)&nm);
        int nTicks = CDlgSelectServer::s_nTicks;
        // Pumping gives the timer time to fire; an unchanged count shows refreshing stopped after
        // the click.
        PumpFor(2500);
        nTicksAfterClick = CDlgSelectServer::s_nTicks - nTicks;
        // 1000 is Back. DoModal still returns IDOK, while m_nResult records RESULT_BACK and the
        // tick count restarts at 0.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)page.GetDlgItem(1000)->m_hWnd);
    });
    EXPECT_EQ(IDOK, page.DoModal());
    // East's zero delay is shown as "1 ms".
    EXPECT_EQ("1 ms", strFirstDelay);
    EXPECT_EQ(0, nTicksAfterClick);
    EXPECT_EQ(CDlgSelectServer::RESULT_BACK, page.m_nResult);
    EXPECT_EQ(0, CDlgSelectServer::s_nTicks) << "Back starts the count again";
    SetEnvironmentVariableA("PACEGAUGE_INI", NULL);
}

// ---------------------------------------------------------------------------------------------------------
// Server settings

TEST_F(LoginDialogsTest, ServerSettingsTrimAndStoreTheThreeAddresses)
{
    std::string strIni = m_dir.File("Quenlori.ini");
    WriteWholeFile(strIni, "[login]\r\nserver1=old\r\n");
    m_fields.m_strServer1 = "old";
    CDlgServerSettings dlg(&m_fields, strIni.c_str());
    ASSERT_TRUE(dlg.Create(CDlgServerSettings::IDD, NULL));
    dlg.ShowCentered();
    CString s;
    dlg.GetDlgItemText(1226, s);
    EXPECT_STREQ("old", s);
    // Leading and trailing spaces and tabs must be trimmed away, and an emptied field stays empty.
    dlg.SetDlgItemText(1226, "  10.0.0.1 ");
    dlg.SetDlgItemText(1227, "");
    dlg.SetDlgItemText(1228, "\t10.0.0.3");
    // Set (1089) stores the three addresses in the fields and the INI, then hides the modeless
    // dialog.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1089, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1089)->m_hWnd);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "Set hides the dialog";
    EXPECT_STREQ("10.0.0.1", m_fields.m_strServer1);
    EXPECT_STREQ("", m_fields.m_strServer2);
    EXPECT_STREQ("10.0.0.3", m_fields.m_strServer3);
    char sz[64];
    // The "?" default tells a missing key from an empty one: server2 reading "" shows it was
    // written as an empty value.
    GetPrivateProfileStringA("login", "server1", "?", sz, sizeof(sz), strIni.c_str());
    EXPECT_STREQ("10.0.0.1", sz);
    GetPrivateProfileStringA("login", "server2", "?", sz, sizeof(sz), strIni.c_str());
    EXPECT_STREQ("", sz);
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------------------
// A whole login through the real dialogs to the stand-in conference server

TEST_F(LoginDialogsTest, UserLogsInThroughTheRealDialogsToTheConferenceServer)
{
    // The conference server runs on a free port with user1 and two rooms that admit guests.
    CTestConfServer server;
    std::string strError;
    ASSERT_TRUE(server.StartOnFreePort("[Conference]\r\nAddress=127.0.0.1\r\n[Users]\r\nuser1=user1\r\n"
                                       "[Room1]\r\nID=1\r\nName=First\r\nMaxUsers=16\r\nGuests=1\r\n"
                                       "[Room2]\r\nID=2\r\nName=Second\r\nMaxUsers=16\r\nGuests=1\r\n",
                                       &strError))
        << strError;
    // DsSvrPort sends the client to the test server's port. ReservePWS=1 lets the login be saved.
    WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\nDsSvrPort=" + std::to_string(server.GetPort()) +
                                                   "\r\n[login]\r\nserver1=127.0.0.1\r\nReservePWS=1\r\n");
    m_session.reset(new CQuietSession(m_dir.File("Quenlori.ini").c_str()));
    // The runner has no main dialog and is not a leader; the sequence shows its dialogs modally.
    CLoginDialogRunner runner(*m_session, m_fields, NULL, 0);
    std::vector<UINT> shown;
    // Records each modal dialog in order. It fills the login dialog with remember checked and
    // selects row 1 of the room page, the room with ID 2. It then presses 1001 on whatever dialog
    // is shown.
    auto hook = Hook([&](const AFX_MODAL_REQUEST* r) {
        shown.push_back(r->nIDTemplate);
        CWnd* p = r->pWnd;
        if (r->nIDTemplate == CDlgLogin::IDD)
        {
            p->SetDlgItemText(1016, "user1");
            p->SetDlgItemText(1017, "user1");
            p->CheckDlgButton(1068, BST_CHECKED);
        }
        if (r->nIDTemplate == CDlgRoomPage::IDD)
        {
            CDlgRoomPage* pPage = (CDlgRoomPage*)p;
            pPage->m_list.SetItemState(-1, 0, LVIS_SELECTED);
            pPage->m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        }
        p->SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)p->GetDlgItem(1001)->m_hWnd);
    });
    CLoginSequence sequence(*m_session, m_fields, runner);
    // Run returns 1 after a completed login.
    EXPECT_EQ(1, sequence.Run(0));
    // Only the login dialog and the room page appear: no server page, no password dialog and no
    // prompt.
    EXPECT_EQ((std::vector<UINT>{CDlgLogin::IDD, CDlgRoomPage::IDD}), shown);
    EXPECT_TRUE(m_prompts.empty());
    ASSERT_NE(nullptr, m_session->GetLoginInfo());
    // The session's login info names conference 2, the room selected in the room page.
    EXPECT_EQ(2u, m_session->GetLoginInfo()->dwConfeID);
    EXPECT_EQ("user1", std::string((LPCSTR)sequence.m_strLastUser));
    EXPECT_EQ(2, sequence.m_nLastConfID);
    // The saved login comes back in the next login dialog.
    char sz[64];
    // The user is now saved in the client INI, which the next login dialog loads.
    GetPrivateProfileStringA("login", "User", "", sz, sizeof(sz), m_dir.File("Quenlori.ini").c_str());
    EXPECT_STREQ("user1", sz);
    // Logs out of the conference before TearDown releases the session.
    m_session->LogOutConf();
}
