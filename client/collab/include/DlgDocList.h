// CDlgDocList: the shared-document list panel: the document tree with skinned scroll bars and edges.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfSinks.h"
#include "DocTreeCtrl.h"
#include "TreePanelLook.h"

// A child dialog (template 130) at the side of the main window. Each operation does nothing, or yields an
// empty result, while the tree does not exist.
class CDlgDocList : public CDialog
{
public:
    // dwConfID: the owner object (the conference id), handed to nobody.
    CDlgDocList(uint32_t dwConfID, CWnd* pParent);
    virtual ~CDlgDocList();
    enum
    {
        IDD = 130,
        IDB_SCROLL = 133,
        IDB_TOP_EDGE = 341,
        IDB_BOTTOM_EDGE = 342,
    };

    // Creates the panel as a hidden child of the parent.
    BOOL CreatePanel(CWnd* pParent);

    void SetOwnerCallback(IDocListEvent* pSink);
    void SetFileTrsMgr(CFileTrsMgr* pManager);
    void EnableOperate(BOOL bEnable, BOOL bRefresh);
    void RefreshList();
    void BrowseAndShare();
    void ShareFile(const char* pszPath);
    void OpenOrShareFile(const char* pszPath, BOOL bOpen);
    void GetDocTitle(CString& strTitle);
    void UpdateTexts();
    void ReloadSkin();

    CDocTreeCtrl& GetTree() { return m_tree; }
    BOOL HasTree() const { return m_tree.GetSafeHwnd() != NULL; }
    uint32_t m_dwConfID;

    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LayoutPanel(int cx, int cy);
    void FreeBitmaps();

    CWnd* m_pMainWnd;
    CDocTreeCtrl m_tree;
    CTreePanelFrame m_frame;
    HBITMAP m_hScroll;
    HBITMAP m_hTopEdge;
    HBITMAP m_hBottomEdge;
};
