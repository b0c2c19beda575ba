// Tests of BCMenu: item model, replacing items in place, submenus, measuring, drawing and tracking.
#include "BCMenu.h"

#include <gtest/gtest.h>

#include "HostWnd.h"
#include "MessagePump.h"
#include "Pixels.h"

#include <vector>

namespace
{
// Most items here are owner-drawn, so the kit, not the system, keeps their texts and draws them.
const UINT OD = MF_OWNERDRAW;

// Builds a vector from a braced list so EXPECT_EQ can compare it directly with GetItemIDs.
std::vector<UINT> Ids(std::initializer_list<UINT> ids)
{
    return std::vector<UINT>(ids);
}

// A 16x16 picture: a red square with a magenta (transparent) border of 4 pixels.
HBITMAP MakeImage()
{
    // The bitmap is made compatible with the screen so it matches the display format; the caller
    // owns and deletes it.
    HDC hScreen = ::GetDC(NULL);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // The previous object is put back before the DC is deleted, so the returned bitmap is not left
    // selected into a DC.
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    RECT rcAll = {0, 0, 16, 16}, rcInner = {4, 4, 12, 12};
    // The magenta border is the colour the test expects to be masked out, so after drawing the
    // gutter shows through it.
    HBRUSH hMagenta = ::CreateSolidBrush(RGB(255, 0, 255)), hRed = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(hMem, &rcAll, hMagenta);
    ::FillRect(hMem, &rcInner, hRed);
    ::DeleteObject(hMagenta);
    ::DeleteObject(hRed);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return hBmp;
}
} // namespace

TEST(BCMenuModelTest, AppendedItemsKeepFlagsTextsAndOrder)
{
    BCMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(OD, 200, "Sub item");
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.CreatePopupMenu()) << "a second create would lose the first menu";
    ASSERT_TRUE(menu.AppendMenu(OD, 100, "First"));
    ASSERT_TRUE(menu.AppendMenu(OD | MF_SEPARATOR));
    // MF_POPUP passes the submenu handle in the id slot. sub is declared before menu, so menu is
    // destroyed first and detaches that handle before sub destroys it.
    ASSERT_TRUE(menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)sub.GetSafeHmenu(), "Submenu"));
    // The last two items are not owner-drawn, but the model still records them and their texts.
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 101, "Plain"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));

    EXPECT_EQ(5, menu.GetItemCount());
    // Separators and the submenu entry report id 0, which gives 100, 0, 0, 101, 0.
    EXPECT_EQ(Ids({100, 0, 0, 101, 0}), menu.GetItemIDs());
    // Each row is what GetItem should report for one position.
    struct Row
    {
        int nPos;
        BOOL bSeparator, bOwnerDrawn;
        const char* pszText;
        HMENU hSub;
    } rows[] = {
        {0, FALSE, TRUE, "First", NULL},
        {1, TRUE, TRUE, "", NULL},
        {2, FALSE, TRUE, "Submenu", sub.GetSafeHmenu()},
        {3, FALSE, FALSE, "Plain", NULL},
        {4, TRUE, FALSE, "", NULL},
    };
    for (const Row& r : rows)
    {
        BCMenuItem item;
        ASSERT_TRUE(menu.GetItem(r.nPos, item)) << r.nPos;
        EXPECT_EQ(r.bSeparator, item.bSeparator) << r.nPos;
        EXPECT_EQ(r.bOwnerDrawn, item.bOwnerDrawn) << r.nPos;
        EXPECT_STREQ(r.pszText, item.strText) << r.nPos;
        EXPECT_EQ(r.hSub, item.hSubMenu) << r.nPos;
    }
    BCMenuItem item;
    // Positions past the last item and below zero both fail.
    EXPECT_FALSE(menu.GetItem(5, item));
    EXPECT_FALSE(menu.GetItem(-1, item));
    // The submenu entry maps back to the object that created it; a command item has no submenu
    // object.
    EXPECT_EQ(&sub, menu.GetSubBCMenu(2));
    EXPECT_EQ(nullptr, menu.GetSubBCMenu(0));

    // The system keeps the plain item's text; the kit keeps every text.
    CString strSystem;
    // Calling CMenu's version skips the kit and reads the text the system holds; only the plain
    // item has one there.
    menu.CMenu::GetMenuString(101, strSystem, MF_BYCOMMAND);
    EXPECT_STREQ("Plain", strSystem);
    EXPECT_STREQ("First", menu.GetMenuText(100));
    EXPECT_STREQ("Sub item", menu.GetMenuText(200)) << "by command searches the submenus";
    // Id 0 yields empty text even though separators carry id 0.
    EXPECT_STREQ("", menu.GetMenuText(0));
    EXPECT_STREQ("", menu.GetMenuText(999));
    // The stale value checks that a failed lookup clears the output instead of leaving it.
    CString strText = "stale";
    EXPECT_FALSE(menu.GetMenuText(999, strText));
    EXPECT_TRUE(strText.IsEmpty());
    // Position 2 is the submenu entry, whose text the kit keeps.
    EXPECT_TRUE(menu.GetMenuText(2, strText, MF_BYPOSITION));
    EXPECT_STREQ("Submenu", strText);
}

TEST(BCMenuModelTest, ReplacingAnItemInPlaceKeepsTheOrder)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Ids 1 to 4 land at positions 0 to 3.
    for (UINT id = 1; id <= 4; id++)
        menu.AppendMenu(OD, id, "item");

    // By command: remove item 2, insert its opposite where it stood.
    int nPos = menu.FindPosition(2);
    // Id 2 was appended second, so it sits at position 1.
    ASSERT_EQ(1, nPos);
    ASSERT_TRUE(menu.RemoveMenu(2, MF_BYCOMMAND));
    // Inserting at position 1 puts 22 exactly where 2 stood, giving 1, 22, 3, 4.
    ASSERT_TRUE(menu.InsertMenu((UINT)nPos, MF_BYPOSITION | OD, 22, "opposite"));
    EXPECT_EQ(Ids({1, 22, 3, 4}), menu.GetItemIDs());
    EXPECT_STREQ("opposite", menu.GetMenuText(22));
    EXPECT_STREQ("", menu.GetMenuText(2));

    // By position, at the front and past the end (appends).
    ASSERT_TRUE(menu.RemoveMenu(0, MF_BYPOSITION));
    // Removing position 0 leaves 22, 3, 4. Inserting 11 at the front and 5 at 99 (beyond the count
    // of 4) appends, giving 11, 22, 3, 4, 5.
    ASSERT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | OD, 11, "front"));
    ASSERT_TRUE(menu.InsertMenu(99, MF_BYPOSITION | OD, 5, "end"));
    EXPECT_EQ(Ids({11, 22, 3, 4, 5}), menu.GetItemIDs());

    // By command: before an existing item; an absent one fails and changes nothing.
    ASSERT_TRUE(menu.InsertMenu(3, MF_BYCOMMAND | OD, 33, "before 3"));
    // By command, the new item goes before item 3, at position 2.
    EXPECT_EQ(Ids({11, 22, 33, 3, 4, 5}), menu.GetItemIDs());
    EXPECT_FALSE(menu.InsertMenu(777, MF_BYCOMMAND | OD, 34, "nowhere"));
    EXPECT_FALSE(menu.RemoveMenu(777, MF_BYCOMMAND));
    // With 6 items the positions are 0 to 5, so 6 is one past the end.
    EXPECT_FALSE(menu.RemoveMenu(6, MF_BYPOSITION));
    EXPECT_EQ(6, menu.GetItemCount());

    // Texts follow their items.
    ASSERT_TRUE(menu.SetMenuText(4, "four"));
    // SetMenuText defaults to MF_BYCOMMAND, so 4 is a command id here, not a position.
    EXPECT_STREQ("four", menu.GetMenuText(4));
    EXPECT_FALSE(menu.SetMenuText(777, "none"));
}

TEST(BCMenuModelTest, ChecksAndGreysOnTheHandleShowInTheModel)
{
    BCMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(OD, 20, "in sub");
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(OD, 10, "a");
    menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)sub.GetSafeHmenu(), "sub");

    // These are CMenu's calls on the handle; the test expects GetItem to reflect them without
    // going through the kit.
    menu.CheckMenuItem(10, MF_CHECKED);
    menu.EnableMenuItem(20, MF_GRAYED); // by command reaches the submenu, as the system does
    BCMenuItem item;
    ASSERT_TRUE(menu.GetItem(0, item));
    EXPECT_TRUE(item.bChecked);
    // Only item 10 is checked; greying 20 touched the submenu's item, not this one.
    EXPECT_FALSE(item.bGrayed);
    ASSERT_TRUE(sub.GetItem(0, item));
    EXPECT_TRUE(item.bGrayed);
    EXPECT_FALSE(item.bChecked);

    // Removing by command reaches the submenu's own items too.
    ASSERT_TRUE(menu.RemoveMenu(20, MF_BYCOMMAND));
    // Removing 20 through the parent empties the submenu, whose only item it was.
    EXPECT_EQ(0, sub.GetItemCount());
}

TEST(BCMenuModelTest, DestroyingAParentLeavesSubmenusOfOtherObjectsUsable)
{
    BCMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(OD, 20, "in sub");
    // The handle is kept so it can be checked after the parent objects are gone.
    HMENU hSub = sub.GetSafeHmenu();
    {
        BCMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)hSub, "sub");
        // The parent detaches the submenu before destroying its own menu, so hSub survives.
        ASSERT_TRUE(menu.DestroyMenu());
        EXPECT_EQ(0, menu.GetItemCount());
        // With no handle left, CreatePopupMenu may succeed again; it refuses while the object
        // still holds a menu.
        EXPECT_EQ(NULL, menu.GetSafeHmenu());
        // The object can build again after a destroy, as a rebuild before every display does.
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)hSub, "sub");
    } // destructor of the parent
    // The parent's destructor detached the submenu as well.
    EXPECT_TRUE(::IsMenu(hSub));
    EXPECT_STREQ("in sub", sub.GetMenuText(20));

    // Submenu first, then the parent: no double destroy, nothing left behind.
    BCMenu parent;
    ASSERT_TRUE(parent.CreatePopupMenu());
    parent.AppendMenu(OD | MF_POPUP, (UINT_PTR)hSub, "sub");
    // Destroying sub first leaves the parent's entry naming a dead handle; the parent's destroy
    // below must not destroy it again.
    EXPECT_TRUE(sub.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hSub));
    EXPECT_TRUE(parent.DestroyMenu());
    // sub no longer holds a menu, so it reports failure like an object that was never created.
    EXPECT_FALSE(sub.DestroyMenu()) << "nothing left to destroy";
}

TEST(BCMenuModelTest, DeleteMenuDestroysOnlySubmenusNobodyOwns)
{
    // Made with the raw API, so no BCMenu object owns it.
    HMENU hLoose = ::CreatePopupMenu();
    BCMenu owned;
    ASSERT_TRUE(owned.CreatePopupMenu());
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)hLoose, "loose");
    menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)owned.GetSafeHmenu(), "owned");
    // Position 1 is deleted first so that position 0 still names the loose entry; deleting 0 first
    // would shift the owned entry to 0.
    ASSERT_TRUE(menu.DeleteMenu(1, MF_BYPOSITION));
    ASSERT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(hLoose));
    EXPECT_TRUE(::IsMenu(owned.GetSafeHmenu()));
}

TEST(BCMenuModelTest, AnEmptyObjectRefusesEveryOperation)
{
    // Without CreatePopupMenu there is no handle, so every change fails and every query reports
    // empty.
    BCMenu menu;
    EXPECT_FALSE(menu.AppendMenu(OD, 1, "x"));
    EXPECT_FALSE(menu.InsertMenu(0, MF_BYPOSITION | OD, 1, "x"));
    EXPECT_FALSE(menu.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_EQ(0, menu.GetItemCount());
    EXPECT_STREQ("", menu.GetMenuText(1));
    EXPECT_FALSE(menu.DestroyMenu());
}

namespace
{
// Measures one item of a menu as the owner's WM_MEASUREITEM would.
MEASUREITEMSTRUCT Measure(BCMenu& menu, int nPos)
{
    // The id and item data are read by position (TRUE), as the system would fill WM_MEASUREITEM;
    // the data is the kit's record for the item.
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA | MIIM_ID;
    ::GetMenuItemInfoA(menu.GetSafeHmenu(), (UINT)nPos, TRUE, &mii);
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = mii.wID;
    mis.itemData = mii.dwItemData;
    menu.MeasureItem(&mis);
    return mis;
}

// Draws one item into a 200x30 bitmap and returns it (the caller deletes it).
HBITMAP Draw(BCMenu& menu, int nPos, UINT nState)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA | MIIM_ID;
    ::GetMenuItemInfoA(menu.GetSafeHmenu(), (UINT)nPos, TRUE, &mii);
    HDC hScreen = ::GetDC(NULL);
    // A 200x30 screen-compatible bitmap, large enough for one item of the default look.
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 200, 30);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = mii.wID;
    dis.itemData = mii.dwItemData;
    dis.itemState = nState;
    dis.hDC = hMem;
    dis.rcItem = {0, 0, 200, 30};
    // For menus the system passes the menu handle in hwndItem, so the helper does the same.
    dis.hwndItem = (HWND)menu.GetSafeHmenu();
    menu.DrawItem(&dis);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return hBmp;
}
} // namespace

TEST(BCMenuDrawTest, ItemsAreMeasuredByTheirKind)
{
    BCMenuLook look = BCMenu::GetLook();
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(OD, 1, "A");
    menu.AppendMenu(OD, 2, "A much longer item text than the first");
    menu.AppendMenu(OD | MF_SEPARATOR);
    // Only the 40-pixel height matters, so the bits are left undefined.
    HBITMAP hTall = ::CreateBitmap(16, 40, 1, 32, NULL);
    menu.AppendMenu(OD, 3, "tall image", hTall);
    ::DeleteObject(hTall); // the kit keeps its own copy

    MEASUREITEMSTRUCT shortItem = Measure(menu, 0), longItem = Measure(menu, 1);
    MEASUREITEMSTRUCT separator = Measure(menu, 2), tall = Measure(menu, 3);
    EXPECT_EQ((UINT)look.nItemHeight, shortItem.itemHeight);
    // The longer text must make the item at least 100 pixels wider.
    EXPECT_GT(longItem.itemWidth, shortItem.itemWidth + 100);
    // Even a one-letter item is wider than the left column alone.
    EXPECT_GT(shortItem.itemWidth, (UINT)look.nGutterWidth);
    EXPECT_EQ((UINT)look.nSeparatorHeight, separator.itemHeight);
    // The tall image raises the height to 44, four more than its 40 rows.
    EXPECT_EQ(44u, tall.itemHeight);

    // Data that is not one of the menu's own records is left alone.
    MEASUREITEMSTRUCT foreign = {};
    foreign.CtlType = ODT_MENU;
    // 12345 is not one of the menu's records, and the preset height of 7 shows whether MeasureItem
    // wrote anything.
    foreign.itemData = 12345;
    foreign.itemHeight = 7;
    menu.MeasureItem(&foreign);
    EXPECT_EQ(7u, foreign.itemHeight);
}

TEST(BCMenuDrawTest, StatesPaintTheirColoursAndImagesAreTransparent)
{
    BCMenuLook look = BCMenu::GetLook();
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The image is deleted right after the append because the kit keeps its own copy.
    HBITMAP hImage = MakeImage();
    menu.AppendMenu(OD, 1, "Item", hImage);
    ::DeleteObject(hImage);
    menu.AppendMenu(OD | MF_SEPARATOR);

    // Each row gives an item, its drawn state, a pixel to sample and the colour expected there.
    struct Row
    {
        const char* pszWhat;
        int nPos;
        UINT nState;
        int x, y;
        COLORREF cr;
    } rows[] = {
        {"body of a plain item", 0, 0, 150, 3, look.crBack},
        {"left column", 0, 0, 2, 15, look.crGutter},
        {"body of a highlighted item", 0, ODS_SELECTED, 150, 15, look.crSelBack},
        {"border of a highlighted item", 0, ODS_SELECTED, 150, 0, look.crSelBorder},
        {"a greyed item is not highlighted", 0, ODS_SELECTED | ODS_GRAYED, 150, 15, look.crBack},
        {"image centre", 0, 0, 12, 15, RGB(255, 0, 0)},
        {"image border is transparent", 0, 0, 12 - 6, 15, look.crGutter},
        {"separator line", 1, 0, 100, 15, look.crSeparator},
        {"separator background", 1, 0, 100, 5, look.crBack},
    };
    for (const Row& r : rows)
    {
        HBITMAP hBmp = Draw(menu, r.nPos, r.nState);
        EXPECT_EQ(r.cr, BitmapPixel(hBmp, r.x, r.y)) << r.pszWhat;
        ::DeleteObject(hBmp);
    }

    // A checked item without image gets a mark in the left column.
    BCMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    plain.AppendMenu(OD, 1, "Item");
    HBITMAP hBmp = Draw(plain, 0, ODS_CHECKED);
    int nMarked = 0;
    // Every pixel of the left column over all 30 rows is counted when it has the check colour;
    // more than 5 means a mark was drawn, not a stray pixel.
    for (int x = 0; x < look.nGutterWidth; x++)
        for (int y = 0; y < 30; y++)
            nMarked += BitmapPixel(hBmp, x, y) == look.crCheck;
    ::DeleteObject(hBmp);
    EXPECT_GT(nMarked, 5);
}

namespace
{
// Owner of tracked menus: counts the commands it gets.
class CMenuOwner : public CHostWnd
{
public:
    UINT m_nLastCommand = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A WM_COMMAND with lParam 0 comes from a menu or accelerator, not a control.
        if (lParam == 0)
            m_nLastCommand = LOWORD(wParam);
        return CHostWnd::OnCommand(wParam, lParam);
    }
};

// A kit menu that counts how often the system asked it to measure and draw.
class CCountingMenu : public BCMenu
{
public:
    // Each override counts the call and then lets BCMenu do the work, so the counts show what the
    // system routed to the kit.
    int m_nMeasured = 0, m_nDrawn = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT p) override
    {
        m_nMeasured++;
        BCMenu::MeasureItem(p);
    }
    void DrawItem(LPDRAWITEMSTRUCT p) override
    {
        m_nDrawn++;
        BCMenu::DrawItem(p);
    }
};

// Globals, because a timer callback receives no context pointer.
HWND g_hKeyTarget = NULL;
COLORREF g_crPopupBody = CLR_INVALID;
// Kills its own timer so it fires only once. The first Down highlights "First", the second skips
// the separator to "Second", and Return chooses command 302.
void CALLBACK ChooseSecondItem(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    // The popup as it is on screen: a pixel of the first item's body, right of its text.
    HWND hPopup = ::FindWindowA("#32768", NULL);
    if (hPopup != NULL)
    {
        RECT rc;
        ::GetWindowRect(hPopup, &rc);
        // 20 pixels in from the right and 6 down is in the first item's body, right of its short
        // text.
        g_crPopupBody = ScreenPixel(NULL, rc.right - 20, rc.top + 6);
    }
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_RETURN, 0);
}
} // namespace

TEST(BCMenuTrackTest, ATrackedMenuIsMeasuredAndDrawnByTheKitAndSendsTheChosenCommand)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.CreateHost(300, 200));
    CCountingMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(OD, 301, "Inner");
    CCountingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(OD, 300, "First");
    menu.AppendMenu(OD | MF_SEPARATOR);
    menu.AppendMenu(OD, 302, "Second");
    menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)sub.GetSafeHmenu(), "Submenu");

    g_hKeyTarget = owner.GetSafeHwnd();
    ::SetTimer(NULL, 0, 300, ChooseSecondItem);
    CRect rc;
    owner.GetWindowRect(&rc);
    menu.TrackPopupMenu(0, rc.left + 10, rc.top + 10, &owner);
    // The command can arrive after tracking returns, so messages are pumped until it does, for at
    // most 3000 ms.
    PumpUntil([&] { return owner.m_nLastCommand != 0; }, 3000);

    EXPECT_EQ(302u, owner.m_nLastCommand);
    EXPECT_EQ(BCMenu::GetLook().crBack, g_crPopupBody) << "the kit painted the popup";
    // The three items and the submenu entry each had to be measured at least once.
    EXPECT_GE(menu.m_nMeasured, 4) << "every item, the submenu's entry too";
    EXPECT_GE(menu.m_nDrawn, 1);
    owner.DestroyWindow();
}
