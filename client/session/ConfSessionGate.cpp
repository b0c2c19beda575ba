// CConfSession's relogin gate: the relogin's state, its pass, the listed commands, each the gate around its
// body, and the user list's view through the gate.
//
// The rule: while a relogin runs (BeginRelogin to EndRelogin) the conference object and what the login
// left belong to the relogin. Its steps hold a CReloginPass on their own thread: the teardown on the window's
// thread (the relogin thread waits for it), then each login attempt on the relogin thread, and the release
// once the relogin thread ended. Each pass lets its own thread in until the pass ends, whatever other pass
// began or ended meanwhile. Every other call, whatever its thread (a prompt answered during the relogin, a timer, another
// thread), gets 0 from a command and null from a getter, and reaches nothing. The rebuild comes after
// EndRelogin; the logout and the object's release use the object directly and always pass.
#include "ConfSession.h"

#include <algorithm>
#include "AutoLock.h"

void CConfSession::BeginRelogin()
{
    m_bReloginGate.store(true);
}

void CConfSession::EndRelogin()
{
    m_bReloginGate.store(false);
}

bool CConfSession::Admits() const
{
    if (!m_bReloginGate.load())
        return true;
    CAutoLock lock(&m_csPass);
    return std::find(m_passThreads.begin(), m_passThreads.end(), GetCurrentThreadId()) != m_passThreads.end();
}

BOOL CConfSession::IsReconnecting()
{
    return m_bReloginGate.load() ? TRUE : FALSE;
}

CConfSession::CReloginPass::CReloginPass(CConfSession& session)
    : m_session(session), m_dwThread(GetCurrentThreadId())
{
    CAutoLock lock(&m_session.m_csPass);
    m_session.m_passThreads.push_back(m_dwThread);
}

CConfSession::CReloginPass::~CReloginPass()
{
    CAutoLock lock(&m_session.m_csPass);
    std::vector<DWORD>& threads = m_session.m_passThreads;
    const auto it = std::find(threads.begin(), threads.end(), m_dwThread);
    if (it != threads.end())
        threads.erase(it);
}

void CConfSession::CGatedUserList::Lock()
{
    if (IConfUserList* pList = m_session.GetUserList())
        pList->Lock();
}

void CConfSession::CGatedUserList::Unlock()
{
    if (IConfUserList* pList = m_session.GetUserList())
        pList->Unlock();
}

ConfUserInfo* CConfSession::CGatedUserList::FindUser(uint16_t wUserID)
{
    IConfUserList* pList = m_session.GetUserList();
    return pList ? pList->FindUser(wUserID) : nullptr;
}

int CConfSession::CGatedUserList::GetCount()
{
    IConfUserList* pList = m_session.GetUserList();
    return pList ? pList->GetCount() : 0;
}

int CConfSession::CGatedUserList::CopyUsers(ConfUserInfo* pBuffer, int nMax)
{
    IConfUserList* pList = m_session.GetUserList();
    return pList ? pList->CopyUsers(pBuffer, nMax) : 0;
}

int CConfSession::CGatedUserList::GetUserName(uint16_t wUserID, char* pszBuffer, int nSize)
{
    IConfUserList* pList = m_session.GetUserList();
    return pList ? pList->GetUserName(wUserID, pszBuffer, nSize) : -1;
}

const ReloginData& CConfSession::GetReloginData() const
{
    static const ReloginData s_none;
    return Admits() ? m_relogin : s_none;
}

#define CONF_SESSION_DEFINE_GATE(name, params, args, tail) \
    int CConfSession::name params                          \
    {                                                      \
        if (Admits())                                      \
            return Do##name args;                          \
        CommandHeldBack(#name);                            \
        return 0;                                          \
    }
CONF_SESSION_COMMANDS(CONF_SESSION_DEFINE_GATE)
#undef CONF_SESSION_DEFINE_GATE
