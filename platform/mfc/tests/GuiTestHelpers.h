// Helpers of the window tests: a scoped modal hook and a message pump with a time limit.
#pragma once

#include <afxwin.h>

#include <functional>

// Installs a modal hook for one test and removes it at the end of the scope.
class ScopedModalHook
{
public:
    typedef std::function<BOOL(const AFX_MODAL_REQUEST*, INT_PTR*)> Fn;
    explicit ScopedModalHook(Fn fn) : m_fn(fn) { AfxSetModalHook(&ScopedModalHook::Call, this); }
    ~ScopedModalHook() { AfxSetModalHook(NULL, NULL); }

private:
    static BOOL CALLBACK Call(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
    {
        return ((ScopedModalHook*)pParam)->m_fn(pRequest, pnResult);
    }
    Fn m_fn;
};

// Dispatches this thread's messages until the condition holds or the guard time passes.
inline bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs = 10000)
{
    DWORD dwStart = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The application object of the test program; tests set and clear its main window.
class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("MfcGuiTests") {}
    int ExitInstance() override
    {
        m_nExitCalls++;
        return CWinApp::ExitInstance();
    }
    int m_nExitCalls = 0;
};
extern CTestApp theTestApp;
