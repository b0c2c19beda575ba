// Tests of the scrolling notice: the step sequence, phases, restart, stop and resizing.
#include "ScrollNoticeWnd.h"
#include "SkinDialog.h"
#include "UIFont.h"
#include "UIKitRes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CNoticeHost : public CSkinDialog
{
public:
    CNoticeHost() : CSkinDialog(IDD_PROMPT) {}
};

class ScrollNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateUIFont();
        ASSERT_TRUE(m_host.Create(IDD_PROMPT, NULL));
        ASSERT_TRUE(m_notice.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), &m_host, 500));
    }
    void TearDown() override
    {
        m_notice.DestroyWindow();
        m_host.DestroyWindow();
    }
    // Steps until the phase changes; returns the number of steps.
    int StepsUntilPhaseChange()
    {
        int nPhase = m_notice.m_marquee.m_nPhase, n = 0;
        while (m_notice.m_marquee.m_nPhase == nPhase && n < 10000)
        {
            m_notice.m_marquee.Step();
            n++;
        }
        return n;
    }
    CNoticeHost m_host;
    CScrollNoticeWnd m_notice;
};

TEST_F(ScrollNoticeTest, NarrowAndWideTextsEnterThenLeave)
{
    CMarqueeText& m = m_notice.m_marquee;
    EXPECT_EQ(CRect(m.m_rcArea), CRect(0, 0, 100, 20)) << "the area follows the window's size";
    for (const char* pszText : {"Hi", "A notice much wider than the hundred pixels of the area"})
    {
        m_notice.SetNoticeText(pszText);
        int w = m.m_nTextWidth;
        ASSERT_GT(w, 0);
        EXPECT_EQ(m.m_nPhase, 0);
        EXPECT_EQ(CRect(m.m_rcText), CRect(100, 0, 100, 20)) << "zero width at the right edge";
        EXPECT_EQ(m.DrawFormat(), 4u);
        m.Step();
        EXPECT_EQ(m.m_rcText.left, 98);
        EXPECT_EQ(m.m_rcText.right, 100);
        // Entering: the left edge reaches the area's left edge after 50 steps of 2 pixels.
        EXPECT_EQ(StepsUntilPhaseChange(), 49);
        EXPECT_EQ(m.m_nPhase, 1);
        EXPECT_EQ(m.DrawFormat(), 6u);
        EXPECT_EQ(CRect(m.m_rcText), CRect(0, 0, w, 20));
        // Leaving: the right edge moves left until nothing is left, then it enters again.
        EXPECT_EQ(StepsUntilPhaseChange(), (w + 1) / 2);
        EXPECT_EQ(m.m_nPhase, 0);
        EXPECT_EQ(CRect(m.m_rcText), CRect(100, 0, 100, 20));
    }
}

TEST_F(ScrollNoticeTest, NewTextRestartsAndEmptyTextStops)
{
    CMarqueeText& m = m_notice.m_marquee;
    m_notice.SetNoticeText("First");
    for (int i = 0; i < 60; i++)
        m.Step();
    ASSERT_EQ(m.m_nPhase, 1);
    m_notice.SetNoticeText("Second");
    EXPECT_EQ(m.m_nPhase, 0);
    EXPECT_EQ(CRect(m.m_rcText), CRect(100, 0, 100, 20));

    m.Step();
    m_notice.SetNoticeText("");
    EXPECT_STREQ(m.m_szText, "");
    EXPECT_EQ(m.m_nTextWidth, 0);
    RECT rcBefore = m.m_rcText;
    m.Step();
    EXPECT_EQ(CRect(m.m_rcText), CRect(rcBefore)) << "nothing moves without a text";
    // The timer is gone: killing it again fails.
    EXPECT_FALSE(::KillTimer(m_notice.m_hWnd, 100));

    // A resize changes the area but not the text rectangle.
    m_notice.SetNoticeText("Third");
    m.Step();
    RECT rcText = m.m_rcText;
    m_notice.MoveWindow(10, 40, 150, 30);
    EXPECT_EQ(CRect(m.m_rcArea), CRect(0, 0, 150, 30));
    EXPECT_EQ(CRect(m.m_rcText), CRect(rcText));
    // The timer runs while a text scrolls.
    EXPECT_TRUE(::KillTimer(m_notice.m_hWnd, 100));

    // A text longer than the buffer is cut to 259 characters.
    std::string strLong(400, 'x');
    m_notice.SetNoticeText(strLong.c_str());
    EXPECT_EQ(strlen(m.m_szText), 259u);
}

// A text set before the notice window exists starts no thread timer; the window, once made, scrolls it
// from the right edge.
TEST_F(ScrollNoticeTest, TextSetBeforeTheWindowScrollsOnceTheWindowExists)
{
    CScrollNoticeWnd early;
    early.SetNoticeText("Early");
    Sleep(300);
    // A thread timer's WM_TIMER comes without a window.
    MSG msg;
    UINT_PTR nThreadTimer = 0;
    while (PeekMessage(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE))
        if (msg.hwnd == NULL)
            nThreadTimer = msg.wParam;
    EXPECT_EQ(nThreadTimer, 0u) << "a thread timer ticks";
    if (nThreadTimer != 0)
        ::KillTimer(NULL, nThreadTimer);

    ASSERT_TRUE(early.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 70, 110, 90),
                             &m_host, 501));
    CMarqueeText& m = early.m_marquee;
    EXPECT_STREQ(m.m_szText, "Early");
    EXPECT_EQ(CRect(m.m_rcText), CRect(100, 0, 100, 20)) << "enters at the right edge of the window";
    EXPECT_TRUE(::KillTimer(early.m_hWnd, 100)) << "the window's timer runs";
    early.DestroyWindow();
}

} // namespace
