// CDocTreeCtrl: the user's side of the document tree: context menu, its commands, drag and drop, keys and
// in-place renaming; each sends a request to the file store.
#include "DocTreeCtrl.h"

#include <afxdlgs.h>
#include <initializer_list>
#include "LangText.h"
#include "PromptDlg.h"

namespace
{
// One context-menu row: a command id and the language key of its text.
struct MenuEntry
{
    UINT nID;
    const char* pszKey; // NULL: a separator
};

// The menu follows this order, with separators splitting it into groups. PrepareMenu walks the
// same table to re-enable each command.
const MenuEntry kMenu[] = {
    {ID_DOC_BROWSE, "IDS_DOC_BROWSE"}, {0, NULL},
    {ID_DOC_NEWFOLDER, "IDS_DOC_NEWTYPE"}, {ID_DOC_NEWFILE, "IDS_DOC_NEWFILE"}, {0, NULL},
    {ID_DOC_CUT, "IDS_DOC_CUT"}, {ID_DOC_PASTE, "IDS_DOC_PASTE"}, {ID_DOC_DELETE, "IDS_DOC_DEL"},
    {ID_DOC_RENAME, "IDS_DOC_RENAME"}, {0, NULL},
    {ID_DOC_REFRESH, "IDS_DOC_REFRESH"},
};

// Hit-test flags that count as "on an item"; a click in the row's indent or to the right of its
// label is a miss.
const UINT HIT_ON_ITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
} // namespace

// ON_COMMAND_RANGE sends every id from ID_DOC_NEWFOLDER through ID_DOC_PASTE to OnMenuCommand.
BEGIN_MESSAGE_MAP(CDocTreeCtrl, CTreeCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITA, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
ON_NOTIFY_REFLECT(TVN_DELETEITEMA, OnDeleteItem)
ON_COMMAND_RANGE(ID_DOC_NEWFOLDER, ID_DOC_PASTE, OnMenuCommand)
END_MESSAGE_MAP()

void CDocTreeCtrl::BuildMenu()
{
    // The menu is rebuilt every time, so its texts follow the current language.
    m_menu.DestroyMenu();
    m_menu.CreatePopupMenu();
    for (const MenuEntry& e : kMenu)
    {
        if (e.pszKey == NULL)
            m_menu.AppendMenu(MF_SEPARATOR);
        else
            m_menu.AppendMenu(MF_STRING | MF_OWNERDRAW, e.nID, GetLangString(e.pszKey));
    }
}

BOOL CDocTreeCtrl::PrepareMenu(CPoint point)
{
    // Without the right to operate, no menu is shown at all.
    if (!m_bOperate)
        return FALSE;
    BuildMenu();
    UINT nFlags = 0;
    HTREEITEM hHit = HitTest(point, &nFlags);
    // RunCommand reads the remembered item after the menu closes; it is reset to NULL below for a
    // click on empty space.
    m_hCurrent = hHit;
    // Every command starts enabled, and the cases below grey out what does not apply.
    for (const MenuEntry& e : kMenu)
        if (e.nID != 0)
            m_menu.EnableMenuItem(e.nID, MF_BYCOMMAND | MF_ENABLED);
    auto disable = [&](std::initializer_list<UINT> ids) {
        for (UINT nID : ids)
            m_menu.EnableMenuItem(nID, MF_BYCOMMAND | MF_GRAYED);
    };
    const DocTreeItem* pItem = GetDocItem(hHit);
    // On a document: no new folder, new file or paste. On a folder: no cut or browse, and paste
    // only with a cut item still in the tree. The root also forbids delete and rename, and a
    // folder with children cannot be deleted. Refresh is never greyed.
    if (hHit != NULL && (nFlags & HIT_ON_ITEM) != 0 && pItem != NULL)
    {
        SelectItem(hHit);
        if (pItem->bKind != DOC_KIND_FOLDER)
            disable({ID_DOC_NEWFOLDER, ID_DOC_NEWFILE, ID_DOC_PASTE});
        else
        {
            disable({ID_DOC_CUT, ID_DOC_BROWSE});
            if (m_hCut == NULL || GetDocItem(m_hCut) == NULL)
                disable({ID_DOC_PASTE});
            if (hHit == m_hRoot)
                disable({ID_DOC_CUT, ID_DOC_DELETE, ID_DOC_RENAME});
            else if (ItemHasChildren(hHit))
                disable({ID_DOC_DELETE});
        }
    }
    else
    {
        // A click on empty space leaves only refresh enabled.
        disable({ID_DOC_BROWSE, ID_DOC_NEWFOLDER, ID_DOC_NEWFILE, ID_DOC_CUT, ID_DOC_PASTE, ID_DOC_DELETE,
                 ID_DOC_RENAME});
        m_hCurrent = NULL;
    }
    return TRUE;
}

void CDocTreeCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!PrepareMenu(point))
        return;
    CPoint ptScreen;
    ::GetCursorPos(&ptScreen);
    // TrackPopupMenu blocks until the menu closes; the chosen command arrives here as WM_COMMAND.
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
    CTreeCtrl::OnRButtonDown(nFlags, point);
}

void CDocTreeCtrl::OnMenuCommand(UINT nID)
{
    RunCommand(nID);
}

void CDocTreeCtrl::RunCommand(UINT nID)
{
    // pItem may be null; each case checks what it needs.
    DocTreeItem* pItem = GetDocItem(m_hCurrent);
    switch (nID)
    {
    case ID_DOC_BROWSE:
        // Browse opens only a non-root document.
        if (m_hCurrent != NULL && m_hCurrent != m_hRoot && pItem != NULL && pItem->bKind == DOC_KIND_DOCUMENT)
            OpenStoredItem(m_hCurrent);
        break;
    case ID_DOC_NEWFOLDER:
        if (pItem != NULL && m_pFileTrsMgr != NULL)
            m_pFileTrsMgr->NewFolder(pItem->id, GetLangString("IDS_DOC_NEWTYPE"));
        break;
    case ID_DOC_NEWFILE:
        NewFileInCurrent();
        break;
    case ID_DOC_CUT:
        if (m_hCurrent != NULL && m_hCurrent != m_hRoot)
            m_hCut = m_hCurrent;
        break;
    case ID_DOC_PASTE:
    {
        DocTreeItem* pCut = GetDocItem(m_hCut);
        // Paste asks to move the cut item from its parent to the current folder. The cut is
        // forgotten whether or not the request was sent.
        if (pItem != NULL && pCut != NULL && m_pFileTrsMgr != NULL)
            m_pFileTrsMgr->MoveItem(pCut->id, pCut->parentId, pItem->id);
        m_hCut = NULL;
        break;
    }
    case ID_DOC_DELETE:
        DeleteCurrent();
        break;
    case ID_DOC_RENAME:
        if (m_hCurrent != NULL && m_hCurrent != m_hRoot)
            EditLabel(m_hCurrent);
        break;
    case ID_DOC_REFRESH:
        // Everything below the root is cleared, and the store is asked for a fresh list.
        ClearBelow(m_hRoot);
        if (m_pFileTrsMgr != NULL)
            m_pFileTrsMgr->RefreshList();
        break;
    default:
        break;
    }
}

void CDocTreeCtrl::NewFileInCurrent()
{
    DocTreeItem* pItem = GetDocItem(m_hCurrent);
    if (pItem == NULL || m_pFileTrsMgr == NULL)
        return;
    BYTE folderId[16];
    // The id is copied before the modal file dialog, and the tree item is not used after it.
    memcpy(folderId, pItem->id, 16);
    CFileDialog dlg(TRUE, NULL, NULL, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Support Files(*.*)|*.*||", this);
    dlg.m_ofn.lpstrTitle = "Open File...";
    if (dlg.DoModal() != IDOK)
        return;
    // The folder is named by its id, which stays valid even if the tree changed during the dialog.
    m_pFileTrsMgr->OpenOrShareFile(folderId, dlg.GetPathName(), 0, 0, 0);
    Invalidate();
}

void CDocTreeCtrl::DeleteCurrent()
{
    // Prompts are owned by the main window when one is set, else by the tree's parent.
    CWnd* pOwner = m_pMainWnd != NULL ? m_pMainWnd : GetParent();
    DocTreeItem* pItem = GetDocItem(m_hCurrent);
    if (m_hCurrent == NULL || m_hCurrent == m_hRoot || pItem == NULL)
    {
        CPromptDlg dlg(GetLangString("IDS_PROMPT"), GetLangString("IDS_CHOOSEDEL"), 0, PROMPT_OK, pOwner, CString());
        dlg.DoModal();
        Invalidate();
        return;
    }
    if (m_pFileTrsMgr == NULL)
        return;
    BYTE id[16];
    // The id is copied before the modal question and used in place of the item afterwards.
    memcpy(id, pItem->id, 16);
    CString strQuestion;
    // Folders and files get different questions, each formatted with the item's name.
    strQuestion.Format(GetLangString(pItem->bKind == DOC_KIND_FOLDER ? "IDS_SUREDELDIE" : "IDS_SUREDELFILE"),
                       (LPCSTR)pItem->strName);
    CPromptDlg dlg(GetLangString("IDS_MES2"), strQuestion, 0, PROMPT_YESNO, pOwner, CString());
    // In this yes/no prompt, IDOK means yes.
    if (dlg.DoModal() == IDOK)
        m_pFileTrsMgr->DeleteItem(id);
    Invalidate();
}

void CDocTreeCtrl::OpenStoredItem(HTREEITEM hItem)
{
    DocTreeItem* pItem = GetDocItem(hItem);
    if (pItem == NULL || pItem->bKind != DOC_KIND_DOCUMENT || m_pFileTrsMgr == NULL)
        return;
    WBStoredFileItem stored;
    memset(&stored, 0, sizeof(stored));
    memcpy(stored.id, pItem->id, 16);
    stored.dwAccess = pItem->dwAccess;
    stored.bAttribute = pItem->bAttribute;
    stored.wAttribute1 = pItem->wAttribute1;
    stored.wAttribute2 = pItem->wAttribute2;
    stored.wPageCount = pItem->wPageCount;
    stored.pszName = pItem->strName;
    stored.pszServerPath = pItem->strServerPath;
    m_pFileTrsMgr->OpenStoredDoc(&stored);
    // The main window is asked to show the whiteboard only if it exists.
    if (m_pMainWnd != NULL && m_pMainWnd->GetSafeHwnd() != NULL)
        m_pMainWnd->PostMessage(WM_SHOW_WHITEBOARD, 0, 0);
}

void CDocTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    if (!m_bOperate)
        return;
    HTREEITEM hItem = HitTest(point);
    // A double-click on a leaf tries to open it; OpenStoredItem ignores leaves that are not
    // documents.
    if (hItem != NULL && !ItemHasChildren(hItem))
        OpenStoredItem(hItem);
}

BOOL CDocTreeCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Return on the selected document opens it, whatever the right to operate; the key then goes on.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd)
    {
        HTREEITEM hItem = GetSelectedItem();
        if (hItem != NULL && !ItemHasChildren(hItem))
            OpenStoredItem(hItem);
    }
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

void CDocTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTVDISPINFOA* pInfo = (NMTVDISPINFOA*)pNMHDR;
    // The root is never renamed in place (its zero id names no stored item).
    *pResult = (!m_bOperate || pInfo->item.hItem == m_hRoot) ? TRUE : FALSE;
    m_hEditing = *pResult ? NULL : pInfo->item.hItem;
}

void CDocTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTVDISPINFOA* pInfo = (NMTVDISPINFOA*)pNMHDR;
    *pResult = FALSE;
    // One request per edit, however often the control reports its end.
    if (pInfo->item.hItem == NULL || pInfo->item.hItem != m_hEditing)
        return;
    // Cleared before the request, so a repeated end notification matches nothing.
    m_hEditing = NULL;
    DocTreeItem* pItem = GetDocItem(pInfo->item.hItem);
    // A cancelled edit arrives with null pszText and sends nothing.
    if (m_bOperate && pInfo->item.pszText != NULL && pItem != NULL && pInfo->item.hItem != m_hRoot &&
        m_pFileTrsMgr != NULL)
        m_pFileTrsMgr->RenameItem(pItem->id, pInfo->item.pszText);
    // The label keeps its text until the store's answer renames it.
    *pResult = FALSE;
}

HTREEITEM CDocTreeCtrl::FolderAt(CPoint point) const
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(point, &nFlags);
    const DocTreeItem* pItem = GetDocItem(hItem);
    // Returns NULL when the point is off an item or on a document.
    if (hItem == NULL || (nFlags & HIT_ON_ITEM) == 0 || pItem == NULL || pItem->bKind != DOC_KIND_FOLDER)
        return NULL;
    return hItem;
}

void CDocTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTREEVIEWA* pView = (NMTREEVIEWA*)pNMHDR;
    *pResult = 0;
    if (StartDrag(pView->itemNew.hItem))
    {
        CImageList::DragEnter(this, pView->ptDrag);
    }
}

BOOL CDocTreeCtrl::StartDrag(HTREEITEM hItem)
{
    const DocTreeItem* pItem = GetDocItem(hItem);
    // Only documents can be dragged, one at a time and never the root.
    if (!m_bOperate || m_hDrag != NULL || hItem == NULL || hItem == m_hRoot || pItem == NULL ||
        pItem->bKind != DOC_KIND_DOCUMENT)
        return FALSE;
    m_hDrag = hItem;
    // An image left from an earlier drag is freed before a new one is made.
    delete m_pDragImage;
    m_pDragImage = CreateDragImage(hItem);
    if (m_pDragImage != NULL)
        m_pDragImage->BeginDrag(0, CPoint(0, 0));
    // Capture keeps mouse moves and the button release coming to this control while the cursor is
    // outside it.
    SetCapture();
    return TRUE;
}

void CDocTreeCtrl::DragTo(CPoint point)
{
    if (m_hDrag == NULL)
        return;
    if (m_pDragImage != NULL)
        CImageList::DragMove(point);
    HTREEITEM hTarget = FolderAt(point);
    // The drop highlight changes only when the folder under the cursor changes. The drag image is
    // hidden during the change so the repaint does not draw over it.
    if (hTarget != GetDropHilightItem())
    {
        if (m_pDragImage != NULL)
            CImageList::DragShowNolock(FALSE);
        SelectDropTarget(hTarget);
        if (m_pDragImage != NULL)
            CImageList::DragShowNolock(TRUE);
    }
}

void CDocTreeCtrl::CancelDrag()
{
    if (m_hDrag == NULL)
        return;
    // Cleared first, so the mouse handlers stop treating moves as a drag.
    m_hDrag = NULL;
    if (m_pDragImage != NULL)
    {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        delete m_pDragImage;
        m_pDragImage = NULL;
    }
    if (GetCapture() == this)
        ReleaseCapture();
    if (GetSafeHwnd() != NULL)
        SelectDropTarget(NULL);
}

void CDocTreeCtrl::DropAt(CPoint point)
{
    // The handle is kept because CancelDrag clears m_hDrag.
    HTREEITEM hDrag = m_hDrag;
    if (hDrag == NULL)
        return;
    // The drag ends before the move request, whatever the outcome.
    CancelDrag();
    HTREEITEM hTarget = FolderAt(point);
    const DocTreeItem* pDoc = GetDocItem(hDrag);
    const DocTreeItem* pFolder = GetDocItem(hTarget);
    // A drop off any folder, or onto the document's own parent folder, sends nothing.
    if (pDoc == NULL || pFolder == NULL || memcmp(pDoc->parentId, pFolder->id, 16) == 0 || m_pFileTrsMgr == NULL)
        return;
    m_pFileTrsMgr->MoveItem(pDoc->id, pDoc->parentId, pFolder->id);
}

void CDocTreeCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_hDrag != NULL)
        DragTo(point);
    CTreeCtrl::OnMouseMove(nFlags, point);
}

void CDocTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_hDrag != NULL)
        DropAt(point);
    CTreeCtrl::OnLButtonUp(nFlags, point);
}
