// CFileQueue: a locked list of file indexes.
#include "FileQueue.h"
#include "ScopedGuards.h"

#include <algorithm>

// m_nMaximum starts at 0, so Prioritize refuses every index until SetMaximum gives it the file
// count.
CFileQueue::CFileQueue() : m_nMaximum(0)
{
    InitializeCriticalSection(&m_cs);
}

CFileQueue::~CFileQueue()
{
    DeleteCriticalSection(&m_cs);
}

void CFileQueue::SetMaximum(int nMaximum)
{
    CScopedLock lock(m_cs);
    m_nMaximum = nMaximum;
}

void CFileQueue::PushBack(int nIndex)
{
    CScopedLock lock(m_cs);
    m_indexes.push_back(nIndex);
}

// Returns -1 when the queue is empty, so callers treat a negative result as nothing queued.
int CFileQueue::PopFront()
{
    CScopedLock lock(m_cs);
    int nIndex = -1;
    if (!m_indexes.empty())
    {
        nIndex = m_indexes.front();
        m_indexes.pop_front();
    }
    return nIndex;
}

BOOL CFileQueue::Prioritize(int nIndex)
{
    CScopedLock lock(m_cs);
    // Valid indexes run from 0 to m_nMaximum-1. With a maximum of 3, index 3 is refused.
    BOOL bOk = nIndex >= 0 && nIndex < m_nMaximum;
    if (bOk)
    {
        // Every copy is removed before the push, so the index ends up once in the queue, at the
        // front.
        m_indexes.remove(nIndex);
        m_indexes.push_front(nIndex);
    }
    return bOk;
}
