// CBufferPool: the capture library's bounded queue of buffers between the streaming and the encode thread.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "lensgrab/Buffer.h"

namespace lensgrab
{

// count buffers of size bytes, each in the free list, in the filled list, or held by one thread between a
// get and its put. Each list has its own lock and semaphore; Flush takes the filled-list lock before the
// free-list lock and nothing takes them the other way. Stop makes every get return NULL until Restart;
// queued buffers stay queued across a stop unless flushed.
class CBufferPool
{
public:
    CBufferPool(int nCount, int nSize);
    virtual ~CBufferPool();

    // The oldest free buffer, waiting up to dwTimeout ms; NULL on stop (which wins) or time-out.
    CBuffer* GetFree(DWORD dwTimeout);
    // The oldest filled buffer, waiting up to dwTimeout ms; NULL on stop (which wins) or time-out.
    CBuffer* GetFilled(DWORD dwTimeout);
    void PutFree(CBuffer* pBuffer);
    void PutFilled(CBuffer* pBuffer);
    int FilledCount();
    // Moves up to n filled buffers (oldest first, or newest first with bFromNewest) to the free list,
    // also while stopped.
    void Flush(int n, int bFromNewest);
    void Stop();
    void Restart();

    int GetBufferCount() const { return m_nCount; }
    int GetBufferSize() const { return m_nSize; }

private:
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;

    CBuffer* Take(HANDLE hSemaphore, DWORD dwTimeout, CRITICAL_SECTION& lock, std::deque<CBuffer*>& list);
    static void Put(CBuffer* pBuffer, HANDLE hSemaphore, CRITICAL_SECTION& lock, std::deque<CBuffer*>& list);

    int m_nCount;
    int m_nSize;
    CRITICAL_SECTION m_csFree;
    CRITICAL_SECTION m_csFilled;
    std::deque<CBuffer*> m_filled;
    std::deque<CBuffer*> m_free;
    std::vector<CBuffer*> m_all;
    HANDLE m_hFilledSem;
    HANDLE m_hFreeSem;
    HANDLE m_hStop;
};

} // namespace lensgrab
