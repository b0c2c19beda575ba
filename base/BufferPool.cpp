// CBufferPool: the free and filled lists, their semaphores and the stop event.
#include "BufferPool.h"
#include "ScopedGuards.h"

#include <new>

CBufferPool::CBufferPool(DWORD dwCount, DWORD dwSize) : m_dwCount(dwCount), m_dwSize(dwSize)
{
    for (DWORD i = 0; i < dwCount; i++)
    {
        CBuffer* pBuffer = new (std::nothrow) CBuffer(dwSize);
        if (!pBuffer)
            continue;
        if (dwSize && !pBuffer->GetData())
        {
            delete pBuffer; // a buffer whose allocation fails is skipped
            continue;
        }
        m_all.push_back(pBuffer);
        m_free.push_back(pBuffer);
    }
    InitializeCriticalSection(&m_csFree);
    InitializeCriticalSection(&m_csFilled);
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    LONG lMax = dwCount ? (LONG)dwCount : 1;
    m_hFilledSem = CreateSemaphoreA(NULL, 0, lMax, NULL);
    m_hFreeSem = CreateSemaphoreA(NULL, (LONG)dwCount, lMax, NULL);
}

CBufferPool::~CBufferPool()
{
    SetEvent(m_hStop);
    {
        CScopedLock lock(m_csFree);
        m_free.clear();
    }
    {
        CScopedLock lock(m_csFilled);
        m_filled.clear();
    }
    for (CBuffer* pBuffer : m_all)
        delete pBuffer;
    m_all.clear();
    CloseHandle(m_hFilledSem);
    CloseHandle(m_hFreeSem);
    CloseHandle(m_hStop);
    DeleteCriticalSection(&m_csFree);
    DeleteCriticalSection(&m_csFilled);
}

CBuffer* CBufferPool::Take(HANDLE hStop, HANDLE hSemaphore, DWORD dwMilliseconds, CRITICAL_SECTION* pLock,
                           std::deque<CBuffer*>* pList)
{
    // The stop event is the first handle, so a stop wins over an available buffer.
    HANDLE handles[2] = {hStop, hSemaphore};
    if (WaitForMultipleObjects(2, handles, FALSE, dwMilliseconds) != WAIT_OBJECT_0 + 1)
        return NULL;
    CBuffer* pBuffer = NULL;
    CScopedLock lock(*pLock);
    if (!pList->empty())
    {
        pBuffer = pList->front();
        pList->pop_front();
    }
    return pBuffer;
}

void CBufferPool::Put(CBuffer* pBuffer, HANDLE hSemaphore, CRITICAL_SECTION* pLock,
                      std::deque<CBuffer*>* pList)
{
    if (!pBuffer)
        return;
    {
        CScopedLock lock(*pLock);
        pList->push_back(pBuffer);
    }
    ReleaseSemaphore(hSemaphore, 1, NULL);
}

CBuffer* CBufferPool::GetFree(DWORD dwMilliseconds)
{
    return Take(m_hStop, m_hFreeSem, dwMilliseconds, &m_csFree, &m_free);
}

CBuffer* CBufferPool::GetFilled(DWORD dwMilliseconds)
{
    return Take(m_hStop, m_hFilledSem, dwMilliseconds, &m_csFilled, &m_filled);
}

void CBufferPool::PutFree(CBuffer* pBuffer)
{
    Put(pBuffer, m_hFreeSem, &m_csFree, &m_free);
}

void CBufferPool::PutFilled(CBuffer* pBuffer)
{
    Put(pBuffer, m_hFilledSem, &m_csFilled, &m_filled);
}

void CBufferPool::PutFilledFront(CBuffer* pBuffer)
{
    if (!pBuffer)
        return;
    {
        CScopedLock lock(m_csFilled);
        m_filled.push_front(pBuffer);
    }
    ReleaseSemaphore(m_hFilledSem, 1, NULL);
}

void CBufferPool::Stop()
{
    SetEvent(m_hStop);
}

void CBufferPool::Rearm()
{
    ResetEvent(m_hStop);
}

BOOL CBufferPool::IsStopped() const
{
    return WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0;
}
