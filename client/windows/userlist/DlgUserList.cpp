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
    : CDialog(IDD, pParent), m_wOwnUserID(0), m_sizeLast(0, 0),
      m_hScroll(NULL), m_hTopEdge(NULL), m_hBottomEdge(NULL)
{
}

// The window is destroyed before the bitmaps are freed, and only if it still exists.
CDlgUserList::~CDlgUserList()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    FreeBitmaps();
}

void CDlgUserList::FreeBitmaps()
{
    // Each handle is deleted only when set and is then reset to NULL. This lets FreeBitmaps run
    // again, for instance from ReloadSkin and later from the destructor, without deleting a handle
    // twice.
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
    // SubclassDlgItem routes the dialog's tree control through m_tree's message map. The white
    // background and 28-pixel rows are applied only when that attachment succeeded.
    if (m_tree.SubclassDlgItem(IDC_TREE, this))
    {
        m_tree.SetBkColor(RGB(255, 255, 255));
        m_tree.SetItemHeight(28);
    }
    CRect rc;
    GetClientRect(&rc);
    // Recording the starting size lets OnSize skip the layout and repaint when the first WM_SIZE
    // reports the same size.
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
    // An unchanged size returns early, avoiding a second layout and a full-window repaint.
    if (m_sizeLast == CSize(cx, cy))
        return;
    m_sizeLast = CSize(cx, cy);
    LayoutPanel(cx, cy);
    Invalidate(TRUE);
}

void CDlgUserList::LayoutPanel(int cx, int cy)
{
    m_frame.Place(m_tree, m_hScroll, cx, cy);
}

BOOL CDlgUserList::OnEraseBkgnd(CDC* pDC)
{
    // Returning FALSE without the bottom-edge picture leaves the background to the default erase,
    // because the panel painting needs the edge pictures.
    if (m_hBottomEdge == NULL)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    PaintTreePanel(pDC, rc, m_hTopEdge, m_hBottomEdge);
    return TRUE;
}

void CDlgUserList::ReloadSkin()
{
    // All three pictures are freed and loaded again. The scroll picture is pushed to the tree's
    // skinned scroll bar only when the tree window exists, and the panel repaints only when it has
    // a window.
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
    // An id of 0 means no own user. A second call with another id is ignored until ClearOwnUser
    // resets the id to 0.
    if (m_wOwnUserID != 0)
        return;
    m_wOwnUserID = wUserID;
    m_tree.SetOwnUserID(wUserID);
    m_tree.SetCommandSink(pSink);
}

void CDlgUserList::ClearOwnUser(IConfCommand* pSink)
{
    // Nothing happens when no own user is set. Otherwise the tree forgets the own id and takes
    // pSink as its command sink.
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
    // A selected id of 0 means nothing is selected. The node found for an id is its first
    // appearance in tree order. When none is found, 0 is returned and pNode is left untouched;
    // otherwise the whole node is copied into it.
    UserNode* pFound = wUserID ? m_tree.FindUserNode(wUserID) : NULL;
    if (pFound == NULL)
        return 0;
    if (pNode)
        memcpy(pNode, pFound, sizeof(*pNode));
    return wUserID;
}
