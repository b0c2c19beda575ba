// CDocTreeCtrl: the shared-document tree: mirrors the whiteboard's document store and sends it requests.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include "BCMenu.h"
#include "ConfSinks.h"
#include "DocTreeItem.h"
#include "FileTrsMgr.h"
#include "IWBFileListSink.h"

// Posted to the main window after a stored document was handed to the whiteboard.
const UINT WM_SHOW_WHITEBOARD = 0x225A;

// Context menu commands of the tree.
enum
{
    ID_DOC_NEWFOLDER = 32802,
    ID_DOC_NEWFILE = 32803,
    ID_DOC_DELETE = 32804,
    ID_DOC_RENAME = 32806,
    ID_DOC_BROWSE = 32808,
    ID_DOC_REFRESH = 32810,
    ID_DOC_CUT = 32811,
    ID_DOC_PASTE = 32818,
};

// Owner callback codes of failed store answers.
enum
{
    DOCLIST_ERR_NEW = 1,
    DOCLIST_ERR_DELETE = 2,
    DOCLIST_ERR_RENAME = 3,
    DOCLIST_ERR_MOVE = 4,
    DOCLIST_ERR_LIST = 5,
};

// Every change is a request to the file store; the tree itself changes only when the store's answer comes
// back through the sink. Item data (DocTreeItem) belongs to the tree and is freed with its item.
class CDocTreeCtrl : public CTreeCtrl, public IWBFileListSink
{
public:
    CDocTreeCtrl();
    virtual ~CDocTreeCtrl();

    void SetFileTrsMgr(CFileTrsMgr* pManager) { m_pFileTrsMgr = pManager; }
    CFileTrsMgr* GetFileTrsMgr() const { return m_pFileTrsMgr; }
    void SetOwnerCallback(IDocListEvent* pOwner) { m_pOwner = pOwner; }
    // The window that gets WM_SHOW_WHITEBOARD and owns the prompts.
    void SetMainWindow(CWnd* pMain) { m_pMainWnd = pMain; }
    void SetOperate(BOOL bOperate) { m_bOperate = bOperate; }
    BOOL GetOperate() const { return m_bOperate; }
    HTREEITEM GetRootDocItem() const { return m_hRoot; }
    const BYTE* RootId() const { return m_rootId; }
    // The root's text and the popup menu again (after a language change).
    void UpdateTexts();

    // The item model.
    BOOL AddItem(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, BYTE bAttribute,
                 WORD wPageCount, WORD wAttribute1, WORD wAttribute2, const char* pszName,
                 const char* pszServerPath, WORD wAttribute3);
    HTREEITEM FindItemById(HTREEITEM hStart, const BYTE* pId) const;
    void RemoveItemById(const BYTE* pId);
    void RenameItemById(const BYTE* pId, const char* pszName);
    void MoveItemById(const BYTE* pId, const BYTE* pOldParentId, const BYTE* pNewParentId);
    void BuildFromList(const void* pData, int nLength);
    void ClearBelow(HTREEITEM hItem);
    DocTreeItem* GetDocItem(HTREEITEM hItem) const { return hItem != NULL ? (DocTreeItem*)GetItemData(hItem) : NULL; }

    // IWBFileListSink
    void OnItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                     WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                     const char* pszServerPath) override;
    void OnItemDeleted(const BYTE* pId) override;
    void OnItemRenamed(const BYTE* pId, const char* pszName) override;
    void OnItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) override;
    void OnListData(const void* pData, int nLength) override;

    // The context menu for a right click at a client point: rebuilt, the current item chosen and the
    // entries enabled by what was hit; FALSE when operating is off (no menu at all).
    BOOL PrepareMenu(CPoint point);
    BCMenu& GetMenu() { return m_menu; }
    HTREEITEM GetCurrentItem() const { return m_hCurrent; }
    HTREEITEM GetCutItem() const { return m_hCut; }
    HTREEITEM GetDragItem() const { return m_hDrag; }
    // Runs a context menu command on the current item.
    void RunCommand(UINT nID);
    // Hands a stored document to the whiteboard and asks the main window to show it.
    void OpenStoredItem(HTREEITEM hItem);
    // Drag and drop of a document onto a folder (only while operating).
    BOOL StartDrag(HTREEITEM hItem);
    void DragTo(CPoint point);
    void DropAt(CPoint point);
    void CancelDrag();

    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMenuCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    // The item of a folder id: the root for the root's id; NULL when not in the tree.
    HTREEITEM FolderById(const BYTE* pId) const;
    void BuildMenu();
    void SetItemImages(HTREEITEM hItem, int nKind);
    void SortBelow(HTREEITEM hParent);
    // Forgets the item as cut, dragged (ending a running drag) and current item.
    void ForgetItem(HTREEITEM hItem);
    void Notify(int nCode);
    void DeleteCurrent();
    void NewFileInCurrent();
    // A folder under the point (on its icon, label or state icon), or NULL.
    HTREEITEM FolderAt(CPoint point) const;

    BOOL m_bOperate;
    HTREEITEM m_hRoot;
    HTREEITEM m_hCurrent;
    HTREEITEM m_hCut;
    HTREEITEM m_hDrag;
    HTREEITEM m_hEditing; // the item whose label is being edited
    CImageList* m_pDragImage;
    CImageList m_images;
    BCMenu m_menu;
    BYTE m_rootId[16];
    CFileTrsMgr* m_pFileTrsMgr;
    IDocListEvent* m_pOwner;
    CWnd* m_pMainWnd;
};
