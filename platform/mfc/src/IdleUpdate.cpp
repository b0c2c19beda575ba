// Idle-time command UI: WM_IDLEUPDATECMDUI to a loop's windows, and the update of a window's child controls.
#include "WinState.h"

#include <stdio.h>

namespace
{
// The windows whose message map answers WM_IDLEUPDATECMDUI (frames, control bars), of every module of this
// process: each module links its own copy of this library, so the table lives in a block of memory all of
// them map under one name. A walk then sends to these few windows instead of enumerating every window of
// the loop's tree, which under Wine costs a server call or two per window, four times a second.
const int kIdleTargetSlots = 1022;
struct IdleRegistry
{
    volatile LONG bOverflow; // a window found no free slot: walks enumerate the windows again
    LONG nReserved;
    HWND volatile ahWnd[kIdleTargetSlots];
};

IdleRegistry* OpenIdleRegistry()
{
    char szName[64];
    sprintf(szName, "AfxIdleUpdateTargets.%lu", ::GetCurrentProcessId());
    // The mapping stays open as long as the process: it must outlive every module that maps it.
    HANDLE hMapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(IdleRegistry),
                                           szName);
    if (hMapping == NULL)
        return NULL;
    return (IdleRegistry*)::MapViewOfFile(hMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(IdleRegistry));
}

IdleRegistry* GetIdleRegistry()
{
    static IdleRegistry* s_pRegistry = OpenIdleRegistry();
    return s_pRegistry;
}

BOOL AnswersIdleUpdate(const AFX_MSGMAP* pMap)
{
    for (; pMap != NULL; pMap = pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL)
    {
        if (AfxFindMessageEntry(pMap->lpEntries, WM_IDLEUPDATECMDUI, 0, 0) != NULL)
            return TRUE;
    }
    return FALSE;
}

BOOL TakeSlot(HWND volatile* pSlot, HWND hNew, HWND hOld)
{
    return ::InterlockedCompareExchangePointer((PVOID volatile*)pSlot, (PVOID)hNew, (PVOID)hOld) == (PVOID)hOld;
}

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

void AfxIdleTargetAttached(CWnd* pWnd)
{
    IdleRegistry* pRegistry = GetIdleRegistry();
    if (pRegistry == NULL || !AnswersIdleUpdate(pWnd->GetMessageMap()))
        return;
    for (HWND volatile& hSlot : pRegistry->ahWnd)
    {
        if (TakeSlot(&hSlot, pWnd->m_hWnd, NULL))
            return;
    }
    ::InterlockedExchange(&pRegistry->bOverflow, 1);
}

void AfxIdleTargetDetached(HWND hWnd)
{
    IdleRegistry* pRegistry = GetIdleRegistry();
    if (pRegistry == NULL)
        return;
    for (HWND volatile& hSlot : pRegistry->ahWnd)
    {
        if (hSlot == hWnd && TakeSlot(&hSlot, NULL, hWnd))
            return;
    }
}

namespace
{
// Whether the walk from hWndRoot reaches the window: the root and its descendants while the root is shown,
// a shown top-level window the root owns and its descendants.
BOOL ReachedFromRoot(HWND hWnd, HWND hWndRoot, BOOL bRootVisible)
{
    if (hWnd == hWndRoot || ::IsChild(hWndRoot, hWnd))
        return bRootVisible;
    HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
    return hTop != NULL && hTop != hWndRoot && ::IsWindowVisible(hTop) && IsOwnedBy(hTop, hWndRoot);
}

// Every window of this thread and of some module's CWnd reached from the root, by enumeration: only when
// the table of targets is missing or full.
void SendIdleUpdateByEnumeration(HWND hWndRoot)
{
    // The root itself (a child window may run a loop), then the top-level windows it owns.
    if (::IsWindowVisible(hWndRoot))
        SendIdleUpdateTree(hWndRoot, TRUE, ::GetCurrentThreadId());
    IdleTargets targets = {hWndRoot, TRUE};
    ::EnumThreadWindows(::GetCurrentThreadId(), SendIdleUpdate, (LPARAM)&targets);
}
} // namespace

void AfxSendIdleUpdateCmdUI(HWND hWndRoot)
{
    if (hWndRoot == NULL || !::IsWindow(hWndRoot))
        return;
    IdleRegistry* pRegistry = GetIdleRegistry();
    if (pRegistry == NULL || pRegistry->bOverflow)
    {
        SendIdleUpdateByEnumeration(hWndRoot);
        return;
    }
    const DWORD dwThread = ::GetCurrentThreadId();
    const BOOL bRootVisible = ::IsWindowVisible(hWndRoot);
    for (HWND volatile& hSlot : pRegistry->ahWnd)
    {
        HWND hWnd = hSlot;
        if (hWnd == NULL)
            continue;
        if (!::IsWindow(hWnd))
        {
            // Destroyed without its CWnd's detach (its thread ended, say): the slot is free again.
            TakeSlot(&hSlot, NULL, hWnd);
            continue;
        }
        if (::GetWindowThreadProcessId(hWnd, NULL) == dwThread && ReachedFromRoot(hWnd, hWndRoot, bRootVisible))
            ::SendMessage(hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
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
