// BCMenu: owner-drawn popup menus with an item model kept beside the system menu.
#include "BCMenu.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(BCMenu, CMenu)

// The record an item's data points at: what the kit needs to measure and draw it.
struct BCMenu::ItemData
{
    // The full text as given, including any tab-separated accelerator part that SplitText splits
    // off when measuring and drawing.
    CString strText;
    // Freed by DestroyMenu, FreeData and SetMenuImage; NULL means the item has no image.
    HBITMAP hImage = NULL; // the kit's own copy
    BOOL bSeparator = FALSE;
    // When set, the record pointer itself was handed to the system as the item's data at
    // insertion, and the system string is never updated.
    BOOL bOwnerDrawn = FALSE;
};

namespace
{
// One look shared by all BCMenu objects; after SetLook, every menu measures and draws with the new
// look.
BCMenuLook g_look = BCMenu::DefaultLook();
// A font set by SetMenuFont, where NULL means the system menu font; this code never deletes it, so
// the caller must keep it alive while menus use it.
HFONT g_hMenuFont = NULL;

// The system's menu font, made once and kept for the program's life.
HFONT SystemMenuFont()
{
    static HFONT hFont = NULL;
    if (hFont == NULL)
    {
        NONCLIENTMETRICSA ncm;
        memset(&ncm, 0, sizeof(ncm));
        ncm.cbSize = sizeof(ncm);
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            hFont = CreateFontIndirectA(&ncm.lfMenuFont);
        // If the metrics cannot be read or the font cannot be made, the stock GUI font is used
        // instead.
        if (hFont == NULL)
            hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    }
    return hFont;
}

HBITMAP CopyBitmap(HBITMAP hSource)
{
    if (hSource == NULL)
        return NULL;
    // Zero width and height keep the bitmap's size; the copy belongs to the kit, so the caller may
    // delete its own handle.
    return (HBITMAP)CopyImage(hSource, IMAGE_BITMAP, 0, 0, 0);
}

BOOL IsByPosition(UINT nFlags)
{
    return (nFlags & MF_BYPOSITION) != 0;
}

// The text shown left of a tab and the part right of it (an accelerator hint).
void SplitText(const CString& strText, CString& strLeft, CString& strRight)
{
    // "Open\tCtrl+O" gives "Open" and "Ctrl+O"; only the first tab splits, so any later tabs stay
    // in the right part.
    int nTab = strText.Find('\t');
    if (nTab < 0)
    {
        strLeft = strText;
        strRight.Empty();
        return;
    }
    strLeft = strText.Left(nTab);
    strRight = strText.Mid(nTab + 1);
}
} // namespace

BCMenu::BCMenu() {}

BCMenu::~BCMenu()
{
    // Destroying here also frees every record and image copy the menu holds.
    DestroyMenu();
}

BCMenuLook BCMenu::DefaultLook()
{
    BCMenuLook look;
    look.crBack = RGB(250, 250, 250);
    look.crGutter = RGB(232, 236, 242);
    look.crText = RGB(0, 0, 0);
    look.crGrayText = RGB(160, 160, 160);
    look.crSelBack = RGB(196, 220, 246);
    look.crSelBorder = RGB(80, 130, 200);
    look.crSelText = RGB(0, 0, 0);
    look.crSeparator = RGB(200, 200, 200);
    look.crCheck = RGB(30, 60, 120);
    // Heights and widths are pixels as MeasureItem and DrawItem use them; image pixels of
    // crImageMask's colour are left undrawn.
    look.nItemHeight = 22;
    look.nSeparatorHeight = 7;
    look.nGutterWidth = 24;
    look.crImageMask = RGB(255, 0, 255);
    return look;
}

BCMenuLook BCMenu::GetLook()
{
    return g_look;
}

void BCMenu::SetLook(const BCMenuLook& look)
{
    g_look = look;
}

void BCMenu::SetMenuFont(HFONT hFont)
{
    g_hMenuFont = hFont;
}

HFONT BCMenu::GetFont() const
{
    return g_hMenuFont != NULL ? g_hMenuFont : SystemMenuFont();
}

BOOL BCMenu::CreatePopupMenu()
{
    // Refuses to replace an existing menu, whose records would no longer match the new handle.
    if (m_hMenu != NULL)
        return FALSE;
    return CMenu::CreatePopupMenu();
}

void BCMenu::DetachForeignSubmenus()
{
    // The system would destroy every submenu with its parent; submenus of other objects are theirs.
    for (int i = GetItemCount() - 1; i >= 0; i--)
    {
        // Walking from the last item down keeps removals from shifting positions still to be
        // visited; RemoveMenu takes a submenu out without destroying it.
        HMENU hSub = ::GetSubMenu(m_hMenu, i);
        // Any submenu wrapped by a permanent CMenu object counts as foreign, BCMenu submenus
        // included.
        if (hSub != NULL && CMenu::FromHandlePermanent(hSub) != NULL)
            ::RemoveMenu(m_hMenu, i, MF_BYPOSITION);
    }
}

BOOL BCMenu::DestroyMenu()
{
    BOOL bResult = FALSE;
    if (m_hMenu != NULL)
    {
        // Submenus are detached only while the handle is still a valid menu.
        if (::IsMenu(m_hMenu))
            DetachForeignSubmenus();
        bResult = CMenu::DestroyMenu();
    }
    // Records and image copies are freed even when there was no menu handle, in which case the
    // result stays FALSE.
    for (auto& p : m_items)
        if (p->hImage != NULL)
            ::DeleteObject(p->hImage);
    m_items.clear();
    return bResult;
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    // Appending ignores the position, so 0 is passed.
    return AddItem(TRUE, 0, nFlags, nIDNewItem, lpszNewItem, NULL);
}

BOOL BCMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, HBITMAP hImage)
{
    return AddItem(TRUE, 0, nFlags, nIDNewItem, lpszNewItem, hImage);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return InsertMenu(nPosition, nFlags, nIDNewItem, lpszNewItem, NULL);
}

BOOL BCMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, HBITMAP hImage)
{
    if (IsByPosition(nFlags))
        return AddItem(FALSE, nPosition, nFlags, nIDNewItem, lpszNewItem, hImage);
    // A command ID is resolved to the menu that holds it, BCMenu submenus included, and the new
    // item goes before it there by position; an unknown ID inserts nothing.
    int nPos = -1;
    BCMenu* pOwner = FindOwner(nPosition, nPos);
    if (pOwner == NULL)
        return FALSE;
    return pOwner->AddItem(FALSE, (UINT)nPos, (nFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, nIDNewItem, lpszNewItem,
                           hImage);
}

BOOL BCMenu::AddItem(BOOL bAppend, UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem,
                     HBITMAP hImage)
{
    if (m_hMenu == NULL)
        return FALSE;
    // Bitmap items would make the system read the "text" as a bitmap handle: the kit draws images itself.
    nFlags &= ~(UINT)MF_BITMAP;
    // The unique_ptr owns the record until insertion succeeds, so a failed insert frees it
    // automatically.
    std::unique_ptr<ItemData> pData(new ItemData);
    pData->bSeparator = (nFlags & MF_SEPARATOR) != 0;
    pData->bOwnerDrawn = (nFlags & MF_OWNERDRAW) != 0;
    // Separators keep empty text whatever string is passed.
    if (!pData->bSeparator && lpszNewItem != NULL)
        pData->strText = lpszNewItem;
    pData->hImage = CopyBitmap(hImage);

    int nCount = GetItemCount();
    // Out-of-range positions append: with 3 items, position 7 becomes 3, and the unsigned
    // comparison sends any huge value there too.
    int nPos = bAppend || nPosition >= (UINT)nCount ? nCount : (int)nPosition;
    // Owner-drawn items carry the record as their data; the others get it after insertion.
    LPCTSTR lpszSystemItem = pData->bOwnerDrawn ? (LPCTSTR)pData.get() : (pData->bSeparator ? NULL : lpszNewItem);
    // By-command flags are replaced because nPos is always a position in this menu.
    if (!::InsertMenu(m_hMenu, (UINT)nPos, (nFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, nIDNewItem, lpszSystemItem))
    {
        // Only the image copy needs freeing here; the record is released by its unique_ptr.
        if (pData->hImage != NULL)
            ::DeleteObject(pData->hImage);
        return FALSE;
    }
    if (!pData->bOwnerDrawn)
    {
        MENUITEMINFOA mii;
        memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_DATA;
        mii.dwItemData = (ULONG_PTR)pData.get();
        ::SetMenuItemInfoA(m_hMenu, (UINT)nPos, TRUE, &mii);
    }
    // The record moves into m_items, which owns it until FreeData or DestroyMenu.
    m_items.push_back(std::move(pData));
    return TRUE;
}

BOOL BCMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return RemoveItem(nPosition, nFlags, FALSE);
}

BOOL BCMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return RemoveItem(nPosition, nFlags, TRUE);
}

BOOL BCMenu::RemoveItem(UINT nPosition, UINT nFlags, BOOL bDestroySub)
{
    if (m_hMenu == NULL)
        return FALSE;
    if (!IsByPosition(nFlags))
    {
        int nPos = -1;
        BCMenu* pOwner = FindOwner(nPosition, nPos);
        if (pOwner == NULL)
            return FALSE;
        return pOwner->RemoveItem((UINT)nPos, MF_BYPOSITION, bDestroySub);
    }
    if ((int)nPosition >= GetItemCount())
        return FALSE;
    // The record and submenu are read before removal, because afterwards the position refers to
    // the next item.
    ItemData* pData = DataAt((int)nPosition);
    HMENU hSub = ::GetSubMenu(m_hMenu, (int)nPosition);
    if (!::RemoveMenu(m_hMenu, nPosition, MF_BYPOSITION))
        return FALSE;
    // Only DeleteMenu destroys the submenu, and only a bare one; a submenu wrapped by a permanent
    // CMenu belongs to that object.
    if (bDestroySub && hSub != NULL && CMenu::FromHandlePermanent(hSub) == NULL)
        ::DestroyMenu(hSub);
    // FreeData ignores a NULL or foreign record, so an item without a record of this menu is
    // removed without freeing anything.
    FreeData(pData);
    return TRUE;
}

BOOL BCMenu::SetMenuText(UINT nItem, LPCTSTR lpszText, UINT nFlags)
{
    int nPos = (int)nItem;
    const BCMenu* pOwner = this;
    if (!IsByPosition(nFlags))
        pOwner = FindOwner(nItem, nPos);
    if (pOwner == NULL || nPos < 0 || nPos >= pOwner->GetItemCount())
        return FALSE;
    ItemData* pData = pOwner->DataAt(nPos);
    if (pData == NULL || pData->bSeparator)
        return FALSE;
    // A NULL text is stored as an empty string; separators were refused above.
    pData->strText = lpszText != NULL ? lpszText : "";
    // The system string is updated only for items the system draws; owner-drawn items read strText
    // when measured and drawn.
    if (!pData->bOwnerDrawn)
    {
        MENUITEMINFOA mii;
        memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = (LPSTR)(LPCSTR)pData->strText;
        ::SetMenuItemInfoA(pOwner->m_hMenu, (UINT)nPos, TRUE, &mii);
    }
    return TRUE;
}

BOOL BCMenu::SetMenuImage(UINT nItem, HBITMAP hImage, UINT nFlags)
{
    int nPos = (int)nItem;
    const BCMenu* pOwner = this;
    if (!IsByPosition(nFlags))
        pOwner = FindOwner(nItem, nPos);
    if (pOwner == NULL || nPos < 0 || nPos >= pOwner->GetItemCount())
        return FALSE;
    ItemData* pData = pOwner->DataAt(nPos);
    if (pData == NULL)
        return FALSE;
    // The old copy is freed before the new one is made; passing NULL leaves the item without an
    // image.
    if (pData->hImage != NULL)
        ::DeleteObject(pData->hImage);
    pData->hImage = CopyBitmap(hImage);
    return TRUE;
}

BOOL BCMenu::GetMenuText(UINT nItem, CString& strText, UINT nFlags) const
{
    strText.Empty();
    int nPos = (int)nItem;
    const BCMenu* pOwner = this;
    if (!IsByPosition(nFlags))
    {
        // ID 0 is refused, as FindPosition never matches it.
        if (nItem == 0)
            return FALSE;
        pOwner = FindOwner(nItem, nPos);
    }
    if (pOwner == NULL || nPos < 0 || nPos >= pOwner->GetItemCount())
        return FALSE;
    ItemData* pData = pOwner->DataAt(nPos);
    if (pData == NULL)
        return FALSE;
    strText = pData->strText;
    return TRUE;
}

CString BCMenu::GetMenuText(UINT nID) const
{
    CString strText;
    // A missing item and an empty text both give an empty string.
    GetMenuText(nID, strText, MF_BYCOMMAND);
    return strText;
}

int BCMenu::GetItemCount() const
{
    if (m_hMenu == NULL)
        return 0;
    int nCount = ::GetMenuItemCount(m_hMenu);
    // GetMenuItemCount returns -1 on failure, which becomes 0.
    return nCount < 0 ? 0 : nCount;
}

BOOL BCMenu::GetItem(int nPos, BCMenuItem& item) const
{
    if (m_hMenu == NULL || nPos < 0 || nPos >= GetItemCount())
        return FALSE;
    MENUITEMINFOA mii;
    memset(&mii, 0, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!::GetMenuItemInfoA(m_hMenu, (UINT)nPos, TRUE, &mii))
        return FALSE;
    // Item data that is not one of this menu's records yields empty text and no image.
    ItemData* pData = FindData(mii.dwItemData);
    item.hSubMenu = mii.hSubMenu;
    // Submenu items and separators report ID 0.
    item.nID = mii.hSubMenu != NULL ? 0 : mii.wID;
    item.bSeparator = (mii.fType & MFT_SEPARATOR) != 0;
    item.bOwnerDrawn = (mii.fType & MFT_OWNERDRAW) != 0;
    item.bChecked = (mii.fState & MFS_CHECKED) != 0;
    item.bGrayed = (mii.fState & MFS_DISABLED) != 0;
    item.bHasImage = pData != NULL && pData->hImage != NULL;
    item.strText = pData != NULL ? pData->strText : CString();
    if (item.bSeparator)
        item.nID = 0;
    return TRUE;
}

int BCMenu::FindPosition(UINT nID) const
{
    // ID 0 never matches, so separators and submenu items cannot be found by command.
    if (nID == 0)
        return -1;
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; i++)
    {
        // Items that open a submenu are skipped, so their IDs never match; with duplicate IDs the
        // first position wins.
        if (::GetSubMenu(m_hMenu, i) != NULL)
            continue;
        MENUITEMINFOA mii;
        memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_ID;
        if (::GetMenuItemInfoA(m_hMenu, (UINT)i, TRUE, &mii) && !(mii.fType & MFT_SEPARATOR) && mii.wID == nID)
            return i;
    }
    return -1;
}

BCMenu* BCMenu::GetSubBCMenu(int nPos) const
{
    if (m_hMenu == NULL || nPos < 0)
        return NULL;
    HMENU hSub = ::GetSubMenu(m_hMenu, nPos);
    if (hSub == NULL)
        return NULL;
    // NULL when the submenu has no permanent CMenu or that CMenu is not a BCMenu.
    return dynamic_cast<BCMenu*>(CMenu::FromHandlePermanent(hSub));
}

std::vector<UINT> BCMenu::GetItemIDs() const
{
    std::vector<UINT> ids;
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; i++)
    {
        BCMenuItem item;
        // One entry per position, with 0 for separators, submenus and unreadable items, so indexes
        // line up with positions.
        ids.push_back(GetItem(i, item) ? item.nID : 0);
    }
    return ids;
}

BCMenu* BCMenu::FindOwner(UINT nID, int& nPos) const
{
    // Depth-first: this level first, then each BCMenu submenu in order; plain submenus without a
    // BCMenu are not searched.
    nPos = FindPosition(nID);
    if (nPos >= 0)
        return const_cast<BCMenu*>(this);
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; i++)
    {
        BCMenu* pSub = GetSubBCMenu(i);
        // Skipping a submenu that is this menu itself prevents endless recursion.
        if (pSub == NULL || pSub == this)
            continue;
        BCMenu* pOwner = pSub->FindOwner(nID, nPos);
        if (pOwner != NULL)
            return pOwner;
    }
    // On failure nPos is reset to -1, whatever the searched submenus left in it.
    nPos = -1;
    return NULL;
}

BCMenu::ItemData* BCMenu::DataAt(int nPos) const
{
    MENUITEMINFOA mii;
    memset(&mii, 0, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA;
    if (m_hMenu == NULL || !::GetMenuItemInfoA(m_hMenu, (UINT)nPos, TRUE, &mii))
        return NULL;
    // NULL when the item cannot be read or its data is not a record of this menu.
    return FindData(mii.dwItemData);
}

BCMenu::ItemData* BCMenu::FindData(ULONG_PTR dwData) const
{
    // Item data is only trusted when it is one of this menu's own records.
    for (const auto& p : m_items)
        if ((ULONG_PTR)p.get() == dwData)
            return p.get();
    return NULL;
}

void BCMenu::FreeData(ItemData* pData)
{
    // A linear search by address, matching FindData.
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [pData](const std::unique_ptr<ItemData>& p) { return p.get() == pData; });
    if (it == m_items.end())
        return;
    if ((*it)->hImage != NULL)
        ::DeleteObject((*it)->hImage);
    m_items.erase(it);
}

/////////////////////////////////////////////////////////////////////////////
// Measuring and drawing

void BCMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Requests for other controls, or for items without a record of this menu, are left unchanged.
    if (lpMeasureItemStruct == NULL || lpMeasureItemStruct->CtlType != ODT_MENU)
        return;
    ItemData* pData = FindData(lpMeasureItemStruct->itemData);
    if (pData == NULL)
        return;
    if (pData->bSeparator)
    {
        // Separators get the look's separator height and a nominal width of 10.
        lpMeasureItemStruct->itemHeight = (UINT)g_look.nSeparatorHeight;
        lpMeasureItemStruct->itemWidth = 10;
        return;
    }
    CString strLeft, strRight;
    SplitText(pData->strText, strLeft, strRight);
    // A screen DC with the menu font selected gives the text extents; DT_CALCRECT only measures
    // and draws nothing.
    HDC hDC = ::GetDC(NULL);
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetFont());
    RECT rcLeft = {0, 0, 0, 0}, rcRight = {0, 0, 0, 0};
    ::DrawTextA(hDC, strLeft, strLeft.GetLength(), &rcLeft, DT_SINGLELINE | DT_CALCRECT);
    if (!strRight.IsEmpty())
        ::DrawTextA(hDC, strRight, strRight.GetLength(), &rcRight, DT_SINGLELINE | DT_CALCRECT);
    int nImageHeight = 0;
    if (pData->hImage != NULL)
    {
        BITMAP bm;
        if (::GetObject(pData->hImage, sizeof(bm), &bm))
            nImageHeight = bm.bmHeight + 4;
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(NULL, hDC);
    // With gutter 24, left text 60 px and right text 40 px, the width is 24 + 8 + 60 + 16 = 108,
    // plus 40 + 16 for 164 in all.
    int nWidth = g_look.nGutterWidth + 8 + rcLeft.right + 16;
    if (rcRight.right > 0)
        nWidth += rcRight.right + 16;
    lpMeasureItemStruct->itemWidth = (UINT)nWidth;
    // A 32-pixel-high image gives 36, which wins over the default height of 22.
    lpMeasureItemStruct->itemHeight = (UINT)std::max(g_look.nItemHeight, nImageHeight);
}

void BCMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == NULL || lpDrawItemStruct->CtlType != ODT_MENU)
        return;
    ItemData* pData = FindData(lpDrawItemStruct->itemData);
    if (pData == NULL)
        return;
    HDC hDC = lpDrawItemStruct->hDC;
    RECT rc = lpDrawItemStruct->rcItem;
    const BCMenuLook& look = g_look;
    // Gray covers both ODS_GRAYED and ODS_DISABLED.
    BOOL bGrayed = (lpDrawItemStruct->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // Separators never show a selection.
    BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 && !pData->bSeparator;
    BOOL bChecked = (lpDrawItemStruct->itemState & ODS_CHECKED) != 0;

    RECT rcGutter = rc;
    // min keeps the gutter inside an item narrower than the gutter width.
    rcGutter.right = std::min(rc.right, rc.left + look.nGutterWidth);
    RECT rcBody = rc;
    rcBody.left = rcGutter.right;
    CBrush brBack(look.crBack), brGutter(look.crGutter);
    ::FillRect(hDC, &rcGutter, brGutter);
    ::FillRect(hDC, &rcBody, brBack);

    if (pData->bSeparator)
    {
        // The separator line is 1 px tall at the vertical middle, from 4 px into the body to 2 px
        // before the right edge.
        int y = (rc.top + rc.bottom) / 2;
        CBrush brLine(look.crSeparator);
        RECT rcLine = {rcBody.left + 4, y, rc.right - 2, y + 1};
        ::FillRect(hDC, &rcLine, brLine);
        return;
    }
    // A grayed item gets no highlight even when selected; only its text colour marks it.
    if (bSelected && !bGrayed)
    {
        CBrush brSel(look.crSelBack), brBorder(look.crSelBorder);
        RECT rcSel = {rc.left + 1, rc.top, rc.right - 1, rc.bottom};
        ::FillRect(hDC, &rcSel, brSel);
        ::FrameRect(hDC, &rcSel, brBorder);
    }

    // Image, or the check mark, centred in the left column; a checked item with an image gets a frame.
    int cx = (rcGutter.left + rcGutter.right) / 2, cy = (rc.top + rc.bottom) / 2;
    BITMAP bm;
    if (pData->hImage != NULL && ::GetObject(pData->hImage, sizeof(bm), &bm))
    {
        // A gutter from 0 to 24 and a 16x16 image give cx 12 and x 4.
        int x = cx - bm.bmWidth / 2, y = cy - bm.bmHeight / 2;
        HDC hMem = ::CreateCompatibleDC(hDC);
        HGDIOBJ hOld = ::SelectObject(hMem, pData->hImage);
        ::GdiTransparentBlt(hDC, x, y, bm.bmWidth, bm.bmHeight, hMem, 0, 0, bm.bmWidth, bm.bmHeight,
                            look.crImageMask);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        if (bChecked)
        {
            CBrush brCheck(look.crCheck);
            RECT rcFrame = {x - 2, y - 2, x + bm.bmWidth + 2, y + bm.bmHeight + 2};
            ::FrameRect(hDC, &rcFrame, brCheck);
        }
    }
    else if (bChecked)
    {
        // The check mark is a 2-pixel line from (cx-5, cy) down to (cx-2, cy+3) and up to (cx+5,
        // cy-4), in the gray colour for disabled items.
        HPEN hPen = ::CreatePen(PS_SOLID, 2, bGrayed ? look.crGrayText : look.crCheck);
        HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
        ::MoveToEx(hDC, cx - 5, cy, NULL);
        ::LineTo(hDC, cx - 2, cy + 3);
        ::LineTo(hDC, cx + 5, cy - 4);
        ::SelectObject(hDC, hOldPen);
        ::DeleteObject(hPen);
    }

    CString strLeft, strRight;
    SplitText(pData->strText, strLeft, strRight);
    // Background mode, text colour and font are restored at the end, because the DC belongs to the
    // system's draw request.
    int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    COLORREF crOld = ::SetTextColor(hDC, bGrayed ? look.crGrayText : (bSelected ? look.crSelText : look.crText));
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetFont());
    RECT rcText = rc;
    // The text runs from 8 px past the gutter to 16 px before the right edge, the same margins
    // MeasureItem adds; the hint is right-aligned in the same rectangle.
    rcText.left = rcGutter.right + 8;
    rcText.right = rc.right - 16;
    ::DrawTextA(hDC, strLeft, strLeft.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!strRight.IsEmpty())
        ::DrawTextA(hDC, strRight, strRight.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    ::SelectObject(hDC, hOldFont);
    ::SetTextColor(hDC, crOld);
    ::SetBkMode(hDC, nOldMode);
}
