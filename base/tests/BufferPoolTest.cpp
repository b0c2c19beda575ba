// Tests of CBufferPool: FIFO hand-over, bounds, stop across threads, re-arm.
#include "BufferPool.h"
#include "Stopwatch.h"

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// Runs fn on its own thread; FALSE when it has not returned within the guard time (a hang).
bool FinishesWithin(DWORD dwMs, std::function<void()> fn)
{
    // The event is manual-reset, so once fn has returned it stays signaled, and the wait below
    // sees it however late the wait starts.
    HANDLE hDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread t([fn, hDone] {
        fn();
        SetEvent(hDone);
    });
    // fn is not interrupted when the guard time runs out; it keeps running on the thread detached
    // below.
    bool bDone = WaitForSingleObject(hDone, dwMs) == WAIT_OBJECT_0;
    if (!bDone)
    {
        // Detaching is required here because destroying a std::thread that is still joinable
        // terminates the program.
        t.detach(); // the test fails; the stuck thread and its event are left behind
        return false;
    }
    // Joining before CloseHandle makes sure the thread has finished with hDone before the handle
    // is released.
    t.join();
    CloseHandle(hDone);
    return true;
}
} // namespace

TEST(BufferPool, HandsOverInFifoOrderAndIsBounded)
{
    // Three buffers of 8 bytes each; the three GetFree calls below empty the free list, so a
    // fourth call with a zero time-out finds nothing.
    CBufferPool pool(3, 8);
    CBuffer* a = pool.GetFree(0);
    CBuffer* b = pool.GetFree(0);
    CBuffer* c = pool.GetFree(0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(8u, a->GetCapacity());
    EXPECT_EQ(nullptr, pool.GetFree(0)); // exhausted: NULL at once
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    // The buffers are filled in the order b, a, c and must come back in that order, not the order
    // they left the free list: the filled queue is first in, first out by PutFilled.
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
    // NULL puts are ignored: the free list still holds both buffers, so exactly two GetFree calls
    // succeed, and no NULL appears on the filled queue.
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
    // Before Stop, one buffer is queued as filled and one is still free, so each get below would
    // have a buffer to return.
    pool.PutFilled(pool.GetFree(0));
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
    // These start as non-null markers, so the checks below can tell a NULL returned by the gets
    // from a value that was never written.
    CBuffer* pFilled = reinterpret_cast<CBuffer*>(1);
    CBuffer* pFree = reinterpret_cast<CBuffer*>(1);
    // Both gets have a buffer available, yet after Stop each must return NULL at once; the guard
    // turns any wait into a failure instead of a hang.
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
            // Odd i wait on the free list and even i on the filled queue, three waiters of each
            // kind, so Stop must wake both kinds.
            CBuffer* p = (i % 2) ? pool.GetFree(INFINITE) : pool.GetFilled(INFINITE);
            if (p)
                nNonNull++;
            nReturned++;
        });
    }
    Sleep(100); // let them block; the result does not depend on it
    // No waiter can have returned yet, because neither list has a buffer to give.
    EXPECT_EQ(0, nReturned.load());
    pool.Stop();
    bool bAll = FinishesWithin(10000, [&] {
        for (auto& t : waiters)
            t.join();
    });
    ASSERT_TRUE(bAll) << "a waiter was not woken by Stop";
    EXPECT_EQ(6, nReturned.load());
    // Every waiter woken by Stop got NULL, not a buffer.
    EXPECT_EQ(0, nNonNull.load());
    // The held buffer goes back to the pool only after every waiter has returned.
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
    // Four buffers, each just large enough to hold one int item.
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
            // The first int in the buffer is the item number; items must arrive as 0, 1, 2 and so
            // on, because one producer fills them in order and the pool hands them over in FIFO
            // order.
            int v = *reinterpret_cast<int*>(p->GetData());
            if (v != expected)
                nOutOfOrder++;
            nReceived++;
            // The count is decreased before PutFree; decreasing it afterwards would let the
            // producer take the buffer again and count it first, briefly reaching kCount + 1.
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
            // The count rises only after a GetFree succeeds, so it cannot pass the number of
            // buffers out of the free list. The loop raises the maximum only while n is larger,
            // and compare_exchange_weak reloads m whenever it fails.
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
        // Stop makes any blocked get return NULL, so both threads leave their loops through the
        // NULL checks; the Sleep gives them time to do so before the pool is destroyed.
        pool.Stop(); // unblock the threads before the pool goes away
        Sleep(100);
    }
    ASSERT_TRUE(bDone);
    EXPECT_EQ(kItems, nReceived.load());
    EXPECT_EQ(0, nOutOfOrder.load());
    EXPECT_LE(nMaxInFlight.load(), (int)kCount);
    // Together with the check above, this bounds the peak from 1 to kCount.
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
    // PutFilledFront puts a at the head of the filled queue, so it goes out again ahead of b,
    // which was queued after it.
    pool.PutFilledFront(pTaken); // handed back undelivered
    EXPECT_EQ(a, pool.GetFilled(0));
    EXPECT_EQ(b, pool.GetFilled(0));
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    // A NULL pushed to the front is ignored, like the other NULL puts.
    pool.PutFilledFront(NULL);
    EXPECT_EQ(nullptr, pool.GetFilled(0));
}

// A consumer takes every queued buffer at once, oldest first; after Finish it gets what is queued and then
// returns at once instead of waiting.
TEST(BufferPool, GetAllFilledTakesTheQueueAndFinishDrains)
{
    CBufferPool pool(4, 4);
    CBuffer* a = pool.GetFree(0);
    CBuffer* b = pool.GetFree(0);
    CBuffer* c = pool.GetFree(0);
    std::vector<CBuffer*> taken;
    // GetAllFilled returns how many buffers it took; with nothing queued and a zero time-out it
    // returns 0 at once.
    EXPECT_EQ(0u, pool.GetAllFilled(&taken, 0));
    pool.PutFilled(a);
    // PutFilledAll queues b and then c behind a, so the batch comes out as a, b, c.
    pool.PutFilledAll({b, c});
    EXPECT_EQ(3u, pool.GetAllFilled(&taken, 0));
    EXPECT_EQ((std::vector<CBuffer*>{a, b, c}), taken);
    pool.PutFilledFrontAll({b, c}); // handed back undelivered: next, in their order
    pool.PutFilled(a);
    taken.clear();
    EXPECT_EQ(3u, pool.GetAllFilled(&taken, 0));
    EXPECT_EQ((std::vector<CBuffer*>{b, c, a}), taken);
    pool.PutFilled(a);
    // a is still queued after Finish, so the pool is not drained until a consumer has taken a and
    // found the queue empty.
    pool.Finish();
    EXPECT_FALSE(pool.IsDrained());
    ASSERT_TRUE(FinishesWithin(10000, [&] {
        EXPECT_EQ(a, pool.GetFilled(INFINITE));
        // After Finish, an empty queue makes GetFilled return NULL at once even with INFINITE, and
        // makes GetAllFilled return 0.
        EXPECT_EQ(nullptr, pool.GetFilled(INFINITE));
        taken.clear();
        EXPECT_EQ(0u, pool.GetAllFilled(&taken, INFINITE));
    }));
    EXPECT_TRUE(pool.IsDrained());
    pool.PutFreeAll({a, b, c});
    // Rearm clears the drained state set by Finish.
    pool.Rearm();
    EXPECT_FALSE(pool.IsDrained());
}

// A producer blocked on a full pool goes on when a buffer is freed; a time-out returns NULL after it.
TEST(BufferPool, FullPoolBlocksUntilABufferIsFreed)
{
    CBufferPool pool(1, 4);
    CBuffer* pHeld = pool.GetFree(0);
    ASSERT_NE(nullptr, pHeld);
    CStopwatch watch;
    // The pool's only buffer is held, so GetFree with a 60 ms time-out returns NULL, and only
    // after it has waited.
    EXPECT_EQ(nullptr, pool.GetFree(60));
    EXPECT_GE(watch.ElapsedMs(), 40u); // the pool's own reading of the tick count moves in steps
    std::atomic<CBuffer*> pGot{nullptr};
    HANDLE hGot = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread producer([&] {
        pGot = pool.GetFree(INFINITE);
        SetEvent(hGot);
    });
    // 100 ms pass without the event, which shows the producer is blocked in GetFree rather than
    // failing.
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(hGot, 100));
    // Freeing the held buffer wakes the blocked GetFree, which must return that same buffer.
    pool.PutFree(pHeld);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hGot, 10000));
    producer.join();
    CloseHandle(hGot);
    EXPECT_EQ(pHeld, pGot.load());
}

// Several producers, one consumer taking whole batches: each producer's items arrive in its order, none
// lost, never more in flight than the pool holds; Finish after the producers lets the consumer end.
TEST(BufferPool, SeveralProducersEachInOrderWithABatchConsumer)
{
    const int kProducers = 4, kItems = 2000;
    const DWORD kCount = 8;
    // Each item is two ints, the producer index and the item number; for example {2, 17} is item
    // 17 of producer 2.
    CBufferPool pool(kCount, sizeof(int) * 2);
    std::atomic<int> nInFlight{0}, nMaxInFlight{0};
    std::vector<int> next(kProducers, 0);
    int nOutOfOrder = 0, nReceived = 0;
    std::thread consumer([&] {
        std::vector<CBuffer*> batch;
        for (;;)
        {
            batch.clear();
            // With INFINITE this waits for buffers; it returns 0 once Finish has been called and
            // the queue is empty, which ends the consumer.
            if (!pool.GetAllFilled(&batch, INFINITE))
                return;
            for (CBuffer* p : batch)
            {
                int v[2];
                memcpy(v, p->GetData(), sizeof(v));
                // next[t] is the number expected next from producer t. It is set to v[1] + 1 even
                // after a mismatch, so a single gap counts once; for example, after {1, 4}
                // arrives, next[1] is 5.
                if (v[1] != next[v[0]])
                    nOutOfOrder++;
                next[v[0]] = v[1] + 1;
                nReceived++;
                nInFlight--;
            }
            pool.PutFreeAll(batch);
        }
    });
    std::vector<std::thread> producers;
    for (int t = 0; t < kProducers; t++)
    {
        producers.emplace_back([&, t] {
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
                int v[2] = {t, i};
                p->Assign(v, sizeof(v));
                pool.PutFilled(p);
            }
        });
    }
    bool bDone = FinishesWithin(60000, [&] {
        for (auto& th : producers)
            th.join();
        // Finish is called only after every producer has been joined, so nothing is queued after
        // it; the consumer drains what is left, and then its GetAllFilled returns 0.
        pool.Finish();
        consumer.join();
    });
    if (!bDone)
    {
        pool.Stop();
        Sleep(100);
    }
    ASSERT_TRUE(bDone);
    EXPECT_EQ(kProducers * kItems, nReceived);
    EXPECT_EQ(0, nOutOfOrder);
    EXPECT_LE(nMaxInFlight.load(), (int)kCount);
}
