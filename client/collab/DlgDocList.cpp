// CDlgDocList: the shared-document list panel: rights and refreshes recorded, no document tree yet.
#include "DlgDocList.h"

CDlgDocList::CDlgDocList(uint32_t dwConfID, CWnd* pParent)
    : CShellPanel("CDlgDocList", IDD), m_dwConfID(dwConfID)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgDocList::SetOwnerCallback(IDocListEvent* pSink)
{
    m_pOwner = pSink;
    Record("SetOwnerCallback");
}

void CDlgDocList::SetFileTrsMgr(void* pManager)
{
    Record("SetFileTrsMgr %s", pManager ? "set" : "none");
}

void CDlgDocList::EnableOperate(BOOL bEnable, BOOL bRefresh)
{
    Record("EnableOperate %d %d", bEnable, bRefresh);
}

void CDlgDocList::RefreshList()
{
    Record("RefreshList");
}

void CDlgDocList::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgDocList::UpdateTexts()
{
    Record("UpdateTexts");
}
