// CConfSession's relogin gate: the relogin's state, its pass, the listed commands, each the gate around its
// body, and the user list's view through the gate.
//
// The rule: while a relogin runs (BeginRelogin to EndRelogin) the conference object and what the login
// left belong to the relogin. Its steps hold a CReloginPass on their own thread: the teardown on the window's
// thread (the relogin thread waits for it), then each login attempt on the relogin thread; one holder at a
// time. Every other call, whatever its thread (a prompt answered during the relogin, a timer, another
// thread), gets 0 from a command and null from a getter, and reaches nothing. The rebuild comes after
// EndRelogin; the logout and the object's release use the object directly and always pass.
#include "ConfSession.h"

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
    return !m_bReloginGate.load() || m_dwPassThread.load() == GetCurrentThreadId();
}

BOOL CConfSession::IsReconnecting()
{
    return m_bReloginGate.load() ? TRUE : FALSE;
}

CConfSession::CReloginPass::CReloginPass(CConfSession& session)
    : m_session(session), m_dwPrevious(session.m_dwPassThread.exchange(GetCurrentThreadId()))
{
}

CConfSession::CReloginPass::~CReloginPass()
{
    m_session.m_dwPassThread.store(m_dwPrevious);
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
    int CConfSession::name params { return Admits() ? Do##name args : 0; }
CONF_SESSION_COMMANDS(CONF_SESSION_DEFINE_GATE)
#undef CONF_SESSION_DEFINE_GATE
