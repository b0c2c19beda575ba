// The user list's popup menus, built from their models.
#include "ChairMenu.h"

#include "LangText.h"

namespace
{
// Appends the model's items in order. A separator becomes an owner-drawn separator. An item marked
// as a sub-menu hangs pSubMenu under its caption. Any other item becomes a command whose check and
// gray flags come from the model. Each caption is looked up by its language key.
void AppendItems(BCMenu* pMenu, const std::vector<MenuItemModel>& items, BCMenu* pSubMenu)
{
    for (const MenuItemModel& item : items)
    {
        if (item.bSeparator)
        {
            pMenu->AppendMenu(MF_OWNERDRAW | MF_SEPARATOR);
            continue;
        }
        CString strCaption = GetLangString(item.pszKey);
        if (item.bSubMenu)
        {
            // Every sub-menu item attaches the same pSubMenu handle, so one model can show only
            // one distinct sub-menu.
            pMenu->AppendMenu(MF_OWNERDRAW | MF_POPUP, (UINT_PTR)pSubMenu->GetSafeHmenu(), strCaption);
            continue;
        }
        UINT nFlags = MF_OWNERDRAW | (item.bChecked ? MF_CHECKED : MF_UNCHECKED) | (item.bGrayed ? MF_GRAYED : 0);
        pMenu->AppendMenu(nFlags, item.nID, strCaption);
    }
}
} // namespace

BOOL FillChairMenu(const MenuModel& menu, BCMenu* pMenu, BCMenu* pSubMenu)
{
    if (!pMenu->CreatePopupMenu())
        return FALSE;
    // The sub-menu is created and filled before the parent's items are appended, so its handle
    // already exists when the popup item refers to it. It is created only when the model has
    // sub-items.
    if (!menu.subItems.empty())
    {
        if (!pSubMenu->CreatePopupMenu())
            return FALSE;
        AppendItems(pSubMenu, menu.subItems, NULL);
    }
    AppendItems(pMenu, menu.items, pSubMenu);
    return TRUE;
}

UINT TrackChairMenu(const MenuModel& menu, CWnd* pOwner, CPoint ptScreen)
{
    if (menu.nKind == MENU_NONE || menu.items.empty())
        return 0;
    // The popup goes first: it lets go of the sub-menu, which its own object then destroys.
    BCMenu sub;
    BCMenu popup;
    if (!FillChairMenu(menu, &popup, &sub))
        return 0;
    // TPM_RETURNCMD makes the call return the chosen command id, or 0 when the menu is dismissed,
    // instead of posting WM_COMMAND. TPM_NONOTIFY keeps the menu from sending notifications to
    // pOwner.
    return (UINT)popup.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, ptScreen.x, ptScreen.y,
                                      pOwner);
}

CString FormatLimitText(const CString& strPattern, int nLimit)
{
    CString strNumber;
    strNumber.Format("%d", nLimit);
    CString strText = strPattern;
    // Only the first "%d" is replaced, as plain text rather than through Format, so any other
    // percent signs in a translated pattern stay literal. Example: "At most %d videos" with 4
    // gives "At most 4 videos". A pattern without "%d" comes back unchanged.
    int nAt = strText.Find("%d");
    if (nAt >= 0)
        strText = strText.Left(nAt) + strNumber + strText.Mid(nAt + 2);
    return strText;
}
