// The full-screen bar and the tip popup as real windows: the bar's place, buttons, docking and slide-up, and
// what it asks of the main window; the tip's widths on its timers, new texts while it grows, waits and
// shrinks, and what it shows after growing and after a new text.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>
#include <vector>

#include "DlgFullScreenBar.h"
#include "DlgTipPopup.h"
#include "EnglishTexts.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "SharedTopWindow.h"
#include "SkinConfig.h"
#include "TipNotifier.h"

namespace
{
// A main window stand-in that records what the bar asks of it.
class BarHost : public IFullScreenBarHost
{
public:
    CWnd* GetBarMainWindow() override { return m_pMain; }
    BOOL MayLeaveFullScreen() override { return m_bMayLeave; }
    void LeaveFullScreen() override { m_nLeaves++; }

    CWnd* m_pMain = nullptr;
    BOOL m_bMayLeave = TRUE;
    int m_nLeaves = 0;
};

// A top-level window that counts the minimise and close requests it gets.
class MainStandIn : public CWnd
{
public:
    BOOL CreateMain()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "MainStandIn", WS_POPUP, 0, 0, 200, 100, NULL, NULL);
    }
    int m_nMinimise = 0;
    int m_nClose = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE)
        {
            m_nMinimise++;
            return 0;
        }
        if (message == WM_CLOSE)
        {
            m_nClose++;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FullScreenBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        // The cursor away from the bar: resting on it keeps the bar out.
        SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(m_main.CreateMain());
        m_host.m_pMain = &m_main;
        ASSERT_TRUE(m_bar.Create(&m_host));
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_main.DestroyWindow();
    }
    CRect BarRect()
    {
        CRect rc;
        m_bar.GetWindowRect(&rc);
        return rc;
    }
    CRect ChildRect(int nID)
    {
        CRect rc;
        m_bar.GetDlgItem(nID)->GetWindowRect(&rc);
        m_bar.ScreenToClient(&rc);
        return rc;
    }
    void Click(int nID) { m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    BarHost m_host;
    MainStandIn m_main;
    CDlgFullScreenBar m_bar;
};

TEST_F(FullScreenBarTest, ShowsAtTheTopCentreWithItsButtonsTextsAndColours)
{
    m_bar.ShowBar();
    // Its retract a second later is another test's: a slow pump must not see the bar slide.
    m_bar.KillTimer(CDlgFullScreenBar::TIMER_RETRACT);
    PumpFor(100);
    const CRect rc = BarRect();
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 280) / 2, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(280, rc.Width());
    EXPECT_EQ(30, rc.Height());
    EXPECT_TRUE(m_bar.IsWindowVisible());
    EXPECT_TRUE(m_bar.IsExtended());

    struct
    {
        int nID;
        RECT rc;
    } const places[] = {{1108, {6, 6, 24, 24}}, {1218, {160, 6, 208, 24}}, {1219, {210, 6, 268, 24}}};
    for (const auto& p : places)
    {
        const CRect rc = ChildRect(p.nID);
        EXPECT_TRUE(EqualRect(&p.rc, &rc)) << p.nID << " at " << rc.left << "," << rc.top << "," << rc.right << ","
                                           << rc.bottom;
    }

    char sz[64] = {0};
    m_bar.GetDlgItemText(1218, sz, sizeof(sz));
    EXPECT_EQ(Lang("IDS_MIN"), sz);
    m_bar.GetDlgItemText(1219, sz, sizeof(sz));
    EXPECT_EQ(Lang("IDS_MENU_VIDEO_NOT_FULL"), sz);
    EXPECT_NE("Not found", Lang("IDS_MENU_VIDEO_NOT_FULL"));

    // The body between the buttons and the outline.
    EXPECT_EQ(RGB(228, 242, 245), ScreenPixel(m_bar.GetSafeHwnd(), 100, 15));
    EXPECT_EQ(RGB(126, 219, 252), ScreenPixel(m_bar.GetSafeHwnd(), 100, 0));
}

TEST_F(FullScreenBarTest, TheLeaveButtonFollowsWhetherTheUserMayOperate)
{
    for (BOOL bMay : {TRUE, FALSE})
    {
        m_host.m_bMayLeave = bMay;
        m_bar.ShowBar();
        EXPECT_EQ(bMay, m_bar.GetDlgItem(1219)->IsWindowEnabled()) << bMay;
    }
}

TEST_F(FullScreenBarTest, AMinimisedMainWindowHidesTheBar)
{
    m_main.ShowWindow(SW_SHOWMINNOACTIVE);
    m_bar.ShowBar();
    EXPECT_FALSE(m_bar.IsWindowVisible());
}

TEST_F(FullScreenBarTest, UndockedItSlidesUpASecondAfterShowingLeavingFourPixels)
{
    m_bar.ShowBar();
    ASSERT_TRUE(PumpUntil([&] { return !m_bar.IsExtended() && !m_bar.IsSliding(); }, 5000));
    PumpFor(50);
    EXPECT_EQ(-26, BarRect().top);
    EXPECT_EQ(4, BarRect().bottom);
}

TEST_F(FullScreenBarTest, TheMouseOnItsVisibleEdgeBringsItBackDown)
{
    m_bar.ShowBar();
    ASSERT_TRUE(PumpUntil([&] { return !m_bar.IsExtended() && !m_bar.IsSliding(); }, 5000));
    PumpFor(50);
    const CRect rc = BarRect();
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = (LONG)(((rc.left + 140) * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = (LONG)((2 * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
    ASSERT_TRUE(PumpUntil([&] { return m_bar.IsExtended() != FALSE; }, 3000));
    EXPECT_EQ(0, BarRect().top);
}

TEST_F(FullScreenBarTest, DockedItStaysAndUndockingRetractsIt)
{
    m_bar.ShowBar();
    Click(1108);
    EXPECT_TRUE(m_bar.IsDocked());
    PumpFor(1500);
    EXPECT_EQ(0, BarRect().top);
    EXPECT_TRUE(m_bar.IsExtended());

    Click(1108);
    EXPECT_FALSE(m_bar.IsDocked());
    ASSERT_TRUE(PumpUntil([&] { return !m_bar.IsExtended() && !m_bar.IsSliding(); }, 5000));
    PumpFor(50);
    EXPECT_EQ(-26, BarRect().top);
}

TEST_F(FullScreenBarTest, DockingDuringTheSlideUpLeavesItDockedAndOut)
{
    // The slide's moves that are still on their way when the dock is taken must not carry the bar up after it.
    for (DWORD dwHeldMs : {DWORD(0), DWORD(CDlgFullScreenBar::STEP_MS * 2), DWORD(CDlgFullScreenBar::STEP_MS * 5)})
    {
        m_bar.ShowBar();
        ASSERT_TRUE(PumpUntil([&] { return m_bar.IsSliding(); }, 5000)) << dwHeldMs;
        Sleep(dwHeldMs); // the slide goes on while the bar's thread does not look at its messages
        Click(1108);
        EXPECT_TRUE(m_bar.IsDocked()) << dwHeldMs;
        PumpFor(300);
        EXPECT_EQ(0, BarRect().top) << "held " << dwHeldMs << " ms";
        EXPECT_TRUE(m_bar.IsExtended()) << dwHeldMs;
        Click(1108);
        ASSERT_TRUE(PumpUntil([&] { return !m_bar.IsExtended() && !m_bar.IsSliding(); }, 5000)) << dwHeldMs;
    }
}

TEST_F(FullScreenBarTest, ShowingItDuringTheSlideUpLeavesItOutAndItRetractsAgainLater)
{
    // A new showing as the slide starts (its worker may not have begun) and after some of its steps: neither
    // the slide's moves on their way nor its end may take the bar up or mark it retracted while it is out.
    for (DWORD dwHeldMs : {DWORD(0), DWORD(CDlgFullScreenBar::STEP_MS * 2), DWORD(CDlgFullScreenBar::STEP_MS * 5)})
    {
        m_bar.ShowBar();
        ASSERT_TRUE(PumpUntil([&] { return m_bar.IsSliding(); }, 5000)) << dwHeldMs;
        Sleep(dwHeldMs); // the slide goes on while the bar's thread does not look at its messages
        m_bar.ShowBar();
        // The new showing's retract is left to the test, so that nothing but the old slide moves the bar.
        m_bar.KillTimer(CDlgFullScreenBar::TIMER_RETRACT);
        while (m_bar.IsSliding())
            Sleep(1);
        PumpFor(100);
        EXPECT_EQ(0, BarRect().top) << "held " << dwHeldMs << " ms";
        EXPECT_TRUE(m_bar.IsExtended()) << "held " << dwHeldMs << " ms";

        m_bar.SendMessage(WM_TIMER, CDlgFullScreenBar::TIMER_RETRACT, 0);
        ASSERT_TRUE(PumpUntil([&] { return !m_bar.IsExtended() && !m_bar.IsSliding(); }, 5000)) << dwHeldMs;
        PumpFor(50);
        EXPECT_EQ(-26, BarRect().top) << "held " << dwHeldMs << " ms";
    }
}

TEST_F(FullScreenBarTest, ButtonsAskTheMainWindowAndKeysDoNotCloseTheBar)
{
    m_bar.ShowBar();
    Click(1219);
    EXPECT_EQ(1, m_host.m_nLeaves);
    EXPECT_FALSE(m_bar.IsWindowVisible());

    m_bar.ShowBar();
    Click(1218);
    EXPECT_EQ(1, m_main.m_nMinimise);
    EXPECT_FALSE(m_bar.IsWindowVisible());

    Click(1023);
    EXPECT_EQ(1, m_main.m_nClose);

    m_bar.ShowBar();
    for (WPARAM key : {(WPARAM)VK_ESCAPE, (WPARAM)VK_RETURN})
    {
        MSG msg = {m_bar.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        EXPECT_TRUE(m_bar.PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(m_bar.IsWindowVisible());
}

TEST_F(FullScreenBarTest, DestroyingWhileSlidingWaitsForTheSlide)
{
    m_bar.ShowBar();
    ASSERT_TRUE(PumpUntil([&] { return m_bar.IsSliding(); }, 5000));
    m_bar.DestroyWindow();
    EXPECT_FALSE(m_bar.IsSliding());
}

class TipPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), "TipOwner", WS_POPUP | WS_VISIBLE, 100, 100, 600,
                                     400, NULL, NULL));
        m_tips.SetOwnerWindow(&m_owner);
    }
    void TearDown() override
    {
        m_tips.CloseTip(NULL);
        m_owner.DestroyWindow();
    }
    int Width()
    {
        CRect rc;
        m_tips.GetOpenTip()->GetWindowRect(&rc);
        return rc.Width();
    }
    // Fires the timer that runs now (grow, wait or shrink) once and returns the width after it.
    int Fire(UINT_PTR nTimer)
    {
        m_tips.GetOpenTip()->Step(nTimer);
        return m_tips.GetOpenTip() != nullptr ? Width() : -1;
    }
    std::string Label()
    {
        char sz[128] = {0};
        m_tips.GetOpenTip()->GetDlgItemText(CDlgTipPopup::IDC_LABEL, sz, sizeof(sz));
        return sz;
    }

    CWnd m_owner;
    CTipNotifier m_tips;
};

TEST_F(TipPopupTest, GrowsWaitsShrinksAndCloses)
{
    m_tips.ShowTip("first");
    CDlgTipPopup* pTip = m_tips.GetOpenTip();
    ASSERT_NE(nullptr, pTip);
    pTip->KillTimer(CDlgTipPopup::TIMER_GROW);
    CRect rc, rcOwner;
    pTip->GetWindowRect(&rc);
    m_owner.GetWindowRect(&rcOwner);
    EXPECT_EQ(rcOwner.left, rc.left);
    EXPECT_EQ(rcOwner.bottom - 138, rc.top);
    EXPECT_EQ(70, rc.Height());
    EXPECT_EQ("first", Label());

    std::vector<int> widths;
    for (int i = 0; i < 4; i++)
        widths.push_back(Fire(CDlgTipPopup::TIMER_GROW));
    EXPECT_EQ((std::vector<int>{60, 120, 180, 205}), widths);
    Fire(CDlgTipPopup::TIMER_GROW);
    EXPECT_EQ(CDlgTipPopup::PHASE_WAITING, pTip->GetPhase());
    Fire(CDlgTipPopup::TIMER_WAIT);
    widths.clear();
    for (int i = 0; i < 4; i++)
        widths.push_back(Fire(CDlgTipPopup::TIMER_SHRINK));
    EXPECT_EQ((std::vector<int>{145, 85, 25, 0}), widths);
    Fire(CDlgTipPopup::TIMER_SHRINK);
    EXPECT_EQ(nullptr, m_tips.GetOpenTip());
}

TEST_F(TipPopupTest, ANewTextWhileWaitingShrinksAtOnceAndRegrowsWithIt)
{
    m_tips.ShowTip("first");
    m_tips.GetOpenTip()->KillTimer(CDlgTipPopup::TIMER_GROW);
    while (m_tips.GetOpenTip()->GetPhase() != CDlgTipPopup::PHASE_WAITING)
        Fire(CDlgTipPopup::TIMER_GROW);
    m_tips.GetOpenTip()->KillTimer(CDlgTipPopup::TIMER_WAIT);
    m_tips.ShowTip("second");
    m_tips.GetOpenTip()->KillTimer(CDlgTipPopup::TIMER_SHRINK);
    EXPECT_EQ("second", Label());
    while (Width() > 0)
        Fire(CDlgTipPopup::TIMER_SHRINK);
    Fire(CDlgTipPopup::TIMER_SHRINK);
    ASSERT_NE(nullptr, m_tips.GetOpenTip()) << "the popup stays for the new text";
    m_tips.GetOpenTip()->KillTimer(CDlgTipPopup::TIMER_GROW);
    EXPECT_EQ(60, Fire(CDlgTipPopup::TIMER_GROW));
    EXPECT_EQ("second", Label());
}

TEST_F(TipPopupTest, ANewTextWhileGrowingOnlyReplacesItAndEmptyTextsOpenNothing)
{
    m_tips.ShowTip("");
    m_tips.ShowTip(nullptr);
    EXPECT_EQ(nullptr, m_tips.GetOpenTip());

    m_tips.ShowTip("first");
    m_tips.GetOpenTip()->KillTimer(CDlgTipPopup::TIMER_GROW);
    Fire(CDlgTipPopup::TIMER_GROW);
    m_tips.ShowTip("second");
    EXPECT_EQ(CDlgTipPopup::PHASE_GROWING, m_tips.GetOpenTip()->GetPhase());
    EXPECT_EQ(120, Fire(CDlgTipPopup::TIMER_GROW));
    EXPECT_EQ("second", Label());
}

// What the popup shows now, row by row, and the same after a full repaint of the popup and its label: a
// popup that draws cleanly shows nothing a full repaint would not.
std::vector<COLORREF> Shown(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetClientRect(&rc);
    CClientDC dc(pWnd);
    std::vector<COLORREF> px;
    for (int y = 0; y < rc.bottom; y++)
        for (int x = 0; x < rc.right; x++)
            px.push_back(dc.GetPixel(x, y));
    return px;
}
std::vector<COLORREF> ShownAfterFullRepaint(CWnd* pWnd)
{
    pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    return Shown(pWnd);
}

// Dark pixels (the label's black text) of the popup's client area in the rectangle.
int Ink(CWnd* pWnd, const CRect& rc)
{
    CClientDC dc(pWnd);
    int nInk = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
        {
            COLORREF cr = dc.GetPixel(x, y);
            nInk += GetRValue(cr) < 96 && GetGValue(cr) < 96 && GetBValue(cr) < 96;
        }
    return nInk;
}

// The popup on the program's skin: its background picture is stretched over the whole popup.
class TipPopupSkinTest : public TipPopupTest
{
protected:
    static void SetUpTestSuite()
    {
        InitAppPaths();
        LoadSkin();
    }
    static void TearDownTestSuite() { FreeSkinModule(); }
};

TEST_F(TipPopupSkinTest, GrowingLeavesNoEdgeOfAnEarlierWidthAndNoCutText)
{
    m_tips.ShowTip("Presenter rights given to you");
    CDlgTipPopup* pTip = m_tips.GetOpenTip();
    ASSERT_NE(nullptr, pTip);
    pTip->KillTimer(CDlgTipPopup::TIMER_GROW);
    PumpFor(100);
    while (pTip->GetPhase() == CDlgTipPopup::PHASE_GROWING)
    {
        Fire(CDlgTipPopup::TIMER_GROW);
        PumpFor(100);
    }
    pTip->KillTimer(CDlgTipPopup::TIMER_WAIT);
    ASSERT_EQ(CDlgTipPopup::FULL_CX, Width());
    std::vector<COLORREF> grown = Shown(pTip);
    EXPECT_TRUE(grown == ShownAfterFullRepaint(pTip)) << "the grown popup shows what a full repaint shows";
}

TEST_F(TipPopupSkinTest, ANewTextLeavesNothingOfTheOldOne)
{
    // The new text arrives after this many grow steps: while growing (60, 120, 180 pixels) or waiting.
    for (int nSteps : {1, 2, 3, 5})
    {
        SCOPED_TRACE(nSteps);
        m_tips.ShowTip("WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW");
        CDlgTipPopup* pTip = m_tips.GetOpenTip();
        ASSERT_NE(nullptr, pTip);
        pTip->KillTimer(CDlgTipPopup::TIMER_GROW);
        for (int i = 0; i < nSteps; i++)
        {
            Fire(CDlgTipPopup::TIMER_GROW);
            PumpFor(50);
        }
        pTip->KillTimer(CDlgTipPopup::TIMER_WAIT);
        pTip->SetText("W");
        pTip->KillTimer(CDlgTipPopup::TIMER_SHRINK);
        PumpFor(50);
        // Then on to full width again (a popup that waited shrinks away first and regrows).
        while (pTip->GetPhase() != CDlgTipPopup::PHASE_WAITING)
        {
            const int nPhase = pTip->GetPhase();
            Fire(nPhase == CDlgTipPopup::PHASE_SHRINKING ? CDlgTipPopup::TIMER_SHRINK : CDlgTipPopup::TIMER_GROW);
            pTip->KillTimer(CDlgTipPopup::TIMER_GROW);
            pTip->KillTimer(CDlgTipPopup::TIMER_WAIT);
            PumpFor(50);
        }
        PumpFor(100);
        // The short text stays on the first line, at the middle.
        CRect rcLabel;
        pTip->GetDlgItem(CDlgTipPopup::IDC_LABEL)->GetWindowRect(&rcLabel);
        pTip->ScreenToClient(&rcLabel);
        EXPECT_GT(Ink(pTip, rcLabel), 0) << "the new text is shown";
        EXPECT_EQ(0, Ink(pTip, CRect(rcLabel.left, rcLabel.top + 20, rcLabel.right, rcLabel.bottom)))
            << "the old text stays under the new one";
        EXPECT_EQ(0, Ink(pTip, CRect(rcLabel.left, rcLabel.top, rcLabel.CenterPoint().x - 15, rcLabel.bottom)))
            << "the old text stays beside the new one";
        m_tips.CloseTip(NULL);
    }
}

TEST_F(TipPopupSkinTest, ANewTextIsClearedUnderTheLabelWhereThePopupsPaintLeavesTheLabelOut)
{
    m_tips.ShowTip("WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW");
    CDlgTipPopup* pTip = m_tips.GetOpenTip();
    ASSERT_NE(nullptr, pTip);
    pTip->KillTimer(CDlgTipPopup::TIMER_GROW);
    while (pTip->GetPhase() == CDlgTipPopup::PHASE_GROWING)
        Fire(CDlgTipPopup::TIMER_GROW);
    pTip->KillTimer(CDlgTipPopup::TIMER_WAIT);
    PumpFor(100);
    CRect rcLabel;
    pTip->GetDlgItem(CDlgTipPopup::IDC_LABEL)->GetWindowRect(&rcLabel);
    pTip->ScreenToClient(&rcLabel);
    const CRect rcLower(rcLabel.left, rcLabel.top + 20, rcLabel.right, rcLabel.bottom);
    ASSERT_GT(Ink(pTip, rcLower), 0) << "the wrapped long text reaches the lower lines";

    // Under Wine a parent's paint leaves its children out in some cases: here the popup's paint never reaches
    // under the label, so only the label's erase of the popup under it can clear the old text.
    pTip->ModifyStyle(0, WS_CLIPCHILDREN);
    pTip->SetText("W");
    pTip->KillTimer(CDlgTipPopup::TIMER_SHRINK);
    PumpFor(100);
    EXPECT_GT(Ink(pTip, rcLabel), 0) << "the new text is shown";
    EXPECT_EQ(0, Ink(pTip, rcLower)) << "the old text stays under the new one";
}

TEST(TipNotifierTest, ALongMeetingsTipsAreNotKept)
{
    // Tens of thousands of tips: the notifier keeps no text once it is shown.
    auto committed = [] {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof(counters);
        return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.PagefileUsage : 0;
    };
    CTipNotifier notifier;
    std::string strText(8192, 't');
    const SIZE_T nBefore = committed();
    ASSERT_NE(0u, nBefore);
    for (int i = 0; i < 20000; i++)
    {
        strText[i % strText.size()] = (char)('a' + i % 26);
        notifier.ShowTip(strText.c_str());
    }
    const SIZE_T nAfter = committed();
    EXPECT_LT(nAfter, nBefore + 32 * 1024 * 1024) << "160 MB of texts shown";
}

TEST_F(TipPopupTest, OnItsOwnTimersItRunsToTheEndAndCloses)
{
    m_tips.ShowTip("timed");
    ASSERT_NE(nullptr, m_tips.GetOpenTip());
    EXPECT_TRUE(PumpUntil([&] { return m_tips.GetOpenTip() == nullptr; }, 8000));
}
} // namespace
