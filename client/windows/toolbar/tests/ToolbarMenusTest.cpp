// The toolbar's menus built into the kit's item model: presence, order, replacements in place, enables,
// checks, submenus and texts.
#include "ToolbarMenus.h"

#include <gtest/gtest.h>

#include "ConfSession.h"
#include "LangText.h"
#include "QuietSession.h"
#include "TempDir.h"
#include "ToolbarIds.h"

#include <vector>

namespace
{
// Command ids in the order GetItemIDs returns them. Separators and submenu entries read as 0, as
// the layout and system tests show by fetching submenus at those zero positions.
typedef std::vector<UINT> Ids;

// The item of a command id in a menu or its submenus.
bool FindItem(const BCMenu& menu, UINT nID, BCMenuItem& found)
{
    // Depth first: each item's own id is checked before its submenu is searched, so the first
    // match in menu order wins if an id occurs twice. Items that GetItem cannot read are skipped
    // rather than failing the search.
    for (int i = 0; i < menu.GetItemCount(); i++)
    {
        BCMenuItem item;
        if (!menu.GetItem(i, item))
            continue;
        // Separators and entries that hold a submenu are never matched, so only leaf commands are
        // found, and a search for 0 cannot land on a separator.
        if (!item.bSeparator && item.hSubMenu == NULL && item.nID == nID)
        {
            found = item;
            return true;
        }
        // The recursion reaches nested menus such as the layout menu's two submenus, so Grayed and
        // Checked also work for ids that sit one level down.
        BCMenu* pSub = menu.GetSubBCMenu(i);
        if (pSub != NULL && FindItem(*pSub, nID, found))
            return true;
    }
    return false;
}

bool Grayed(const BCMenu& menu, UINT nID)
{
    BCMenuItem item;
    // A missing id fails the test here, tagged with the id. The flag returned then comes from an
    // item that FindItem never filled, so the caller's own check says nothing useful for that id.
    EXPECT_TRUE(FindItem(menu, nID, item)) << nID;
    return item.bGrayed;
}

bool Checked(const BCMenu& menu, UINT nID)
{
    BCMenuItem item;
    EXPECT_TRUE(FindItem(menu, nID, item)) << nID;
    return item.bChecked;
}

// Every item of a menu (submenus too) is owner-drawn.
void ExpectOwnerDrawn(const BCMenu& menu)
{
    // Recursing into submenus lets one call cover the whole tree that Prepare built, not just its
    // top level.
    for (int i = 0; i < menu.GetItemCount(); i++)
    {
        BCMenuItem item;
        // A failing ASSERT returns only from this helper, not from the calling test, so an
        // unreadable item stops this walk while the test carries on.
        ASSERT_TRUE(menu.GetItem(i, item));
        EXPECT_TRUE(item.bOwnerDrawn) << i;
        if (BCMenu* pSub = menu.GetSubBCMenu(i))
            ExpectOwnerDrawn(*pSub);
    }
}

// Sets document sharing, every bit of the three option bytes and both client features, so no item
// is greyed or dropped for a missing option. Each test then changes only the fields it studies.
ToolbarMenuState AllOptions()
{
    ToolbarMenuState s;
    s.options.bDocShare = 1;
    s.options.bFlags17 = 0xFF;
    s.options.bFlags18 = 0xFF;
    s.options.bFlags19 = 0xFF;
    s.bUseMp = TRUE;
    s.bUseFileSend = TRUE;
    return s;
}
} // namespace

// One CToolbarMenus serves every Prepare call in a test, so later calls rebuild the same member
// menus that earlier pointers refer to.
class ToolbarMenusTest : public ::testing::Test
{
protected:
    CToolbarMenus m_menus;
};

TEST_F(ToolbarMenusTest, ConferenceFunctionsAsBuiltWithEveryOption)
{
    ToolbarMenuState s = AllOptions();
    // Prepare returns the member menu it filled, which the next line checks against
    // m_menuConfFunc.
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_CONF_FUNC, s);
    ASSERT_EQ(&m_menus.m_menuConfFunc, pMenu);
    // With every option and feature on, no optional item is left out. This list is the base that
    // the replacement rows of the next test are compared against.
    EXPECT_EQ(Ids({32779, 32780, 0, 32853, 32851, 32866, 33030, 32873, 0, 32856, 0, 33445, 33446, 32921}),
              pMenu->GetItemIDs());
    ExpectOwnerDrawn(*pMenu);
    EXPECT_STREQ(GetLangString("IDS_MENU_STARTSCREEN") + "  ", pMenu->GetMenuText(32851));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UPLOAD"), pMenu->GetMenuText(32853));
    // An attendee without presenter role: the presenter's functions are greyed.
    for (UINT nID : {32851u, 32866u, 33030u, 32921u, 32779u})
        EXPECT_TRUE(Grayed(*pMenu, nID)) << nID;
    // The same default attendee keeps these three usable.
    for (UINT nID : {32853u, 32873u, 32780u})
        EXPECT_FALSE(Grayed(*pMenu, nID)) << nID;
}

TEST_F(ToolbarMenusTest, ConferenceFunctionsReplacementsKeepTheirPosition)
{
    // Each row sets only the fields listed. Everything else comes from AllOptions, so any change
    // from the base list comes from these fields alone.
    struct Row
    {
        const char* pszCase;
        BOOL bUseMp, bUseFileSend;
        uint8_t P, S;
        BOOL bSpeakButton, bRecording, bWebShare;
        int nScreen, nMedia;
        Ids expected;
    } rows[] = {
        {"co-browsing stops where it started, without the optional items", FALSE, FALSE, 2, 0, FALSE, FALSE, TRUE,
         0, 0, {32779, 32780, 0, 32853, 32851, 33031, 0, 32856, 0, 33445, 33446, 32921}},
        {"stop recording before the microphone items", FALSE, TRUE, 0, 0, FALSE, TRUE, FALSE, 0, 0,
         {32779, 32780, 0, 32853, 32851, 33030, 32873, 0, 32855, 0, 33445, 33446, 32921}},
        {"presenter sending screen and media", TRUE, TRUE, 2, 0, FALSE, FALSE, FALSE, 1, 1,
         {32779, 32780, 0, 32853, 32852, 32867, 33030, 32873, 0, 32856, 0, 33445, 33446, 32921}},
        {"speaking and applying with the speak button enabled", FALSE, FALSE, 1, 2, TRUE, FALSE, FALSE, 0, 0,
         {32785, 32786, 0, 32853, 32851, 33030, 0, 32856, 0, 33445, 33446, 32921}},
        {"nothing requested with the speak button enabled", FALSE, FALSE, 0, 0, TRUE, FALSE, FALSE, 0, 0,
         {32779, 32780, 0, 32853, 32851, 33030, 0, 32856, 0, 33445, 33446, 32921}},
        {"presenting but the speak button disabled", FALSE, FALSE, 2, 2, FALSE, FALSE, FALSE, 0, 0,
         {32779, 32780, 0, 32853, 32851, 33030, 0, 32856, 0, 33445, 33446, 32921}},
    };
    // Example, first row: clearing bUseMp and bUseFileSend drops 32866 and 32873 from the base
    // list, and bWebShareOn puts 33031 where 33030 stood. Other rows swap 32856 for 32855,
    // 32851/32866 for 32852/32867, or the first pair for 32785/32786, each at the same index. Rows
    // four to six show that the first pair swaps only when the speak button is enabled and a state
    // is non-zero.
    for (const Row& r : rows)
    {
        ToolbarMenuState s = AllOptions();
        s.bUseMp = r.bUseMp;
        s.bUseFileSend = r.bUseFileSend;
        s.bLeadState = r.P;
        s.bSpeakState = r.S;
        s.bSpeakButtonEnabled = r.bSpeakButton;
        s.bRecording = r.bRecording;
        s.bWebShareOn = r.bWebShare;
        s.nScreenBroadcastState = r.nScreen;
        s.nMediaShareState = r.nMedia;
        BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_CONF_FUNC, s);
        ASSERT_NE(nullptr, pMenu);
        EXPECT_EQ(r.expected, pMenu->GetItemIDs()) << r.pszCase;
        // Replacement items must be owner-drawn just like the items they replace.
        ExpectOwnerDrawn(*pMenu);
    }
    // Replacements carry their own texts, with the two blanks where the others have them.
    ToolbarMenuState s = AllOptions();
    // These settings trigger all four text-bearing replacements at once, so one build can check
    // every text.
    s.bLeadState = 2;
    s.bWebShareOn = TRUE;
    s.bRecording = TRUE;
    s.bSpeakButtonEnabled = TRUE;
    s.bSpeakState = 1;
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_CONF_FUNC, s);
    EXPECT_STREQ(GetLangString("IDS_MENU_STOPWEBSHARE") + "  ", pMenu->GetMenuText(33031));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNRECORD") + "  ", pMenu->GetMenuText(32855));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNSPEAKER"), pMenu->GetMenuText(32785));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNPRE"), pMenu->GetMenuText(32786));
}

TEST_F(ToolbarMenusTest, ConferenceFunctionsEnablesOverTheOptionBits)
{
    // Each row starts from a bare ToolbarMenuState, not AllOptions, so only the option bytes named
    // in the row are set. Each row checks the grey state of a single item.
    struct Row
    {
        const char* pszCase;
        uint8_t bDoc, o17, o18, o19;
        uint8_t P, T;
        BOOL bRecordAllowed;
        int nScreen, nSecond;
        UINT nID;
        bool bGrayed;
    } rows[] = {
        {"screen needs both bits", 1, 0x01, 0, 0, 2, 1, FALSE, 0, 0, 32851, true},
        {"screen for the presenter", 1, 0x03, 0, 0, 2, 1, FALSE, 0, 0, 32851, false},
        {"screen while the second display shows it", 1, 0x03, 0, 0, 2, 1, FALSE, 0, 6, 32851, true},
        {"co-browsing without its bit", 1, 0xBF, 0, 0, 2, 1, FALSE, 0, 0, 33030, true},
        {"co-browsing for the presenter", 1, 0x40, 0, 0, 2, 1, FALSE, 0, 0, 33030, false},
        {"media without its bit", 1, 0xDF, 0, 0, 2, 1, FALSE, 0, 0, 32866, true},
        {"recording for the chair", 1, 0, 0x02, 0, 0, 0, FALSE, 0, 0, 32856, false},
        {"recording for a permitted attendee", 1, 0, 0x02, 0, 0, 1, TRUE, 0, 0, 32856, false},
        {"recording for an attendee", 1, 0, 0x02, 0, 0, 1, FALSE, 0, 0, 32856, true},
        {"recording without the option, even the chair", 1, 0, 0xFD, 0, 0, 0, TRUE, 0, 0, 32856, true},
        {"silence for the presenter", 1, 0, 0, 0, 2, 1, FALSE, 0, 0, 32921, false},
        {"silence for the chair who does not present", 1, 0, 0, 0, 0, 0, FALSE, 0, 0, 32921, true},
        {"document sharing off", 0, 0, 0, 0, 2, 0, FALSE, 0, 0, 32853, true},
        {"file sending off", 1, 0, 0, 0xFD, 2, 0, FALSE, 0, 0, 32873, true},
        {"file sending on", 1, 0, 0, 0x02, 2, 0, FALSE, 0, 0, 32873, false},
    };
    // Example: o17 0x01 greys 32851 and 0x03 enables it, so both low bits are needed. 0xBF and
    // 0xDF clear only 0x40 and 0x20, which greys co-browsing and media. Recording needs bit 0x02
    // of o18: the chair is enabled, an attendee needs bRecordAllowed, and 0xFD greys even a
    // permitted chair.
    for (const Row& r : rows)
    {
        // Both features are turned on so the media and file-send items exist to be looked up; a
        // missing item would fail inside Grayed.
        ToolbarMenuState s;
        s.bUseMp = s.bUseFileSend = TRUE;
        s.options.bDocShare = r.bDoc;
        s.options.bFlags17 = r.o17;
        s.options.bFlags18 = r.o18;
        s.options.bFlags19 = r.o19;
        s.bLeadState = r.P;
        s.bUserType = r.T;
        s.bRecordAllowed = r.bRecordAllowed;
        s.nScreenBroadcastState = r.nScreen;
        s.nSecondDisplayMode = r.nSecond;
        BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_CONF_FUNC, s);
        EXPECT_EQ(r.bGrayed, Grayed(*pMenu, r.nID)) << r.pszCase;
    }
    ToolbarMenuState s = AllOptions();
    // The mute state shows as a check on 33445 only, and its neighbour 33446 stays unchecked.
    s.bMicMuted = TRUE;
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_CONF_FUNC, s);
    EXPECT_TRUE(Checked(*pMenu, 33445));
    EXPECT_FALSE(Checked(*pMenu, 33446));
}

TEST_F(ToolbarMenusTest, ManagementForAttendeeAndChair)
{
    // An attendee: only applying for the chair is offered.
    ToolbarMenuState s = AllOptions();
    // User type 1 is the attendee. The TV count, record permission and chat mode are set to values
    // that enable items for the chair below, so the greying here comes from the role alone.
    s.bUserType = 1;
    s.nTVUserCount = 2;
    s.bRecordAllowed = TRUE;
    s.bChatMode = 3;
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_MANAGE, s);
    ASSERT_EQ(&m_menus.m_menuManage, pMenu);
    EXPECT_EQ(Ids({32913, 0, 32888, 32858, 32899, 0, 33005, 33006, 0, 32912, 0, 33003, 33007, 33127, 0, 33032, 0, 32890}),
              pMenu->GetItemIDs());
    ExpectOwnerDrawn(*pMenu);
    // 32913 is the only item the attendee can use; every other item is greyed even with all
    // options on.
    EXPECT_FALSE(Grayed(*pMenu, 32913));
    for (UINT nID : {32888u, 32858u, 32899u, 32912u, 33007u, 33127u, 33005u, 33006u, 33032u, 33003u, 32890u})
        EXPECT_TRUE(Grayed(*pMenu, nID)) << nID;
    // Even with bRecordAllowed set, the attendee sees record permission unchecked, while the chair
    // block below shows it checked for the same state.
    EXPECT_FALSE(Checked(*pMenu, 33003));

    // The chair who joined as chair, in a locked room: unlock and give up the chair in place.
    s.bUserType = 0;
    // Only the role, the chair login and the lock change. At the same indexes, 32913 becomes 32917
    // and 32912 becomes 32916, and every item turns enabled.
    s.bLoginAsChair = TRUE;
    s.bConfLocked = TRUE;
    pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_MANAGE, s);
    EXPECT_EQ(Ids({32917, 0, 32888, 32858, 32899, 0, 33005, 33006, 0, 32916, 0, 33003, 33007, 33127, 0, 33032, 0, 32890}),
              pMenu->GetItemIDs());
    ExpectOwnerDrawn(*pMenu);
    for (UINT nID : {32917u, 32888u, 32858u, 32899u, 32916u, 33003u, 33007u, 33127u, 33005u, 33006u, 33032u, 32890u})
        EXPECT_FALSE(Grayed(*pMenu, nID)) << nID;
    // Chat mode 3 checks both 33007 and 33127. The rows below show that mode 2 leaves 33007
    // unchecked with 0x80, and checks 33127 with 0x01.
    EXPECT_TRUE(Checked(*pMenu, 33003));
    EXPECT_TRUE(Checked(*pMenu, 33007));
    EXPECT_TRUE(Checked(*pMenu, 33127));
    EXPECT_STREQ(GetLangString("IDS_MENU_UNCHAIR") + "  ", pMenu->GetMenuText(32917));
    EXPECT_STREQ(GetLangString("IDS_UNLOCKCONF"), pMenu->GetMenuText(32916));
}

TEST_F(ToolbarMenusTest, ManagementRulesOfTheChair)
{
    // Each row builds a chair (bUserType 0) from a bare state and checks both the grey state and
    // the check of one id. Option bytes the row does not name stay zero.
    struct Row
    {
        const char* pszCase;
        BOOL bLoginAsChair, bLocked, bRecordAllowed;
        uint8_t o17, o18, o19, bChatMode;
        int nTV;
        UINT nID;
        bool bGrayed, bChecked;
    } rows[] = {
        {"became chair later: no dismissal", FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, 32890, true, false},
        {"joined as chair: dismissal", TRUE, FALSE, FALSE, 0, 0, 0, 0, 0, 32890, false, false},
        {"unlocked: lock offered", TRUE, FALSE, FALSE, 0, 0, 0, 0, 0, 32912, false, false},
        {"record permission without the option", TRUE, FALSE, TRUE, 0, 0xFD, 0, 0, 0, 33003, true, false},
        {"record permission not given", TRUE, FALSE, FALSE, 0, 0x02, 0, 0, 0, 33003, false, false},
        {"chat control without its option", TRUE, FALSE, FALSE, 0x7F, 0, 0, 1, 0, 33007, true, false},
        {"chat closed", TRUE, FALSE, FALSE, 0x80, 0, 0, 2, 0, 33007, false, false},
        {"public chat control without its option", TRUE, FALSE, FALSE, 0, 0xFE, 0, 2, 0, 33127, true, false},
        {"public chat open", TRUE, FALSE, FALSE, 0, 0x01, 0, 2, 0, 33127, false, true},
        {"groups without their option", TRUE, FALSE, FALSE, 0, 0, 0xDF, 0, 0, 33005, true, false},
        {"groups with their option", TRUE, FALSE, FALSE, 0, 0, 0x20, 0, 0, 33006, false, false},
        {"no TV terminal known", TRUE, FALSE, FALSE, 0, 0, 0, 0, 0, 33032, true, false},
        {"a TV terminal known", TRUE, FALSE, FALSE, 0, 0, 0, 0, 1, 33032, false, false},
    };
    // Per the rows: dismissal 32890 needs the chair login. Record permission needs bit 0x02 of
    // o18, chat control 0x80 of o17, public chat 0x01 of o18, and groups 0x20 of o19. Each pair of
    // rows clears or sets just that bit, and the TV item needs a count above zero.
    for (const Row& r : rows)
    {
        ToolbarMenuState s;
        s.bUserType = 0;
        s.bLoginAsChair = r.bLoginAsChair;
        s.bConfLocked = r.bLocked;
        s.bRecordAllowed = r.bRecordAllowed;
        s.options.bFlags17 = r.o17;
        s.options.bFlags18 = r.o18;
        s.options.bFlags19 = r.o19;
        s.bChatMode = r.bChatMode;
        s.nTVUserCount = r.nTV;
        BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_MANAGE, s);
        EXPECT_EQ(r.bGrayed, Grayed(*pMenu, r.nID)) << r.pszCase;
        // Greyed items must also show no check. Only the "public chat open" row expects a check.
        EXPECT_EQ(r.bChecked, Checked(*pMenu, r.nID)) << r.pszCase;
    }
}

// GetManageText reads from whatever the last ENTRY_MANAGE build produced. Ids that build did not
// contain give an empty string.
TEST_F(ToolbarMenusTest, ManagementTextsAsLastBuilt)
{
    ToolbarMenuState s;
    s.bUserType = 0;
    m_menus.Prepare(CToolbarMenus::ENTRY_MANAGE, s);
    EXPECT_STREQ(GetLangString("IDS_MENU_WORD_CHAT"), m_menus.GetManageText(33007));
    EXPECT_STREQ(GetLangString("IDS_CALLTHEROLL") + "  ", m_menus.GetManageText(32888));
    // Id 0, used by separators, yields an empty text rather than any separator's text.
    EXPECT_STREQ("", m_menus.GetManageText(0));
    EXPECT_STREQ("", m_menus.GetManageText(32913)) << "replaced by give up the chair";
    EXPECT_STREQ("", m_menus.GetManageText(32851)) << "an item of another menu";
}

TEST_F(ToolbarMenusTest, LayoutChecksAndGreys)
{
    ToolbarMenuState s = AllOptions();
    s.bOperator = TRUE;
    s.bHasSecondMonitor = TRUE;
    s.bCanToggleChatArea = TRUE;
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
    ASSERT_EQ(&m_menus.m_menuLayout, pMenu);
    // Indexes 2, 7, 12 and 15 are separators; indexes 10 and 11 hold the two submenus, checked
    // next.
    EXPECT_EQ(Ids({32872, 32915, 0, 32926, 32927, 32907, 33000, 0, 33009, 32900, 0, 0, 0, 32914, 32910, 0, 32875,
                   32879, 32876, 32877, 32878}),
              pMenu->GetItemIDs());
    ExpectOwnerDrawn(*pMenu);
    // The submenus are the member menus themselves, so their ids can be read straight from
    // m_menuLayoutAverage and m_menuLayoutEmph.
    EXPECT_EQ(&m_menus.m_menuLayoutAverage, pMenu->GetSubBCMenu(10));
    EXPECT_EQ(&m_menus.m_menuLayoutEmph, pMenu->GetSubBCMenu(11));
    EXPECT_EQ(Ids({32911, 32901, 32908, 32909}), m_menus.m_menuLayoutAverage.GetItemIDs());
    EXPECT_EQ(Ids({32903, 32904, 32905, 32906}), m_menus.m_menuLayoutEmph.GetItemIDs());

    // The check follows the layout mode and the main display.
    struct Row
    {
        int L, D;
        UINT nChecked;
    } rows[] = {
        {0, 2, 32900}, {11, 2, 32911}, {1, 2, 32901}, {3, 2, 32903}, {4, 0, 32904}, {8, 2, 32908},
        {5, 2, 32905}, {6, 2, 32906},  {9, 2, 32909}, {2, 2, 32926}, {4, 2, 32927}, {0, 1, 33000}, {7, 2, 32907},
    };
    // These are the thirteen layout items spread over the top menu and both submenus. For each
    // row, exactly one is expected checked, apart from the case handled below.
    const UINT kLayoutIds[] = {32900, 32911, 32901, 32903, 32904, 32908, 32905,
                               32906, 32909, 32926, 32927, 33000, 32907};
    // The check depends on both fields: mode 0 checks 32900 on display 2 but 33000 on display 1,
    // and mode 4 checks 32904 on display 0.
    for (const Row& r : rows)
    {
        s.nLayoutMode = r.L;
        s.nMainDisplay = r.D;
        pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
        for (UINT nID : kLayoutIds)
        {
            // Example: L 4 with D 2 expects both 32927 and 32904 checked and every other id
            // unchecked; L 4 with D 0 checks only 32904.
            bool bExpected = nID == r.nChecked || (r.L == 4 && r.D == 2 && nID == 32904);
            EXPECT_EQ(bExpected, Checked(*pMenu, nID)) << "L " << r.L << " D " << r.D << " item " << nID;
        }
    }

    // Not an operator: every layout item greyed; without document sharing the data layouts too.
    s = AllOptions();
    // Resetting to AllOptions clears bOperator, so every layout item is greyed even though all
    // options are set.
    s.bHasSecondMonitor = TRUE;
    pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
    for (UINT nID : kLayoutIds)
        EXPECT_TRUE(Grayed(*pMenu, nID)) << nID;
    s.bOperator = TRUE;
    s.options.bDocShare = 0;
    // With document sharing off and o17 cut to 0x01, the seven listed ids are greyed, while 32900,
    // 32926, 32875 and 32879 stay usable for the operator.
    s.options.bFlags17 = 0x01;
    pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
    for (UINT nID : {33000u, 32907u, 32876u, 32877u, 32878u, 32910u, 33009u})
        EXPECT_TRUE(Grayed(*pMenu, nID)) << nID;
    for (UINT nID : {32900u, 32926u, 32875u, 32879u})
        EXPECT_FALSE(Grayed(*pMenu, nID)) << nID;
}

TEST_F(ToolbarMenusTest, LayoutWithTheSecondDisplayShowingOneVideo)
{
    ToolbarMenuState s = AllOptions();
    s.bOperator = TRUE;
    s.bHasSecondMonitor = TRUE;
    s.nSecondDisplayMode = 1;
    s.nLayoutMode = 0;
    s.nMainDisplay = 1;
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
    EXPECT_TRUE(Checked(*pMenu, 32900)) << "checked by the layout alone";
    for (UINT nID : {32900u, 32911u, 32901u, 32903u, 32904u, 32908u, 32905u, 32906u, 32909u, 32907u})
        EXPECT_TRUE(Grayed(*pMenu, nID)) << nID;
    for (UINT nID : {32926u, 32927u, 33000u, 32875u, 32879u, 32876u, 32877u, 32878u})
    {
        EXPECT_FALSE(Grayed(*pMenu, nID)) << nID;
    }
    // In the earlier table, mode 0 on display 1 checked 33000. With the second display in mode 1,
    // 33000 is unchecked, 32900 is checked instead, and 32875 carries the check for second-display
    // mode 1.
    EXPECT_FALSE(Checked(*pMenu, 33000));
    EXPECT_TRUE(Checked(*pMenu, 32875));

    // The second-display check follows its mode; without a second monitor all five are greyed.
    struct Row
    {
        // W feeds nSecondDisplayMode.
        int W;
        UINT nChecked;
    } rows[] = {{3, 32879}, {4, 32876}, {5, 32878}, {6, 32877}, {0, 0}};
    const UINT kSecond[] = {32875, 32879, 32876, 32877, 32878};
    // Modes 3 to 6 check 32879, 32876, 32878 and 32877, and mode 0 checks none. With
    // bHasSecondMonitor FALSE, all five stay greyed while the check still follows the mode.
    for (const Row& r : rows)
    {
        s.nSecondDisplayMode = r.W;
        s.bHasSecondMonitor = FALSE;
        pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
        for (UINT nID : kSecond)
        {
            EXPECT_EQ(nID == r.nChecked, Checked(*pMenu, nID)) << r.W << " " << nID;
            EXPECT_TRUE(Grayed(*pMenu, nID)) << r.W << " " << nID;
        }
    }
}

TEST_F(ToolbarMenusTest, LayoutSynchronisationChatAndFollowing)
{
    struct Row
    {
        uint8_t P2, bUserType;
        BOOL bManual, bNotFollowing, bChatShown, bCanToggle;
        bool bSyncGrayed, bManualChecked, bAutoChecked, bFollowGrayed, bFollowChecked, bChatChecked, bChatGrayed;
    } rows[] = {
        {2, 1, TRUE, FALSE, TRUE, TRUE, false, true, false, true, false, true, false},
        {2, 0, FALSE, TRUE, FALSE, TRUE, false, false, true, false, true, false, false},
        {1, 0, TRUE, FALSE, FALSE, FALSE, true, false, false, false, false, false, true},
        {0, 1, FALSE, FALSE, TRUE, FALSE, true, false, false, true, false, true, true},
    };
    // Per the rows: the sync pair is usable only when P2 is 2, and each item is checked only while
    // usable. Following is greyed for user type 1 and checked from bNotFollowing. Both chat items
    // are greyed without bCanToggle, and 32910 is checked from bChatAreaShown.
    for (const Row& r : rows)
    {
        ToolbarMenuState s = AllOptions();
        s.bOperator = TRUE;
        // P2 feeds bOwnInfoLeadState, a separate field from the bLeadState used by the function
        // menu.
        s.bOwnInfoLeadState = r.P2;
        s.bUserType = r.bUserType;
        s.bManualVideoSync = r.bManual;
        s.bNotFollowing = r.bNotFollowing;
        s.bChatAreaShown = r.bChatShown;
        s.bCanToggleChatArea = r.bCanToggle;
        BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_LAYOUT, s);
        EXPECT_EQ(r.bSyncGrayed, Grayed(*pMenu, 32872));
        EXPECT_EQ(r.bSyncGrayed, Grayed(*pMenu, 32915));
        EXPECT_EQ(r.bManualChecked, Checked(*pMenu, 32872));
        EXPECT_EQ(r.bAutoChecked, Checked(*pMenu, 32915));
        EXPECT_EQ(r.bFollowGrayed, Grayed(*pMenu, 32914));
        EXPECT_EQ(r.bFollowChecked, Checked(*pMenu, 32914));
        EXPECT_EQ(r.bChatChecked, Checked(*pMenu, 32910));
        EXPECT_EQ(r.bChatGrayed, Grayed(*pMenu, 32910));
        EXPECT_EQ(r.bChatGrayed, Grayed(*pMenu, 33009));
    }
}

TEST_F(ToolbarMenusTest, SystemMenuLanguageAndSkinChoices)
{
    ToolbarMenuState s;
    s.strLanguage = "English";
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, s);
    ASSERT_EQ(&m_menus.m_menuSystem, pMenu);
    // Index 8 is the language submenu and the other zeros are separators; the list has no entry
    // for a skin submenu.
    EXPECT_EQ(Ids({32776, 32857, 0, 32864, 32863, 32892, 32880, 0, 0, 0, 32925, 0, 32778, 32777}),
              pMenu->GetItemIDs());
    ExpectOwnerDrawn(*pMenu);
    EXPECT_EQ(&m_menus.m_menuLanguage, pMenu->GetSubBCMenu(8));
    // Without bMultiSkin the skin menu is never created, so its handle stays NULL.
    EXPECT_EQ(NULL, m_menus.m_menuSkin.GetSafeHmenu()) << "no skin submenu without the multi-skin flag";
    EXPECT_EQ(Ids({32860, 32861, 32862}), m_menus.m_menuLanguage.GetItemIDs());
    EXPECT_STREQ(GetLangString("IDS_MENU_SCH") + "  ", m_menus.m_menuLanguage.GetMenuText(32861));
    EXPECT_STREQ(GetLangString("IDS_MENU_ENG"), m_menus.m_menuLanguage.GetMenuText(32860));

    struct Lang
    {
        const char* pszName;
        UINT nChecked;
    } langs[] = {{"English", 32860},
                 {"Simplified Chinese", 32861},
                 {"Traditional Chinese", 32862},
                 {"english", 0},
                 {"", 0}};
    // Names must match exactly: "english" in lower case and the empty name check no language item.
    for (const Lang& l : langs)
    {
        s.strLanguage = l.pszName;
        pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, s);
        for (UINT nID : {32860u, 32861u, 32862u})
            EXPECT_EQ(nID == l.nChecked, Checked(*pMenu, nID)) << l.pszName << " " << nID;
    }

    // The skin submenu with the multi-skin flag; its check follows the skin number 1 to 4.
    s.bMultiSkin = TRUE;
    // Skins 1 to 4 check 33010 + nSkin - 1, while 0 and 5 check none. The id list gains one zero
    // at index 9 for the skin submenu.
    for (int nSkin : {0, 1, 2, 3, 4, 5})
    {
        s.nSkinIndex = nSkin;
        pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, s);
        EXPECT_EQ(Ids({32776, 32857, 0, 32864, 32863, 32892, 32880, 0, 0, 0, 0, 32925, 0, 32778, 32777}),
                  pMenu->GetItemIDs());
        EXPECT_EQ(&m_menus.m_menuSkin, pMenu->GetSubBCMenu(9));
        for (UINT i = 0; i < 4; i++)
            EXPECT_EQ(nSkin == (int)i + 1, Checked(*pMenu, 33010 + i)) << nSkin << " " << i;
    }

    // The version lock only for GLVer 1 with the leader flag; checked while the lock is on.
    struct Lock
    {
        int nGLVer;
        BOOL bLeader;
        bool bPresent;
    } locks[] = {{1, TRUE, true}, {1, FALSE, false}, {0, TRUE, false}, {2, TRUE, false}};
    // Only GLVer 1 together with bLeader adds 32894, placing it between two extra zero entries
    // before 32778. bVersionLocked makes it checked.
    s.bMultiSkin = FALSE;
    s.bVersionLocked = TRUE;
    for (const Lock& l : locks)
    {
        s.nGLVer = l.nGLVer;
        s.bLeader = l.bLeader;
        pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, s);
        // FindPosition gives a negative value for an absent id, so >= 0 is the presence test.
        EXPECT_EQ(l.bPresent, pMenu->FindPosition(32894) >= 0) << l.nGLVer << " " << l.bLeader;
        if (l.bPresent)
        {
            EXPECT_EQ(Ids({32776, 32857, 0, 32864, 32863, 32892, 32880, 0, 0, 0, 32925, 0, 0, 32894, 0, 32778, 32777}),
                      pMenu->GetItemIDs());
            EXPECT_TRUE(Checked(*pMenu, 32894));
        }
    }
}

TEST_F(ToolbarMenusTest, OtherEntriesShowNothingAndRebuildsLeaveNoStaleSubmenus)
{
    ToolbarMenuState s;
    // Values outside the entries give nullptr here, both above the range (4) and below it (-1).
    EXPECT_EQ(nullptr, m_menus.Prepare(4, s));
    EXPECT_EQ(nullptr, m_menus.Prepare(-1, s));
    // Rebuilding many times keeps exactly one live handle per menu object.
    s.bMultiSkin = TRUE;
    // Fifty builds cycle through entries 0 to 3 with the skin submenu on, so every submenu is torn
    // down and rebuilt many times.
    for (int i = 0; i < 50; i++)
        m_menus.Prepare(i % 4, s);
    HMENU hLanguage = m_menus.m_menuLanguage.GetSafeHmenu();
    BCMenu* pMenu = m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, s);
    // The language handle taken before the last build must either be destroyed or still be the
    // handle the member holds. An old handle left alive beside a new one fails this check.
    EXPECT_FALSE(::IsMenu(hLanguage) && hLanguage != m_menus.m_menuLanguage.GetSafeHmenu());
    BCMenuItem item;
    ASSERT_TRUE(pMenu->GetItem(8, item));
    // Position 8 of the rebuilt system menu must point at the live language handle, not a stale
    // one.
    EXPECT_EQ(m_menus.m_menuLanguage.GetSafeHmenu(), item.hSubMenu);
}

TEST(ToolbarSessionStateTest, BeforeALoginOnlyTheClientIniCounts)
{
    TempDir dir("tbstate");
    std::string strIni = dir.File("Client.ini");
    // Writes usemp 1 and usefilesend 0 into a temporary Client.ini, which the session reads.
    WritePrivateProfileStringA("appinfo", "usemp", "1", strIni.c_str());
    WritePrivateProfileStringA("appinfo", "usefilesend", "0", strIni.c_str());
    CQuietSession session(strIni.c_str());
    ToolbarMenuState s;
    // This preset bit pattern must survive, showing that without a login ReadSessionMenuState
    // leaves the option bytes as they were.
    s.options.bFlags17 = 0x42;
    ReadSessionMenuState(session, s);
    EXPECT_TRUE(s.bUseMp);
    EXPECT_FALSE(s.bUseFileSend);
    EXPECT_EQ(1, s.bUserType) << "no chair rights without a login";
    EXPECT_FALSE(s.bLoginAsChair);
    EXPECT_EQ(0x42, s.options.bFlags17);
}
