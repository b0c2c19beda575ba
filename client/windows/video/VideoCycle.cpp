// CVideoCycle: video windows marked for cycling take the conference's cameras in turn, one per interval.
#include "VideoCycle.h"

#include <algorithm>
#include "Moothub.h"
#include "ScopedGuards.h"
#include "TraceLog.h"

CVideoCycle::CVideoCycle(IVideoCycleSink* pSink)
    : m_pSink(pSink), m_pUserList(NULL), m_bRunning(0), m_dwInterval(DEFAULT_INTERVAL)
{
    // m_cs guards the window list, the queue and the user-list pointer. m_bRunning is read and
    // written through Interlocked calls, outside that lock.
    InitializeCriticalSection(&m_cs);
    // Both start signalled: the worker's first wait ends at once and its first turn comes FIRST_WAIT later.
    m_hWake = CreateEventA(NULL, FALSE, TRUE, NULL);
    // Both events are auto-reset. ThreadProc resets m_hStop, so only a later StopWorker ends the
    // loop.
    m_hStop = CreateEventA(NULL, FALSE, TRUE, NULL);
}

CVideoCycle::~CVideoCycle()
{
    Close();
    DeleteCriticalSection(&m_cs);
    if (m_hWake)
        CloseHandle(m_hWake);
    if (m_hStop)
        CloseHandle(m_hStop);
}

BOOL CVideoCycle::SetUserList(IConfUserList* pList)
{
    CScopedLock lock(m_cs);
    m_pUserList = pList;
    return TRUE;
}

DWORD CVideoCycle::SetInterval(DWORD dwMs)
{
    // Clamped into MIN_INTERVAL to MAX_INTERVAL; for example, 0 becomes MIN_INTERVAL. The running
    // worker uses the new value from its next wait.
    m_dwInterval = std::min<DWORD>(std::max<DWORD>(dwMs, MIN_INTERVAL), MAX_INTERVAL);
    return m_dwInterval;
}

BOOL CVideoCycle::AddCycleWindow(Vdlgbase* pWnd)
{
    if (pWnd == NULL)
        return FALSE;
    {
        CScopedLock lock(m_cs);
        // A window added twice is kept once.
        if (std::find(m_windows.begin(), m_windows.end(), pWnd) == m_windows.end())
            m_windows.push_back(pWnd);
    }
    if (m_bRunning)
        return TRUE;
    InterlockedExchange(&m_bRunning, 1);
    if (StartWorker())
        return TRUE;
    // No worker: nothing cycles, so the window is not shown as cycling and the next add tries again.
    TraceLog("CVideoCycle::AddCycleWindow the worker did not start\n");
    InterlockedExchange(&m_bRunning, 0);
    CScopedLock lock(m_cs);
    m_windows.remove(pWnd);
    return FALSE;
}

void CVideoCycle::RemoveCycleWindow(Vdlgbase* pWnd)
{
    bool bEmpty;
    {
        CScopedLock lock(m_cs);
        m_windows.remove(pWnd);
        bEmpty = m_windows.empty();
    }
    if (bEmpty && m_bRunning)
        StopWorker();
}

BOOL CVideoCycle::IsCycleWindow(Vdlgbase* pWnd)
{
    CScopedLock lock(m_cs);
    return std::find(m_windows.begin(), m_windows.end(), pWnd) != m_windows.end();
}

BOOL CVideoCycle::HasCamera(WORD wMediaID)
{
    if (m_pUserList == NULL)
        return FALSE;
    m_pUserList->Lock();
    // The low three bits of a media id pick the channel, and the channel's bit in bVideoMask says
    // whether it has a camera.
    const ConfUserInfo* pUser = m_pUserList->FindUser((uint16_t)(wMediaID & ~7));
    const BOOL bHas = pUser != NULL && (pUser->bVideoMask & (1 << (wMediaID & 7))) != 0;
    m_pUserList->Unlock();
    return bHas;
}

void CVideoCycle::PushBackUser(WORD wUserID)
{
    uint8_t bMask = 0;
    {
        CScopedLock lock(m_cs);
        if (m_pUserList == NULL)
            return;
        m_pUserList->Lock();
        const ConfUserInfo* pUser = m_pUserList->FindUser(wUserID);
        if (pUser != NULL)
            bMask = pUser->bVideoMask;
        m_pUserList->Unlock();
    }
    // The mask is copied under the locks, then each channel is queued on its own. For example,
    // user 16 with mask 0x05 queues ids 16 and 18.
    for (int nChannel = 0; nChannel < 8; nChannel++)
        if (bMask & (1 << nChannel))
            PushBackVideo((WORD)(wUserID + nChannel));
}

void CVideoCycle::RemoveUser(WORD wUserID)
{
    for (int nChannel = 0; nChannel < 8; nChannel++)
        RemoveVideo((WORD)(wUserID + nChannel));
}

void CVideoCycle::PushBackVideo(WORD wMediaID)
{
    if (wMediaID == 0)
        return;
    CScopedLock lock(m_cs);
    PushBackVideoLocked(wMediaID);
}

// The caller holds m_cs. An id already queued, or one without a camera, is not added.
void CVideoCycle::PushBackVideoLocked(WORD wMediaID)
{
    if (std::find(m_queue.begin(), m_queue.end(), wMediaID) != m_queue.end())
        return;
    if (HasCamera(wMediaID))
        m_queue.push_back(wMediaID);
}

void CVideoCycle::RemoveVideo(WORD wMediaID)
{
    CScopedLock lock(m_cs);
    m_queue.remove(wMediaID);
}

void CVideoCycle::StopWorker()
{
    // Called on the user-interface thread without the cycle lock: the worker never waits for that thread,
    // so the join ends within one turn.
    InterlockedExchange(&m_bRunning, 0);
    SetEvent(m_hStop);
    JoinThread();
}

void CVideoCycle::Close()
{
    StopWorker();
    // The worker is joined before the lists are cleared, so no turn runs during or after the
    // clear.
    CScopedLock lock(m_cs);
    m_queue.clear();
    m_windows.clear();
}

std::list<WORD> CVideoCycle::GetQueue()
{
    CScopedLock lock(m_cs);
    return m_queue;
}

int CVideoCycle::GetWindowCount()
{
    CScopedLock lock(m_cs);
    return (int)m_windows.size();
}

// The whole turn runs under m_cs. Each window that is big enough takes the queue front while any
// id remains. For example, with queue [A, B] and two windows showing X and Y, the first takes A
// (queue [B, X]) and the second takes B (queue [X, Y]).
void CVideoCycle::RunTurn()
{
    CScopedLock lock(m_cs);
    for (Vdlgbase* pWnd : m_windows)
    {
        if (m_pSink == NULL || !m_pSink->IsCycleWindowBigEnough(pWnd))
            continue;
        if (m_queue.empty())
            continue;
        const WORD wNew = m_queue.front();
        m_queue.pop_front();
        const WORD wOld = m_pSink->GetCycleWindowMediaId(pWnd);
        // The shown id goes to the back at once, so the next window of this turn may take it.
        if (wOld != 0)
            m_queue.push_back(wOld);
        m_pSink->PostCycleStep(pWnd, wNew, wOld);
    }
}

DWORD CVideoCycle::ThreadProc()
{
    ResetEvent(m_hStop);
    DWORD dwTimeout = FIRST_WAIT;
    HANDLE handles[2] = {m_hStop, m_hWake};
    while (m_bRunning)
    {
        const DWORD dwResult = WaitForMultipleObjects(2, handles, FALSE, dwTimeout);
        if (dwResult == WAIT_OBJECT_0)
            break;
        // A wake signal restarts the wait with the current timeout and runs no turn.
        if (dwResult != WAIT_TIMEOUT)
            continue;
        // After the first turn, turns come every m_dwInterval.
        dwTimeout = m_dwInterval;
        RunTurn();
    }
    return 0;
}
