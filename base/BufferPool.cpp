// CBufferPool: the free and filled lists under one lock, with a condition variable for each.
#include "BufferPool.h"
#include "ScopedGuards.h"

#include <new>

CBufferPool::CBufferPool(DWORD dwCount, DWORD dwSize)
    : m_dwCount(dwCount), m_dwSize(dwSize), m_nFilledWaiters(0), m_nFreeWaiters(0), m_bStopped(FALSE),
      m_bFinished(FALSE)
{
    // Buffers that fail to allocate are skipped, so the lists may hold fewer than dwCount buffers
    // while m_dwCount still records dwCount.
    for (DWORD i = 0; i < dwCount; i++)
    {
        CBuffer* pBuffer = new (std::nothrow) CBuffer(dwSize);
        if (!pBuffer)
            continue;
        // With dwSize 0 a NULL data pointer is expected, so NULL counts as a failure only for a
        // nonzero size.
        if (dwSize && !pBuffer->GetData())
        {
            delete pBuffer; // a buffer whose allocation fails is skipped
            continue;
        }
        m_all.push_back(pBuffer);
        m_free.push_back(pBuffer);
    }
    InitializeCriticalSection(&m_cs);
    InitializeConditionVariable(&m_cvFilled);
    InitializeConditionVariable(&m_cvFree);
}

CBufferPool::~CBufferPool()
{
    {
        CScopedLock lock(m_cs);
        m_bStopped = TRUE;
        m_free.clear();
        m_filled.clear();
    }
    // m_all owns every buffer, so this also deletes buffers that threads took with a get and have
    // not yet put back.
    for (CBuffer* pBuffer : m_all)
        delete pBuffer;
    m_all.clear();
    DeleteCriticalSection(&m_cs);
}

BOOL CBufferPool::WaitFor(std::deque<CBuffer*>& list, CONDITION_VARIABLE* pCv, LONG* pnWaiters, BOOL bFilled,
                          DWORD dwMilliseconds)
{
    // With INFINITE no start tick is taken; dwStart is read only on the finite path.
    DWORD dwStart = dwMilliseconds == INFINITE ? 0 : GetTickCount();
    BOOL bTimedOut = FALSE;
    for (;;)
    {
        // A stop wins over an available buffer.
        if (m_bStopped)
            return FALSE;
        // Checking the list before the finished flag lets consumers drain queued buffers after
        // Finish; checking it after m_bStopped makes Stop return NULL even with buffers queued.
        if (!list.empty())
            return TRUE;
        if (bFilled && m_bFinished)
            return FALSE;
        // bTimedOut is only checked after the list, so a buffer put right as the wait timed out is
        // still taken.
        if (bTimedOut)
            return FALSE;
        DWORD dwWait = INFINITE;
        if (dwMilliseconds != INFINITE)
        {
            // The tick count moves in steps of several milliseconds: the wait's own time-out ends short
            // waits, the tick count only shortens a wait resumed after a wake-up that found nothing.
            DWORD dwSpent = GetTickCount() - dwStart;
            // The unsigned subtraction stays right across the tick counter wrapping: a start of
            // 0xFFFFFFF0 and a current tick of 0x10 give 0x20, that is 32 ms spent.
            if (dwSpent >= dwMilliseconds)
                return FALSE;
            // Example: with a 100 ms limit and a wake-up after 40 ms that found nothing, the next
            // wait is 60 ms.
            dwWait = dwMilliseconds - dwSpent;
        }
        (*pnWaiters)++;
        // The sleep releases m_cs and returns FALSE on time-out; wake-ups can be spurious, so the
        // loop always rechecks the conditions.
        if (!SleepConditionVariableCS(pCv, &m_cs, dwWait))
            bTimedOut = TRUE;
        (*pnWaiters)--;
    }
}

CBuffer* CBufferPool::GetFree(DWORD dwMilliseconds)
{
    CScopedLock lock(m_cs);
    // WaitFor returns with m_cs still held, so taking the front buffer happens atomically with the
    // check that found it.
    if (!WaitFor(m_free, &m_cvFree, &m_nFreeWaiters, FALSE, dwMilliseconds))
        return NULL;
    CBuffer* pBuffer = m_free.front();
    m_free.pop_front();
    return pBuffer;
}

CBuffer* CBufferPool::GetFilled(DWORD dwMilliseconds)
{
    CScopedLock lock(m_cs);
    if (!WaitFor(m_filled, &m_cvFilled, &m_nFilledWaiters, TRUE, dwMilliseconds))
        return NULL;
    CBuffer* pBuffer = m_filled.front();
    m_filled.pop_front();
    return pBuffer;
}

size_t CBufferPool::GetAllFilled(std::vector<CBuffer*>* pOut, DWORD dwMilliseconds)
{
    CScopedLock lock(m_cs);
    if (!WaitFor(m_filled, &m_cvFilled, &m_nFilledWaiters, TRUE, dwMilliseconds))
        return 0;
    size_t n = m_filled.size();
    // This appends to whatever pOut already holds; n counts only the buffers added now.
    pOut->insert(pOut->end(), m_filled.begin(), m_filled.end());
    m_filled.clear();
    return n;
}

void CBufferPool::PutFree(CBuffer* pBuffer)
{
    if (!pBuffer)
        return;
    CScopedLock lock(m_cs);
    // Pushing to the front makes the free list last in, first out, which gives GetFree its most
    // recently freed buffer.
    m_free.push_front(pBuffer);
    // A single buffer can satisfy only one waiter, so one is woken.
    if (m_nFreeWaiters)
        WakeConditionVariable(&m_cvFree);
}

void CBufferPool::PutFilled(CBuffer* pBuffer)
{
    if (!pBuffer)
        return;
    CScopedLock lock(m_cs);
    // Pushing to the back keeps the filled list first in, first out.
    m_filled.push_back(pBuffer);
    if (m_nFilledWaiters)
        WakeConditionVariable(&m_cvFilled);
}

void CBufferPool::PutFreeAll(const std::vector<CBuffer*>& buffers)
{
    CScopedLock lock(m_cs);
    for (CBuffer* pBuffer : buffers)
    {
        // Each buffer goes to the front in vector order, so the last one in the vector becomes the
        // head and is taken first.
        if (pBuffer)
            m_free.push_front(pBuffer);
    }
    if (m_nFreeWaiters)
        WakeAllConditionVariable(&m_cvFree);
}

void CBufferPool::PutFilledAll(const std::vector<CBuffer*>& buffers)
{
    CScopedLock lock(m_cs);
    for (CBuffer* pBuffer : buffers)
    {
        if (pBuffer)
            m_filled.push_back(pBuffer);
    }
    if (m_nFilledWaiters)
        WakeAllConditionVariable(&m_cvFilled);
}

void CBufferPool::PutFilledFront(CBuffer* pBuffer)
{
    if (!pBuffer)
        return;
    CScopedLock lock(m_cs);
    m_filled.push_front(pBuffer);
    if (m_nFilledWaiters)
        WakeConditionVariable(&m_cvFilled);
}

void CBufferPool::PutFilledFrontAll(const std::vector<CBuffer*>& buffers)
{
    CScopedLock lock(m_cs);
    // Walking backwards with push_front keeps the vector's order at the head: {a, b} leaves a
    // first and b second.
    for (auto it = buffers.rbegin(); it != buffers.rend(); ++it)
    {
        if (*it)
            m_filled.push_front(*it);
    }
    if (m_nFilledWaiters)
        WakeAllConditionVariable(&m_cvFilled);
}

void CBufferPool::Stop()
{
    CScopedLock lock(m_cs);
    m_bStopped = TRUE;
    // Both lists are woken because a stop ends gets on either one; waking with no waiters does
    // nothing.
    WakeAllConditionVariable(&m_cvFilled);
    WakeAllConditionVariable(&m_cvFree);
}

void CBufferPool::Finish()
{
    CScopedLock lock(m_cs);
    m_bFinished = TRUE;
    // Finish only affects gets on the filled list, so free-list waiters are left asleep.
    WakeAllConditionVariable(&m_cvFilled);
}

void CBufferPool::Rearm()
{
    CScopedLock lock(m_cs);
    // Rearm wakes nobody and leaves both lists as they are.
    m_bStopped = FALSE;
    m_bFinished = FALSE;
}

BOOL CBufferPool::IsStopped() const
{
    CScopedLock lock(m_cs);
    return m_bStopped;
}

BOOL CBufferPool::IsDrained() const
{
    CScopedLock lock(m_cs);
    return m_bFinished && m_filled.empty();
}
