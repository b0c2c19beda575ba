// CDlgDocList: the panel around the document tree and the operations the main program calls on it.
#include "DlgDocList.h"

#include "SkinConfig.h"
#include "SkinScrollFrame.h"

BEGIN_MESSAGE_MAP(CDlgDocList, CDialog)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDocList::CDlgDocList(uint32_t dwConfID, CWnd* pParent)
    : CDialog(IDD, pParent), m_dwConfID(dwConfID), m_pMainWnd(pParent), m_hScroll(NULL), m_hTopEdge(NULL), m_hBottomEdge(NULL)
{
}

// The window is destroyed before the bitmaps are freed.
CDlgDocList::~CDlgDocList()
{
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    FreeBitmaps();
}

BOOL CDlgDocList::CreatePanel(CWnd* pParent)
{
    // m_pMainWnd is set before Create because OnInitDialog, which runs inside Create, hands it to
    // the tree.
    m_pMainWnd = pParent;
    if (!Create(IDD, pParent))
        return FALSE;
    // The panel is known among the main window's children by its template id.
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, (LONG_PTR)IDD);
    return TRUE;
}

// Each handle is set to NULL after it is deleted, so a later call, from ReloadSkin or the
// destructor, deletes nothing twice.
void CDlgDocList::FreeBitmaps()
{
    HBITMAP* apBitmaps[] = {&m_hScroll, &m_hTopEdge, &m_hBottomEdge};
    for (HBITMAP* p : apBitmaps)
    {
        if (*p)
            ::DeleteObject(*p);
        *p = NULL;
    }
}

BOOL CDlgDocList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SetMainWindow(m_pMainWnd);
    // The tree starts with zero height. OnSize, through LayoutPanel, gives it its real size. If
    // creation fails, no bitmaps are loaded.
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_EDITLABELS, CRect(5, 5, 197, 0), this, 0))
        return FALSE;
    m_tree.ShowWindow(SW_SHOW);
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
    m_hTopEdge = LoadSkinBitmap(IDB_TOP_EDGE);
    m_hBottomEdge = LoadSkinBitmap(IDB_BOTTOM_EDGE);
    return TRUE;
}

void CDlgDocList::OnDestroy()
{
    if (m_tree.GetSafeHwnd() != NULL)
        m_tree.DestroyWindow();
    CDialog::OnDestroy();
}

BOOL CDlgDocList::PreTranslateMessage(MSG* pMsg)
{
    // Return and Escape never close the panel; the tree's own label editor still gets them.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    {
        // The keys pass only when they are aimed at the tree's label editor. With no tree or no
        // editor, they are swallowed.
        CWnd* pEdit = m_tree.GetSafeHwnd() != NULL ? m_tree.GetEditControl() : NULL;
        if (pEdit == NULL || pEdit->GetSafeHwnd() != pMsg->hwnd)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgDocList::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutPanel(cx, cy);
    Invalidate(TRUE);
}

void CDlgDocList::LayoutPanel(int cx, int cy)
{
    m_frame.Place(m_tree, m_hScroll, cx, cy);
}

BOOL CDlgDocList::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    PaintTreePanel(pDC, rc, m_hTopEdge, m_hBottomEdge);
    return TRUE;
}

void CDlgDocList::SetOwnerCallback(IDocListEvent* pSink)
{
    m_tree.SetOwnerCallback(pSink);
}

void CDlgDocList::SetFileTrsMgr(CFileTrsMgr* pManager)
{
    m_tree.SetFileTrsMgr(pManager);
    // The manager reports list changes back to the tree.
    if (pManager != NULL)
        pManager->SetListSink(&m_tree);
}

void CDlgDocList::EnableOperate(BOOL bEnable, BOOL bRefresh)
{
    m_tree.SetOperate(bEnable);
    // The list is refreshed only when operation is being enabled and a refresh is asked for.
    if (bEnable && bRefresh && m_tree.GetFileTrsMgr() != NULL)
        m_tree.GetFileTrsMgr()->RefreshList();
}

void CDlgDocList::RefreshList()
{
    if (!HasTree())
        return;
    // The entries below the root are cleared first, so the manager's refresh does not add to the
    // old list.
    m_tree.ClearBelow(m_tree.GetRootDocItem());
    if (m_tree.GetFileTrsMgr() != NULL)
        m_tree.GetFileTrsMgr()->RefreshList();
}

void CDlgDocList::BrowseAndShare()
{
    if (HasTree() && m_tree.GetFileTrsMgr() != NULL)
        m_tree.GetFileTrsMgr()->BrowseAndShare();
}

void CDlgDocList::ShareFile(const char* pszPath)
{
    if (HasTree() && m_tree.GetFileTrsMgr() != NULL && pszPath != NULL)
        m_tree.GetFileTrsMgr()->ShareFile(pszPath);
}

void CDlgDocList::OpenOrShareFile(const char* pszPath, BOOL bOpen)
{
    if (!HasTree() || m_tree.GetFileTrsMgr() == NULL || pszPath == NULL || pszPath[0] == 0)
        return;
    // The root id is the parent, and bOpen is passed as 1 or 0.
    m_tree.GetFileTrsMgr()->OpenOrShareFile(m_tree.RootId(), pszPath, 0, bOpen ? 1 : 0, 0);
}

void CDlgDocList::GetDocTitle(CString& strTitle)
{
    // The title stays empty when there is no tree or no manager.
    strTitle.Empty();
    if (HasTree() && m_tree.GetFileTrsMgr() != NULL)
        m_tree.GetFileTrsMgr()->GetDocTitle(&strTitle);
}

void CDlgDocList::UpdateTexts()
{
    if (HasTree())
        m_tree.UpdateTexts();
}

void CDlgDocList::ReloadSkin()
{
    // The bitmaps are reloaded even without a tree. The scroll bitmap is handed to the tree only
    // when the frame is attached.
    FreeBitmaps();
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
    m_hTopEdge = LoadSkinBitmap(IDB_TOP_EDGE);
    m_hBottomEdge = LoadSkinBitmap(IDB_BOTTOM_EDGE);
    if (!HasTree())
        return;
    if (m_frame.IsAttached())
        SetSkinScrollBitmap(m_tree.GetSafeHwnd(), m_hScroll);
    m_tree.SetBkColor(g_crListCol);
    Invalidate(TRUE);
}
