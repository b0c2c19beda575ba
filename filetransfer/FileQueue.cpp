// CFileQueue: a locked list of file indexes.
#include "FileQueue.h"

#include <algorithm>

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
    EnterCriticalSection(&m_cs);
    m_nMaximum = nMaximum;
    LeaveCriticalSection(&m_cs);
}

void CFileQueue::PushBack(int nIndex)
{
    EnterCriticalSection(&m_cs);
    m_indexes.push_back(nIndex);
    LeaveCriticalSection(&m_cs);
}

int CFileQueue::PopFront()
{
    EnterCriticalSection(&m_cs);
    int nIndex = -1;
    if (!m_indexes.empty())
    {
        nIndex = m_indexes.front();
        m_indexes.pop_front();
    }
    LeaveCriticalSection(&m_cs);
    return nIndex;
}

BOOL CFileQueue::Prioritize(int nIndex)
{
    EnterCriticalSection(&m_cs);
    BOOL bOk = nIndex >= 0 && nIndex < m_nMaximum;
    if (bOk)
    {
        m_indexes.remove(nIndex);
        m_indexes.push_front(nIndex);
    }
    LeaveCriticalSection(&m_cs);
    return bOk;
}
