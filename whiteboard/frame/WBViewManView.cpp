// The whiteboard frame's view window: the board views.
#include "WBViewManView.h"

#include "LangText.h"
#include "SkinConfig.h"
#include "SkinScrollFrame.h"
#include "WBView.h"

IMPLEMENT_DYNCREATE(CWBViewManView, CView)

BEGIN_MESSAGE_MAP(CWBViewManView, CView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CWBViewManView::CWBViewManView() : m_nCreated(0), m_bOperate(TRUE), m_pActive(NULL) {}

CWBViewManView::~CWBViewManView()
{
    // The destructor closes the views too, in case OnDestroy never ran. A second CloseAll finds an
    // empty list and frees nothing twice.
    CloseAll();
}

void CWBViewManView::OnDestroy()
{
    CloseAll();
    CView::OnDestroy();
}

DWORD CWBViewManView::NewViewId()
{
    // The tick count, shifted by 16, the thread id, shifted by 8, and the creation count are
    // added, wrapping in a DWORD. For example, tick 0x1234, thread 0x10 and count 2 give
    // 0x12340000 + 0x1000 + 2 = 0x12341002.
    return (DWORD)((::GetTickCount() << 16) + (::GetCurrentThreadId() << 8) + (DWORD)m_nCreated);
}

CWBView* CWBViewManView::MakeView(WBDrawSettings* pSettings)
{
    CRect rc;
    GetClientRect(&rc);
    CWBView* pView = new CWBView;
    // If the window cannot be created, the object is deleted and NULL is returned.
    if (!pView->Create(pSettings, rc, this))
    {
        delete pView;
        return NULL;
    }
    pView->OnInitialUpdate();
    // New views start hidden, and only ActivateView shows them.
    pView->ShowScrollFrame(SW_HIDE);
    pView->ShowWindow(SW_HIDE);
    return pView;
}

void CWBViewManView::DestroyView(CWBView* pView)
{
    // A view whose window was never made or is already gone is just deleted.
    if (pView->GetSafeHwnd() != NULL)
        pView->DestroyWindow();
    delete pView;
}

CWBView* CWBViewManView::Adopt(CWBView* pView, BOOL bOpened)
{
    // A view that failed to open is destroyed and never counted. m_nCreated rises only for adopted
    // views, and CreateLocalView formats the default title before this, so the first board gets 0.
    if (!bOpened)
    {
        DestroyView(pView);
        return NULL;
    }
    m_nCreated++;
    m_views.push_back(pView);
    // A new view takes the holder's current operate state.
    pView->EnableOperate(m_bOperate);
    return pView;
}

CWBView* CWBViewManView::CreateLocalView(WBDrawSettings* pSettings, int nCount, LPCSTR lpszTitle,
                                         const CString* pPaths)
{
    CWBView* pView = MakeView(pSettings);
    if (pView == NULL)
        return NULL;
    CString strTitle;
    if (lpszTitle != NULL)
        strTitle = lpszTitle;
    else
    {
        // The language file's text is a format only when it asks for no more than the one number.
        CString strFormat = GetLangString("IDS_WB");
        if (IsIntegerFormat(strFormat, 1))
            strTitle.Format(strFormat, m_nCreated);
        else
            strTitle = strFormat;
    }
    return Adopt(pView, pView->OpenLocal(strTitle, NewViewId(), nCount, pPaths));
}

CWBView* CWBViewManView::CreateRemoteView(WBDrawSettings* pSettings, DWORD dwViewId, LPCSTR lpszTitle,
                                          SIZE sizePage, int nPageCount, WORD wImageCount, const BYTE* pFileId)
{
    CWBView* pView = MakeView(pSettings);
    if (pView == NULL)
        return NULL;
    return Adopt(pView, pView->OpenRemote(lpszTitle, dwViewId, sizePage, nPageCount, wImageCount, pFileId));
}

void CWBViewManView::FillClient(CWBView* pView)
{
    // A view with skinned scroll bars sits inside their frame, the holder's child that is moved.
    HWND hView = pView->GetSafeHwnd();
    HWND hOuter = hView;
    while (hOuter != NULL && ::GetParent(hOuter) != m_hWnd)
        hOuter = ::GetParent(hOuter);
    if (hOuter == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (hOuter == hView)
    {
        pView->MoveWindow(&rc);
        return;
    }
    RECT rcOuter;
    ::GetWindowRect(hOuter, &rcOuter);
    // Passes the growth the frame needs. For example, a client of 800×600 and a frame of 780×590
    // give deltas of 20 and 10.
    MoveSkinScrollFrame(hView, rc.Width() - (rcOuter.right - rcOuter.left), rc.Height() - (rcOuter.bottom - rcOuter.top),
                        0, 0);
}

void CWBViewManView::ActivateView(DWORD dwViewId)
{
    CWBView* pView = FindView(dwViewId);
    // An unknown id or the board that is already active changes nothing.
    if (pView == NULL || pView == m_pActive)
        return;
    // The old board is hidden before the new one is shown, so only one is visible at a time.
    if (m_pActive != NULL && m_pActive->GetSafeHwnd() != NULL)
    {
        m_pActive->ShowScrollFrame(SW_HIDE);
        m_pActive->ShowWindow(SW_HIDE);
    }
    m_pActive = pView;
    FillClient(pView);
    pView->ShowWindow(SW_SHOW);
    pView->ShowScrollFrame(SW_SHOW);
    Invalidate();
}

BOOL CWBViewManView::CloseView(DWORD dwViewId)
{
    for (size_t i = 0; i < m_views.size(); i++)
    {
        CWBView* pView = m_views[i];
        if (pView->GetViewId() != dwViewId)
            continue;
        // When the active board closes, no other is chosen. OnPaint then fills the empty client
        // area.
        if (pView == m_pActive)
            m_pActive = NULL;
        // The loop returns right after erasing, so the index is never used on the shortened
        // vector.
        m_views.erase(m_views.begin() + i);
        DestroyView(pView);
        if (m_pActive == NULL && m_hWnd != NULL)
            Invalidate();
        return TRUE;
    }
    return FALSE;
}

void CWBViewManView::CloseAll()
{
    m_pActive = NULL;
    // Swapping empties m_views first. Lookups made while views are destroyed find nothing, and a
    // repeated call does nothing.
    std::vector<CWBView*> views;
    views.swap(m_views);
    for (CWBView* pView : views)
        DestroyView(pView);
    // The window may already be gone when this runs from the destructor.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        Invalidate();
}

CWBView* CWBViewManView::FindView(DWORD dwViewId)
{
    for (CWBView* pView : m_views)
        if (pView->GetViewId() == dwViewId)
            return pView;
    return NULL;
}

CWBView* CWBViewManView::FindViewByFileId(const BYTE* pFileId)
{
    for (CWBView* pView : m_views)
        if (pView->HasFileId(pFileId))
            return pView;
    return NULL;
}

void CWBViewManView::RefitAll()
{
    for (CWBView* pView : m_views)
    {
        pView->Refit();
        if (pView->GetSafeHwnd() != NULL)
            pView->Invalidate(TRUE);
    }
}

void CWBViewManView::NotifyToolChanged()
{
    for (CWBView* pView : m_views)
        pView->OnToolChanged();
}

void CWBViewManView::SetOperate(BOOL bOperate)
{
    // The flags are compared as booleans, so two different nonzero values do not count as a
    // change.
    if ((bOperate != FALSE) == (m_bOperate != FALSE))
        return;
    m_bOperate = bOperate;
    for (CWBView* pView : m_views)
        pView->EnableOperate(bOperate);
}

BOOL CWBViewManView::EnablePointerSync(BOOL bOn)
{
    for (CWBView* pView : m_views)
        pView->EnablePointerSync(bOn);
    return TRUE;
}

void CWBViewManView::ResizeViews(int cxDelta, int cyDelta)
{
    // Every view's scroll frame is resized, hidden ones included. Only the active one is then
    // fitted to the client area.
    for (CWBView* pView : m_views)
        pView->ResizeScrollFrame(cxDelta, cyDelta);
    if (m_pActive != NULL && m_pActive->GetSafeHwnd() != NULL)
        FillClient(m_pActive);
}

void CWBViewManView::RefreshSkin()
{
    for (CWBView* pView : m_views)
        pView->RefreshSkin();
    if (m_hWnd != NULL)
        Invalidate(TRUE);
}

void CWBViewManView::OnDraw(CDC*) {}

BOOL CWBViewManView::OnEraseBkgnd(CDC*)
{
    // The background is never erased here; OnPaint fills it only when no board is active.
    return TRUE;
}

void CWBViewManView::OnPaint()
{
    // The paint DC is made even when returning early, so the update region is validated.
    CPaintDC dc(this);
    if (m_pActive != NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, g_crListCol);
}

void CWBViewManView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_pActive != NULL && m_pActive->GetSafeHwnd() != NULL)
        FillClient(m_pActive);
}
