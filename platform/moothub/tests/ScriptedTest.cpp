// The scripted back end: a script's data and events reach the client as a server's would; commands are
// recorded.
#include <gtest/gtest.h>

#include <string.h>
#include <atomic>
#include <thread>
#include "MoothubClient.h"

namespace
{
// Each line is a keyword followed by its arguments. Later RunScript calls add to what this script
// set up: the held-login test still finds user 16 after its second script. ListRooms answers from
// the result and room lines. Login fills the login record from the login, param and option lines.
// The org and member lines become the org list and the user list.
const char* kRoomScript = R"(# a room with the own user and one other
login confid 7
login name Board room
login user 16
login type 1
login av 127.0.0.1:9001
login avpwd 0x1234
param 270 01
option 10 0400
org 1 -1 Head office
org 2 1 Sales
member 16 me group=2
member 24 bob type=0 group=1 video=5 count=2
result ListRooms 0
room 7 16 2 1 Board room
room 8 4 0 0 Secret room
)";

// Copies the recorded commands in index order, so that a whole sequence can be checked with one
// EXPECT_EQ against a vector of expected strings.
std::vector<std::string> Commands(IConfScript* pScript)
{
    std::vector<std::string> v;
    for (int i = 0; i < pScript->GetCommandCount(); ++i)
        v.push_back(pScript->GetCommand(i));
    return v;
}
} // namespace

class ScriptedTest : public ::testing::Test
{
protected:
    // A fatal assertion in SetUp skips the test body. Every test of this fixture therefore runs
    // only when the library loads and the client hands out both a conference and a script
    // interface.
    void SetUp() override
    {
        ASSERT_NE(nullptr, MoothubApi::Get()) << "Moothub.dll or one of its ordinals is missing";
        ASSERT_NE(nullptr, m_client.Conf());
        m_pScript = m_client.Script();
        ASSERT_NE(nullptr, m_pScript);
    }
    CTestClient m_client{true};
    IConfScript* m_pScript = nullptr;
};

TEST_F(ScriptedTest, LoginHandsOutTheScriptedRoom)
{
    // RunScript returns 0 when every line was accepted; otherwise it returns the number of the
    // first bad line, as the bad-script test checks.
    ASSERT_EQ(0, m_pScript->RunScript(kRoomScript));
    IConference* p = m_client.Conf();
    RoomInfo* pRooms = nullptr;
    int n = 0;
    // The host, port and digest play no part in the answer here; the two room lines come back in
    // script order.
    ASSERT_EQ(0, p->ListRooms("127.0.0.1", 8875, "me", "d", &pRooms, &n, 0, nullptr));
    ASSERT_EQ(2, n);
    EXPECT_EQ(7u, pRooms[0].ConfID);
    EXPECT_STREQ("Board room", pRooms[0].szConfName);
    EXPECT_EQ(0, pRooms[1].bNoPassword);
    // The room array belongs to the conference object; after FreeRoomList pRooms must not be read
    // again.
    p->FreeRoomList();

    ASSERT_EQ(0, p->Login(7, "me", "digest", 0));
    ConfLoginInfo* pLogin = p->GetLoginInfo();
    EXPECT_EQ(7u, pLogin->dwConfeID);
    EXPECT_STREQ("Board room", pLogin->szConfName);
    EXPECT_EQ(16, pLogin->wUserID);
    EXPECT_STREQ("127.0.0.1", pLogin->szAVServerIP);
    EXPECT_EQ(9001, pLogin->wAVServerPort);
    EXPECT_EQ(0x1234u, pLogin->dwAVPassword);
    EXPECT_EQ(1, pLogin->byParams[CP_RECORD_ALLOWED]);
    // "option 10 0400" gives wMaxSpeakers 4: the hex bytes 04 00 are read as a little-endian
    // value.
    EXPECT_EQ(4, p->GetOptions()->wMaxSpeakers);
    int nOrgs = 0;
    // Org lines are "id parent name", so "org 1 -1 Head office" is the root with parent -1, and
    // "org 2 1 Sales" hangs under it.
    OrgNode* pOrgs = p->GetOrgList(&nOrgs);
    ASSERT_EQ(2, nOrgs);
    EXPECT_EQ(-1, pOrgs[0].nParentID);
    EXPECT_STREQ("Sales", pOrgs[1].szName);
    IConfUserList* pList = p->GetUserList();
    EXPECT_EQ(2, pList->GetCount());
    // CopyUsers is called between Lock and Unlock, so the list cannot change during the copy. It
    // returns the number of users copied, 2 here, and that is at most the buffer's 4.
    ConfUserInfo users[4];
    pList->Lock();
    EXPECT_EQ(2, pList->CopyUsers(users, 4));
    pList->Unlock();
    // The second entry is bob: key=value pairs on a member line fill the matching fields, so
    // video=5 becomes bVideoMask 5.
    EXPECT_EQ(24, users[1].wUserID);
    EXPECT_EQ(5, users[1].bVideoMask);
    char szName[64];
    // On success GetUserName returns the name's length without its terminator, which is 3 for
    // "bob".
    EXPECT_EQ(3, pList->GetUserName(24, szName, sizeof(szName)));
    EXPECT_STREQ("bob", szName);
    // A user not in the list is a failure (negative), never an empty name; so is a missing buffer.
    EXPECT_LT(pList->GetUserName(32, szName, sizeof(szName)), 0);
    EXPECT_LT(pList->GetUserName(24, nullptr, 10), 0);
    EXPECT_LT(pList->GetUserName(24, szName, 0), 0);
    // A buffer of one byte holds only the terminator: the name is cut, still a success.
    EXPECT_EQ(0, pList->GetUserName(24, szName, 1));
    EXPECT_STREQ("", szName);
}

TEST_F(ScriptedTest, ScriptedResultsAndKickTime)
{
    // The scripted results are raw numbers, and the client turns them into its own error codes, as
    // the two expectations check. "kicktime 125" is what GetKickLeftTime reports after the refused
    // login.
    ASSERT_EQ(0, m_pScript->RunScript("result Login 0x1000\nkicktime 125\nresult ListRooms 0x8003\n"));
    IConference* p = m_client.Conf();
    EXPECT_EQ(MH_ERR_KICKED, p->Login(1, "me", "d", 0));
    EXPECT_EQ(125, p->GetKickLeftTime());
    RoomInfo* pRooms = nullptr;
    // n starts at 5 and pRooms at null. This proves that a failed ListRooms resets the count to 0
    // and leaves no list behind, so a caller never reads a stale array.
    int n = 5;
    EXPECT_EQ(MH_ERR_LIST_BAD_USER, p->ListRooms("s", 1, "me", "d", &pRooms, &n, 0, nullptr));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, pRooms);
}

// A held operation waits on its caller's thread until the script lets it go from another thread.
TEST_F(ScriptedTest, AHeldLoginWaitsUntilTheScriptLetsItGo)
{
    ASSERT_EQ(0, m_pScript->RunScript(kRoomScript));
    ASSERT_EQ(0, m_pScript->RunScript("hold Login\n"));
    std::atomic<int> nResult{-1};
    // Login blocks while held, so it runs on its own thread. nResult is atomic because the main
    // thread reads it, and -1 marks "not returned yet".
    std::thread login([&] { nResult = m_client.Conf()->Login(7, "me", "digest", 0); });
    // The login is under way: its command is recorded before its request waits.
    while (m_pScript->GetCallCount() == 0)
        Sleep(1);
    // This shows only that the login had not returned at this moment; the join below is what waits
    // for it.
    EXPECT_EQ(-1, nResult.load()) << "the login waits";
    // The let comes from the main thread while the login thread is still blocked inside its
    // request.
    ASSERT_EQ(0, m_pScript->RunScript("let Login\n"));
    login.join();
    EXPECT_EQ(0, nResult.load());
    EXPECT_EQ(16, m_client.Conf()->GetLoginInfo()->wUserID);
    // A let lifts the hold for later calls as well, not just for the one that was waiting.
    EXPECT_EQ(0, m_client.Conf()->Login(7, "me", "digest", 0)) << "a login after the let does not wait";
    EXPECT_EQ(1, m_pScript->RunScript("hold\n")) << "the operation is named";
}

TEST_F(ScriptedTest, EventsArriveOnlyInPollInScriptOrder)
{
    ASSERT_EQ(0, m_pScript->RunScript(kRoomScript));
    ASSERT_EQ(0, m_client.Conf()->Login(7, "me", "d", 0));
    // The twelve lines only queue events. GetPendingEvents counts them, and nothing reaches the
    // client's sinks until it polls.
    ASSERT_EQ(0, m_pScript->RunScript(R"(on_join 32 carol video=1
on_data 0 24 257 0a0b0c
on_update 24 video=1 data=010000000000000000
on_speak 24 2 0 24
on_lead 16 2 0
on_usertype 24 1
on_param 13 0548656c6c6f
on_lock 1
on_mode 0
on_video 33 0x100c 0
on_leave 32
on_password 0x1024
)"));
    EXPECT_TRUE(m_client.m_events.empty()) << "no event before Poll";
    EXPECT_EQ(12, m_pScript->GetPendingEvents());
    // PollUntil keeps polling until all twelve events have been recorded. Because it runs on this
    // thread, the sinks run here too.
    ASSERT_TRUE(m_client.PollUntil([&] { return m_client.m_events.size() >= 12; }));
    // These are the client's text forms of the sink calls. The join carries type=1 although the
    // script gave none, and the update adds audio=0 to the fields the script named.
    const std::vector<std::string> expected = {
        "join 32 carol type=1",
        "data target=0 sender=24 code=257 0a0b0c",
        "update 24 audio=0 video=1 data=010000000000000000",
        "speak 24 2 0 24",
        "lead 16 2 0",
        "usertype 24 1",
        "param 13 0548656c6c6f",
        "lock 1",
        "mode 0",
        "video 33 0x100c 0",
        "leave 32",
        "password 0x1024",
    };
    EXPECT_EQ(expected, m_client.m_events);
    EXPECT_EQ(0, m_client.m_nLastPoll);
    // The list and the login record followed the events.
    EXPECT_FALSE(m_client.InList(32));
    // Bob's entry reflects the speak event (state 2, audio stream 24), the usertype event (1) and
    // the update (video 1), while the group from his member line stays 1.
    ConfUserInfo bob = m_client.User(24);
    EXPECT_EQ(2, bob.bSpeakState);
    EXPECT_EQ(24, bob.nAudioStream);
    EXPECT_EQ(1, bob.bUserType);
    EXPECT_EQ(1, bob.bVideoMask);
    EXPECT_EQ(1, bob.nGroupID) << "an update keeps what the script said of the user before";
    ConfLoginInfo* pLogin = m_client.Conf()->GetLoginInfo();
    EXPECT_EQ(2, pLogin->bLeadState);
    EXPECT_EQ(1, pLogin->bLocked);
    EXPECT_EQ(0, pLogin->bConfMode);
    // The param event's data bytes are stored at CP_MARQUEE, and they are compared here with the
    // same six bytes written as a string literal.
    EXPECT_EQ(0, memcmp(pLogin->byParams + CP_MARQUEE, "\x05Hello", 6));
}

TEST_F(ScriptedTest, DisconnectMakesPollNegativeAfterOnDisconnect)
{
    // Two events come before the disconnect and one comes after it.
    ASSERT_EQ(0, m_pScript->RunScript("on_lock 0\non_disconnect\non_lock 1\n"));
    // Each Poll that delivers an event returns 1. Once the disconnect has been delivered, Poll
    // returns negative and the queued "lock 1" stays undelivered.
    EXPECT_EQ(1, m_client.Conf()->Poll());
    EXPECT_EQ(1, m_client.Conf()->Poll());
    EXPECT_LT(m_client.Conf()->Poll(), 0);
    EXPECT_LT(m_client.Conf()->Poll(), 0);
    const std::vector<std::string> expected = {"lock 0", "disconnect"};
    EXPECT_EQ(expected, m_client.m_events);
    // Logging in again reconnects; the event after the loss is then delivered.
    EXPECT_EQ(0, m_client.Conf()->Login(1, "me", "d", 0));
    EXPECT_TRUE(m_client.WaitEvent("lock 1"));
}

TEST_F(ScriptedTest, CommandsAreRecorded)
{
    IConference* p = m_client.Conf();
    const uint8_t data[] = {1, 2, 0xff};
    // SendData returns 1 here; the results of the other command calls are not checked.
    EXPECT_EQ(1, p->SendData(0, 257, data, sizeof(data)));
    p->RequestSpeak(1);
    p->AwardSpeak(24, 2);
    p->AwardLeading(24, 1);
    p->BroadcastVideo(25, 1);
    p->RecvVideo(26);
    p->KickUser(24, 5, "bye");
    p->LockConf(1);
    p->SetConfParam(CP_CHAT_MODE, 1, "\x03", 1);
    p->SetUserData(16, 0, 2, "\x07\x00", 1);
    p->UpdateDevice(1, 3, 2, 0, 1, 0);
    p->ObtainChair("secret");
    p->LogOutConf();
    // Each command is recorded as text with its arguments: parameter ids as numbers, data as hex,
    // and ObtainChair with the MD5 digest of the password instead of the password itself.
    std::vector<std::string> expected = {
        "SendData target=0 code=257 data=0102ff",
        "RequestSpeak apply=1",
        "AwardSpeak user=24 status=2",
        "AwardLeading user=24 status=1",
        "BroadcastVideo media=25 on=1",
        "RecvVideo media=26",
        "KickUser user=24 lefttime=5 reason=bye",
        "LockConf lock=1",
        "SetConfParam id=271 notify=1 data=03",
        "SetUserData user=16 offset=0 notify=1 data=0700",
        "UpdateDevice audio=1 video=3 videocount=2 videoindex=0 audiocount=1 audioindex=0",
        "ObtainChair digest=" + Md5Of("secret"),
        "LogOutConf",
    };
    EXPECT_EQ(expected, Commands(m_pScript));
    // The setter's own parameter block changes at once.
    EXPECT_EQ(3, p->GetLoginInfo()->byParams[CP_CHAT_MODE]);
    // ClearCommands empties the record, so a later check sees only the commands sent after it.
    m_pScript->ClearCommands();
    EXPECT_EQ(0, m_pScript->GetCommandCount());
}

TEST_F(ScriptedTest, OutOfRangeParametersAndUserDataAreRefused)
{
    IConference* p = m_client.Conf();
    uint8_t big[8] = {};
    EXPECT_LT(p->SetConfParam(CP_SKIN_LOCK, 2, big, 1), 0);
    // These are the user-data bounds: offset 30 plus 3 bytes (33) is refused, while offset 23 plus
    // 9 bytes (32) is accepted. The end of the block therefore lies between the two.
    EXPECT_LT(p->SetUserData(16, 30, 3, big, 1), 0);
    EXPECT_EQ(0, p->SetUserData(16, 23, 9, big, 1));
}

TEST_F(ScriptedTest, BadScriptLinesAreReportedByNumber)
{
    EXPECT_EQ(2, m_pScript->RunScript("on_lock 1\non_bogus 3\non_lock 0\n"));
    EXPECT_EQ(1, m_pScript->RunScript("on_data 0 8 257 abc\n")) << "odd hex";
    EXPECT_EQ(1, m_pScript->RunScript("member 8 x colour=3\n"));
    // Of the three scripts, only "on_lock 1" from the first got through before a bad line, so one
    // event is pending.
    EXPECT_EQ(1, m_pScript->GetPendingEvents()) << "the lines before the bad one took effect";
}

TEST_F(ScriptedTest, ReleasingFromInsideASinkIsSafe)
{
    ASSERT_EQ(0, m_pScript->RunScript("on_kicked 5 removed\non_lock 1\n"));
    // The sink releases the conference and clears m_pConf, so the client wrapper keeps no pointer
    // to the released object.
    m_client.m_onKicked = [&] {
        MoothubApi::Get()->pfnConfRelease(m_client.m_pConf);
        m_client.m_pConf = nullptr;
    };
    // Poll returns 0 after the kick released the object inside its own sink, and the queued "lock
    // 1" is never delivered.
    EXPECT_EQ(0, m_client.Conf()->Poll());
    EXPECT_EQ(nullptr, m_client.m_pConf);
    const std::vector<std::string> expected = {"kicked 5 removed"};
    EXPECT_EQ(expected, m_client.m_events);
}

TEST(ScriptedSwitch, ConfInitCreatesScriptedObjectsWhileSwitchedOn)
{
    MoothubApi* api = MoothubApi::Get();
    ASSERT_NE(nullptr, api);
    // The switch is read when ConfInit runs. Turning it off before the second ConfInit yields one
    // object of each kind, and it leaves the switch off for other tests.
    api->pfnConfSetScripted(1);
    IConference* p = api->pfnConfInit();
    api->pfnConfSetScripted(0);
    IConference* q = api->pfnConfInit();
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, q);
    EXPECT_NE(nullptr, api->pfnConfGetScript(p));
    EXPECT_EQ(nullptr, api->pfnConfGetScript(q));
    api->pfnConfRelease(p);
    api->pfnConfRelease(q);
}
