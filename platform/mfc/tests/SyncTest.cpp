// Synchronisation objects across threads: critical section, events, mutex, semaphore and CSingleLock.
#include <afxmt.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Runs a function on its own thread; joined by the destructor.
class Worker
{
public:
    explicit Worker(std::function<void()> f) : m_f(std::move(f))
    {
        m_hThread = CreateThread(NULL, 0, &Worker::Proc, this, 0, NULL);
    }
    ~Worker() { Join(); }
    // True when the thread has finished within dwMs.
    bool Wait(DWORD dwMs) { return WaitForSingleObject(m_hThread, dwMs) == WAIT_OBJECT_0; }
    void Join()
    {
        if (m_hThread != NULL)
        {
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_hThread, 60000));
            CloseHandle(m_hThread);
            m_hThread = NULL;
        }
    }

private:
    static DWORD WINAPI Proc(LPVOID p)
    {
        static_cast<Worker*>(p)->m_f();
        return 0;
    }
    std::function<void()> m_f;
    HANDLE m_hThread;
};
} // namespace

TEST(Sync, CriticalSectionGuardsACounter)
{
    CCriticalSection cs;
    volatile long nCounter = 0;
    const int nThreads = 4, nRounds = 20000;
    {
        std::vector<std::unique_ptr<Worker>> workers;
        for (int t = 0; t < nThreads; t++)
            workers.emplace_back(new Worker([&] {
                for (int i = 0; i < nRounds; i++)
                {
                    CSingleLock lock(&cs, TRUE);
                    long n = nCounter;
                    if (i % 1000 == 0)
                        Sleep(0); // let another thread try to get in between
                    nCounter = n + 1;
                }
            }));
    }
    EXPECT_EQ(nThreads * nRounds, nCounter);

    // A held section cannot be taken by another thread without waiting.
    CSingleLock lock(&cs);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.IsLocked());
    BOOL bOther = TRUE;
    Worker([&] { bOther = cs.Lock(0); }).Join();
    EXPECT_FALSE(bOther);
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    Worker([&] {
        bOther = cs.Lock(0);
        if (bOther)
            cs.Unlock();
    }).Join();
    EXPECT_TRUE(bOther);
}

TEST(Sync, CriticalSectionLockHonoursItsTimeout)
{
    CCriticalSection cs;
    ASSERT_TRUE(cs.Lock());
    // The owner may take it again at once, whatever the time-out.
    EXPECT_TRUE(cs.Lock(100));
    cs.Unlock();

    // Another thread gives up after its time-out while the section stays held.
    BOOL bOther = TRUE;
    {
        Worker w([&] {
            bOther = cs.Lock(200);
            if (bOther)
                cs.Unlock();
        });
        bool bReturned = w.Wait(10000);
        cs.Unlock(); // lets a worker that ignored its time-out finish
        w.Join();
        EXPECT_TRUE(bReturned) << "Lock(200) still waiting after 10 s";
        EXPECT_FALSE(bOther);
    }

    // A section released within the time-out is taken.
    ASSERT_TRUE(cs.Lock());
    bOther = FALSE;
    {
        Worker w([&] {
            bOther = cs.Lock(30000);
            if (bOther)
                cs.Unlock();
        });
        Sleep(50);
        cs.Unlock();
        EXPECT_TRUE(w.Wait(30000));
    }
    EXPECT_TRUE(bOther);
}

TEST(Sync, EventsWakeWaitingThreads)
{
    CEvent start(FALSE, TRUE); // manual reset
    CEvent done;               // auto reset
    EXPECT_FALSE(start.Lock(0));
    int nWoken = 0;
    CCriticalSection cs;
    {
        Worker w1([&] {
            start.Lock();
            CSingleLock lock(&cs, TRUE);
            nWoken++;
            done.SetEvent();
        });
        Worker w2([&] {
            CSingleLock wait(&start);
            wait.Lock();
            CSingleLock lock(&cs, TRUE);
            nWoken++;
            done.SetEvent();
        });
        start.SetEvent();
        EXPECT_TRUE(done.Lock(60000));
        EXPECT_TRUE(done.Lock(60000));
    }
    EXPECT_EQ(2, nWoken);
    EXPECT_TRUE(start.Lock(0)); // a manual-reset event stays set
    EXPECT_TRUE(start.ResetEvent());
    EXPECT_FALSE(start.Lock(0));
    EXPECT_FALSE(done.Lock(0)); // an auto-reset event is cleared by the wait that took it
}

TEST(Sync, MutexIsOwnedByOneThread)
{
    CMutex mutex;
    CSingleLock lock(&mutex, TRUE);
    ASSERT_TRUE(lock.IsLocked());
    BOOL bOther = TRUE;
    Worker([&] { bOther = mutex.Lock(0); }).Join();
    EXPECT_FALSE(bOther);
    lock.Unlock();
    CEvent held, release;
    Worker w([&] {
        CSingleLock inner(&mutex, TRUE);
        held.SetEvent();
        release.Lock();
    });
    ASSERT_TRUE(held.Lock(60000));
    EXPECT_FALSE(mutex.Lock(0));
    release.SetEvent();
    w.Join();
    // The worker's lock was released when it ended its scope.
    EXPECT_TRUE(mutex.Lock(60000));
    EXPECT_TRUE(mutex.Unlock());

    // Named mutexes of one name are one mutex.
    CMutex named1(TRUE, "mfc_tests_named_mutex");
    CMutex named2(FALSE, "mfc_tests_named_mutex");
    Worker([&] { bOther = named2.Lock(0); }).Join();
    EXPECT_FALSE(bOther);
    named1.Unlock();
}

TEST(Sync, SemaphoreCountsItsHolders)
{
    CSemaphore sem(2, 2);
    CSingleLock a(&sem), b(&sem), c(&sem);
    EXPECT_TRUE(a.Lock(0));
    EXPECT_TRUE(b.Lock(0));
    EXPECT_FALSE(c.Lock(0));
    BOOL bOther = FALSE;
    CEvent waiting;
    Worker w([&] {
        waiting.SetEvent();
        bOther = sem.Lock(60000);
        if (bOther)
            sem.Unlock();
    });
    ASSERT_TRUE(waiting.Lock(60000));
    a.Unlock(); // lets the waiting thread in
    w.Join();
    EXPECT_TRUE(bOther);
    LONG lPrev = -1;
    EXPECT_TRUE(b.Unlock(1, &lPrev));
    EXPECT_EQ(1, lPrev);
    EXPECT_TRUE(c.Lock(0));
}
