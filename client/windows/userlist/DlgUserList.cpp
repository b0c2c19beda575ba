// CDlgUserList: the panel around the participant tree: skinned scroll bars, edge pictures and the operations
// through which the main frame changes the tree.
#include "DlgUserList.h"

#include <string.h>

#include "SkinConfig.h"
#include "SkinScrollFrame.h"

BEGIN_MESSAGE_MAP(CDlgUserList, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgUserList::CDlgUserList(CWnd* pParent)
    : CDialog(IDD, pParent), m_wOwnUserID(0), m_sizeLast(0, 0), m_bScrollAttached(FALSE), m_nLastFrameHeight(0), m_nLastFrameWidth(0),
      m_hScroll(NULL), m_hTopEdge(NULL), m_hBottomEdge(NULL)
{
}

CDlgUserList::~CDlgUserList()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    FreeBitmaps();
}

void CDlgUserList::FreeBitmaps()
{
    HBITMAP* apBitmaps[] = {&m_hScroll, &m_hTopEdge, &m_hBottomEdge};
    for (HBITMAP* p : apBitmaps)
    {
        if (*p)
            ::DeleteObject(*p);
        *p = NULL;
    }
}

int CDlgUserList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL CDlgUserList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
    m_hTopEdge = LoadSkinBitmap(IDB_TOP_EDGE);
    m_hBottomEdge = LoadSkinBitmap(IDB_BOTTOM_EDGE);
    if (m_tree.SubclassDlgItem(IDC_TREE, this))
    {
        m_tree.SetBkColor(RGB(255, 255, 255));
        m_tree.SetItemHeight(28);
    }
    CRect rc;
    GetClientRect(&rc);
    m_sizeLast = CSize(rc.Width(), rc.Height());
    LayoutPanel(rc.Width(), rc.Height());
    return TRUE;
}

BOOL CDlgUserList::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape never close the panel.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgUserList::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_sizeLast == CSize(cx, cy))
        return;
    m_sizeLast = CSize(cx, cy);
    LayoutPanel(cx, cy);
    Invalidate(TRUE);
}

void CDlgUserList::LayoutPanel(int cx, int cy)
{
    if (m_tree.GetSafeHwnd() == NULL)
        return;
    if (!m_bScrollAttached)
    {
        m_tree.MoveWindow(6, 5, cx - 12, cy - 8, TRUE);
        if (AttachSkinScrollBars(m_tree.GetSafeHwnd(), m_hScroll) == NULL)
            return;
        m_nLastFrameHeight = cy - 1;
        m_nLastFrameWidth = cx;
        m_bScrollAttached = TRUE;
        MoveSkinScrollFrame(m_tree.GetSafeHwnd(), 0, -1, 6, 3);
        return;
    }
    // The scroll frame holds the tree now and sizes it to itself; it follows the panel's height and, when
    // the panel is made wider or narrower than its template, its width.
    MoveSkinScrollFrame(m_tree.GetSafeHwnd(), cx - m_nLastFrameWidth, cy - m_nLastFrameHeight - 1, 5, 3);
    m_nLastFrameHeight = cy - 1;
    m_nLastFrameWidth = cx;
}

BOOL CDlgUserList::OnEraseBkgnd(CDC* pDC)
{
    if (m_hBottomEdge == NULL)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    pDC->FillSolidRect(&rc, g_crAudioCol);
    CDC dcSource;
    dcSource.CreateCompatibleDC(pDC);
    if (m_hTopEdge)
    {
        HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), m_hTopEdge);
        pDC->BitBlt(0, 0, 205, 8, &dcSource, 0, 0, SRCCOPY);
        ::SelectObject(dcSource.GetSafeHdc(), hOld);
    }
    HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), m_hBottomEdge);
    pDC->BitBlt(0, h - 10, 205, h, &dcSource, 0, 0, SRCCOPY);
    ::SelectObject(dcSource.GetSafeHdc(), hOld);

    CPen pen(PS_SOLID, 1, g_crLineCol);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(3, 8);
    pDC->LineTo(3, h - 8);
    pDC->MoveTo(w - 6, 8);
    pDC->LineTo(w - 6, h - 8);
    pDC->MoveTo(w - 1, 0);
    pDC->LineTo(w - 1, h);
    pDC->SelectObject(pOldPen);
    return TRUE;
}

void CDlgUserList::ReloadSkin()
{
    FreeBitmaps();
    m_hScroll = LoadSkinBitmap(IDB_SCROLL);
    if (m_tree.GetSafeHwnd())
        SetSkinScrollBitmap(m_tree.GetSafeHwnd(), m_hScroll);
    m_hTopEdge = LoadSkinBitmap(IDB_TOP_EDGE);
    m_hBottomEdge = LoadSkinBitmap(IDB_BOTTOM_EDGE);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDlgUserList::SetOwnUser(uint16_t wUserID, IConfCommand* pSink)
{
    if (m_wOwnUserID != 0)
        return;
    m_wOwnUserID = wUserID;
    m_tree.SetOwnUserID(wUserID);
    m_tree.SetCommandSink(pSink);
}

void CDlgUserList::ClearOwnUser(IConfCommand* pSink)
{
    if (m_wOwnUserID == 0)
        return;
    m_wOwnUserID = 0;
    m_tree.SetOwnUserID(0);
    m_tree.SetCommandSink(pSink);
}

void CDlgUserList::AddGroup(const OrgNode* pGroup)
{
    if (pGroup)
        m_tree.InsertRootGroup(*pGroup);
}

void CDlgUserList::AddSubGroup(const OrgNode* pGroup, HTREEITEM hParent)
{
    if (pGroup && hParent)
        m_tree.InsertSubGroup(*pGroup, hParent);
}

void CDlgUserList::AddUser(const ConfUserInfo* pInfo)
{
    if (pInfo)
        m_tree.AddUser(*pInfo);
}

void CDlgUserList::UpdateUserInfo(const ConfUserInfo* pInfo)
{
    if (pInfo)
        m_tree.UpdateUserInfo(*pInfo);
}

uint16_t CDlgUserList::GetSelectedUser(UserNode* pNode)
{
    uint16_t wUserID = m_tree.GetSelectedUser();
    UserNode* pFound = wUserID ? m_tree.FindUserNode(wUserID) : NULL;
    if (pFound == NULL)
        return 0;
    if (pNode)
        memcpy(pNode, pFound, sizeof(*pNode));
    return wUserID;
}
