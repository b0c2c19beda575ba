// Tests of CThread: one thread however often Start is called, exit code, auto-delete, stop.
#include "lensgrab/Thread.h"

#include <gtest/gtest.h>

#include <string.h>

using lensgrab::CThread;

namespace
{
// Counts its runs and holds its thread until released.
class GatedThread : public CThread
{
public:
    GatedThread() : CThread("gated", 7), m_lRuns(0)
    {
        m_hStarted = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_hRelease = CreateEventA(NULL, TRUE, FALSE, NULL);
    }
    ~GatedThread() override
    {
        CloseHandle(m_hStarted);
        CloseHandle(m_hRelease);
    }
    DWORD Run() override
    {
        InterlockedIncrement(&m_lRuns);
        SetEvent(m_hStarted);
        WaitForSingleObject(m_hRelease, 10000);
        return 42;
    }
    volatile LONG m_lRuns;
    HANDLE m_hStarted;
    HANDLE m_hRelease;
};

// Signals an event from its destructor, so a test sees the auto-delete.
class SelfDeleting : public CThread
{
public:
    explicit SelfDeleting(HANDLE hDeleted) : m_hDeleted(hDeleted) {}
    ~SelfDeleting() override { SetEvent(m_hDeleted); }
    DWORD Run() override { return 0; }
    HANDLE m_hDeleted;
};
} // namespace

TEST(CaptureThread, StartTwiceStartsOneThread)
{
    GatedThread t;
    EXPECT_EQ(1, t.Start());
    HANDLE hFirst = t.GetHandle();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t.m_hStarted, 10000));
    EXPECT_EQ(1, t.Start());
    EXPECT_EQ(hFirst, t.GetHandle());
    SetEvent(t.m_hRelease);
    t.Stop();
    EXPECT_EQ(1, t.m_lRuns);
    EXPECT_EQ(NULL, t.GetHandle());
    EXPECT_EQ(0u, t.GetThreadId());
}

TEST(CaptureThread, ExitCodeIsTheResultOfRun)
{
    GatedThread t;
    DWORD dwCode = 0;
    EXPECT_FALSE(t.GetExitCode(&dwCode)); // no thread yet
    ASSERT_EQ(1, t.Start());
    EXPECT_TRUE(t.GetExitCode(&dwCode));
    EXPECT_EQ(STILL_ACTIVE, dwCode);
    SetEvent(t.m_hRelease);
    WaitForSingleObject(t.GetHandle(), 10000);
    EXPECT_TRUE(t.GetExitCode(&dwCode));
    EXPECT_EQ(42u, dwCode);
    t.Stop();
}

TEST(CaptureThread, StartsAgainAfterStop)
{
    GatedThread t;
    SetEvent(t.m_hRelease);
    ASSERT_EQ(1, t.Start());
    t.Stop();
    ASSERT_EQ(1, t.Start());
    t.Stop();
    EXPECT_EQ(2, t.m_lRuns);
}

TEST(CaptureThread, NameDefaultsAndIsCut)
{
    CThread unnamed;
    EXPECT_STREQ("No name", unnamed.GetName());
    std::string strLong(400, 'n');
    CThread named(strLong.c_str(), 3);
    EXPECT_EQ(259u, strlen(named.GetName()));
    EXPECT_EQ(3, named.GetValue());
}

TEST(CaptureThread, ControlsWithoutThreadFail)
{
    CThread t;
    EXPECT_EQ((DWORD)-1, t.Suspend());
    EXPECT_EQ((DWORD)-1, t.Resume());
    EXPECT_FALSE(t.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL));
    t.Stop(); // nothing to stop
}

TEST(CaptureThread, AutoDeleteDeletesTheObjectWhenRunReturns)
{
    HANDLE hDeleted = CreateEventA(NULL, TRUE, FALSE, NULL);
    SelfDeleting* p = new SelfDeleting(hDeleted);
    p->SetAutoDelete(1);
    ASSERT_EQ(1, p->Start());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hDeleted, 10000));
    CloseHandle(hDeleted);
}
