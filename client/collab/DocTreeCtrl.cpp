// CDocTreeCtrl: the item model of the shared-document tree and the store's answers that change it.
#include "DocTreeCtrl.h"

#include <string.h>
#include "DocListEntry.h"
#include "LangText.h"
#include "SkinConfig.h"

namespace
{
// Indices into m_images, in the order OnCreate adds the icons of kIconIds, so each index picks the
// matching icon.
const int IMAGE_FOLDER = 0;
const int IMAGE_FOLDER_OPEN = 1;
const int IMAGE_DOCUMENT = 2;
const UINT kIconIds[] = {239, 241, 238}; // folder, selected folder, document

// Both a null pointer and a zero-length string count as empty, so AddItem refuses a name of either
// form.
bool IsEmptyText(const char* psz)
{
    return psz == NULL || psz[0] == 0;
}

// SortChildrenCB passes each child's item data here, which is always a DocTreeItem pointer set by
// InsertItem.
int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    const DocTreeItem* p1 = (const DocTreeItem*)lParam1;
    const DocTreeItem* p2 = (const DocTreeItem*)lParam2;
    // Folders keep their place; documents follow the byte order of their names.
    if (p1 == NULL || p2 == NULL || p1->bKind == DOC_KIND_FOLDER || p2->bKind == DOC_KIND_FOLDER)
        return 0;
    // strcmp is case-sensitive, so "Zeta" sorts before "alpha", because 'Z' (0x5A) is below 'a'
    // (0x61).
    return strcmp(p1->strName, p2->strName);
}
} // namespace

CDocTreeCtrl::CDocTreeCtrl()
    : m_bOperate(TRUE), m_hRoot(NULL), m_hCurrent(NULL), m_hCut(NULL), m_hDrag(NULL), m_hEditing(NULL), m_pDragImage(NULL),
      m_pFileTrsMgr(NULL), m_pOwner(NULL), m_pMainWnd(NULL)
{
    // FolderById and BuildFromList treat any id equal to m_rootId as naming the root folder.
    memset(m_rootId, 0, sizeof(m_rootId));
}

CDocTreeCtrl::~CDocTreeCtrl()
{
    // Destroying the window here runs OnDestroy, which frees every item's data, before the drag
    // image is deleted.
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    delete m_pDragImage;
}

int CDocTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The list starts with room for three images, one per entry of kIconIds, and grows by one.
    if (!m_images.Create(16, 16, ILC_COLOR8 | ILC_MASK, 3, 1))
        return -1;
    for (UINT nIcon : kIconIds)
    {
        HICON hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIcon), IMAGE_ICON, 16, 16, 0);
        if (hIcon == NULL)
            return -1;
        // Add keeps its own copy of the icon, so the loaded handle can be destroyed right after.
        m_images.Add(hIcon);
        ::DestroyIcon(hIcon);
    }
    SetImageList(&m_images, TVSIL_NORMAL);
    SetBkColor(g_crListCol);
    // The root's data is a folder with cleared ids; UpdateTexts later refreshes its name.
    DocTreeItem* pRoot = new DocTreeItem();
    pRoot->bKind = DOC_KIND_FOLDER;
    memset(pRoot->id, 0, sizeof(pRoot->id));
    memset(pRoot->parentId, 0, sizeof(pRoot->parentId));
    pRoot->dwAccess = 0;
    pRoot->bAttribute = 0;
    pRoot->wAttribute1 = pRoot->wAttribute2 = pRoot->wPageCount = pRoot->wAttribute3 = 0;
    pRoot->strName = GetLangString("IDS_WBFILELIST");
    m_hRoot = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pRoot->strName, IMAGE_FOLDER,
                         IMAGE_FOLDER_OPEN, 0, 0, (LPARAM)pRoot, TVI_ROOT, TVI_LAST);
    // Insertion failed, so the tree never took ownership of pRoot and no TVN_DELETEITEM will free
    // it.
    if (m_hRoot == NULL)
    {
        delete pRoot;
        return -1;
    }
    BuildMenu();
    return 0;
}

void CDocTreeCtrl::OnDestroy()
{
    // The drag is cancelled first so that no drag state outlives the items it refers to.
    CancelDrag();
    // Deleting the items frees their data (TVN_DELETEITEM).
    DeleteAllItems();
    // With m_hRoot cleared, later AddItem calls are refused instead of touching a destroyed tree.
    m_hRoot = m_hCurrent = m_hCut = NULL;
    m_images.DeleteImageList();
    CTreeCtrl::OnDestroy();
}

BOOL CDocTreeCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crListCol);
    return TRUE;
}

void CDocTreeCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTREEVIEWA* pView = (NMTREEVIEWA*)pNMHDR;
    // This is the only place item data is freed; a zero lParam, as left by MoveItemById, makes the
    // delete a no-op.
    delete (DocTreeItem*)pView->itemOld.lParam;
    *pResult = 0;
}

void CDocTreeCtrl::UpdateTexts()
{
    if (m_hRoot != NULL)
    {
        // The localized title is re-read and stored in both the root's data and its shown text, so
        // the two stay equal.
        CString strRoot = GetLangString("IDS_WBFILELIST");
        GetDocItem(m_hRoot)->strName = strRoot;
        SetItemText(m_hRoot, strRoot);
    }
    BuildMenu();
}

void CDocTreeCtrl::SetItemImages(HTREEITEM hItem, int nKind)
{
    // Any kind other than a folder gets the document image for both states.
    if (nKind == DOC_KIND_FOLDER)
        SetItemImage(hItem, IMAGE_FOLDER, IMAGE_FOLDER_OPEN);
    else
        SetItemImage(hItem, IMAGE_DOCUMENT, IMAGE_DOCUMENT);
}

// Only the direct children of hParent are reordered, not deeper levels.
void CDocTreeCtrl::SortBelow(HTREEITEM hParent)
{
    TVSORTCB sort;
    sort.hParent = hParent;
    sort.lpfnCompare = CompareItems;
    sort.lParam = 0;
    SortChildrenCB(&sort);
}

BOOL CDocTreeCtrl::AddItem(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, BYTE bAttribute,
                           WORD wPageCount, WORD wAttribute1, WORD wAttribute2, const char* pszName,
                           const char* pszServerPath, WORD wAttribute3)
{
    // An entry whose parent folder is not yet in the tree is refused, so parents must be added
    // before their children.
    if (IsEmptyText(pszName) || pId == NULL || pParentId == NULL || m_hRoot == NULL)
        return FALSE;
    HTREEITEM hParent = FolderById(pParentId);
    if (hParent == NULL)
        return FALSE;
    DocTreeItem* pItem = new DocTreeItem();
    pItem->bKind = (BYTE)nKind;
    // Ids are always 16 bytes, copied from the caller's buffers.
    memcpy(pItem->id, pId, 16);
    memcpy(pItem->parentId, pParentId, 16);
    pItem->dwAccess = dwAccess;
    pItem->bAttribute = bAttribute;
    pItem->wAttribute1 = wAttribute1;
    pItem->wAttribute2 = wAttribute2;
    pItem->wPageCount = wPageCount;
    pItem->wAttribute3 = wAttribute3;
    pItem->strName = pszName;
    // A null server path is stored as an empty string.
    pItem->strServerPath = pszServerPath != NULL ? pszServerPath : "";
    int nImage = nKind == DOC_KIND_FOLDER ? IMAGE_FOLDER : IMAGE_DOCUMENT;
    int nSelected = nKind == DOC_KIND_FOLDER ? IMAGE_FOLDER_OPEN : IMAGE_DOCUMENT;
    HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pItem->strName, nImage,
                                 nSelected, 0, 0, (LPARAM)pItem, hParent, TVI_LAST);
    if (hItem == NULL)
    {
        delete pItem;
        return FALSE;
    }
    // The parent's children are re-sorted after each insertion, so documents stay in name order.
    SortBelow(hParent);
    return TRUE;
}

HTREEITEM CDocTreeCtrl::FolderById(const BYTE* pId) const
{
    if (pId == NULL)
        return NULL;
    // The root is matched directly; every other id is searched for below it.
    return memcmp(pId, m_rootId, 16) == 0 ? m_hRoot : FindItemById(m_hRoot, pId);
}

// hStart itself is never compared; the search returns the first match in depth-first order, or
// NULL.
HTREEITEM CDocTreeCtrl::FindItemById(HTREEITEM hStart, const BYTE* pId) const
{
    if (hStart == NULL || pId == NULL)
        return NULL;
    // Depth first, a folder's items before its next sibling, without recursion.
    HTREEITEM hItem = GetChildItem(hStart);
    while (hItem != NULL)
    {
        const DocTreeItem* pItem = GetDocItem(hItem);
        if (pItem != NULL && memcmp(pItem->id, pId, 16) == 0)
            return hItem;
        HTREEITEM hNext = GetChildItem(hItem);
        if (hNext == NULL)
        {
            // From a leaf, the walk climbs until it finds an ancestor with a next sibling,
            // stopping at hStart so it never leaves the subtree. For example, with root children A
            // (holding A1) and B, it visits A, then A1, then climbs to A and moves on to B.
            for (HTREEITEM hUp = hItem; hUp != NULL && hUp != hStart; hUp = GetParentItem(hUp))
            {
                hNext = GetNextSiblingItem(hUp);
                if (hNext != NULL)
                    break;
            }
        }
        hItem = hNext;
    }
    return NULL;
}

// Clears every member handle that points at hItem or below it, so that nothing refers to items
// that are about to be deleted.
void CDocTreeCtrl::ForgetItem(HTREEITEM hItem)
{
    if (hItem == NULL)
        return;
    // The item or one of its descendants: every one of them goes with it.
    auto within = [&](HTREEITEM h) {
        for (; h != NULL; h = GetParentItem(h))
            if (h == hItem)
                return true;
        return false;
    };
    if (within(m_hCut))
        m_hCut = NULL;
    // A drag is cancelled through CancelDrag rather than just cleared, so its drag state ends too.
    if (within(m_hDrag))
        CancelDrag();
    if (within(m_hCurrent))
        m_hCurrent = NULL;
    if (within(m_hEditing))
        m_hEditing = NULL;
}

void CDocTreeCtrl::RemoveItemById(const BYTE* pId)
{
    HTREEITEM hItem = FindItemById(m_hRoot, pId);
    if (hItem == NULL)
        return;
    ForgetItem(hItem);
    // DeleteItem removes the item's whole subtree, and OnDeleteItem frees each item's data.
    DeleteItem(hItem);
}

void CDocTreeCtrl::RenameItemById(const BYTE* pId, const char* pszName)
{
    HTREEITEM hItem = FindItemById(m_hRoot, pId);
    if (hItem == NULL || pszName == NULL)
        return;
    // A null name is ignored; otherwise the stored name and the shown text are updated together.
    GetDocItem(hItem)->strName = pszName;
    SetItemText(hItem, pszName);
}

void CDocTreeCtrl::MoveItemById(const BYTE* pId, const BYTE* pOldParentId, const BYTE* pNewParentId)
{
    (void)pOldParentId;
    HTREEITEM hItem = FindItemById(m_hRoot, pId);
    HTREEITEM hNewParent = FolderById(pNewParentId);
    if (hItem == NULL || hNewParent == NULL)
        return;
    // Never under the item itself or one of its descendants.
    for (HTREEITEM h = hNewParent; h != NULL; h = GetParentItem(h))
        if (h == hItem)
            return;
    // The data pointer is taken before the old item is detached from it.
    DocTreeItem* pData = GetDocItem(hItem);
    ForgetItem(hItem);
    // The data goes to the new item; the old one is deleted without it.
    SetItemData(hItem, 0);
    // The parent id in the data now follows the item's new position.
    memcpy(pData->parentId, pNewParentId, 16);
    int nImage = pData->bKind == DOC_KIND_FOLDER ? IMAGE_FOLDER : IMAGE_DOCUMENT;
    int nSelected = pData->bKind == DOC_KIND_FOLDER ? IMAGE_FOLDER_OPEN : IMAGE_DOCUMENT;
    HTREEITEM hNew = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pData->strName, nImage,
                                nSelected, 0, 0, (LPARAM)pData, hNewParent, TVI_LAST);
    if (hNew == NULL)
        delete pData;
    else
        Expand(hNewParent, TVE_EXPAND);
    DeleteItem(hItem);
}

void CDocTreeCtrl::BuildFromList(const void* pData, int nLength)
{
    const BYTE* p = (const BYTE*)pData;
    DocListEntry entry;
    int nOffset = 0, nNext = 0;
    // ReadDocListEntry parses one entry at nOffset and reports where the next one starts; parsing
    // ends when it returns false.
    while (ReadDocListEntry(p, nLength, nOffset, entry, nNext))
    {
        nOffset = nNext;
        // An id already in the tree (or the root's) is not added twice.
        if (memcmp(entry.id, m_rootId, 16) == 0 || FindItemById(m_hRoot, entry.id) != NULL)
            continue;
        // AddItem drops an entry whose parent has not appeared yet, and its result is not checked.
        AddItem(entry.id, entry.dwAccess, entry.bKind, entry.parentId, entry.bAttribute, entry.wPageCount,
                entry.wAttribute1, entry.wAttribute2, entry.strName, entry.strServerPath, entry.wAttribute3);
    }
    if (m_hRoot != NULL)
        Expand(m_hRoot, TVE_EXPAND);
}

void CDocTreeCtrl::ClearBelow(HTREEITEM hItem)
{
    if (hItem == NULL)
        return;
    HTREEITEM hChild;
    // The first child is removed each time until none is left; the root itself stays.
    while ((hChild = GetChildItem(hItem)) != NULL)
    {
        ForgetItem(hChild);
        DeleteItem(hChild);
    }
}

void CDocTreeCtrl::Notify(int nCode)
{
    if (m_pOwner != NULL)
        m_pOwner->OnDocListError(nCode, 0);
}

void CDocTreeCtrl::OnItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                               WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                               const char* pszServerPath)
{
    // An answer that is empty in every field is the store's signal that adding failed.
    if (pId == NULL && wFileCount == 0 && dwAccess == 0 && pParentId == NULL && IsEmptyText(pszServerPath))
    {
        Notify(DOCLIST_ERR_NEW);
        return;
    }
    // Values are narrowed on the way in, and wAttribute3 is always 0: a dwValue1 of 0x00012345 is
    // stored as 0x2345.
    if (!AddItem(pId, dwAccess, nKind, pParentId, (BYTE)nZero, wFileCount, (WORD)dwValue1, (WORD)dwValue2, pszTitle,
                 pszServerPath, 0))
        return;
    // The answer to this user's own upload or new folder: its folder opens so the item shows where it was
    // asked for (a root that was empty until now is not open yet).
    Expand(FolderById(pParentId), TVE_EXPAND);
}

void CDocTreeCtrl::OnItemDeleted(const BYTE* pId)
{
    if (pId == NULL)
        Notify(DOCLIST_ERR_DELETE);
    else
        RemoveItemById(pId);
}

void CDocTreeCtrl::OnItemRenamed(const BYTE* pId, const char* pszName)
{
    // A null id with a non-null name is neither an error nor a rename, so it is ignored.
    if (pId == NULL && pszName == NULL)
        Notify(DOCLIST_ERR_RENAME);
    else if (pId != NULL)
        RenameItemById(pId, pszName);
}

void CDocTreeCtrl::OnItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent)
{
    if (pId == NULL && pOldParent == NULL && pNewParent == NULL)
        Notify(DOCLIST_ERR_MOVE);
    else if (pId != NULL)
        MoveItemById(pId, pOldParent, pNewParent);
}

void CDocTreeCtrl::OnListData(const void* pData, int nLength)
{
    // NULL is a failed refresh; a payload of length 0 is the list of an empty store, which empties the tree.
    if (pData == NULL || nLength < 0)
    {
        Notify(DOCLIST_ERR_LIST);
        return;
    }
    // Clearing first means the duplicate check in BuildFromList only sees entries from this
    // payload.
    ClearBelow(m_hRoot);
    BuildFromList(pData, nLength);
}
