// CDlgReconnect: the reconnect notice and its relogin thread.
#include "DlgReconnect.h"

#include <commctrl.h>
#include "BusyBar.h"
#include "LangText.h"
#include "NoteCover.h"
#include "TraceLog.h"
#include "UIFont.h"

namespace
{
// Posted by the relogin thread to the notice: wParam is the step to run on the window's thread.
const UINT WM_RELOGIN_STEP = WM_APP + 0x146;
} // namespace

CDlgReconnect::StartThreadFn CDlgReconnect::s_pfnStartThread = CreateThread;

BEGIN_MESSAGE_MAP(CDlgReconnect, CSkinDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_RELOGIN_STEP, OnReloginStep)
END_MESSAGE_MAP()

CDlgReconnect::CDlgReconnect(IReloginHost* pHost, CWnd* pParent)
    : CSkinDialog(IDD, pParent), m_dwRetryMs(7000), m_pHost(pHost), m_nRunning(0),
      m_nAttempts(0), m_hThread(NULL)
{
    // The template's busy bar needs its window class before the dialog is made.
    InitCommonControls();
    RegisterBusyBarClass();
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hStepDone = CreateEventA(NULL, FALSE, FALSE, NULL);
}

CDlgReconnect::~CDlgReconnect()
{
    StopRelogin();
    if (m_hStop != NULL)
        CloseHandle(m_hStop);
    if (m_hStepDone != NULL)
        CloseHandle(m_hStepDone);
}

BOOL CDlgReconnect::Open()
{
    if (!Create(IDD, CWnd::GetDesktopWindow()))
        return FALSE;
    // A notice whose relogin thread could not start would restore nothing: it fails as one whose window
    // could not be made.
    if (m_pHost != NULL && m_hThread == NULL)
    {
        DestroyWindow();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

BOOL CDlgReconnect::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    InterlockedExchange(&m_nRunning, 1);
    CenterWindow();
    SetTimer(TIMER_TOPMOST, 10, NULL);
    // The notes opened while the notice shows are placed beside it, their buttons within reach.
    SetNoteCover(m_hWnd);

    CRect rc;
    GetClientRect(&rc);
    CWnd* pText = GetDlgItem(IDC_TEXT);
    CWnd* pBusy = GetDlgItem(IDC_BUSY);
    if (pText != NULL)
    {
        pText->SetWindowText(GetLangString("IDS_RELOGINING"));
        pText->MoveWindow(rc.left + 45, rc.top + 70, rc.right - 60, 15);
    }
    if (pBusy != NULL)
        pBusy->MoveWindow(rc.left + 30, rc.top + 40, rc.right - 60, 20);

    m_btnOK.SubclassDlgItem(IDOK, this);
    m_btnOK.SetBitmaps(119, 116, 118, 117);
    m_btnOK.MoveWindow(rc.right / 2 - 30, rc.bottom - 30, 55, 22);
    m_btnOK.SetWindowText(GetLangString("IDS_BTN_CANCEL"));
    m_btnOK.ShowCaption(TRUE);
    m_btnOK.SetFont(&g_fontUI);

    if (m_pHost != NULL && m_hStop != NULL && m_hStepDone != NULL)
    {
        m_hThread = s_pfnStartThread(NULL, 0, ReloginThreadProc, this, 0, NULL);
        if (m_hThread == NULL)
            TraceLog("CDlgReconnect: the relogin thread could not start (%lu)\n", GetLastError());
    }
    return TRUE;
}

DWORD WINAPI CDlgReconnect::ReloginThreadProc(LPVOID pParam)
{
    return static_cast<CDlgReconnect*>(pParam)->Relogin();
}

DWORD CDlgReconnect::Relogin()
{
    if (!RunOnWindowThread(STEP_TEARDOWN))
        return 0;
    BOOL bLoggedIn = FALSE;
    while (m_nRunning == 1)
    {
        InterlockedIncrement(&m_nAttempts);
        if (m_pHost->ReloginAttempt() == 0)
        {
            bLoggedIn = TRUE;
            break;
        }
        TraceLog("CDlgReconnect: attempt %ld refused\n", (long)m_nAttempts);
        if (WaitForSingleObject(m_hStop, m_dwRetryMs) == WAIT_OBJECT_0)
            break;
    }
    // running := 0 after the success; a stop that came first leaves the rebuild out.
    if (!bLoggedIn || InterlockedExchange(&m_nRunning, 0) != 1)
        return 0;
    RunOnWindowThread(STEP_REBUILD);
    return 0;
}

BOOL CDlgReconnect::RunOnWindowThread(Step step)
{
    if (!::PostMessageA(m_hWnd, WM_RELOGIN_STEP, (WPARAM)step, 0))
        return FALSE;
    HANDLE handles[2] = {m_hStepDone, m_hStop};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
}

LRESULT CDlgReconnect::OnReloginStep(WPARAM wParam, LPARAM)
{
    // A step that arrives after a stop is not run.
    if (m_pHost == NULL || WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0)
        return 0;
    if (wParam == STEP_TEARDOWN)
        m_pHost->TearDownConf();
    else if (wParam == STEP_REBUILD)
        m_pHost->ReconnectConf();
    SetEvent(m_hStepDone);
    return 0;
}

void CDlgReconnect::StopRelogin()
{
    InterlockedExchange(&m_nRunning, 0);
    if (m_hStop != NULL)
        SetEvent(m_hStop);
    if (m_hThread == NULL)
        return;
    // An attempt under way is waited for however long its login takes: what the caller frees next (the
    // release frees the conference object) the attempt may still use. Messages that other threads send to
    // this thread are answered meanwhile (posted ones wait), so a thread that sends to one of its windows
    // does not stop while the attempt waits for that thread.
    const HANDLE hThread = m_hThread;
    while (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
    {
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    // A stop called again from an answered message may have closed the handle already.
    if (m_hThread == hThread)
    {
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
}

BOOL CDlgReconnect::IsThreadRunning() const
{
    return m_hThread != NULL && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT;
}

// The button: no further attempt, then the conference is left without the exit question.
void CDlgReconnect::OnOK()
{
    StopRelogin();
    ShowWindow(SW_HIDE);
    if (m_pHost != NULL)
        m_pHost->LeaveConference();
}

// Escape and WM_CLOSE leave the notice as it is: only its button or the reconnection ends it.
void CDlgReconnect::OnCancel() {}

void CDlgReconnect::OnTimer(UINT_PTR)
{
    // Any timer keeps the notice above every window.
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDlgReconnect::OnDestroy()
{
    StopRelogin();
    KillTimer(TIMER_TOPMOST);
    if (GetNoteCover() == m_hWnd)
        SetNoteCover(NULL);
    CSkinDialog::OnDestroy();
}

HBRUSH CDlgReconnect::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    (void)pWnd;
    (void)nCtlColor;
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}
