// CBufferPool: a bounded queue of buffers handed between a producer and a consumer thread.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "Buffer.h"

// N buffers of M bytes, owned by the pool, each either in the free list, in the filled list, or in the
// hands of one thread between a get and the matching put. Stop wakes every waiter and makes every get
// return NULL at once; Rearm clears the stop so the pool can be used again (queued buffers stay queued).
class CBufferPool
{
public:
    CBufferPool(DWORD dwCount, DWORD dwSize);
    virtual ~CBufferPool();

    // A free buffer, waiting up to dwMilliseconds (INFINITE allowed); NULL on stop or time-out.
    CBuffer* GetFree(DWORD dwMilliseconds);
    // The oldest filled buffer, waiting up to dwMilliseconds; NULL on stop or time-out.
    CBuffer* GetFilled(DWORD dwMilliseconds);
    void PutFree(CBuffer* pBuffer);
    void PutFilled(CBuffer* pBuffer);
    // Puts a filled buffer back at the head of the filled list: a consumer that took it hands it back
    // undelivered, and it is the next one taken.
    void PutFilledFront(CBuffer* pBuffer);
    void Stop();
    void Rearm();
    BOOL IsStopped() const;

    DWORD GetBufferCount() const { return m_dwCount; }
    DWORD GetBufferSize() const { return m_dwSize; }

private:
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;

    static CBuffer* Take(HANDLE hStop, HANDLE hSemaphore, DWORD dwMilliseconds, CRITICAL_SECTION* pLock,
                         std::deque<CBuffer*>* pList);
    static void Put(CBuffer* pBuffer, HANDLE hSemaphore, CRITICAL_SECTION* pLock,
                    std::deque<CBuffer*>* pList);

    DWORD m_dwCount;
    DWORD m_dwSize;
    std::deque<CBuffer*> m_filled;
    std::deque<CBuffer*> m_free;
    std::vector<CBuffer*> m_all;
    HANDLE m_hFilledSem;
    HANDLE m_hFreeSem;
    HANDLE m_hStop;
    CRITICAL_SECTION m_csFree;
    CRITICAL_SECTION m_csFilled;
};
