// The conference info bar on a real window under a test clock: the meeting clock, the recording dots, the
// places of its parts at two widths, the keys it swallows and the window drag it starts.
#include <gtest/gtest.h>

#include <vector>

#include "DlgConfInfoBar.h"
#include "EnglishTexts.h"
#include "HostWnd.h"
#include "MessagePump.h"
#include "TickSource.h"

namespace
{
DWORD g_dwNow = 0;
DWORD TestTick() { return g_dwNow; }

CString TextOf(CWnd& wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return str;
}

class InfoBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        g_dwNow = 5000000;
        m_pfnOld = BaseSetTickSource(TestTick);
        ASSERT_TRUE(m_host.CreateHost(1000, 40));
        ASSERT_TRUE(m_bar.CreateShell(&m_host, TRUE, 1000, 26));
        m_bar.ShowWindow(SW_SHOW);
        m_bar.SetConfName("Board room");
        m_bar.SetMemberCount(3);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_host.DestroyWindow();
        BaseSetTickSource(m_pfnOld);
    }
    // The clock shown after the given time since the bar was made.
    CString ClockAfter(DWORD dwElapsed)
    {
        g_dwNow = 5000000 + dwElapsed;
        m_bar.OnClockTick();
        return m_bar.m_strClock;
    }

    BaseTickFn m_pfnOld = nullptr;
    CHostWnd m_host;
    CDlgConfInfoBar m_bar{nullptr};
};
} // namespace

TEST_F(InfoBarTest, TheInfoLineNamesTheRoomItsParticipantsAndTheMeetingTime)
{
    EXPECT_STREQ("Meeting: Board room (3 participants, meeting time 00:00)", TextOf(m_bar.m_lblInfo));
    EXPECT_STREQ((Lang("IDS_HOTLINE") + CDlgConfInfoBar::kSupportNumber).c_str(), TextOf(m_bar.m_lblSupport));
    // A name that looks like a format is shown as it is.
    m_bar.SetConfName("100%s %d");
    EXPECT_STREQ("Meeting: 100%s %d (3 participants, meeting time 00:00)", TextOf(m_bar.m_lblInfo));
}

TEST_F(InfoBarTest, TheClockCountsHoursAndMinutesAndChangesOnlyWithTheMinute)
{
    const struct
    {
        DWORD dwElapsed;
        const char* pszClock;
    } cases[] = {
        {59999, "00:00"},          {60000, "00:01"},          {3599999, "00:59"},         {3600000, "01:00"},
        {3610000, "01:00"},        {25 * 3600000u + 60000, "25:01"}, {100 * 3600000u, "100:00"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.pszClock, ClockAfter(c.dwElapsed)) << c.dwElapsed;
    EXPECT_NE(-1, TextOf(m_bar.m_lblInfo).Find("meeting time 100:00"));
}

TEST_F(InfoBarTest, RecordingShowsOneTwoThreeDotsAndStoppingEmptiesTheStatus)
{
    // Stopping while idle empties it too.
    m_bar.m_lblStatus.SetWindowText("stale");
    m_bar.SetRecording(FALSE);
    EXPECT_STREQ("", TextOf(m_bar.m_lblStatus));

    m_bar.SetRecording(TRUE);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; i++)
    {
        m_bar.OnDotsTick();
        shown.push_back((LPCSTR)TextOf(m_bar.m_lblStatus));
    }
    EXPECT_EQ(std::vector<std::string>({"Recording.", "Recording..", "Recording...", "Recording.", "Recording.."}),
              shown);
    // The timer drives it as well.
    EXPECT_TRUE(PumpUntil([&] { return TextOf(m_bar.m_lblStatus) != "Recording.."; }));
    m_bar.SetRecording(FALSE);
    EXPECT_STREQ("", TextOf(m_bar.m_lblStatus));
    PumpFor(1500);
    EXPECT_STREQ("", TextOf(m_bar.m_lblStatus));
}

TEST_F(InfoBarTest, ThePartsSitAtTheirPlacesForEachWidthAndTheMarqueeRestarts)
{
    m_bar.SetMarquee("Welcome to the board meeting");
    for (int cx : {1000, 1400})
    {
        m_bar.MoveWindow(0, 0, cx, 26);
        const struct
        {
            CWnd* pWnd;
            CRect rc;
        } places[] = {
            {&m_bar.m_lblInfo, CRect(10, 7, 235, 34)},
            {&m_bar.m_lblSupport, CRect(cx - 150, 7, cx + 10, 34)},
            {&m_bar.m_lblStatus, CRect(cx - 250, 7, cx - 150, 34)},
            {&m_bar.m_notice, CRect(260, 5, cx - 350, 25)},
        };
        for (const auto& p : places)
        {
            CRect rc;
            p.pWnd->GetWindowRect(&rc);
            m_bar.ScreenToClient(&rc);
            EXPECT_EQ(p.rc, rc) << cx << " control " << p.pWnd->GetDlgCtrlID();
        }
        // The scroll starts again from the right edge of the new width.
        CRect rcNotice;
        m_bar.m_notice.GetClientRect(&rcNotice);
        EXPECT_GE(m_bar.m_notice.m_marquee.m_rcText.left, rcNotice.right - 2) << cx;
        EXPECT_STREQ("Welcome to the board meeting", m_bar.m_strMarquee);
    }
    m_bar.SetMarquee("");
    EXPECT_FALSE(m_bar.m_bMarquee);
    EXPECT_TRUE(m_bar.m_strMarquee.IsEmpty());
}

TEST_F(InfoBarTest, EnterAndEscapeDoNotEndTheBar)
{
    for (WPARAM vk : {VK_RETURN, VK_ESCAPE})
    {
        MSG msg = {m_bar.GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_TRUE(m_bar.PreTranslateMessage(&msg));
        PumpFor(50);
        EXPECT_TRUE(m_bar.IsWindowVisible());
    }
}

// A press drags the main window (a caption press posted to it) unless the window fills the work area.
TEST_F(InfoBarTest, APressDragsTheMainWindowUnlessItFillsTheWorkArea)
{
    for (bool bFills : {false, true})
    {
        m_bar.m_fnMainFillsWorkArea = [&] { return bFills; };
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 10));
        MSG msg;
        const BOOL bPosted = ::PeekMessage(&msg, m_host.GetSafeHwnd(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE);
        EXPECT_EQ(!bFills, bPosted != FALSE) << bFills;
        if (bPosted)
        {
            EXPECT_EQ((WPARAM)HTCAPTION, msg.wParam);
            CPoint pt(600, 10);
            m_bar.ClientToScreen(&pt);
            EXPECT_EQ(MAKELPARAM(pt.x, pt.y), msg.lParam);
        }
    }
}

// The labels paint themselves: a repaint of the bar and its children (a layout, a window shown again) leaves
// the info line drawn, not just the bar's background over it.
TEST_F(InfoBarTest, TheInfoLineStaysDrawnWhenTheBarIsRepainted)
{
    PumpFor(200);
    auto darkPixels = [&]() {
        CClientDC dc(&m_bar);
        int nDark = 0;
        for (int y = 7; y < 26; y++)
            for (int x = 10; x < 235; x++)
            {
                const COLORREF cr = dc.GetPixel(x, y);
                nDark += GetRValue(cr) < 80 && GetGValue(cr) < 80 && GetBValue(cr) < 80;
            }
        return nDark;
    };
    ASSERT_GT(darkPixels(), 20) << "the info line is drawn";
    m_host.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(200);
    EXPECT_GT(darkPixels(), 20) << "the info line is still drawn after the repaint";
    m_bar.MoveWindow(0, 10, 990, 26, TRUE);
    PumpFor(200);
    EXPECT_GT(darkPixels(), 20) << "the info line is still drawn after a move";
    m_bar.ShowWindow(SW_HIDE);
    PumpFor(100);
    m_bar.ShowWindow(SW_SHOW);
    PumpFor(200);
    EXPECT_GT(darkPixels(), 20) << "the info line is still drawn when the bar is shown again";
    m_host.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    PumpFor(200);
    EXPECT_GT(darkPixels(), 20) << "the info line is still drawn after a later repaint";
}

// The marquee draws white text straight onto the bar: each step the bar must paint its background again under
// the text's last place, or the text leaves a white trail; cleared, nothing white may stay.
TEST_F(InfoBarTest, TheMarqueeLeavesNoTrailAndClearingItRemovesTheText)
{
    PumpFor(100);
    CScrollNoticeWnd& notice = m_bar.m_notice;
    CRect rcNotice;
    notice.GetClientRect(&rcNotice);
    // Columns of the notice area holding white pixels that were not white before the marquee started.
    std::vector<bool> before(rcNotice.right, false);
    auto whiteColumns = [&](bool bBaseline = false) {
        CClientDC dc(&notice);
        int nColumns = 0;
        for (int x = 0; x < rcNotice.right; x++)
        {
            bool bWhite = false;
            for (int y = 0; y < rcNotice.bottom && !bWhite; y++)
            {
                const COLORREF cr = dc.GetPixel(x, y);
                bWhite = GetRValue(cr) > 240 && GetGValue(cr) > 240 && GetBValue(cr) > 240;
            }
            if (bBaseline)
                before[x] = bWhite;
            nColumns += bWhite && !before[x];
        }
        return nColumns;
    };
    whiteColumns(true);
    m_bar.SetMarquee("Welcome to the board meeting");
    // Steps until the whole text is inside the area (it enters 2 pixels a step from the right edge).
    const int nTextWidth = notice.m_marquee.m_nTextWidth;
    ASSERT_GT(nTextWidth, 40);
    ASSERT_LT(nTextWidth + 60, rcNotice.Width());
    for (int i = 0; i < (nTextWidth + 60) / 2; i++)
    {
        notice.SendMessage(WM_TIMER, 100, 0);
        m_bar.UpdateWindow();
        notice.UpdateWindow();
    }
    PumpFor(100);
    const int nWhite = whiteColumns();
    EXPECT_GT(nWhite, nTextWidth / 4) << "the text is drawn";
    EXPECT_LE(nWhite, nTextWidth) << "no trail behind the text";

    m_bar.SetMarquee("");
    PumpFor(200);
    EXPECT_EQ(0, whiteColumns()) << "the cleared marquee leaves nothing";
}
