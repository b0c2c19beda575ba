// CThread: the capture library's thread class; a derived class overrides Run.
#pragma once

#include <windows.h>

namespace lensgrab
{

class CThread
{
public:
    CThread(const char* pszName = NULL, int nValue = 0);
    // Nothing else: the owner stops a running thread before destroying the object.
    virtual ~CThread();

    // Starts a thread that runs Run when none exists; 1 when a thread exists afterwards, else 0.
    virtual int Start();
    // With auto-delete set, the thread deletes the object when Run returns.
    virtual void SetAutoDelete(int bAutoDelete);
    virtual DWORD Suspend();
    virtual DWORD Resume();
    virtual BOOL SetPriority(int nPriority);
    virtual BOOL GetExitCode(DWORD* pdwExitCode);
    // Waits for the thread without limit and forgets it.
    virtual void Stop();
    // The thread's work; its result is the thread's exit code.
    virtual DWORD Run();

    const char* GetName() const { return m_szName; }
    int GetValue() const { return m_nValue; }
    HANDLE GetHandle() const { return m_hThread; }
    DWORD GetThreadId() const { return m_dwThreadId; }

private:
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    static unsigned __stdcall ThreadEntry(void* pParam);

    int m_bAutoDelete;
    DWORD m_dwThreadId;
    HANDLE m_hThread;
    char m_szName[260];
    int m_nValue;
};

} // namespace lensgrab
