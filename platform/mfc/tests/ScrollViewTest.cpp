// Scroll views: which bars a total size needs, positions kept inside the range, one OnScrollBy per step of
// the bars and the wheel, and drawing through OnPrepareDC at the scrolled position.
#include "GuiTestHelpers.h"
#include "HostWnd.h"
#include "Pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const COLORREF c_crMark = RGB(255, 0, 0);
const COLORREF c_crBack = RGB(255, 255, 255);

class CTestScrollView : public CScrollView
{
public:
    CTestScrollView() {}
    BOOL CreateIn(CWnd* pParent, const CRect& rect)
    {
        return Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, pParent, AFX_IDW_PANE_FIRST);
    }
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll) override
    {
        m_steps.push_back(sizeScroll);
        return CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    }
    void OnDraw(CDC* pDC) override
    {
        CRect rectClip;
        pDC->GetClipBox(&rectClip);
        pDC->FillSolidRect(&rectClip, c_crBack);
        pDC->FillSolidRect(m_ptMark.x, m_ptMark.y, 1, 1, c_crMark);
    }
    std::vector<CSize> m_steps;
    CPoint m_ptMark = CPoint(300, 200);

protected:
    void PostNcDestroy() override {} // lives on the test's stack
};

class ScrollViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(400, 300));
        ASSERT_TRUE(m_view.CreateIn(&m_host, CRect(0, 0, 200, 150)));
    }
    void TearDown() override
    {
        m_view.DestroyWindow();
        m_host.DestroyWindow();
    }
    CHostWnd m_host;
    CTestScrollView m_view;
};

struct SizeCase
{
    const char* name;
    SIZE total;
    BOOL bHorz; // bars expected
    BOOL bVert;
    POINT ptTo; // ScrollToPosition
};

class ScrollSizeTest : public ScrollViewTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(ScrollSizeTest, BarsRangeAndPositionFollowTheTotalSize)
{
    const SizeCase& c = GetParam();
    m_view.SetScrollSizes(MM_TEXT, c.total);
    EXPECT_EQ(m_view.GetTotalSize(), CSize(c.total)) << c.name;
    DWORD dwStyle = m_view.GetStyle();
    EXPECT_EQ((dwStyle & WS_HSCROLL) != 0, c.bHorz != FALSE) << c.name;
    EXPECT_EQ((dwStyle & WS_VSCROLL) != 0, c.bVert != FALSE) << c.name;
    // The client area left by the bars, and the range: what of the total does not fit.
    CSize sizeAvail(200 - (c.bVert ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                    150 - (c.bHorz ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    CRect rectClient;
    m_view.GetClientRect(&rectClient);
    EXPECT_EQ(rectClient.Size(), sizeAvail) << c.name;
    int xMax = c.bHorz ? c.total.cx - sizeAvail.cx : 0;
    int yMax = c.bVert ? c.total.cy - sizeAvail.cy : 0;

    m_view.ScrollToPosition(c.ptTo);
    CPoint expected(c.ptTo.x < 0 ? 0 : (c.ptTo.x > xMax ? xMax : c.ptTo.x),
                    c.ptTo.y < 0 ? 0 : (c.ptTo.y > yMax ? yMax : c.ptTo.y));
    EXPECT_EQ(m_view.GetScrollPosition(), expected) << c.name;
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), expected) << c.name;

    // A total that then fits takes the bars away and goes back to the origin.
    m_view.SetScrollSizes(MM_TEXT, CSize(50, 50));
    EXPECT_FALSE(m_view.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << c.name;
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(0, 0)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScrollSizeTest,
    ::testing::Values(SizeCase{"fits", {100, 100}, FALSE, FALSE, {50, 50}},
                      SizeCase{"fits exactly", {200, 150}, FALSE, FALSE, {10, 10}},
                      SizeCase{"both larger", {1000, 800}, TRUE, TRUE, {300, 200}},
                      SizeCase{"past the end and before the start", {1000, 800}, TRUE, TRUE, {5000, -20}},
                      SizeCase{"wide only", {1000, 100}, TRUE, FALSE, {400, 30}},
                      SizeCase{"tall only", {100, 800}, FALSE, TRUE, {30, 700}},
                      SizeCase{"the vertical bar makes the horizontal one needed", {190, 800}, TRUE, TRUE, {20, 20}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScrollViewTest, EveryStepOfTheBarsAndTheWheelIsOneOnScrollBy)
{
    // Page: a tenth of the total (100 x 80); line: a tenth of the page (10 x 8).
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    UINT uLines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &uLines, 0);
    int nWheel = (int)uLines * 8 > 80 ? 80 : (int)uLines * 8;
    int yMax = m_view.GetScrollLimit(SB_VERT);
    struct Step
    {
        UINT message;
        WPARAM wParam;
        CSize expectedStep;
        CPoint expectedPos;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, CSize(0, 8), CPoint(0, 8)},
        {WM_VSCROLL, SB_PAGEDOWN, CSize(0, 80), CPoint(0, 88)},
        {WM_VSCROLL, SB_LINEUP, CSize(0, -8), CPoint(0, 80)},
        {WM_HSCROLL, SB_LINEDOWN, CSize(10, 0), CPoint(10, 80)},
        {WM_HSCROLL, SB_PAGEDOWN, CSize(100, 0), CPoint(110, 80)},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), CSize(0, nWheel), CPoint(110, 80 + nWheel)},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), CSize(0, -nWheel), CPoint(110, 80)},
        {WM_VSCROLL, SB_TOP, CSize(0, -80), CPoint(110, 0)},
        {WM_VSCROLL, SB_LINEUP, CSize(0, -8), CPoint(110, 0)}, // at the start: asked, nothing moves
    };
    for (const Step& s : steps)
    {
        m_view.m_steps.clear();
        m_view.SendMessage(s.message, s.wParam, 0);
        ASSERT_EQ(m_view.m_steps.size(), 1u) << "message " << s.message << " code " << s.wParam;
        EXPECT_EQ(m_view.m_steps[0], s.expectedStep) << "message " << s.message << " code " << s.wParam;
        EXPECT_EQ(m_view.GetScrollPosition(), s.expectedPos) << "message " << s.message << " code " << s.wParam;
    }
    // The bottom: one step of whatever is left.
    m_view.m_steps.clear();
    m_view.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_EQ(m_view.m_steps.size(), 1u);
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(110, yMax));
    // Shift or Ctrl with the wheel does not scroll.
    m_view.m_steps.clear();
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    EXPECT_TRUE(m_view.m_steps.empty());
}

TEST_F(ScrollViewTest, APointDrawnThroughOnPrepareDCLandsOnItsPixel)
{
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 800));
    m_view.ScrollToPosition(CPoint(250, 150));
    m_view.Invalidate();
    m_view.UpdateWindow();
    // Logical (300, 200) less the position (250, 150).
    EXPECT_EQ(ScreenPixel(m_view.m_hWnd, 50, 50), c_crMark);
    EXPECT_EQ(ScreenPixel(m_view.m_hWnd, 51, 50), c_crBack);
    EXPECT_EQ(ScreenPixel(m_view.m_hWnd, 50, 49), c_crBack);

    // Scrolling by a step moves it with the content (the part scrolled into view is painted).
    m_view.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    m_view.UpdateWindow();
    EXPECT_EQ(ScreenPixel(m_view.m_hWnd, 50, 42), c_crMark);
    EXPECT_EQ(ScreenPixel(m_view.m_hWnd, 50, 50), c_crBack);
}

} // namespace
