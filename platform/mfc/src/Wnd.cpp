// CWnd: handle map, subclassing, creation and destruction, AfxWndProc, default handlers and helpers.
#include "WinState.h"

#include <stdio.h>

// Connects window handles to CWnd objects and routes each window's messages through its object.
// Attach enters the object in the permanent handle map and sets a window property that names this
// module's translator. FromHandle falls back to wrappers built through the temp map. Creation
// hooks the object just before CreateWindowEx, and subclassing swaps in AfxWndProc. AfxWndProc
// records the current message in the thread state, so Default, reflection and the handlers can
// read it again. OnNcDestroy restores the saved procedure and detaches before PostNcDestroy, and
// RunModalLoop pumps messages with idle work while using a modal record in case a handler deletes
// the object.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These wrap the special insert-after values so they can be passed where a CWnd* is expected; the
// destructor skips them through IsPlaceholder, so DestroyWindow is never called on them.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace
{
// Placeholders that stand for special insert-after values, never real windows.
bool IsPlaceholder(HWND h)
{
    return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

// Builds the wrapper FromHandle returns for a window that has no permanent object. WF_TEMPORARY
// makes the destructor return at once, so deleting the wrapper never destroys the window or
// touches modal records.
CObject* NewTempWnd(HANDLE h)
{
    CWnd* p = new CWnd;
    p->m_hWnd = (HWND)h;
    p->m_nFlags |= WF_TEMPORARY;
    return p;
}

// Release callback for the temp map: it clears the wrapper's handle so the object no longer refers
// to the window.
void ForgetTempWnd(CObject* p)
{
    ((CWnd*)p)->m_hWnd = NULL;
}

// Windows of other modules (the suite's DLLs link their own copy of this library) are offered
// PreTranslateMessage through this property, which names the module's translator.
const char c_szPreTranslateProp[] = "AfxPreTranslate";
typedef BOOL (*PFN_PRETRANSLATE)(HWND, MSG*);

// Stored in the property of every attached window. It finds this module's permanent object for the
// window and runs its PreTranslateMessage, and it answers FALSE when this module has no object for
// the window.
BOOL ModulePreTranslate(HWND hWnd, MSG* pMsg)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return pWnd != NULL && pWnd->PreTranslateMessage(pMsg);
}
} // namespace

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}

// Wraps a handle without entering it in the map or attaching it; the static placeholders use this
// form, and m_pfnSuper stays NULL.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}

CWnd::~CWnd()
{
    // Temporary wrappers own nothing, so their window, their map entry and the modal records are
    // all left alone.
    if (m_nFlags & WF_TEMPORARY)
        return;
    // A modal loop of this object (it deletes itself in a handler) must not read it afterwards.
    AfxMarkModalRecordsDeleted(this);
    // Detached objects and placeholder objects have no real window to destroy.
    if (m_hWnd == NULL || IsPlaceholder(m_hWnd))
        return;
    // The object goes before its window: destroy the window now (its handlers run as a plain CWnd).
    HWND hWnd = m_hWnd;
    // The cleanup runs only when DestroyWindow failed and the object still holds the same handle;
    // handlers that already detached the object leave nothing more to do.
    if (!::DestroyWindow(hWnd) && m_hWnd == hWnd)
    {
        // Another thread's window cannot be destroyed here: at least stop it from reaching this object.
        if (m_pfnSuper != NULL && (WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == AfxWndProc)
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        // Dropping the map entry and the property means AfxWndProc's lookup no longer finds this
        // object for the window.
        Detach();
    }
}

// A NULL handle gives NULL. A window with a permanent object gives that object, and any other
// window gets a wrapper from the temp map made by NewTempWnd.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != NULL)
        return pWnd;
    return (CWnd*)AfxLookupTemp(afxMapWnd, hWnd, NewTempWnd, ForgetTempWnd);
}

// Looks only at objects entered by Attach and never creates one, so NULL means no object of this
// module owns the window.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    return (CWnd*)AfxLookupPermanent(afxMapWnd, hWnd);
}

// Refuses a NULL handle and refuses an object that already holds a window. The property marks the
// window as belonging to some module, which AfxIsPermanentOfAnyModule and the pre-translate walks
// of other modules read.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == NULL || m_hWnd != NULL)
        return FALSE;
    AfxSetPermanent(afxMapWnd, hWndNew, this);
    m_hWnd = hWndNew;
    SetPropA(hWndNew, c_szPreTranslateProp, (HANDLE)(UINT_PTR)ModulePreTranslate);
    AfxToolTipsAttach(this);
    AfxIdleTargetAttached(this);
    return TRUE;
}

// Only the object the map records for this handle undoes the map, tool tip, idle and property
// work; a wrapper that merely holds the same handle just clears its own m_hWnd. The property is
// removed only while it still names this module's translator, so another module's mark stays.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL)
    {
        if (FromHandlePermanent(hWnd) == this)
        {
            AfxRemovePermanent(afxMapWnd, hWnd);
            AfxToolTipsDetach(this);
            AfxIdleTargetDetached(hWnd);
            if ((PFN_PRETRANSLATE)(UINT_PTR)GetPropA(hWnd, c_szPreTranslateProp) == ModulePreTranslate)
                RemovePropA(hWnd, c_szPreTranslateProp);
        }
        m_hWnd = NULL;
    }
    return hWnd;
}

// Fails for a dead window, for a window this module already has an object for, or when Attach
// refuses. PreSubclassWindow sees m_hWnd set while messages still go to the old procedure. The old
// procedure is kept only if it is not AfxWndProc, so DefWindowProc never calls back into
// AfxWndProc.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) != NULL || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = (WNDPROC)SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (pfnOld != AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

// A missing control gives FALSE and leaves the object untouched.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

// Puts the saved procedure back before detaching. When no procedure was saved, only the detach
// happens, and AfxWndProc then answers this handle with DefWindowProcA because the handle is no
// longer mapped.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper != NULL)
    {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = NULL;
    }
    return Detach();
}

void CWnd::PreSubclassWindow() {}

// Supplies the default class when the caller gave none; overrides may change any field of cs or
// return FALSE to cancel the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxDefaultWndClass();
    return TRUE;
}

// Child-only form: WS_CHILD is always added, the id goes in the menu slot and the context travels
// as the creation parameter.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The rectangle becomes position and size; for example rect (10, 20, 110, 70) gives x 10, y
    // 20, width 100 and height 50.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object that already holds a window cannot create another.
    if (m_hWnd != NULL)
        return FALSE;
    AfxInitControls();
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    // The instance is filled in before PreCreateWindow so overrides can change it along with the
    // other fields.
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A cancelled creation still calls PostNcDestroy, so an object that frees itself there is
    // freed even though no window ever existed.
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    // The hook is set right before CreateWindowEx so the new window's first messages can reach
    // this object; AfxUnhookWindowCreate then reports whether they did.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // the window never reached this object
    return hWnd != NULL;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    // A permanent object is detached (and may be deleted) by WM_NCDESTROY: do not touch it afterwards.
    BOOL bPermanent = FromHandlePermanent(m_hWnd) == this;
    HWND hWnd = m_hWnd;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A non-permanent object gets no WM_NCDESTROY cleanup, so it detaches itself once the window
    // is really gone.
    if (!bPermanent && m_hWnd == hWnd && !::IsWindow(hWnd))
        Detach();
    return bResult;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy()
{
    // The main window of a thread ends its message loop; only the program's own, though: a DLL's
    // application object shares the host's thread, and its main window must not end the host.
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
    {
        if (pThread->m_pMainWnd == this)
        {
            if (AfxGetInstanceHandle() == ::GetModuleHandleA(NULL))
                AfxPostQuitMessage(0);
            pThread->m_pMainWnd = NULL;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    CWinApp* pApp = AfxGetApp();
    // The application object can be a different object from the current thread, so its main window
    // pointer is cleared separately.
    if (pApp != NULL && pApp != pThread && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = NULL;

    // The procedure is read before Default so the check below can see whether the default handling
    // replaced it. The saved procedure is restored only when nothing changed it in the meantime.
    WNDPROC pfnWndProc = (WNDPROC)GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
    Default();
    if ((WNDPROC)GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == pfnWndProc && m_pfnSuper != NULL)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    // Detaching before PostNcDestroy leaves m_hWnd NULL and the map free of this object, whatever
    // PostNcDestroy then does.
    Detach();
    PostNcDestroy(); // may delete this
}

/////////////////////////////////////////////////////////////////////////////
// Window procedure

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The map entry must still match the object's own handle. Unmapped windows, and objects
    // holding another handle, get plain default handling.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);

    AfxWinThreadState* pState = AfxGetWinThreadState();
    // Handlers can send messages that re-enter this procedure. The outer message is therefore
    // saved and restored at the end, because Default and reflection read lastSentMsg for the
    // message currently being handled.
    MSG oldState = pState->lastSentMsg;
    pState->lastSentMsg.hwnd = hWnd;
    pState->lastSentMsg.message = nMsg;
    pState->lastSentMsg.wParam = wParam;
    pState->lastSentMsg.lParam = lParam;

    // A dialog that did not move itself while initialising is centred over its disabled owner (modal).
    RECT rectOld = {};
    DWORD dwStyleOld = 0;
    // Position and style are recorded before the handler runs so the check below can tell whether
    // WM_INITDIALOG moved or showed the dialog.
    BOOL bInitDialog = nMsg == WM_INITDIALOG;
    if (bInitDialog)
    {
        ::GetWindowRect(hWnd, &rectOld);
        dwStyleOld = (DWORD)GetWindowLong(hWnd, GWL_STYLE);
    }

    LRESULT lResult = 0;
    // Exceptions are reported and deleted here so they never unwind through the system's dispatch;
    // the message then answers 0.
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (CException* e)
    {
        // The buffer starts empty so the trace always has a terminated string to print.
        char sz[256] = "";
        e->GetErrorMessage(sz, sizeof sz);
        AfxTrace("Exception in the handler of message 0x%04X: %s\n", nMsg, sz);
        e->Delete();
    }

    // IsWindow covers a dialog that destroyed itself in its handler. A window that was already
    // visible, or that is a child, is never centred.
    if (bInitDialog && ::IsWindow(hWnd) && !(dwStyleOld & (WS_VISIBLE | WS_CHILD)))
    {
        RECT rect;
        ::GetWindowRect(hWnd, &rect);
        HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
        // Looked up again instead of reusing pWnd because the handler may have deleted or detached
        // that object.
        CWnd* pDlg = CWnd::FromHandlePermanent(hWnd);
        // An enabled owner means the dialog is not modal, so it stays where it is; CheckAutoCenter
        // lets the dialog class refuse as well.
        if (rect.left == rectOld.left && rect.top == rectOld.top &&
            !(GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) &&
            (hOwner == NULL || !::IsWindowEnabled(hOwner)) && pDlg != NULL && pDlg->CheckAutoCenter())
            pDlg->CenterWindow();
    }

    pState->lastSentMsg = oldState;
    return lResult;
}

// Messages that OnWndMsg does not handle go to DefWindowProc, which uses the saved procedure of a
// subclassed window.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

// Re-sends the message AfxWndProc recorded for this thread, so it is meaningful only inside a
// handler called from there; the handler's own arguments play no part.
LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetWinThreadState()->lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

/////////////////////////////////////////////////////////////////////////////
// Reflection of notifications to the control that sent them

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Gives the child's own object the first claim on the message its parent is handling; FALSE
    // when the child has no permanent object or declines.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != NULL && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxGetWinThreadState()->lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// Controls override this; the base version only reflects the message.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// The messages listed are handed to the child's own message map under WM_REFLECT_BASE plus the
// message id.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        // Reflected as WM_REFLECT_BASE + WM_COMMAND with the notification code.
        int nCode = HIWORD(wParam);
        // Only command entries are searched. The notification code goes in the low word and the
        // reflected message in the high word, so entries match on both, and a handled command
        // returns 1.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL))
        {
            if (pResult != NULL)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        AFX_NOTIFY notify;
        notify.pResult = pResult;
        notify.pNMHDR = pNMHDR;
        // The entry receives the header and the caller's result pointer through AFX_NOTIFY, so it
        // can set the value WM_NOTIFY returns.
        return CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    default:
        // The colour messages form one contiguous range, and the offset gives the kind of control;
        // for example, WM_CTLCOLOREDIT minus WM_CTLCOLORMSGBOX is 1.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        {
            // A NULL brush from the control means it leaves the colours to its parent.
            AfxCtlColorInfo ctl = {(HDC)wParam, message - WM_CTLCOLORMSGBOX};
            LRESULT lResult = 0;
            BOOL bResult = OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, &lResult);
            if (lResult == 0)
                return FALSE;
            if (pResult != NULL)
                *pResult = lResult;
            return bResult;
        }
        return FALSE;
    }
}

// The control's reflected handler gets the first chance to choose the brush; otherwise Default
// handles the original message.
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    (void)pDC, (void)nCtlColor;
    LRESULT lResult;
    if (pWnd != NULL && pWnd->SendChildNotifyLastMsg(&lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)nSBCode, (void)nPos;
    // Only scroll bar controls are reflected. A window's own scroll bars come with a NULL
    // pScrollBar and go to Default.
    if (pScrollBar != NULL && ReflectLastMsg(pScrollBar->GetSafeHwnd()))
        return;
    Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)nSBCode, (void)nPos;
    if (pScrollBar != NULL && ReflectLastMsg(pScrollBar->GetSafeHwnd()))
        return;
    Default();
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    (void)nIDCtl;
    // An owner-drawn menu item carries the menu handle in hwndItem, so the menu's own object draws
    // it; a menu without a permanent object falls through to Default.
    if (lpDrawItemStruct->CtlType == ODT_MENU)
    {
        CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpDrawItemStruct->hwndItem);
        if (pMenu != NULL)
        {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    }
    else if (ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

namespace
{
// The popup (or one of its submenus) of the menu being tracked that holds a command id. An item that opens
// a submenu is measured with the submenu's handle as its id: it belongs to the menu that holds it.
CMenu* FindPopupMenuFromID(HMENU hMenu, UINT nID)
{
    if (hMenu == NULL)
        return NULL;
    // An invalid menu reports -1 items, so the loop does nothing and NULL comes back.
    int nCount = GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++)
    {
        HMENU hSub = GetSubMenu(hMenu, i);
        if (hSub != NULL)
        {
            // An item that opens submenu S, measured with S's handle as its itemID, returns the
            // menu holding that item before S itself is searched.
            if ((UINT)(UINT_PTR)hSub == nID)
                return CMenu::FromHandlePermanent(hMenu);
            CMenu* p = FindPopupMenuFromID(hSub, nID);
            if (p != NULL)
                return p;
        }
        else if (GetMenuItemID(hMenu, i) == nID)
            return CMenu::FromHandlePermanent(hMenu);
    }
    return NULL;
}
} // namespace

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU)
    {
        // While a popup is being tracked, its menu is searched; otherwise the window's menu bar is
        // searched.
        HMENU hTracking = AfxGetWinThreadState()->hTrackingMenu;
        CMenu* pMenu = FindPopupMenuFromID(hTracking != NULL ? hTracking : ::GetMenu(m_hWnd),
                                           lpMeasureItemStruct->itemID);
        if (pMenu != NULL)
        {
            pMenu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    }
    else
    {
        // Non-menu items are found by control id among this window's children and reflected to
        // them.
        HWND hWndChild = ::GetDlgItem(m_hWnd, nIDCtl);
        if (hWndChild != NULL && ReflectLastMsg(hWndChild))
            return;
    }
    Default();
}

/////////////////////////////////////////////////////////////////////////////
// PreTranslateMessage walk

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    // FALSE lets the message go on up the parent chain and then to dispatch.
    return FALSE;
}

// Offers the message to the target window and then to each parent in turn. The walk stops at the
// first window that handles it, or after hWndStop, which is itself included. If hWndStop is not an
// ancestor, the walk reaches the top.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Tips see every mouse message first, whatever the windows below do with it.
    AfxRelayToolTipMessage(pMsg);
    // Another process's window would carry an address that means nothing here, so translators are
    // called only for windows of the current thread.
    DWORD dwThread = GetCurrentThreadId();
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL)
        {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        else if (GetWindowThreadProcessId(hWnd, NULL) == dwThread)
        {
            // A window of another module of this process.
            PFN_PRETRANSLATE pfn = (PFN_PRETRANSLATE)(UINT_PTR)GetPropA(hWnd, c_szPreTranslateProp);
            // This module's own translator is skipped because the permanent lookup above already
            // found no object for the window.
            if (pfn != NULL && pfn != ModulePreTranslate && pfn(hWnd, pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

/////////////////////////////////////////////////////////////////////////////
// Modal loop

BOOL CWnd::ContinueModal()
{
    // This flag alone decides; EndModalLoop clears it.
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// The result goes both into the object and into the modal records, so a loop whose object was
// deleted can still return it. A repeated call after the flag is cleared only updates the result.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    AfxSetModalRecordsResult(this, nResult);
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Posting WM_NULL gives the pump a message to return, so the loop reaches its
        // ContinueModal check.
        PostMessage(WM_NULL);
    }
}

// The caller must set WF_CONTINUEMODAL first, because without it the loop ends after the first
// message it pumps. MLF_SHOWONIDLE defers showing a hidden window, MLF_NOIDLEMSG suppresses
// WM_ENTERIDLE, and MLF_NOKICKIDLE disables the idle updates and WM_KICKIDLE.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    AfxWinThreadState* pState = AfxGetWinThreadState();
    // Handlers may delete this object while the loop runs: after each of them only the record and the
    // locals below are read.
    AfxModalRecordScope rec(this);
    // PeekMessage below writes into the thread's current message, so the message examined after
    // each pump comes from there.
    MSG* pMsg = &pState->msgCur;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    HWND hWnd = m_hWnd;
    m_nFlags |= WF_MODALLOOP;
    // nLoopDepth counts nested loops on the thread, and only the outermost loop frees the temp
    // maps.
    pState->nLoopDepth++;
    pState->bIdleUpdateNow = TRUE; // a loop starts with its windows' update
    int nResult;
    for (;;)
    {
        // Idle: show the window, let the owner and the window know, free temporary objects.
        while (bIdle && !::PeekMessage(pMsg, NULL, 0, 0, PM_NOREMOVE))
        {
            if (bShowIdle)
            {
                ::ShowWindow(hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(hWnd);
                bShowIdle = FALSE;
            }
            // WM_ENTERIDLE is sent once per idle period, on its first pass, when lIdleCount is 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            // The loop's window and what it owns update their bars and controls (a dialog's loop may be the
            // program's: no CWinThread::OnIdle runs then).
            if (lIdleCount == 0 && !(dwFlags & MLF_NOKICKIDLE))
            {
                AfxIdleUpdateCmdUI(hWnd);
                if (rec.Deleted())
                    goto ExitDeleted;
            }
            if (lIdleCount == 0 && pState->nLoopDepth == 1)
                AfxDeleteTempMaps();
            // A nonzero reply to WM_KICKIDLE asks for another idle pass with a higher count. Zero,
            // or MLF_NOKICKIDLE, ends idling until an idle-type message arrives. For example,
            // replies 1, 1 and 0 give counts 0, 1 and 2, and idling then stops.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessage(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            if (rec.Deleted())
                goto ExitDeleted;
        }
        do
        {
            // A FALSE return is treated as WM_QUIT.
            BOOL bPumped = AfxInternalPumpMessage();
            if (rec.Deleted())
                goto ExitDeleted;
            if (!bPumped)
            {
                // WM_QUIT ends this loop; the loop that owns the program must see it too.
                AfxPostQuitMessage((int)pMsg->wParam);
                nResult = -1;
                goto ExitModal;
            }
            if (!::IsWindow(hWnd))
            {
                // The window went away without ending the loop.
                nResult = m_nModalResult;
                goto ExitModal;
            }
            if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN))
            {
                ::ShowWindow(hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(hWnd);
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
            {
                nResult = m_nModalResult;
                goto ExitModal;
            }
            // An idle-type message restarts idle processing from count 0 once the queue empties.
            if (AfxInternalIsIdleMessage(pMsg))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(pMsg, NULL, 0, 0, PM_NOREMOVE));
    }
// On a normal exit the object still exists, so both loop flags are cleared on it.
ExitModal:
    pState->nLoopDepth--;
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return nResult;
// The object is gone: only the thread's loop depth is restored, and the result comes from the
// record.
ExitDeleted:
    pState->nLoopDepth--;
    return rec.Result();
}

/////////////////////////////////////////////////////////////////////////////
// Helpers

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    // Returns FALSE without calling SetWindowLong when the style would not change. Example: style
    // 0x0F with remove 0x03 and add 0x10 becomes 0x1C. SetWindowPos is called only for nonzero
    // nFlags, and it never moves, resizes, reorders or activates the window.
    DWORD dwStyle = (DWORD)::GetWindowLong(hWnd, GWL_STYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLong(hWnd, GWL_STYLE, (LONG)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    // Same steps as ModifyStyle, applied to the extended style.
    DWORD dwStyle = (DWORD)::GetWindowLong(hWnd, GWL_EXSTYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLong(hWnd, GWL_EXSTYLE, (LONG)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

// A window's whole text. The length a window reports can count characters where its text has more bytes
// (Wine's rich edit counts a double-byte character as one), so in a multi-byte code page the buffer has room
// for two bytes per character reported.
static void ReadWholeWindowText(HWND hWnd, CString& rString)
{
    const int nLen = ::GetWindowTextLength(hWnd);
    CPINFO info;
    const bool bMultiByte = ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
    const int nRoom = bMultiByte ? 2 * nLen : nLen;
    // GetWindowText's limit includes the terminator, hence nRoom + 1. ReleaseBuffer cuts the
    // string to what was read, and a failed read leaves it empty. For example, 5 characters
    // reported in a double-byte code page give room 10 and a limit of 11.
    const int nRead = ::GetWindowText(hWnd, rString.GetBufferSetLength(nRoom), nRoom + 1);
    rString.ReleaseBuffer(nRead > 0 ? nRead : 0);
}

void CWnd::GetWindowText(CString& rString) const
{
    ReadWholeWindowText(m_hWnd, rString);
}

// A missing control gives an empty string and 0.
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd != NULL)
        ReadWholeWindowText(hWnd, rString);
    return rString.GetLength();
}

// A RECT is two POINTs in a row, top-left then bottom-right, so converting both points converts
// the rectangle.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

// True for a window attached by this module or by any other module linking this library, since
// Attach sets the property in each.
BOOL AfxIsPermanentOfAnyModule(HWND hWnd)
{
    return ::GetPropA(hWnd, c_szPreTranslateProp) != NULL;
}

// Walks the children in z-order, and bOnlyPerm limits the sends to windows some module has
// attached.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (!bOnlyPerm || AfxIsPermanentOfAnyModule(hChild))
            ::SendMessage(hChild, message, wParam, lParam);
        // IsWindow re-checks because the message may have destroyed the child. The stack CWnd
        // holds the handle without attaching, and it is cleared before its destructor runs, so no
        // DestroyWindow happens.
        if (bDeep && ::IsWindow(hChild) && ::GetTopWindow(hChild) != NULL)
        {
            CWnd wnd;
            wnd.m_hWnd = hChild;
            wnd.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            wnd.m_hWnd = NULL;
        }
    }
}

CWnd* CWnd::GetOwner() const
{
    // The owner may come back as a temporary wrapper.
    return CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// Setting GWLP_HWNDPARENT on a top-level window changes its owner.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)pOwnerWnd->GetSafeHwnd());
}

namespace
{
// A child's next step up is its parent, and a top-level window's next step is its owner.
HWND ParentOwner(HWND hWnd)
{
    if (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}
} // namespace

// Climbs until a window has neither parent nor owner; the result may be a temporary wrapper.
CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWnd = m_hWnd;
    HWND hWndT;
    while ((hWndT = ParentOwner(hWnd)) != NULL)
        hWnd = hWndT;
    return CWnd::FromHandle(hWnd);
}

// Centres over the alternate window when given, otherwise over the parent for a child or the owner
// for a top-level window. A top-level window is kept inside the work area of the nearest monitor,
// and a hidden or minimised owner is replaced by that whole work area. A child is kept inside its
// parent's client area.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    if (pAlternateOwner == NULL)
    {
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    RECT rcArea, rcCenter;
    if (!(dwStyle & WS_CHILD))
    {
        if (hWndCenter != NULL)
        {
            DWORD dwCenterStyle = (DWORD)::GetWindowLong(hWndCenter, GWL_STYLE);
            if (!(dwCenterStyle & WS_VISIBLE) || (dwCenterStyle & WS_MINIMIZE))
                hWndCenter = NULL;
        }
        HMONITOR hMonitor =
            MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = {sizeof mi, {}, {}, 0};
        GetMonitorInfo(hMonitor, &mi);
        rcArea = mi.rcWork;
        if (hWndCenter == NULL)
            rcCenter = rcArea;
        else
            ::GetWindowRect(hWndCenter, &rcCenter);
    }
    else
    {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter != NULL ? hWndCenter : hWndParent, &rcCenter);
        ::MapWindowPoints(hWndCenter != NULL ? hWndCenter : hWndParent, hWndParent, (POINT*)&rcCenter, 2);
    }
    int nDlgWidth = rcDlg.right - rcDlg.left;
    int nDlgHeight = rcDlg.bottom - rcDlg.top;
    // Example: a centre rectangle (0, 0, 800, 600) and a 300 by 200 window give xLeft 400 - 150 =
    // 250 and yTop 300 - 100 = 200.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - nDlgWidth / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - nDlgHeight / 2;
    // Keep the window inside the area.
    if (xLeft + nDlgWidth > rcArea.right)
        xLeft = rcArea.right - nDlgWidth;
    // The left and top checks come last, so a window larger than the area keeps its top-left
    // corner inside it.
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    if (yTop + nDlgHeight > rcArea.bottom)
        yTop = rcArea.bottom - nDlgHeight;
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    ::SetWindowPos(m_hWnd, NULL, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The largest position the thumb can reach is nMax minus (page - 1). For example, range 0 to 99
// with page 10 gives 90, while a page of 0 or 1 leaves 99. The result is 0 when no scroll
// information is available.
int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &info))
        return 0;
    int nMax = info.nMax;
    if (info.nPage > 1)
        nMax -= (int)info.nPage - 1;
    return nMax;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // The caption defaults to the application name. When a modal hook answers the request, its
    // result is returned and no box is shown.
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    AFX_MODAL_REQUEST req = {afxModalBefore, NULL, 0, lpszText, lpszCaption, nType};
    INT_PTR nResult = 0;
    if (AfxCallModalHook(&req, &nResult))
        return (int)nResult;
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::DoDataExchange(CDataExchange* pDX)
{
    (void)pDX;
}

// Returns a pointer to per-thread storage that the next call on the same thread overwrites, so
// callers use or copy it first. A class already registered under the name is reused as it is.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The name encodes the properties, so that equal requests share one class.
    thread_local char szName[96];
    HINSTANCE hInst = AfxGetInstanceHandle();
    snprintf(szName, sizeof szName, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
             (void*)hbrBackground, (void*)hIcon);
    WNDCLASSA wc;
    if (::GetClassInfoA(hInst, szName, &wc))
        return szName;
    memset(&wc, 0, sizeof wc);
    wc.style = nClassStyle;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = szName;
    ::RegisterClassA(&wc);
    return szName;
}
