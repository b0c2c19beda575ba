// Sessions against the stand-in conference server on a free loopback port: choice, rooms, login, commands.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <stdio.h>
#include <string.h>
#include <memory>
#include "DataMessage.h"
#include "LangText.h"
#include "SessionFixture.h"
#include "SkinConfig.h"
#include "TestConfServer.h"

namespace
{
// Each value here is read back by a test: 9001 and 77 reach ConfLoginInfo, MaxSpeakers=2 reaches
// wMaxSpeakers, chairpw is what ObtainChair must send, roompw is the secret of the room-password
// login kinds, and Room3 (Guests=0) is where the password test logs in again.
const char* kServerIni = "[Conference]\n"
                         "Port=0\n"
                         "AVServer=127.0.0.1:9001\nAVPassword=77\n"
                         "WBServer=127.0.0.1:9002\nWBPassword=78\n"
                         "FileServer=127.0.0.1:9003\nFTPUser=ftp\nFTPPassword=ftppw\n"
                         "ScreenServer=127.0.0.1:9004\nScreenPassword=79\n"
                         "MediaServer=127.0.0.1:9005\nMediaPassword=80\n"
                         "[Users]\n"
                         "admin=adminpw,chair,group=1\n"
                         "alice=alicepw,group=2\n"
                         "bob=bobpw,group=2\n"
                         "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=chair\nChairPassword=chairpw\nGuests=1\n"
                         "MaxSpeakers=2\n"
                         "[Room2]\nID=2\nName=Secret\nPassword=roompw\nGuests=1\nMode=free\n"
                         "[Room3]\nID=3\nName=Members\nGuests=0\nMode=free\nMaxUsers=3\n";
} // namespace

class ServerSessionTest : public ::testing::Test
{
protected:
    // English texts are chosen first so that prompts compared with GetLangString match; the
    // client's Com.ini must exist and g_strConfigIni must point at it before any session is built.
    void SetUp() override
    {
        UseEnglishTexts();
        ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\n"));
        g_strConfigIni = m_dir.File("Com.ini").c_str();
        std::string strError;
        // A start failure fails SetUp with the server's own reason, and the test body does not
        // run.
        ASSERT_TRUE(m_server.StartOnFreePort(kServerIni, &strError)) << strError;
        m_nPort = m_server.GetPort();
        // Port 0 means the server never got a port, and every connect would then go nowhere.
        ASSERT_NE(0, m_nPort);
    }
    // Sessions are destroyed while the server still runs, and g_strConfigIni is emptied so that it
    // no longer names the temporary folder.
    void TearDown() override
    {
        m_sessions.clear();
        m_server.Stop();
        g_strConfigIni.Empty();
    }
    // Every session rewrites the same Quenlori.ini with only an empty appinfo section; the fixture
    // owns the session, and the returned reference lasts until m_sessions is cleared.
    CTestSession& NewSession()
    {
        EXPECT_TRUE(WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n"));
        m_sessions.emplace_back(new CTestSession(m_dir.File("Quenlori.ini").c_str()));
        return *m_sessions.back();
    }
    // A session connected to the server and logged in to the room (fails the test otherwise).
    CTestSession& Joined(const char* pszUser, const char* pszPassword, uint32_t dwRoom = 1, uint8_t bKind = 0)
    {
        CTestSession& s = NewSession();
        CString strError;
        // EXPECT rather than ASSERT, because a helper that returns a reference cannot return
        // early; a failed connect or login is recorded and the caller goes on.
        EXPECT_EQ(0, s.ConnectBestServer("127.0.0.1", strError, m_nPort)) << (LPCSTR)strError;
        EXPECT_EQ(0, s.Login(dwRoom, pszUser, pszPassword, nullptr, bKind)) << pszUser;
        return s;
    }

    TempDir m_dir{"ses"};
    CTestConfServer m_server;
    int m_nPort = 0;
    // Held through unique_ptr, so references handed out by NewSession stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<CTestSession>> m_sessions;
};

TEST_F(ServerSessionTest, BestServerRoomListAndLoginRecord)
{
    CTestSession& s = NewSession();
    CString strError;
    // Nothing listens on 127.0.0.2: the second entry is chosen and becomes the current server.
    ASSERT_EQ(0, s.ConnectBestServer("127.0.0.2;;127.0.0.1;", strError, m_nPort)) << (LPCSTR)strError;
    // The empty entries between the semicolons are passed over as well.
    EXPECT_STREQ("127.0.0.1", s.GetCurrentServer());
    EXPECT_EQ(m_nPort, s.GetServerPort());

    RoomInfo* pRooms = nullptr;
    int nCount = 0;
    // On success the room array is allocated by GetRoomList and belongs to the caller, hence the
    // delete[] below.
    ASSERT_TRUE(s.GetRoomList("127.0.0.1", "alice", "alicepw", &pRooms, &nCount, 0, nullptr));
    ASSERT_EQ(3, nCount);
    EXPECT_EQ(1u, pRooms[0].ConfID);
    EXPECT_STREQ("Main room", pRooms[0].szConfName);
    // Room2 has a Password entry, so its bNoPassword is 0.
    EXPECT_EQ(0, pRooms[1].bNoPassword);
    delete[] pRooms;
    // A wrong password fails and leaves exactly two prompts, the IDS_MES11 text and a second fixed
    // text, in that order.
    EXPECT_FALSE(s.GetRoomList("127.0.0.1", "alice", "wrong", &pRooms, &nCount, 0, nullptr));
    const std::vector<std::string> prompts = {(LPCSTR)GetLangString("IDS_MES11"), "无可用会议室"};
    EXPECT_EQ(prompts, s.m_prompts);

    RoomServerInfo* pServers = nullptr;
    // Returns 1 and fills a one-entry server list for room 1, which UseRoomServer then adopts.
    EXPECT_EQ(1, s.ConnectRoomServer("127.0.0.1", m_nPort, &pServers, &nCount, 1, "alice", "alicepw", 0));
    ASSERT_EQ(1, nCount);
    EXPECT_EQ(0, s.UseRoomServer(&pServers[0]));

    uint16_t wLeft = 0;
    ASSERT_EQ(0, s.Login(1, "alice", "alicepw", &wLeft, 0));
    ConfLoginInfo* p = s.GetLoginInfo();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1u, p->dwConfeID);
    EXPECT_STREQ("Main room", p->szConfName);
    // Mode=chair in Room1 is reported as bConfMode 1.
    EXPECT_EQ(1, p->bConfMode);
    // User IDs are nonzero multiples of 8.
    EXPECT_EQ(0, p->wUserID % 8);
    EXPECT_NE(0, p->wUserID);
    // alice is not a chair in the server's user list, so her type is 1 (the chair's is 0, see
    // ChairRightsFollowTheChairPassword).
    EXPECT_EQ(1, s.GetOwnUserType());
    EXPECT_FALSE(s.IsOwnChair());
    EXPECT_STREQ("127.0.0.1", p->szAVServerIP);
    EXPECT_EQ(9001, p->wAVServerPort);
    EXPECT_EQ(77u, p->dwAVPassword);
    EXPECT_EQ(9003, p->wFTPServerPort);
    EXPECT_STREQ("ftp", p->szFTPUserName);
    // Despite its name, this field holds the screen server's port, 9004.
    EXPECT_EQ(9004, p->szScreenServerPort);
    // The configured MediaPassword is 80, but only a nonzero value is required here.
    EXPECT_NE(0u, p->dwMediaPassword) << "an access number of this login's own";
    EXPECT_NE(0u, p->dwScreenPassword);
    EXPECT_EQ(2, s.GetConfOptions()->wMaxSpeakers);
    // Alone in the room: the defaults were set, and the server echoes them back.
    EXPECT_TRUE(s.WaitEvent("param 271 03"));
    // Recording allowed and chat mode 3 match the echoed parameter 271 with value 03.
    EXPECT_TRUE(s.IsRecordAllowed());
    EXPECT_EQ(3, s.GetChatMode());
    ASSERT_NE(nullptr, s.GetOwnUser());
    EXPECT_STREQ("alice", s.GetOwnUser()->szUserName);
}

TEST_F(ServerSessionTest, AFailedServerChoiceKeepsTheTriedServerApart)
{
    CTestSession& s = NewSession();
    CString strError;
    // Nothing listens on 127.0.0.2 at the port.
    EXPECT_EQ(-1, s.ConnectBestServer("127.0.0.2", strError, m_nPort));
    EXPECT_EQ((LPCSTR)GetLangString("IDS_MES56"), std::string(strError));
    EXPECT_STREQ("127.0.0.2", s.GetCurrentServer());
    // After the failure the port reads 8875, not the port that was passed in.
    EXPECT_EQ(8875, s.GetServerPort());
    // A later successful choice replaces the server that was kept.
    EXPECT_EQ(0, s.ConnectBestServer("127.0.0.1", strError, m_nPort));
    EXPECT_STREQ("127.0.0.1", s.GetCurrentServer());
}

TEST_F(ServerSessionTest, EachCommandReachesTheOtherClient)
{
    CTestSession& chair = Joined("admin", "adminpw");
    CTestSession& bob = Joined("bob", "bobpw");
    const uint16_t wBob = bob.GetOwnUserId();
    const uint16_t wChair = chair.GetOwnUserId();
    ASSERT_TRUE(chair.IsOwnChair());
    // The chair waits until bob is in its own user list before it sends commands that name him.
    ASSERT_TRUE(chair.WaitEvent("join " + std::to_string(wBob) + " bob"));
    char sz[160];

    struct Step
    {
        const char* pszName;
        std::function<void()> command;
        std::string strEvent; // what reaches bob
    };
    // Its bytes come back in bob's update event as the nine bytes 050000000000000002.
    const PrivateSpeakBlock block = {5, 0, 2};
    snprintf(sz, sizeof(sz), "data target=%u sender=%u code=%u 0a0b", wBob, wChair, DM_CHAT);
    std::string strData = sz;
    snprintf(sz, sizeof(sz), "speak %u 2 0", wBob);
    std::string strSpeak = sz;
    snprintf(sz, sizeof(sz), "lead %u 2 0", wBob);
    std::string strLead = sz;
    snprintf(sz, sizeof(sz), "update %u data=050000000000000002", wBob);
    std::string strUpdate = sz;
    // Each step pairs a chair command with the prefix of the event bob must record. For example,
    // SetMarquee("Hi") arrives as parameter 13 with data 02 48 69, a length byte followed by the
    // ASCII codes of 'H' and 'i'.
    const std::vector<Step> steps = {
        {"SendData", [&] { chair.SendData(wBob, DM_CHAT, "\x0a\x0b", 2); }, strData},
        {"SetChatMode", [&] { chair.SetChatMode(1); }, "param 271 01"},
        {"SetRecordAllowed", [&] { chair.SetRecordAllowed(0); }, "param 270 00"},
        {"SetMarquee", [&] { chair.SetMarquee("Hi", 1); }, "param 13 024869"},
        {"LockConf", [&] { chair.LockConf(); }, "lock 1"},
        {"UnlockConf", [&] { chair.UnlockConf(); }, "lock 0"},
        {"AwardSpeek", [&] { chair.AwardSpeek(wBob, 2); }, strSpeak},
        {"AwardLeading", [&] { chair.AwardLeading(wBob, 1); }, strLead},
        {"SetUserPrivateSpeak", [&] { chair.SetUserPrivateSpeak(wBob, &block); }, strUpdate},
        {"KickUser", [&] { chair.KickUser(wBob, 1, "bye"); }, "kicked 1 bye"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.pszName);
        step.command();
        EXPECT_TRUE(bob.WaitEvent(step.strEvent)) << "bob saw:\n" << ::testing::PrintToString(bob.m_events);
        // A false predicate with timeout 0 lets the chair's connection be polled at least once,
        // which drains the chair's own incoming traffic between steps.
        chair.PollUntil([] { return false; }, 0);
    }
    // The parameter events leave bob's state changed as well: recording is now off and the marquee
    // is "Hi", whose length GetMarquee returns.
    EXPECT_TRUE(bob.IsRecordAllowed() == FALSE);
    char szMarquee[8] = {0};
    EXPECT_EQ(2, bob.GetMarquee(szMarquee, sizeof(szMarquee)));
    EXPECT_STREQ("Hi", szMarquee);
}

TEST_F(ServerSessionTest, ChairRightsFollowTheChairPassword)
{
    CTestSession& alice = Joined("alice", "alicepw");
    CTestSession& bob = Joined("bob", "bobpw");
    alice.LockConf();
    // Until the chair password is given, a chair command is answered with a chair error, not
    // carried out.
    EXPECT_TRUE(alice.WaitEvent("chairerror")) << "not a chair yet";
    alice.ObtainChair("chairpw");
    ASSERT_NE(nullptr, alice.GetOwnUser());
    // Chair rights show as user type 0 in alice's own user entry.
    EXPECT_TRUE(alice.PollUntil([&] { return alice.GetOwnUser()->bUserType == 0; }));
    alice.LockConf();
    EXPECT_TRUE(bob.WaitEvent("lock 1"));
}

TEST_F(ServerSessionTest, PasswordChangeSendsThreeDigests)
{
    struct Case
    {
        const char* pszOld;
        const char* pszNew;
        const char* pszRepeat;
        int nResult;
    };
    const Case cases[] = {
        {"wrong", "n1", "n1", MH_ERR_OLD_PASSWORD},
        {"alicepw", "n1", "n2", MH_ERR_PASSWORD_MISMATCH},
        {"alicepw", "newpw", "newpw", 0},
    };
    CTestSession& alice = Joined("alice", "alicepw");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nResult);
        // Events are cleared on each pass because HasEvent matches any recorded event, so an
        // earlier case's result would otherwise satisfy the wait.
        alice.m_events.clear();
        alice.ChangePassword(c.pszOld, c.pszNew, c.pszRepeat);
        EXPECT_TRUE(alice.WaitEvent("password " + std::to_string(c.nResult)))
            << ::testing::PrintToString(alice.m_events);
    }
    // The new password is the one the server now knows.
    CTestSession& again = NewSession();
    CString strError;
    ASSERT_EQ(0, again.ConnectBestServer("127.0.0.1", strError, m_nPort));
    // Room 3 admits no guests, so success means the new password is accepted as alice's user
    // password.
    EXPECT_EQ(0, again.Login(3, "alice", "newpw", nullptr, 0));
}

TEST_F(ServerSessionTest, ReloginRepeatsTheLoginKindAndSecret)
{
    struct Case
    {
        const char* pszUser;
        const char* pszSecret;
        uint32_t dwRoom;
        uint8_t bKind;
    };
    const Case cases[] = {
        {"alice", "alicepw", 1, MH_KIND_USER},
        {"visitor", "roompw", 2, MH_KIND_GUEST_ROOM_PASSWORD},
        {"alice", "roompw", 2, MH_KIND_USER_ROOM_PASSWORD},
        {"guest1", "", 1, MH_KIND_GUEST},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszUser + std::string(" kind ") + std::to_string(c.bKind));
        CTestSession& s = Joined(c.pszUser, c.pszSecret, c.dwRoom, c.bKind);
        // The relogin data is read before logging out, while the session still holds it.
        ReloginData r = s.GetReloginData();
        ASSERT_TRUE(r.bValid);
        s.LogOutConf();
        s.ForgetLogin();
        EXPECT_EQ(0, s.Login(r.dwConfID, CString(r.strUser), CString(r.strPassword), nullptr, r.bKind));
        ASSERT_NE(nullptr, s.GetLoginInfo());
        EXPECT_EQ(c.dwRoom, s.GetLoginInfo()->dwConfeID);
        // Each case's session is destroyed before the next case, so no login outlives its case.
        m_sessions.clear();
    }
}

TEST_F(ServerSessionTest, KickedUserGetsTheLeftTimeAtTheNextLogin)
{
    CTestSession& chair = Joined("admin", "adminpw");
    CTestSession& bob = Joined("bob", "bobpw");
    // The second argument, 2, comes back to bob as the left time in his kicked event.
    chair.KickUser(bob.GetOwnUserId(), 2, "later");
    ASSERT_TRUE(bob.WaitEvent("kicked 2 later"));
    CTestSession& again = NewSession();
    CString strError;
    ASSERT_EQ(0, again.ConnectBestServer("127.0.0.1", strError, m_nPort));
    uint16_t wLeft = 0;
    // The kicked user's new login is refused with MH_ERR_KICKED and a nonzero remaining time, and
    // no user list is created.
    EXPECT_EQ(MH_ERR_KICKED, again.Login(1, "bob", "bobpw", &wLeft, 0));
    EXPECT_GT(wLeft, 0);
    EXPECT_EQ(nullptr, again.GetUserList());
}

TEST_F(ServerSessionTest, AReleasedSessionReportsTheConnectFailure)
{
    CTestSession& s = NewSession();
    // After ConfRelease, a connect to a reachable server fails with the same -1 and IDS_MES56 as
    // an unreachable one.
    s.ConfRelease();
    CString strError;
    EXPECT_EQ(-1, s.ConnectBestServer("127.0.0.1", strError, m_nPort));
    EXPECT_EQ((LPCSTR)GetLangString("IDS_MES56"), std::string(strError));
}
