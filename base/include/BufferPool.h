// CBufferPool: a bounded queue of buffers handed between producer and consumer threads.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "Buffer.h"

// N buffers of M bytes, owned by the pool, each either in the free list, in the filled list, or in the
// hands of one thread between a get and the matching put. Gets block on a full or empty list without a
// round trip to the system (a critical section and two condition variables). Stop wakes every waiter and
// makes every get return NULL at once, even with buffers queued; Finish lets the consumers empty the filled
// list and then return at once instead of waiting; Rearm clears both (queued buffers stay queued).
class CBufferPool
{
public:
    CBufferPool(DWORD dwCount, DWORD dwSize);
    virtual ~CBufferPool();

    // A free buffer, waiting up to dwMilliseconds (INFINITE allowed); NULL on stop or time-out. The most
    // recently freed buffer comes first (its memory is the most likely to be in the cache).
    CBuffer* GetFree(DWORD dwMilliseconds);
    // The oldest filled buffer, waiting up to dwMilliseconds; NULL on stop, time-out, or when finished and
    // nothing is queued.
    CBuffer* GetFilled(DWORD dwMilliseconds);
    // Every filled buffer queued, oldest first, appended to pOut; waits up to dwMilliseconds for the first.
    // The number taken: 0 on stop, time-out, or when finished and nothing is queued.
    size_t GetAllFilled(std::vector<CBuffer*>* pOut, DWORD dwMilliseconds);
    void PutFree(CBuffer* pBuffer);
    void PutFilled(CBuffer* pBuffer);
    // The same for several buffers at once, in order (one lock, one wake-up).
    void PutFreeAll(const std::vector<CBuffer*>& buffers);
    void PutFilledAll(const std::vector<CBuffer*>& buffers);
    // Puts filled buffers back at the head of the filled list, in their order: a consumer that took them
    // hands them back undelivered, and they are the next ones taken.
    void PutFilledFront(CBuffer* pBuffer);
    void PutFilledFrontAll(const std::vector<CBuffer*>& buffers);
    void Stop();
    // The producers are done: consumers take what is queued, then a get returns at once.
    void Finish();
    void Rearm();
    BOOL IsStopped() const;
    // Finished and nothing left in the filled list.
    BOOL IsDrained() const;

    DWORD GetBufferCount() const { return m_dwCount; }
    DWORD GetBufferSize() const { return m_dwSize; }

private:
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;

    // Waits under the lock until the list has a buffer, the pool stops, the wait ends, or (bFilled) the
    // pool is finished; TRUE when a buffer may be taken.
    BOOL WaitFor(std::deque<CBuffer*>& list, CONDITION_VARIABLE* pCv, LONG* pnWaiters, BOOL bFilled,
                 DWORD dwMilliseconds);

    DWORD m_dwCount;
    DWORD m_dwSize;
    std::deque<CBuffer*> m_filled;
    std::deque<CBuffer*> m_free;
    std::vector<CBuffer*> m_all;
    mutable CRITICAL_SECTION m_cs;
    CONDITION_VARIABLE m_cvFilled;
    CONDITION_VARIABLE m_cvFree;
    LONG m_nFilledWaiters;
    LONG m_nFreeWaiters;
    BOOL m_bStopped;
    BOOL m_bFinished;
};
