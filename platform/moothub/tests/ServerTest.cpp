// Clients of Moothub.dll against the stand-in conference server on a free loopback port.
#include <gtest/gtest.h>
#include <algorithm>

#include <winsock2.h>
#include <stdio.h>
#include <string.h>
#include <memory>
#include "MoothubClient.h"
#include "TempDir.h"
#include "TestConfServer.h"
#include "TestFiles.h"

namespace
{
std::string IniText()
{
    // The users are: admin, a chair in group 1; alice and bob in group 2, with bob's password
    // stored as an "md5:" digest; and carol with no group. Room 1 is chair-controlled with a chair
    // password, 8 seats and 2 speakers. Room 2 is free and needs a room password. Room 3 is auto
    // mode, members only, with 3 seats and two extra servers.
    return "[Conference]\n"
           "Port=0\n"
           "AVServer=127.0.0.1:9001\nAVPassword=77\n"
           "WBServer=127.0.0.1:9002\nWBPassword=78\n"
           "FileServer=127.0.0.1:9003\nFTPUser=ftp\nFTPPassword=ftppw\n"
           "ScreenServer=127.0.0.1:9004\nScreenPassword=79\n"
           "MediaServer=127.0.0.1:9005\nMediaPassword=0x50\n"
           "[Users]\n"
           "admin=adminpw,chair,group=1\n"
           "alice=alicepw,group=2\n"
           "bob=md5:" +
           Md5Of("bobpw") +
           ",group=2\n"
           "carol=carolpw\n"
           "[Orgs]\n1=-1,Head office\n2=1,Sales\n"
           "[Room1]\nID=1\nName=Main "
           "room\nMaxUsers=8\nMode=chair\nChairPassword=chairpw\nGuests=1\nMaxSpeakers=2\n"
           "[Room2]\nID=2\nName=Secret\nPassword=roompw\nGuests=1\nMode=free\n"
           "[Room3]\nID=3\nName=Members\nGuests=0\nMode=auto\nMaxUsers=3\n"
           "Servers=East@127.0.0.1:7001;West@127.0.0.2:7002\n";
}

std::string DataEvent(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const char* pszHex)
{
    char sz[256];
    // This yields the same text the test client records for a data event, so WaitEvent and
    // HasEvent can compare it. With empty hex the string ends in a space, which matches a message
    // without data.
    snprintf(sz, sizeof(sz), "data target=%u sender=%u code=%u %s", wTarget, wSender, wCode, pszHex);
    return sz;
}
} // namespace

class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, MoothubApi::Get()) << "Moothub.dll or one of its ordinals is missing";
        std::string strError;
        // Port=0 in the INI leaves the port to StartOnFreePort, and the clients read the chosen
        // port back with GetPort.
        ASSERT_TRUE(m_server.StartOnFreePort(IniText(), &strError)) << strError;
        m_nPort = m_server.GetPort();
    }
    void TearDown() override
    {
        // The clients are destroyed while the server is still running, before Stop.
        m_clients.clear();
        m_server.Stop();
    }
    // A client logged in to the room (fails the test when the login fails).
    CTestClient& Joined(const char* pszUser, const char* pszPassword, uint32_t dwRoom = 1, uint8_t bKind = 0)
    {
        // Clients are held through unique_ptr, so the references returned by Joined stay valid as
        // m_clients grows. EXPECT rather than ASSERT is used because this function must return a
        // reference.
        m_clients.emplace_back(new CTestClient());
        CTestClient& c = *m_clients.back();
        EXPECT_EQ(0, c.Join(m_nPort, dwRoom, pszUser, pszPassword, bKind)) << pszUser;
        return c;
    }
    int LoginResult(const char* pszUser, const char* pszPassword, uint32_t dwRoom, uint8_t bKind = 0)
    {
        // A throwaway client: only the login's result matters, and the client is gone when the
        // call returns.
        CTestClient c;
        return c.Join(m_nPort, dwRoom, pszUser, pszPassword, bKind);
    }

    CTestConfServer m_server;
    int m_nPort = 0;
    std::vector<std::unique_ptr<CTestClient>> m_clients;
};

TEST_F(ServerTest, TwoClientsListJoinAndSeeEachOther)
{
    CTestClient alice;
    char szVersion[12];
    // The fixture's server has no version of its own, so it echoes the client's version string
    // back.
    ASSERT_EQ(0, alice.Conf()->ConnectServer("127.0.0.1", m_nPort, "2.0.0.1", szVersion, nullptr));
    EXPECT_STREQ("2.0.0.1", szVersion) << "a server without a version accepts the client's";
    RoomInfo* pRooms = nullptr;
    int n = 0;
    ASSERT_EQ(0, alice.Conf()->ListRooms("127.0.0.1", m_nPort, "alice", Md5Of("alicepw").c_str(), &pRooms, &n,
                                         0, nullptr));
    ASSERT_EQ(3, n);
    EXPECT_EQ(1u, pRooms[0].ConfID);
    EXPECT_STREQ("Main room", pRooms[0].szConfName);
    EXPECT_EQ(8, pRooms[0].wMaxUser);
    EXPECT_EQ(1, pRooms[0].bNoPassword);
    EXPECT_EQ(0, pRooms[1].bNoPassword);
    EXPECT_STREQ("127.0.0.1", pRooms[0].szServerAddr);
    EXPECT_EQ(m_nPort, pRooms[0].wServerPort);
    alice.Conf()->FreeRoomList();

    RoomServerInfo* pServers = nullptr;
    // For room 3 the answer is the two entries of its Servers line, in order. For room 1, which
    // has no Servers line, one entry comes back: the room's own server.
    ASSERT_EQ(0, alice.Conf()->ConnectRoomServer("127.0.0.1", m_nPort, &pServers, &n, 3, "alice", "x", 0));
    ASSERT_EQ(2, n);
    EXPECT_STREQ("East", pServers[0].szName);
    EXPECT_STREQ("127.0.0.2", pServers[1].szAddress);
    ASSERT_EQ(0, alice.Conf()->ConnectRoomServer("127.0.0.1", m_nPort, &pServers, &n, 1, "alice", "x", 0));
    ASSERT_EQ(1, n);
    EXPECT_EQ(0, alice.Conf()->UseRoomServer(&pServers[0])) << "the room's own server is the one in use";

    ASSERT_EQ(0, alice.Conf()->Login(1, "alice", Md5Of("alicepw").c_str(), 0));
    CTestClient& bob = Joined("bob", "bobpw");
    ConfLoginInfo* pLogin = bob.Conf()->GetLoginInfo();
    EXPECT_EQ(1u, pLogin->dwConfeID);
    EXPECT_STREQ("Main room", pLogin->szConfName);
    EXPECT_EQ(1, pLogin->bConfMode);
    // User ids are multiples of 8. The data test below addresses bob.Id() + 2 as one of bob's
    // media ids, so the values between two user ids are left for media.
    EXPECT_EQ(0, pLogin->wUserID % 8);
    EXPECT_EQ(1, pLogin->bUserType);
    EXPECT_STREQ("127.0.0.1", pLogin->szAVServerIP);
    EXPECT_EQ(9001, pLogin->wAVServerPort);
    EXPECT_EQ(77u, pLogin->dwAVPassword);
    EXPECT_EQ(9002, pLogin->wWBServerPort);
    EXPECT_EQ(9003, pLogin->wFTPServerPort);
    EXPECT_STREQ("ftp", pLogin->szFTPUserName);
    EXPECT_EQ(9004, pLogin->szScreenServerPort);
    // Each login gets access numbers of its own (the configured ones are not handed out).
    const ConfLoginInfo* pAlice = alice.Conf()->GetLoginInfo();
    EXPECT_NE(0u, pLogin->dwMediaPassword);
    EXPECT_NE(0u, pLogin->dwScreenPassword);
    EXPECT_NE(pAlice->dwMediaPassword, pLogin->dwMediaPassword);
    EXPECT_NE(pAlice->dwScreenPassword, pLogin->dwScreenPassword);
    EXPECT_NE(0x50u, pLogin->dwMediaPassword);
    EXPECT_EQ(2, bob.Conf()->GetOptions()->wMaxSpeakers);
    int nOrgs = 0;
    OrgNode* pOrgs = bob.Conf()->GetOrgList(&nOrgs);
    ASSERT_EQ(2, nOrgs);
    EXPECT_EQ(-1, pOrgs[0].nParentID);
    EXPECT_EQ(2, pOrgs[1].nGroupID);

    // Each sees the other.
    EXPECT_TRUE(bob.InList(alice.Id()));
    EXPECT_TRUE(bob.InList(bob.Id()));
    // alice learns of bob only through this event, which carries his name and attendee type 1.
    // bob, who came later, had her in his list from the start.
    ASSERT_TRUE(alice.WaitEvent("join " + std::to_string(bob.Id()) + " bob type=1"));
    EXPECT_TRUE(alice.InList(bob.Id()));
    EXPECT_EQ(2, alice.User(bob.Id()).nGroupID);
    char szName[64];
    EXPECT_EQ(3, alice.Conf()->GetUserList()->GetUserName(bob.Id(), szName, sizeof(szName)));
    EXPECT_STREQ("bob", szName);
}

TEST_F(ServerTest, DataMessagesGoByTargetWithTheSenderTheServerKnows)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    // Waiting until admin, the first to join, lists bob means all three are in the room before any
    // data is sent.
    ASSERT_TRUE(admin.PollUntil([&] { return admin.InList(bob.Id()); }));

    // To everyone: both others get it with alice's id; alice does not get her own message back.
    ASSERT_EQ(1, alice.Conf()->SendData(0, 257, "hi", 2));
    ASSERT_TRUE(bob.WaitEvent(DataEvent(0, alice.Id(), 257, "6869")));
    ASSERT_TRUE(admin.WaitEvent(DataEvent(0, alice.Id(), 257, "6869")));
    // Bob answers alice alone; it arrives after anything the server sent alice for her own broadcast.
    ASSERT_EQ(1, bob.Conf()->SendData(alice.Id(), 270, "bb", 2));
    ASSERT_TRUE(alice.WaitEvent(DataEvent(alice.Id(), bob.Id(), 270, "6262")));
    EXPECT_FALSE(alice.HasEvent(DataEvent(0, alice.Id(), 257, "6869")))
        << "a broadcast never returns to its sender";

    // To the chair and the presenter: the chair gets it, the attendee does not.
    ASSERT_EQ(1, alice.Conf()->SendData(1, 257, "c", 1));
    ASSERT_TRUE(admin.WaitEvent(DataEvent(1, alice.Id(), 257, "63")));
    // To a media id of bob's: bob gets it; the marker broadcast shows admin got neither.
    ASSERT_EQ(1, alice.Conf()->SendData(uint16_t(bob.Id() + 2), 263, "\x01\x05", 2));
    ASSERT_TRUE(bob.WaitEvent(DataEvent(uint16_t(bob.Id() + 2), alice.Id(), 263, "0105")));
    // Code 296 with no data serves as a marker sent to everyone. Messages from one sender arrive
    // in order, so once the marker is there, anything sent before it would have arrived too.
    ASSERT_EQ(1, alice.Conf()->SendData(0, 296, nullptr, 0));
    ASSERT_TRUE(bob.WaitEvent(DataEvent(0, alice.Id(), 296, "")));
    ASSERT_TRUE(admin.WaitEvent(DataEvent(0, alice.Id(), 296, "")));
    EXPECT_FALSE(bob.HasEvent(DataEvent(1, alice.Id(), 257, "63")));
    EXPECT_FALSE(admin.HasEvent(DataEvent(uint16_t(bob.Id() + 2), alice.Id(), 263, "0105")));
}

TEST_F(ServerTest, ARepeatRequestRelaysOnlyTheNamedSendersNextDataMessageSoManyTimes)
{
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    ASSERT_TRUE(alice.PollUntil([&] { return alice.InList(bob.Id()); }));
    // Counts the exact copies of one event text in bob's record.
    auto count = [&](const std::string& strEvent) {
        return (int)std::count(bob.m_events.begin(), bob.m_events.end(), strEvent);
    };
    const std::string strFirst = DataEvent(bob.Id(), alice.Id(), 268, "01");
    const std::string strLater = DataEvent(bob.Id(), alice.Id(), 268, "02");
    const std::string strMarker = DataEvent(0, alice.Id(), 296, "");

    // This server hook makes it relay alice's next data message 60 times; the later message and
    // the marker are relayed once each.
    m_server.RepeatNextData("alice", 60);
    ASSERT_EQ(1, alice.Conf()->SendData(bob.Id(), 268, "\x01", 1));
    ASSERT_TRUE(bob.PollUntil([&] { return count(strFirst) >= 60; }));
    // The next message goes once again; the marker after it shows nothing more came.
    ASSERT_EQ(1, alice.Conf()->SendData(bob.Id(), 268, "\x02", 1));
    ASSERT_EQ(1, alice.Conf()->SendData(0, 296, nullptr, 0));
    ASSERT_TRUE(bob.WaitEvent(strMarker));
    EXPECT_EQ(60, count(strFirst));
    EXPECT_EQ(1, count(strLater));
}

TEST_F(ServerTest, ChairActionsChangeTheOthersState)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    // Only the start of the event text is given here, without the name and type.
    ASSERT_TRUE(admin.WaitEvent("join " + std::to_string(alice.Id())));
    std::string a = std::to_string(alice.Id());

    // In a chair-controlled room an attendee waits for the right to speak; the chair grants it.
    alice.Conf()->RequestSpeak(1);
    // The first number is the speak state. The request shows as 1 with no stream; after the grant
    // the state is 2 and the audio stream is alice's own id.
    ASSERT_TRUE(admin.WaitEvent("speak " + a + " 1 0 0"));
    admin.Conf()->AwardSpeak(alice.Id(), 2);
    ASSERT_TRUE(alice.WaitEvent("speak " + a + " 2 1 " + a));
    EXPECT_EQ(2, alice.User(alice.Id()).bSpeakState);
    EXPECT_EQ(alice.Id(), alice.User(alice.Id()).nAudioStream);

    // An attendee's chair action is refused.
    alice.Conf()->AwardSpeak(admin.Id(), 2);
    // The refusal comes back to the attendee as a "chairerror" event; admin's state is not
    // changed.
    ASSERT_TRUE(alice.WaitEvent("chairerror"));

    // Presenter: awarded by the chair; the login record follows.
    admin.Conf()->AwardLeading(alice.Id(), 1);
    ASSERT_TRUE(alice.WaitEvent("lead " + a + " 2 0"));
    EXPECT_EQ(2, alice.Conf()->GetLoginInfo()->bLeadState);
    alice.Conf()->AbandonLeading();
    ASSERT_TRUE(admin.WaitEvent("lead " + a + " 0 2"));

    // Lock: the others are told, a new login is refused, unlocking lets it in.
    admin.Conf()->LockConf(1);
    ASSERT_TRUE(alice.WaitEvent("lock 1"));
    EXPECT_EQ(1, alice.Conf()->GetLoginInfo()->bLocked);
    // While the room is locked a new login is refused with MH_ERR_ROOM_LOCKED, and it is admitted
    // again after the unlock.
    EXPECT_EQ(MH_ERR_ROOM_LOCKED, LoginResult("carol", "carolpw", 1));
    admin.Conf()->LockConf(0);
    ASSERT_TRUE(alice.WaitEvent("lock 0"));
    EXPECT_EQ(0, LoginResult("carol", "carolpw", 1));

    // The chair by password.
    alice.Conf()->ObtainChair("wrong");
    // Two chairerror events are expected: the one from the refused AwardSpeak above and the one
    // from the wrong chair password.
    ASSERT_TRUE(alice.PollUntil([&] {
        int n = 0;
        for (auto& e : alice.m_events)
            n += e == "chairerror";
        return n == 2;
    }));
    alice.Conf()->ObtainChair("chairpw");
    // The user type is 0 while alice holds the chair, goes back to 1 after she gives it up, and
    // both sides are told.
    ASSERT_TRUE(admin.WaitEvent("usertype " + a + " 0"));
    ASSERT_TRUE(alice.WaitEvent("usertype " + a + " 0"));
    EXPECT_EQ(0, alice.Conf()->GetLoginInfo()->bUserType);
    alice.Conf()->AbandonChair();
    ASSERT_TRUE(admin.WaitEvent("usertype " + a + " 1"));
}

TEST_F(ServerTest, KickRemovesTheUserAndKeepsHimOut)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& bob = Joined("bob", "bobpw");
    ASSERT_TRUE(admin.WaitEvent("join " + std::to_string(bob.Id())));
    uint16_t wBob = bob.Id();
    // The kick time is given in minutes: 5 minutes are 300 seconds. The login refused right after
    // shows a remaining time a little under that, hence the window of 280 to 300.
    admin.Conf()->KickUser(wBob, 5, "too loud");
    ASSERT_TRUE(bob.WaitEvent("kicked 5 too loud"));
    ASSERT_TRUE(admin.WaitEvent("leave " + std::to_string(wBob)));
    EXPECT_FALSE(admin.InList(wBob));
    EXPECT_EQ(MH_ERR_KICKED, bob.Conf()->Login(1, "bob", Md5Of("bobpw").c_str(), 0));
    uint16_t wLeft = bob.Conf()->GetKickLeftTime();
    EXPECT_GT(wLeft, 280);
    EXPECT_LE(wLeft, 300);
    // A kick from inside the kicked client's sink may release the object.
    CTestClient& alice = Joined("alice", "alicepw");
    alice.m_onKicked = [&] {
        MoothubApi::Get()->pfnConfRelease(alice.m_pConf);
        alice.m_pConf = nullptr;
    };
    ASSERT_TRUE(admin.WaitEvent("join " + std::to_string(alice.Id())));
    admin.Conf()->KickUser(alice.Id(), 0, "");
    // The sink released the object from inside Poll; PollUntil stops once m_pConf has been
    // cleared.
    ASSERT_TRUE(alice.PollUntil([&] { return alice.m_pConf == nullptr; }));
    // A kick for 0 minutes removes alice but leaves no ban, so she can log in again at once.
    EXPECT_EQ(0, LoginResult("alice", "alicepw", 1)) << "no ban for 0 minutes";
}

TEST_F(ServerTest, LoginRefusals)
{
    struct Case
    {
        const char* pszUser;
        const char* pszPassword;
        uint32_t dwRoom;
        uint8_t bKind;
        int nExpected;
    } cases[] = {
        {"alice", "wrong", 1, MH_KIND_USER, MH_ERR_BAD_USER},
        {"nobody", "alicepw", 1, MH_KIND_USER, MH_ERR_BAD_USER},
        {"alice", "alicepw", 99, MH_KIND_USER, MH_ERR_NO_ROOM},
        {"visitor", "", 3, MH_KIND_GUEST, MH_ERR_NO_GUESTS},
        {"visitor", "nope", 2, MH_KIND_GUEST_ROOM_PASSWORD, MH_ERR_ROOM_PASSWORD},
        {"visitor", "nope", 2, MH_KIND_GUEST, MH_ERR_ROOM_PASSWORD},
        {"alice", "", 1, MH_KIND_GUEST, MH_ERR_BAD_USER}, // a guest may not take a user's name
        {"alice", "nope", 2, MH_KIND_USER_ROOM_PASSWORD, MH_ERR_ROOM_PASSWORD},
        {"visitor", "roompw", 2, MH_KIND_GUEST_ROOM_PASSWORD, 0},
        {"visitor", "", 1, MH_KIND_GUEST, 0},
        {"alice", "roompw", 2, MH_KIND_USER_ROOM_PASSWORD, 0},
        {"bob", "bobpw", 3, MH_KIND_USER, 0}, // password configured as a digest
    };
    // Each case logs in with a fresh client, and the message names the case so that a failure
    // points to its row.
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, LoginResult(c.pszUser, c.pszPassword, c.dwRoom, c.bKind))
            << c.pszUser << " room " << c.dwRoom << " kind " << int(c.bKind);

    CTestClient client;
    RoomInfo* pRooms = nullptr;
    int n = 0;
    EXPECT_EQ(MH_ERR_LIST_BAD_USER, client.Conf()->ListRooms("127.0.0.1", m_nPort, "alice",
                                                             Md5Of("x").c_str(), &pRooms, &n, 0, nullptr));
    // Asked as a guest, the server lists rooms 1 and 2, which admit guests, and leaves out room 3,
    // which does not.
    ASSERT_EQ(0, client.Conf()->ListServerRooms("127.0.0.1", m_nPort, 1, &pRooms, &n));
    ASSERT_EQ(2, n) << "guests see the rooms that admit them";
    EXPECT_EQ(1u, pRooms[0].ConfID);
    EXPECT_EQ(2u, pRooms[1].ConfID);
    // ListRoomsAlt checks the room password for room 2: a wrong one is refused, and the right one
    // yields that one room.
    EXPECT_EQ(MH_ERR_LIST_ROOM_PASSWORD,
              client.Conf()->ListRoomsAlt("127.0.0.1", m_nPort, "visitor", "", &pRooms, &n, 2, "nope"));
    EXPECT_EQ(0, client.Conf()->ListRoomsAlt("127.0.0.1", m_nPort, "visitor", "", &pRooms, &n, 2, "roompw"));
    EXPECT_EQ(1, n);
    // A client that has never connected to any server is refused before a login can be attempted.
    EXPECT_EQ(MH_ERR_NOT_CONNECTED, CTestClient().Conf()->Login(1, "alice", Md5Of("alicepw").c_str(), 0))
        << "no server named yet";
}

TEST_F(ServerTest, RoomFullIsRefused)
{
    // Room 3 holds 3 users, so with these three in it the fourth login is refused as full.
    Joined("alice", "alicepw", 3);
    Joined("bob", "bobpw", 3);
    Joined("admin", "adminpw", 3);
    EXPECT_EQ(MH_ERR_ROOM_FULL, LoginResult("carol", "carolpw", 3));
}

TEST_F(ServerTest, ParametersAreKeptForLaterArrivals)
{
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    ASSERT_TRUE(alice.WaitEvent("join " + std::to_string(bob.Id())));
    // The arguments are parameter id, data length, data and a notify flag; with notify 1 every
    // member, the setter included, gets a param event.
    alice.Conf()->SetConfParam(CP_RECORD_ALLOWED, 1, "\x01", 1);
    ASSERT_TRUE(bob.WaitEvent("param 270 01"));
    ASSERT_TRUE(alice.WaitEvent("param 270 01")) << "a notified change comes back to its setter too";
    EXPECT_EQ(1, bob.Conf()->GetLoginInfo()->byParams[CP_RECORD_ALLOWED]);
    // Stored without notice: later arrivals find it, nobody is told.
    alice.Conf()->SetConfParam(CP_MARQUEE, 4,
                               "\x03"
                               "abc",
                               0);
    alice.Conf()->SetConfParam(CP_CHAT_MODE, 1, "\x02", 1);
    ASSERT_TRUE(bob.WaitEvent("param 271 02"));
    // Only the start "param 13" is searched for, so no param event of that id may have reached
    // bob.
    EXPECT_FALSE(bob.HasEvent("param 13"));
    EXPECT_EQ(3, alice.Conf()->GetLoginInfo()->byParams[CP_MARQUEE]) << "the setter's block changes at once";
    CTestClient& carol = Joined("carol", "carolpw");
    const uint8_t* pParams = carol.Conf()->GetLoginInfo()->byParams;
    EXPECT_EQ(1, pParams[CP_RECORD_ALLOWED]);
    EXPECT_EQ(2, pParams[CP_CHAT_MODE]);
    EXPECT_EQ(0, memcmp(pParams + CP_MARQUEE,
                        "\x03"
                        "abc",
                        4));
}

TEST_F(ServerTest, UserDataAndDevicesReachEveryList)
{
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    ASSERT_TRUE(alice.WaitEvent("join " + std::to_string(bob.Id())));
    std::string b = std::to_string(bob.Id());
    PrivateSpeakBlock block = {5, 0, 2};
    // The update event shows the user data block's bytes in hex, and bob's own list holds the same
    // bytes as the block.
    alice.Conf()->SetUserData(bob.Id(), 0, sizeof(block), &block, 1);
    ASSERT_TRUE(bob.WaitEvent("update " + b + " audio=0 video=0 data=050000000000000002"));
    EXPECT_EQ(0, memcmp(bob.User(bob.Id()).abyUserData, &block, sizeof(block)));
    // The arguments are audio on, video mask 5, video count 2, video index 0, audio count 1 and
    // audio index 0, in the order the recorded UpdateDevice command names them.
    bob.Conf()->UpdateDevice(1, 0x05, 2, 0, 1, 0);
    ASSERT_TRUE(alice.WaitEvent("update " + b + " audio=1 video=5"));
    ConfUserInfo u = alice.User(bob.Id());
    EXPECT_EQ(5, u.bVideoMask);
    EXPECT_EQ(2, u.bVideoCount);
    EXPECT_EQ(0, memcmp(u.abyUserData, &block, sizeof(block))) << "the device update keeps the user data";
}

TEST_F(ServerTest, VideoReceiveAndBroadcastFollowTheChair)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    bob.Conf()->UpdateDevice(1, 0x01, 1, 0, 1, 0);
    std::string m = std::to_string(bob.Id());
    ASSERT_TRUE(alice.WaitEvent("update " + m + " audio=1 video=1"));
    ASSERT_TRUE(admin.WaitEvent("update " + m + " audio=1 video=1"));
    // Chair-controlled: an attendee may not pick a video that is not broadcast.
    alice.Conf()->RecvVideo(bob.Id());
    // Before the chair broadcasts, an attendee's request and its own broadcast attempt come back
    // with a nonzero code and stream 0. After the chair's broadcast the code is 0x0 and the stream
    // is bob's id.
    ASSERT_TRUE(alice.WaitEvent("video " + m + " 0x1010 0"));
    alice.Conf()->BroadcastVideo(bob.Id(), 1);
    ASSERT_TRUE(alice.WaitEvent("broadcast " + m + " 0x1010 1 0"));
    admin.Conf()->BroadcastVideo(bob.Id(), 1);
    ASSERT_TRUE(alice.WaitEvent("broadcast " + m + " 0x0 1 " + m));
    EXPECT_EQ(1, alice.User(bob.Id()).bBroadcastMask);
    alice.Conf()->RecvVideo(bob.Id());
    ASSERT_TRUE(alice.WaitEvent("video " + m + " 0x0 " + m));
    std::string m1 = std::to_string(bob.Id() + 1);
    // bob reported one camera, so bob's id plus one names no camera and is answered with a
    // different nonzero code.
    alice.Conf()->RecvVideo(uint16_t(bob.Id() + 1));
    ASSERT_TRUE(alice.WaitEvent("video " + m1 + " 0x100c 0"));
}

TEST_F(ServerTest, WhileARoomHasAPresenterItsAttendeesMayReceiveAnyVideo)
{
    // The presenter's layout has the attendees receive the videos it shows, its own and those it picked.
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    admin.Conf()->UpdateDevice(1, 0x01, 1, 0, 1, 0);
    bob.Conf()->UpdateDevice(1, 0x01, 1, 0, 1, 0);
    std::string a = std::to_string(admin.Id()), b = std::to_string(bob.Id());
    ASSERT_TRUE(alice.WaitEvent("update " + a + " audio=1 video=1"));
    ASSERT_TRUE(alice.WaitEvent("update " + b + " audio=1 video=1"));
    // With no presenter yet, the admin's request for the lead is granted at once; the lead event
    // shows state 2.
    admin.Conf()->ObtainLeading();
    ASSERT_TRUE(alice.WaitEvent("lead " + a + " 2 0"));
    alice.Conf()->RecvVideo(admin.Id());
    ASSERT_TRUE(alice.WaitEvent("video " + a + " 0x0 " + a)) << "the presenter's own camera";
    alice.Conf()->RecvVideo(bob.Id());
    ASSERT_TRUE(alice.WaitEvent("video " + b + " 0x0 " + b)) << "a camera the presenter shows";
    alice.Conf()->RecvVideo(uint16_t(bob.Id() + 1));
    ASSERT_TRUE(alice.WaitEvent("video " + std::to_string(bob.Id() + 1) + " 0x100c 0")) << "no such camera";
    admin.Conf()->AbandonLeading();
    ASSERT_TRUE(alice.WaitEvent("lead " + a + " 0 2"));
    alice.Conf()->RecvVideo(bob.Id());
    ASSERT_TRUE(alice.WaitEvent("video " + b + " 0x1010 0")) << "without a presenter, only broadcast videos";
}

TEST_F(ServerTest, AutoModeFollowsTheChairAndAttendanceListsMembers)
{
    CTestClient& alice = Joined("alice", "alicepw", 3);
    // Room 3 is in auto mode: free (0) while no chair is present. It switches to 1 when admin
    // joins and back to 0 when he leaves.
    EXPECT_EQ(0, alice.Conf()->GetLoginInfo()->bConfMode) << "no chair yet: free";
    CTestClient& admin = Joined("admin", "adminpw", 3);
    EXPECT_EQ(1, admin.Conf()->GetLoginInfo()->bConfMode);
    ASSERT_TRUE(alice.WaitEvent("mode 1"));
    EXPECT_EQ(1, alice.Conf()->GetLoginInfo()->bConfMode);

    AttendanceRecord* pRecords = nullptr;
    int n = 0;
    EXPECT_NE(0, alice.Conf()->GetAttendance("alice", Md5Of("wrong").c_str(), 3, &pRecords, &n));
    // The attendance list holds the room's members in order of arrival, with alice's role 1 and
    // the chair's role 0, and is refused for a wrong password.
    ASSERT_EQ(0, alice.Conf()->GetAttendance("alice", Md5Of("alicepw").c_str(), 3, &pRecords, &n));
    ASSERT_EQ(2, n) << "the room's members, not every configured user";
    EXPECT_STREQ("alice", pRecords[0].szName);
    EXPECT_EQ(1, pRecords[0].bRole);
    EXPECT_EQ(1, pRecords[0].bPresent);
    EXPECT_STREQ("admin", pRecords[1].szName);
    EXPECT_EQ(0, pRecords[1].bRole);
    EXPECT_EQ(1, pRecords[1].bPresent);

    admin.Conf()->LogOutConf();
    ASSERT_TRUE(alice.WaitEvent("mode 0"));
    ASSERT_TRUE(alice.WaitEvent("leave " + std::to_string(admin.Id())));
    ASSERT_EQ(0, alice.Conf()->GetAttendance("alice", Md5Of("alicepw").c_str(), 3, &pRecords, &n));
    ASSERT_EQ(2, n) << "a member who left stays on the roll, absent";
    EXPECT_STREQ("admin", pRecords[1].szName);
    EXPECT_EQ(0, pRecords[1].bPresent);
}

TEST_F(ServerTest, PasswordChangeAndDismissal)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    std::string strNew = Md5Of("newpw");
    // The arguments are user, old digest, new digest and confirmation. The four calls try a wrong
    // old password, a confirmation that differs, another user's name and finally a correct change;
    // each gets its own result code in a password event.
    alice.Conf()->ChangePassword("alice", Md5Of("bad").c_str(), strNew.c_str(), strNew.c_str());
    ASSERT_TRUE(alice.WaitEvent("password 0x1022"));
    alice.Conf()->ChangePassword("alice", Md5Of("alicepw").c_str(), strNew.c_str(), Md5Of("other").c_str());
    ASSERT_TRUE(alice.WaitEvent("password 0x1024"));
    alice.Conf()->ChangePassword("admin", Md5Of("adminpw").c_str(), strNew.c_str(), strNew.c_str());
    ASSERT_TRUE(alice.WaitEvent("password 0xffffffff")) << "only one's own password";
    alice.Conf()->ChangePassword("alice", Md5Of("alicepw").c_str(), strNew.c_str(), strNew.c_str());
    ASSERT_TRUE(alice.WaitEvent("password 0x0"));
    // The changed password applies to later logins: the old one is refused and the new one is
    // accepted.
    EXPECT_EQ(MH_ERR_BAD_USER, LoginResult("alice", "alicepw", 2, MH_KIND_USER));
    EXPECT_EQ(0, LoginResult("alice", "newpw", 2, MH_KIND_USER));

    // alice is no chair, so her call returns 0. The chair's call returns nonzero, and afterwards
    // room 1 reports no users.
    EXPECT_EQ(0, alice.Conf()->DismissConf("alice", strNew.c_str())) << "only a chair dismisses";
    EXPECT_NE(0, admin.Conf()->DismissConf("admin", Md5Of("adminpw").c_str()));
    RoomInfo* pRooms = nullptr;
    int n = 0;
    ASSERT_EQ(0, admin.Conf()->ListRooms("127.0.0.1", m_nPort, "admin", Md5Of("adminpw").c_str(), &pRooms, &n,
                                         1, nullptr));
    ASSERT_EQ(1, n);
    EXPECT_EQ(0, pRooms[0].wCurCount);
}

TEST_F(ServerTest, StoppingTheServerMakesPollNegative)
{
    CTestClient& alice = Joined("alice", "alicepw");
    EXPECT_EQ(0, alice.Conf()->Poll());
    m_server.Stop();
    // WaitLost waits until the client notices the server is gone, which also delivers the
    // "disconnect" event.
    ASSERT_TRUE(alice.WaitLost());
    EXPECT_TRUE(alice.HasEvent("disconnect"));
    EXPECT_LT(alice.Conf()->Poll(), 0);
    EXPECT_EQ(MH_ERR_NOT_CONNECTED, alice.Conf()->Login(1, "alice", Md5Of("alicepw").c_str(), 0));
}

TEST_F(ServerTest, MalformedFrameClosesOnlyThatConnection)
{
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(m_nPort));
    ASSERT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
    // This frame carries a header the server cannot accept.
    const char bad[] = {'\xff', '\xff', '\xff', '\xff', 1, 0};
    send(s, bad, sizeof(bad), 0);
    DWORD dwTimeout = 10000;
    // The receive time-out stops the test from hanging if the server never closes the connection.
    // recv returns 0 when the peer closes it in an orderly way.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&dwTimeout), sizeof(dwTimeout));
    char buf[16];
    EXPECT_EQ(0, recv(s, buf, sizeof(buf), 0)) << "the server closes the connection";
    closesocket(s);
    // The other connections keep working after the bad one is closed.
    alice.Conf()->SendData(bob.Id(), 257, "ok", 2);
    EXPECT_TRUE(bob.WaitEvent(DataEvent(bob.Id(), alice.Id(), 257, "6f6b")));
}

TEST(ConfServerConfig, FailuresAreReportedNotGuessed)
{
    CConfServerConfig config;
    std::string strError;
    EXPECT_FALSE(config.LoadFromIni("C:\\no\\such\\Servers.ini", strError));
    EXPECT_NE(std::string::npos, strError.find("cannot read"));
    TempDir dir;
    std::string strPath = dir.File("Servers.ini");
    ASSERT_TRUE(WriteWholeFile(strPath, "[Room1]\nMode=sometimes\n"));
    EXPECT_FALSE(config.LoadFromIni(strPath.c_str(), strError));
    EXPECT_NE(std::string::npos, strError.find("Mode"));
    // An AVServer address without a port fails to load.
    ASSERT_TRUE(WriteWholeFile(strPath, "[Conference]\nAVServer=127.0.0.1\n"));
    EXPECT_FALSE(config.LoadFromIni(strPath.c_str(), strError));
    // The "md5:" prefix marks a digest that is taken as given, in lower case, and an empty
    // password gives an empty digest.
    EXPECT_EQ(Md5Of("abc"), CConfServerConfig::PasswordDigest("abc"));
    EXPECT_EQ("9098b617171e5464c43a69093fed6963", CConfServerConfig::PasswordDigest("abc"))
        << "RFC 1321 vector";
    EXPECT_EQ("00ff", CConfServerConfig::PasswordDigest("md5:00FF"));
    EXPECT_EQ("", CConfServerConfig::PasswordDigest(""));
}

TEST(SampleServersIni, DefaultRoomAdmitsAGuest)
{
    // The INI that tools/run starts Servers.exe with, as converted into the program directory.
    CConfServerConfig config;
    std::string strError;
    // This reads Servers.ini from the working directory, so the test depends on that file being
    // copied there.
    ASSERT_TRUE(config.LoadFromIni("Servers.ini", strError)) << strError;
    EXPECT_EQ(8875, config.m_wPort);
    ASSERT_FALSE(config.m_rooms.empty());
    const ConfServerRoom& room = config.m_rooms[0];
    EXPECT_TRUE(room.bAllowGuests);
    EXPECT_TRUE(room.strPasswordDigest.empty());
    for (const ConfServerEndpoint* e :
         {&config.m_av, &config.m_wb, &config.m_ftp, &config.m_screen, &config.m_media})
        EXPECT_EQ("127.0.0.1", e->strAddress);
    CConfServer server;
    server.SetLog(nullptr);
    ASSERT_TRUE(server.Start(config, 0));
    CTestClient guest;
    RoomInfo* pRooms = nullptr;
    int n = 0;
    ASSERT_EQ(0, guest.Conf()->ListServerRooms("127.0.0.1", server.GetPort(), 1, &pRooms, &n));
    ASSERT_GE(n, 1);
    EXPECT_EQ(room.dwID, pRooms[0].ConfID);
    EXPECT_EQ(0, guest.Conf()->Login(room.dwID, "guest", "", MH_KIND_GUEST));
    EXPECT_EQ(2, guest.Conf()->GetLoginInfo()->bUserType) << "a guest is a listener";
}

TEST_F(ServerTest, LostMemberMayComeBackToALockedRoom)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    uint16_t wAlice = alice.Id();
    admin.Conf()->LockConf(1);
    ASSERT_TRUE(alice.WaitEvent("lock 1"));
    // DropClient cuts alice's connection without a logout, which keeps her seat in the locked
    // room.
    m_server.DropClient("alice");
    ASSERT_TRUE(alice.WaitLost()) << "the hook cuts the connection";
    ASSERT_TRUE(admin.WaitEvent("leave " + std::to_string(wAlice)));
    EXPECT_EQ(MH_ERR_ROOM_LOCKED, LoginResult("bob", "bobpw", 1)) << "the room stays locked for others";

    CTestClient& again = Joined("alice", "alicepw");
    // Coming back after the lost connection, alice gets the same id and is let into the locked
    // room.
    EXPECT_EQ(wAlice, again.Id());
    EXPECT_EQ(1, again.Conf()->GetLoginInfo()->bLocked);
    ASSERT_TRUE(admin.WaitEvent("join " + std::to_string(wAlice)));
    // Leaving on purpose gives up the seat: a locked room refuses the next login.
    again.Conf()->LogOutConf();
    ASSERT_TRUE(admin.WaitEvent("leave " + std::to_string(wAlice)));
    EXPECT_EQ(MH_ERR_ROOM_LOCKED, LoginResult("alice", "alicepw", 1));
}

TEST_F(ServerTest, GuestWithTheRoomPasswordListsItsRoom)
{
    CTestClient client;
    RoomInfo* pRooms = nullptr;
    int n = 0;
    // The login of kind 2 asks for the room list with the guest's name and the room password's digest.
    ASSERT_EQ(0, client.Conf()->ListRooms("127.0.0.1", m_nPort, "visitor", Md5Of("roompw").c_str(), &pRooms, &n,
                                          0, nullptr));
    ASSERT_EQ(1, n) << "only the room that password opens";
    EXPECT_EQ(2u, pRooms[0].ConfID);
    EXPECT_EQ(MH_ERR_LIST_BAD_USER, client.Conf()->ListRooms("127.0.0.1", m_nPort, "visitor",
                                                             Md5Of("nope").c_str(), &pRooms, &n, 0, nullptr));
    EXPECT_EQ(MH_ERR_LIST_BAD_USER, client.Conf()->ListRooms("127.0.0.1", m_nPort, "alice",
                                                             Md5Of("roompw").c_str(), &pRooms, &n, 0, nullptr))
        << "a user's name with a wrong password stays refused";
    EXPECT_EQ(0, LoginResult("visitor", "roompw", 2, MH_KIND_GUEST_ROOM_PASSWORD));
}

TEST_F(ServerTest, SecondLoginOfAUserTellsTheFirstConnection)
{
    CTestClient& first = Joined("alice", "alicepw");
    CTestClient& bob = Joined("bob", "bobpw");
    uint16_t wAlice = first.Id();
    CTestClient& second = Joined("alice", "alicepw");
    // The first connection gets a kick with 0 minutes. bob sees alice leave and rejoin under the
    // same id.
    ASSERT_TRUE(first.WaitEvent("kicked 0 logged in again"));
    ASSERT_TRUE(bob.WaitEvent("leave " + std::to_string(wAlice)));
    ASSERT_TRUE(bob.WaitEvent("join " + std::to_string(wAlice)));
    // The replaced connection is out of the room: its data reach nobody, the new one's do.
    first.Conf()->SendData(bob.Id(), 257, "01", 2);
    second.Conf()->SendData(bob.Id(), 257, "02", 2);
    ASSERT_TRUE(bob.WaitEvent(DataEvent(bob.Id(), wAlice, 257, "3032")));
    EXPECT_FALSE(bob.HasEvent(DataEvent(bob.Id(), wAlice, 257, "3031")));
    EXPECT_FALSE(second.HasEvent("kicked"));
}

TEST_F(ServerTest, DismissalTellsEveryMember)
{
    CTestClient& admin = Joined("admin", "adminpw");
    CTestClient& alice = Joined("alice", "alicepw");
    CTestClient& guest = Joined("visitor", "", 1, MH_KIND_GUEST);
    ASSERT_TRUE(admin.WaitEvent("join " + std::to_string(guest.Id())));
    // The dismissed members get a kick with 0 minutes and that reason. The room is emptied, so its
    // attendance list starts over.
    EXPECT_NE(0, admin.Conf()->DismissConf("admin", Md5Of("adminpw").c_str()));
    for (CTestClient* p : {&alice, &guest})
        EXPECT_TRUE(p->WaitEvent("kicked 0 the conference was dismissed"));
    EXPECT_FALSE(admin.HasEvent("kicked")) << "the chair who dismissed gets the reply only";
    // The room starts again empty: a new roll call holds only its new members.
    CTestClient& bob = Joined("bob", "bobpw");
    AttendanceRecord* pRecords = nullptr;
    int n = 0;
    ASSERT_EQ(0, bob.Conf()->GetAttendance("bob", Md5Of("bobpw").c_str(), 1, &pRecords, &n));
    ASSERT_EQ(1, n);
    EXPECT_STREQ("bob", pRecords[0].szName);
}

TEST_F(ServerTest, SharesAreClearedWhenTheirOwnerLeaves)
{
    CTestClient& alice = Joined("alice", "alicepw", 2);
    CTestClient& bob = Joined("bob", "bobpw", 2);
    CTestClient& carol = Joined("carol", "carolpw", 2);
    ASSERT_TRUE(alice.WaitEvent("join " + std::to_string(carol.Id())));
    uint16_t wAlice = alice.Id(), wBob = bob.Id();
    // The owner's user id sits in the first two bytes of each share, low byte first, followed by
    // the share's own bytes.
    uint8_t screen[6] = {uint8_t(wAlice), uint8_t(wAlice >> 8), 1, 2, 3, 4};
    uint8_t media[7] = {uint8_t(wBob), uint8_t(wBob >> 8), 5, 6, 7, 8, 1};
    alice.Conf()->SetConfParam(CP_SCREEN_BROADCAST, 6, screen, 1);
    bob.Conf()->SetConfParam(CP_MEDIA_SHARE, 7, media, 1);
    carol.Conf()->SetConfParam(CP_MARQUEE, 3, "\x02hi", 1);
    ASSERT_TRUE(carol.WaitEvent("param 6 " + HexOf(media, 7)));
    ASSERT_TRUE(carol.WaitEvent("param 13"));

    alice.Conf()->LogOutConf(); // a logout
    // When the owner leaves, the server resets the share to zeros of the same length, whether the
    // owner logged out or the connection was lost.
    ASSERT_TRUE(carol.WaitEvent("param 0 000000000000"));
    m_server.DropClient("bob"); // a lost connection
    ASSERT_TRUE(carol.WaitEvent("param 6 00000000000000"));
    EXPECT_EQ(0, carol.Conf()->GetLoginInfo()->byParams[CP_MEDIA_SHARE]);

    CTestClient& late = Joined("admin", "adminpw", 2);
    const uint8_t* pParams = late.Conf()->GetLoginInfo()->byParams;
    // The first 13 bytes of the parameter block are all zero, while the marquee set by carol is
    // kept.
    EXPECT_EQ(std::string(13, '\0'), std::string(reinterpret_cast<const char*>(pParams), 13))
        << "a later arrival finds no share";
    EXPECT_EQ(0, memcmp(pParams + CP_MARQUEE, "\x02hi", 3)) << "other parameters stay";
}

TEST_F(ServerTest, TwoGuestsCannotShareAName)
{
    CTestClient& first = Joined("visitor", "", 1, MH_KIND_GUEST);
    // Guest names are unique within a room: the second "visitor" is refused and the first keeps
    // the name. Another name, or the same name in room 2, is accepted.
    EXPECT_EQ(MH_ERR_BAD_USER, LoginResult("visitor", "", 1, MH_KIND_GUEST));
    EXPECT_TRUE(first.InList(first.Id())) << "the first guest keeps the name";
    EXPECT_EQ(0, LoginResult("visitor 2", "", 1, MH_KIND_GUEST));
    EXPECT_EQ(0, LoginResult("visitor", "roompw", 2, MH_KIND_GUEST_ROOM_PASSWORD)) << "another room";
    first.Conf()->LogOutConf();
    CTestClient& again = Joined("visitor", "", 1, MH_KIND_GUEST);
    EXPECT_EQ(2, again.Conf()->GetLoginInfo()->bUserType) << "the name is free once its guest left";
}

TEST_F(ServerTest, WaitingRequestsAreSettledWhenAnAutoRoomTurnsFree)
{
    CTestClient& alice = Joined("alice", "alicepw", 3);
    CTestClient& bob = Joined("bob", "bobpw", 3);
    CTestClient& admin = Joined("admin", "adminpw", 3);
    ASSERT_TRUE(alice.WaitEvent("mode 1"));
    std::string strAlice = std::to_string(alice.Id()), strBob = std::to_string(bob.Id());
    alice.Conf()->RequestSpeak(1);
    alice.Conf()->ObtainLeading();
    bob.Conf()->ObtainLeading();
    // Only the start of each event text is given. alice asks to speak and both alice and bob ask
    // for the lead; they wait (state 1) while the chair is present.
    ASSERT_TRUE(admin.WaitEvent("speak " + strAlice + " 1 0"));
    ASSERT_TRUE(admin.WaitEvent("lead " + strAlice + " 1 0"));
    ASSERT_TRUE(admin.WaitEvent("lead " + strBob + " 1 0"));

    admin.Conf()->LogOutConf(); // the chair leaves: the room turns free
    ASSERT_TRUE(bob.WaitEvent("mode 0"));
    // When the chair leaves, the room turns free. alice's speak request and her lead request, the
    // first made, are granted, and bob's lead request is answered with state 0 instead of being
    // left waiting.
    EXPECT_TRUE(bob.WaitEvent("speak " + strAlice + " 2 1"));
    EXPECT_TRUE(bob.WaitEvent("lead " + strAlice + " 2 1")) << "the first waiting request is granted";
    EXPECT_TRUE(alice.WaitEvent("lead " + strBob + " 0 1")) << "the other is answered, not left waiting";
    EXPECT_EQ(2, bob.User(alice.Id()).bSpeakState);
}
