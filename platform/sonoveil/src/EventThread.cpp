// CEventThread: the engine thread of a media object: delivers its events and a 100 ms tick.
#include "EventThread.h"

CEventThread::CEventThread()
{
    InitializeCriticalSection(&m_cs);
    // Auto-reset: one SetEvent wakes the waiting thread once, and several signals sent before it
    // waits collapse into one.
    m_hWake = CreateEventA(NULL, FALSE, FALSE, NULL);
}

CEventThread::~CEventThread()
{
    Stop();
    CloseHandle(m_hWake);
    DeleteCriticalSection(&m_cs);
}

void CEventThread::EnsureStarted()
{
    // Called with m_cs held; the thread starts with the first Post or SetTick, and once Stop has
    // set m_bStop it is never started again.
    if (!m_hThread && !m_bStop)
        m_hThread = CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
}

void CEventThread::Post(std::function<void()> fn)
{
    EnterCriticalSection(&m_cs);
    m_queue.push_back(std::move(fn));
    EnsureStarted();
    LeaveCriticalSection(&m_cs);
    SetEvent(m_hWake);
}

void CEventThread::SetTick(std::function<void()> fn)
{
    EnterCriticalSection(&m_cs);
    m_tick = std::move(fn);
    EnsureStarted();
    LeaveCriticalSection(&m_cs);
}

void CEventThread::Stop()
{
    EnterCriticalSection(&m_cs);
    m_bStop = true;
    // The handle is taken and cleared under the lock, so a second Stop finds NULL and neither
    // waits nor closes it twice.
    HANDLE hThread = m_hThread;
    m_hThread = NULL;
    LeaveCriticalSection(&m_cs);
    if (hThread)
    {
        SetEvent(m_hWake);
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
    }
}

DWORD WINAPI CEventThread::ThreadProc(LPVOID pParam)
{
    static_cast<CEventThread*>(pParam)->Run();
    return 0;
}

void CEventThread::Run()
{
    DWORD dwLastTick = GetTickCount();
    for (;;)
    {
        // Wakes on a Post or Stop, otherwise after 100 ms, so the tick still runs when nothing is
        // queued.
        WaitForSingleObject(m_hWake, 100);
        for (;;)
        {
            EnterCriticalSection(&m_cs);
            // Checked before each queued item, so work still queued when Stop runs is dropped.
            if (m_bStop)
            {
                LeaveCriticalSection(&m_cs);
                return;
            }
            std::function<void()> fn;
            if (!m_queue.empty())
            {
                fn = std::move(m_queue.front());
                m_queue.pop_front();
            }
            LeaveCriticalSection(&m_cs);
            if (!fn)
                break;
            // Runs outside the lock, so other threads can post while it runs.
            fn();
        }
        // Unsigned subtraction keeps this right across the tick counter's wrap; a long-running
        // item delays the next tick rather than queuing extra ones.
        if (GetTickCount() - dwLastTick >= 100)
        {
            dwLastTick = GetTickCount();
            EnterCriticalSection(&m_cs);
            // Copied under the lock and called outside it, so SetTick may replace the tick while
            // one is running.
            std::function<void()> tick = m_tick;
            LeaveCriticalSection(&m_cs);
            if (tick)
                tick();
        }
    }
}
