// Two whiteboard windows, each with its own command channel, on the stand-in whiteboard server in this
// process: boards, drawings with every palette tool, pages, zoom, activation and closing follow on the
// other window; a window logging in later gets the same boards. The frames take the runs as the channel posts
// them, not on a timer.
#include <afxdlgs.h>

#include "CmdMgr.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "ScopedModalHook.h"
#include "WBFrameRes.h"
#include "WBProtocol.h"
#include "WBServer.h"
#include "WBView.h"
#include "WBViewManView.h"

namespace
{
const DWORD kMeeting = 36;
} // namespace

class FramePairTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_server.Start(0));
        m_server.SetLog(NULL);
        m_pA = m_pFrame;
        m_pB = MakeFrame(CRect(490, 0, 970, 560));
        ASSERT_TRUE(m_pB != NULL);
        Connect(m_pA, m_cmd[0], 1);
        Connect(m_pB, m_cmd[1], 2);
        ASSERT_TRUE(PumpUntil([&] { return m_pA->IsLoggedIn() && m_pB->IsLoggedIn(); }, 10000));
    }

    void TearDown() override
    {
        for (CCmdMgr& cmd : m_cmd)
        {
            cmd.Logout();
            cmd.SetFrame(NULL);
        }
        for (HWND hWnd : m_frames)
        {
            CWBFrame* pFrame = (CWBFrame*)CWnd::FromHandlePermanent(hWnd);
            if (pFrame != NULL)
                pFrame->SetCmdMgr(NULL);
        }
        FrameTest::TearDown();
        m_server.Stop();
    }

    void Connect(CTestFrame* pFrame, CCmdMgr& cmd, DWORD dwUser)
    {
        pFrame->SetMeetingId(kMeeting);
        // Without the slow timer that catches a lost message: every run, the login's marker too, is taken
        // on the message the channel posts when it queues it.
        pFrame->KillTimer(CWBFrame::TIMER_RECORDS);
        pFrame->SetCmdMgr(&cmd);
        cmd.SetFrame(pFrame);
        ASSERT_TRUE(cmd.Connect("127.0.0.1", m_server.GetPort()));
        cmd.SetLoginInfo(kMeeting, dwUser, 0);
    }

    // The same boards, in the same order, with the same objects on every page, the same active board.
    static bool SameBoards(CWBFrame* pA, CWBFrame* pB)
    {
        if (TabIds(pA) != TabIds(pB))
            return false;
        for (DWORD dwViewId : TabIds(pA))
        {
            CWBView* pViewA = pA->GetHolder()->FindView(dwViewId);
            CWBView* pViewB = pB->GetHolder()->FindView(dwViewId);
            if (pViewA == NULL || pViewB == NULL || pViewA->GetCurPage() != pViewB->GetCurPage())
                return false;
            for (int nPage = 0; nPage < pViewA->GetPageCount(); nPage++)
                if (Objects(pViewA, nPage) != Objects(pViewB, nPage))
                    return false;
        }
        CWBView* pActiveA = pA->GetActiveBoard();
        CWBView* pActiveB = pB->GetActiveBoard();
        return (pActiveA == NULL) == (pActiveB == NULL) &&
               (pActiveA == NULL || pActiveA->GetViewId() == pActiveB->GetViewId());
    }

    bool WaitSame(CWBFrame* pA, CWBFrame* pB) { return PumpUntil([&] { return SameBoards(pA, pB); }, 10000); }

    void Tool(CWBFrame* pFrame, UINT nCommand) { Click(pFrame->GetPalette().ButtonOf(nCommand)->GetSafeHwnd()); }

    // Picks a list entry as the user's selection does: the list's selection, then its notification.
    static void PickFromList(CDlgWBToolBar& bar, CComboBox& list, int nIndex)
    {
        list.SetCurSel(nIndex);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELENDOK), (LPARAM)list.GetSafeHwnd());
        DrainMessages();
    }

    CWBServer m_server;
    CCmdMgr m_cmd[3];
    CTestFrame* m_pA = NULL;
    CTestFrame* m_pB = NULL;
};

TEST_F(FramePairTest, TheOtherWindowFollowsEveryStep)
{
    // Boards made on A appear on B.
    Click(m_pA->GetToolBar().m_btnNew.GetSafeHwnd());
    Click(m_pA->GetToolBar().m_btnNew.GetSafeHwnd());
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    ASSERT_EQ(TabIds(m_pB).size(), 2u);
    EXPECT_EQ(m_pB->GetTabBar().GetTabs()[0]->m_strTitle, m_pA->GetTabBar().GetTabs()[0]->m_strTitle);

    // Every palette tool on A.
    CWBView* pA = m_pA->GetActiveBoard();
    const struct
    {
        UINT nCommand;
        POINT a, b;
    } strokes[] = {
        {32806, {20, 20}, {80, 60}},    {32780, {100, 20}, {180, 60}},  {32794, {200, 20}, {280, 60}},
        {32795, {20, 90}, {80, 140}},   {32797, {100, 90}, {160, 140}}, {32798, {180, 90}, {240, 140}},
        {32799, {260, 90}, {320, 140}}, {32800, {20, 170}, {80, 220}},  {32801, {100, 170}, {160, 220}},
    };
    for (const auto& s : strokes)
    {
        Tool(m_pA, s.nCommand);
        Drag(pA, s.a, s.b);
    }
    Tool(m_pA, 32793); // the pointer icon
    ClickAt(pA->GetSafeHwnd(), POINT{250, 200});
    Tool(m_pA, 32807); // text
    ClickAt(pA->GetSafeHwnd(), POINT{30, 260});
    for (const char* p = "Board"; *p; p++)
        pA->GetTextEdit().SendMessage(WM_CHAR, (BYTE)*p, 0);
    Tool(m_pA, 32779); // select the pen stroke and move it
    ClickAt(pA->GetSafeHwnd(), POINT{50, 40});
    Drag(pA, POINT{50, 40}, POINT{60, 300});
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    size_t nDrawn = Objects(pA).size();
    EXPECT_GE(nDrawn, 11u);
    Tool(m_pA, 32775); // the eraser takes the line
    Drag(pA, POINT{95, 15}, POINT{185, 65});
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    EXPECT_LT(Objects(pA).size(), nDrawn);
    // B shows what A shows.
    CWBView* pB = m_pB->GetActiveBoard();
    pA->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pB->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    DrainMessages();
    std::vector<COLORREF> pixelsA = CaptureClient(pA->GetSafeHwnd());
    ASSERT_FALSE(pixelsA.empty());
    EXPECT_TRUE(pixelsA == CaptureClient(pB->GetSafeHwnd()));

    // Pages.
    Click(m_pA->GetToolBar().m_btnNext.GetSafeHwnd());
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    EXPECT_EQ(pB->GetCurPage(), 1);
    EXPECT_EQ(m_pB->GetToolBar().m_cbPage.GetCurSel(), 1);
    PickFromList(m_pA->GetToolBar(), m_pA->GetToolBar().m_cbPage, 3);
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    EXPECT_EQ(pB->GetCurPage(), 3);

    // Zoom: 100 % on A.
    PickFromList(m_pA->GetToolBar(), m_pA->GetToolBar().m_cbZoom, 4);
    EXPECT_EQ(m_pA->GetSettings().nZoom, 100);
    ASSERT_TRUE(PumpUntil([&] { return m_pB->GetSettings().nZoom == 100; }, 10000));
    EXPECT_EQ(m_pB->GetToolBar().m_cbZoom.GetCurSel(), 4);
    EXPECT_EQ(pB->GetZoomNum(), 100);

    // Activation: the user clicks the first tab.
    DWORD dwFirst = TabIds(m_pA)[0];
    Click(m_pA->GetTabBar().GetTabs()[0]->GetSafeHwnd());
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    EXPECT_EQ(m_pB->GetActiveBoard()->GetViewId(), dwFirst);

    // Closing with the tab bar's close button, after the confirmation.
    ScopedModalHook hook([](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        *pnResult = IDOK;
        return pRequest->nStage == afxModalBefore;
    });
    Click(m_pA->GetTabBar().m_btnClose.GetSafeHwnd());
    EXPECT_EQ(TabIds(m_pA).size(), 1u);
    ASSERT_TRUE(WaitSame(m_pA, m_pB));
    EXPECT_NE(TabIds(m_pB)[0], dwFirst);
}

TEST_F(FramePairTest, AWindowLoggingInLaterGetsTheSameBoards)
{
    Click(m_pA->GetToolBar().m_btnNew.GetSafeHwnd());
    CWBView* pA = m_pA->GetActiveBoard();
    ASSERT_TRUE(pA != NULL);
    Tool(m_pA, 32795);
    Drag(pA, POINT{30, 30}, POINT{130, 90});
    Click(m_pA->GetToolBar().m_btnNew.GetSafeHwnd());
    Tool(m_pA, 32800);
    Drag(m_pA->GetActiveBoard(), POINT{40, 40}, POINT{140, 120});
    ASSERT_TRUE(WaitSame(m_pA, m_pB));

    CTestFrame* pC = MakeFrame(CRect(0, 570, 480, 690));
    ASSERT_TRUE(pC != NULL);
    Connect(pC, m_cmd[2], 3);
    ASSERT_TRUE(PumpUntil([&] { return pC->IsLoggedIn(); }, 10000));
    EXPECT_TRUE(WaitSame(m_pA, pC));
    EXPECT_EQ(TabIds(pC).size(), 2u);
    // The late window's own login cleared nothing of what its history rebuilt.
    PumpFor(200);
    EXPECT_TRUE(SameBoards(m_pA, pC));
}
