// CToolbarMenus: building and adjusting the toolbar's popup menus.
#include "ToolbarMenus.h"

#include "LangText.h"
#include "ToolbarIds.h"

namespace
{
const UINT OD = MF_OWNERDRAW;

CString Text(const char* pszKey)
{
    return GetLangString(pszKey);
}

// Texts that the menus show followed by two blanks.
CString Text2(const char* pszKey)
{
    return GetLangString(pszKey) + "  ";
}

void Item(BCMenu& menu, UINT nID, const CString& strText)
{
    menu.AppendMenu(OD, nID, strText);
}

void Separator(BCMenu& menu)
{
    menu.AppendMenu(OD | MF_SEPARATOR);
}

void Popup(BCMenu& menu, BCMenu& sub, const CString& strText)
{
    menu.AppendMenu(OD | MF_POPUP, (UINT_PTR)sub.GetSafeHmenu(), strText);
}

bool Bit(uint8_t b, int n)
{
    return (b >> n) & 1;
}
} // namespace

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

void CToolbarMenus::Build(const ToolbarMenuState& state)
{
    Destroy();
    BuildSystem(state);
    BuildConfFunc(state);
    BuildManage();
    BuildLayout();
}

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
    m_menuLanguage.CreatePopupMenu();
    Item(m_menuLanguage, ID_TB_LANG_ENGLISH, Text("IDS_MENU_ENG"));
    Item(m_menuLanguage, ID_TB_LANG_SIMPLIFIED, Text2("IDS_MENU_SCH"));
    Item(m_menuLanguage, ID_TB_LANG_TRADITIONAL, Text2("IDS_MENU_TCH"));

    m_menuSystem.CreatePopupMenu();
    Item(m_menuSystem, ID_TB_OPTION, Text("IDS_MENU_OPTION"));
    Item(m_menuSystem, ID_TB_RECORD_PATH, Text("IDS_MENU_RP"));
    Separator(m_menuSystem);
    Item(m_menuSystem, ID_TB_OPEN_PLAYER, Text("IDS_MENU_OPENREWINDO"));
    Item(m_menuSystem, ID_TB_OPEN_RECORDINGS, Text("IDS_MENU_OPENRD"));
    Item(m_menuSystem, ID_TB_OPEN_SNAPSHOTS, Text("IDS_MENU_OPENPIC"));
    Item(m_menuSystem, ID_TB_OPEN_RECEIVED, Text("IDS_MENU_OPENFLIEDIR"));
    Separator(m_menuSystem);
    Popup(m_menuSystem, m_menuLanguage, Text("IDS_MENU_LAN"));
    if (state.bMultiSkin)
    {
        m_menuSkin.CreatePopupMenu();
        static const char* const kSkinKeys[4] = {"IDS_SKIN_BLUE", "IDS_SKIN_GREEN", "IDS_SKIN_PURPLE",
                                                 "IDS_SKIN_BLACK"};
        for (UINT i = 0; i < 4; i++)
            Item(m_menuSkin, ID_TB_SKIN_FIRST + i, Text(kSkinKeys[i]));
        Popup(m_menuSystem, m_menuSkin, Text("IDS_MENU_SKIN"));
    }
    Separator(m_menuSystem);
    Item(m_menuSystem, ID_TB_CHANGE_PASSWORD, Text("IDS_MENU_MODIFYPASSWORD"));
    Separator(m_menuSystem);
    if (state.nGLVer == 1 && state.bLeader)
    {
        Separator(m_menuSystem);
        Item(m_menuSystem, ID_TB_VERSION_LOCK, Text("IDS_MENU_LOCKSKIN"));
        Separator(m_menuSystem);
    }
    Item(m_menuSystem, ID_TB_ABOUT, Text("IDS_MENU_ABOUT"));
    Item(m_menuSystem, ID_TB_EXIT, Text("IDS_MENU_EXIT"));
}

void CToolbarMenus::BuildConfFunc(const ToolbarMenuState& state)
{
    BCMenu& m = m_menuConfFunc;
    m.CreatePopupMenu();
    Item(m, ID_TB_APPLY_SPEAK, Text("IDS_TOOLTIP_SPEAKER"));
    Item(m, ID_TB_APPLY_PRESENTER, Text("IDS_TOOLTIP_PRE"));
    Separator(m);
    Item(m, ID_TB_SHARE_DOC, Text("IDS_TOOLTIP_UPLOAD"));
    Item(m, ID_TB_START_SCREEN, Text2("IDS_MENU_STARTSCREEN"));
    if (state.bUseMp)
        Item(m, ID_TB_START_MEDIA, Text2("IDS_MENU_STARTMEDIA"));
    Item(m, ID_TB_START_WEBSHARE, Text2("IDS_MENU_STARTWEBSHARE"));
    if (state.bUseFileSend)
        Item(m, ID_TB_SEND_FILE, Text("IDS_MENU_FILESEND"));
    Separator(m);
    Item(m, ID_TB_START_RECORD, Text("IDS_TOOLTIP_RECORD"));
    Separator(m);
    Item(m, ID_TB_MIC_MUTE, Text("IDS_CONF_MIKE_MUTE"));
    Item(m, ID_TB_SPEAKER_MUTE, Text("IDS_CONF_SPEAKER_MUTE"));
    Item(m, ID_TB_SILENCE, Text("IDS_MENU_SILENCE"));
}

void CToolbarMenus::BuildManage()
{
    BCMenu& m = m_menuManage;
    m.CreatePopupMenu();
    Item(m, ID_TB_APPLY_CHAIR, Text("IDS_MENU_CHAIR"));
    Separator(m);
    Item(m, ID_TB_ROLL_CALL, Text2("IDS_CALLTHEROLL"));
    Item(m, ID_TB_MARQUEE, Text("IDS_MENU_HORSELAMP"));
    Separator(m);
    Item(m, ID_TB_CREATE_GROUP, Text("IDS_MENU_CREATE_PC"));
    Item(m, ID_TB_MANAGE_GROUPS, Text("IDS_MENU_MANAGE_PC"));
    Separator(m);
    Item(m, ID_TB_LOCK, Text("IDS_LOCKCONF"));
    Separator(m);
    Item(m, ID_TB_RECORD_PERMISSION, Text("IDS_MENU_RECOED"));
    Item(m, ID_TB_CHAT_PERMISSION, Text("IDS_MENU_WORD_CHAT"));
    Item(m, ID_TB_PUBLIC_CHAT_PERMISSION, Text("IDS_MENU_PUB_WORD_CHAT"));
    Separator(m);
    Item(m, ID_TB_TV_TERMINALS, Text("IDS_MENU_MANAGE_TVVLIENT"));
    Separator(m);
    Item(m, ID_TB_DISMISS, Text("IDS_MENU_DISMISSCONF"));
}

void CToolbarMenus::BuildLayout()
{
    m_menuLayoutAverage.CreatePopupMenu();
    Item(m_menuLayoutAverage, ID_TB_LAYOUT_2, Text("IDS_MENU_2V"));
    Item(m_menuLayoutAverage, ID_TB_LAYOUT_4, Text("IDS_MENU_4V"));
    Item(m_menuLayoutAverage, ID_TB_LAYOUT_9, Text("IDS_MENU_9V"));
    Item(m_menuLayoutAverage, ID_TB_LAYOUT_16, Text("IDS_MENU_16V"));
    m_menuLayoutEmph.CreatePopupMenu();
    Item(m_menuLayoutEmph, ID_TB_LAYOUT_6, Text("IDS_MENU_6V"));
    Item(m_menuLayoutEmph, ID_TB_LAYOUT_8, Text("IDS_MENU_8V"));
    Item(m_menuLayoutEmph, ID_TB_LAYOUT_10, Text("IDS_MENU_10V"));
    Item(m_menuLayoutEmph, ID_TB_LAYOUT_13, Text("IDS_MENU_13V"));

    BCMenu& m = m_menuLayout;
    m.CreatePopupMenu();
    Item(m, ID_TB_MANUAL_SYNC, Text2("IDS_MENU_HANDLEVIDEOSYN"));
    Item(m, ID_TB_AUTO_SYNC, Text2("IDS_MENU_AUTOVIDEOSYN"));
    Separator(m);
    Item(m, ID_TB_LAYOUT_STANDARD, Text2("IDS_MENU_WINMODE_NORMAL"));
    Item(m, ID_TB_LAYOUT_VIDEO, Text2("IDS_MENU_WINMODE_VIDEO"));
    Item(m, ID_TB_LAYOUT_TRAINING, Text2("IDS_MENU_WINMODE_TRAIN"));
    Item(m, ID_TB_LAYOUT_DATA, Text2("IDS_MENU_WINMODE_DATA"));
    Separator(m);
    Item(m, ID_TB_LAYOUT_FULL, Text2("IDS_MENU_WINMODE_FULL"));
    Item(m, ID_TB_LAYOUT_1, Text("IDS_MENU_1V"));
    Popup(m, m_menuLayoutAverage, Text("IDS_MENU_WINMODE_AVERAGE"));
    Popup(m, m_menuLayoutEmph, Text("IDS_MENU_WINMODE_EMPH"));
    Separator(m);
    Item(m, ID_TB_NOT_FOLLOW, Text("IDS_MENU_NOTSYNC"));
    Item(m, ID_TB_SHOW_CHAT, Text("IDS_MENU_CHATS"));
    Separator(m);
    Item(m, ID_TB_SECOND_VIDEO1, Text("IDS_MULTI_VIDEO1"));
    Item(m, ID_TB_SECOND_VIDEO_AUTO, Text("IDS_MULTI_VIDEO_AUTO"));
    Item(m, ID_TB_SECOND_WB, Text("IDS_MULTI_WB"));
    Item(m, ID_TB_SECOND_SCREEN, Text("IDS_MULTI_SCREEN"));
    Item(m, ID_TB_SECOND_MEDIA, Text("IDS_MULTI_MEDIA"));
}

void CToolbarMenus::Replace(BCMenu& menu, UINT nOldID, UINT nNewID, const CString& strText)
{
    int nPos = menu.FindPosition(nOldID);
    if (nPos < 0)
        return;
    ReplaceAt(menu, nPos, nNewID, strText);
}

void CToolbarMenus::ReplaceAt(BCMenu& menu, int nPos, UINT nNewID, const CString& strText)
{
    if (!menu.RemoveMenu((UINT)nPos, MF_BYPOSITION))
        return;
    menu.InsertMenu((UINT)nPos, MF_BYPOSITION | OD, nNewID, strText);
}

void CToolbarMenus::Enable(BCMenu& menu, UINT nID, BOOL bEnable)
{
    menu.EnableMenuItem(nID, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

void CToolbarMenus::Check(BCMenu& menu, UINT nID, BOOL bCheck)
{
    menu.CheckMenuItem(nID, MF_BYCOMMAND | (bCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CToolbarMenus::AdjustSystem(const ToolbarMenuState& state)
{
    const CString& lang = state.strLanguage;
    Check(m_menuLanguage, ID_TB_LANG_ENGLISH, lang.Compare("English") == 0);
    Check(m_menuLanguage, ID_TB_LANG_SIMPLIFIED, lang.Compare("Simplified Chinese") == 0);
    Check(m_menuLanguage, ID_TB_LANG_TRADITIONAL, lang.Compare("Traditional Chinese") == 0);
    if (m_menuSkin.GetSafeHmenu() != NULL)
        for (int n = 1; n <= 4; n++)
            Check(m_menuSkin, ID_TB_SKIN_FIRST + n - 1, state.nSkinIndex == n);
    if (m_menuSystem.FindPosition(ID_TB_VERSION_LOCK) >= 0)
        Check(m_menuSystem, ID_TB_VERSION_LOCK, state.bVersionLocked);
}

void CToolbarMenus::AdjustConfFunc(const ToolbarMenuState& s)
{
    BCMenu& m = m_menuConfFunc;
    const uint8_t o17 = s.options.bFlags17, o18 = s.options.bFlags18, o19 = s.options.bFlags19;
    const uint8_t P = s.bLeadState, S = s.bSpeakState, T = s.bUserType;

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

    if (s.bRecording)
        Replace(m, ID_TB_START_RECORD, ID_TB_STOP_RECORD, Text2("IDS_TOOLTIP_UNRECORD"));
    else if (Bit(o18, 1))
        Enable(m, ID_TB_START_RECORD, s.bRecordAllowed || T == 0);
    else
        Enable(m, ID_TB_START_RECORD, FALSE);

    Enable(m, ID_TB_SILENCE, P == 2);
    Enable(m, ID_TB_SHARE_DOC, s.options.bDocShare != 0);
    if (m.FindPosition(ID_TB_SEND_FILE) >= 0)
        Enable(m, ID_TB_SEND_FILE, Bit(o19, 1));
    Check(m, ID_TB_MIC_MUTE, s.bMicMuted);
    Check(m, ID_TB_SPEAKER_MUTE, s.bSpeakerMuted);
}

void CToolbarMenus::AdjustManage(const ToolbarMenuState& s)
{
    BCMenu& m = m_menuManage;
    const uint8_t o17 = s.options.bFlags17, o18 = s.options.bFlags18, o19 = s.options.bFlags19;
    const BOOL bChair = s.bUserType == 0;

    Enable(m, ID_TB_DISMISS, s.bLoginAsChair && bChair);
    if (!bChair)
        Enable(m, ID_TB_LOCK, FALSE);
    else if (s.bConfLocked)
        Replace(m, ID_TB_LOCK, ID_TB_UNLOCK, Text("IDS_UNLOCKCONF"));
    else
        Enable(m, ID_TB_LOCK, TRUE);
    Enable(m, ID_TB_ROLL_CALL, bChair);
    Enable(m, ID_TB_MARQUEE, bChair);

    if (!bChair)
    {
        Enable(m, ID_TB_RECORD_PERMISSION, FALSE);
        Check(m, ID_TB_RECORD_PERMISSION, FALSE);
        Enable(m, ID_TB_CHAT_PERMISSION, FALSE);
        Enable(m, ID_TB_PUBLIC_CHAT_PERMISSION, FALSE);
    }
    else
    {
        Enable(m, ID_TB_RECORD_PERMISSION, Bit(o18, 1));
        Check(m, ID_TB_RECORD_PERMISSION, Bit(o18, 1) && s.bRecordAllowed);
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
    static const CountItem kCounts[] = {
        {ID_TB_LAYOUT_2, 11}, {ID_TB_LAYOUT_4, 1}, {ID_TB_LAYOUT_6, 3},  {ID_TB_LAYOUT_8, 4},
        {ID_TB_LAYOUT_9, 8},  {ID_TB_LAYOUT_10, 5}, {ID_TB_LAYOUT_13, 6}, {ID_TB_LAYOUT_16, 9},
    };
    if (W != 1)
    {
        Check(m, ID_TB_LAYOUT_1, L == 0 && D == 2);
        Enable(m, ID_TB_LAYOUT_1, O);
        for (const CountItem& c : kCounts)
        {
            Check(m, c.nID, L == c.nLayout);
            Enable(m, c.nID, O);
        }
        Check(m, ID_TB_LAYOUT_STANDARD, D == 2 && L == 2);
        Enable(m, ID_TB_LAYOUT_STANDARD, O);
        Check(m, ID_TB_LAYOUT_VIDEO, D == 2 && L == 4);
        Enable(m, ID_TB_LAYOUT_VIDEO, O);
        Check(m, ID_TB_LAYOUT_DATA, D != 2 && L == 0);
        Enable(m, ID_TB_LAYOUT_DATA, O && bDoc);
        Check(m, ID_TB_LAYOUT_TRAINING, L == 7);
        Enable(m, ID_TB_LAYOUT_TRAINING, O && bDoc);
        Enable(m, ID_TB_SECOND_VIDEO1, O);
        Enable(m, ID_TB_SECOND_VIDEO_AUTO, O);
        Enable(m, ID_TB_SECOND_WB, O && bDoc);
        Enable(m, ID_TB_SECOND_SCREEN, O && (o17 & 0x03) == 0x03);
        Enable(m, ID_TB_SECOND_MEDIA, O && Bit(o17, 5));
    }
    else
    {
        Check(m, ID_TB_LAYOUT_1, L == 0);
        Enable(m, ID_TB_LAYOUT_1, FALSE);
        for (const CountItem& c : kCounts)
            Enable(m, c.nID, FALSE);
        Enable(m, ID_TB_LAYOUT_TRAINING, FALSE);
    }

    Check(m, ID_TB_SHOW_CHAT, s.bChatAreaShown);
    Enable(m, ID_TB_SHOW_CHAT, O && s.bCanToggleChatArea);
    Enable(m, ID_TB_LAYOUT_FULL, O && s.bCanToggleChatArea);

    Check(m, ID_TB_SECOND_VIDEO1, W == 1);
    Check(m, ID_TB_SECOND_VIDEO_AUTO, W == 3);
    Check(m, ID_TB_SECOND_WB, W == 4);
    Check(m, ID_TB_SECOND_MEDIA, W == 5);
    Check(m, ID_TB_SECOND_SCREEN, W == 6);
    if (!s.bHasSecondMonitor)
    {
        static const UINT kSecond[] = {ID_TB_SECOND_VIDEO1, ID_TB_SECOND_VIDEO_AUTO, ID_TB_SECOND_WB,
                                       ID_TB_SECOND_SCREEN, ID_TB_SECOND_MEDIA};
        for (UINT nID : kSecond)
            Enable(m, nID, FALSE);
    }

    const BOOL bPresenting = s.bOwnInfoLeadState == 2;
    Enable(m, ID_TB_AUTO_SYNC, bPresenting);
    Enable(m, ID_TB_MANUAL_SYNC, bPresenting);
    Check(m, ID_TB_MANUAL_SYNC, bPresenting && s.bManualVideoSync);
    Check(m, ID_TB_AUTO_SYNC, bPresenting && !s.bManualVideoSync);

    Enable(m, ID_TB_NOT_FOLLOW, s.bUserType == 0);
    Check(m, ID_TB_NOT_FOLLOW, s.bNotFollowing);
}

CString CToolbarMenus::GetManageText(UINT nID) const
{
    if (nID == 0)
        return CString();
    return m_menuManage.GetMenuText(nID);
}
