// CThreadBase: thread start, trampoline and join.
#include "ThreadBase.h"

CThreadBase::CThreadBase() : m_hThread(NULL), m_dwThreadId(0) {}

CThreadBase::~CThreadBase()
{
    // Owners join their threads before destruction; a handle still held is only released.
    if (m_hThread)
        CloseHandle(m_hThread);
}

DWORD CThreadBase::ThreadProc()
{
    return 0;
}

DWORD WINAPI CThreadBase::ThreadTrampoline(LPVOID pParam)
{
    return static_cast<CThreadBase*>(pParam)->ThreadProc();
}

BOOL CThreadBase::StartThread()
{
    if (m_hThread)
        return TRUE;
    m_hThread = CreateThread(NULL, 0, ThreadTrampoline, this, 0, &m_dwThreadId);
    if (!m_hThread)
    {
        m_dwThreadId = 0;
        return FALSE;
    }
    return TRUE;
}

void CThreadBase::JoinThread()
{
    if (!m_hThread)
        return;
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = NULL;
    m_dwThreadId = 0;
}
