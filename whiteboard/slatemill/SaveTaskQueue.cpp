// The downloader's task queue and its worker: the slot under its named mutex, the wake-up event, the
// downloader started when absent (never more than once in a few seconds) and paused passes while it is busy.
#include "SaveTaskQueue.h"

#include <string.h>

#include "WBLog.h"
#include "WBUtil.h"

CSaveTaskQueue::CSaveTaskQueue()
    : m_pSlot(NULL), m_dwLastStart(0), m_nPasses(0), m_lastPass(PASS_BLOCKED), m_bStarted(FALSE)
{
    // The queue event is manual-reset. It stays signalled until DeliverOne finds the queue empty,
    // so the worker keeps making passes while tasks remain.
    m_hQueueEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hStopEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    // The wake event is auto-reset and named, so it can be shared with another process. If
    // creating it fails, the existing event is opened.
    m_hWakeEvent = ::CreateEventA(NULL, FALSE, FALSE, SAVE_TASK_EVENT_NAME);
    if (m_hWakeEvent == NULL)
        m_hWakeEvent = ::OpenEventA(EVENT_ALL_ACCESS, FALSE, SAVE_TASK_EVENT_NAME);
    ::InitializeCriticalSection(&m_lock);
}

CSaveTaskQueue::~CSaveTaskQueue()
{
    Stop();
    // The thread is stopped first, because it waits on these handles.
    for (HANDLE h : {m_hQueueEvent, m_hStopEvent, m_hWakeEvent})
        if (h != NULL)
            ::CloseHandle(h);
    ::DeleteCriticalSection(&m_lock);
}

BOOL CSaveTaskQueue::Start(const CString& strProgramDir)
{
    m_strProgramDir = strProgramDir;
    if (m_mailbox.Create(SAVE_TASK_MAPPING_NAME, SAVE_TASK_SIZE))
    {
        m_pSlot = (SaveTask*)m_mailbox.GetData();
        // The slot is cleared only by the process that created the mapping, so a slot already in
        // use elsewhere keeps its contents.
        if (!m_mailbox.ExistedBefore() && m_mailbox.Lock())
        {
            memset(m_pSlot, 0, SAVE_TASK_SIZE);
            m_mailbox.Unlock();
        }
    }
    else
        WB_LOG("CDlgDownload: the save task slot could not be opened\n");
    ::ResetEvent(m_hStopEvent);
    ::ResetEvent(m_hQueueEvent);
    if (m_hWakeEvent != NULL)
        ::ResetEvent(m_hWakeEvent);
    // Tasks queued before the start are delivered now.
    if (GetCount() > 0)
        ::SetEvent(m_hQueueEvent);
    // This reports FALSE when the slot is missing, even if the thread started. In that case every
    // pass returns PASS_BLOCKED.
    return StartThread() && m_pSlot != NULL;
}

void CSaveTaskQueue::Stop()
{
    // Without a running thread there is nothing to signal or join.
    if (m_hThread == NULL)
        return;
    ::SetEvent(m_hStopEvent);
    JoinThread();
}

void CSaveTaskQueue::Add(const SaveTask& task, BOOL bWake)
{
    // The task is copied before the lock is taken, so the lock covers only the push.
    std::unique_ptr<SaveTask> p(new SaveTask(task));
    ::EnterCriticalSection(&m_lock);
    m_queue.push_back(std::move(p));
    ::LeaveCriticalSection(&m_lock);
    // Passing bWake FALSE lets a caller queue several tasks and wake the worker once.
    if (bWake)
        Wake();
}

void CSaveTaskQueue::Wake()
{
    ::SetEvent(m_hQueueEvent);
}

int CSaveTaskQueue::GetCount()
{
    ::EnterCriticalSection(&m_lock);
    int n = (int)m_queue.size();
    ::LeaveCriticalSection(&m_lock);
    return n;
}

LONG CSaveTaskQueue::GetPasses(PassResult* pLast)
{
    ::EnterCriticalSection(&m_lock);
    LONG n = m_nPasses;
    if (pLast != NULL)
        *pLast = m_lastPass;
    ::LeaveCriticalSection(&m_lock);
    return n;
}

BOOL CSaveTaskQueue::IsDownloaderRunning()
{
    return NamedSemaphoreExists(DOWNLOADER_INSTANCE_NAME);
}

void CSaveTaskQueue::StartDownloader()
{
    if (IsDownloaderRunning())
        return;
    // The worker and the window's show request may both get here.
    DWORD dwNow = ::GetTickCount();
    ::EnterCriticalSection(&m_lock);
    // The unsigned difference stays correct across a GetTickCount wrap. The test and the timestamp
    // are updated under one lock, so two callers within the interval start only one process. The
    // very first start is never held back.
    BOOL bTooSoon = m_bStarted && dwNow - m_dwLastStart < START_INTERVAL_MS;
    if (!bTooSoon)
    {
        m_bStarted = TRUE;
        m_dwLastStart = dwNow;
    }
    ::LeaveCriticalSection(&m_lock);
    if (bTooSoon)
        return;
    CString strPath = m_strProgramDir + DOWNLOADER_PROGRAM_NAME;
    STARTUPINFOA si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    // A failed start still keeps its timestamp, so the next attempt waits out the interval.
    if (!::CreateProcessA(strPath, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
}

BOOL CSaveTaskQueue::ShowDownloaderWindow()
{
    HWND hWnd = ::FindWindowA(NULL, DOWNLOADER_WINDOW_TITLE);
    if (hWnd == NULL)
        return FALSE;
    ::ShowWindow(hWnd, SW_SHOW);
    ::BringWindowToTop(hWnd);
    return TRUE;
}

void CSaveTaskQueue::ShowDownloader()
{
    StartDownloader();
    ShowDownloaderWindow();
}

CSaveTaskQueue::PassResult CSaveTaskQueue::DeliverOne()
{
    // A mailbox lock that times out counts as a blocked pass.
    if (m_pSlot == NULL || !m_mailbox.Lock(MUTEX_WAIT_MS))
        return PASS_BLOCKED;
    PassResult result = PASS_BLOCKED;
    // A slot that is not empty means the previous task has not been taken yet, and the pass is
    // blocked.
    if (m_pSlot->dwType == SAVE_TASK_EMPTY)
    {
        ::EnterCriticalSection(&m_lock);
        if (!m_queue.empty())
        {
            memcpy(m_pSlot, m_queue.front().get(), SAVE_TASK_SIZE);
            m_queue.pop_front();
            result = PASS_DELIVERED;
        }
        else
        {
            ::ResetEvent(m_hQueueEvent);
            result = PASS_EMPTY;
        }
        ::LeaveCriticalSection(&m_lock);
    }
    m_mailbox.Unlock();
    // The downloader is shown only after the mailbox lock has been released.
    if (result == PASS_DELIVERED)
        ShowDownloader();
    return result;
}

DWORD CSaveTaskQueue::ThreadProc()
{
    HANDLE handles[2] = {m_hStopEvent, m_hQueueEvent};
    for (;;)
    {
        // The stop event is index 0, so it wins when both events are signalled. A failed wait also
        // ends the thread.
        if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
        StartDownloader();
        PassResult result = DeliverOne();
        // The downloader is woken after every pass, including empty ones. An empty pass does not
        // pause, because the queue event was just reset and the next wait blocks.
        if (m_hWakeEvent != NULL)
            ::SetEvent(m_hWakeEvent);
        ::EnterCriticalSection(&m_lock);
        m_lastPass = result;
        m_nPasses++;
        ::LeaveCriticalSection(&m_lock);
        // While the downloader is busy or absent, the next pass waits a moment (or for the stop).
        if (result == PASS_BLOCKED && ::WaitForSingleObject(m_hStopEvent, IDLE_PAUSE_MS) == WAIT_OBJECT_0)
            break;
    }
    return 0;
}
