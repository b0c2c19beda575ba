// CConfUserList: the room's user list that the conference object keeps up to date inside Poll.
#pragma once

#include <windows.h>
#include <vector>
#include "Moothub.h"

class CConfUserList : public IConfUserList
{
public:
    CConfUserList();
    ~CConfUserList();

    void SetUserSink(IUserEvent* pSink) override { m_pSink = pSink; }
    void Lock() override { EnterCriticalSection(&m_cs); }
    void Unlock() override { LeaveCriticalSection(&m_cs); }
    ConfUserInfo* FindUser(uint16_t wUserID) override;
    int GetCount() override;
    int CopyUsers(ConfUserInfo* pBuffer, int nMax) override;
    int GetUserName(uint16_t wUserID, char* pszBuffer, int nSize) override;

    IUserEvent* GetSink() const { return m_pSink; }
    // The changes below take the lock themselves.
    void Replace(const std::vector<ConfUserInfo>& users);
    // Adds the user, or overwrites the record in place when the id is already listed.
    void Put(const ConfUserInfo& user);
    void Remove(uint16_t wUserID);
    void Clear();

private:
    ConfUserInfo* FindLocked(uint16_t wUserID);

    CRITICAL_SECTION m_cs;
    IUserEvent* m_pSink = nullptr;
    std::vector<ConfUserInfo*> m_users; // join order; records stay in place until their user leaves
};
