// The user list's popup menus, built from their models.
#include "ChairMenu.h"

#include "LangText.h"

namespace
{
void AppendItems(CMenu* pMenu, const std::vector<MenuItemModel>& items, CMenu* pSubMenu)
{
    for (const MenuItemModel& item : items)
    {
        if (item.bSeparator)
        {
            pMenu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        CString strCaption = GetLangString(item.pszKey);
        if (item.bSubMenu)
        {
            pMenu->AppendMenu(MF_POPUP | MF_STRING, (UINT_PTR)pSubMenu->GetSafeHmenu(), strCaption);
            continue;
        }
        UINT nFlags = MF_STRING | (item.bChecked ? MF_CHECKED : MF_UNCHECKED) | (item.bGrayed ? MF_GRAYED : 0);
        pMenu->AppendMenu(nFlags, item.nID, strCaption);
    }
}
} // namespace

BOOL FillChairMenu(const MenuModel& menu, CMenu* pMenu, CMenu* pSubMenu)
{
    if (!pMenu->CreatePopupMenu())
        return FALSE;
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
    CMenu popup, sub;
    if (!FillChairMenu(menu, &popup, &sub))
        return 0;
    UINT nCmd = (UINT)::TrackPopupMenu(popup.GetSafeHmenu(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                       ptScreen.x, ptScreen.y, 0, pOwner->GetSafeHwnd(), NULL);
    // The sub-menu belongs to the popup now and goes with it.
    sub.Detach();
    popup.DestroyMenu();
    return nCmd;
}

CString FormatLimitText(const CString& strPattern, int nLimit)
{
    CString strNumber;
    strNumber.Format("%d", nLimit);
    CString strText = strPattern;
    int nAt = strText.Find("%d");
    if (nAt >= 0)
        strText = strText.Left(nAt) + strNumber + strText.Mid(nAt + 2);
    return strText;
}
