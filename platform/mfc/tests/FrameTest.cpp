// Frames and views in a dialog: layout of control bars and the view, command routing from the view to the
// frame to the application, idle updates of toolbar buttons under a modal loop, a frame of another module.
#include "GuiTestHelpers.h"
#include "HostWnd.h"
#include "ModuleDll.h"
#include "mfc_gui_tests_res.h"

#include <afxext.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
const UINT ID_CMD_BOTH = 0x8E01;    // the view and the frame handle it
const UINT ID_CMD_FRAME = 0x8E02;   // only the frame
const UINT ID_CMD_NONE = 0x8E03;    // nobody: its button is disabled at idle time
const UINT ID_CMD_GATED = 0x8E04;   // the frame's update handler enables it while allowed
const UINT ID_CMD_CHECKED = 0x8E05; // the view's update handler checks it
const UINT ID_CMD_MODULE = 0x8E06;  // the DLL frame's command

class CTestView : public CView
{
    DECLARE_DYNCREATE(CTestView)
public:
    int m_nBoth = 0;
    int m_nInitialUpdates = 0;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        m_nInitialUpdates++;
        CView::OnInitialUpdate();
    }

protected:
    afx_msg void OnBoth() { m_nBoth++; }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(ID_CMD_BOTH, OnBoth)
ON_UPDATE_COMMAND_UI(ID_CMD_CHECKED, OnUpdateChecked)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd
{
public:
    CToolBar m_wndToolBar;
    int m_nBoth = 0;
    int m_nFrame = 0;
    int m_nGatedUpdates = 0;
    BOOL m_bAllow = FALSE;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS))
            return -1;
        const UINT ids[] = {ID_CMD_BOTH, ID_CMD_FRAME, 0, ID_CMD_NONE, ID_CMD_GATED, ID_CMD_CHECKED};
        m_wndToolBar.SetButtons(ids, 6);
        m_wndToolBar.SetHeight(30);
        RecalcLayout();
        return 0;
    }
    afx_msg void OnBoth() { m_nBoth++; }
    afx_msg void OnFrame() { m_nFrame++; }
    afx_msg void OnGated() {}
    afx_msg void OnUpdateGated(CCmdUI* pCmdUI)
    {
        m_nGatedUpdates++;
        pCmdUI->Enable(m_bAllow);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_CMD_BOTH, OnBoth)
ON_COMMAND(ID_CMD_FRAME, OnFrame)
ON_COMMAND(ID_CMD_GATED, OnGated)
ON_UPDATE_COMMAND_UI(ID_CMD_GATED, OnUpdateGated)
END_MESSAGE_MAP()

// A child dialog that runs a modal loop until the loop first goes idle (its WM_KICKIDLE comes after the
// idle updates).
class CLoopDlg : public CDialog
{
public:
    int RunUntilIdle()
    {
        m_nFlags |= WF_CONTINUEMODAL;
        return RunModalLoop();
    }

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        EndModalLoop(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoopDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

// A child dialog whose loop runs on timer messages alone: a 10 ms timer allows the gated command at its
// first tick and then keeps ticking for dwTickMs (or stops at once); the loop ends when the button shows
// enabled at idle time, or after 5 s.
class CTimerLoopDlg : public CDialog
{
public:
    CTestFrame* m_pFrame = NULL;
    DWORD m_dwTickMs = 0;
    DWORD m_dwStart = 0;
    BOOL m_bEnabledSeen = FALSE;
    int Run()
    {
        m_dwStart = ::GetTickCount();
        SetTimer(1, 10, NULL);
        m_nFlags |= WF_CONTINUEMODAL;
        return RunModalLoop();
    }

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        m_pFrame->m_bAllow = TRUE;
        if (::GetTickCount() - m_dwStart >= m_dwTickMs)
            KillTimer(1);
    }
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        const BOOL bEnabled = m_pFrame->m_wndToolBar.GetToolBarCtrl().IsButtonEnabled(ID_CMD_GATED);
        if ((bEnabled && ::GetTickCount() - m_dwStart >= m_dwTickMs) || ::GetTickCount() - m_dwStart > 5000)
        {
            m_bEnabledSeen = bEnabled;
            KillTimer(1);
            EndModalLoop(IDOK);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerLoopDlg, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class FrameInDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(400, 300));
        ASSERT_TRUE(m_dlg.Create(IDD_TEST_CHILD, &m_host));
        m_dlg.MoveWindow(0, 0, 400, 300);
    }
    void TearDown() override
    {
        if (m_pFrame != NULL && ::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame); // the frame deletes itself
        m_dlg.DestroyWindow();
        m_host.DestroyWindow();
    }
    CTestFrame* MakeFrame()
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
        m_pFrame = new CTestFrame;
        if (!m_pFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &m_dlg, NULL, 0, &context))
        {
            m_pFrame = NULL;
            return NULL;
        }
        m_hFrame = m_pFrame->m_hWnd;
        return m_pFrame;
    }
    CTestView* View() { return (CTestView*)m_pFrame->GetDlgItem(AFX_IDW_PANE_FIRST); }

    CHostWnd m_host;
    CLoopDlg m_dlg;
    CTestFrame* m_pFrame = NULL;
    HWND m_hFrame = NULL;
};

TEST_F(FrameInDialogTest, NullClassChildFrameMakesItsViewBelowItsToolbar)
{
    ASSERT_NE(MakeFrame(), nullptr);
    EXPECT_TRUE(m_pFrame->GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetParent(m_hFrame), m_dlg.m_hWnd);
    EXPECT_EQ(::GetMenu(m_hFrame), (HMENU)NULL);
    CWnd* pPane = m_pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(pPane, nullptr);
    ASSERT_TRUE(pPane->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_TRUE(pPane->GetExStyle() & WS_EX_CLIENTEDGE) << "a view's border becomes a client edge";
    EXPECT_EQ(View()->GetParentFrame(), m_pFrame);
    EXPECT_EQ(m_pFrame->m_wndToolBar.GetParentFrame(), m_pFrame);
    EXPECT_EQ(m_pFrame->GetActiveView(), nullptr) << "CreateView does not activate";

    // The toolbar takes its height at the top, the view the rest.
    CRect rectBar;
    m_pFrame->m_wndToolBar.GetWindowRect(&rectBar);
    m_pFrame->ScreenToClient(&rectBar);
    EXPECT_EQ(rectBar, CRect(0, 0, 300, 30));
    CRect rectView;
    pPane->GetWindowRect(&rectView);
    m_pFrame->ScreenToClient(&rectView);
    EXPECT_EQ(rectView, CRect(0, 30, 300, 200));

    // Resizing the frame lays it out again.
    m_pFrame->MoveWindow(0, 0, 200, 150);
    pPane->GetWindowRect(&rectView);
    m_pFrame->ScreenToClient(&rectView);
    EXPECT_EQ(rectView, CRect(0, 30, 200, 150));
}

// Timer messages alone bring the idle updates at most every AFX_TIMER_IDLE_UPDATE_MS (250 ms), and a change
// made by the last timer message still shows without any further message.
TEST_F(FrameInDialogTest, AfterTimerMessagesTheUpdatesComeAtMostEveryQuarterSecondAndStillCome)
{
    const struct
    {
        DWORD dwTickMs;
        const char* pszCase;
    } kCases[] = {{0, "one tick, then no message at all"}, {600, "ticks every 10 ms for 0.6 s"}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszCase);
        CTimerLoopDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST_CHILD, &m_host));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
        CTestFrame* pFrame = new CTestFrame;
        ASSERT_TRUE(pFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &dlg, NULL, 0, &context));
        dlg.m_pFrame = pFrame;
        dlg.m_dwTickMs = c.dwTickMs;
        dlg.Run();
        const DWORD dwElapsed = ::GetTickCount() - dlg.m_dwStart;
        EXPECT_TRUE(dlg.m_bEnabledSeen) << "the timer's change showed by itself";
        // The loop's start brings one update at once; then one per 250 ms at most.
        EXPECT_LE(pFrame->m_nGatedUpdates, (int)(dwElapsed / 250) + 3) << dwElapsed << " ms";
        dlg.DestroyWindow(); // the frame goes with it and deletes itself
    }
}

// The idle walk from a main window reaches its descendants and the shown top-level windows it owns, and
// no other window: a frame's toolbar asks the frame's update handler only when the walk reached it.
TEST_F(FrameInDialogTest, IdleUpdatesReachTheMainWindowsTreeAndTheShownWindowsItOwns)
{
    const struct
    {
        const char* pszCase;
        BOOL bPopup;
        BOOL bOwned;
        BOOL bVisible;
        BOOL bReached;
    } kCases[] = {
        {"a child frame, two levels down", FALSE, TRUE, TRUE, TRUE},
        {"a hidden child frame", FALSE, TRUE, FALSE, TRUE},
        {"a shown top-level frame the main window owns", TRUE, TRUE, TRUE, TRUE},
        {"a hidden top-level frame the main window owns", TRUE, TRUE, FALSE, FALSE},
        {"a shown top-level frame nobody owns", TRUE, FALSE, TRUE, FALSE},
    };
    CWnd top;
    top.m_hWnd = ::GetAncestor(m_host.m_hWnd, GA_ROOT);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszCase);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
        CTestFrame* pFrame = new CTestFrame;
        const DWORD dwStyle = (c.bPopup ? WS_POPUP : WS_CHILD) | (c.bVisible ? WS_VISIBLE : 0);
        CWnd* pParent = c.bPopup ? (c.bOwned ? &top : NULL) : &m_dlg;
        ASSERT_TRUE(pFrame->Create(NULL, "Frame", dwStyle, CRect(10, 10, 310, 210), pParent, NULL, 0, &context));
        const HWND hFrame = pFrame->m_hWnd;
        pFrame->m_nGatedUpdates = 0;
        theTestApp.m_pMainWnd = &top;
        theTestApp.OnIdle(0);
        theTestApp.m_pMainWnd = NULL;
        EXPECT_EQ(pFrame->m_nGatedUpdates > 0, c.bReached != FALSE) << pFrame->m_nGatedUpdates;
        ::DestroyWindow(hFrame); // the frame deletes itself
    }
    top.m_hWnd = NULL;
}

TEST_F(FrameInDialogTest, InitialUpdateActivatesTheFirstPaneAndUpdatesItOnce)
{
    ASSERT_NE(MakeFrame(), nullptr);
    m_pFrame->InitialUpdateFrame(NULL, TRUE);
    EXPECT_EQ(m_pFrame->GetActiveView(), View());
    EXPECT_EQ(View()->m_nInitialUpdates, 1);
    EXPECT_TRUE(m_pFrame->IsWindowVisible());
}

TEST_F(FrameInDialogTest, CommandsReachTheActiveViewFirstThenTheFrameThenTheApplication)
{
    ASSERT_NE(MakeFrame(), nullptr);
    HWND hBar = m_pFrame->m_wndToolBar.m_hWnd;
    // Without an active view the frame handles it.
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_BOTH, BN_CLICKED), (LPARAM)hBar);
    EXPECT_EQ(m_pFrame->m_nBoth, 1);
    EXPECT_EQ(View()->m_nBoth, 0);

    m_pFrame->SetActiveView(View());
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_BOTH, BN_CLICKED), (LPARAM)hBar);
    m_pFrame->SendMessage(WM_COMMAND, ID_CMD_BOTH, 0);
    EXPECT_EQ(View()->m_nBoth, 2) << "a toolbar button and a menu command both reach the view first";
    EXPECT_EQ(m_pFrame->m_nBoth, 1);

    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_FRAME, BN_CLICKED), (LPARAM)hBar);
    EXPECT_EQ(m_pFrame->m_nFrame, 1);

    int nAppBefore = theTestApp.m_nAppCommands;
    m_pFrame->SendMessage(WM_COMMAND, ID_TEST_APP_COMMAND, 0);
    EXPECT_EQ(theTestApp.m_nAppCommands, nAppBefore + 1);

    // A view that goes away is no longer the active view.
    View()->DestroyWindow();
    EXPECT_EQ(m_pFrame->GetActiveView(), nullptr);
}

TEST_F(FrameInDialogTest, UpdateHandlersSetTheToolbarButtonsWhenTheModalLoopIsIdle)
{
    ASSERT_NE(MakeFrame(), nullptr);
    m_pFrame->InitialUpdateFrame(NULL, TRUE);
    CToolBarCtrl& bar = m_pFrame->m_wndToolBar.GetToolBarCtrl();

    m_dlg.RunUntilIdle();
    EXPECT_GE(m_pFrame->m_nGatedUpdates, 1);
    EXPECT_FALSE(bar.IsButtonEnabled(ID_CMD_GATED)) << "its handler disables it";
    EXPECT_FALSE(bar.IsButtonEnabled(ID_CMD_NONE)) << "no handler at all";
    EXPECT_TRUE(bar.IsButtonEnabled(ID_CMD_BOTH));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_CMD_FRAME));
    EXPECT_TRUE(bar.IsButtonChecked(ID_CMD_CHECKED)) << "the active view's update handler";
    UINT nStyle = m_pFrame->m_wndToolBar.GetButtonStyle(m_pFrame->m_wndToolBar.CommandToIndex(ID_CMD_GATED));
    EXPECT_TRUE(nStyle & TBBS_DISABLED);

    m_pFrame->m_bAllow = TRUE;
    m_dlg.RunUntilIdle();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_CMD_GATED));

    // The program's own loop does the same for its main window when it goes idle.
    m_pFrame->m_bAllow = FALSE;
    theTestApp.m_pMainWnd = &m_dlg;
    theTestApp.OnIdle(0);
    theTestApp.m_pMainWnd = NULL;
    EXPECT_FALSE(bar.IsButtonEnabled(ID_CMD_GATED));
}

// The update target of a dialog's controls: handlers for two edits and a command handler for OK.
class CControlsTarget : public CCmdTarget
{
public:
    afx_msg void OnUpdateText(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateNumber(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnOK() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(IDC_TEXT, OnUpdateText)
ON_UPDATE_COMMAND_UI(IDC_NUMBER, OnUpdateNumber)
ON_UPDATE_COMMAND_UI(IDC_CHECK, OnUpdateCheck)
ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

TEST(UpdateDialogControlsTest, ControlsFollowTheirHandlersAndOnlyPushButtonsWithoutOneAreDisabled)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_EDIT));
    dlg.GetDlgItem(IDC_NUMBER)->EnableWindow(FALSE);
    CControlsTarget target;
    dlg.UpdateDialogControls(&target, TRUE);
    struct
    {
        int nID;
        BOOL bEnabled;
    } cases[] = {
        {IDC_TEXT, FALSE},   // its handler disables it
        {IDC_NUMBER, TRUE},  // its handler enables it
        {IDC_COUNT, TRUE},   // an edit without a handler keeps its state
        {IDC_CHECK, TRUE},   // so does a check box
        {IDC_BUTTON, FALSE}, // a push button without a handler is disabled
        {IDCANCEL, FALSE},
        {IDOK, TRUE},        // a command handler is enough
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlg.GetDlgItem(c.nID)->IsWindowEnabled() != 0, c.bEnabled != FALSE) << c.nID;
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 1u);
    dlg.DestroyWindow();
}

/////////////////////////////////////////////////////////////////////////////
// RepositionBars: bars of fixed sizes along the sides of a plain window.

class CFixedBar : public CControlBar
{
public:
    CFixedBar(DWORD dwAlign, int nThickness, int nLength) : m_nThickness(nThickness), m_nLength(nLength)
    {
        m_dwStyle = dwAlign;
    }
    BOOL CreateBar(CWnd* pParent, UINT nID, BOOL bVisible)
    {
        return CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD | (bVisible ? WS_VISIBLE : 0), CRect(0, 0, 0, 0),
                        pParent, nID);
    }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        if (bHorz)
            return CSize(bStretch ? 32767 : m_nLength, m_nThickness);
        return CSize(m_nThickness, bStretch ? 32767 : m_nLength);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    int m_nThickness;
    int m_nLength;
};

struct BarSpec
{
    DWORD dwAlign;
    int nThickness;
    int nLength;
    BOOL bVisible;
};

struct LayoutCase
{
    const char* name;
    std::vector<BarSpec> bars; // in child order: each takes its space from what the ones before left
    RECT rectClient;           // empty: the window's client area (300 x 200)
    BOOL bStretch;
    RECT expected; // what reposQuery reports
};

class RepositionBarsTest : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(RepositionBarsTest, QueryReportsWhatTheBarsLeave)
{
    const LayoutCase& c = GetParam();
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    std::vector<CFixedBar*> bars;
    UINT nID = AFX_IDW_CONTROLBAR_FIRST + 10;
    for (const BarSpec& barDef : c.bars)
    {
        CFixedBar* pBar = new CFixedBar(barDef.dwAlign, barDef.nThickness, barDef.nLength);
        ASSERT_TRUE(pBar->CreateBar(&host, nID++, barDef.bVisible));
        bars.push_back(pBar);
    }
    CRect rectClient(c.rectClient);
    CRect rect;
    host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rect,
                        rectClient.IsRectNull() ? NULL : &rectClient, c.bStretch);
    EXPECT_EQ(rect, CRect(c.expected)) << c.name;
    // A query moves nothing.
    for (CFixedBar* pBar : bars)
    {
        CRect rectBar;
        pBar->GetWindowRect(&rectBar);
        EXPECT_TRUE(rectBar.IsRectEmpty()) << c.name;
        delete pBar;
    }
    host.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RepositionBarsTest,
    ::testing::Values(
        LayoutCase{"no bars", {}, {0, 0, 0, 0}, TRUE, {0, 0, 300, 200}},
        LayoutCase{"top", {{CBRS_ALIGN_TOP, 30, 0, TRUE}}, {0, 0, 0, 0}, TRUE, {0, 30, 300, 200}},
        LayoutCase{"top and bottom",
                   {{CBRS_ALIGN_TOP, 30, 0, TRUE}, {CBRS_ALIGN_BOTTOM, 20, 0, TRUE}}, {0, 0, 0, 0}, TRUE,
                   {0, 30, 300, 180}},
        LayoutCase{"top, then left below it",
                   {{CBRS_ALIGN_TOP, 30, 0, TRUE}, {CBRS_ALIGN_LEFT, 26, 0, TRUE}}, {0, 0, 0, 0}, TRUE,
                   {26, 30, 300, 200}},
        LayoutCase{"right, then top beside it",
                   {{CBRS_ALIGN_RIGHT, 40, 0, TRUE}, {CBRS_ALIGN_TOP, 30, 0, TRUE}}, {0, 0, 0, 0}, TRUE,
                   {0, 30, 260, 200}},
        LayoutCase{"hidden bars take no space",
                   {{CBRS_ALIGN_TOP, 30, 0, FALSE}, {CBRS_ALIGN_BOTTOM, 20, 0, TRUE}}, {0, 0, 0, 0}, TRUE,
                   {0, 0, 300, 180}},
        LayoutCase{"a bar larger than the space takes all of it", {{CBRS_ALIGN_TOP, 250, 0, TRUE}}, {0, 0, 0, 0},
                   TRUE, {0, 200, 300, 200}},
        LayoutCase{"a given client rectangle", {{CBRS_ALIGN_TOP, 30, 0, TRUE}}, {10, 10, 210, 110}, TRUE,
                   {10, 40, 210, 110}},
        LayoutCase{"without stretching: the bars' total size",
                   {{CBRS_ALIGN_TOP, 30, 120, TRUE}, {CBRS_ALIGN_LEFT, 26, 50, TRUE}}, {0, 0, 0, 0}, FALSE,
                   {0, 0, 146, 50}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return "Case" + std::to_string(info.index); });

TEST(RepositionBarsLayoutTest, BarsMoveAndTheLeftoverGetsTheRestLessTheExtraBorders)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    CFixedBar top(CBRS_ALIGN_TOP, 30, 0);
    ASSERT_TRUE(top.CreateBar(&host, AFX_IDW_CONTROLBAR_FIRST + 1, TRUE));
    CFixedBar left(CBRS_ALIGN_LEFT, 26, 0);
    ASSERT_TRUE(left.CreateBar(&host, AFX_IDW_CONTROLBAR_FIRST + 2, TRUE));
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &host,
                              AFX_IDW_PANE_FIRST));
    CRect rectExtra(5, 6, 7, 8);
    host.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposExtra, &rectExtra);
    struct
    {
        CWnd* pWnd;
        CRect expected;
    } cases[] = {{&top, CRect(0, 0, 300, 30)}, {&left, CRect(0, 30, 26, 200)}, {&pane, CRect(31, 36, 293, 192)}};
    for (auto& c : cases)
    {
        CRect rect;
        c.pWnd->GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        EXPECT_EQ(rect, c.expected);
    }
    host.DestroyWindow();
}

/////////////////////////////////////////////////////////////////////////////
// A frame that another module (the test DLL, with its own copy of the library) makes in this program's
// dialog, whose loop is this program's.

TEST_F(FrameInDialogTest, FrameOfAnotherModuleGetsKeysCommandsAndIdleUpdates)
{
    HWND hFrame = ModuleCreateFrame(m_dlg.m_hWnd, ID_CMD_MODULE);
    ASSERT_NE(hFrame, (HWND)NULL);
    HWND hView = ::GetDlgItem(hFrame, AFX_IDW_PANE_FIRST);
    HWND hBar = ::GetDlgItem(hFrame, AFX_IDW_TOOLBAR);
    ASSERT_NE(hView, (HWND)NULL);
    ASSERT_NE(hBar, (HWND)NULL);
    EXPECT_TRUE(::SendMessage(hBar, TB_ISBUTTONENABLED, ID_CMD_MODULE, 0));

    ::PostMessage(hView, WM_KEYDOWN, 'A', 0);
    ::PostMessage(hFrame, WM_COMMAND, MAKEWPARAM(ID_CMD_MODULE, BN_CLICKED), (LPARAM)hBar);
    m_dlg.RunUntilIdle();

    ModuleFrameCounts counts = ModuleFrameCounters();
    EXPECT_EQ(counts.nPreTranslatedKeys, 1) << "the walk reaches the other module's frame";
    EXPECT_EQ(counts.nKeys, 1) << "the key reaches the other module's view";
    EXPECT_EQ(counts.nCommands, 1) << "the command reaches the other module's view";
    EXPECT_GE(counts.nIdleUpdates, 1);
    EXPECT_FALSE(::SendMessage(hBar, TB_ISBUTTONENABLED, ID_CMD_MODULE, 0)) << "its update handler disabled it";
    ::DestroyWindow(hFrame);
}

} // namespace
