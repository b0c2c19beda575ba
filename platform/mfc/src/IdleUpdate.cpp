// Idle-time command UI: WM_IDLEUPDATECMDUI to a loop's windows, and the update of a window's child controls.
#include "WinState.h"

namespace
{
struct IdleTargets
{
    HWND hWndRoot;
    BOOL bDisableIfNoHndler;
};

// The window and everything it owns or contains (owned popups too: modeless dialogs of the loop's window).
BOOL IsOwnedBy(HWND hWnd, HWND hWndRoot)
{
    for (HWND h = hWnd; h != NULL; h = ::GetWindow(h, GW_OWNER))
    {
        if (h == hWndRoot)
            return TRUE;
    }
    return FALSE;
}

// Whether a CWnd owns the window: this module's map first, the property of any module only for the rest.
BOOL IsPermanent(HWND hWnd)
{
    return CWnd::FromHandlePermanent(hWnd) != NULL || AfxIsPermanentOfAnyModule(hWnd);
}

struct TreeWalk
{
    WPARAM wParam;
    DWORD dwThread;
};

BOOL CALLBACK SendIdleUpdateChild(HWND hWnd, LPARAM lParam)
{
    const TreeWalk* pWalk = (const TreeWalk*)lParam;
    if (::GetWindowThreadProcessId(hWnd, NULL) == pWalk->dwThread && IsPermanent(hWnd))
        ::SendMessage(hWnd, WM_IDLEUPDATECMDUI, pWalk->wParam, 0);
    return TRUE;
}

// The window (when a CWnd of some module owns it) and its descendants of this thread: a child window of
// another thread (a media engine's) is never waited for. One enumeration lists the descendants.
void SendIdleUpdateTree(HWND hWnd, WPARAM wParam, DWORD dwThread)
{
    if (IsPermanent(hWnd))
        ::SendMessage(hWnd, WM_IDLEUPDATECMDUI, wParam, 0);
    TreeWalk walk = {wParam, dwThread};
    ::EnumChildWindows(hWnd, SendIdleUpdateChild, (LPARAM)&walk);
}

BOOL CALLBACK SendIdleUpdate(HWND hWnd, LPARAM lParam)
{
    IdleTargets* pTargets = (IdleTargets*)lParam;
    if (hWnd != pTargets->hWndRoot && ::IsWindowVisible(hWnd) && IsOwnedBy(hWnd, pTargets->hWndRoot))
        SendIdleUpdateTree(hWnd, (WPARAM)pTargets->bDisableIfNoHndler, ::GetCurrentThreadId());
    return TRUE;
}
} // namespace

void AfxSendIdleUpdateCmdUI(HWND hWndRoot)
{
    if (hWndRoot == NULL || !::IsWindow(hWndRoot))
        return;
    // The root itself (a child window may run a loop), then the top-level windows it owns.
    if (::IsWindowVisible(hWndRoot))
        SendIdleUpdateTree(hWndRoot, TRUE, ::GetCurrentThreadId());
    IdleTargets targets = {hWndRoot, TRUE};
    ::EnumThreadWindows(::GetCurrentThreadId(), SendIdleUpdate, (LPARAM)&targets);
}

void AfxIdleUpdateCmdUI(HWND hWndRoot)
{
    AfxWinThreadState* pState = AfxGetWinThreadState();
    const DWORD dwNow = ::GetTickCount();
    const DWORD dwSince = dwNow - pState->dwLastIdleUpdate;
    if (!pState->bIdleUpdateNow && pState->dwLastIdleUpdate != 0 && dwSince < AFX_TIMER_IDLE_UPDATE_MS)
    {
        // Only timers ran since the last walk: a thread timer brings the walk when the time is up.
        if (pState->nIdleUpdateTimer == 0)
            pState->nIdleUpdateTimer = ::SetTimer(NULL, 0, AFX_TIMER_IDLE_UPDATE_MS - dwSince, NULL);
        return;
    }
    if (pState->nIdleUpdateTimer != 0)
    {
        ::KillTimer(NULL, pState->nIdleUpdateTimer);
        pState->nIdleUpdateTimer = 0;
    }
    pState->bIdleUpdateNow = FALSE;
    pState->dwLastIdleUpdate = dwNow != 0 ? dwNow : 1;
    AfxSendIdleUpdateCmdUI(hWndRoot);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    CWnd wndTemp;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        wndTemp.m_hWnd = hChild;
        state.m_pOther = &wndTemp;
        state.m_nID = (UINT)(WORD)::GetDlgCtrlID(hChild);
        state.m_nIndex = 0;
        // Only push buttons are disabled for want of a handler: check boxes, radio buttons, group boxes and
        // other controls keep their state.
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable)
        {
            if (!(::SendMessage(hChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
                bDisable = FALSE;
            else
            {
                UINT nType = (UINT)(::GetWindowLong(hChild, GWL_STYLE) & BS_TYPEMASK);
                if (nType == BS_AUTOCHECKBOX || nType == BS_AUTO3STATE || nType == BS_GROUPBOX ||
                    nType == BS_AUTORADIOBUTTON || nType == BS_CHECKBOX || nType == BS_3STATE ||
                    nType == BS_RADIOBUTTON)
                    bDisable = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisable);
    }
    wndTemp.m_hWnd = NULL;
}
