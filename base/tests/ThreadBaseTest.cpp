// Tests of CThreadBase: start runs ThreadProc on a new thread, stop by event, join releases the handle.
#include "ThreadBase.h"

#include <gtest/gtest.h>

namespace
{
// The thread procedure records the id of the thread it runs on and counts its runs. It signals
// m_hStarted and then blocks on m_hStop, so the test decides when each run ends.
class CWaitingThread : public CThreadBase
{
public:
    CWaitingThread()
    {
        // Both events are manual-reset (TRUE), so they stay signalled until reset. That is why the
        // test resets m_hStarted before starting a second run.
        m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_hStarted = CreateEventA(NULL, TRUE, FALSE, NULL);
    }
    ~CWaitingThread() override
    {
        CloseHandle(m_hStop);
        CloseHandle(m_hStarted);
    }
    DWORD ThreadProc() override
    {
        m_dwRanOn = GetCurrentThreadId();
        InterlockedIncrement(&m_nRuns);
        SetEvent(m_hStarted);
        WaitForSingleObject(m_hStop, INFINITE);
        // The test reads 42 back as the thread's exit code through a duplicated handle.
        return 42;
    }
    HANDLE m_hStop;
    HANDLE m_hStarted;
    DWORD m_dwRanOn = 0;
    // Raised with InterlockedIncrement because the worker thread writes it while the test thread
    // reads it.
    LONG m_nRuns = 0;
};
} // namespace

TEST(ThreadBase, StartRunsTheProcedureOnItsOwnThreadAndJoinReleases)
{
    CWaitingThread t;
    EXPECT_EQ(NULL, t.m_hThread);
    ASSERT_TRUE(t.StartThread());
    ASSERT_NE(nullptr, t.m_hThread);
    EXPECT_NE(0u, t.m_dwThreadId);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t.m_hStarted, 10000));
    EXPECT_EQ(t.m_dwThreadId, t.m_dwRanOn);
    EXPECT_NE(GetCurrentThreadId(), t.m_dwRanOn);

    // A second start while the handle is held creates no thread.
    HANDLE hFirst = t.m_hThread;
    EXPECT_TRUE(t.StartThread());
    EXPECT_EQ(hFirst, t.m_hThread);

    // The duplicate keeps a handle to the thread after JoinThread sets m_hThread to NULL, so the
    // exit code can still be read.
    HANDLE hDup = NULL;
    DuplicateHandle(GetCurrentProcess(), t.m_hThread, GetCurrentProcess(), &hDup, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    // Releases the wait in ThreadProc so the thread can end with 42.
    SetEvent(t.m_hStop);
    t.JoinThread();
    EXPECT_EQ(NULL, t.m_hThread);
    EXPECT_EQ(0u, t.m_dwThreadId);
    DWORD dwCode = 0;
    GetExitCodeThread(hDup, &dwCode);
    CloseHandle(hDup);
    EXPECT_EQ(42u, dwCode);
    EXPECT_EQ(1, t.m_nRuns);

    // Joined, it can be started again; joining twice does nothing.
    ResetEvent(t.m_hStarted);
    ASSERT_TRUE(t.StartThread());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t.m_hStarted, 10000));
    // m_hStop is still signalled from the first run, because it is manual-reset, so this run's
    // ThreadProc returns at once.
    t.JoinThread();
    t.JoinThread();
    EXPECT_EQ(2, t.m_nRuns);
}

TEST(ThreadBase, BaseProcedureReturnsZero)
{
    CThreadBase t;
    ASSERT_TRUE(t.StartThread());
    HANDLE hDup = NULL;
    DuplicateHandle(GetCurrentProcess(), t.m_hThread, GetCurrentProcess(), &hDup, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    t.JoinThread();
    // 99 is a sentinel: reading 0 shows that the base ThreadProc's return value became the exit
    // code.
    DWORD dwCode = 99;
    GetExitCodeThread(hDup, &dwCode);
    CloseHandle(hDup);
    EXPECT_EQ(0u, dwCode);
}
