// BCMenu: owner-drawn popup menus built in code, with an item model that tests can read without tracking.
#pragma once

#include <afxwin.h>

#include <memory>
#include <vector>

// One item of a BCMenu as the model sees it (its position is the index given to BCMenu::GetItem).
struct BCMenuItem
{
    UINT nID;          // command id; 0 for separators and submenus
    BOOL bSeparator;
    BOOL bOwnerDrawn;
    BOOL bChecked;
    BOOL bGrayed;      // MF_GRAYED or MF_DISABLED
    BOOL bHasImage;
    CString strText;   // empty for separators
    HMENU hSubMenu;    // NULL unless the item opens a submenu
};

// Colours and metrics the kit draws with; a program sets them to match its skin.
struct BCMenuLook
{
    COLORREF crBack;        // item background
    COLORREF crGutter;      // the image and check column at the left
    COLORREF crText;
    COLORREF crGrayText;
    COLORREF crSelBack;     // highlighted item
    COLORREF crSelBorder;
    COLORREF crSelText;
    COLORREF crSeparator;
    COLORREF crCheck;
    int nItemHeight;        // height of a text item
    int nSeparatorHeight;
    int nGutterWidth;       // image and check column
    COLORREF crImageMask;   // pixels of this colour in item images are transparent
};

class BCMenu : public CMenu
{
    DECLARE_DYNAMIC(BCMenu)
public:
    BCMenu();
    virtual ~BCMenu();

    // An empty popup menu; FALSE when this object already holds a menu or the system refuses.
    BOOL CreatePopupMenu();
    // Destroys this object's menu and forgets its items. Submenus added with MF_POPUP belong to the
    // objects that created them: they are detached first and stay usable.
    BOOL DestroyMenu();

    // The CMenu operations, keeping the item model in step. With MF_OWNERDRAW the text is kept by the
    // kit and the item is drawn by it; otherwise the system draws the text. MF_POPUP takes an HMENU.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    // As AppendMenu, with an image drawn in the item's left column (the kit keeps its own copy).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, HBITMAP hImage);
    // MF_BYPOSITION (a position at or beyond the count appends) or MF_BYCOMMAND (before that item,
    // searched in the submenus too).
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, HBITMAP hImage);
    // Removes an item (MF_BYCOMMAND searches the submenus too); a removed submenu is not destroyed.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // As RemoveMenu, but a removed submenu owned by no BCMenu object is destroyed, as the system does.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // Replaces an item's text (MF_BYCOMMAND or MF_BYPOSITION); FALSE when there is no such item.
    BOOL SetMenuText(UINT nItem, LPCTSTR lpszText, UINT nFlags = MF_BYCOMMAND);
    // Sets or clears (NULL) the image of an item; the kit keeps its own copy.
    BOOL SetMenuImage(UINT nItem, HBITMAP hImage, UINT nFlags = MF_BYCOMMAND);

    // The text of an item as the kit keeps it (owner-drawn items too). FALSE and an empty text for id 0
    // or an absent item. MF_BYCOMMAND searches the submenus too.
    BOOL GetMenuText(UINT nItem, CString& strText, UINT nFlags = MF_BYCOMMAND) const;
    CString GetMenuText(UINT nID) const;

    // The item model: count, one item by position, the position of a command id among this menu's own
    // items (-1 when absent), and the BCMenu object of an item's submenu (NULL when none or foreign).
    int GetItemCount() const;
    BOOL GetItem(int nPos, BCMenuItem& item) const;
    int FindPosition(UINT nID) const;
    BCMenu* GetSubBCMenu(int nPos) const;
    // The command ids of this menu's own items in order, 0 for separators and submenus.
    std::vector<UINT> GetItemIDs() const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The look and font shared by every BCMenu of the program. The font is not owned (NULL: the
    // system's menu font).
    static BCMenuLook GetLook();
    static void SetLook(const BCMenuLook& look);
    static BCMenuLook DefaultLook();
    static void SetMenuFont(HFONT hFont);

private:
    struct ItemData;

    BOOL AddItem(BOOL bAppend, UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem,
                 HBITMAP hImage);
    BOOL RemoveItem(UINT nPosition, UINT nFlags, BOOL bDestroySub);
    ItemData* DataAt(int nPos) const;
    ItemData* FindData(ULONG_PTR dwData) const;
    // The BCMenu holding command nID among its own items (this one or a submenu), and the position.
    BCMenu* FindOwner(UINT nID, int& nPos) const;
    void FreeData(ItemData* pData);
    void DetachForeignSubmenus();
    HFONT GetFont() const;

    std::vector<std::unique_ptr<ItemData>> m_items; // records referenced by the items' data
};
