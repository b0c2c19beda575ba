// CToolbarMenus: building and adjusting the toolbar's popup menus.
#include "ToolbarMenus.h"

#include "LangText.h"
#include "ToolbarIds.h"

#include <initializer_list>

namespace
{
// Every item that BuildMenu appends and that ReplaceAt inserts carries this flag, so the BCMenu
// draws every toolbar menu item itself.
const UINT OD = MF_OWNERDRAW;

// Looks the text up each time a menu is built, so a rebuild after a language change shows the new
// texts.
CString Text(const char* pszKey)
{
    return GetLangString(pszKey);
}

// Texts that the menus show followed by two blanks.
CString Text2(const char* pszKey)
{
    return GetLangString(pszKey) + "  ";
}

// One entry of a menu as it is built: a command (its id and text key), a submenu or a separator. The texts
// of COMMAND_BLANKS entries are followed by two blanks; an entry whose condition is false is left out.
struct MenuEntry
{
    // The kind picks which AppendMenu form BuildMenu uses. nID matters only for commands, pszKey
    // for commands and submenus, and pSub only for submenus.
    enum Kind
    {
        COMMAND,
        COMMAND_BLANKS,
        SUBMENU,
        SEPARATOR
    } kind;
    UINT nID;
    const char* pszKey;
    BCMenu* pSub;
    // When false, BuildMenu skips the entry entirely. A hidden item leaves no gap, and the
    // positions of the items after it shift up by one.
    bool bShown;
};

// Cmd, Cmd2, Sub and Sep fill the aggregate in field order. The defaulted bShown lets a builder
// list a conditional entry inline instead of branching.
MenuEntry Cmd(UINT nID, const char* pszKey, bool bShown = true)
{
    return MenuEntry{MenuEntry::COMMAND, nID, pszKey, NULL, bShown};
}

MenuEntry Cmd2(UINT nID, const char* pszKey, bool bShown = true)
{
    return MenuEntry{MenuEntry::COMMAND_BLANKS, nID, pszKey, NULL, bShown};
}

// Only the submenu's address is stored. Its handle is read when BuildMenu appends the entry, so
// the submenu must already be built by then, and the builders build it before its parent.
MenuEntry Sub(BCMenu& sub, const char* pszKey, bool bShown = true)
{
    return MenuEntry{MenuEntry::SUBMENU, 0, pszKey, &sub, bShown};
}

MenuEntry Sep(bool bShown = true)
{
    return MenuEntry{MenuEntry::SEPARATOR, 0, NULL, NULL, bShown};
}

// Creates the popup menu and appends the entries, owner-drawn, in order.
void BuildMenu(BCMenu& menu, std::initializer_list<MenuEntry> entries)
{
    // The popup is created on the object as given, so any earlier menu in it must be destroyed
    // first; Build does that through Destroy.
    menu.CreatePopupMenu();
    for (const MenuEntry& e : entries)
    {
        // An entry with bShown false never reaches the switch.
        if (!e.bShown)
            continue;
        switch (e.kind)
        {
        case MenuEntry::COMMAND:
            menu.AppendMenu(OD, e.nID, Text(e.pszKey));
            break;
        case MenuEntry::COMMAND_BLANKS:
            menu.AppendMenu(OD, e.nID, Text2(e.pszKey));
            break;
        case MenuEntry::SUBMENU:
            // For an MF_POPUP item the id argument is the submenu's handle.
            menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)e.pSub->GetSafeHmenu(), Text(e.pszKey));
            break;
        case MenuEntry::SEPARATOR:
            menu.AppendMenu(OD | MF_SEPARATOR);
            break;
        }
    }
}

// Returns bit n of b, counted from 0 at the least significant bit. For example, Bit(0x40, 6) is 1
// and Bit(0x03, 2) is 0.
bool Bit(uint8_t b, int n)
{
    return (b >> n) & 1;
}
} // namespace

// Build calls this first, so each CreatePopupMenu starts on an empty object.
void CToolbarMenus::Destroy()
{
    // A menu together with its submenus, the submenus first.
    m_menuLanguage.DestroyMenu();
    m_menuSkin.DestroyMenu();
    m_menuSystem.DestroyMenu();
    m_menuConfFunc.DestroyMenu();
    m_menuManage.DestroyMenu();
    m_menuLayoutAverage.DestroyMenu();
    m_menuLayoutEmph.DestroyMenu();
    m_menuLayout.DestroyMenu();
}

// Each call rebuilds all four top menus and their submenus from their default entries. Any
// replaced items, checks or greying from an earlier Adjust call are gone afterwards.
void CToolbarMenus::Build(const ToolbarMenuState& state)
{
    Destroy();
    BuildSystem(state);
    BuildConfFunc(state);
    BuildManage();
    BuildLayout();
}

// An nEntry outside ENTRY_SYSTEM..ENTRY_LAYOUT returns NULL and leaves the menus as they were.
// Otherwise every menu is rebuilt but only the chosen one is adjusted. Any value that passes the
// range check but matches none of the first three cases gets the layout menu. The returned pointer
// refers to a member and is rebuilt on the next Build.
BCMenu* CToolbarMenus::Prepare(int nEntry, const ToolbarMenuState& state)
{
    if (nEntry < ENTRY_SYSTEM || nEntry > ENTRY_LAYOUT)
        return NULL;
    Build(state);
    switch (nEntry)
    {
    case ENTRY_SYSTEM:
        AdjustSystem(state);
        return &m_menuSystem;
    case ENTRY_CONF_FUNC:
        AdjustConfFunc(state);
        return &m_menuConfFunc;
    case ENTRY_MANAGE:
        AdjustManage(state);
        return &m_menuManage;
    default:
        AdjustLayout(state);
        return &m_menuLayout;
    }
}

void CToolbarMenus::BuildSystem(const ToolbarMenuState& state)
{
    // The English entry has no trailing blanks; the two Chinese entries do.
    BuildMenu(m_menuLanguage, {Cmd(ID_TB_LANG_ENGLISH, "IDS_MENU_ENG"), Cmd2(ID_TB_LANG_SIMPLIFIED, "IDS_MENU_SCH"),
                               Cmd2(ID_TB_LANG_TRADITIONAL, "IDS_MENU_TCH")});
    // Without bMultiSkin the skin submenu is never created. Its Sub entry below is then hidden,
    // and AdjustSystem tests its handle before checking items.
    if (state.bMultiSkin)
        BuildMenu(m_menuSkin, {Cmd(ID_TB_SKIN_FIRST, "IDS_SKIN_BLUE"), Cmd(ID_TB_SKIN_FIRST + 1, "IDS_SKIN_GREEN"),
                               Cmd(ID_TB_SKIN_FIRST + 2, "IDS_SKIN_PURPLE"),
                               Cmd(ID_TB_SKIN_FIRST + 3, "IDS_SKIN_BLACK")});
    // The lock entry and the separators on both sides of it appear only when nGLVer is 1 and
    // bLeader is set. With them shown, two separators follow the password entry in a row.
    const bool bSkinLock = state.nGLVer == 1 && state.bLeader;
    BuildMenu(m_menuSystem, {
                                Cmd(ID_TB_OPTION, "IDS_MENU_OPTION"),
                                Cmd(ID_TB_RECORD_PATH, "IDS_MENU_RP"),
                                Sep(),
                                Cmd(ID_TB_OPEN_PLAYER, "IDS_MENU_OPENREWINDO"),
                                Cmd(ID_TB_OPEN_RECORDINGS, "IDS_MENU_OPENRD"),
                                Cmd(ID_TB_OPEN_SNAPSHOTS, "IDS_MENU_OPENPIC"),
                                Cmd(ID_TB_OPEN_RECEIVED, "IDS_MENU_OPENFLIEDIR"),
                                Sep(),
                                Sub(m_menuLanguage, "IDS_MENU_LAN"),
                                Sub(m_menuSkin, "IDS_MENU_SKIN", state.bMultiSkin),
                                Sep(),
                                Cmd(ID_TB_CHANGE_PASSWORD, "IDS_MENU_MODIFYPASSWORD"),
                                Sep(),
                                Sep(bSkinLock),
                                Cmd(ID_TB_VERSION_LOCK, "IDS_MENU_LOCKSKIN", bSkinLock),
                                Sep(bSkinLock),
                                Cmd(ID_TB_ABOUT, "IDS_MENU_ABOUT"),
                                Cmd(ID_TB_EXIT, "IDS_MENU_EXIT"),
                            });
}

void CToolbarMenus::BuildConfFunc(const ToolbarMenuState& state)
{
    // Positions 0 and 1 are the speak and presenter entries, which AdjustConfFunc replaces by
    // position. The media and file-send entries come after them, so hiding those never moves
    // positions 0 and 1.
    BuildMenu(m_menuConfFunc, {
                                  Cmd(ID_TB_APPLY_SPEAK, "IDS_TOOLTIP_SPEAKER"),
                                  Cmd(ID_TB_APPLY_PRESENTER, "IDS_TOOLTIP_PRE"),
                                  Sep(),
                                  Cmd(ID_TB_SHARE_DOC, "IDS_TOOLTIP_UPLOAD"),
                                  Cmd2(ID_TB_START_SCREEN, "IDS_MENU_STARTSCREEN"),
                                  Cmd2(ID_TB_START_MEDIA, "IDS_MENU_STARTMEDIA", state.bUseMp != FALSE),
                                  Cmd2(ID_TB_START_WEBSHARE, "IDS_MENU_STARTWEBSHARE"),
                                  Cmd(ID_TB_SEND_FILE, "IDS_MENU_FILESEND", state.bUseFileSend != FALSE),
                                  Sep(),
                                  Cmd(ID_TB_START_RECORD, "IDS_TOOLTIP_RECORD"),
                                  Sep(),
                                  Cmd(ID_TB_MIC_MUTE, "IDS_CONF_MIKE_MUTE"),
                                  Cmd(ID_TB_SPEAKER_MUTE, "IDS_CONF_SPEAKER_MUTE"),
                                  Cmd(ID_TB_SILENCE, "IDS_MENU_SILENCE"),
                              });
}

void CToolbarMenus::BuildManage()
{
    // Position 0 is the chair entry, which AdjustManage replaces by position when the user is the
    // chair.
    BuildMenu(m_menuManage, {
                                Cmd(ID_TB_APPLY_CHAIR, "IDS_MENU_CHAIR"),
                                Sep(),
                                Cmd2(ID_TB_ROLL_CALL, "IDS_CALLTHEROLL"),
                                Cmd(ID_TB_MARQUEE, "IDS_MENU_HORSELAMP"),
                                Cmd(ID_TB_VOTE_TOOLS, "IDS_MENU_VOTE"),
                                Sep(),
                                Cmd(ID_TB_CREATE_GROUP, "IDS_MENU_CREATE_PC"),
                                Cmd(ID_TB_MANAGE_GROUPS, "IDS_MENU_MANAGE_PC"),
                                Sep(),
                                Cmd(ID_TB_LOCK, "IDS_LOCKCONF"),
                                Sep(),
                                Cmd(ID_TB_RECORD_PERMISSION, "IDS_MENU_RECOED"),
                                Cmd(ID_TB_CHAT_PERMISSION, "IDS_MENU_WORD_CHAT"),
                                Cmd(ID_TB_PUBLIC_CHAT_PERMISSION, "IDS_MENU_PUB_WORD_CHAT"),
                                Sep(),
                                Cmd(ID_TB_TV_TERMINALS, "IDS_MENU_MANAGE_TVVLIENT"),
                                Sep(),
                                Cmd(ID_TB_DISMISS, "IDS_MENU_DISMISSCONF"),
                            });
}

void CToolbarMenus::BuildLayout()
{
    // The average and emphasis submenus are built before m_menuLayout, which embeds their handles.
    BuildMenu(m_menuLayoutAverage, {Cmd(ID_TB_LAYOUT_2, "IDS_MENU_2V"), Cmd(ID_TB_LAYOUT_4, "IDS_MENU_4V"),
                                    Cmd(ID_TB_LAYOUT_9, "IDS_MENU_9V"), Cmd(ID_TB_LAYOUT_16, "IDS_MENU_16V")});
    BuildMenu(m_menuLayoutEmph, {Cmd(ID_TB_LAYOUT_6, "IDS_MENU_6V"), Cmd(ID_TB_LAYOUT_8, "IDS_MENU_8V"),
                                 Cmd(ID_TB_LAYOUT_10, "IDS_MENU_10V"), Cmd(ID_TB_LAYOUT_13, "IDS_MENU_13V")});
    BuildMenu(m_menuLayout, {
                                Cmd2(ID_TB_MANUAL_SYNC, "IDS_MENU_HANDLEVIDEOSYN"),
                                Cmd2(ID_TB_AUTO_SYNC, "IDS_MENU_AUTOVIDEOSYN"),
                                Sep(),
                                Cmd2(ID_TB_LAYOUT_STANDARD, "IDS_MENU_WINMODE_NORMAL"),
                                Cmd2(ID_TB_LAYOUT_VIDEO, "IDS_MENU_WINMODE_VIDEO"),
                                Cmd2(ID_TB_LAYOUT_TRAINING, "IDS_MENU_WINMODE_TRAIN"),
                                Cmd2(ID_TB_LAYOUT_DATA, "IDS_MENU_WINMODE_DATA"),
                                Sep(),
                                Cmd2(ID_TB_LAYOUT_FULL, "IDS_MENU_WINMODE_FULL"),
                                Cmd(ID_TB_LAYOUT_1, "IDS_MENU_1V"),
                                Sub(m_menuLayoutAverage, "IDS_MENU_WINMODE_AVERAGE"),
                                Sub(m_menuLayoutEmph, "IDS_MENU_WINMODE_EMPH"),
                                Sep(),
                                Cmd(ID_TB_NOT_FOLLOW, "IDS_MENU_NOTSYNC"),
                                Cmd(ID_TB_SHOW_CHAT, "IDS_MENU_CHATS"),
                                Sep(),
                                Cmd(ID_TB_SECOND_VIDEO1, "IDS_MULTI_VIDEO1"),
                                Cmd(ID_TB_SECOND_VIDEO_AUTO, "IDS_MULTI_VIDEO_AUTO"),
                                Cmd(ID_TB_SECOND_WB, "IDS_MULTI_WB"),
                                Cmd(ID_TB_SECOND_SCREEN, "IDS_MULTI_SCREEN"),
                                Cmd(ID_TB_SECOND_MEDIA, "IDS_MULTI_MEDIA"),
                            });
}

// Puts a new command in the place of the one found by id. When nOldID is not in the menu, for
// example because its entry was hidden, nothing changes.
void CToolbarMenus::Replace(BCMenu& menu, UINT nOldID, UINT nNewID, const CString& strText)
{
    int nPos = menu.FindPosition(nOldID);
    if (nPos < 0)
        return;
    ReplaceAt(menu, nPos, nNewID, strText);
}

// Removing and then inserting at the same position keeps the new item in the old one's place. The
// new item is inserted without MF_GRAYED, so it is enabled whatever the state of the item it
// replaces. If the removal fails, nothing is inserted.
void CToolbarMenus::ReplaceAt(BCMenu& menu, int nPos, UINT nNewID, const CString& strText)
{
    if (!menu.RemoveMenu((UINT)nPos, MF_BYPOSITION))
        return;
    menu.InsertMenu((UINT)nPos, MF_BYPOSITION | OD, nNewID, strText);
}

// MF_GRAYED greys the item as well as disabling it.
void CToolbarMenus::Enable(BCMenu& menu, UINT nID, BOOL bEnable)
{
    menu.EnableMenuItem(nID, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

void CToolbarMenus::Check(BCMenu& menu, UINT nID, BOOL bCheck)
{
    menu.CheckMenuItem(nID, MF_BYCOMMAND | (bCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CToolbarMenus::CheckAndEnable(BCMenu& menu, UINT nID, BOOL bCheck, BOOL bEnable)
{
    Check(menu, nID, bCheck);
    Enable(menu, nID, bEnable);
}

void CToolbarMenus::AdjustSystem(const ToolbarMenuState& state)
{
    const CString& lang = state.strLanguage;
    // CString::Compare is an exact, case-sensitive comparison. Any other language string leaves
    // all three entries unchecked.
    Check(m_menuLanguage, ID_TB_LANG_ENGLISH, lang.Compare("English") == 0);
    Check(m_menuLanguage, ID_TB_LANG_SIMPLIFIED, lang.Compare("Simplified Chinese") == 0);
    Check(m_menuLanguage, ID_TB_LANG_TRADITIONAL, lang.Compare("Traditional Chinese") == 0);
    // GetSafeHmenu returns NULL here when Build skipped the skin submenu for lack of bMultiSkin.
    if (m_menuSkin.GetSafeHmenu() != NULL)
        for (int n = 1; n <= 4; n++)
            Check(m_menuSkin, ID_TB_SKIN_FIRST + n - 1, state.nSkinIndex == n);
    // The lock item exists only when BuildSystem showed it.
    if (m_menuSystem.FindPosition(ID_TB_VERSION_LOCK) >= 0)
        Check(m_menuSystem, ID_TB_VERSION_LOCK, state.bVersionLocked);
}

void CToolbarMenus::AdjustConfFunc(const ToolbarMenuState& s)
{
    BCMenu& m = m_menuConfFunc;
    const uint8_t o17 = s.options.bFlags17, o18 = s.options.bFlags18, o19 = s.options.bFlags19;
    const uint8_t P = s.bLeadState, S = s.bSpeakState, T = s.bUserType;

    // Screen sharing needs both low bits of bFlags17. Enable runs before Replace: with P == 2 and
    // broadcast state 1, the start item is first greyed, then swapped for an enabled stop item.
    if ((o17 & 0x03) == 0x03)
    {
        Enable(m, ID_TB_START_SCREEN, P == 2 && s.nScreenBroadcastState != 1 && s.nSecondDisplayMode != 6);
        if (P == 2 && s.nScreenBroadcastState == 1)
            Replace(m, ID_TB_START_SCREEN, ID_TB_STOP_SCREEN, Text2("IDS_MENU_STOPSCREEN"));
    }
    else
        Enable(m, ID_TB_START_SCREEN, FALSE);

    if (Bit(o17, 6))
    {
        Enable(m, ID_TB_START_WEBSHARE, P == 2 && !s.bWebShareOn);
        if (P == 2 && s.bWebShareOn)
            Replace(m, ID_TB_START_WEBSHARE, ID_TB_STOP_WEBSHARE, Text2("IDS_MENU_STOPWEBSHARE"));
    }
    else
        Enable(m, ID_TB_START_WEBSHARE, FALSE);

    // The item is only touched when bUseMp is set, because otherwise BuildConfFunc left it out.
    if (s.bUseMp)
    {
        if (Bit(o17, 5))
        {
            Enable(m, ID_TB_START_MEDIA, P == 2 && s.nMediaShareState != 1);
            if (P == 2 && s.nMediaShareState == 1)
                Replace(m, ID_TB_START_MEDIA, ID_TB_STOP_MEDIA, Text2("IDS_MENU_STOPMEDIA"));
        }
        else
            Enable(m, ID_TB_START_MEDIA, FALSE);
    }

    // With the speak button enabled, positions 0 and 1 are rebuilt outright. S == 0 shows
    // apply-to-speak and any other state shows give-up. P == 0 shows apply-presenter and any other
    // value shows give-up. Without the speak button, only the speak entry is greyed.
    if (s.bSpeakButtonEnabled)
    {
        if (S == 0)
            ReplaceAt(m, 0, ID_TB_APPLY_SPEAK, Text("IDS_TOOLTIP_SPEAKER"));
        else
            ReplaceAt(m, 0, ID_TB_GIVEUP_SPEAK, Text("IDS_TOOLTIP_UNSPEAKER"));
        if (P == 0)
            ReplaceAt(m, 1, ID_TB_APPLY_PRESENTER, Text("IDS_TOOLTIP_PRE"));
        else
            ReplaceAt(m, 1, ID_TB_GIVEUP_PRESENTER, Text("IDS_TOOLTIP_UNPRE"));
    }
    else
        Enable(m, ID_TB_APPLY_SPEAK, FALSE);

    // A running recording shows the stop entry, which is enabled. Otherwise the start entry needs
    // bit 1 of bFlags18 plus either record permission or user type 0.
    if (s.bRecording)
        Replace(m, ID_TB_START_RECORD, ID_TB_STOP_RECORD, Text2("IDS_TOOLTIP_UNRECORD"));
    else if (Bit(o18, 1))
        Enable(m, ID_TB_START_RECORD, s.bRecordAllowed || T == 0);
    else
        Enable(m, ID_TB_START_RECORD, FALSE);

    Enable(m, ID_TB_SILENCE, P == 2);
    Enable(m, ID_TB_SHARE_DOC, s.options.bDocShare != 0);
    // The file-send item exists only when bUseFileSend is set.
    if (m.FindPosition(ID_TB_SEND_FILE) >= 0)
        Enable(m, ID_TB_SEND_FILE, Bit(o19, 1));
    Check(m, ID_TB_MIC_MUTE, s.bMicMuted);
    Check(m, ID_TB_SPEAKER_MUTE, s.bSpeakerMuted);
}

void CToolbarMenus::AdjustManage(const ToolbarMenuState& s)
{
    BCMenu& m = m_menuManage;
    const uint8_t o17 = s.options.bFlags17, o18 = s.options.bFlags18, o19 = s.options.bFlags19;
    // User type 0 counts as chair here. Dismiss needs this and bLoginAsChair as well.
    const BOOL bChair = s.bUserType == 0;

    Enable(m, ID_TB_DISMISS, s.bLoginAsChair && bChair);
    // A chair in a locked conference gets an enabled unlock entry in place of lock; an unlocked
    // one gets lock enabled. For anyone else, lock is greyed.
    if (!bChair)
        Enable(m, ID_TB_LOCK, FALSE);
    else if (s.bConfLocked)
        Replace(m, ID_TB_LOCK, ID_TB_UNLOCK, Text("IDS_UNLOCKCONF"));
    else
        Enable(m, ID_TB_LOCK, TRUE);
    Enable(m, ID_TB_ROLL_CALL, bChair);
    Enable(m, ID_TB_MARQUEE, bChair);
    Enable(m, ID_TB_VOTE_TOOLS, bChair);

    if (!bChair)
    {
        CheckAndEnable(m, ID_TB_RECORD_PERMISSION, FALSE, FALSE);
        Enable(m, ID_TB_CHAT_PERMISSION, FALSE);
        Enable(m, ID_TB_PUBLIC_CHAT_PERMISSION, FALSE);
    }
    else
    {
        // The item is checked only when bit 1 of bFlags18 is set and recording is allowed, and
        // enabled whenever that bit is set.
        CheckAndEnable(m, ID_TB_RECORD_PERMISSION, Bit(o18, 1) && s.bRecordAllowed, Bit(o18, 1));
        // The chat check follows bit 0 of bChatMode, gated on bit 7 of bFlags17. The public chat
        // check follows bit 1 of bChatMode, gated on bit 0 of bFlags18; an unset gate greys the
        // item.
        if (Bit(o17, 7))
            Check(m, ID_TB_CHAT_PERMISSION, Bit(s.bChatMode, 0));
        else
            Enable(m, ID_TB_CHAT_PERMISSION, FALSE);
        if (Bit(o18, 0))
            Check(m, ID_TB_PUBLIC_CHAT_PERMISSION, Bit(s.bChatMode, 1));
        else
            Enable(m, ID_TB_PUBLIC_CHAT_PERMISSION, FALSE);
    }
    Enable(m, ID_TB_CREATE_GROUP, bChair && Bit(o19, 5));
    Enable(m, ID_TB_MANAGE_GROUPS, bChair && Bit(o19, 5));
    Enable(m, ID_TB_TV_TERMINALS, bChair && s.nTVUserCount != 0);
    // For the chair, position 0 becomes give-up-chair, replacing apply-chair.
    if (bChair)
        ReplaceAt(m, 0, ID_TB_GIVEUP_CHAIR, Text2("IDS_MENU_UNCHAIR"));
    else
        Enable(m, ID_TB_APPLY_CHAIR, TRUE);
}

void CToolbarMenus::AdjustLayout(const ToolbarMenuState& s)
{
    BCMenu& m = m_menuLayout;
    const int L = s.nLayoutMode, D = s.nMainDisplay, W = s.nSecondDisplayMode;
    const BOOL O = s.bOperator;
    const BOOL bDoc = s.options.bDocShare != 0;
    const uint8_t o17 = s.options.bFlags17;

    struct CountItem
    {
        UINT nID;
        int nLayout;
    };
    // Pairs each count item with the nLayoutMode value that checks it. For example, mode 8 checks
    // ID_TB_LAYOUT_9 and mode 11 checks ID_TB_LAYOUT_2. Mode 0 is left to the one-view item.
    static const CountItem kCounts[] = {
        {ID_TB_LAYOUT_2, 11}, {ID_TB_LAYOUT_4, 1}, {ID_TB_LAYOUT_6, 3},  {ID_TB_LAYOUT_8, 4},
        {ID_TB_LAYOUT_9, 8},  {ID_TB_LAYOUT_10, 5}, {ID_TB_LAYOUT_13, 6}, {ID_TB_LAYOUT_16, 9},
    };
    // When W is 1, every count item and the training entry are greyed, and one view is checked for
    // L == 0 but greyed. The standard, video and data entries are left untouched in that case.
    if (W != 1)
    {
        CheckAndEnable(m, ID_TB_LAYOUT_1, L == 0 && D == 2, O);
        for (const CountItem& c : kCounts)
            CheckAndEnable(m, c.nID, L == c.nLayout, O);
        CheckAndEnable(m, ID_TB_LAYOUT_STANDARD, D == 2 && L == 2, O);
        CheckAndEnable(m, ID_TB_LAYOUT_VIDEO, D == 2 && L == 4, O);
        // The data entry takes L == 0 only when D is not 2. So L == 0 checks either one view (D ==
        // 2) or data, never both.
        CheckAndEnable(m, ID_TB_LAYOUT_DATA, D != 2 && L == 0, O && bDoc);
        CheckAndEnable(m, ID_TB_LAYOUT_TRAINING, L == 7, O && bDoc);
        Enable(m, ID_TB_SECOND_VIDEO1, O);
        Enable(m, ID_TB_SECOND_VIDEO_AUTO, O);
        Enable(m, ID_TB_SECOND_WB, O && bDoc);
        Enable(m, ID_TB_SECOND_SCREEN, O && (o17 & 0x03) == 0x03);
        Enable(m, ID_TB_SECOND_MEDIA, O && Bit(o17, 5));
    }
    else
    {
        CheckAndEnable(m, ID_TB_LAYOUT_1, L == 0, FALSE);
        for (const CountItem& c : kCounts)
            Enable(m, c.nID, FALSE);
        Enable(m, ID_TB_LAYOUT_TRAINING, FALSE);
    }

    // The full-layout entry shares the show-chat entry's enable condition.
    CheckAndEnable(m, ID_TB_SHOW_CHAT, s.bChatAreaShown, O && s.bCanToggleChatArea);
    Enable(m, ID_TB_LAYOUT_FULL, O && s.bCanToggleChatArea);

    // These checks are set in both branches. W values 1, 3, 4, 5 and 6 each check one item; any
    // other value checks none.
    Check(m, ID_TB_SECOND_VIDEO1, W == 1);
    Check(m, ID_TB_SECOND_VIDEO_AUTO, W == 3);
    Check(m, ID_TB_SECOND_WB, W == 4);
    Check(m, ID_TB_SECOND_MEDIA, W == 5);
    Check(m, ID_TB_SECOND_SCREEN, W == 6);
    // This runs after the W branch, so with no second monitor all five items end up greyed even if
    // that branch enabled them.
    if (!s.bHasSecondMonitor)
    {
        static const UINT kSecond[] = {ID_TB_SECOND_VIDEO1, ID_TB_SECOND_VIDEO_AUTO, ID_TB_SECOND_WB,
                                       ID_TB_SECOND_SCREEN, ID_TB_SECOND_MEDIA};
        for (UINT nID : kSecond)
            Enable(m, nID, FALSE);
    }

    // The sync items use bOwnInfoLeadState, not bLeadState. While presenting, exactly one of them
    // is checked; otherwise both are unchecked and greyed.
    const BOOL bPresenting = s.bOwnInfoLeadState == 2;
    CheckAndEnable(m, ID_TB_MANUAL_SYNC, bPresenting && s.bManualVideoSync, bPresenting);
    CheckAndEnable(m, ID_TB_AUTO_SYNC, bPresenting && !s.bManualVideoSync, bPresenting);

    CheckAndEnable(m, ID_TB_NOT_FOLLOW, s.bNotFollowing, s.bUserType == 0);
}

// An id of 0 returns an empty string without asking the menu. Other ids are read from the manage
// menu as last built and adjusted, so the unlock text exists there only after AdjustManage
// replaced lock.
CString CToolbarMenus::GetManageText(UINT nID) const
{
    if (nID == 0)
        return CString();
    return m_menuManage.GetMenuText(nID);
}
