// CUiThreadRunner: runs work handed over from other threads on the thread that made it, through a
// message-only window.
#pragma once

#include <windows.h>

#include <functional>

class CUiThreadRunner
{
public:
    CUiThreadRunner();
    ~CUiThreadRunner();

    // Makes the window on the calling thread; FALSE when it cannot.
    BOOL Create();
    // On the window's thread: work still queued is dropped unrun, then the window goes; later posts fail.
    void Destroy();
    // From any thread: FALSE (and nothing runs) without a window.
    BOOL Post(std::function<void()> fn);
    HWND GetHwnd() const { return m_hWnd; }

private:
    CUiThreadRunner(const CUiThreadRunner&) = delete;
    CUiThreadRunner& operator=(const CUiThreadRunner&) = delete;
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    CRITICAL_SECTION m_cs;
};
