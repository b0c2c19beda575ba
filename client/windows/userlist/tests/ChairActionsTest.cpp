// The chair actions on a real tree: clicks, context menus through a scripted menu, the kick confirmation,
// limit messages, screen control, and the popup menu made from a model.
#include "TreeFixture.h"

#include "ChairMenu.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"

namespace
{
// The menu the tree asked for last, and the command the scripted user picks.
MenuModel g_lastMenu;
// The command the scripted user picks: ScriptedMenu returns it as if chosen from the menu, and 0
// means nothing was chosen. SetUp resets it, because these file-level globals outlive each test.
UINT g_nPick = 0;
// Counts the menus the tree asked to show, so a test can prove that a click opened no menu at all
// (0) or exactly one.
int g_nMenus = 0;
// Installed as CMyTreeCtr::s_pfnTrackMenu. It shows no window: it records the model the tree
// built, counts the call and returns g_nPick at once, so right clicks and camera menus run without
// a modal loop.
UINT ScriptedMenu(const MenuModel& menu, CWnd*, CPoint)
{
    g_lastMenu = menu;
    g_nMenus++;
    return g_nPick;
}
} // namespace

class ChairActions : public TreeFixture
{
protected:
    // Saves the real tracker before replacing it, so TearDown and the test that needs the real
    // owner-drawn menu can put it back. Every limit is 4 and the flags are 0x09, which
    // ScreenControlPermitted accepts. The request group is added first, then organisation 1, whose
    // tree key is 1 + 10 = 11, as RowOf expects.
    void SetUp() override
    {
        TreeFixture::SetUp();
        m_pfnSaved = CMyTreeCtr::s_pfnTrackMenu;
        CMyTreeCtr::s_pfnTrackMenu = &ScriptedMenu;
        g_nPick = 0;
        g_nMenus = 0;
        g_lastMenu = MenuModel();
        m_fakeHost.options.bMaxRecv = 4;
        m_fakeHost.options.bMaxBroadcast = 4;
        m_fakeHost.options.wMaxSpeakers = 4;
        m_fakeHost.options.bFlags17 = 0x09;
        m_tree.AddRequestGroup();
        m_tree.InsertRootGroup(OrgRecordForTree(MakeOrg(1, -1, "Room")));
    }
    // Restores the tracker before the fixture tears down the tree, so a test that failed halfway
    // still leaves the static hook as it found it.
    void TearDown() override
    {
        CMyTreeCtr::s_pfnTrackMenu = m_pfnSaved;
        TreeFixture::TearDown();
    }
    // The centre of the user's first row under the room group.
    CPoint RowOf(uint16_t wUserID)
    {
        // Key 11 is organisation 1 plus GROUP_KEY_OFFSET, the "Room" group from SetUp, which is
        // where User() puts everyone.
        HTREEITEM hRoom = m_tree.FindGroupItem(11);
        // Child rows of a collapsed group have no rectangle, so the group is expanded and the row
        // scrolled into view before GetItemRect. TRUE asks for the text rectangle, whose centre
        // lands on the label that the click handlers hit-test.
        m_tree.Expand(hRoom, TVE_EXPAND);
        for (HTREEITEM h = m_tree.GetChildItem(hRoom); h; h = m_tree.GetNextSiblingItem(h))
        {
            // Every child of the room is a user item here, because no subgroup is ever inserted
            // under it.
            if (m_tree.GetItemUser(h)->wUserID == wUserID)
            {
                m_tree.EnsureVisible(h);
                CRect rc;
                m_tree.GetItemRect(h, &rc, TRUE);
                return rc.CenterPoint();
            }
        }
        // A non-fatal failure. The returned (-1,-1) lies outside every row, so the click that
        // follows does nothing instead of hitting some other user.
        ADD_FAILURE() << "no row of " << wUserID;
        return CPoint(-1, -1);
    }
    // bType 1 makes an attendee (0 would be a chair). Group 1 is the room. The video mask sets the
    // low bCameras bits, e.g. 2 cameras → (1 << 2) - 1 = 0x03.
    ConfUserInfo User(uint16_t wID, uint8_t bType = 1, uint8_t bCameras = 1)
    {
        ConfUserInfo info = MakeUser(wID, "User", bType, 1);
        info.bAudio = 1;
        info.bVideoCount = bCameras;
        info.bVideoMask = (uint8_t)((1u << bCameras) - 1);
        return info;
    }
    CMyTreeCtr::TrackMenuFn m_pfnSaved;
};

// A left click always selects the row's user, but only an operator's click sends anything. The
// command's media id is the user id plus the channel, so camera 0 of user 16 is 16.
TEST_F(ChairActions, LeftClickReceivesCameraZeroForAnOperatorOnly)
{
    Add(User(OWN));
    Add(User(16));
    m_tree.ClickAt(RowOf(16));
    EXPECT_TRUE(m_commands.calls.empty()) << "an attendee who is no operator";
    EXPECT_EQ(16, m_tree.GetSelectedUser());

    m_fakeHost.bOperator = TRUE;
    m_tree.ClickAt(RowOf(16));
    EXPECT_EQ(std::vector<std::string>{"RecvVideo(16,1)"}, m_commands.calls);

    // At the receive limit: nothing, and no message.
    m_fakeHost.options.bMaxRecv = 1;
    // With bMaxRecv 1 and user 24 already received, the count equals the limit. A left click then
    // drops silently, while RunCommand would show a limit prompt, which is why modal dialogs are
    // counted.
    Add(User(24));
    m_tree.SetRecvBit(24, TRUE);
    int nPrompts = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST*, INT_PTR* pn) {
        nPrompts++;
        *pn = IDOK;
        return TRUE;
    });
    // Clears the operator's earlier RecvVideo so that only the click at the limit is checked.
    m_commands.calls.clear();
    m_tree.ClickAt(RowOf(16));
    EXPECT_TRUE(m_commands.calls.empty());
    EXPECT_EQ(0, nPrompts);
}

TEST_F(ChairActions, LeftClickOnSeveralCamerasOpensTheCameraMenu)
{
    Add(User(OWN));
    Add(User(16, 1, 2));
    m_fakeHost.bOperator = TRUE;
    // The second camera entry is channel 1, so the command addresses media 16 + 1 = 17. The camera
    // menu has four entries by default even for a user with two cameras.
    g_nPick = ID_MENU_RV1 + 1;
    m_tree.ClickAt(RowOf(16));
    EXPECT_EQ(1, g_nMenus);
    EXPECT_EQ(MENU_CAMERA, g_lastMenu.nKind);
    EXPECT_EQ(4u, g_lastMenu.items.size());
    EXPECT_EQ(std::vector<std::string>{"RecvVideo(17,1)"}, m_commands.calls);
}

// The group row has no user, so neither click selects anyone (the selection stays 0), sends a
// command or opens a menu.
TEST_F(ChairActions, ClickOnAGroupSendsNothing)
{
    Add(User(16));
    m_fakeHost.bOperator = TRUE;
    CRect rc;
    m_tree.GetItemRect(m_tree.FindGroupItem(11), &rc, TRUE);
    m_tree.ClickAt(rc.CenterPoint());
    m_tree.RightClickAt(rc.CenterPoint());
    EXPECT_TRUE(m_commands.calls.empty());
    EXPECT_EQ(0, g_nMenus);
    EXPECT_EQ(0, m_tree.GetSelectedUser());
}

// The own user is a chair (type 0) and user 16 has one camera, so the single-camera chair menu
// appears. Granting speech sends state 2; the presenter role is sent as 1. Each right click reads
// g_nPick afresh.
TEST_F(ChairActions, ChairRightClickGrantsSpeechAndPresenterRole)
{
    Add(User(OWN, 0));
    Add(User(16));
    g_nPick = ID_CHAIR_AWARD_SPEEK;
    m_tree.RightClickAt(RowOf(16));
    EXPECT_EQ(MENU_SINGLE_CHAIR, g_lastMenu.nKind);
    ASSERT_NE(nullptr, g_lastMenu.Find(ID_CHAIR_REQUEST_CONTROL));
    g_nPick = ID_CHAIR_AWARD_LEADING;
    m_tree.RightClickAt(RowOf(16));
    const std::vector<std::string> expected = {"AwardSpeek(16,2)", "AwardLeading(16,1)"};
    EXPECT_EQ(expected, m_commands.calls);
}

// An attendee gets no menu on other users. On its own row, with two cameras, it gets the camera
// menu only.
TEST_F(ChairActions, AttendeeRightClickShowsNoMenuOnOthers)
{
    Add(User(OWN, 1, 2));
    Add(User(16));
    m_tree.RightClickAt(RowOf(16));
    EXPECT_EQ(0, g_nMenus);
    m_tree.RightClickAt(RowOf(OWN));
    EXPECT_EQ(1, g_nMenus);
    EXPECT_EQ(MENU_CAMERA, g_lastMenu.nKind);
}

// The hook answers every modal dialog with nAnswer, captured by reference, so changing it between
// the two RunCommand calls turns cancel into OK. Only OK sends the kick, with the IDS_MES7 text as
// reason. The dynamic_cast ignores modal windows that are not the prompt.
TEST_F(ChairActions, KickAsksAndSendsOnlyOnOk)
{
    Add(User(OWN, 0));
    Add(User(16));
    m_tree.SetSelectedUser(16);
    CString strAsked;
    INT_PTR nAnswer = IDCANCEL;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* p, INT_PTR* pn) {
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(p->pWnd);
        if (pPrompt)
            strAsked = pPrompt->m_strMessage;
        *pn = nAnswer;
        return TRUE;
    });
    m_tree.RunCommand(ID_CHAIR_KICK_USER);
    EXPECT_STREQ(GetLangString("IDS_MES5"), strAsked);
    EXPECT_TRUE(m_commands.calls.empty());
    nAnswer = IDOK;
    m_tree.RunCommand(ID_CHAIR_KICK_USER);
    EXPECT_EQ(std::vector<std::string>{"KickUser(16,5)"}, m_commands.calls);
    EXPECT_EQ(std::string(GetLangString("IDS_MES7")), m_commands.strReason);
}

TEST_F(ChairActions, LimitMessageNamesTheLimitAndSendsNothing)
{
    Add(User(OWN, 0));
    // Speak state 2 counts user 24 as a speaker, so with wMaxSpeakers 1 the limit is reached
    // before user 16 is granted speech.
    ConfUserInfo speaker = User(24);
    speaker.bSpeakState = 2;
    Add(speaker);
    Add(User(16));
    m_fakeHost.options.wMaxSpeakers = 1;
    m_tree.SetSelectedUser(16);
    CString strShown;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* p, INT_PTR* pn) {
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(p->pWnd);
        if (pPrompt)
            strShown = pPrompt->m_strMessage;
        *pn = IDOK;
        return TRUE;
    });
    m_tree.RunCommand(ID_CHAIR_AWARD_SPEEK);
    EXPECT_STREQ("At most 1 attendees may speak at the same time.", strShown);
    EXPECT_TRUE(m_commands.calls.empty());
    // Withdrawing speech from the speaker passes.
    m_tree.SetSelectedUser(24);
    m_tree.RunCommand(ID_CHAIR_AWARD_SPEEK);
    EXPECT_EQ(std::vector<std::string>{"AwardSpeek(24,0)"}, m_commands.calls);
}

// Each ID_CHAIR_AWARD_SCREEN flips the user's mark and sends the host a grant of 1 or 0.
// ClearScreenMarks only forgets the marks: the host sees three calls, not four.
TEST_F(ChairActions, ScreenControlTogglesTheMark)
{
    Add(User(OWN, 0));
    Add(User(16));
    m_tree.SetSelectedUser(16);
    m_tree.RunCommand(ID_CHAIR_AWARD_SCREEN);
    EXPECT_TRUE(m_tree.IsScreenMarked(16));
    m_tree.RunCommand(ID_CHAIR_AWARD_SCREEN);
    EXPECT_FALSE(m_tree.IsScreenMarked(16));
    m_tree.RunCommand(ID_CHAIR_AWARD_SCREEN);
    m_tree.ClearScreenMarks();
    EXPECT_FALSE(m_tree.IsScreenMarked(16));
    const std::vector<std::string> expected = {"ScreenGrant(16,1)", "ScreenGrant(16,0)", "ScreenGrant(16,1)"};
    EXPECT_EQ(expected, m_fakeHost.calls);
}

TEST_F(ChairActions, CommandsArriveAsWindowMessagesToo)
{
    Add(User(OWN, 0));
    Add(User(16));
    m_tree.SetSelectedUser(16);
    // Commands sent as WM_COMMAND take the same path as menu picks. The broadcast goes to the
    // command sink, while the transfer (row 3) and the device dialog go to the host, hence the two
    // recorders.
    m_tree.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHAIR_BC_VIDEO, 0), 0);
    m_tree.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHAIR_TRANSFER_FIRST + 3, 0), 0);
    m_tree.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHAIR_REMOTE_SET, 0), 0);
    EXPECT_EQ(std::vector<std::string>{"BroadcastVideo(16,1)"}, m_commands.calls);
    const std::vector<std::string> expected = {"Transfer(16,3)", "DeviceDialog(16,0)"};
    EXPECT_EQ(expected, m_fakeHost.calls);
}

TEST_F(ChairActions, PopupMenuFromTheModel)
{
    Add(User(OWN, 0));
    Add(User(16, 1, 2));
    m_tree.SetSelectedUser(16);
    // Two cameras make the chair's menu the multi-camera kind, with a broadcast submenu.
    MenuModel model = m_tree.ContextMenuForSelected();
    ASSERT_EQ(MENU_MULTI_CHAIR, model.nKind);
    BCMenu sub;
    BCMenu menu;
    ASSERT_TRUE(FillChairMenu(model, &menu, &sub));
    ASSERT_EQ((int)model.items.size(), menu.GetItemCount());
    // Every entry must be owner-drawn and mirror its model entry. Ids, greying and checks are
    // compared only for plain commands, because separators and the submenu entry carry none.
    for (int i = 0; i < menu.GetItemCount(); i++)
    {
        BCMenuItem item;
        ASSERT_TRUE(menu.GetItem(i, item));
        EXPECT_TRUE(item.bOwnerDrawn) << i;
        EXPECT_EQ(model.items[i].bSeparator, (bool)item.bSeparator) << i;
        EXPECT_EQ(model.items[i].bSubMenu, item.hSubMenu != NULL) << i;
        if (!model.items[i].bSeparator && !model.items[i].bSubMenu)
        {
            EXPECT_EQ(model.items[i].nID, item.nID) << i;
            EXPECT_EQ(model.items[i].bGrayed, (bool)item.bGrayed) << i;
            EXPECT_EQ(model.items[i].bChecked, (bool)item.bChecked) << i;
        }
    }
    EXPECT_STREQ(GetLangString("IDS_CHAIR_AWARDLSPEEK"), menu.GetMenuText(ID_CHAIR_AWARD_SPEEK));
    EXPECT_STREQ(GetLangString("IDS_CHAIR_BCVIDEO2"), menu.GetMenuText(ID_CHAIR_BC_VIDEO1 + 1));
    EXPECT_EQ(4, sub.GetItemCount());
    BCMenuItem camera3;
    ASSERT_TRUE(sub.GetItem(2, camera3));
    // The submenu always lists four cameras; the third is greyed because the user's video mask
    // 0x03 has no bit 2.
    EXPECT_TRUE(camera3.bGrayed) << "beyond the user's two cameras";
}

namespace
{
// The tree's window, the target of the keystrokes posted from the timer callback.
HWND g_hKeyTarget = NULL;
// A thread timer's callback: it fires while RightClickAt is inside the real menu's modal loop. It
// kills itself through the id it was given, so it runs once, then posts Down and Return so the
// menu picks its first entry without a person.
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_RETURN, 0);
}
} // namespace

TEST_F(ChairActions, RightClickTracksTheOwnerDrawnMenuAndRunsThePick)
{
    Add(User(OWN, 0));
    Add(User(16));
    // Puts the real tracker back for this one test, so the owner-drawn popup is really shown.
    CMyTreeCtr::s_pfnTrackMenu = m_pfnSaved;
    g_hKeyTarget = m_tree.GetSafeHwnd();
    ::SetTimer(NULL, 0, 300, ChooseFirstItem);
    m_tree.RightClickAt(RowOf(16));
    // The first entry of a single-camera chair menu is the device settings, which reach the host
    // as DeviceDialog(16,0).
    EXPECT_EQ(std::vector<std::string>{"DeviceDialog(16,0)"}, m_fakeHost.calls) << "the first item: device settings";
}
