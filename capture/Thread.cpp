// CThread: starts, stops and controls one thread whose work is a virtual function.
#include "lensgrab/Thread.h"

#include <process.h>
#include <string.h>

namespace lensgrab
{

CThread::CThread(const char* pszName, int nValue)
    : m_bAutoDelete(0), m_dwThreadId(0), m_hThread(NULL), m_nValue(nValue)
{
    const char* pszUse = pszName ? pszName : "No name";
    strncpy(m_szName, pszUse, sizeof(m_szName) - 1);
    m_szName[sizeof(m_szName) - 1] = '\0';
}

CThread::~CThread()
{
}

unsigned __stdcall CThread::ThreadEntry(void* pParam)
{
    CThread* pThis = static_cast<CThread*>(pParam);
    DWORD dwResult = pThis->Run();
    if (pThis->m_bAutoDelete)
    {
        // Nobody joins an auto-deleting thread, so it releases its own handle.
        HANDLE hSelf = pThis->m_hThread;
        delete pThis;
        if (hSelf)
            CloseHandle(hSelf);
    }
    return dwResult;
}

int CThread::Start()
{
    if (!m_hThread)
    {
        // Created suspended so that the handle is stored before Run can end and auto-delete the object.
        unsigned uId = 0;
        uintptr_t h = _beginthreadex(NULL, 0, ThreadEntry, this, CREATE_SUSPENDED, &uId);
        if (!h)
            return 0;
        HANDLE hThread = reinterpret_cast<HANDLE>(h);
        m_hThread = hThread;
        m_dwThreadId = uId;
        // Once resumed, an auto-deleting thread may end and free this object at any moment: nothing of
        // it is read after this call.
        ResumeThread(hThread);
        return 1;
    }
    return 1;
}

void CThread::SetAutoDelete(int bAutoDelete)
{
    m_bAutoDelete = bAutoDelete;
}

DWORD CThread::Suspend()
{
    return m_hThread ? SuspendThread(m_hThread) : (DWORD)-1;
}

DWORD CThread::Resume()
{
    return m_hThread ? ResumeThread(m_hThread) : (DWORD)-1;
}

BOOL CThread::SetPriority(int nPriority)
{
    return m_hThread ? SetThreadPriority(m_hThread, nPriority) : FALSE;
}

BOOL CThread::GetExitCode(DWORD* pdwExitCode)
{
    return m_hThread && pdwExitCode ? GetExitCodeThread(m_hThread, pdwExitCode) : FALSE;
}

void CThread::Stop()
{
    if (m_hThread)
    {
        // A thread that stops itself would wait for itself forever; it only lets go of its handle.
        if (GetCurrentThreadId() != m_dwThreadId)
            WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    m_dwThreadId = 0;
}

DWORD CThread::Run()
{
    return 0;
}

} // namespace lensgrab
