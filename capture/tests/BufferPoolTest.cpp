// Tests of the capture library's CBufferPool: bounds, stop wins, flush order also while stopped, restart.
#include "lensgrab/BufferPool.h"

#include <gtest/gtest.h>

#include <thread>

using lensgrab::CBuffer;
using lensgrab::CBufferPool;

TEST(CaptureBufferPool, PoolOfTwoGivesTwoFreeBuffersThenNullAtOnce)
{
    // Two buffers of 64 bytes each; once both are handed out, the pool has no free buffer left.
    CBufferPool pool(2, 64);
    CBuffer* a = pool.GetFree(0);
    CBuffer* b = pool.GetFree(0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(64, a->GetCapacity());
    // The tick count is taken here so a wait far longer than the 50 ms time-out fails the test;
    // the unsigned subtraction still works if the counter wraps.
    DWORD dwStart = GetTickCount();
    EXPECT_EQ(nullptr, pool.GetFree(0));
    EXPECT_EQ(nullptr, pool.GetFree(50)); // waits out its time-out
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
    // Nothing was put back as filled, so GetFilled returns null at once.
    EXPECT_EQ(nullptr, pool.GetFilled(0));
}

TEST(CaptureBufferPool, FilledBuffersComeOutOldestFirst)
{
    CBufferPool pool(3, 8);
    CBuffer* a = pool.GetFree(0);
    CBuffer* b = pool.GetFree(0);
    CBuffer* c = pool.GetFree(0);
    // The buffers are put back in the order b, c, a, unlike the order they were taken, so the
    // queue is shown to follow PutFilled.
    pool.PutFilled(b);
    pool.PutFilled(c);
    pool.PutFilled(a);
    // A null buffer adds nothing to the queue, so the count stays at three.
    pool.PutFilled(NULL); // ignored
    EXPECT_EQ(3, pool.FilledCount());
    EXPECT_EQ(b, pool.GetFilled(0));
    EXPECT_EQ(c, pool.GetFilled(0));
    EXPECT_EQ(a, pool.GetFilled(0));
    EXPECT_EQ(nullptr, pool.GetFilled(0));
    EXPECT_EQ(0, pool.FilledCount());
}

TEST(CaptureBufferPool, StopWinsOverQueuedBuffersUntilRestart)
{
    CBufferPool pool(2, 8);
    CBuffer* a = pool.GetFree(0);
    pool.PutFilled(a);
    // After Stop both getters return null at once, even with INFINITE and a buffer queued.
    pool.Stop();
    DWORD dwStart = GetTickCount();
    EXPECT_EQ(nullptr, pool.GetFilled(INFINITE));
    EXPECT_EQ(nullptr, pool.GetFree(INFINITE));
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
    // Stop leaves the queued buffer where it is.
    EXPECT_EQ(1, pool.FilledCount()); // still queued
    // Restart lifts the stop: the queued a comes out, and the second buffer is still free.
    pool.Restart();
    EXPECT_EQ(a, pool.GetFilled(0));
    EXPECT_NE(nullptr, pool.GetFree(0));
}

TEST(CaptureBufferPool, StopWakesAWaitingConsumer)
{
    CBufferPool pool(1, 8);
    // A non-null marker, so the later check proves that GetFilled really returned null.
    CBuffer* pGot = reinterpret_cast<CBuffer*>(1);
    HANDLE hDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread consumer([&] {
        pGot = pool.GetFilled(INFINITE);
        SetEvent(hDone);
    });
    // Gives the consumer time to block in GetFilled first; if Stop still came first, GetFilled
    // returns null anyway.
    Sleep(50);
    pool.Stop();
    bool bWoken = WaitForSingleObject(hDone, 10000) == WAIT_OBJECT_0;
    EXPECT_TRUE(bWoken);
    // Joining a thread that is still blocked would hang the test, so it is detached instead.
    if (bWoken)
        consumer.join();
    else
        consumer.detach();
    EXPECT_EQ(nullptr, pGot);
    CloseHandle(hDone);
}

// Flush moves filled buffers to the end of the free list, in the order asked, stopped or not.
TEST(CaptureBufferPool, FlushOrder)
{
    struct Case
    {
        int nFlush;
        int bFromNewest;
        bool bStopped;
        int nExpectedFilled; // filled buffers left of three
        const char* pszFreeOrder; // which of a, b, c come out of GetFree, in order
        const char* pszFilledOrder;
    } cases[] = {
        {2, 0, false, 1, "ab", "c"}, {2, 0, true, 1, "ab", "c"}, {2, 1, false, 1, "cb", "a"},
        {2, 1, true, 1, "cb", "a"},  {5, 0, true, 0, "abc", ""}, {0, 0, false, 3, "", "abc"},
    };
    // For example, {2, 1}: the two newest, c and b, return to the free list in that order and only
    // a stays filled; a count of 5 moves all three, and 0 moves none.
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(testing::Message() << "flush " << tc.nFlush << " newest " << tc.bFromNewest << " stopped "
                                        << tc.bStopped);
        CBufferPool pool(3, 8);
        // All three are taken, so the free list holds only what Flush returns.
        CBuffer* bufs[3] = {pool.GetFree(0), pool.GetFree(0), pool.GetFree(0)};
        for (CBuffer* p : bufs)
            pool.PutFilled(p);
        if (tc.bStopped)
            pool.Stop();
        pool.Flush(tc.nFlush, tc.bFromNewest);
        EXPECT_EQ(tc.nExpectedFilled, pool.FilledCount());
        // The stopped cases can be read only after Restart; the others go through it as well.
        pool.Restart();
        for (const char* q = tc.pszFreeOrder; *q; q++)
            EXPECT_EQ(bufs[*q - 'a'], pool.GetFree(0)) << "free " << *q;
        EXPECT_EQ(nullptr, pool.GetFree(0));
        for (const char* q = tc.pszFilledOrder; *q; q++)
            EXPECT_EQ(bufs[*q - 'a'], pool.GetFilled(0)) << "filled " << *q;
        EXPECT_EQ(nullptr, pool.GetFilled(0));
    }
}

TEST(CaptureBufferPool, HandsOverBetweenThreads)
{
    CBufferPool pool(2, 4);
    const int nFrames = 500;
    // Two buffers carry 500 frames, so each one goes round many times; the length serves only as
    // the frame number, to check the order.
    std::thread consumer([&] {
        for (int i = 0; i < nFrames; i++)
        {
            // The time-out turns a lost hand-over into a failure rather than a hang; an ASSERT
            // here leaves only the lambda.
            CBuffer* p = pool.GetFilled(10000);
            ASSERT_NE(nullptr, p);
            EXPECT_EQ(i, p->GetLength());
            pool.PutFree(p);
        }
    });
    for (int i = 0; i < nFrames; i++)
    {
        CBuffer* p = pool.GetFree(10000);
        ASSERT_NE(nullptr, p);
        p->SetLength(i);
        pool.PutFilled(p);
    }
    consumer.join();
}
