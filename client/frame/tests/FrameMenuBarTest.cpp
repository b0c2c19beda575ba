// The menu bar of the real toolbar in the real main window: its entries as they are on screen, and menu picks
// as a user makes them (an entry clicked, an item of the popup chosen with the keyboard, the command arriving
// at the main frame's handlers: the session's commands, the exit question, the layouts).
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DlgMainToolbar.h"
#include "FrameFixture.h"
#include "HoverButton.h"
#include "MainMenuCommands.h"
#include "MenuBar.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "SkinConfig.h"

namespace
{
// An item that can be picked: its position in the popup, its position in the submenu there (-1 for none).
struct MenuPlace
{
    int nPos;
    int nSubPos;
    UINT nID;
};

std::function<void()> g_whileTracked;

void CALLBACK WhileTracked(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    if (g_whileTracked)
        g_whileTracked();
}

BCMenu& MenuOf(CDlgMainToolbar& toolbar, int nEntry)
{
    BCMenu* menus[4] = {&toolbar.m_menus.m_menuSystem, &toolbar.m_menus.m_menuConfFunc, &toolbar.m_menus.m_menuManage,
                        &toolbar.m_menus.m_menuLayout};
    return *menus[nEntry];
}

bool IsSeparator(HMENU hMenu, int nPos)
{
    return (::GetMenuState(hMenu, nPos, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

bool IsPickable(HMENU hMenu, int nPos)
{
    return !IsSeparator(hMenu, nPos) && (::GetMenuState(hMenu, nPos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// Every enabled command of the popup and of its submenus.
std::vector<MenuPlace> PickableItems(HMENU hMenu)
{
    std::vector<MenuPlace> places;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub != NULL)
        {
            if (!IsPickable(hMenu, i))
                continue;
            for (int j = 0; j < ::GetMenuItemCount(hSub); j++)
                if (IsPickable(hSub, j))
                    places.push_back({i, j, ::GetMenuItemID(hSub, j)});
        }
        else if (IsPickable(hMenu, i))
            places.push_back({i, -1, ::GetMenuItemID(hMenu, i)});
    }
    return places;
}

// The arrow presses that move from nothing selected to the item at the position (separators are skipped).
int StepsTo(HMENU hMenu, int nPos)
{
    int n = 0;
    for (int i = 0; i <= nPos; i++)
        n += !IsSeparator(hMenu, i);
    return n;
}

// Opens the popup of a menu-bar entry by clicking the entry; while it is shown, runs the action.
void OpenEntry(CDlgMainToolbar& toolbar, int nEntry, std::function<void()> whileTracked)
{
    g_whileTracked = std::move(whileTracked);
    ::SetTimer(NULL, 0, 60, WhileTracked);
    CHoverButton* pEntry = toolbar.m_menuBar.GetItem(nEntry);
    ASSERT_NE(nullptr, pEntry);
    pEntry->SendMessage(BM_CLICK);
    g_whileTracked = nullptr;
}

void Press(HWND hWnd, UINT nKey)
{
    ::PostMessage(hWnd, WM_KEYDOWN, nKey, 0);
}

// Lists what the popup of an entry offers (the popup is then closed with Escape).
std::vector<MenuPlace> ItemsOfEntry(CDlgMainToolbar& toolbar, int nEntry)
{
    std::vector<MenuPlace> places;
    OpenEntry(toolbar, nEntry, [&] {
        places = PickableItems(MenuOf(toolbar, nEntry).GetSafeHmenu());
        Press(toolbar.m_hWnd, VK_ESCAPE);
    });
    return places;
}

// Where the command stands in the popup as it is shown now (nPos -1 when it is absent or greyed).
MenuPlace FindPickable(HMENU hMenu, UINT nID)
{
    for (const MenuPlace& place : PickableItems(hMenu))
        if (place.nID == nID)
            return place;
    return MenuPlace{-1, -1, nID};
}

// Picks a command with the keyboard: down to it, into its submenu, Enter. FALSE when the popup shown does not
// offer it (the popup is then closed with Escape).
bool PickItem(CDlgMainToolbar& toolbar, int nEntry, UINT nID)
{
    bool bOffered = false;
    OpenEntry(toolbar, nEntry, [&] {
        HMENU hMenu = MenuOf(toolbar, nEntry).GetSafeHmenu();
        const MenuPlace place = FindPickable(hMenu, nID);
        bOffered = place.nPos >= 0;
        if (!bOffered)
        {
            Press(toolbar.m_hWnd, VK_ESCAPE);
            return;
        }
        for (int i = StepsTo(hMenu, place.nPos); i > 0; i--)
            Press(toolbar.m_hWnd, VK_DOWN);
        if (place.nSubPos >= 0)
        {
            // Opening the submenu selects its first item.
            Press(toolbar.m_hWnd, VK_RIGHT);
            for (int i = StepsTo(::GetSubMenu(hMenu, place.nPos), place.nSubPos) - 1; i > 0; i--)
                Press(toolbar.m_hWnd, VK_DOWN);
        }
        Press(toolbar.m_hWnd, VK_RETURN);
    });
    return bOffered;
}

// Commands that change the own role or the room come last, the chair's give-up at the very end, so that
// every other command is picked in the room as the case sets it up.
int PickOrder(UINT nID)
{
    switch (nID)
    {
    case ID_TB_LOCK:
    case ID_TB_UNLOCK:
        return 1;
    case ID_TB_APPLY_SPEAK:
    case ID_TB_GIVEUP_SPEAK:
    case ID_TB_APPLY_PRESENTER:
    case ID_TB_GIVEUP_PRESENTER:
        return 2;
    case ID_TB_GIVEUP_CHAIR:
        return 3;
    default:
        return 0;
    }
}

struct RoomCase
{
    const char* pszName;
    const char* pszScript;
    const char* pszEvents;
    // Commands whose handler leaves a mark in the conference library: the command id and the mark.
    std::map<UINT, std::string> effects;
};
} // namespace

// Every item a user can pick in the four popups reaches the main frame, which handles it; the items that act
// on the session leave their command there, and exit asks the exit question.
TEST(FrameMenuBarTest, EveryEnabledItemOfEveryPopupReachesItsHandler)
{
    // All the room's options; the chair joined as chair. Second: presenting, speaking, the room locked.
    const std::string strOptions = "option 12 01\noption 17 FF\noption 18 FF\noption 19 FF\n";
    const RoomCase cases[] = {
        {"chair",
         "login type 0\nmember 16 me type=0\n",
         "",
         {{ID_TB_APPLY_SPEAK, "RequestSpeak apply=1"},
          {ID_TB_APPLY_PRESENTER, "ObtainLeading"},
          {ID_TB_LOCK, "LockConf lock=1"},
          {ID_TB_GIVEUP_CHAIR, "AbandonChair"}}},
        {"chair of a locked room",
         "login type 0\nmember 16 me type=0\n",
         "on_lock 1\n",
         {{ID_TB_UNLOCK, "LockConf lock=0"}}},
        {"presenter",
         "login type 1\nmember 16 me type=1 lead=2 speak=2\n",
         "",
         {{ID_TB_GIVEUP_SPEAK, "RequestSpeak apply=0"}, {ID_TB_GIVEUP_PRESENTER, "AbandonLeading"}}},
    };
    for (const RoomCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The own member line of the room, replaced by the case's.
        std::string strRoom = kRoomScript;
        const std::string strOwn = "member 16 me type=1\n";
        ASSERT_NE(std::string::npos, strRoom.find(strOwn));
        strRoom.replace(strRoom.find(strOwn), strOwn.size(), "");
        FrameRoom room("", strRoom + strOptions + c.pszScript);
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        frame.ShowWindow(SW_SHOWNORMAL);
        room.m_nPromptAnswer = IDCANCEL; // the exit question is declined
        CDlgMainToolbar& toolbar = *frame.m_pToolbar;
        room.Events(c.pszEvents);
        toolbar.EnableSpeakButton(TRUE);

        // What the four popups offer as the room starts, picked one by one.
        std::vector<std::pair<int, UINT>> picks;
        for (int nEntry = 0; nEntry < 4; nEntry++)
        {
            const std::vector<MenuPlace> places = ItemsOfEntry(toolbar, nEntry);
            EXPECT_FALSE(places.empty()) << "entry " << nEntry;
            for (const MenuPlace& place : places)
                picks.push_back(std::make_pair(nEntry, place.nID));
        }
        std::stable_sort(picks.begin(), picks.end(), [](const std::pair<int, UINT>& a, const std::pair<int, UINT>& b) {
            return PickOrder(a.second) < PickOrder(b.second);
        });
        std::vector<UINT> seen;
        for (const auto& pick : picks)
        {
            const int nEntry = pick.first;
            const UINT nID = pick.second;
            room.m_pScript->ClearCommands();
            const size_t nBefore = frame.m_menuCommands.size();
            const size_t nPrompts = room.Prompts().size();
            ASSERT_TRUE(PickItem(toolbar, nEntry, nID)) << nID << " of entry " << nEntry << " is no longer offered";
            // The picked command among those that reached the frame since the pick (an earlier command's own
            // posted work may arrive beside it).
            size_t nAt = 0;
            ASSERT_TRUE(PumpUntil(
                [&] {
                    for (nAt = nBefore; nAt < frame.m_menuCommands.size(); nAt++)
                        if (frame.m_menuCommands[nAt].first == nID)
                            return true;
                    return false;
                },
                10000))
                << "command " << nID << " of entry " << nEntry << " never reached the main frame";
            EXPECT_TRUE(frame.m_menuCommands[nAt].second) << nID << " has no handler";
            seen.push_back(nID);
            auto effect = c.effects.find(nID);
            if (effect != c.effects.end())
            {
                EXPECT_TRUE(room.HasCommand(effect->second)) << nID << ": " << effect->second;
            }
            if (nID == ID_TB_EXIT)
            {
                EXPECT_TRUE(PumpUntil([&] { return room.Prompts().size() > nPrompts; }, 3000));
                EXPECT_EQ(Lang("IDS_EXIT"), room.Prompts().back());
            }
        }
        for (const auto& effect : c.effects)
            EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), effect.first)) << effect.first << " was offered";
        EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), (UINT)ID_TB_EXIT));
    }
}

namespace
{
// Pixels of an entry's text band (y 6 to 24) in the entry's text colour, 0xF1F1F1, as they are on screen.
int TextPixels(CWnd& entry)
{
    CRect rc;
    entry.GetClientRect(&rc);
    int n = 0;
    for (int y = 6; y < 24; y++)
        for (int x = 0; x < rc.Width(); x++)
        {
            const COLORREF cr = ScreenPixel(entry.m_hWnd, x, y);
            n += abs(GetRValue(cr) - 0xF1) < 12 && abs(GetGValue(cr) - 0xF1) < 12 && abs(GetBValue(cr) - 0xF1) < 12;
        }
    return n;
}

// Each entry shows its own picture and its text.
void ExpectEntriesVisible(CDlgMainToolbar& toolbar, const char* pszWhen)
{
    PumpFor(200);
    const UINT nBitmaps[4] = {218, 217, 217, 219};
    for (int i = 0; i < 4; i++)
    {
        CHoverButton* pEntry = toolbar.m_menuBar.GetItem(i);
        ASSERT_NE(nullptr, pEntry);
        HBITMAP hBitmap = LoadSkinBitmap(nBitmaps[i]);
        ASSERT_NE((HBITMAP)NULL, hBitmap);
        EXPECT_EQ(BitmapPixel(hBitmap, 30, 2), ScreenPixel(pEntry->m_hWnd, 30, 2))
            << "entry " << i << " " << pszWhen << ": its picture";
        ::DeleteObject(hBitmap);
        EXPECT_GE(TextPixels(*pEntry), 8) << "entry " << i << " " << pszWhen << ": its text";
    }
}
} // namespace

// The menu bar's entries stay visible over the toolbar's background: after the window opens, after the
// toolbar repaints and after the main window changes size.
TEST(FrameMenuBarTest, TheEntriesAreVisibleAfterOpeningRepaintingAndResizing)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    CMenuBar::s_nHoverId = -1;
    frame.ShowWindow(SW_SHOWNORMAL);
    frame.UpdateWindow();
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;
    ExpectEntriesVisible(toolbar, "after opening");

    toolbar.Invalidate(TRUE);
    toolbar.UpdateWindow();
    ExpectEntriesVisible(toolbar, "after a repaint");

    frame.SetWindowPos(NULL, 0, 0, 1000, 720, SWP_NOZORDER | SWP_NOACTIVATE);
    frame.UpdateWindow();
    ExpectEntriesVisible(toolbar, "after a resize");
}

namespace
{
// Every command id of the menu and its submenus.
void CollectIds(HMENU hMenu, std::vector<UINT>& ids)
{
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
    {
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            CollectIds(hSub, ids);
        else if (!IsSeparator(hMenu, i) && ::GetMenuItemID(hMenu, i) != 0)
            ids.push_back(::GetMenuItemID(hMenu, i));
    }
}
} // namespace

// Every id any of the toolbar's menus carries, with every option on and in each state that swaps items (an
// attendee; a speaking, presenting chair of a locked room that records and shares), has a handler in the main
// window: its message map or the menu command table. An id that no one handles is answered FALSE.
TEST(FrameMenuBarTest, EveryIdOfEveryMenuHasAHandler)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    CDlgMainToolbar& toolbar = *frame.m_pToolbar;

    ToolbarMenuState every;
    every.options.bDocShare = 1;
    every.options.bFlags17 = every.options.bFlags18 = every.options.bFlags19 = 0xFF;
    every.bUseMp = every.bUseFileSend = every.bMultiSkin = every.bLeader = TRUE;
    every.nGLVer = 1;
    every.bHasSecondMonitor = every.bSpeakButtonEnabled = TRUE;
    every.nTVUserCount = 1;
    ToolbarMenuState attendee = every;
    ToolbarMenuState chair = every;
    chair.bUserType = 0;
    chair.bLoginAsChair = TRUE;
    ToolbarMenuState busyChair = chair;
    busyChair.bConfLocked = busyChair.bRecording = busyChair.bWebShareOn = busyChair.bManualVideoSync = TRUE;
    busyChair.bSpeakState = busyChair.bLeadState = busyChair.bOwnInfoLeadState = 2;
    busyChair.nScreenBroadcastState = busyChair.nMediaShareState = 1;

    std::vector<UINT> ids;
    for (const ToolbarMenuState* pState : {&attendee, &chair, &busyChair})
        for (int nEntry = CToolbarMenus::ENTRY_SYSTEM; nEntry <= CToolbarMenus::ENTRY_LAYOUT; nEntry++)
        {
            BCMenu* pMenu = toolbar.m_menus.Prepare(nEntry, *pState);
            ASSERT_NE(nullptr, pMenu) << nEntry;
            CollectIds(pMenu->GetSafeHmenu(), ids);
        }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The swapped items of each pair are among them.
    for (UINT nID : {ID_TB_APPLY_SPEAK, ID_TB_GIVEUP_SPEAK, ID_TB_LOCK, ID_TB_UNLOCK, ID_TB_START_RECORD,
                     ID_TB_STOP_RECORD, ID_TB_START_MEDIA, ID_TB_STOP_MEDIA, ID_TB_MIC_MUTE, ID_TB_SPEAKER_MUTE})
        EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), nID)) << nID;
    for (UINT nID : ids)
    {
        AFX_CMDHANDLERINFO info = {};
        EXPECT_TRUE(frame.OnCmdMsg(nID, CN_COMMAND, NULL, &info) || IsMainMenuCommand(nID))
            << "command " << nID << " has no handler";
    }

    // An id of the menus' range that no menu carries and nothing handles.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(32781, 0), 0);
    ASSERT_FALSE(frame.m_menuCommands.empty());
    EXPECT_EQ(32781u, frame.m_menuCommands.back().first);
    EXPECT_FALSE(frame.m_menuCommands.back().second);
}
