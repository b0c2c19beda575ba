// CWinThread, AfxBeginThread and the message pump shared by every loop of a thread.
#include "WinState.h"

#include <process.h>

// Runs threads either through a plain thread function or through InitInstance and then Run.
// ThreadEntry binds the object to its thread, and at the end clears it, frees the temporary maps
// and calls Delete. Run calls OnIdle with rising counts while the queue is empty and pumps
// messages until WM_QUIT; IsIdleMessage decides which messages start idle time again. Every loop
// pulls through AfxInternalPumpMessage, which keeps the message in the thread state's msgCur and
// offers it to PreTranslateMessage before dispatch. Threads start suspended, so the handle, id and
// priority are set before the thread code can run or delete the object.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_hThread(NULL), m_nThreadID(0), m_msgCur(),
      m_pfnThreadProc(NULL), m_pThreadParams(NULL), m_nMsgLast(0)
{
    m_ptCursorLast = CPoint(-1, -1);
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread()
{
    // The pseudo-handle stored by the application object is never closed. Clearing pCurrentThread
    // keeps AfxGetThread from returning a freed object.
    if (m_hThread != NULL && m_hThread != GetCurrentThread())
        CloseHandle(m_hThread);
    AfxWinThreadState* pState = AfxGetWinThreadState();
    if (pState->pCurrentThread == this)
        pState->pCurrentThread = NULL;
}

namespace
{
// A plain function's result becomes the exit code; otherwise a failed InitInstance (the base one
// always fails) goes straight to ExitInstance.
unsigned __stdcall ThreadEntry(void* pParam)
{
    CWinThread* pThread = (CWinThread*)pParam;
    AfxGetWinThreadState()->pCurrentThread = pThread;
    UINT nResult;
    if (pThread->m_pfnThreadProc != NULL)
        nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    else if (!pThread->InitInstance())
        nResult = (UINT)pThread->ExitInstance();
    else
        nResult = (UINT)pThread->Run();
    // Cleared before Delete, which may free the object.
    AfxGetWinThreadState()->pCurrentThread = NULL;
    AfxDeleteTempMaps();
    pThread->Delete();
    return nResult;
}
} // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    unsigned nThreadID = 0;
    // The thread is always created suspended, because ThreadEntry reads these members and may
    // delete the object before m_hThread and m_nThreadID are stored.
    m_hThread = (HANDLE)_beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this,
                                       (dwCreateFlags & CREATE_SUSPENDED) | CREATE_SUSPENDED, &nThreadID);
    if (m_hThread == NULL)
        return FALSE;
    m_nThreadID = nThreadID;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

void CWinThread::Delete()
{
    // Only auto-delete objects are freed; the application object clears the flag.
    if (m_bAutoDelete)
        delete this;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return (int)AfxGetWinThreadState()->msgCur.wParam;
}

CWnd* CWinThread::GetMainWnd()
{
    // An active window takes precedence over the main window.
    if (m_pActiveWnd != NULL)
        return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // From the target up to the main window; a window outside that tree also offers it to the main window.
    CWnd* pMainWnd = AfxGetMainWnd();
    // With no main window the walk gets a NULL root.
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMsg->hwnd != NULL)
    {
        // FromHandle may make a temporary wrapper, which the outermost loop frees when idle.
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    BOOL bResult = AfxInternalPumpMessage();
    // Keeps the object's copy in step with the thread state after each pull.
    m_msgCur = AfxGetWinThreadState()->msgCur;
    return bResult;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return AfxInternalIsIdleMessage(pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // The main window (and the windows it owns) update their bars and controls.
    if (lCount == 0)
    {
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL)
        {
            // Run's idle time may put the walk off after timer messages; a direct call walks at once.
            if (AfxGetWinThreadState()->bInRunIdle)
                AfxIdleUpdateCmdUI(pMainWnd->m_hWnd);
            else
                AfxSendIdleUpdateCmdUI(pMainWnd->m_hWnd);
        }
    }
    // Temporary wrappers are freed only by the thread's outermost loop: an inner one may run while a
    // handler still holds such a pointer.
    if (lCount >= 0 && AfxGetWinThreadState()->nLoopDepth == 1)
        AfxDeleteTempMaps();
    // FALSE stops Run's idle calls until an idle message arrives, so each idle period runs one
    // pass.
    return FALSE;
}

int CWinThread::Run()
{
    AfxWinThreadState* pState = AfxGetWinThreadState();
    // Depth 1 marks the outermost loop for OnIdle; the count drops only on WM_QUIT.
    pState->nLoopDepth++;
    pState->bIdleUpdateNow = TRUE; // a loop starts with its windows' update
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        // PM_NOREMOVE only looks. While the queue is empty, OnIdle gets counts 0, 1, 2 and so on,
        // and bInRunIdle lets it put off the command UI walk.
        while (bIdle && !::PeekMessage(&pState->msgCur, NULL, 0, 0, PM_NOREMOVE))
        {
            pState->bInRunIdle = TRUE;
            const BOOL bMore = OnIdle(lIdleCount++);
            pState->bInRunIdle = FALSE;
            if (!bMore)
                bIdle = FALSE;
        }
        // Pumps until the queue is empty. An idle message restarts the counts, so the next empty
        // queue calls OnIdle(0) again.
        do
        {
            if (!PumpMessage())
            {
                pState->nLoopDepth--;
                // ExitInstance reads the WM_QUIT exit code from msgCur.
                return ExitInstance();
            }
            if (IsIdleMessage(&pState->msgCur))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&pState->msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

/////////////////////////////////////////////////////////////////////////////
// Pump

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    // A thread with a CWinThread uses its own PreTranslateMessage.
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->PreTranslateMessage(pMsg);
    // A thread without a CWinThread (CreateThread): the same walk to the main window.
    CWnd* pMainWnd = AfxGetMainWnd();
    return CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg);
}

BOOL AfxInternalPumpMessage()
{
    MSG* pMsg = &AfxGetWinThreadState()->msgCur;
    if (!::GetMessage(pMsg, NULL, 0, 0))
        return FALSE;
    // WM_KICKIDLE is taken from the queue but neither translated nor dispatched.
    if (pMsg->message != WM_KICKIDLE && !AfxPreTranslateMessage(pMsg))
    {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
    }
    return TRUE;
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->PumpMessage();
    return AfxInternalPumpMessage();
}

BOOL AfxInternalIsIdleMessage(MSG* pMsg)
{
    // Mouse moves to the same place and paint or caret-blink messages do not end idle time.
    AfxWinThreadState* pState = AfxGetWinThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // A repeated move to the same point, of the same message kind, keeps idle time. A move
        // from (10,10) to (11,10) ends it and asks for an immediate update.
        if (pState->ptCursorLast.x == pMsg->pt.x && pState->ptCursorLast.y == pMsg->pt.y &&
            pMsg->message == pState->nMsgLast)
            return FALSE;
        pState->ptCursorLast = pMsg->pt;
        pState->nMsgLast = pMsg->message;
        pState->bIdleUpdateNow = TRUE;
        return TRUE;
    }
    if (pMsg->message == WM_PAINT || pMsg->message == 0x0118)
        return FALSE;
    // WM_TIMER ends idle time but leaves bIdleUpdateNow unset, so the command UI walk may wait.
    if (pMsg->message != WM_TIMER)
        pState->bIdleUpdateNow = TRUE;
    return TRUE;
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

CWinThread* AFXAPI AfxGetThread()
{
    return AfxGetWinThreadState()->pCurrentThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
    {
        CWnd* pWnd = pThread->GetMainWnd();
        if (pWnd != NULL)
            return pWnd;
    }
    CWinApp* pApp = AfxGetApp();
    // Falls back to the application's main window when the thread has none.
    return pApp != NULL ? pApp->m_pMainWnd : NULL;
}

/////////////////////////////////////////////////////////////////////////////
// AfxBeginThread

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // The constructor leaves m_bAutoDelete TRUE, so the object goes away when the thread ends.
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    // Forced to start suspended so the priority is set before the thread runs.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        delete pThread;
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(pThread->m_hThread); // the object may be gone as soon as the thread runs
    return pThread;
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // CreateObject gives NULL for a class without dynamic creation; an object that is not a
    // CWinThread is deleted.
    CObject* pObject = pThreadClass->CreateObject();
    if (pObject == NULL)
        return NULL;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWinThread)))
    {
        delete pObject;
        return NULL;
    }
    CWinThread* pThread = (CWinThread*)pObject;
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        delete pThread;
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(pThread->m_hThread);
    return pThread;
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    CWinThread* pThread = AfxGetThread();
    // The thread ends here without going back through ThreadEntry, so its cleanup is repeated
    // before _endthreadex.
    AfxGetWinThreadState()->pCurrentThread = NULL;
    AfxDeleteTempMaps();
    if (pThread != NULL && bDelete)
        pThread->Delete();
    _endthreadex(nExitCode);
}
