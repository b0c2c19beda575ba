// CDlgReconnect: the notice shown while the connection to the conference server is restored (template
// 472, modeless, over the desktop); it owns the relogin thread.
#pragma once

#include <afxwin.h>
#include "ReloginHost.h"
#include "SkinButton.h"
#include "SkinDialog.h"

// The relogin thread asks the host's window thread for the teardown, then tries the remembered login every
// m_dwRetryMs until the server takes it, then asks for the rebuild. Teardown and rebuild run on the window's
// thread (posted to the notice, the thread waits); the thread itself only logs in. Its button stops the
// thread (waking a pause, waiting for an attempt under way) and leaves the conference. The notice's window
// is destroyed only after its thread ended.
class CDlgReconnect : public CSkinDialog
{
public:
    enum
    {
        IDD = 472,
        IDC_BUSY = 1309,
        IDC_TEXT = 1310,
        TIMER_TOPMOST = 100,
    };
    // A host of null shows the notice without a relogin (nothing is tried).
    explicit CDlgReconnect(IReloginHost* pHost, CWnd* pParent = NULL);
    virtual ~CDlgReconnect();

    // Creates and shows the notice over the desktop, which starts the relogin; FALSE (no window left) when its
    // window could not be made or, with a host, its relogin thread could not start.
    BOOL Open();
    // Stops the relogin: no further attempt, the pause woken, an attempt under way waited for however long it
    // takes (messages other threads send to this thread are answered meanwhile). Safe to call again; nothing
    // is torn down or rebuilt afterwards.
    void StopRelogin();
    // Whether the relogin thread runs (it has not ended).
    BOOL IsThreadRunning() const;
    // Attempts made so far.
    LONG GetAttempts() const { return m_nAttempts; }
    // Whether the relogin is still to go on trying (0 once it succeeded or was stopped).
    BOOL IsRetrying() const { return m_nRunning == 1; }

    // The pause between two attempts.
    DWORD m_dwRetryMs;

    // What starts the relogin thread: CreateThread, or a test's own that fails.
    typedef HANDLE(WINAPI* StartThreadFn)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD,
                                          LPDWORD);
    static StartThreadFn s_pfnStartThread;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnReloginStep(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum Step
    {
        STEP_TEARDOWN = 1,
        STEP_REBUILD = 2,
    };
    static DWORD WINAPI ReloginThreadProc(LPVOID pParam);
    DWORD Relogin();
    // Posts the step to the window's thread and waits until it ran; FALSE when the relogin was stopped first.
    BOOL RunOnWindowThread(Step step);

    IReloginHost* m_pHost;
    CSkinButton m_btnOK;
    // 1 while the relogin thread is to go on trying.
    volatile LONG m_nRunning;
    volatile LONG m_nAttempts;
    HANDLE m_hThread;
    HANDLE m_hStop;     // set when the relogin stops: wakes the pause and a wait for a step
    HANDLE m_hStepDone; // set by the window's thread after a posted step ran
};
