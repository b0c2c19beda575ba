// CCritSecLock: a scoped lock on a critical section that may be NULL (then it does nothing).
#pragma once

#include <windows.h>

class CCritSecLock
{
public:
    explicit CCritSecLock(CRITICAL_SECTION* pcs) : m_pcs(pcs)
    {
        if (m_pcs != NULL)
            EnterCriticalSection(m_pcs);
    }
    virtual ~CCritSecLock()
    {
        if (m_pcs != NULL)
            LeaveCriticalSection(m_pcs);
    }
    CCritSecLock(const CCritSecLock&) = delete;
    CCritSecLock& operator=(const CCritSecLock&) = delete;

private:
    CRITICAL_SECTION* m_pcs;
};
