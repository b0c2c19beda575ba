// The page tab strip on a real window: tabs added, labelled and selected; labels measured; out-of-range selection;
// overflow and scrolling; clicks that ask the parent and then select.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "SharedTopWindow.h"
#include "UIFont.h"
#include "WebTabCtrl.h"

#include <commctrl.h>

namespace
{
// The parent of the strip: records the notifications it gets and answers TCN_SELCHANGING as told.
class CNotifyParent : public CWnd
{
public:
    std::vector<int> m_codes;
    // Returned for TCN_SELCHANGING; a nonzero answer refuses the change, which the last test uses
    // to keep the selection.
    LRESULT m_lRefuse = 0;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        const NMHDR* pHdr = (const NMHDR*)lParam;
        m_codes.push_back((int)pHdr->code);
        *pResult = pHdr->code == (UINT)TCN_SELCHANGING ? m_lRefuse : 0;
        return TRUE;
    }
};

class WebTabCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The strip needs a parent that records WM_NOTIFY, so it sits on this 400 by 60 window
        // rather than directly on the shared top window.
        ASSERT_TRUE(m_parent.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 60),
                                      CWnd::FromHandle(SharedTopWindow()), 1));
        ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 24), &m_parent, 12345));
    }
    void TearDown() override
    {
        // The child is destroyed first, then its parent.
        m_tabs.DestroyWindow();
        m_parent.DestroyWindow();
    }
    void Click(int x, int y, UINT nMsg = WM_LBUTTONDOWN)
    {
        // Sent straight to the strip, so the handler runs before this returns and checks can
        // follow at once.
        m_tabs.SendMessage(nMsg, MK_LBUTTON, MAKELPARAM(x, y));
    }

    CNotifyParent m_parent;
    CWebTabCtrl m_tabs;
};
} // namespace

TEST_F(WebTabCtrlTest, TabsAreAddedLabelledSelectedByKeyAndRemoved)
{
    // The close button is enabled only while there is a tab to close.
    EXPECT_FALSE(m_tabs.m_btnClose.IsWindowEnabled()) << "no tab: nothing to close";
    // Keys are the caller's own numbers, not indexes, and an empty label still makes a tab.
    ASSERT_TRUE(m_tabs.AddTab("", 7));
    ASSERT_TRUE(m_tabs.AddTab("two", 9));
    EXPECT_EQ(2, m_tabs.GetTabCount());
    EXPECT_TRUE(m_tabs.m_btnClose.IsWindowEnabled());

    // SetTabText and SelectTabByKey find the tab by key, so 7 names the first tab and 9 the
    // second.
    m_tabs.SetTabText(7, "First page");
    EXPECT_STREQ("First page", m_tabs.GetTabText(0));
    EXPECT_STREQ("two", m_tabs.GetTabText(1));

    m_tabs.SelectTabByKey(9);
    EXPECT_EQ(1, m_tabs.GetSelectedIndex());
    m_tabs.SelectTabByKey(12);
    EXPECT_EQ(1, m_tabs.GetSelectedIndex()) << "an unknown key changes nothing";

    struct Case
    {
        int nIndex;
        int nSelected;
    } cases[] = {{0, 0}, {2, -1}, {1, 1}, {-1, -1}, {1000, -1}};
    for (const Case& c : cases)
    {
        m_tabs.SelectTab(c.nIndex);
        EXPECT_EQ(c.nSelected, m_tabs.GetSelectedIndex()) << c.nIndex;
    }

    m_tabs.RemoveAllTabs();
    EXPECT_EQ(0, m_tabs.GetTabCount());
    // With no tabs, every point hits nothing.
    EXPECT_EQ(-1, m_tabs.HitTest(CPoint(5, 5)));
}

TEST_F(WebTabCtrlTest, MeasuresLabelsInTheUIFontWithAFloorOf50AndTakes30WithoutADeviceContext)
{
    const char* const pszLong = "A rather long page title for one tab";
    // Measured in the usual UI font, for comparison with the large font below.
    const int nSmall = m_tabs.MeasureTab(pszLong);

    // A UI font far larger than the usual one: a label's width follows it.
    LOGFONT lf = {};
    lf.lfHeight = -40;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    // The usual font's handle is detached, not deleted, so it can be attached again at the end.
    const HGDIOBJ hUsual = g_fontUI.Detach();
    ASSERT_TRUE(g_fontUI.CreateFontIndirect(&lf));
    struct Case
    {
        const char* pszLabel;
        bool bFloor; // narrower than 50 with its margin
    } cases[] = {{"", true}, {"i", true}, {"Page B", false}, {pszLong, false}};
    for (const Case& c : cases)
    {
        HDC hDC = ::GetDC(NULL);
        HGDIOBJ hOld = ::SelectObject(hDC, g_fontUI.GetSafeHandle());
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hDC, c.pszLabel, (int)strlen(c.pszLabel), &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(NULL, hDC);
        // Checks each case's premise in this font: the label plus a 20-pixel margin is under 50
        // exactly for the floor cases.
        ASSERT_EQ(c.bFloor, size.cx + 20 < 50) << c.pszLabel << ": the case's premise";
        // The width is the larger of 50 and the text plus 20. Text 37 pixels wide gives 57; text
        // 25 wide gives 45, which is raised to 50.
        EXPECT_EQ(c.bFloor ? 50 : size.cx + 20, m_tabs.MeasureTab(c.pszLabel)) << c.pszLabel;
    }
    const int nLarge = m_tabs.MeasureTab(pszLong);
    g_fontUI.DeleteObject();
    // g_fontUI may have held no font, in which case nothing is attached back.
    if (hUsual != NULL)
        g_fontUI.Attach(hUsual);
    EXPECT_GT(nLarge, nSmall) << "measured in the UI font";

    // A strip whose window is gone gets no device context.
    HWND hGone = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(hGone != NULL);
    ::DestroyWindow(hGone);
    CWebTabCtrl gone;
    gone.m_hWnd = hGone;
    // GetDC on the destroyed handle fails, so the fixed 30 comes back instead of a measured width.
    EXPECT_EQ(30, gone.MeasureTab(pszLong));
    // Cleared so that gone's destructor does not see the handle of a window already destroyed.
    gone.m_hWnd = NULL;
}

TEST_F(WebTabCtrlTest, OverflowEnablesScrollRightAndOneScrollEnablesScrollLeft)
{
    const int nArea = m_tabs.GetTabArea().Width();
    ASSERT_GT(nArea, 0);
    ASSERT_TRUE(m_tabs.AddTab("x", 1));
    EXPECT_FALSE(m_tabs.m_btnScrollRight.IsWindowEnabled());
    EXPECT_FALSE(m_tabs.m_btnScrollLeft.IsWindowEnabled());

    // Tabs wider in total than the area.
    std::string strWide(60, 'W');
    // Grows one label until that tab alone is wider than the area, so the two tabs together
    // overflow it.
    while (m_tabs.MeasureTab(strWide.c_str()) <= nArea)
        strWide += "WWWW";
    ASSERT_TRUE(m_tabs.AddTab(strWide.c_str(), 2));
    EXPECT_TRUE(m_tabs.m_btnScrollRight.IsWindowEnabled());

    m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(CWebTabCtrl::ID_TAB_SCROLL_RIGHT, BN_CLICKED),
                       (LPARAM)m_tabs.m_btnScrollRight.GetSafeHwnd());
    // One scroll to the right moves the first drawn tab from 0 to 1 and enables scrolling left.
    EXPECT_EQ(1, m_tabs.GetFirstVisibleIndex());
    EXPECT_TRUE(m_tabs.m_btnScrollLeft.IsWindowEnabled());
    EXPECT_EQ(1, m_tabs.HitTest(CPoint(2, 5))) << "the second tab is drawn at the left edge now";

    m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(CWebTabCtrl::ID_TAB_SCROLL_LEFT, BN_CLICKED),
                       (LPARAM)m_tabs.m_btnScrollLeft.GetSafeHwnd());
    EXPECT_EQ(0, m_tabs.GetFirstVisibleIndex());
    EXPECT_FALSE(m_tabs.m_btnScrollLeft.IsWindowEnabled());
    m_tabs.ScrollLeft();
    EXPECT_EQ(0, m_tabs.GetFirstVisibleIndex()) << "never below the first tab";
}

TEST_F(WebTabCtrlTest, AClickAsksTheParentThenSelects)
{
    ASSERT_TRUE(m_tabs.AddTab("one", 1));
    ASSERT_TRUE(m_tabs.AddTab("two", 2));
    // Tabs start at x 0, so the first tab ends at its measured width and x0 + 5 lies in the second
    // tab.
    const int x0 = m_tabs.MeasureTab("one");
    const int xSecond = x0 + 5;
    ASSERT_EQ(1, m_tabs.HitTest(CPoint(xSecond, 5)));
    ASSERT_EQ(0, m_tabs.HitTest(CPoint(0, 0))) << "edges belong to the tab";

    Click(xSecond, 5);
    EXPECT_EQ(1, m_tabs.GetSelectedIndex());
    EXPECT_EQ((std::vector<int>{(int)TCN_SELCHANGING, (int)TCN_SELCHANGE}), m_parent.m_codes);

    // Clicking the selected tab, or no tab, notifies nothing.
    m_parent.m_codes.clear();
    Click(xSecond, 5);
    // The far right of the area lies past both narrow tabs and hits nothing.
    Click(m_tabs.GetTabArea().right - 1, 5);
    EXPECT_TRUE(m_parent.m_codes.empty());

    // A parent that refuses the change keeps the selection.
    m_parent.m_lRefuse = 1;
    // A double-click is handled like a click; x 2 lies in tab 0, and the parent refuses that
    // change.
    Click(2, 5, WM_LBUTTONDBLCLK);
    EXPECT_EQ(1, m_tabs.GetSelectedIndex());
    EXPECT_EQ((std::vector<int>{(int)TCN_SELCHANGING}), m_parent.m_codes);
}
