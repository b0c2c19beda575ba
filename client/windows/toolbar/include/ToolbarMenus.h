// CToolbarMenus: the eight popup menus of the main toolbar, rebuilt before every display and adjusted to
// the own user's role and the room's options.
#pragma once

#include "BCMenu.h"
#include "ToolbarMenuState.h"

class CToolbarMenus
{
public:
    enum Entry
    {
        ENTRY_SYSTEM = 0,
        ENTRY_CONF_FUNC = 1,
        ENTRY_MANAGE = 2,
        ENTRY_LAYOUT = 3,
    };

    // Destroys and builds every menu anew (the items present for this state; all enabled, unchecked).
    void Build(const ToolbarMenuState& state);
    // Build, then the adjustments of the menu of a menu-bar entry; that menu, or NULL for another index.
    BCMenu* Prepare(int nEntry, const ToolbarMenuState& state);

    void AdjustSystem(const ToolbarMenuState& state);
    void AdjustConfFunc(const ToolbarMenuState& state);
    void AdjustManage(const ToolbarMenuState& state);
    void AdjustLayout(const ToolbarMenuState& state);

    // The text of an item of the management menu as last built; empty for id 0 or an absent item.
    CString GetManageText(UINT nID) const;
    HMENU GetLanguageMenu() const { return m_menuLanguage.GetSafeHmenu(); }

    BCMenu m_menuSystem, m_menuLanguage, m_menuSkin;
    BCMenu m_menuConfFunc;
    BCMenu m_menuLayout, m_menuLayoutAverage, m_menuLayoutEmph;
    BCMenu m_menuManage;

private:
    void Destroy();
    void BuildSystem(const ToolbarMenuState& state);
    void BuildConfFunc(const ToolbarMenuState& state);
    void BuildManage();
    void BuildLayout();
    // Removes an item and inserts its opposite, owner-drawn, where it stood.
    static void Replace(BCMenu& menu, UINT nOldID, UINT nNewID, const CString& strText);
    static void ReplaceAt(BCMenu& menu, int nPos, UINT nNewID, const CString& strText);
    static void Enable(BCMenu& menu, UINT nID, BOOL bEnable);
    static void Check(BCMenu& menu, UINT nID, BOOL bCheck);
    static void CheckAndEnable(BCMenu& menu, UINT nID, BOOL bCheck, BOOL bEnable);
};
