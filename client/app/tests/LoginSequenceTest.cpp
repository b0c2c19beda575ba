// The login steps over the scripted conference back end with scripted dialogs: which dialogs run, what the
// conference library is asked, and how each answer moves the sequence on.
#include <gtest/gtest.h>

#include <windows.h>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ConfSession.h"
#include "EnglishTexts.h"
#include "LangText.h"
#include "LoginErrorText.h"
#include "LoginSequence.h"
#include "PromptDlg.h"
#include "ServerList.h"
#include "QuietSession.h"
#include "ScriptedMoothub.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// The prompts the sequence shows, named by their key or result code.
std::string NameOfPrompt(const CString& strText)
{
    // The shown text is matched against each key's text first and then against each result code's
    // text, so the log holds a stable name instead of the English wording. The first match wins,
    // and a text that matches nothing is logged with a "text " prefix.
    static const char* const s_keys[] = {"IDS_MES0", "IDS_MES37", "IDS_MES84", "IDS_NOSVR", "IDS_ROOM_NOT_FOUND"};
    for (const char* pszKey : s_keys)
        if (strText == GetLangString(pszKey))
            return pszKey;
    static const int s_codes[] = {0x100A, 0x1000, 0x1002, 0x1006, 0x1026, 0x8001, 0x8013};
    for (int nCode : s_codes)
    {
        char sz[16];
        // The code is formatted in hex, giving names such as "0x100A" that the expected logs use.
        snprintf(sz, sizeof(sz), "0x%X", nCode);
        if (strText == LoginErrorText(nCode, 0))
            return sz;
    }
    return "text " + std::string((LPCSTR)strText);
}

// Scripted dialogs: each run takes the next scripted answer (a missing one cancels) and is logged.
class ScriptedDialogs : public ILoginDialogs
{
public:
    // Holds references to the session and the fields the sequence uses, not copies, so both must
    // outlive the dialogs.
    ScriptedDialogs(CConfSession& session, LoginFields& fields) : m_session(session), m_fields(fields) {}

    // One scripted run of the login dialog: the result to return, the texts written into the
    // values, the guest flag for the fields and the newer-client flag.
    struct LoginAnswer
    {
        INT_PTR nResult;
        const char* pszUser;
        const char* pszPassword;
        int bGuest;
        BOOL bNewerClient;
    };
    std::deque<LoginAnswer> m_login;
    std::deque<int> m_roomPage;    // PAGE_* ; Next takes the row m_nRoomRow
    std::deque<int> m_serverPage;  // PAGE_* ; Next takes the last server
    std::deque<std::pair<INT_PTR, std::string>> m_passwords;
    // Before a page answers Next, a room password typed on the server page.
    std::string m_strServerPagePassword;
    // Index into the rooms passed to RunRoomPage; it must be below their count when a page answers
    // Next.
    int m_nRoomRow = 0;
    LoginValues m_saved;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_onEvent;

    // "login" is logged before the queue is checked, so a cancel from a missing answer still shows
    // in the log.
    INT_PTR RunLoginDialog(LoginValues& values) override
    {
        Log("login");
        if (m_login.empty())
            return IDCANCEL;
        LoginAnswer a = m_login.front();
        m_login.pop_front();
        values.strUser = a.pszUser;
        values.strPassword = a.pszPassword;
        values.bNewerClient = a.bNewerClient;
        m_fields.m_bGuestLogin = a.bGuest;
        if (a.nResult == IDOK)
        {
            CString strError;
            EXPECT_EQ(0, m_session.ConnectBestServer("10.0.0.1", strError, 0));
        }
        return a.nResult;
    }
    void LoadSavedLogin(LoginValues& values) override
    {
        Log("load");
        // Replaces every value with m_saved, which is how the automatic-login tests supply a user,
        // password and server.
        values = m_saved;
    }
    // The user name is logged so that the log shows which login was saved.
    void SaveLogin(const LoginValues& values) override { Log("save " + std::string((LPCSTR)values.strUser)); }
    void SaveConfLogin(const LoginValues&) override { Log("saveconf"); }
    void SaveServerHistory(const LoginValues&) override { Log("history"); }
    int RunRoomPage(const RoomInfo* pRooms, int nCount, RoomChoice& choice) override
    {
        Log("rooms " + std::to_string(nCount));
        int n = Take(m_roomPage);
        // On Next, the chosen row's conference id, server and port are copied, and the room's
        // no-password flag goes into the fields for the later password step. Back and Cancel leave
        // the choice untouched.
        if (n == PAGE_NEXT)
        {
            const RoomInfo& room = pRooms[m_nRoomRow];
            choice.nConfID = (int)room.ConfID;
            choice.strServer = room.szServerAddr;
            choice.nPort = room.wServerPort;
            m_fields.m_bRoomOpen = room.bNoPassword;
        }
        return n;
    }
    int RunServerPage(const RoomServerInfo* pServers, int nCount, RoomServerInfo& chosen) override
    {
        Log("servers " + std::to_string(nCount));
        int n = Take(m_serverPage);
        // With no servers, Next is returned without choosing anything.
        if (n == PAGE_NEXT && nCount > 0)
        {
            // Always the last server, for example "West" out of East and West.
            chosen = pServers[nCount - 1];
            m_fields.m_strRoomPassword = m_strServerPagePassword.c_str();
        }
        return n;
    }
    INT_PTR AskRoomPassword(CString& strPassword) override
    {
        Log("password");
        if (m_passwords.empty())
            return IDCANCEL;
        auto a = m_passwords.front();
        m_passwords.pop_front();
        strPassword = a.second.c_str();
        return a.first;
    }
    INT_PTR ShowPrompt(const CString& strText, int nStyle) override
    {
        // " ?" marks OK/Cancel prompts; every prompt returns the same m_nPromptAnswer.
        Log("prompt " + NameOfPrompt(strText) + (nStyle == PROMPT_OKCANCEL ? " ?" : ""));
        return m_nPromptAnswer;
    }
    INT_PTR m_nPromptAnswer = IDOK;

private:
    // An empty queue answers Cancel, so a scenario that runs out of answers ends instead of
    // looping.
    int Take(std::deque<int>& q)
    {
        if (q.empty())
            return PAGE_CANCEL;
        int n = q.front();
        q.pop_front();
        return n;
    }
    void Log(const std::string& s)
    {
        m_log.push_back(s);
        // Lets a test react to each dialog or prompt at the moment it runs.
        if (m_onEvent)
            m_onEvent(s);
    }
    CConfSession& m_session;
    LoginFields& m_fields;
};

// Splits on '|' and drops empty pieces: "" gives an empty vector, and "a||b" gives two entries.
std::vector<std::string> Lines(const char* pszText)
{
    std::vector<std::string> v;
    std::string s;
    for (const char* p = pszText;; ++p)
    {
        if (*p == '|' || *p == '\0')
        {
            if (!s.empty())
                v.push_back(s);
            s.clear();
            if (*p == '\0')
                break;
        }
        else
            s += *p;
    }
    return v;
}
} // namespace

class LoginSequenceTest : public ::testing::Test
{
protected:
    // Needs the scripted conference library. It sets up English texts, an empty OEM section and a
    // minimal app ini, then builds a quiet session on that ini and takes its script interface.
    // Fresh fields and dialogs are bound to the new session, so a call from inside a test resets
    // everything between cases.
    void SetUp() override
    {
        ASSERT_TRUE(ScriptedMoothub::Available()) << "Moothub.dll or its test ordinals are missing";
        UseEnglishTexts();
        SetConfig("");
        WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n");
        m_session = ScriptedMoothub::Make<CQuietSession>(m_dir.File("Quenlori.ini").c_str());
        ASSERT_NE(nullptr, m_session->GetConference());
        m_pScript = ScriptedMoothub::ScriptOf(m_session->GetConference());
        ASSERT_NE(nullptr, m_pScript);
        m_fields = LoginFields();
        m_dialogs.reset(new ScriptedDialogs(*m_session, m_fields));
    }
    void TearDown() override
    {
        // The session is destroyed while the fixture's folder still exists, and the config path
        // global is cleared for later tests.
        m_session.reset();
        g_strConfigIni.Empty();
    }
    void SetConfig(const std::string& strOem)
    {
        // The given lines go under [OEMVersion]; an empty text leaves the section without keys.
        WriteWholeFile(m_dir.File("Com.ini"), "[OEMVersion]\r\n" + strOem);
        g_strConfigIni = m_dir.File("Com.ini").c_str();
    }
    // Every script line must parse, or the test stops here.
    void Script(const char* pszLines) { ASSERT_EQ(0, m_pScript->RunScript(pszLines)); }
    // The recorded commands that start with one of the prefixes.
    std::vector<std::string> Commands(const char* pszPrefix) const
    {
        return ScriptedMoothub::Commands(m_pScript, pszPrefix);
    }
    // "Login conf=7 user=me kind=0" without the digest.
    std::vector<std::string> Logins() const
    {
        std::vector<std::string> v;
        for (std::string c : Commands("Login "))
        {
            size_t a = c.find(" digest=");
            size_t b = c.find(' ', a + 1);
            v.push_back(c.erase(a, b - a));
        }
        return v;
    }
    int Run(int nFirstStep = 0)
    {
        // A new sequence is built for each call. Its results are copied into the fixture because
        // the sequence is gone once Run returns.
        CLoginSequence sequence(*m_session, m_fields, *m_dialogs);
        if (m_bCmdLine)
            sequence.SetCommandLine("10.0.0.1", "cmduser", "cmdpw", m_nCmdConf, m_bCmdKind);
        sequence.SetAutoLogin(m_bAuto);
        int n = sequence.Run(nFirstStep);
        m_bStopped = sequence.Stopped();
        m_upgrade = sequence.GetUpgrade();
        m_strLastUser = (LPCSTR)sequence.m_strLastUser;
        m_strLastPassword = (LPCSTR)sequence.m_strLastPassword;
        m_strLastServer = (LPCSTR)sequence.m_strLastServer;
        m_nLastConf = sequence.m_nLastConfID;
        m_bLastKind = sequence.m_bLastKind;
        return n;
    }

    TempDir m_dir{"login sequence"};
    std::unique_ptr<CQuietSession> m_session;
    IConfScript* m_pScript = nullptr;
    LoginFields m_fields;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    BOOL m_bAuto = FALSE;
    BOOL m_bCmdLine = FALSE;
    int m_nCmdConf = 0;
    uint8_t m_bCmdKind = 0;
    BOOL m_bStopped = FALSE;
    CLoginSequence::Upgrade m_upgrade = CLoginSequence::UPGRADE_NONE;
    std::string m_strLastUser, m_strLastPassword, m_strLastServer;
    int m_nLastConf = 0;
    uint8_t m_bLastKind = 0;
};

namespace
{
// A named user and a guest with an empty password; the guest flag 1 goes into the fields.
const ScriptedDialogs::LoginAnswer kUser = {IDOK, "alice", "secret", 0, FALSE};
const ScriptedDialogs::LoginAnswer kGuest = {IDOK, "visitor", "", 1, FALSE};
// Short names for the page answers used in the scenario tables.
const int B = ILoginDialogs::PAGE_BACK, N = ILoginDialogs::PAGE_NEXT, C = ILoginDialogs::PAGE_CANCEL;

struct Scenario
{
    const char* pszName;
    const char* pszScript;
    std::vector<ScriptedDialogs::LoginAnswer> login;
    std::vector<int> roomPage;
    std::vector<int> serverPage;
    int nResult;
    const char* pszLog;    // the dialogs and prompts in order, "|" between them
    const char* pszLogins; // the conference logins in order, "|" between them
    BOOL bStopped;
};
} // namespace

TEST_F(LoginSequenceTest, ScenariosRunTheirPagesAndEndAsTheStateTableSays)
{
    // kOneRoom lists room 7, and kThreeRooms adds rooms 8 and 9. The server texts list one or two
    // servers, and the four combinations below decide which pages appear.
    const char* kOneRoom = "room 7 16 2 1 Board room\n";
    const char* kThreeRooms = "room 7 16 2 1 Board room\nroom 8 16 0 1 Small room\nroom 9 16 0 1 Hall\n";
    const char* kOneServer = "server 7001 127.0.0.2 East\n";
    const char* kTwoServers = "server 7001 127.0.0.2 East\nserver 7002 127.0.0.3 West\n";
    std::string one = std::string(kOneRoom) + kOneServer;
    std::string oneTwo = std::string(kOneRoom) + kTwoServers;
    std::string threeOne = std::string(kThreeRooms) + kOneServer;
    std::string threeTwo = std::string(kThreeRooms) + kTwoServers;
    // An ordinary user is saved once after the dialog and once after the successful login, hence
    // the two "save alice" entries. The guest sees the room page even with one room and is not
    // saved before it. Every scenario that ends stopped reaches a dialog or page with no scripted
    // answer left.
    const Scenario scenarios[] = {
        {"one room, one server: no pages", one.c_str(), {kUser}, {}, {}, 1, "login|save alice|save alice",
         "Login conf=7 user=alice kind=0", FALSE},
        {"several rooms: the room page", threeOne.c_str(), {kUser}, {N}, {}, 1,
         "login|save alice|rooms 3|save alice", "Login conf=7 user=alice kind=0", FALSE},
        {"several servers: the server page", oneTwo.c_str(), {kUser}, {}, {N}, 1,
         "login|save alice|servers 2|save alice", "Login conf=7 user=alice kind=0", FALSE},
        {"cancel on the login dialog stops", one.c_str(), {}, {}, {}, 0, "login", "", TRUE},
        {"cancel on the room page stops", threeOne.c_str(), {kUser}, {C}, {}, 0, "login|save alice|rooms 3", "",
         TRUE},
        {"back on the room page: the login dialog again", threeOne.c_str(), {kUser, kUser}, {B, N}, {}, 1,
         "login|save alice|rooms 3|login|save alice|rooms 3|save alice", "Login conf=7 user=alice kind=0", FALSE},
        {"back on the server page after the room page: the room page again", threeTwo.c_str(), {kUser}, {N, N},
         {B, N}, 1, "login|save alice|rooms 3|servers 2|save alice|rooms 3|servers 2|save alice",
         "Login conf=7 user=alice kind=0", FALSE},
        {"back on the server page of the only room: the login dialog again", oneTwo.c_str(), {kUser, kUser}, {},
         {B, N}, 1, "login|save alice|servers 2|login|save alice|servers 2|save alice",
         "Login conf=7 user=alice kind=0", FALSE},
        {"cancel on the server page stops", oneTwo.c_str(), {kUser}, {}, {C}, 0, "login|save alice|servers 2", "",
         TRUE},
        {"no room: the message, then the login dialog", "", {kUser}, {}, {}, 0, "login|login", "", TRUE},
        {"a guest always gets the room page and logs in with kind 1", one.c_str(), {kGuest}, {N}, {}, 1,
         "login|rooms 1|save visitor", "Login conf=7 user=visitor kind=1", FALSE},
    };
    for (const Scenario& s : scenarios)
    {
        SCOPED_TRACE(s.pszName);
        // The fixture's own SetUp has already run, so this call replaces that session and those
        // dialogs with fresh ones for each scenario. TearDown at the end mirrors it.
        SetUp();
        Script(s.pszScript);
        m_dialogs->m_login.assign(s.login.begin(), s.login.end());
        m_dialogs->m_roomPage.assign(s.roomPage.begin(), s.roomPage.end());
        m_dialogs->m_serverPage.assign(s.serverPage.begin(), s.serverPage.end());
        EXPECT_EQ(s.nResult, Run());
        EXPECT_EQ(Lines(s.pszLog), m_dialogs->m_log);
        EXPECT_EQ(Lines(s.pszLogins), Logins());
        EXPECT_EQ(s.bStopped, m_bStopped);
        TearDown();
    }
}

TEST_F(LoginSequenceTest, RoomPasswordRefusalsGoBackByWhereThePasswordCameFrom)
{
    // Typed at the conference login: the text, a second chance, the text again, then the login dialog.
    Script("room 7 16 2 0 Locked room\nserver 7001 127.0.0.2 East\nresult Login 0x100A\n");
    m_dialogs->m_login = {kGuest};
    m_dialogs->m_roomPage = {N};
    m_dialogs->m_passwords = {{IDOK, "pw1"}, {IDOK, "pw2"}};
    EXPECT_EQ(0, Run());
    EXPECT_EQ(Lines("login|rooms 1|password|prompt 0x100A|password|prompt 0x100A|login"), m_dialogs->m_log);
    // A guest who gives a room password logs in with kind 2.
    EXPECT_EQ(Lines("Login conf=7 user=visitor kind=2|Login conf=7 user=visitor kind=2"), Logins());
    EXPECT_TRUE(m_fields.m_strRoomPassword.IsEmpty()) << "the room password is not kept after an attempt";

    // Typed on the server page: back to the room choice without a message.
    SetUp();
    Script("room 7 16 2 0 Locked room\nserver 7001 127.0.0.2 East\nserver 7002 127.0.0.3 West\n"
           "result Login 0x100A\n");
    m_dialogs->m_login = {kGuest};
    // The refusal of a password typed on the server page returns to the room page with no prompt.
    // The second room-page answer, Cancel, then ends the run.
    m_dialogs->m_roomPage = {N, C};
    m_dialogs->m_serverPage = {N};
    m_dialogs->m_strServerPagePassword = "typed";
    EXPECT_EQ(0, Run());
    EXPECT_EQ(Lines("login|rooms 1|servers 2|rooms 1"), m_dialogs->m_log);
    EXPECT_EQ(Lines("Login conf=7 user=visitor kind=2"), Logins());
}

TEST_F(LoginSequenceTest, ListedResultsShowTheirTextOthersGoBackSilently)
{
    struct Case
    {
        int nCode;
        const char* pszLog;
    };
    // Listed codes show their text before the login dialog returns; 0x1003 and -7 return to it
    // without a prompt. Each case then ends because the second dialog has no answer.
    const Case cases[] = {
        {0x1002, "login|save alice|prompt 0x1002|login"},
        {0x1026, "login|save alice|prompt 0x1026|login"},
        {0x8001, "login|save alice|prompt 0x8001|login"},
        {0x8013, "login|save alice|prompt 0x8013|login"},
        // No page and no prompt: the room choice would repeat the same login, so the text and the dialog.
        {0x100A, "login|save alice|prompt 0x100A|login"},
        {0x1003, "login|save alice|login"},
        {-7, "login|save alice|login"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nCode);
        SetUp();
        char szScript[128];
        // The code goes into the script in decimal, for example "result Login 4106" for 0x100A.
        snprintf(szScript, sizeof(szScript), "room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\nresult Login %d\n",
                 c.nCode);
        Script(szScript);
        m_dialogs->m_login = {kUser};
        EXPECT_EQ(0, Run());
        EXPECT_EQ(Lines(c.pszLog), m_dialogs->m_log);
    }
}

TEST_F(LoginSequenceTest, RoomPasswordOfTheEditionUsesKindFour)
{
    // With bUserConfPwd=1 the room password is asked even for an open room, and the login uses
    // kind 4.
    SetConfig("bUserConfPwd=1\r\n");
    Script("room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\n");
    m_dialogs->m_login = {kUser};
    m_dialogs->m_passwords = {{IDOK, "roompw"}};
    EXPECT_EQ(1, Run());
    EXPECT_EQ(Lines("login|save alice|password|save alice"), m_dialogs->m_log);
    EXPECT_EQ(Lines("Login conf=7 user=alice kind=4"), Logins());
    EXPECT_EQ("roompw", m_strLastPassword) << "a relogin uses the secret that was accepted";
    EXPECT_EQ(4, m_bLastKind);

    // A password longer than 31 characters is dropped: the login goes with an empty one.
    SetUp();
    SetConfig("bUserConfPwd=1\r\n");
    Script("room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\n");
    m_dialogs->m_login = {kUser};
    // Thirty-two characters, one above the 31 that are kept.
    m_dialogs->m_passwords = {{IDOK, std::string(32, 'x')}};
    EXPECT_EQ(1, Run());
    std::vector<std::string> logins = Commands("Login ");
    ASSERT_EQ(1u, logins.size());
    // The digest of an empty password.
    EXPECT_NE(std::string::npos, logins[0].find("digest=d41d8cd98f00b204e9800998ecf8427e ")) << logins[0];
}

TEST_F(LoginSequenceTest, ReloginDataAfterSuccessHoldWhatTheLoginUsed)
{
    // The user and password come from the dialog, the server is the one the dialog connected to,
    // and the room is 7 with kind 0.
    Script("room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\n");
    m_dialogs->m_login = {kUser};
    EXPECT_EQ(1, Run());
    EXPECT_EQ("alice", m_strLastUser);
    EXPECT_EQ("secret", m_strLastPassword);
    EXPECT_EQ("10.0.0.1", m_strLastServer);
    EXPECT_EQ(7, m_nLastConf);
    EXPECT_EQ(0, m_bLastKind);
}

TEST_F(LoginSequenceTest, NewerClientOffersTheUpgradeAndEnds)
{
    // The dialog is cancelled with the newer-client flag set, so the upgrade is offered as an
    // OK/Cancel prompt. OK asks for the check and Cancel asks for nothing; in both cases the run
    // returns 0 without counting as stopped.
    for (INT_PTR nAnswer : {IDOK, IDCANCEL})
    {
        SCOPED_TRACE(nAnswer);
        SetUp();
        m_dialogs->m_login = {{IDCANCEL, "alice", "secret", 0, TRUE}};
        m_dialogs->m_nPromptAnswer = nAnswer;
        EXPECT_EQ(0, Run());
        EXPECT_EQ(Lines("login|prompt IDS_MES84 ?"), m_dialogs->m_log);
        EXPECT_EQ(nAnswer == IDOK ? CLoginSequence::UPGRADE_CHECK : CLoginSequence::UPGRADE_NONE, m_upgrade);
        EXPECT_FALSE(m_bStopped);
    }
}

TEST_F(LoginSequenceTest, AutomaticLoginWithOneRoomShowsNoDialog)
{
    Script("room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\n");
    // With one room the automatic login shows no dialog: it loads the saved login, records the
    // server history and connects to the saved server with the saved password.
    m_bAuto = TRUE;
    m_dialogs->m_saved.strUser = "bob";
    m_dialogs->m_saved.strPassword = "saved";
    m_dialogs->m_saved.strServer = "10.0.0.5";
    m_dialogs->m_saved.bSales = 1;
    EXPECT_EQ(1, Run());
    EXPECT_EQ(Lines("load|history"), m_dialogs->m_log);
    EXPECT_EQ(Lines("Login conf=7 user=bob kind=0"), Logins());
    ASSERT_FALSE(Commands("ConnectServer").empty());
    EXPECT_EQ(0u, Commands("ConnectServer")[0].find("ConnectServer address=10.0.0.5 "));
    EXPECT_EQ("saved", m_strLastPassword);
}

TEST_F(LoginSequenceTest, AutomaticLoginWithThreeRoomsUsesTheSavedLogin)
{
    Script("room 7 16 2 1 Board\nroom 8 16 0 1 Small\nroom 9 16 0 1 Hall\nserver 7001 127.0.0.2 East\n");
    m_bAuto = TRUE;
    m_dialogs->m_saved.strUser = "bob";
    m_dialogs->m_saved.strPassword = "saved";
    m_dialogs->m_saved.strServer = "10.0.0.5";
    m_dialogs->m_saved.bSales = 1;
    // With three rooms the room page appears even in an automatic login. Row 2 picks room 9, and
    // the saved login is loaded again after the page.
    m_dialogs->m_roomPage = {N};
    m_dialogs->m_nRoomRow = 2;
    EXPECT_EQ(1, Run());
    EXPECT_EQ(Lines("load|save bob|rooms 3|load|history"), m_dialogs->m_log);
    std::vector<std::string> rooms = Commands("ConnectRoomServer");
    ASSERT_EQ(1u, rooms.size());
    EXPECT_NE(std::string::npos, rooms[0].find("conf=9 user=bob kind=0")) << rooms[0];
    EXPECT_EQ(Lines("Login conf=9 user=bob kind=0"), Logins());
}

TEST_F(LoginSequenceTest, AutomaticLoginFailuresFallBackToTheLoginDialog)
{
    // A refused single-room login: its text, the no-room message, then the login dialog.
    Script("room 7 16 2 1 Board\nresult Login 0x1006\n");
    m_bAuto = TRUE;
    m_dialogs->m_saved.strUser = "bob";
    m_dialogs->m_saved.strServer = "10.0.0.5";
    m_dialogs->m_saved.bSales = 1;
    EXPECT_EQ(0, Run());
    std::vector<std::string> log = m_dialogs->m_log;
    ASSERT_EQ(4u, log.size());
    EXPECT_EQ("load", log[0]);
    EXPECT_EQ(0u, log[1].find("prompt "));
    EXPECT_EQ("prompt IDS_MES37", log[2]);
    EXPECT_EQ("login", log[3]);

    // A server that wants a newer client: the upgrade offer, nothing shown here.
    SetUp();
    // The scripted version is taken as newer than this client, so the run ends asking for the
    // upgrade prompt, and only "load" is logged.
    Script("version 9.9.9.9\n");
    m_bAuto = TRUE;
    m_dialogs->m_saved.strServer = "10.0.0.5";
    m_dialogs->m_saved.bSales = 1;
    EXPECT_EQ(0, Run());
    EXPECT_EQ(Lines("load"), m_dialogs->m_log);
    EXPECT_EQ(CLoginSequence::UPGRADE_PROMPT, m_upgrade);
}

TEST_F(LoginSequenceTest, CommandLineRunsWithoutDialogsAndEndsOnARefusal)
{
    struct Case
    {
        const char* pszScript;
        int nConf;
        int nResult;
        const char* pszLog;
        const char* pszLogins;
    };
    // Room 8 is found among two; room 8 missing gives IDS_ROOM_NOT_FOUND without a login; no
    // server gives IDS_NOSVR. Both refusals end the run after their prompt. An empty script logs
    // nothing at all.
    const Case cases[] = {
        {"room 7 16 2 1 Board\nroom 8 16 0 1 Small\nserver 7001 127.0.0.2 East\n", 8, 1, "",
         "Login conf=8 user=cmduser kind=0"},
        {"room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\n", 8, 0, "prompt IDS_ROOM_NOT_FOUND", ""},
        {"room 7 16 2 1 Board\n", 7, 0, "prompt IDS_NOSVR", ""},
        {"room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\nresult Login 0x1006\n", 7, 0, "prompt 0x1006",
         "Login conf=7 user=cmduser kind=0"},
        {"room 7 16 2 1 Board\nserver 7001 127.0.0.2 East\nresult Login 0x1003\n", 7, 0, "prompt ",
         "Login conf=7 user=cmduser kind=0"},
        {"", 7, 0, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszScript);
        SetUp();
        Script(c.pszScript);
        m_bCmdLine = TRUE;
        m_nCmdConf = c.nConf;
        EXPECT_EQ(c.nResult, Run());
        std::vector<std::string> log = m_dialogs->m_log;
        std::vector<std::string> expected = Lines(c.pszLog);
        ASSERT_EQ(expected.size(), log.size());
        // Each entry is compared by prefix only, so "prompt " matches whatever text a code without
        // a key of its own shows.
        for (size_t i = 0; i < log.size(); i++)
            EXPECT_EQ(0u, log[i].find(expected[i])) << log[i];
        EXPECT_EQ(Lines(c.pszLogins), Logins());
    }
}

TEST(ServerListTest, CompositionOverTheEightCombinations)
{
    struct Case
    {
        const char *psz1, *psz2, *psz3, *pszList;
    };
    // Empty parts are skipped and ';' joins the rest. The third part comes first when exactly one
    // of the other two is present, but last when both are.
    const Case cases[] = {
        {"", "", "", ""},          {"A", "", "", "A"},         {"", "B", "", "B"},   {"A", "B", "", "A;B"},
        {"", "", "C", "C"},        {"A", "", "C", "C;A"},      {"", "B", "C", "C;B"}, {"A", "B", "C", "A;B;C"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszList, ComposeServerList(c.psz1, c.psz2, c.psz3)) << c.psz1 << "," << c.psz2 << "," << c.psz3;
}
