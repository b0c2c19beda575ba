// The session's relogin gate: while a relogin runs, every command and every read of what the login left
// answers nothing to a caller without the relogin's pass, and reaches nothing; the pass holder (the relogin
// thread's login, the teardown), the logout and, after the relogin, everyone reach the object again.
#include <gtest/gtest.h>

#include <string.h>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "DataMessage.h"
#include "LangText.h"
#include "ScriptedSessionFixture.h"

namespace
{
// A sample argument for each parameter type of the listed commands. A command with a parameter type not
// here fails to compile in the table below until it gets a sample: the table stays complete by itself.
template <class T> struct Sample;
template <> struct Sample<uint8_t>
{
    static uint8_t Get() { return 1; }
};
template <> struct Sample<uint16_t>
{
    static uint16_t Get() { return 24; } // bob
};
template <> struct Sample<int>
{
    static int Get() { return 1; }
};
template <> struct Sample<const char*>
{
    static const char* Get() { return "x"; }
};
template <> struct Sample<const void*>
{
    static const void* Get()
    {
        static const uint8_t s_aby[64] = {1, 2}; // as long as any length sample
        return s_aby;
    }
};
template <> struct Sample<const CString&>
{
    static const CString& Get()
    {
        static const CString s_str("10.0.0.1");
        return s_str;
    }
};
template <> struct Sample<const PrivateSpeakBlock*>
{
    static const PrivateSpeakBlock* Get()
    {
        static const PrivateSpeakBlock s_block = {5, 0, 2};
        return &s_block;
    }
};
template <> struct Sample<const RoomServerInfo*>
{
    static const RoomServerInfo* Get()
    {
        static RoomServerInfo s_server = {};
        return &s_server;
    }
};
template <> struct Sample<RoomServerInfo**>
{
    static RoomServerInfo** Get()
    {
        static RoomServerInfo* s_pServers = nullptr;
        return &s_pServers;
    }
};
template <> struct Sample<int*>
{
    static int* Get()
    {
        static int s_n = 0;
        return &s_n;
    }
};
template <> struct Sample<UpgradeInfo*>
{
    static UpgradeInfo* Get()
    {
        static UpgradeInfo s_info = {};
        return &s_info;
    }
};

// Calls a command of the session with a sample for each of its parameters.
template <class... A> int CallWithSamples(CConfSession& session, int (CConfSession::*pfn)(A...))
{
    return (session.*pfn)(Sample<A>::Get()...);
}

struct Command
{
    const char* pszName;
    std::function<int(CConfSession&)> call;
};

// Every command of the session's list (CONF_SESSION_COMMANDS), the one list the gate is made from: a command
// added there is in this table without a change here.
std::vector<Command> EveryCommand()
{
#define RELOGIN_GATE_TEST_ROW(name, params, args, tail) \
    {#name, [](CConfSession& s) { return CallWithSamples(s, &CConfSession::name); }},
    return {CONF_SESSION_COMMANDS(RELOGIN_GATE_TEST_ROW)};
#undef RELOGIN_GATE_TEST_ROW
}

// A read and whether it answered something (a record, a number, a copy that is not the empty one).
struct Read
{
    std::string strName;
    std::function<bool(CConfSession&)> answers;
};

// The getters of the session's records list, then every read that derives from them.
std::vector<Read> EveryRead()
{
#define RELOGIN_GATE_TEST_GETTER(type, name, member) {#name, [](CConfSession& s) { return s.name() != nullptr; }},
    std::vector<Read> reads = {CONF_SESSION_RECORDS(RELOGIN_GATE_TEST_GETTER)};
#undef RELOGIN_GATE_TEST_GETTER
    const std::vector<Read> derived = {
        {"GetOwnSpeakState", [](CConfSession& s) { return s.GetOwnSpeakState() != 0; }},
        {"GetOwnLeadState", [](CConfSession& s) { return s.GetOwnLeadState() != 0; }},
        {"GetOwnUserType",
         [](CConfSession& s) { return s.GetOwnUserType() != CConfSession::USER_TYPE_NONE; }},
        {"GetOwnUserId", [](CConfSession& s) { return s.GetOwnUserId() != 0; }},
        {"IsConfLocked", [](CConfSession& s) { return s.IsConfLocked() != 0; }},
        {"FindUser", [](CConfSession& s) { return s.FindUser(24) != nullptr; }},
        {"GetUserPrivateSpeak", [](CConfSession& s) { return s.GetUserPrivateSpeak(24) != nullptr; }},
        {"IsInPrivateSpeak", [](CConfSession& s) { return s.IsInPrivateSpeak() != FALSE; }},
        {"IsRecordAllowed", [](CConfSession& s) { return s.IsRecordAllowed() != FALSE; }},
        {"GetChatMode", [](CConfSession& s) { return s.GetChatMode() != 0; }},
        {"GetMarquee",
         [](CConfSession& s) {
             char sz[8] = {0};
             return s.GetMarquee(sz, sizeof(sz)) != 0 || sz[0] != 0;
         }},
        {"IsOwnChair", [](CConfSession& s) { return s.IsOwnChair() != FALSE; }},
        {"GetReloginData", [](CConfSession& s) { return s.GetReloginData().bValid != FALSE; }},
        {"NextRequestId", [](CConfSession& s) { return (s.NextRequestId() >> 16) != 0; }},
        {"CopyUserList",
         [](CConfSession& s) {
             ConfUserInfo* pUsers = reinterpret_cast<ConfUserInfo*>(&s); // must be reset to null
             const int n = s.CopyUserList(&pUsers);
             const bool bAnswered = n != 0 || pUsers != nullptr;
             if (n > 0)
                 delete[] pUsers;
             return bAnswered;
         }},
        {"GetOwnUserInfo",
         [](CConfSession& s) {
             ConfUserInfo own;
             memset(&own, 0, sizeof(own));
             return s.GetOwnUserInfo(&own) != 0 || own.szUserName[0] != 0;
         }},
        // The list the video cycle keeps from the login and reads later, on the window's thread.
        {"the video cycle's user list",
         [](CConfSession& s) {
             IConfUserList* pList = static_cast<CTestSession&>(s).m_pCycleList;
             if (pList == nullptr)
                 return false;
             pList->Lock();
             const bool bFound = pList->FindUser(24) != nullptr;
             pList->Unlock();
             return bFound;
         }},
    };
    reads.insert(reads.end(), derived.begin(), derived.end());
    return reads;
}

// A thread of the test's own that runs each step handed to it, one at a time, and returns once it ran.
class StepThread
{
public:
    StepThread() : m_thread([this] { Loop(); }) {}
    ~StepThread()
    {
        Run(nullptr); // no step: the thread ends
        m_thread.join();
    }
    void Run(const std::function<void()>& step)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_step = step;
        m_bPending = true;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return !m_bPending; });
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_cv.wait(lock, [this] { return m_bPending; });
            const bool bEnd = !m_step;
            if (m_step)
                m_step();
            m_bPending = false;
            m_cv.notify_all();
            if (bEnd)
                return;
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::function<void()> m_step;
    bool m_bPending = false;
    std::thread m_thread; // last: it starts once the members above are made
};

// A room where every read has something to answer: the own user speaks, presents, chairs and talks in a
// private group; the room is locked, allows recording, has a chat mode and a marquee.
const char* const kBusyRoom = R"(login confid 7
login user 16
login type 1
login locked 1
option 10 0200
param 13 027879
param 270 01
param 271 02
member 16 me type=0 speak=2 lead=2
member 24 bob
)";
} // namespace

class ReloginGateTest : public ScriptedSessionTest
{
protected:
    // What reached the conference object and the session's sinks and services so far.
    struct Reached
    {
        size_t nCalls, nEvents, nPrompts, nServices;
        bool operator==(const Reached& o) const
        {
            return nCalls == o.nCalls && nEvents == o.nEvents && nPrompts == o.nPrompts && nServices == o.nServices;
        }
    };
    Reached Now() const
    {
        return {ScriptedMoothub::Calls(m_pScript).size(), m_session->m_events.size(), m_session->m_prompts.size(),
                m_session->m_services.size()};
    }
};

// Each command's own gate answers it: a body that would stop at a read answering nothing, or at another
// command's gate, does not hide a missing gate.
TEST_F(ReloginGateTest, EveryCommandReachesNothingDuringAReloginAndTheObjectOnceItIsOver)
{
    LoginToRoom();
    const std::vector<Command> commands = EveryCommand();
    ASSERT_GE(commands.size(), 27u);
    for (const Command& c : commands)
    {
        SCOPED_TRACE(c.pszName);
        m_session->BeginRelogin();
        EXPECT_TRUE(m_session->IsReconnecting());
        const Reached before = Now();
        m_session->m_heldBack.clear();
        EXPECT_EQ(0, c.call(*m_session));
        EXPECT_TRUE(before == Now()) << "nothing reached the object, the sinks, a prompt or a service";
        EXPECT_EQ(std::vector<std::string>{c.pszName}, m_session->m_heldBack) << "the command's own gate answered";
        // Once the relogin is over, the same call reaches the object (the sample is one it takes).
        m_session->EndRelogin();
        EXPECT_FALSE(m_session->IsReconnecting());
        const size_t nCalls = ScriptedMoothub::Calls(m_pScript).size();
        c.call(*m_session);
        EXPECT_LT(nCalls, ScriptedMoothub::Calls(m_pScript).size()) << "the call reaches the object afterwards";
    }
}

TEST_F(ReloginGateTest, TheCallsWithTheirOwnFailuresAnswerNotConnectedDuringARelogin)
{
    LoginToRoom();
    m_session->BeginRelogin();
    const Reached before = Now();
    EXPECT_EQ(MH_ERR_NOT_CONNECTED, m_session->Login(7, "me", "pw", nullptr, 0));
    CString strError;
    EXPECT_EQ(-1, m_session->ConnectBestServer("10.0.0.1", strError, 0));
    EXPECT_EQ(Lang("IDS_MES56"), (LPCSTR)strError);
    RoomInfo* pRooms = reinterpret_cast<RoomInfo*>(&strError);
    int nCount = 7;
    EXPECT_FALSE(m_session->GetRoomList("10.0.0.1", "me", "pw", &pRooms, &nCount, 0, ""));
    EXPECT_EQ(nullptr, pRooms);
    EXPECT_EQ(0, nCount);
    EXPECT_FALSE(m_session->GetRoomListAlt("10.0.0.1", "me", "pw", &pRooms, &nCount, 0, ""));
    EXPECT_FALSE(m_session->GetServerRoomList("10.0.0.1", 0, &pRooms, &nCount));
    m_session->InitConfParams();
    EXPECT_TRUE(before == Now()) << "no call, prompt or event";
}

TEST_F(ReloginGateTest, EveryReadOfTheLoginAnswersNothingDuringARelogin)
{
    ASSERT_EQ(0, m_pScript->RunScript(kBusyRoom));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    m_session->GetOwnPrivateSpeak()->dwGroupID = 5;
    for (const Read& r : EveryRead())
    {
        SCOPED_TRACE(r.strName);
        EXPECT_TRUE(r.answers(*m_session)) << "the room gives the read something to answer";
        m_session->BeginRelogin();
        EXPECT_FALSE(r.answers(*m_session));
        m_session->EndRelogin();
        EXPECT_TRUE(r.answers(*m_session));
    }
}

// The relogin's steps hold the pass on their own thread: the relogin thread's login (with what it sends
// itself) and the teardown on the window's thread reach the object while everyone else is stopped; the logout
// always passes.
TEST_F(ReloginGateTest, OnlyThePassHolderAndTheLogoutReachTheObjectDuringARelogin)
{
    LoginToRoom();
    const DWORD dwWindowThread = GetCurrentThreadId();
    m_session->BeginRelogin();
    {
        CConfSession::CReloginPass pass(*m_session); // the teardown
        EXPECT_EQ(1, m_session->SendData(0, DM_CHAT, "t", 1));
        EXPECT_NE(nullptr, m_session->GetLoginInfo());
    }
    m_session->LogOutConf();
    EXPECT_EQ(0, m_session->SendData(0, DM_CHAT, "w", 1)) << "the pass ended with its step";
    EXPECT_EQ((std::vector<std::string>{"SendData target=0 code=257 data=74", "LogOutConf"}), Commands());

    // The relogin thread logs in (and clears the own user's data) while the window's thread is stopped.
    m_pScript->ClearCommands();
    const size_t nCallsBefore = ScriptedMoothub::Calls(m_pScript).size();
    int nLogin = -1;
    std::thread relogin([&] {
        CConfSession::CReloginPass pass(*m_session);
        nLogin = m_session->Login(7, "me", "pw", nullptr, 0);
    });
    relogin.join();
    EXPECT_EQ(0, nLogin);
    EXPECT_EQ(nullptr, m_session->GetLoginInfo()) << "the window's thread still gets nothing";
    EXPECT_FALSE(m_session->GetReloginData().bValid);
    EXPECT_EQ(0, m_session->KickUser(24, 5, "bye"));

    const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(m_pScript);
    std::vector<std::string> loginCalls;
    for (size_t i = nCallsBefore; i < calls.size(); i++)
    {
        EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
        loginCalls.push_back(calls[i].strName);
    }
    EXPECT_EQ((std::vector<std::string>{"Login", "SetUserData"}), loginCalls);

    // The rebuild: the gate opens for everyone.
    m_session->EndRelogin();
    EXPECT_NE(nullptr, m_session->GetLoginInfo());
    EXPECT_TRUE(m_session->GetReloginData().bValid);
    EXPECT_EQ(1, m_session->SendData(0, DM_CHAT, "r", 1));
}

// Two of the relogin's steps may hold the pass at once (an attempt on the relogin thread and the release on
// the window's thread): each holder is let in while its own pass lasts, whichever pass ends first, and
// nobody once both have ended.
TEST_F(ReloginGateTest, OverlappingPassesEachLetTheirHolderInUntilTheirOwnEnd)
{
    LoginToRoom();
    const struct
    {
        const char* pszWhat;
        bool bFirstTakenEndsFirst;
    } kCases[] = {
        {"the pass taken last ends first", false},
        {"the pass taken first ends first", true},
    };
    StepThread relogin;
    using Pass = CConfSession::CReloginPass;
    std::unique_ptr<Pass> pAttempt, pRelease;
    auto attemptIn = [&] {
        bool bIn = false;
        relogin.Run([&] { bIn = m_session->GetLoginInfo() != nullptr; });
        return bIn;
    };
    auto windowIn = [&] { return m_session->GetLoginInfo() != nullptr; };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_session->BeginRelogin();
        relogin.Run([&] { pAttempt.reset(new Pass(*m_session)); });
        pRelease.reset(new Pass(*m_session));
        EXPECT_TRUE(attemptIn());
        EXPECT_TRUE(windowIn());
        if (c.bFirstTakenEndsFirst)
        {
            relogin.Run([&] { pAttempt.reset(); });
            EXPECT_FALSE(attemptIn());
            EXPECT_TRUE(windowIn()) << "the release's pass still lasts";
        }
        else
        {
            pRelease.reset();
            EXPECT_FALSE(windowIn());
            EXPECT_TRUE(attemptIn()) << "the attempt's pass still lasts";
        }
        relogin.Run([&] { pAttempt.reset(); });
        pRelease.reset();
        EXPECT_FALSE(attemptIn());
        EXPECT_FALSE(windowIn());
        m_session->EndRelogin();
    }
}
