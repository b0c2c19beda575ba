// CAutoLock: holds a critical section for its own lifetime; a null section is not locked.
#pragma once

#include <windows.h>

class CAutoLock
{
public:
    explicit CAutoLock(CRITICAL_SECTION* pcs) : m_pcs(pcs)
    {
        if (m_pcs)
            EnterCriticalSection(m_pcs);
    }
    ~CAutoLock()
    {
        if (m_pcs)
            LeaveCriticalSection(m_pcs);
    }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CRITICAL_SECTION* m_pcs;
};
