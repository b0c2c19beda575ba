// CThreadBase: a thread whose procedure is a virtual function of the thread object.
#pragma once

#include <windows.h>

// Owners start the thread with StartThread and stop it by setting the event its procedure waits on,
// then JoinThread. A class that owns several threads holds one CThreadBase per thread.
class CThreadBase
{
public:
    CThreadBase();
    virtual ~CThreadBase();

    // The thread's work; its result is the thread's exit code.
    virtual DWORD ThreadProc();

    // Creates the thread when no handle is held; FALSE when CreateThread fails. TRUE when a thread exists.
    BOOL StartThread();
    // Waits for the thread without limit and releases its handle (nothing when no thread is held).
    void JoinThread();

    HANDLE m_hThread;
    DWORD m_dwThreadId;

private:
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;
    static DWORD WINAPI ThreadTrampoline(LPVOID pParam);
};
