// CBufferPool: the free and filled lists, their semaphores, the stop event and the flush.
#include "lensgrab/BufferPool.h"

#include <new>

#include "ScopedCs.h"

namespace lensgrab
{

CBufferPool::CBufferPool(int nCount, int nSize) : m_nCount(nCount > 0 ? nCount : 0), m_nSize(nSize)
{
    InitializeCriticalSection(&m_csFree);
    InitializeCriticalSection(&m_csFilled);
    for (int i = 0; i < m_nCount; i++)
    {
        CBuffer* pBuffer = new (std::nothrow) CBuffer(nSize);
        if (!pBuffer)
            continue;
        if (nSize > 0 && !pBuffer->GetData())
        {
            delete pBuffer; // a buffer that could not be allocated is left out
            continue;
        }
        m_all.push_back(pBuffer);
        m_free.push_back(pBuffer);
    }
    // The free semaphore counts the buffers that exist, so a get never finds its list empty.
    LONG lMax = m_nCount > 0 ? (LONG)m_nCount : 1;
    m_hFilledSem = CreateSemaphoreA(NULL, 0, lMax, NULL);
    m_hFreeSem = CreateSemaphoreA(NULL, (LONG)m_free.size(), lMax, NULL);
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
}

CBufferPool::~CBufferPool()
{
    SetEvent(m_hStop);
    {
        ScopedCs lock(m_csFilled);
        m_filled.clear();
    }
    {
        ScopedCs lock(m_csFree);
        m_free.clear();
    }
    for (CBuffer* pBuffer : m_all)
        delete pBuffer;
    m_all.clear();
    CloseHandle(m_hStop);
    CloseHandle(m_hFreeSem);
    CloseHandle(m_hFilledSem);
    DeleteCriticalSection(&m_csFilled);
    DeleteCriticalSection(&m_csFree);
}

CBuffer* CBufferPool::Take(HANDLE hSemaphore, DWORD dwTimeout, CRITICAL_SECTION& lock,
                           std::deque<CBuffer*>& list)
{
    // The stop event comes first, so a stop wins over a buffer that is ready.
    HANDLE handles[2] = {m_hStop, hSemaphore};
    if (WaitForMultipleObjects(2, handles, FALSE, dwTimeout) != WAIT_OBJECT_0 + 1)
        return NULL;
    ScopedCs guard(lock);
    if (list.empty())
        return NULL;
    CBuffer* pBuffer = list.front();
    list.pop_front();
    return pBuffer;
}

void CBufferPool::Put(CBuffer* pBuffer, HANDLE hSemaphore, CRITICAL_SECTION& lock, std::deque<CBuffer*>& list)
{
    if (!pBuffer)
        return;
    {
        ScopedCs guard(lock);
        list.push_back(pBuffer);
    }
    ReleaseSemaphore(hSemaphore, 1, NULL);
}

CBuffer* CBufferPool::GetFree(DWORD dwTimeout)
{
    return Take(m_hFreeSem, dwTimeout, m_csFree, m_free);
}

CBuffer* CBufferPool::GetFilled(DWORD dwTimeout)
{
    return Take(m_hFilledSem, dwTimeout, m_csFilled, m_filled);
}

void CBufferPool::PutFree(CBuffer* pBuffer)
{
    Put(pBuffer, m_hFreeSem, m_csFree, m_free);
}

void CBufferPool::PutFilled(CBuffer* pBuffer)
{
    Put(pBuffer, m_hFilledSem, m_csFilled, m_filled);
}

int CBufferPool::FilledCount()
{
    ScopedCs lock(m_csFilled);
    return (int)m_filled.size();
}

void CBufferPool::Flush(int n, int bFromNewest)
{
    ScopedCs lockFilled(m_csFilled);
    ScopedCs lockFree(m_csFree);
    // Only buffers whose semaphore count can be taken are moved: one already claimed by a waiting
    // consumer stays in the list for it.
    for (int i = 0; i < n && WaitForSingleObject(m_hFilledSem, 0) == WAIT_OBJECT_0; i++)
    {
        if (m_filled.empty())
            break;
        CBuffer* pBuffer;
        if (bFromNewest)
        {
            pBuffer = m_filled.back();
            m_filled.pop_back();
        }
        else
        {
            pBuffer = m_filled.front();
            m_filled.pop_front();
        }
        m_free.push_back(pBuffer);
        ReleaseSemaphore(m_hFreeSem, 1, NULL);
    }
}

void CBufferPool::Stop()
{
    SetEvent(m_hStop);
}

void CBufferPool::Restart()
{
    ResetEvent(m_hStop);
}

} // namespace lensgrab
