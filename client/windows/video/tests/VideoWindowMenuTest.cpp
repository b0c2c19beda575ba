// The video window's context menu: its items, enabled and checked states per state of the room and the
// window, the fit-only menu of restricted attendees, and a real right click.
#include "VideoWindowTestSupport.h"

#include "LangText.h"
#include "MessagePump.h"

namespace
{
// Bit values that ItemState combines: an item is EN unless it is grayed or disabled, and CHK when
// checked, so a result of 0 means present but disabled and unchecked. ABSENT is negative, so no
// combination of the bits can equal it.
enum
{
    EN = 1,  // enabled
    CHK = 2, // checked
    ABSENT = -1,
};

// 0, EN, CHK or EN | CHK for an item of the window's last menu; ABSENT when it is not there.
int ItemState(Vdlgbase* pWnd, UINT nID)
{
    // GetMenuState returns (UINT)-1 when no item has this command id, which is how an item left
    // out of the menu is detected. The window's menu must already be built.
    UINT n = pWnd->GetContextMenu().GetMenuState(nID, MF_BYCOMMAND);
    if (n == (UINT)-1)
        return ABSENT;
    // Either MF_GRAYED or MF_DISABLED counts as not enabled. For example, a checked but grayed
    // item gives 0 | CHK.
    return ((n & (MF_GRAYED | MF_DISABLED)) ? 0 : EN) | ((n & MF_CHECKED) ? CHK : 0);
}

// Fourteen command ids. Each MenuCase::states row must list exactly this many values, in this
// order.
const UINT kIds[] = {ID_VIDEO_CLOSE,      ID_VIDEO_REMOTESET, ID_VIDEO_DISPLAYNAME,    ID_VIDEO_CAMERACTRL,
                     ID_VIDEO_CYCLE,      ID_VIDEO_LOCALRECORD, ID_VIDEO_SNAPSHOT,     ID_VIDEO_FIT_FILL,
                     ID_VIDEO_FIT_4_3,    ID_VIDEO_FIT_16_9,  ID_VIDEO_WINMODE_NORMAL, ID_VIDEO_WINMODE_VIDEO,
                     ID_VIDEO_WINMODE_TRAIN, ID_VIDEO_WINMODE_DATA};

struct MenuCase
{
    const char* pszName;
    WORD wMediaID;
    // Captureless lambdas in the case table convert to this plain function pointer.
    void (*setup)(CFakeHost&);
    int states[14]; // in the order of kIds
};
} // namespace

typedef VideoWindowFixture VideoWindowMenuTest;

TEST_F(VideoWindowMenuTest, ItemsInOrderWithTheirTexts)
{
    ASSERT_TRUE(m_pWnd->BuildContextMenu());
    CMenu& menu = m_pWnd->GetContextMenu();
    // Expected command id at each menu position. Zeros are separators, whose GetMenuItemID is 0.
    // The 19 entries also fix the item count that the right-click test checks.
    const UINT kOrder[] = {32841, 0, 32805, 0, 32807, 0, 32832, 32874, 32849, 32889, 0,
                           32878, 32876, 32877, 0, 32926, 32927, 32907, 33000};
    ASSERT_EQ(sizeof(kOrder) / sizeof(kOrder[0]), menu.GetMenuItemCount());
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        EXPECT_EQ(kOrder[i], menu.GetMenuItemID(i)) << "position " << i;
    struct Text
    {
        UINT nID;
        const char* pszKey;
        const char* pszTail;
    };
    for (Text t : {Text{32841, "IDS_MENU_CLOSEVIDEO", ""}, Text{32805, "IDS_CHAIR_REMOTESET", ""},
                   Text{32889, "IDS_MENU_VIDEO_CAP", ""}, Text{32876, "IDS_MENU_4_3", ""},
                   Text{32877, "IDS_MENU_16_9", "  "}, Text{32926, "IDS_MENU_WINMODE_NORMAL", "  "},
                   Text{33000, "IDS_MENU_WINMODE_DATA", "  "}})
    {
        CString str;
        menu.GetMenuString(t.nID, str, MF_BYCOMMAND);
        // Each text must equal the language string for its key plus the given tail; some items
        // carry two trailing spaces.
        EXPECT_STREQ((LPCSTR)(GetLangString(t.pszKey) + t.pszTail), (LPCSTR)str) << t.nID;
        // Guards against a vacuous pass: a missing key would make both sides of the previous
        // comparison the same "Not found" text.
        EXPECT_NE("Not found", GetLangString(t.pszKey)) << t.pszKey;
    }
}

TEST_F(VideoWindowMenuTest, StatesFollowTheRoomAndTheWindow)
{
    // Own user 800 (media 800..807); 808 belongs to someone else.
    const MenuCase cases[] = {
        {"empty window, operator", 0, [](CFakeHost&) {},
         {0, 0, CHK, 0, EN, 0, 0, CHK, 0, 0, EN | CHK, EN, EN, EN}},
        {"own video", 801, [](CFakeHost&) {},
         {EN, EN, EN | CHK, EN, EN, EN, EN, EN | CHK, EN, EN, EN | CHK, EN, EN, EN}},
        {"another's video", 808, [](CFakeHost&) {},
         {EN, 0, EN | CHK, 0, EN, EN, EN, EN | CHK, EN, EN, EN | CHK, EN, EN, EN}},
        {"another's video as presenter", 808, [](CFakeHost& h) { h.m_bPresenterOrChair = TRUE; },
         {EN, EN, EN | CHK, EN, EN, EN, EN, EN | CHK, EN, EN, EN | CHK, EN, EN, EN}},
        {"cycling window", 801, [](CFakeHost& h) { h.m_bCycling = TRUE; },
         {EN, EN, EN | CHK, 0, EN | CHK, 0, EN, EN | CHK, EN, EN, EN | CHK, EN, EN, EN}},
        {"recording not allowed", 808, [](CFakeHost& h) { h.m_bRecordAllowed = FALSE; },
         {EN, 0, EN | CHK, 0, EN, 0, EN, EN | CHK, EN, EN, EN | CHK, EN, EN, EN}},
        {"recording not allowed, chair", 808,
         [](CFakeHost& h) {
             h.m_bRecordAllowed = FALSE;
             h.m_bChair = TRUE;
             h.m_bPresenterOrChair = TRUE;
         },
         {EN, EN, EN | CHK, EN, EN, EN, EN, EN | CHK, EN, EN, EN | CHK, EN, EN, EN}},
        {"no operator", 808, [](CFakeHost& h) { h.m_bOperator = FALSE; },
         {EN, 0, EN | CHK, 0, 0, EN, EN, EN | CHK, EN, EN, CHK, 0, 0, 0}},
        {"second display holds the videos", 808, [](CFakeHost& h) { h.m_nSecondDisplay = 3; },
         {EN, 0, EN | CHK, 0, EN, EN, EN, EN | CHK, EN, EN, EN | CHK, EN, 0, EN}},
        {"video layout", 808, [](CFakeHost& h) { h.m_nLayout = 4; },
         {EN, 0, EN | CHK, 0, EN, EN, EN, EN | CHK, EN, EN, EN, EN | CHK, EN, EN}},
        {"training layout", 808, [](CFakeHost& h) { h.m_nLayout = 7; },
         {EN, 0, EN | CHK, 0, EN, EN, EN, EN | CHK, EN, EN, EN, EN, EN | CHK, EN}},
        {"data layout", 808,
         [](CFakeHost& h) {
             h.m_nLayout = 0;
             h.m_nMainDisplay = 1;
         },
         {EN, 0, EN | CHK, 0, EN, EN, EN, EN | CHK, EN, EN, EN, EN, EN, EN | CHK}},
        {"screen broadcast shown", 808,
         [](CFakeHost& h) {
             h.m_nLayout = 0;
             h.m_nMainDisplay = 16;
         },
         {EN, 0, EN | CHK, 0, EN, EN, EN, EN | CHK, EN, EN, EN, EN, EN, EN}},
        {"restricted attendee", 808, [](CFakeHost& h) { h.m_bRestricted = TRUE; },
         {ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, EN | CHK, EN, EN, ABSENT, ABSENT, ABSENT,
          ABSENT}},
        {"restricted attendee, empty window", 0, [](CFakeHost& h) { h.m_bRestricted = TRUE; },
         {ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, ABSENT, CHK, 0, 0, ABSENT, ABSENT, ABSENT, ABSENT}},
    };
    for (const MenuCase& c : cases)
    {
        // Each case starts from a default-constructed host, so only its own setup differs and no
        // earlier case's flags remain.
        m_host = CFakeHost();
        c.setup(m_host);
        // Media id 0 is the empty window. The menu is rebuilt after the id changes, because its
        // states are read from the current room and window.
        m_pWnd->SetMediaId(c.wMediaID);
        ASSERT_TRUE(m_pWnd->BuildContextMenu());
        for (size_t i = 0; i < sizeof(kIds) / sizeof(kIds[0]); ++i)
            EXPECT_EQ(c.states[i], ItemState(m_pWnd, kIds[i])) << c.pszName << ": item " << kIds[i];
        // The three present items in a restricted row are the fit items, so a count of 3 proves
        // nothing else, not even a separator, was added.
        if (m_host.m_bRestricted)
        {
            EXPECT_EQ(3u, m_pWnd->GetContextMenu().GetMenuItemCount()) << c.pszName;
        }
    }
}

TEST_F(VideoWindowMenuTest, WindowStateIsCheckedAndBlocksOtherItems)
{
    ShowMedia(801, "Me");
    // Camera bar open: no cycling.
    Command(ID_VIDEO_CAMERACTRL);
    ASSERT_TRUE(m_pWnd->BuildContextMenu());
    // With the camera bar open, its item is checked and cycling is disabled.
    EXPECT_EQ(EN | CHK, ItemState(m_pWnd, ID_VIDEO_CAMERACTRL));
    EXPECT_EQ(0, ItemState(m_pWnd, ID_VIDEO_CYCLE));
    // The same command again closes the bar, so the next checks start without it.
    Command(ID_VIDEO_CAMERACTRL);
    // 16:9 and no name.
    Command(ID_VIDEO_FIT_16_9);
    Command(ID_VIDEO_DISPLAYNAME);
    ASSERT_TRUE(m_pWnd->BuildContextMenu());
    EXPECT_EQ(EN | CHK, ItemState(m_pWnd, ID_VIDEO_FIT_16_9));
    EXPECT_EQ(EN, ItemState(m_pWnd, ID_VIDEO_FIT_FILL));
    // Name display was toggled off, so its item stays enabled but loses its check.
    EXPECT_EQ(EN, ItemState(m_pWnd, ID_VIDEO_DISPLAYNAME));
    // Cycling through the menu command goes to the host.
    Command(ID_VIDEO_CYCLE);
    // Two cycle commands toggle: the first asks the host to add the window, the second to remove
    // it, as the journal shows.
    Command(ID_VIDEO_CYCLE);
    std::vector<std::string> expected = {"cycle add", "cycle remove"};
    EXPECT_EQ(expected, m_host.m_journal);
}

namespace
{
bool g_bMenuSeen = false;
// Thread timer callback: with a NULL window it is dispatched by the popup menu's own modal loop.
// It records whether a window of the standard menu class "#32768" exists, then dismisses the menu
// without choosing an item.
void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR nID, DWORD)
{
    // Killed first so the callback runs only once.
    KillTimer(NULL, nID);
    g_bMenuSeen = FindWindowA("#32768", NULL) != NULL;
    EndMenu();
}
} // namespace

TEST_F(VideoWindowMenuTest, RightClickShowsTheMenuAndPicksNothingByItself)
{
    ShowMedia(808, "Bob");
    g_bMenuSeen = false;
    // SendMessage below does not return until the menu loop ends, so this timer is what ends it
    // after 300 ms.
    UINT_PTR nTimer = SetTimer(NULL, 0, 300, EndMenuSoon);
    m_pWnd->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    // Removes the timer in case the menu never appeared and the callback did not fire.
    KillTimer(NULL, nTimer);
    EXPECT_TRUE(g_bMenuSeen);
    EXPECT_EQ(19u, m_pWnd->GetContextMenu().GetMenuItemCount());
    // Dismissing with EndMenu selects nothing, so neither the host nor the parent receives a
    // command.
    EXPECT_TRUE(m_host.m_journal.empty());
    EXPECT_TRUE(m_parent.m_commands.empty());
    // Without a host (before the main frame exists) a right click does nothing.
    m_pWnd->SetHost(NULL);
    // The old menu is destroyed first, so a null handle afterwards proves the click built no new
    // one.
    m_pWnd->GetContextMenu().DestroyMenu();
    m_pWnd->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(nullptr, m_pWnd->GetContextMenu().m_hMenu);
    // The host is restored for the rest of the fixture.
    m_pWnd->SetHost(&m_host);
}
