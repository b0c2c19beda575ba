// Tips of windows (EnableToolTips): the loops hand each mouse message to the nearest window with tips at
// or above its target, which asks OnToolHitTest for the tool under the mouse and keeps the thread's tip
// control holding that one tool. The tip control asks the tool's window for the text (TTN_NEEDTEXT).
#include "WinState.h"

#include <afxcmn.h>

namespace
{
// Set on a window whose tips are enabled; names the filter of the module whose CWnd owns the window, so
// that the loop of another module (the program's, for a DLL's window) reaches it.
const char c_szToolTipsProp[] = "AfxToolTips";
typedef void (*PFN_TOOLTIPFILTER)(HWND, MSG*);

void ModuleFilterToolTips(HWND hWnd, MSG* pMsg)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != NULL)
        pWnd->FilterToolTipMessage(pMsg);
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsKeyDown(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

// The thread's tip control of this module; it forgets itself when its window goes (with its owner).
class CThreadToolTip : public CToolTipCtrl
{
protected:
    void PostNcDestroy() override
    {
        AfxWinThreadState* pState = AfxGetWinThreadState();
        if (pState->pToolTip == this)
        {
            pState->pToolTip = NULL;
            pState->bToolActive = FALSE;
        }
        delete this;
    }
};

CToolTipCtrl* ThreadToolTip(CWnd* pOwner)
{
    AfxWinThreadState* pState = AfxGetWinThreadState();
    if (pState->pToolTip != NULL && pState->pToolTip->m_hWnd != NULL)
        return pState->pToolTip;
    CThreadToolTip* pTip = new CThreadToolTip;
    // Owned by the top-level window of the first window that needs it; shown even when that is inactive.
    if (!pTip->Create(pOwner->GetTopLevelParent(), TTS_ALWAYSTIP))
    {
        delete pTip;
        return NULL;
    }
    pState->pToolTip = pTip;
    pState->bToolActive = FALSE;
    return pTip;
}

void FillOldTool(const AfxWinThreadState* pState, TOOLINFO& ti)
{
    memset(&ti, 0, sizeof ti);
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = pState->hWndLastTool;
    ti.uId = pState->uLastToolId;
    ti.uFlags = pState->uLastToolFlags;
}

void RemoveLastTool(AfxWinThreadState* pState)
{
    if (!pState->bToolActive || pState->pToolTip == NULL || pState->pToolTip->m_hWnd == NULL)
    {
        pState->bToolActive = FALSE;
        return;
    }
    TOOLINFO ti;
    FillOldTool(pState, ti);
    ::SendMessage(pState->pToolTip->m_hWnd, TTM_DELTOOLA, 0, (LPARAM)&ti);
    pState->bToolActive = FALSE;
}
} // namespace

void AfxRelayToolTipMessage(MSG* pMsg)
{
    if (pMsg->hwnd == NULL || (!IsMouseMessage(pMsg->message) && !IsKeyDown(pMsg->message)))
        return;
    // The nearest window with tips at or above the target, of whichever module.
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        PFN_TOOLTIPFILTER pfn = (PFN_TOOLTIPFILTER)(UINT_PTR)::GetPropA(hWnd, c_szToolTipsProp);
        if (pfn != NULL)
        {
            pfn(hWnd, pMsg);
            return;
        }
        if (!(::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
            return;
    }
}

void AfxToolTipsAttach(CWnd* pWnd)
{
    if (pWnd->m_nFlags & WF_TOOLTIPS)
        ::SetPropA(pWnd->m_hWnd, c_szToolTipsProp, (HANDLE)(UINT_PTR)ModuleFilterToolTips);
}

void AfxToolTipsDetach(CWnd* pWnd)
{
    if ((PFN_TOOLTIPFILTER)(UINT_PTR)::GetPropA(pWnd->m_hWnd, c_szToolTipsProp) == ModuleFilterToolTips)
        ::RemovePropA(pWnd->m_hWnd, c_szToolTipsProp);
    AfxWinThreadState* pState = AfxGetWinThreadState();
    if (pState->bToolActive && (pState->hWndLastTool == pWnd->m_hWnd || ::IsChild(pWnd->m_hWnd, pState->hWndLastTool)))
        RemoveLastTool(pState);
}

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (bEnable)
    {
        m_nFlags |= WF_TOOLTIPS;
        if (m_hWnd != NULL)
            AfxToolTipsAttach(this);
    }
    else
    {
        if (m_hWnd != NULL)
            AfxToolTipsDetach(this);
        m_nFlags &= ~WF_TOOLTIPS;
    }
    return TRUE;
}

void PASCAL CWnd::CancelToolTips(BOOL bKeys)
{
    (void)bKeys;
    AfxWinThreadState* pState = AfxGetWinThreadState();
    if (pState->pToolTip != NULL && pState->pToolTip->m_hWnd != NULL)
        ::SendMessage(pState->pToolTip->m_hWnd, TTM_POP, 0, 0);
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // The topmost visible child whose rectangle holds the point.
    HWND hWndChild = NULL;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(hChild))
            continue;
        RECT rect;
        ::GetWindowRect(hChild, &rect);
        ::MapWindowPoints(NULL, m_hWnd, (POINT*)&rect, 2);
        if (::PtInRect(&rect, point))
        {
            hWndChild = hChild;
            break;
        }
    }
    if (hWndChild == NULL)
        return -1;
    int nID = ::GetDlgCtrlID(hWndChild);
    if (nID == 0 || (WORD)nID == 0xFFFF)
        return -1;
    if (pTI != NULL)
    {
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)hWndChild;
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return nID;
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    if (!(m_nFlags & WF_TOOLTIPS) || m_hWnd == NULL)
        return;
    AfxWinThreadState* pState = AfxGetWinThreadState();
    if (IsKeyDown(pMsg->message))
    {
        // A key hides the tip.
        CancelToolTips(TRUE);
        return;
    }
    if (!IsMouseMessage(pMsg->message))
        return;
    CToolTipCtrl* pTip = ThreadToolTip(this);
    if (pTip == NULL)
        return;

    CPoint point(pMsg->pt);
    ::ScreenToClient(m_hWnd, &point);
    TOOLINFO ti;
    memset(&ti, 0, sizeof ti);
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    INT_PTR nHit = OnToolHitTest(point, &ti);
    if (nHit == -1)
    {
        RemoveLastTool(pState);
        return;
    }
    if (!pState->bToolActive || nHit != pState->nLastHit || ti.hwnd != pState->hWndLastTool ||
        ti.uId != pState->uLastToolId)
    {
        RemoveLastTool(pState);
        // The tip control only sees the messages relayed to it.
        ti.uFlags &= ~(TTF_SUBCLASS | TTF_TRACK | TTF_ABSOLUTE);
        if (ti.lpszText == NULL)
            ti.lpszText = LPSTR_TEXTCALLBACKA;
        ti.hinst = AfxGetResourceHandle();
        if (!::SendMessage(pTip->m_hWnd, TTM_ADDTOOLA, 0, (LPARAM)&ti))
            return;
        ::SendMessage(pTip->m_hWnd, TTM_ACTIVATE, TRUE, 0);
        pState->bToolActive = TRUE;
        pState->nLastHit = nHit;
        pState->hWndLastTool = ti.hwnd;
        pState->uLastToolId = ti.uId;
        pState->uLastToolFlags = ti.uFlags;
    }
    // Relayed as a message to the tool's own window in its coordinates, which is how the tip control finds
    // the tool (a static child passes its mouse messages to its parent).
    MSG msg = *pMsg;
    HWND hWndTool = (ti.uFlags & TTF_IDISHWND) ? (HWND)ti.uId : ti.hwnd;
    POINT pt = pMsg->pt;
    ::ScreenToClient(hWndTool, &pt);
    msg.hwnd = hWndTool;
    msg.lParam = MAKELPARAM(pt.x, pt.y);
    if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)
        msg.message = msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    ::SendMessage(pTip->m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)&msg);
}
