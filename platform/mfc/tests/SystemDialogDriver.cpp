// A thread timer that finds a system dialog by its title and drives it.
#include "SystemDialogDriver.h"

namespace
{
// OnTimer is a static callback with no object, so it reaches the driver through this pointer; a
// newer driver replaces an older one as the target of ticks.
SystemDialogDriver* g_pActive = NULL;
// Tick kills its timer if no dialog has been found after this many milliseconds.
const DWORD c_dwGuardMs = 20000;
// After the steps run, a dialog still open this long afterwards is cancelled.
const DWORD c_dwGraceMs = 5000;

struct FindData
{
    const char* pszTitle;
    HWND hFound;
};

// "#32770" is the window class of standard dialog boxes. Returning FALSE stops the enumeration at
// the first visible match, and a NULL title accepts any dialog.
BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    FindData* pData = (FindData*)lParam;
    char szClass[16] = "";
    char szTitle[256] = "";
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    if (IsWindowVisible(hWnd) && lstrcmpA(szClass, "#32770") == 0 && (pData->pszTitle == NULL || lstrcmpA(szTitle, pData->pszTitle) == 0))
    {
        pData->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}
} // namespace

SystemDialogDriver::SystemDialogDriver(LPCSTR lpszTitle, Steps steps)
    : m_strTitle(lpszTitle != NULL ? lpszTitle : ""), m_bAnyTitle(lpszTitle == NULL), m_steps(steps), m_nTimer(0), m_dwStart(GetTickCount()), m_hDlgFound(NULL),
      m_bStepsDone(false), m_dwStepsAt(0)
{
    g_pActive = this;
    // This timer has no window, so its WM_TIMER is dispatched by whatever message loop this thread
    // runs, including the loop inside a modal call.
    m_nTimer = SetTimer(NULL, 0, 50, &SystemDialogDriver::OnTimer);
}

SystemDialogDriver::~SystemDialogDriver()
{
    KillTimer(NULL, m_nTimer);
    g_pActive = NULL;
}

void CALLBACK SystemDialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_pActive != NULL)
        g_pActive->Tick();
}

void SystemDialogDriver::Tick()
{
    FindData data = {m_bAnyTitle ? NULL : m_strTitle.c_str(), NULL};
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, (LPARAM)&data);
    if (data.hFound == NULL)
    {
        // When no dialog is found: before the steps, give up after the guard time; after the
        // steps, the dialog has closed, so stop.
        if (m_bStepsDone || GetTickCount() - m_dwStart > c_dwGuardMs)
            KillTimer(NULL, m_nTimer);
        return;
    }
    if (!m_bStepsDone)
    {
        // Setting this flag before calling m_steps means the steps run only once, even if they
        // pump messages and a tick comes in again.
        m_bStepsDone = true;
        m_dwStepsAt = GetTickCount();
        m_hDlgFound = data.hFound;
        m_steps(data.hFound);
        return;
    }
    // Still open a while after the steps (a step failed, or a prompt stays up): cancel it.
    if (GetTickCount() - m_dwStepsAt < c_dwGraceMs)
        return;
    // Posting IDCANCEL as a click closes the dialog the way its Cancel button would.
    PostMessageA(data.hFound, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void SystemDialogDriver::ClickButton(HWND hDlg, int nID)
{
    // The message is posted, not sent, so the step returns before the dialog reacts; lParam
    // carries the control's handle as a real click would.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, nID));
}

std::string SystemDialogDriver::ControlText(HWND hDlg, int nID)
{
    char sz[512] = "";
    // Text longer than 511 characters is cut short.
    GetDlgItemTextA(hDlg, nID, sz, sizeof(sz));
    return sz;
}
