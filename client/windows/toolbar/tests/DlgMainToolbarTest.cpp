// The toolbar window with a recording host: opening, layout, enables, captions and latches, button
// commands, menus shown from the menu bar, commands reaching the main window, language and skin changes.
#include "DlgMainToolbar.h"

#include <gtest/gtest.h>

#include "HostWnd.h"
#include "HoverButton.h"
#include "LangText.h"
#include "MessagePump.h"
#include "ScopedModalHook.h"
#include "SkinConfig.h"
#include "ToolbarTestEnv.h"

#include <string>
#include <vector>

namespace
{
// Stands for the main window: records the commands, system commands, drags and closes it gets.
class CFakeMain : public CHostWnd
{
public:
    // Every event the main window gets, in arrival order; the tests compare whole sequences, so
    // both order and text matter.
    std::vector<std::string> m_log;
    // Holds only commands that pass through CHostWnd::OnCommand into the message map (the menu
    // path), because OnCommand below takes the toolbar's posted commands first.
    std::vector<UINT> m_commands;

protected:
    afx_msg void OnAnyCommand(UINT nID) { m_commands.push_back(nID); }
    // Logs the step, then forwards it so the window really maximises or restores; the maximise
    // test later reads IsZoomed.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam)
    {
        m_log.push_back(nID == SC_MAXIMIZE ? "maximize" : nID == SC_RESTORE ? "restore" : "sys");
        CHostWnd::OnSysCommand(nID, lParam);
    }
    // wParam is the hit-test code the toolbar sends (2 is HTCAPTION). Returning 0 without default
    // handling keeps the system from starting a move loop, which would block the test thread.
    afx_msg LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM)
    {
        m_log.push_back("drag " + std::to_string(wParam));
        return 0;
    }
    // The base is never called, so the window survives a close request and TearDown can still
    // destroy it.
    afx_msg void OnClose() { m_log.push_back("close"); }
    // Commands that carry notification code 1 and no control handle are logged as "posted N" and
    // consumed. Every other command goes on to the base, where ON_COMMAND_RANGE sends 32000 to
    // 34000 to OnAnyCommand.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Posted commands from the toolbar carry notification code 1.
        if (HIWORD(wParam) == 1 && lParam == 0)
        {
            m_log.push_back("posted " + std::to_string(LOWORD(wParam)));
            return TRUE;
        }
        return CHostWnd::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFakeMain, CHostWnd)
ON_COMMAND_RANGE(32000, 34000, OnAnyCommand)
ON_WM_SYSCOMMAND()
ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
ON_WM_CLOSE()
END_MESSAGE_MAP()

// The toolbar with its tracking replaced by a record of what would be shown.
class CTestToolbar : public CDlgMainToolbar
{
public:
    // The menu the toolbar last asked to show. Tests reset it to NULL first, so that NULL
    // afterwards means no menu was shown.
    BCMenu* m_pTracked = NULL;
    CPoint m_ptTracked;
    // Only the menu-choice test turns this on, so that a real modal popup runs.
    BOOL m_bRealTracking = FALSE;
    // Makes the protected PreTranslateMessage callable from the Enter and Escape test.
    BOOL PreTranslate(MSG* pMsg) { return PreTranslateMessage(pMsg); }

protected:
    // Records the menu and its screen point instead of opening a popup, unless real tracking was
    // asked for.
    void TrackMenu(BCMenu& menu, int x, int y) override
    {
        m_pTracked = &menu;
        m_ptTracked = CPoint(x, y);
        if (m_bRealTracking)
            CDlgMainToolbar::TrackMenu(menu, x, y);
    }
};

// The window that ChooseFirstItem posts its keys to; the menu-choice test sets it before arming
// the timer.
HWND g_hKeyTarget = NULL;
// One-shot thread timer callback: it kills itself, then posts Down and Return. They are meant to
// be read by the popup's modal loop while it runs and pick the first item.
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_RETURN, 0);
}
} // namespace

class DlgMainToolbarTest : public ::testing::Test
{
protected:
    // CMenuBar keeps its hover id and popup flag in statics that outlive each test, so both are
    // reset before and after every test. bFlags18 0x02 is the room-option bit that allows
    // recording, and bDocShare 1 enables the share button. Resize(1280) gives the first layout
    // row.
    void SetUp() override
    {
        CMenuBar::s_nHoverId = -1;
        CMenuBar::s_bPopupOpen = FALSE;
        ASSERT_TRUE(m_main.CreateHost(1300, 300));
        m_host.m_pMain = &m_main;
        m_host.m_options.bDocShare = 1;
        m_host.m_options.bFlags18 = 0x02;
        ASSERT_TRUE(m_toolbar.CreateToolbar(&m_main, &m_host));
        m_toolbar.ShowWindow(SW_SHOW);
        Resize(1280);
    }
    // The child toolbar goes before its parent; the short pump drains messages left queued for the
    // destroyed windows.
    void TearDown() override
    {
        m_toolbar.DestroyWindow();
        m_main.DestroyWindow();
        CMenuBar::s_nHoverId = -1;
        CMenuBar::s_bPopupOpen = FALSE;
        PumpFor(10);
    }
    // Changes only the width; the height stays the skin's.
    void Resize(int cx) { m_toolbar.MoveWindow(0, 0, cx, m_toolbar.GetHeight()); }
    // Control rectangle in the toolbar's client coordinates, the frame the layout rules use.
    CRect ChildRect(UINT nID)
    {
        CRect rc;
        m_toolbar.GetDlgItem(nID)->GetWindowRect(&rc);
        m_toolbar.ScreenToClient(&rc);
        return rc;
    }
    BOOL Enabled(UINT nID) { return m_toolbar.GetDlgItem(nID)->IsWindowEnabled(); }
    // Reads the control's own WS_VISIBLE bit, so the check does not depend on whether its parents
    // are visible.
    BOOL Visible(UINT nID) { return (m_toolbar.GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }
    CString Caption(UINT nID)
    {
        CString str;
        m_toolbar.GetDlgItem(nID)->GetWindowText(str);
        return str;
    }
    // Sends BN_CLICKED to the toolbar directly and synchronously, so the handler runs even when
    // the button is disabled.
    void Click(UINT nID)
    {
        m_toolbar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)m_toolbar.GetDlgItem(nID)->m_hWnd);
    }

    CFakeMain m_main;
    CFakeToolbarHost m_host;
    CTestToolbar m_toolbar;
};

// The toolbar's height is the background bitmap's height. The record button reads as latched while
// idle and unlatches while a recording runs.
TEST_F(DlgMainToolbarTest, OpeningTakesItsHeightButtonsAndCaptionsFromTheSkinAndLanguage)
{
    BITMAP bm;
    ASSERT_TRUE(m_toolbar.m_bmpBack.GetBitmap(&bm));
    EXPECT_EQ(bm.bmHeight, m_toolbar.GetHeight());
    EXPECT_GT(m_toolbar.GetHeight(), 0);
    EXPECT_TRUE(m_toolbar.GetStyle() & WS_CHILD);

    EXPECT_FALSE(Visible(IDC_TB_EXIT_CHAT_GROUP));
    EXPECT_TRUE(m_toolbar.m_btnRecord.GetLatched()) << "latched while no recording runs";
    EXPECT_FALSE(m_toolbar.m_btnSpeak.GetLatched());
    EXPECT_TRUE(Enabled(IDC_TB_SHARE_DOC));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_SPEAKER"), Caption(IDC_TB_SPEAK));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_RECORD"), Caption(IDC_TB_RECORD));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_WLAYOUT"), Caption(IDC_TB_WINDOW_LAYOUT));
    EXPECT_STREQ("", Caption(IDC_TB_CLOSE));
    // The hidden controls keep their template place below the strip.
    EXPECT_FALSE(Visible(IDC_TB_HIDDEN_TRAINING));
    EXPECT_FALSE(Enabled(IDC_TB_HIDDEN_OPTIONS));

    // The menu bar's entries carry the language texts.
    ASSERT_EQ(4, m_toolbar.m_menuBar.GetItemCount());
    CString str;
    m_toolbar.m_menuBar.GetItem(2)->GetWindowText(str);
    EXPECT_STREQ(GetLangString("IDS_CONF_MANAGE"), str);

    // Without document sharing in the room the share button is disabled from the start.
    CTestToolbar other;
    m_host.m_options.bDocShare = 0;
    ASSERT_TRUE(other.CreateToolbar(&m_main, &m_host));
    EXPECT_FALSE(other.GetDlgItem(IDC_TB_SHARE_DOC)->IsWindowEnabled());
    other.DestroyWindow();
}

// Buttons are centred while they fit with gap 10. At 1280, seven 106-wide buttons and six gaps
// take 802, so left = (1280-802)/2 = 239. At 1279 the gap drops to 0 and left = (1279-742)/2 =
// 268. At 892 centring would give 75, so left clamps to 150. At 891, (891-150)/7 rounds down to
// 105.
TEST_F(DlgMainToolbarTest, LayoutOverTheWidth)
{
    const UINT kOrder[7] = {IDC_TB_SPEAK, IDC_TB_PRESENTER, IDC_TB_SHARE_DOC, IDC_TB_SWITCH_DISPLAY,
                            IDC_TB_RECORD, IDC_TB_FULL_LAYOUT, IDC_TB_WINDOW_LAYOUT};
    struct Row
    {
        int W, nGap, w, L;
    } rows[] = {{1280, 10, 106, 239}, {1279, 0, 106, 268}, {892, 0, 106, 150}, {891, 0, 105, 150}};
    for (const Row& r : rows)
    {
        Resize(r.W);
        EXPECT_EQ(r.nGap, m_toolbar.GetButtonGap());
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(CRect(r.L + i * (r.w + r.nGap), 31, r.L + i * (r.w + r.nGap) + r.w, 77), ChildRect(kOrder[i]))
                << r.W << " " << i;
        // The exit-group button sits exactly on the speak button's slot.
        EXPECT_EQ(ChildRect(IDC_TB_SPEAK), ChildRect(IDC_TB_EXIT_CHAT_GROUP));
        CRect rcBar;
        m_toolbar.m_menuBar.GetWindowRect(&rcBar);
        m_toolbar.ScreenToClient(&rcBar);
        // The menu bar is 248 wide, its right edge 112 short of the toolbar's right edge.
        EXPECT_EQ(CRect(r.W - 248 - 112, 0, r.W - 112, rcBar.Height()), rcBar);
        // The window buttons from the right end, 2 pixels apart, at the top.
        CRect rcClose = ChildRect(IDC_TB_CLOSE), rcMax = ChildRect(IDC_TB_MAXIMIZE), rcMin = ChildRect(IDC_TB_MINIMIZE);
        EXPECT_EQ(r.W - 2, rcClose.right);
        EXPECT_EQ(rcClose.left - 2, rcMax.right);
        EXPECT_EQ(rcMax.left - 2, rcMin.right);
        EXPECT_EQ(2, rcClose.top);
    }
}

TEST_F(DlgMainToolbarTest, EnablesFollowTheSettersAndReachTheOtherPanels)
{
    // Before any setter: an attendee in free mode.
    m_toolbar.UpdateButtonStates();
    EXPECT_TRUE(Enabled(IDC_TB_SWITCH_DISPLAY));
    EXPECT_FALSE(Enabled(IDC_TB_RECORD));

    // Chair in a chair-controlled room.
    m_toolbar.SetConfMode(0x101); // the low byte counts
    m_toolbar.SetUserType(0);
    EXPECT_EQ(1, m_toolbar.GetConfMode());
    EXPECT_TRUE(Enabled(IDC_TB_SWITCH_DISPLAY));
    EXPECT_TRUE(Enabled(IDC_TB_FULL_LAYOUT));
    EXPECT_TRUE(Enabled(IDC_TB_WINDOW_LAYOUT));
    EXPECT_TRUE(Enabled(IDC_TB_RECORD));
    // The fake host keeps the last value passed to EnableChatButton and EnableWebAddressBar.
    EXPECT_EQ(TRUE, m_host.m_bChatButton);
    EXPECT_EQ(FALSE, m_host.m_bAddressBar);

    // An attendee applying for the presenter role: everything off; presenting: everything on, latched.
    m_toolbar.SetUserType(1);
    m_toolbar.SetLeadState(1);
    for (UINT nID : {IDC_TB_SWITCH_DISPLAY, IDC_TB_FULL_LAYOUT, IDC_TB_WINDOW_LAYOUT})
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_EQ(FALSE, m_host.m_bChatButton);
    EXPECT_EQ(FALSE, m_host.m_bAddressBar);
    m_toolbar.SetLeadState(2);
    for (UINT nID : {IDC_TB_SWITCH_DISPLAY, IDC_TB_FULL_LAYOUT, IDC_TB_WINDOW_LAYOUT})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_EQ(TRUE, m_host.m_bChatButton);
    EXPECT_EQ(TRUE, m_host.m_bAddressBar);
    EXPECT_TRUE(m_toolbar.m_btnPresenter.GetLatched());

    // The wall in mode 3 takes the window layout away.
    m_host.m_nWallMode = 3;
    m_toolbar.UpdateButtonStates();
    EXPECT_FALSE(Enabled(IDC_TB_WINDOW_LAYOUT));
    // Room options without the recording bit: disabled even for the chair.
    m_host.m_options.bFlags18 = 0;
    m_toolbar.SetUserType(0);
    EXPECT_FALSE(Enabled(IDC_TB_RECORD));
}

TEST_F(DlgMainToolbarTest, SpeakAndPresenterCaptionsLatchesAndThePrivateGroup)
{
    m_toolbar.SetSpeakState(2);
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNSPEAKER"), Caption(IDC_TB_SPEAK));
    EXPECT_TRUE(m_toolbar.m_btnSpeak.GetLatched());
    m_toolbar.SetSpeakState(1);
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNAPPLY"), Caption(IDC_TB_SPEAK));
    EXPECT_TRUE(m_toolbar.m_btnSpeak.GetLatched()) << "applying keeps the latch";
    // State 9 has no caption rule, so neither the caption nor the stored state changes:
    // GetSpeakState still returns 1.
    m_toolbar.SetSpeakState(9);
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNAPPLY"), Caption(IDC_TB_SPEAK));
    EXPECT_EQ(1, m_toolbar.GetSpeakState());
    m_toolbar.SetSpeakState(0);
    EXPECT_FALSE(m_toolbar.m_btnSpeak.GetLatched());

    // In a private-speak group the exit button takes the speak button's slot; the state is kept.
    m_host.m_bInPrivateSpeak = TRUE;
    m_toolbar.SetSpeakState(2);
    EXPECT_TRUE(Visible(IDC_TB_EXIT_CHAT_GROUP));
    EXPECT_FALSE(Visible(IDC_TB_SPEAK));
    EXPECT_EQ(0, m_toolbar.GetSpeakState());
    m_host.m_bInPrivateSpeak = FALSE;
    m_toolbar.SetSpeakState(2);
    EXPECT_FALSE(Visible(IDC_TB_EXIT_CHAT_GROUP));
    EXPECT_TRUE(Visible(IDC_TB_SPEAK));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNSPEAKER"), Caption(IDC_TB_SPEAK));

    m_toolbar.SetLeadState(2);
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNPRE"), Caption(IDC_TB_PRESENTER));
    m_toolbar.SetLeadState(0);
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_PRE"), Caption(IDC_TB_PRESENTER));
    EXPECT_FALSE(m_toolbar.m_btnPresenter.GetLatched());

    // The main dialog's recording commands set the record button.
    m_toolbar.ShowRecording(TRUE);
    EXPECT_FALSE(m_toolbar.m_btnRecord.GetLatched());
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNRECORD"), Caption(IDC_TB_RECORD));
    m_toolbar.ShowRecording(FALSE);
    EXPECT_TRUE(m_toolbar.m_btnRecord.GetLatched());
}

// Presenter: own byte 0 obtains, 1 abandons, and without an own-info record nothing is called.
// Share in mode 1 with login lead 0 opens the document dialog with whiteboard 0, and only while
// ResetDocumentShare returns non-zero. Minimise leads to HideConvertDlg and ShowChatArea 0.
TEST_F(DlgMainToolbarTest, ButtonCommandsReachTheConferenceTheMainDialogAndTheMainWindow)
{
    Click(IDC_TB_SPEAK);
    m_host.m_command.m_bOwnLeadState = 0;
    Click(IDC_TB_PRESENTER);
    m_host.m_command.m_bOwnLeadState = 1;
    Click(IDC_TB_PRESENTER);
    m_host.m_command.m_bHasOwnInfo = FALSE;
    Click(IDC_TB_PRESENTER);
    EXPECT_EQ(std::vector<std::string>({"RequestSpeek", "ObtainLeading", "AbandonLeading"}), m_host.m_command.m_calls);

    m_host.m_bLoginConfMode = 1;
    m_host.m_bLoginLead = 0;
    Click(IDC_TB_SHARE_DOC);
    m_host.m_nResetDocumentShare = 0;
    Click(IDC_TB_SHARE_DOC);
    Click(IDC_TB_SWITCH_DISPLAY);
    Click(IDC_TB_WINDOW_LAYOUT);
    Click(IDC_TB_RECORD);
    m_host.m_bRecording = TRUE;
    Click(IDC_TB_RECORD);
    Click(IDC_TB_MINIMIZE);
    Click(IDC_TB_HIDDEN_TRAINING);
    Click(IDC_TB_HIDDEN_DEFAULT_UI);
    EXPECT_EQ(std::vector<std::string>({"ResetDocumentShare", "ShowDocumentOpen 0", "ResetDocumentShare",
                                        "ShowCmdPanel 2 5", "ShowCmdPanel 1 5", "StartConfRecordCmd",
                                        "StopConfRecordCmd", "HideConvertDlg", "ShowChatArea 0", "LayoutTraining 1",
                                        "SetDefaultUI"}),
              m_host.m_calls);
    // Undoes the minimise so later window commands act on a normal window.
    m_main.ShowWindow(SW_RESTORE);

    // "close" comes first although Close is clicked last: WM_CLOSE arrives at once, while the
    // other commands are posted and arrive only when PumpFor runs. Full layout, layout 4, options,
    // record while recording, and record while idle post 33009, 32901, 32776, 32855 and 32856.
    m_main.m_log.clear();
    Click(IDC_TB_FULL_LAYOUT);
    Click(IDC_TB_HIDDEN_LAYOUT4);
    Click(IDC_TB_HIDDEN_OPTIONS);
    Click(IDC_TB_HIDDEN_RECORD);
    m_host.m_bRecording = FALSE;
    Click(IDC_TB_HIDDEN_RECORD);
    Click(IDC_TB_CLOSE);
    PumpFor(50);
    EXPECT_EQ(std::vector<std::string>({"close", "posted 33009", "posted 32901", "posted 32776", "posted 32855",
                                        "posted 32856"}),
              m_main.m_log);
}

// The hook answers every modal prompt with nAnswer and counts it, so no real message box appears.
TEST_F(DlgMainToolbarTest, LeavingAPrivateGroupOfTwoAsksFirst)
{
    int nPrompts = 0;
    INT_PTR nAnswer = IDCANCEL;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST*, INT_PTR* pnResult) {
        nPrompts++;
        *pnResult = nAnswer;
        return TRUE;
    });
    m_host.m_nGroupSize = 2;
    Click(IDC_TB_EXIT_CHAT_GROUP);
    EXPECT_EQ(1, nPrompts);
    EXPECT_EQ(0, m_host.Count("ExitPrivateSpeak")) << "Cancel keeps the group";
    nAnswer = IDOK;
    Click(IDC_TB_EXIT_CHAT_GROUP);
    EXPECT_EQ(2, nPrompts);
    EXPECT_EQ(1, m_host.Count("ExitPrivateSpeak"));
    m_host.m_nGroupSize = 3;
    Click(IDC_TB_EXIT_CHAT_GROUP);
    EXPECT_EQ(2, nPrompts) << "no question in a larger group";
    EXPECT_EQ(2, m_host.Count("ExitPrivateSpeak"));
}

// Step 1, from the full work area: 920x690 centred, the state left, the button latched. Step 2,
// the double click: the first maximise, which clears the first-maximise flag and unlatches. Step 3
// follows the zoomed state. Each of the three steps toggles the thick frame once.
TEST_F(DlgMainToolbarTest, MaximiseSequenceAndDragging)
{
    // Dragging in the full-work-area state does nothing; later it hands the drag to the main window.
    m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PumpFor(20);
    EXPECT_TRUE(m_main.m_log.empty());

    Click(IDC_TB_MAXIMIZE);
    EXPECT_FALSE(m_host.m_bFullWorkArea);
    EXPECT_TRUE(m_toolbar.m_btnMaximize.GetLatched());
    CRect rc;
    m_main.GetWindowRect(&rc);
    EXPECT_EQ(CSize(920, 690), rc.Size());

    m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PumpFor(20);
    EXPECT_EQ(std::vector<std::string>({"drag 2"}), m_main.m_log);
    m_main.m_log.clear();

    m_toolbar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_FALSE(m_host.m_bFirstMaximize);
    EXPECT_FALSE(m_toolbar.m_btnMaximize.GetLatched());
    BOOL bZoomed = m_main.IsZoomed();
    Click(IDC_TB_MAXIMIZE);
    // Then restore and maximise alternate by the zoomed state; a restore latches the button.
    EXPECT_EQ(bZoomed, m_toolbar.m_btnMaximize.GetLatched());
    EXPECT_EQ(std::vector<std::string>({"maximize", bZoomed ? "restore" : "maximize"}), m_main.m_log);
    EXPECT_EQ(3, m_host.Count("ToggleThickFrame"));
    m_main.ShowWindow(SW_RESTORE);
    m_main.MoveWindow(0, 0, 1300, 300);
}

// PreTranslate returns TRUE for both keys, so the dialog is neither closed nor cancelled.
TEST_F(DlgMainToolbarTest, EnterAndEscapeDoNothing)
{
    for (WPARAM vk : {(WPARAM)VK_RETURN, (WPARAM)VK_ESCAPE})
    {
        MSG msg = {m_toolbar.GetDlgItem(IDC_TB_SPEAK)->m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_TRUE(m_toolbar.PreTranslate(&msg));
    }
    EXPECT_TRUE(::IsWindow(m_toolbar.m_hWnd));
    EXPECT_TRUE(m_toolbar.IsWindowVisible());
}

// Hovering first sets the bar's hover id for entry 2. The click then has the toolbar show the
// management menu, built for a chair in a locked room, at the entry's bottom-left corner.
TEST_F(DlgMainToolbarTest, AnEntryClickShowsItsMenuUnderTheEntryBuiltForTheOwnState)
{
    m_host.m_state.bUserType = 0;
    m_host.m_state.bConfLocked = TRUE;
    CHoverButton* pEntry = m_toolbar.m_menuBar.GetItem(2);
    ::SendMessage(pEntry->m_hWnd, WM_SETCURSOR, (WPARAM)pEntry->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    m_toolbar.m_menuBar.SendMessage(WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), (LPARAM)pEntry->m_hWnd);
    ASSERT_EQ(&m_toolbar.m_menus.m_menuManage, m_toolbar.m_pTracked);
    EXPECT_TRUE(CMenuBar::s_bPopupOpen);
    CRect rc;
    pEntry->GetWindowRect(&rc);
    EXPECT_EQ(CPoint(rc.left, rc.bottom), m_toolbar.m_ptTracked);
    EXPECT_EQ(32917u, m_toolbar.m_pTracked->GetItemIDs()[0]);
    EXPECT_STREQ(GetLangString("IDS_UNLOCKCONF"), m_toolbar.GetMenuText(32916));
    EXPECT_STREQ("", m_toolbar.GetMenuText(0));

    struct Row
    {
        int nEntry;
        BCMenu* pMenu;
    } rows[] = {{0, &m_toolbar.m_menus.m_menuSystem},
                {1, &m_toolbar.m_menus.m_menuConfFunc},
                {3, &m_toolbar.m_menus.m_menuLayout},
                {4, NULL}};
    // Entry 4 has no menu, so nothing is tracked.
    for (const Row& r : rows)
    {
        m_toolbar.m_pTracked = NULL;
        m_toolbar.SendMessage(WM_MENUBAR_SELECT, (WPARAM)r.nEntry, 0);
        EXPECT_EQ(r.pMenu, m_toolbar.m_pTracked) << r.nEntry;
    }

    // The language submenu's entry is 22 pixels high.
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = (UINT)(UINT_PTR)m_toolbar.m_menus.GetLanguageMenu();
    mis.itemWidth = 77;
    m_toolbar.SendMessage(WM_MEASUREITEM, 0, (LPARAM)&mis);
    EXPECT_EQ(22u, mis.itemHeight);
    EXPECT_EQ(77u, mis.itemWidth);
}

// The timer fires after 300 ms, inside the real popup's loop. The command then arrives as a menu
// command, not a posted one, and goes to m_commands; the pump waits up to 3000 ms.
TEST_F(DlgMainToolbarTest, AChosenMenuItemReachesTheMainWindowsHandler)
{
    m_toolbar.m_bRealTracking = TRUE;
    g_hKeyTarget = m_toolbar.m_hWnd;
    ::SetTimer(NULL, 0, 300, ChooseFirstItem);
    m_toolbar.SendMessage(WM_MENUBAR_SELECT, 0, 0);
    PumpUntil([&] { return !m_main.m_commands.empty(); }, 3000);
    EXPECT_EQ(std::vector<UINT>({32776}), m_main.m_commands);
}

// After a language switch the captions follow the state set before it. The old language is then
// restored, and the final inequality shows the two files differ, which makes the checks
// meaningful.
TEST_F(DlgMainToolbarTest, LanguageAndSkinChanges)
{
    m_toolbar.SetSpeakState(2);
    CString strSaved = g_strLangFile;
    g_strLangFile = g_strAppDir + "Language\\SimplifiedChinese.ini";
    m_toolbar.UpdateLangText();
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_UNSPEAKER"), Caption(IDC_TB_SPEAK));
    EXPECT_STREQ(GetLangString("IDS_TOOLTIP_SWITCH"), Caption(IDC_TB_SWITCH_DISPLAY));
    CString str;
    m_toolbar.m_menuBar.GetItem(0)->GetWindowText(str);
    EXPECT_STREQ(GetLangString("IDS_SYSTEM"), str);
    EXPECT_STREQ(GetLangString("IDS_MENU_WORD_CHAT"), m_toolbar.GetMenuText(33007));
    g_strLangFile = strSaved;
    m_toolbar.UpdateLangText();
    EXPECT_STRNE(str, GetLangString("IDS_SYSTEM")) << "the two language files differ";

    // A skin reload replaces the background bitmap but keeps the height and the button states.
    // Skin 0 is restored afterwards.
    int nHeight = m_toolbar.GetHeight();
    HGDIOBJ hOldBack = m_toolbar.m_bmpBack.GetSafeHandle();
    UseTestSkin(1);
    m_toolbar.ReloadSkin();
    EXPECT_NE(hOldBack, m_toolbar.m_bmpBack.GetSafeHandle());
    EXPECT_EQ(nHeight, m_toolbar.GetHeight());
    EXPECT_EQ(2, m_toolbar.GetSpeakState()) << "states survive a skin change";
    UseTestSkin(0);
    m_toolbar.ReloadSkin();
}
