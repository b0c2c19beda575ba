// Tests of the toolbar: buttons from command ids and TOOLBAR resources, button information and styles, its
// height in the layout, tips from the command strings.
#include "HostWnd.h"
#include "mfc_gui_tests_res.h"

#include <afxext.h>

#include <gtest/gtest.h>

#include <string.h>

namespace
{

// SetButtons turns each zero id into a separator and hands out image indexes only to real buttons.
// So for {100, 101, 0, 102} the images are 0, 1, none and 2, and the button at index 3 gets image
// 2.
TEST(ToolBar, ButtonsFromCommandIds)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 300, 100, NULL, NULL));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    EXPECT_EQ(bar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    const UINT ids[] = {100, 101, 0, 102};
    ASSERT_TRUE(bar.SetButtons(ids, 4));
    EXPECT_EQ(bar.GetButtonCount(), 4);
    EXPECT_EQ(bar.GetItemID(3), 102u);
    TBBUTTON button = {};
    bar.SendMessage(TB_GETBUTTON, 3, (LPARAM)&button);
    EXPECT_EQ(button.iBitmap, 2) << "the separator takes no image";
    // A second SetButtons with a count of 2 replaces the whole button set with the first two ids;
    // it does not append to the four already there.
    ASSERT_TRUE(bar.SetButtons(ids, 2));
    EXPECT_EQ(bar.GetButtonCount(), 2);
    frame.DestroyWindow();
}

// Each test gets a host window, a child frame of the same 400 x 100 size inside it, and a flat,
// top-aligned toolbar in that frame loaded from IDR_TEST_TOOLBAR.
class ToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(400, 100));
        // A frame deletes itself with its window.
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 100), &m_host));
        ASSERT_TRUE(m_bar.CreateEx(m_pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS));
        ASSERT_TRUE(m_bar.LoadToolBar(IDR_TEST_TOOLBAR));
    }
    void TearDown() override
    {
        // The bar goes first because its parent is the frame. After the frame's DestroyWindow the
        // frame object no longer exists, so m_pFrame is not touched again. The host goes last.
        m_bar.DestroyWindow();
        m_pFrame->DestroyWindow();
        m_host.DestroyWindow();
    }
    CHostWnd m_host;
    CFrameWnd* m_pFrame = NULL;
    CToolBar m_bar;
};

TEST_F(ToolBarTest, LoadToolBarTakesTheIdsAndImageSizeOfTheResource)
{
    ASSERT_EQ(m_bar.GetButtonCount(), 4);
    const UINT expected[] = {ID_TB_BACK, ID_TB_FORWARD, 0, ID_TB_GO};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(m_bar.GetItemID(i), expected[i]) << i;
    EXPECT_EQ(m_bar.CommandToIndex(ID_TB_GO), 3);
    EXPECT_EQ(m_bar.CommandToIndex(0x7777), -1);
    CSize sizeButton = m_bar.GetToolBarCtrl().GetButtonSize();
    // The button size is the image size plus 7 in each direction, so 16 x 16 images give 23 x 23.
    EXPECT_EQ(sizeButton, CSize(23, 23)) << "the images are 16 x 16";
    UINT nID, nStyle;
    int iImage;
    m_bar.GetButtonInfo(3, nID, nStyle, iImage);
    EXPECT_EQ(nID, (UINT)ID_TB_GO);
    EXPECT_EQ(nStyle, (UINT)TBBS_BUTTON);
    EXPECT_EQ(iImage, 2) << "the separator takes no image";
    // Asking for a toolbar resource id that does not exist makes LoadToolBar return FALSE.
    EXPECT_FALSE(m_bar.LoadToolBar(IDR_TEST_TOOLBAR + 50)) << "no such resource";
}

TEST_F(ToolBarTest, ASeparatorGetsItsWidthAndMovesTheButtonsAfterIt)
{
    CRect rectGo;
    m_bar.GetItemRect(3, &rectGo);
    // The forward button becomes a 100-pixel separator that keeps its id (as an edit placed over it needs).
    m_bar.SetButtonInfo(1, ID_TB_FORWARD, TBBS_SEPARATOR, 100);
    UINT nID, nStyle;
    int iImage;
    m_bar.GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, (UINT)ID_TB_FORWARD);
    EXPECT_EQ(nStyle, (UINT)TBBS_SEPARATOR);
    EXPECT_EQ(iImage, 100);
    EXPECT_EQ(m_bar.CommandToIndex(ID_TB_FORWARD), 1);
    CRect rectSep;
    m_bar.GetItemRect(1, &rectSep);
    EXPECT_EQ(rectSep.Width(), 100);
    CRect rectGoAfter;
    m_bar.GetItemRect(3, &rectGoAfter);
    // The forward button was 23 wide and is now 100, so every later button moves right by 100 - 23
    // = 77 pixels.
    EXPECT_EQ(rectGoAfter.left - rectGo.left, 100 - 23);
    CRect rectNone;
    // There are only four buttons, so index 9 has no button and yields an empty rectangle.
    m_bar.GetItemRect(9, &rectNone);
    EXPECT_TRUE(rectNone.IsRectEmpty());
}

TEST_F(ToolBarTest, ButtonStylesCarryTheButtonsState)
{
    // Each row is applied in turn to button 0. The checkbox row that follows a checked one, and
    // the closing plain-button row, show that setting a style clears the checked and disabled
    // states left by the row before.
    struct
    {
        UINT nStyle;
        BOOL bEnabled;
        BOOL bChecked;
    } cases[] = {
        {TBBS_BUTTON, TRUE, FALSE},
        {TBBS_BUTTON | TBBS_DISABLED, FALSE, FALSE},
        {TBBS_CHECKBOX | TBBS_CHECKED, TRUE, TRUE},
        {TBBS_CHECKBOX | TBBS_CHECKED | TBBS_DISABLED, FALSE, TRUE},
        {TBBS_CHECKBOX, TRUE, FALSE},
        {TBBS_BUTTON, TRUE, FALSE},
    };
    CToolBarCtrl& ctrl = m_bar.GetToolBarCtrl();
    for (const auto& c : cases)
    {
        m_bar.SetButtonStyle(0, c.nStyle);
        EXPECT_EQ(m_bar.GetButtonStyle(0), c.nStyle) << std::hex << c.nStyle;
        // IsButtonEnabled and IsButtonChecked return any non-zero value for true, so both sides
        // are compared as booleans.
        EXPECT_EQ(ctrl.IsButtonEnabled(ID_TB_BACK) != 0, c.bEnabled != FALSE) << std::hex << c.nStyle;
        EXPECT_EQ(ctrl.IsButtonChecked(ID_TB_BACK) != 0, c.bChecked != FALSE) << std::hex << c.nStyle;
        EXPECT_EQ(m_bar.GetItemID(0), (UINT)ID_TB_BACK);
    }
}

TEST_F(ToolBarTest, SetHeightIsTheBarsHeightInTheLayout)
{
    for (int cy : {24, 30, 40})
    {
        m_bar.SetHeight(cy);
        // CalcFixedLayout with both arguments TRUE asks for the docked horizontal size; its height
        // must be exactly the value given to SetHeight.
        EXPECT_EQ(m_bar.CalcFixedLayout(TRUE, TRUE).cy, cy);
        m_pFrame->RecalcLayout();
        CRect rect;
        // reposQuery only computes what is left for the pane after the bars, without moving
        // anything. With the bar cy high at the top of a 400 x 100 frame, for example cy = 30,
        // that leaves (0, 30, 400, 100).
        m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rect);
        EXPECT_EQ(rect, CRect(0, cy, 400, 100));
        CRect rectBar;
        m_bar.GetWindowRect(&rectBar);
        EXPECT_EQ(rectBar.Height(), cy);
        EXPECT_EQ(rectBar.Width(), 400);
    }
    // With a border line at the bottom the line is part of the height.
    m_bar.SetBarStyle(CBRS_TOP | CBRS_TOOLTIPS);
    m_bar.SetHeight(30);
    EXPECT_EQ(m_bar.CalcFixedLayout(TRUE, TRUE).cy, 30);
}

TEST_F(ToolBarTest, TipTextIsThePartOfTheCommandStringAfterTheNewLine)
{
    struct
    {
        UINT nID;
        const char* text; // "unanswered" when no string exists
    } cases[] = {{ID_TB_BACK, "Back"}, {ID_TB_FORWARD, "前进"}, {ID_TB_PLAIN, ""}, {0x7777, "unanswered"}};
    for (const auto& c : cases)
    {
        // What the tip control sends to the bar for one of its tools; the bar leaves it to its frame.
        TOOLTIPTEXTA ttt = {};
        ttt.hdr.hwndFrom = m_host.m_hWnd;
        ttt.hdr.idFrom = c.nID;
        ttt.hdr.code = TTN_NEEDTEXTA;
        // The buffer is pre-filled with a marker so that a notification nobody answers can be told
        // apart from an empty answer.
        strcpy(ttt.szText, "unanswered");
        m_bar.SendMessage(WM_NOTIFY, 0, (LPARAM)&ttt);
        EXPECT_STREQ(ttt.szText, c.text) << c.nID;
    }
}

TEST_F(ToolBarTest, TheButtonUnderAPointIsATipToolOfTheBar)
{
    CRect rectGo;
    m_bar.GetItemRect(3, &rectGo);
    TOOLINFO ti = {};
    // A hit on a button returns its command id and fills the TOOLINFO with the bar's window, that
    // id and the button's rectangle. A hit on a separator returns -1.
    EXPECT_EQ(m_bar.OnToolHitTest(rectGo.CenterPoint(), &ti), (INT_PTR)ID_TB_GO);
    EXPECT_EQ(ti.hwnd, m_bar.m_hWnd);
    EXPECT_EQ(ti.uId, (UINT_PTR)ID_TB_GO);
    EXPECT_EQ(CRect(ti.rect), rectGo);
    CRect rectSep;
    m_bar.GetItemRect(2, &rectSep);
    EXPECT_EQ(m_bar.OnToolHitTest(rectSep.CenterPoint(), &ti), -1) << "a separator";
}

} // namespace
