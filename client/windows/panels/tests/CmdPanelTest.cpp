// The command panel: its rules as tables (focus, enables, the document-sharing override), and the real
// window: the page's buttons, the command the time-out sends, Escape, and the keys' two seconds.
#include <gtest/gtest.h>

#include <vector>

#include "DlgCmdPanel.h"
#include "EnglishTexts.h"
#include "MessagePump.h"

namespace
{
// Every field starts at zero; the case tables change one or two fields from this base of operator
// rights, documents shared and chat shown.
CmdPanelState State(int nLayout, int nDisplay)
{
    CmdPanelState s = {};
    s.bOperator = TRUE;
    s.nLayoutMode = nLayout;
    s.nMainDisplay = nDisplay;
    s.bDocumentShare = TRUE;
    s.bChatShown = TRUE;
    return s;
}

// The main window as the panel sees it: a hidden window that keeps the commands it gets.
class PanelHost : public ICmdPanelHost
{
public:
    // A real hidden popup gives GetCommandWindow a live HWND, so the panel's commands arrive as
    // WM_COMMAND messages and can be recorded.
    PanelHost()
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "PanelHostTarget", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
        m_wnd.m_pCommands = &m_commands;
    }
    // The window is destroyed before the members go, so no message reaches a half-destroyed host.
    ~PanelHost() { m_wnd.DestroyWindow(); }
    CmdPanelState GetCmdPanelState() override { return m_state; }
    void HideDeviceDialog() override { m_nDeviceHides++; }
    HWND GetCommandWindow() override { return m_wnd.GetSafeHwnd(); }

    class Target : public CWnd
    {
    public:
        std::vector<WPARAM>* m_pCommands = nullptr;

    protected:
        // Each WM_COMMAND's wParam is recorded and not passed on. A zero lParam shows that no
        // control handle came with it, as with a menu or accelerator. Other messages take the
        // default path.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND && m_pCommands)
            {
                EXPECT_EQ(0, lParam);
                m_pCommands->push_back(wParam);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };

    // Layout 9 on display 2 makes the panel focus 32909 on page 1, as the first focus case shows.
    CmdPanelState m_state = State(9, 2);
    std::vector<WPARAM> m_commands;
    int m_nDeviceHides = 0;
    Target m_wnd;
};

// The WS_VISIBLE style bit is read, not IsWindowVisible, so buttons count even while the panel
// itself is hidden. Results follow the order of kAllButtons, and expected vectors must list that
// order.
std::vector<UINT> VisibleButtons(CDlgCmdPanel& panel)
{
    std::vector<UINT> v;
    for (UINT nID : CmdPanelRules::kAllButtons)
        if (CWnd* p = panel.GetDlgItem(nID))
            if (p->GetStyle() & WS_VISIBLE)
                v.push_back(nID);
    return v;
}

// The panel's PreTranslateMessage sees the key first, as the message loop would do. The message is
// dispatched only when the panel did not take it. It goes to the focused control, or to the panel
// when nothing has focus.
void Key(CDlgCmdPanel& panel, WPARAM vk)
{
    CWnd* pFocus = CWnd::GetFocus();
    MSG msg = {pFocus ? pFocus->GetSafeHwnd() : panel.GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
    if (!panel.PreTranslateMessage(&msg))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
} // namespace

// Page 1 follows the layout (layout 9 gives 32909), except layout 0, which depends on the display.
// Page 2 follows the display only: 2 gives 32842, 4 gives 32843, and 5 gives 0, no focus.
TEST(CmdPanelRules, TheFocusFollowsTheLayoutOrTheMainDisplay)
{
    const struct
    {
        int nPage, nLayout, nDisplay;
        UINT nFocus;
    } cases[] = {
        {1, 9, 2, 32909}, {1, 0, 4, 33000},  {1, 0, 2, 32900}, {1, 2, 2, 32926}, {1, 4, 4, 32927},
        {1, 8, 4, 32908}, {1, 1, 2, 32901},  {2, 0, 2, 32842}, {2, 0, 4, 32843}, {2, 0, 16, 32844},
        {2, 0, 8, 32845}, {2, 0, 18, 32846}, {2, 0, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nFocus, CmdPanelRules::FocusFor(c.nPage, State(c.nLayout, c.nDisplay)))
            << "page " << c.nPage << " layout " << c.nLayout << " display " << c.nDisplay;
}

// Every case starts from State(0, 2), its setter then changes fields (comma expressions set
// several), and the five page-2 enables are compared.
TEST(CmdPanelRules, PageTwoEnablesByRightsSharesAndTheSecondDisplay)
{
    struct Case
    {
        const char* pszWhy;
        void (*set)(CmdPanelState&);
        bool b42, b43, b44, b45, b46;
    };
    const Case cases[] = {
        {"nothing shared", [](CmdPanelState&) {}, true, true, false, false, false},
        {"everything shared",
         [](CmdPanelState& s) { s.nScreenState = 1, s.bMediaShare = TRUE, s.bWebShare = TRUE; }, true, true,
         true, true, true},
        {"no right to operate",
         [](CmdPanelState& s) {
             s.bOperator = FALSE, s.nScreenState = 2, s.bMediaShare = TRUE, s.bWebShare = TRUE;
         },
         false, false, false, false, false},
        {"training layout", [](CmdPanelState& s) { s.nLayoutMode = 7; }, false, true, false, false, false},
        {"whiteboard on the wall", [](CmdPanelState& s) { s.nWallMode = 4; }, true, false, false, false,
         false},
        {"share area on the wall", [](CmdPanelState& s) { s.nWallMode = 6, s.nScreenState = 1; }, true, true,
         false, false, false},
        {"media page on the wall", [](CmdPanelState& s) { s.nWallMode = 5, s.bMediaShare = TRUE; }, true,
         true, false, false, false},
        {"documents not shared in the room", [](CmdPanelState& s) { s.bDocumentShare = FALSE; }, true, false,
         false, false, false},
    };
    for (const Case& c : cases)
    {
        CmdPanelState s = State(0, 2);
        c.set(s);
        EXPECT_EQ(c.b42, !!CmdPanelRules::IsEnabled(2, 32842, s)) << c.pszWhy;
        EXPECT_EQ(c.b43, !!CmdPanelRules::IsEnabled(2, 32843, s)) << c.pszWhy;
        EXPECT_EQ(c.b44, !!CmdPanelRules::IsEnabled(2, 32844, s)) << c.pszWhy;
        EXPECT_EQ(c.b45, !!CmdPanelRules::IsEnabled(2, 32845, s)) << c.pszWhy;
        EXPECT_EQ(c.b46, !!CmdPanelRules::IsEnabled(2, 32846, s)) << c.pszWhy;
    }
    // Page 1: the layouts need the right to operate; documents off disables the two document layouts.
    CmdPanelState s = State(0, 2);
    // With documents off, the two document layouts are disabled on page 1 while 32909 stays
    // enabled.
    s.bDocumentShare = FALSE;
    for (UINT nID : {32907u, 33000u})
        EXPECT_FALSE(CmdPanelRules::IsEnabled(1, nID, s)) << nID;
    EXPECT_TRUE(CmdPanelRules::IsEnabled(1, 32909, s));
    s.bOperator = FALSE;
    EXPECT_FALSE(CmdPanelRules::IsEnabled(1, 32909, s));
    // Without the right to operate, 32909 turns off but 32926 remains enabled.
    EXPECT_TRUE(CmdPanelRules::IsEnabled(1, 32926, s));
}

class CmdPanelWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { UseEnglishTexts(); }
    // The panel is made on the heap with the fixture's host. A failed CreatePanel ends the test
    // before it touches the window.
    void SetUp() override
    {
        m_pPanel = new CDlgCmdPanel(&m_host);
        ASSERT_TRUE(m_pPanel->CreatePanel());
    }
    // The window is destroyed before the object is deleted.
    void TearDown() override
    {
        m_pPanel->DestroyWindow();
        delete m_pPanel;
    }
    PanelHost m_host;
    CDlgCmdPanel* m_pPanel = nullptr;
};

TEST_F(CmdPanelWindow, PageOneShowsItsTwelveButtonsAndTheTimeOutSendsTheFocusedOne)
{
    CDlgCmdPanel& panel = *m_pPanel;
    EXPECT_FALSE(panel.IsWindowVisible());
    // Page 2 first: page 1 must still show exactly its own buttons afterwards.
    panel.ShowPanel(2, 5);
    // Showing page 2 asks the host once to hide the device dialog.
    EXPECT_EQ((std::vector<UINT>{32842, 32843, 32844, 32845, 32846}), VisibleButtons(panel));
    EXPECT_EQ(1, m_host.m_nDeviceHides);
    panel.ShowPanel(1, 5);
    ASSERT_TRUE(panel.IsWindowVisible());
    EXPECT_EQ((std::vector<UINT>{32926, 32927, 32907, 33000, 32911, 32901, 32908, 32909, 32900, 32903, 32905,
                                 32906}),
              VisibleButtons(panel));
    CRect rc;
    panel.GetWindowRect(&rc);
    // The panel's outer size and the 32908 button's place are checked in pixels, the latter in
    // client coordinates.
    EXPECT_EQ(CSize(518, 308), rc.Size());
    CRect rcButton;
    panel.GetDlgItem(32908)->GetWindowRect(&rcButton);
    panel.ScreenToClient(&rcButton);
    EXPECT_EQ(CPoint(264, 111), rcButton.TopLeft());
    EXPECT_EQ(Lang("IDS_MENU_9V"), [&] {
        CString s;
        panel.GetDlgItem(32908)->GetWindowText(s);
        return std::string(s);
    }());
    // A fresh showing starts the auto-hide at five seconds.
    EXPECT_EQ(5000u, panel.GetHideMs());
    ASSERT_NE(nullptr, CWnd::GetFocus());
    EXPECT_EQ(32909, CWnd::GetFocus()->GetDlgCtrlID()) << "layout 9 focuses 32909";

    // The auto-hide time ends (sent here at once): one command, as from an accelerator, and the panel goes.
    panel.SendMessage(WM_TIMER, CDlgCmdPanel::TIMER_HIDE, 0);
    // Pumping lets the posted command and the hiding run. A high word of 1 marks the command as
    // coming from an accelerator.
    PumpFor(100);
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(32909, 1)}), m_host.m_commands);
    EXPECT_FALSE(panel.IsWindowVisible());
}

TEST_F(CmdPanelWindow, EscapeHidesSilentlyAndOtherKeysGiveTwoSeconds)
{
    CDlgCmdPanel& panel = *m_pPanel;
    // Layout 1 on display 2 focuses 32901 on page 1.
    m_host.m_state = State(1, 2);
    panel.ShowPanel(1, 5);
    ASSERT_EQ(32901, CWnd::GetFocus()->GetDlgCtrlID());
    // An arrow key restarts the auto-hide with two seconds and moves the focus off 32901.
    Key(panel, VK_RIGHT);
    EXPECT_EQ(2000u, panel.GetHideMs()) << "a key restarts the auto-hide with two seconds";
    ASSERT_NE(nullptr, CWnd::GetFocus());
    const UINT nMoved = CWnd::GetFocus()->GetDlgCtrlID();
    EXPECT_NE(32901u, nMoved) << "the arrow moves the focus to another button";
    // Escape hides the panel and records no command.
    Key(panel, VK_ESCAPE);
    PumpFor(100);
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_TRUE(m_host.m_commands.empty());

    // Return sends the focused button.
    panel.ShowPanel(1, 5);
    // Return sends the focused button, here 32901 again after the panel is shown anew, and hides
    // the panel.
    Key(panel, VK_RETURN);
    PumpFor(100);
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(32901, 1)}), m_host.m_commands);
    EXPECT_FALSE(panel.IsWindowVisible());
}

TEST_F(CmdPanelWindow, DocumentsOffDisablesTheirButtonsAndAHiddenFocusSendsNothing)
{
    CDlgCmdPanel& panel = *m_pPanel;
    // Display 4 puts page 2's focus on 32843, the button that documents off disables.
    m_host.m_state = State(0, 4);
    m_host.m_state.bDocumentShare = FALSE;
    panel.ShowPanel(2, 5);
    for (UINT nID : {32843u})
        EXPECT_FALSE(panel.GetDlgItem(nID)->IsWindowEnabled()) << nID;
    panel.ShowPanel(1, 5);
    for (UINT nID : {32907u, 33000u})
        EXPECT_FALSE(panel.GetDlgItem(nID)->IsWindowEnabled()) << nID;
    // Layout 13's button is not on the page: the time-out sends nothing.
    m_host.m_state = State(13, 2);
    // Layout 13 has no button on page 1, so no focus is set. The time-out then sends no command
    // but still hides the panel.
    panel.ShowPanel(1, 5);
    panel.SendMessage(WM_TIMER, CDlgCmdPanel::TIMER_HIDE, 0);
    PumpFor(100);
    EXPECT_TRUE(m_host.m_commands.empty());
    EXPECT_FALSE(panel.IsWindowVisible());
}

// The green mark around the focused button stays when the panel is painted again after the mark was drawn
// (as when the display exposes a newly shown panel late).
TEST_F(CmdPanelWindow, TheFocusMarkSurvivesARepaintOfThePanel)
{
    CDlgCmdPanel& panel = *m_pPanel;
    panel.ShowPanel(1, 5);
    // The pump lets the panel paint and draw the mark before pixels are read.
    PumpFor(200);
    ASSERT_NE(nullptr, CWnd::GetFocus());
    CRect rc;
    CWnd::GetFocus()->GetWindowRect(&rc);
    panel.ScreenToClient(&rc);
    // Counts pure-green pixels in a strip five pixels wide, from four left of the focused button's
    // left edge to that edge, over the button's height. More than half the height counts as a
    // drawn mark.
    auto greenOnTheLeftEdge = [&]() {
        CClientDC dc(&panel);
        int nGreen = 0;
        for (int y = rc.top; y < rc.bottom; y++)
            for (int x = rc.left - 4; x <= rc.left; x++)
                nGreen += dc.GetPixel(x, y) == RGB(0, 255, 0);
        return nGreen;
    };
    ASSERT_GT(greenOnTheLeftEdge(), rc.Height() / 2) << "the mark is drawn";
    // The panel is invalidated, erased and painted at once. The mark must come back after this
    // full repaint.
    panel.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpFor(200);
    EXPECT_GT(greenOnTheLeftEdge(), rc.Height() / 2) << "the mark is still there after the repaint";
    // The key goes straight to the panel's window procedure, not through Key and
    // PreTranslateMessage.
    panel.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}
