// Tests of CBufferPool: FIFO hand-over, bounds, stop across threads, re-arm.
#include "BufferPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// Runs fn on its own thread; FALSE when it has not returned within the guard time (a hang).
bool FinishesWithin(DWORD dwMs, std::function<void()> fn)
{
    HANDLE hDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread t([fn, hDone] {
        fn();
        SetEvent(hDone);
    });
    bool bDone = WaitForSingleObject(hDone, dwMs) == WAIT_OBJECT_0;
    if (!bDone)
    {
        t.detach(); // the test fails; the stuck thread and its event are left behind
        return false;
    }
    t.join();
    CloseHandle(hDone);
    return true;
}
} // namespace

TEST(BufferPool, HandsOverInFifoOrderAndIsBounded)
{
    CBufferPool pool(3, 8);
    CBuffer* a = pool.GetFree(0);
    CBuffer* b = pool.GetFree(0);
    CBuffer* c = pool.GetFree(0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(8u, a->GetCapacity());
    EXPECT_EQ(nullptr, pool.GetFree(0)); // exhausted: NULL at once
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    pool.PutFilled(b);
    pool.PutFilled(a);
    pool.PutFilled(c);
    EXPECT_EQ(b, pool.GetFilled(0));
    EXPECT_EQ(a, pool.GetFilled(0));
    EXPECT_EQ(c, pool.GetFilled(0));
    EXPECT_EQ(nullptr, pool.GetFilled(0));
}

TEST(BufferPool, PutNullChangesNothing)
{
    CBufferPool pool(2, 4);
    pool.PutFree(NULL);
    pool.PutFilled(NULL);
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    EXPECT_NE(nullptr, pool.GetFree(0));
    EXPECT_NE(nullptr, pool.GetFree(0));
    EXPECT_EQ(nullptr, pool.GetFree(0));
}

TEST(BufferPool, StopWinsOverQueuedBuffers)
{
    CBufferPool pool(2, 4);
    pool.PutFilled(pool.GetFree(0));
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
    CBuffer* pFilled = reinterpret_cast<CBuffer*>(1);
    CBuffer* pFree = reinterpret_cast<CBuffer*>(1);
    ASSERT_TRUE(FinishesWithin(10000, [&] {
        pFilled = pool.GetFilled(INFINITE);
        pFree = pool.GetFree(INFINITE);
    }));
    EXPECT_EQ(nullptr, pFilled);
    EXPECT_EQ(nullptr, pFree);
}

TEST(BufferPool, StopWakesEveryWaiter)
{
    CBufferPool pool(1, 4);
    CBuffer* pHeld = pool.GetFree(0); // nothing free, nothing filled: every get waits
    ASSERT_NE(nullptr, pHeld);
    std::atomic<int> nReturned{0};
    std::atomic<int> nNonNull{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 6; i++)
    {
        waiters.emplace_back([&, i] {
            CBuffer* p = (i % 2) ? pool.GetFree(INFINITE) : pool.GetFilled(INFINITE);
            if (p)
                nNonNull++;
            nReturned++;
        });
    }
    Sleep(100); // let them block; the result does not depend on it
    EXPECT_EQ(0, nReturned.load());
    pool.Stop();
    bool bAll = FinishesWithin(10000, [&] {
        for (auto& t : waiters)
            t.join();
    });
    ASSERT_TRUE(bAll) << "a waiter was not woken by Stop";
    EXPECT_EQ(6, nReturned.load());
    EXPECT_EQ(0, nNonNull.load());
    pool.PutFree(pHeld);
}

TEST(BufferPool, RearmAfterStopKeepsQueuedBuffers)
{
    CBufferPool pool(2, 4);
    CBuffer* a = pool.GetFree(0);
    a->Assign("A", 1);
    pool.PutFilled(a);
    pool.Stop();
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    pool.Rearm();
    EXPECT_FALSE(pool.IsStopped());
    EXPECT_EQ(a, pool.GetFilled(0));
    CBuffer* b = pool.GetFree(0);
    EXPECT_NE(nullptr, b);
    EXPECT_EQ(nullptr, pool.GetFree(0));
    pool.PutFree(a);
    pool.PutFree(b);
    // Stopped again, it refuses again; re-armed, every buffer is there.
    pool.Stop();
    EXPECT_EQ(nullptr, pool.GetFree(0));
    pool.Rearm();
    EXPECT_NE(nullptr, pool.GetFree(0));
    EXPECT_NE(nullptr, pool.GetFree(0));
    EXPECT_EQ(nullptr, pool.GetFree(0));
}

TEST(BufferPool, ProducerAndConsumerThreadsStayBoundedAndOrdered)
{
    const DWORD kCount = 4;
    const int kItems = 3000;
    CBufferPool pool(kCount, sizeof(int));
    std::atomic<int> nInFlight{0};
    std::atomic<int> nMaxInFlight{0};
    std::atomic<int> nOutOfOrder{0};
    std::atomic<int> nReceived{0};

    std::thread consumer([&] {
        for (int expected = 0; expected < kItems; expected++)
        {
            CBuffer* p = pool.GetFilled(INFINITE);
            if (!p)
                return;
            int v = *reinterpret_cast<int*>(p->GetData());
            if (v != expected)
                nOutOfOrder++;
            nReceived++;
            nInFlight--;
            pool.PutFree(p);
        }
    });
    std::thread producer([&] {
        for (int i = 0; i < kItems; i++)
        {
            CBuffer* p = pool.GetFree(INFINITE);
            if (!p)
                return;
            int n = ++nInFlight;
            int m = nMaxInFlight.load();
            while (n > m && !nMaxInFlight.compare_exchange_weak(m, n))
            {
            }
            p->Assign(&i, sizeof(i));
            pool.PutFilled(p);
        }
    });
    bool bDone = FinishesWithin(60000, [&] {
        producer.join();
        consumer.join();
    });
    if (!bDone)
    {
        pool.Stop(); // unblock the threads before the pool goes away
        Sleep(100);
    }
    ASSERT_TRUE(bDone);
    EXPECT_EQ(kItems, nReceived.load());
    EXPECT_EQ(0, nOutOfOrder.load());
    EXPECT_LE(nMaxInFlight.load(), (int)kCount);
    EXPECT_GE(nMaxInFlight.load(), 1);
}

TEST(BufferPool, PutFilledFrontIsTakenNext)
{
    CBufferPool pool(3, 4);
    CBuffer* a = pool.GetFree(0);
    CBuffer* b = pool.GetFree(0);
    pool.PutFilled(a);
    pool.PutFilled(b);
    CBuffer* pTaken = pool.GetFilled(0);
    ASSERT_EQ(a, pTaken);
    pool.PutFilledFront(pTaken); // handed back undelivered
    EXPECT_EQ(a, pool.GetFilled(0));
    EXPECT_EQ(b, pool.GetFilled(0));
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    pool.PutFilledFront(NULL);
    EXPECT_EQ(nullptr, pool.GetFilled(0));
}
