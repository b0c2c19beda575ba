// CEventThread: the engine thread of a media object: delivers its events and a 100 ms tick.
#pragma once

#include <windows.h>
#include <deque>
#include <functional>

class CEventThread
{
public:
    CEventThread();
    ~CEventThread(); // stops and joins the thread

    // Runs fn on the engine thread, after the work queued before it.
    void Post(std::function<void()> fn);
    // Called on the engine thread every 100 ms while the thread runs.
    void SetTick(std::function<void()> fn);
    void Stop();

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Run();
    void EnsureStarted();

    CRITICAL_SECTION m_cs;
    HANDLE m_hWake;
    HANDLE m_hThread = NULL;
    bool m_bStop = false;
    std::deque<std::function<void()>> m_queue;
    std::function<void()> m_tick;
};
