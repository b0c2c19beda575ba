// Message-map dispatch: window messages by handler signature, commands and notifications with routing.
#include "WinState.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // CCmdTarget's own map holds only the end marker, so every lookup in it finds nothing.
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    // The NULL base-map function makes BaseMap return NULL here, which ends the walk up the class
    // chain in OnCmdMsg and OnWndMsg.
    static const AFX_MSGMAP messageMap = {NULL, &_messageEntries[0]};
    return &messageMap;
}

// Each derived class with its own map overrides this, so lookups start at the most derived map and
// move towards the base maps.
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// The four owner-item messages share one ON_MESSAGE handler, which gets only wParam and lParam and
// so learns the message from the thread state's last sent message.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_MESSAGE(WM_COMPAREITEM, OnOwnerItemMsg)
ON_MESSAGE(WM_DELETEITEM, OnOwnerItemMsg)
ON_MESSAGE(WM_VKEYTOITEM, OnOwnerItemMsg)
ON_MESSAGE(WM_CHARTOITEM, OnOwnerItemMsg)
END_MESSAGE_MAP()

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                   UINT nID)
{
    // Scans one map from the start until the AfxSig_end marker. The first entry that matches wins,
    // so an earlier entry hides a later one whose range overlaps it.
    for (; lpEntry->nSig != AfxSig_end; lpEntry++)
    {
        // IDs match by inclusive range: an entry for 100..110 matches nID 105 and 110 but not 111.
        // Window messages are looked up with code 0 and ID 0, so their entries need a zero code
        // and a range starting at 0.
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
            nID <= lpEntry->nLastID)
            return lpEntry;
    }
    // NULL tells the caller to try the next map up the chain.
    return NULL;
}

namespace
{
// Gives the next map towards the root, or NULL once a map names no base, so that loops can stop on
// NULL.
const AFX_MSGMAP* BaseMap(const AFX_MSGMAP* pMap)
{
    return pMap->pfnGetBaseMap != NULL ? pMap->pfnGetBaseMap() : NULL;
}

// A DC wrapper on the stack for the duration of one handler call.
struct StackDC : CDC
{
    // Borrows the message's HDC as both the output and the attribute handle; the wrapper does not
    // create it.
    explicit StackDC(HDC hDC) { m_hDC = m_hAttribDC = hDC; }
    // Clears both handles before the CDC base destructor runs, so that destructor finds no handle
    // and the HDC stays with whoever sent the message.
    ~StackDC() { m_hDC = m_hAttribDC = NULL; }
};

// Casts the entry's stored member pointer back to the handler type its nSig names. An entry whose
// nSig differs from its handler's real type is called with the wrong arguments.
template <class F> inline F Fn(const AFX_MSGMAP_ENTRY* e)
{
    return AfxMsgCast<F>(e->pfn);
}

// Calls a window-message handler; the object may be gone when it returns.
LRESULT DispatchWndMsg(CCmdTarget* p, const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam, LPARAM lParam)
{
    typedef CCmdTarget T;
    // Handlers returning void leave the result at 0 unless a case sets it.
    LRESULT lResult = 0;
    // Each case unpacks wParam and lParam into the argument types its signature names. A signature
    // not listed calls nothing and returns 0.
    switch (e->nSig)
    {
    case AfxSig_v_v:
        (p->*Fn<void (T::*)()>(e))();
        break;
    case AfxSig_i_CS:
        lResult = (p->*Fn<int (T::*)(LPCREATESTRUCT)>(e))((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_v_up:
        (p->*Fn<void (T::*)(UINT_PTR)>(e))((UINT_PTR)wParam);
        break;
    // LOWORD and HIWORD are passed without sign extension here, so a high word of 0xFFFF arrives
    // as 65535.
    case AfxSig_v_u_ii:
        (p->*Fn<void (T::*)(UINT, int, int)>(e))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    // The short casts sign-extend, so a coordinate word of 0xFFF6 arrives as -10 rather than
    // 65526.
    case AfxSig_v_ii:
        (p->*Fn<void (T::*)(int, int)>(e))((short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_v_u_pr:
        (p->*Fn<void (T::*)(UINT, LPRECT)>(e))((UINT)wParam, (LPRECT)lParam);
        // The message result is TRUE whatever the handler did.
        lResult = TRUE;
        break;
    case AfxSig_v_mmi:
        (p->*Fn<void (T::*)(MINMAXINFO*)>(e))((MINMAXINFO*)lParam);
        break;
    case AfxSig_v_u_l:
        (p->*Fn<void (T::*)(UINT, LPARAM)>(e))((UINT)wParam, lParam);
        break;
    case AfxSig_b_D: {
        // The wrapper lives only inside this case's braces, so a handler must not keep the CDC*
        // after it returns.
        StackDC dc((HDC)wParam);
        lResult = (p->*Fn<BOOL (T::*)(CDC*)>(e))(&dc);
        break;
    }
    case AfxSig_hb_D_W_u: {
        StackDC dc((HDC)wParam);
        // The control type is the message's offset from WM_CTLCOLORMSGBOX: WM_CTLCOLORMSGBOX gives
        // 0 and each following WM_CTLCOLOR* message gives one more. This needs the original
        // message, which OnWndMsg passes through.
        lResult = (LRESULT)(p->*Fn<HBRUSH (T::*)(CDC*, CWnd*, UINT)>(e))(&dc, CWnd::FromHandle((HWND)lParam),
                                                                         message - WM_CTLCOLORMSGBOX);
        break;
    }
    case AfxSig_hb_D_u: {
        // For this form, lParam points to a struct carrying the HDC and the control type instead
        // of packing them into the message.
        AfxCtlColorInfo* pCtl = (AfxCtlColorInfo*)lParam;
        StackDC dc(pCtl->hDC);
        lResult = (LRESULT)(p->*Fn<HBRUSH (T::*)(CDC*, UINT)>(e))(&dc, pCtl->nCtlType);
        break;
    }
    case AfxSig_l_p:
        // CPoint splits the packed lParam into x from the low word and y from the high word.
        lResult = (p->*Fn<LRESULT (T::*)(CPoint)>(e))(CPoint(lParam));
        break;
    case AfxSig_v_u_p:
        (p->*Fn<void (T::*)(UINT, CPoint)>(e))((UINT)wParam, CPoint(lParam));
        break;
    case AfxSig_b_W_u_u:
        lResult = (p->*Fn<BOOL (T::*)(CWnd*, UINT, UINT)>(e))(CWnd::FromHandle((HWND)wParam), LOWORD(lParam),
                                                              HIWORD(lParam));
        break;
    case AfxSig_b_u_s_p:
        lResult = (p->*Fn<BOOL (T::*)(UINT, short, CPoint)>(e))(LOWORD(wParam), (short)HIWORD(wParam),
                                                                CPoint(lParam));
        break;
    case AfxSig_v_b_u:
        (p->*Fn<void (T::*)(BOOL, UINT)>(e))((BOOL)wParam, (UINT)lParam);
        break;
    case AfxSig_v_u_W_b:
        (p->*Fn<void (T::*)(UINT, CWnd*, BOOL)>(e))(LOWORD(wParam), CWnd::FromHandle((HWND)lParam),
                                                    HIWORD(wParam));
        break;
    case AfxSig_b_b:
        lResult = (p->*Fn<BOOL (T::*)(BOOL)>(e))((BOOL)wParam);
        break;
    case AfxSig_v_b:
        (p->*Fn<void (T::*)(BOOL)>(e))((BOOL)wParam);
        break;
    case AfxSig_u_v:
        lResult = (p->*Fn<UINT (T::*)()>(e))();
        break;
    case AfxSig_v_W:
        (p->*Fn<void (T::*)(CWnd*)>(e))(
            CWnd::FromHandle((HWND)(message == WM_CAPTURECHANGED ? lParam : wParam)));
        break;
    case AfxSig_v_wp:
        (p->*Fn<void (T::*)(WINDOWPOS*)>(e))((WINDOWPOS*)lParam);
        break;
    case AfxSig_v_u_u_SB:
        (p->*Fn<void (T::*)(UINT, UINT, CScrollBar*)>(e))(LOWORD(wParam), HIWORD(wParam),
                                                          (CScrollBar*)CWnd::FromHandle((HWND)lParam));
        break;
    case AfxSig_v_u_u:
        (p->*Fn<void (T::*)(UINT, UINT)>(e))(LOWORD(wParam), HIWORD(wParam));
        break;
    case AfxSig_v_u_u_u:
        (p->*Fn<void (T::*)(UINT, UINT, UINT)>(e))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_hc_v:
        lResult = (LRESULT)(p->*Fn<HCURSOR (T::*)()>(e))();
        break;
    case AfxSig_v_hd:
        (p->*Fn<void (T::*)(HDROP)>(e))((HDROP)wParam);
        break;
    case AfxSig_b_hi:
        lResult = (p->*Fn<BOOL (T::*)(HELPINFO*)>(e))((HELPINFO*)lParam);
        break;
    case AfxSig_v_i_dis:
        (p->*Fn<void (T::*)(int, LPDRAWITEMSTRUCT)>(e))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
        // Owner-draw and measure messages report TRUE after the handler runs.
        lResult = TRUE;
        break;
    case AfxSig_v_i_mis:
        (p->*Fn<void (T::*)(int, LPMEASUREITEMSTRUCT)>(e))((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
        lResult = TRUE;
        break;
    case AfxSig_v_b_ncs:
        (p->*Fn<void (T::*)(BOOL, NCCALCSIZE_PARAMS*)>(e))((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam);
        break;
    case AfxSig_v_W_p:
        (p->*Fn<void (T::*)(CWnd*, CPoint)>(e))(CWnd::FromHandle((HWND)wParam), CPoint(lParam));
        break;
    case AfxSig_l_w_l:
        lResult = (p->*Fn<LRESULT (T::*)(WPARAM, LPARAM)>(e))(wParam, lParam);
        break;
    case AfxSig_i_W_u_u:
        lResult = (p->*Fn<int (T::*)(CWnd*, UINT, UINT)>(e))(CWnd::FromHandle((HWND)wParam), LOWORD(lParam),
                                                             HIWORD(lParam));
        break;
    default:
        break;
    }
    return lResult;
}

// Calls a command or notification handler; FALSE when the handler declined it.
BOOL DispatchCmdMsg(CCmdTarget* p, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* e, void* pExtra)
{
    typedef CCmdTarget T;
    (void)nCode;
    // pExtra is read as an AFX_NOTIFY only by the notify signatures; the update signature reads it
    // as a CCmdUI, and the others ignore it.
    AFX_NOTIFY* pNotify = (AFX_NOTIFY*)pExtra;
    switch (e->nSig)
    {
    case AfxSigCmd_v:
        (p->*Fn<void (T::*)()>(e))();
        return TRUE;
    case AfxSigCmd_b:
        // The handler's own BOOL decides whether the command counts as handled.
        return (p->*Fn<BOOL (T::*)()>(e))();
    // One range entry covers several IDs, so the handler is told which ID fired.
    case AfxSigCmd_RANGE:
        (p->*Fn<void (T::*)(UINT)>(e))(nID);
        return TRUE;
    case AfxSigCmdUI: {
        CCmdUI* pCmdUI = (CCmdUI*)pExtra;
        // The flag is cleared before the call so that only this handler can set it. If it sets the
        // flag, the result is FALSE and routing goes on to the next target.
        pCmdUI->m_bContinueRouting = FALSE;
        (p->*Fn<void (T::*)(CCmdUI*)>(e))(pCmdUI);
        BOOL bResult = !pCmdUI->m_bContinueRouting;
        // Cleared again afterwards so the flag does not carry over into the next target's handler.
        pCmdUI->m_bContinueRouting = FALSE;
        return bResult;
    }
    case AfxSigNotify_v:
        (p->*Fn<void (T::*)(NMHDR*, LRESULT*)>(e))(pNotify->pNMHDR, pNotify->pResult);
        return TRUE;
    case AfxSigNotify_b:
        return (p->*Fn<BOOL (T::*)(NMHDR*, LRESULT*)>(e))(pNotify->pNMHDR, pNotify->pResult);
    case AfxSigNotify_RANGE:
        (p->*Fn<void (T::*)(UINT, NMHDR*, LRESULT*)>(e))(nID, pNotify->pNMHDR, pNotify->pResult);
        return TRUE;
    case AfxSigNotify_EX:
        return (p->*Fn<BOOL (T::*)(UINT, NMHDR*, LRESULT*)>(e))(nID, pNotify->pNMHDR, pNotify->pResult);
    default:
        // An unknown signature counts as not handled.
        return FALSE;
    }
}

// Answers "is this command enabled?" before a menu or accelerator command is routed.
class CTestCmdUI : public CCmdUI
{
public:
    // Starts enabled, so a command that no update handler disables is still routed.
    CTestCmdUI() { m_bEnabled = TRUE; }
    // Records the state only; there is no menu item or control to change.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Check, radio and text calls are accepted and ignored, because only the enabled state is
    // asked for.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL m_bEnabled;
};
} // namespace

// Walks from the most derived map towards the base and stops at the first entry matching message,
// code and ID. With pHandlerInfo it only reports the target and handler without calling them.
// FALSE means no map has an entry.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message (WM_COMMAND, WM_NOTIFY or a reflected one) travels in the high word of the code.
    UINT nMsg = 0;
    UINT nCodeLookup = (UINT)nCode;
    // CN_UPDATE_COMMAND_UI is looked up whole. Other codes are split: MAKELONG(code, WM_NOTIFY)
    // gives nMsg WM_NOTIFY and the code in the low word.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI)
    {
        nMsg = HIWORD(nCode);
        nCodeLookup = LOWORD(nCode);
    }
    // A code with a zero high word, like a control notification from OnCommand, is looked up under
    // WM_COMMAND.
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL; pMap = BaseMap(pMap))
    {
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(pMap->lpEntries, nMsg, nCodeLookup, nID);
        if (e != NULL)
        {
            if (pHandlerInfo != NULL)
            {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pmf = e->pfn;
                // Found counts as TRUE even though nothing is called; DoUpdate uses this to ask
                // whether a command has a handler.
                return TRUE;
            }
            // The handler gets the low-word code, not the packed value.
            return DispatchCmdMsg(this, nID, (int)nCodeLookup, e, pExtra);
        }
    }
    return FALSE;
}

// Sends WM_COMMAND and WM_NOTIFY through command routing and looks up any other message with code
// 0 and ID 0. On FALSE, *pResult is left as it was.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled WM_COMMAND reports 1.
        lResult = 1;
    }
    else if (message == WM_NOTIFY)
    {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        // A notification without a header or a sender is not routed and counts as not handled.
        if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    }
    else
    {
        // Every WM_CTLCOLOR* message goes to the one WM_CTLCOLOR entry.
        UINT nLookup = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
        const AFX_MSGMAP_ENTRY* e = NULL;
        // The loop stops at the first map with an entry, so a derived class's entry hides the base
        // class's entry.
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL && e == NULL; pMap = BaseMap(pMap))
            e = AfxFindMessageEntry(pMap->lpEntries, nLookup, 0, 0);
        if (e == NULL)
            return FALSE;
        // The original message is passed, not nLookup, so the CTLCOLOR case can work out the
        // control type.
        lResult = DispatchWndMsg(this, e, message, wParam, lParam);
    }
    // pResult is optional; a NULL one just drops the result.
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The ID is in the low word of wParam, the notification code in the high word, and the
    // control's window in lParam.
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // A NULL control window marks a menu or accelerator command.
    if (hWndCtrl == NULL)
    {
        // A menu or accelerator command: a handler that disables it makes it do nothing.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // Runs the update handler on a probe that only records Enable; with no update handler the
        // command stays enabled.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, NULL);
        // A disabled command returns TRUE, so it counts as handled and goes no further.
        if (!state.m_bEnabled)
            return TRUE;
        // Menu and accelerator commands are routed as CN_COMMAND whatever the high word of wParam
        // held.
        nCode = CN_COMMAND;
    }
    else
    {
        // A control notification: dropped while UpdateData runs, offered to the control itself first.
        if (AfxGetWinThreadState()->hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // When the control takes the reflected message, the parent's own handlers never see it.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)wParam;
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // The ID comes from the sender's window, not from wParam.
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    int nCode = (int)pNMHDR->code;
    if (AfxGetWinThreadState()->hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    // The reflection gets pResult so the control can set the notification's result.
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    // WM_NOTIFY in the high word makes OnCmdMsg look up notify entries, and the stack AFX_NOTIFY
    // is valid only for this call.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, NULL);
}

LRESULT CWnd::OnOwnerItemMsg(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // One handler serves four messages, so the message is taken from the last sent message, not
    // from the arguments.
    UINT message = AfxGetWinThreadState()->lastSentMsg.message;
    HWND hWndChild;
    if (message == WM_COMPAREITEM)
        hWndChild = ((LPCOMPAREITEMSTRUCT)lParam)->hwndItem;
    else if (message == WM_DELETEITEM)
        hWndChild = ((LPDELETEITEMSTRUCT)lParam)->hwndItem;
    else
        hWndChild = (HWND)lParam;
    // The child window comes from the struct for compare and delete, and straight from lParam for
    // the key-to-item messages.
    LRESULT lResult = 0;
    if (ReflectLastMsg(hWndChild, &lResult))
        return lResult;
    // Not taken by the child, so the message gets its default processing.
    return Default();
}

/////////////////////////////////////////////////////////////////////////////
// CCmdUI

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(NULL), m_pSubMenu(NULL), m_pOther(NULL), m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE), m_nIndexMax(0), m_pParentMenu(NULL)
{
}

// For a menu, this sets the item at m_nIndex by position unless the item is a submenu. For a
// window, it acts only when the state changes; the ! on both sides compares truth values, so any
// nonzero BOOL counts as on. m_bEnableChanged is set in every case, so DoUpdate knows a handler
// called Enable.
void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != NULL)
    {
        if (m_pSubMenu == NULL)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    else if (m_pOther != NULL && !bOn != !::IsWindowEnabled(m_pOther->m_hWnd))
    {
        // Only a change is made: the idle updates set every control a few times a second, and under Wine
        // each focus query and each EnableWindow is a server call even when nothing changes.
        // Moving the focus off a control that is being disabled keeps the keyboard working.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
        {
            // WM_NEXTDLGCTL with wParam 0 and lParam FALSE asks the parent dialog to move the
            // focus to its next control.
            CWnd* pParent = m_pOther->GetParent();
            if (pParent != NULL)
                pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

// A menu item gets checked for any nonzero nCheck. A control gets nCheck unchanged, but only when
// its dialog code marks it as a button.
void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != NULL)
    {
        if (m_pSubMenu == NULL)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    else if (m_pOther != NULL && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, nCheck);
}

void CCmdUI::SetRadio(BOOL bOn)
{
    // A radio mark is shown as a plain check.
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu != NULL)
    {
        if (m_pSubMenu == NULL)
        {
            UINT nState =
                m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
        }
    }
    else if (m_pOther != NULL)
        m_pOther->SetWindowText(lpszText);
}

// Clears the change flag and runs the update handler. When asked, and no update handler called
// Enable, it probes for a CN_COMMAND handler without calling it and disables the item if none
// exists. Returns the update routing result.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, NULL);
    if (bDisableIfNoHndler && !m_bEnableChanged)
    {
        // A non-NULL info makes OnCmdMsg only report whether a handler exists, so the command
        // itself never runs.
        AFX_CMDHANDLERINFO info = {NULL, NULL};
        if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info))
            Enable(FALSE);
    }
    return bResult;
}
