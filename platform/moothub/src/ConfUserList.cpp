// CConfUserList: the room's user list that the conference object keeps up to date inside Poll.
#include "ConfUserList.h"

#include <string.h>

CConfUserList::CConfUserList()
{
    InitializeCriticalSection(&m_cs);
}

CConfUserList::~CConfUserList()
{
    Clear();
    DeleteCriticalSection(&m_cs);
}

// Scans the records in join order and returns the first with this id, or null. The caller must
// already hold m_cs; the public methods below take it first.
ConfUserInfo* CConfUserList::FindLocked(uint16_t wUserID)
{
    for (ConfUserInfo* p : m_users)
        if (p->wUserID == wUserID)
            return p;
    return nullptr;
}

// The pointer is handed back after the lock is released. Remove, Replace and Clear delete records,
// so a caller that keeps it takes Lock() around its use. A critical section can be re-entered by
// the same thread, so FindUser still works inside that Lock().
ConfUserInfo* CConfUserList::FindUser(uint16_t wUserID)
{
    Lock();
    ConfUserInfo* p = FindLocked(wUserID);
    Unlock();
    return p;
}

int CConfUserList::GetCount()
{
    Lock();
    int n = int(m_users.size());
    Unlock();
    return n;
}

// Copies whole records in join order, stopping at nMax. Returns how many were copied, or 0 for a
// null buffer or a non-positive nMax.
int CConfUserList::CopyUsers(ConfUserInfo* pBuffer, int nMax)
{
    if (!pBuffer || nMax <= 0)
        return 0;
    Lock();
    int n = 0;
    for (ConfUserInfo* p : m_users)
    {
        if (n >= nMax)
            break;
        pBuffer[n++] = *p;
    }
    Unlock();
    return n;
}

int CConfUserList::GetUserName(uint16_t wUserID, char* pszBuffer, int nSize)
{
    // Negative for failure (no buffer, or no such user), so callers never take it as an empty name.
    if (!pszBuffer || nSize <= 0)
        return -1;
    Lock();
    int n = -1;
    if (ConfUserInfo* p = FindLocked(wUserID))
    {
        // The length is capped at the field's size, so a name that fills the field without a
        // terminator is not read past. It is then cut to fit the buffer: a 10-character name with
        // nSize 4 copies "abc" and returns 3.
        n = int(strnlen(p->szUserName, sizeof(p->szUserName)));
        if (n > nSize - 1)
            n = nSize - 1;
        memcpy(pszBuffer, p->szUserName, size_t(n));
        pszBuffer[n] = 0;
    }
    Unlock();
    return n;
}

// The list owns its records. Every old one is deleted before copies of the new ones are added, so
// a pointer from FindUser does not outlive this call.
void CConfUserList::Replace(const std::vector<ConfUserInfo>& users)
{
    Lock();
    for (ConfUserInfo* p : m_users)
        delete p;
    m_users.clear();
    for (const ConfUserInfo& u : users)
        m_users.push_back(new ConfUserInfo(u));
    Unlock();
}

void CConfUserList::Put(const ConfUserInfo& user)
{
    Lock();
    if (ConfUserInfo* p = FindLocked(user.wUserID))
        *p = user;
    else
        m_users.push_back(new ConfUserInfo(user));
    Unlock();
}

void CConfUserList::Remove(uint16_t wUserID)
{
    Lock();
    for (size_t i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i]->wUserID == wUserID)
        {
            delete m_users[i];
            // Only the first record with the id is removed, because Put never adds a second record
            // for an id it already holds.
            m_users.erase(m_users.begin() + long(i));
            break;
        }
    }
    Unlock();
}

void CConfUserList::Clear()
{
    // Clearing is a Replace with nothing, so it frees the records under the same lock.
    Replace(std::vector<ConfUserInfo>());
}
