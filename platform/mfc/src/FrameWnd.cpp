// CFrameWnd: creation with its view, layout of control bars and view, active view, command routing; and
// the CWnd helpers frames rest on (RepositionBars, GetParentFrame, GetDescendantWindow).
#include "WinState.h"

#include <commctrl.h>
#include <stdio.h>

// Registers the class for runtime creation, so a frame can be made from its CRuntimeClass.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

// CW_USEDEFAULT for the position; the size comes out as CW_USEDEFAULT too (0 - CW_USEDEFAULT).
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The tool-tip entries cover every control ID from 0 to 0xFFFF, in both character sets, so each
// tip request reaches OnToolTipText.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

LPCTSTR AfxFrameOrViewClass()
{
    // One class per module: the window procedure is the module's own AfxWndProc through the creation hook.
    static char szName[64];
    // The name is cached only after a registration succeeds; a failed RegisterClassA leaves szName
    // empty, returns NULL, and the next call tries again.
    if (szName[0] == '\0')
    {
        char sz[64];
        // The instance handle in the name keeps each module's class apart, and GetClassInfoA finds
        // a class this module registered before so it is reused instead of registered twice.
        snprintf(sz, sizeof sz, "AfxFrameOrView:%p", (void*)AfxGetInstanceHandle());
        WNDCLASSA wc;
        if (!::GetClassInfoA(AfxGetInstanceHandle(), sz, &wc))
        {
            memset(&wc, 0, sizeof wc);
            wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = AfxGetInstanceHandle();
            wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            wc.lpszClassName = sz;
            if (!::RegisterClassA(&wc))
                return NULL;
        }
        memcpy(szName, sz, sizeof sz);
    }
    return szName;
}

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_pViewActive(NULL), m_bInRecalcLayout(FALSE), m_nIdleFlags(0)
{
}

CFrameWnd::~CFrameWnd() {}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
        cs.lpszClass = AfxFrameOrViewClass();
    // A NULL class, meaning registration failed, returns FALSE and so stops the window from being
    // created.
    return cs.lpszClass != NULL;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL)
    {
        // The menu comes from the resource module; once the window is created it holds the menu,
        // and only a failed creation destroys it below.
        hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == NULL)
            return FALSE;
    }
    // Unsigned arithmetic: rectDefault's width is 0 - CW_USEDEFAULT, which is CW_USEDEFAULT again.
    int cx = (int)((UINT)rect.right - (UINT)rect.left);
    int cy = (int)((UINT)rect.bottom - (UINT)rect.top);
    // pContext travels as the creation parameter and comes back to OnCreate as lpCreateParams.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  pParentWnd->GetSafeHwnd(), hMenu, (LPVOID)pContext))
    {
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreateHelper(lpCreateStruct, (CCreateContext*)lpCreateStruct->lpCreateParams);
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // The order matters: the base window is set up, then the view is made, then the layout gives
    // the new view its size; returning -1 makes the window creation fail.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    (void)lpcs;
    // With no context or no view class the frame is created with no view.
    if (pContext != NULL && pContext->m_pNewViewClass != NULL)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != NULL;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == NULL || pContext->m_pNewViewClass == NULL)
        return NULL;
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    if (pObject == NULL)
        return NULL;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd)))
    {
        // An object that is not a window cannot be a view, so it is deleted here rather than
        // leaked.
        delete pObject;
        return NULL;
    }
    // A view that fails to be created has deleted itself (PostNcDestroy).
    CWnd* pView = (CWnd*)pObject;
    // The view starts with an empty rectangle and the ID AFX_IDW_PANE_FIRST; RepositionBars later
    // finds it by that ID as the leftover window and sizes it.
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return NULL;
    return pView;
}

void CFrameWnd::PostNcDestroy()
{
    // The frame deletes itself once its window is gone, so a frame must be allocated with new and
    // must not be used after destruction.
    delete this;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    // Setting the view that is already active sends no notification.
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = NULL; // no active view while the old one is told
    if (bNotify && pViewOld != NULL)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew != NULL)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    (void)bNotify;
    // The guard stops a layout from starting again while one is running, for instance from a size
    // message caused by the repositioning. Without a window there is nothing to lay out.
    if (m_bInRecalcLayout || m_hWnd == NULL)
        return;
    m_bInRecalcLayout = TRUE;
    // Clearing the idle flags drops any delayed layout request, since this call does the work now.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // reposExtra with m_rectBorder keeps that border free around the view after the bars have
    // taken their space.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Only marks the layout as pending; OnIdleUpdateCmdUI does it on the next idle pass, so
    // several requests lead to one layout.
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleLayout)
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    return 0;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    (void)pDoc;
    CView* pView = NULL;
    if (GetActiveView() == NULL)
    {
        // Only a permanent window is taken, and it must be a CView; it becomes active without
        // notification because the frame is not yet shown.
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
        {
            pView = (CView*)pWnd;
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible)
    {
        // Every permanently attached descendant gets WM_INITIALUPDATE before the frame is shown.
        // The view is then told about the frame, the frame is activated, and the view is activated
        // with itself as both old and new view, and only when it was chosen here.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != NULL)
            pView->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame();
        if (pView != NULL)
            pView->OnActivateView(TRUE, pView, pView);
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means choose: a hidden frame is shown normally and a minimized one is restored; a visible
    // frame that is not minimized keeps its state and is not passed to ShowWindow.
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    // A top-level frame comes to the front; a child frame keeps its place among its siblings.
    if (!(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // Finds a child with that ID that has a permanent CWnd; otherwise the result is NULL.
    return (CControlBar*)CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, (int)nID));
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    CWnd* pWnd = (CWnd*)pBar;
    if (pWnd == NULL || pWnd->m_hWnd == NULL)
        return;
    // SW_SHOWNOACTIVATE shows the bar without taking activation from the frame.
    pWnd->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first, then the frame, then the application.
    CView* pView = GetActiveView();
    // The first handler that accepts the command ends the search, so a view handler hides a frame
    // or application handler for the same ID.
    if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame is not laid out again, so the bars and view keep their sizes for the
    // restore.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

// Returning TRUE reports the background as erased, so the frame does not paint under the view and
// cause flicker.
BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The active view paints its own area.
    if (m_pViewActive != NULL)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // Focus given to the frame is passed on to the active view while that view has a window.
    if (m_pViewActive != NULL && m_pViewActive->m_hWnd != NULL)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)nID;
    UINT uFlags = pNMHDR->code == TTN_NEEDTEXTW ? ((TOOLTIPTEXTW*)pNMHDR)->uFlags : ((TOOLTIPTEXTA*)pNMHDR)->uFlags;
    UINT_PTR nIDFrom = pNMHDR->idFrom;
    // With TTF_IDISHWND the id is the tool's window handle, so its control ID is looked up and
    // used as the string ID.
    if (uFlags & TTF_IDISHWND)
        nIDFrom = (UINT_PTR)::GetDlgCtrlID((HWND)nIDFrom);
    CString strFull;
    // Returning FALSE leaves the tip unhandled when the ID is 0, above 0xFFFF, or has no string
    // resource.
    if (nIDFrom == 0 || nIDFrom > 0xFFFF || !strFull.LoadString((UINT)nIDFrom))
        return FALSE;
    // A command string is "prompt\ntip".
    CString strTip;
    int nNewLine = strFull.Find('\n');
    // "Open a file\nOpen" gives "Open", and "a\nb\nc" gives "b". A string with no newline gives an
    // empty tip.
    if (nNewLine >= 0)
    {
        strTip = strFull.Mid(nNewLine + 1);
        int nEnd = strTip.Find('\n');
        if (nEnd >= 0)
            strTip = strTip.Left(nEnd);
    }
    if (pNMHDR->code == TTN_NEEDTEXTW)
    {
        TOOLTIPTEXTW* pTTT = (TOOLTIPTEXTW*)pNMHDR;
        ::MultiByteToWideChar(CP_ACP, 0, strTip, -1, pTTT->szText, sizeof pTTT->szText / sizeof(WCHAR));
        // The last character is set to NUL so the wide text is terminated even when it fills the
        // buffer.
        pTTT->szText[sizeof pTTT->szText / sizeof(WCHAR) - 1] = 0;
    }
    else
        lstrcpynA(((TOOLTIPTEXTA*)pNMHDR)->szText, strTip, sizeof((TOOLTIPTEXTA*)pNMHDR)->szText);
    *pResult = 0;
    // The tip above the other popups.
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}

/////////////////////////////////////////////////////////////////////////////
// CWnd helpers of frames

CFrameWnd* CWnd::GetParentFrame() const
{
    // A window with no handle has no parent frame.
    if (m_hWnd == NULL)
        return NULL;
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        // Windows with no permanent CWnd, and permanent windows that are not frames, are passed
        // over; the nearest frame above is returned, or NULL when there is none.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return (CFrameWnd*)pWnd;
    }
    return NULL;
}

namespace
{
HWND FindDescendant(HWND hWndParent, int nID, BOOL bOnlyPerm)
{
    // The direct children first, then their children.
    for (HWND hChild = ::GetTopWindow(hWndParent); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // With bOnlyPerm a match with no permanent CWnd is skipped and the search goes on.
        if (::GetDlgCtrlID(hChild) == nID && (!bOnlyPerm || CWnd::FromHandlePermanent(hChild) != NULL))
            return hChild;
    }
    // Each child's subtree is searched completely before the next child's subtree, so a deep match
    // under the first child wins over a grandchild of the second.
    for (HWND hChild = ::GetTopWindow(hWndParent); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        HWND hFound = FindDescendant(hChild, nID, bOnlyPerm);
        if (hFound != NULL)
            return hFound;
    }
    return NULL;
}
} // namespace

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    HWND hWnd = FindDescendant(m_hWnd, nID, bOnlyPerm);
    if (hWnd == NULL)
        return NULL;
    // Without bOnlyPerm, FromHandle may give a temporary CWnd for a window that has no permanent
    // one.
    return bOnlyPerm ? CWnd::FromHandlePermanent(hWnd) : CWnd::FromHandle(hWnd);
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    HWND hWndParent = ::GetParent(hWnd);
    RECT rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(NULL, hWndParent, (POINT*)&rectOld, 2);
    // A window already in place is not moved, which spares a needless repaint.
    if (::EqualRect(&rectOld, lpRect))
        return;
    int cx = lpRect->right - lpRect->left;
    int cy = lpRect->bottom - lpRect->top;
    // Inside a deferred batch the move joins the batch and the handle is updated; otherwise the
    // window moves at once.
    if (lpLayout != NULL && lpLayout->hDWP != NULL)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, NULL, lpRect->left, lpRect->top, cx, cy,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, NULL, lpRect->left, lpRect->top, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != NULL)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // reposQuery, alone or with reposNoPosLeftOver, only measures: nothing is moved and no batch
    // is opened.
    BOOL bQuery = (nFlags & ~reposNoPosLeftOver) == reposQuery;
    // If BeginDeferWindowPos fails, hDWP is NULL and every move is done directly by
    // AfxRepositionWindow.
    layout.hDWP = bQuery ? NULL : ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = NULL;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // Only the low 16 bits of a control ID are compared with the range.
        UINT nIDC = (UINT)(WORD)::GetDlgCtrlID(hChild);
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast)
            ::SendMessage(hChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    if (bQuery)
    {
        if (lpRectParam != NULL)
        {
            // With bStretch the query returns the area that remains; otherwise it returns the
            // total size the bars report, from (0, 0).
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }

    if (nIDLeftOver != 0 && hWndLeftOver != NULL && !(nFlags & reposNoPosLeftOver))
    {
        CRect rect(layout.rect);
        if ((nFlags & reposExtra) && lpRectParam != NULL)
            rect.DeflateRect(lpRectParam);
        // The leftover rectangle never has a negative size: a client of (0,0,100,50) with a border
        // of (60,0,60,0) deflates to left 60 and right 40, and right is raised to 60, giving a
        // width of 0.
        if (rect.right < rect.left)
            rect.right = rect.left;
        if (rect.bottom < rect.top)
            rect.bottom = rect.top;
        AfxRepositionWindow(&layout, hWndLeftOver, &rect);
    }
    // EndDeferWindowPos applies all the queued moves at once.
    if (layout.hDWP != NULL)
        ::EndDeferWindowPos(layout.hDWP);
}
