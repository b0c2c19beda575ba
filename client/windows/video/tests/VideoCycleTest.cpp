// The video cycle: interval limits, what a user's cameras queue, the turn order over several windows, the
// worker's start, restart and stop, and a close that meets a worker in the middle of a turn.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "FinishesWithin.h"
#include "Moothub.h"
#include "VideoCycle.h"

namespace
{
// A user list of records keyed by user id.
class CFakeUserList : public IConfUserList
{
public:
    void Add(WORD wUserID, uint8_t bMask)
    {
        ConfUserInfo info = {};
        info.wUserID = wUserID;
        info.bVideoMask = bMask;
        m_users[wUserID] = info;
    }
    void SetUserSink(IUserEvent*) override {}
    void Lock() override { ++m_nLocks; }
    void Unlock() override { --m_nLocks; }
    ConfUserInfo* FindUser(uint16_t w) override
    {
        auto it = m_users.find(w);
        return it == m_users.end() ? nullptr : &it->second;
    }
    int GetCount() override { return (int)m_users.size(); }
    int CopyUsers(ConfUserInfo*, int) override { return 0; }
    int GetUserName(uint16_t, char*, int) override { return -1; }

    std::map<WORD, ConfUserInfo> m_users;
    int m_nLocks = 0;
};

// Windows stand for themselves by address; the sink keeps what each shows and applies every step at once,
// as the user-interface thread does between two turns.
class CFakeSink : public IVideoCycleSink
{
public:
    BOOL IsCycleWindowBigEnough(Vdlgbase* p) override { return m_small.count(p) == 0; }
    WORD GetCycleWindowMediaId(Vdlgbase* p) override { return m_shown[p]; }
    void PostCycleStep(Vdlgbase* p, WORD wNew, WORD wOld) override
    {
        EXPECT_EQ(wOld, m_shown[p]);
        m_shown[p] = wNew;
        ++m_nSteps;
        if (m_hStepped)
            SetEvent(m_hStepped);
        if (m_dwStepMs)
            Sleep(m_dwStepMs);
    }

    std::map<Vdlgbase*, WORD> m_shown;
    std::map<Vdlgbase*, bool> m_small;
    volatile LONG m_nSteps = 0;
    HANDLE m_hStepped = NULL;
    DWORD m_dwStepMs = 0;
};

Vdlgbase* const A = reinterpret_cast<Vdlgbase*>(0x1000);
Vdlgbase* const B = reinterpret_cast<Vdlgbase*>(0x2000);
Vdlgbase* const C = reinterpret_cast<Vdlgbase*>(0x3000);

std::vector<WORD> Queue(CVideoCycle& cycle)
{
    std::list<WORD> q = cycle.GetQueue();
    return std::vector<WORD>(q.begin(), q.end());
}

// A cycle whose worker cannot start the first m_nFailures times, or (m_bByHand) whose turns the test runs.
class CTestCycle : public CVideoCycle
{
public:
    explicit CTestCycle(IVideoCycleSink* pSink) : CVideoCycle(pSink) {}
    int m_nFailures = 0;
    int m_nStarts = 0;
    bool m_bByHand = false;

protected:
    BOOL StartWorker() override
    {
        ++m_nStarts;
        if (m_nFailures > 0)
        {
            --m_nFailures;
            return FALSE;
        }
        return m_bByHand ? TRUE : CVideoCycle::StartWorker();
    }
};
} // namespace

TEST(VideoCycle, IntervalIsClampedToFiveSecondsUpToFiveHundred)
{
    CFakeSink sink;
    CVideoCycle cycle(&sink);
    EXPECT_EQ(6000u, cycle.GetInterval());
    const struct
    {
        DWORD dwIn, dwOut;
    } cases[] = {{1000, 5000},     {0, 5000},        {4999, 5000},     {5000, 5000},        {6 * 1000, 6000},
                 {500000, 500000}, {500001, 500000}, {600000, 500000}, {0xFFFFFFFF, 500000}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.dwOut, cycle.SetInterval(c.dwIn)) << c.dwIn;
        EXPECT_EQ(c.dwOut, cycle.GetInterval()) << c.dwIn;
    }
}

TEST(VideoCycle, AUserQueuesTheCamerasOfItsMaskInChannelOrder)
{
    CFakeSink sink;
    CFakeUserList users;
    users.Add(16, 0x05);
    users.Add(24, 0x00);
    users.Add(32, 0x82);
    CVideoCycle cycle(&sink);

    // Without a user list nothing is queued.
    cycle.PushBackUser(16);
    cycle.PushBackVideo(16);
    EXPECT_TRUE(Queue(cycle).empty());

    cycle.SetUserList(&users);
    cycle.PushBackUser(16);
    EXPECT_EQ((std::vector<WORD>{16, 18}), Queue(cycle));
    // No cameras, unknown users, id 0, a camera the user lacks and an id queued already add nothing.
    cycle.PushBackUser(24);
    cycle.PushBackUser(40);
    cycle.PushBackVideo(0);
    cycle.PushBackVideo(17);
    cycle.PushBackVideo(41);
    cycle.PushBackVideo(18);
    cycle.PushBackUser(16);
    EXPECT_EQ((std::vector<WORD>{16, 18}), Queue(cycle));
    cycle.PushBackUser(32);
    EXPECT_EQ((std::vector<WORD>{16, 18, 33, 39}), Queue(cycle));
    EXPECT_EQ(0, users.m_nLocks) << "every look-up unlocks the list";

    cycle.RemoveUser(16);
    EXPECT_EQ((std::vector<WORD>{33, 39}), Queue(cycle));
    cycle.RemoveVideo(39);
    EXPECT_EQ((std::vector<WORD>{33}), Queue(cycle));
}

TEST(VideoCycle, TwoWindowsTakeTheQueueInTurnAndGiveBackWhatTheyShowed)
{
    CFakeSink sink;
    CFakeUserList users;
    users.Add(8, 0x03);
    users.Add(16, 0x01);
    CTestCycle manual(&sink);
    manual.m_bByHand = true;
    manual.SetUserList(&users);
    for (WORD w : {8, 9, 16})
        manual.PushBackVideo(w);
    ASSERT_TRUE(manual.AddCycleWindow(A));
    ASSERT_TRUE(manual.AddCycleWindow(B));
    manual.RunTurn();
    EXPECT_EQ(8, sink.m_shown[A]);
    EXPECT_EQ(9, sink.m_shown[B]);
    EXPECT_EQ((std::vector<WORD>{16}), Queue(manual));

    manual.RunTurn();
    EXPECT_EQ(16, sink.m_shown[A]);
    EXPECT_EQ(8, sink.m_shown[B]);
    EXPECT_EQ((std::vector<WORD>{9}), Queue(manual));

    // The turn puts back without looking for duplicates; PushBackVideo does; RemoveVideo takes every
    // occurrence.
    manual.PushBackVideo(16); // shown by A, not queued
    manual.PushBackVideo(9);
    EXPECT_EQ((std::vector<WORD>{9, 16}), Queue(manual));
    manual.RemoveCycleWindow(B);
    manual.RunTurn(); // A takes 9 and gives back 16
    EXPECT_EQ(9, sink.m_shown[A]);
    EXPECT_EQ((std::vector<WORD>{16, 16}), Queue(manual));
    manual.RemoveVideo(16);
    EXPECT_TRUE(Queue(manual).empty());
    manual.Close();
    EXPECT_EQ(0, manual.GetWindowCount());
    EXPECT_TRUE(Queue(manual).empty()) << "Close forgets the queue";
}

TEST(VideoCycle, AWindowTooSmallIsSkippedAndKeepsItsPicture)
{
    CFakeSink sink;
    CFakeUserList users;
    users.Add(8, 0x07);
    CTestCycle cycle(&sink);
    cycle.m_bByHand = true;
    cycle.SetUserList(&users);
    cycle.PushBackUser(8);
    sink.m_shown[A] = 40;
    sink.m_small[A] = true;
    ASSERT_TRUE(cycle.AddCycleWindow(A));
    ASSERT_TRUE(cycle.AddCycleWindow(B));
    cycle.RunTurn();
    cycle.RunTurn();
    EXPECT_EQ(40, sink.m_shown[A]);
    EXPECT_EQ(2, sink.m_nSteps) << "only B turned";
    EXPECT_EQ(9, sink.m_shown[B]);
    EXPECT_EQ((std::vector<WORD>{10, 8}), Queue(cycle));
    cycle.Close();
}

TEST(VideoCycle, TheWorkerStopsWithTheLastWindowAndAFailedStartListsNothing)
{
    CFakeSink sink;
    CTestCycle cycle(&sink);
    cycle.m_nFailures = 1;

    EXPECT_FALSE(cycle.AddCycleWindow(A)) << "no worker: the window does not cycle";
    EXPECT_FALSE(cycle.IsCycleWindow(A));
    EXPECT_FALSE(cycle.IsRunning());
    EXPECT_EQ(nullptr, (void*)cycle.m_hThread);

    // The next add starts again.
    EXPECT_TRUE(cycle.AddCycleWindow(A));
    EXPECT_TRUE(cycle.IsCycleWindow(A));
    EXPECT_TRUE(cycle.IsRunning());
    ASSERT_NE(nullptr, (void*)cycle.m_hThread);
    EXPECT_TRUE(cycle.AddCycleWindow(B));
    EXPECT_EQ(2, cycle.m_nStarts) << "a second window joins the running worker";

    cycle.RemoveCycleWindow(A);
    EXPECT_TRUE(cycle.IsRunning()) << "B still cycles";
    ASSERT_TRUE(FinishesWithin(10000, [&] { cycle.RemoveCycleWindow(B); }));
    EXPECT_FALSE(cycle.IsRunning());
    EXPECT_EQ(nullptr, (void*)cycle.m_hThread);
    EXPECT_EQ(0u, cycle.m_dwThreadId);

    CFakeUserList users;
    users.Add(8, 0x01);
    cycle.SetUserList(&users);
    cycle.PushBackVideo(8);
    EXPECT_TRUE(cycle.AddCycleWindow(B));
    ASSERT_NE(nullptr, (void*)cycle.m_hThread);
    EXPECT_TRUE(cycle.IsRunning());
    // The new worker's first turn comes right after its start, not an interval later.
    cycle.SetInterval(500000);
    EXPECT_TRUE(FinishesWithin(20000, [&] {
        while (sink.m_nSteps < 1)
            Sleep(10);
    }));
    ASSERT_TRUE(FinishesWithin(10000, [&] { cycle.Close(); }));
    EXPECT_FALSE(cycle.IsRunning());
    EXPECT_EQ(0, cycle.GetWindowCount());
}

TEST(VideoCycle, CloseDuringATurnEndsWithTheTurn)
{
    CFakeSink sink;
    CFakeUserList users;
    users.Add(8, 0xFF);
    users.Add(16, 0xFF);
    sink.m_hStepped = CreateEventA(NULL, FALSE, FALSE, NULL);
    sink.m_dwStepMs = 300; // each step takes its time, so the close meets the worker inside the turn
    for (int nRound = 0; nRound < 3; nRound++)
    {
        CVideoCycle cycle(&sink);
        cycle.SetUserList(&users);
        cycle.PushBackUser(8);
        cycle.PushBackUser(16);
        ASSERT_TRUE(cycle.AddCycleWindow(A));
        ASSERT_TRUE(cycle.AddCycleWindow(B));
        ASSERT_TRUE(cycle.AddCycleWindow(C));
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sink.m_hStepped, 10000));
        // The user-interface thread's other calls meet the worker's lock and wait only for the turn.
        EXPECT_TRUE(FinishesWithin(10000, [&] {
            cycle.IsCycleWindow(A);
            cycle.PushBackVideo(20);
            cycle.Close();
        }));
        EXPECT_FALSE(cycle.IsRunning());
    }
    CloseHandle(sink.m_hStepped);
}
