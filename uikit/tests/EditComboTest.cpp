// Tests of the skinned edit and the flat combo box: frame pixels, list sizing and hover across the edit part.
#include "FlatComboBox.h"
#include "SkinEdit.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

class EditComboTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_host.CreateHost(300, 200)); }
    void TearDown() override { m_host.DestroyWindow(); }
    // A combo box as a dialog template makes it, for the flat combo box to subclass.
    HWND Template(DWORD dwStyle, int l, int t, int r, int b)
    {
        return ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | dwStyle, l, t, r - l, b - t,
                                 m_host.m_hWnd, (HMENU)2, NULL, NULL);
    }
    CHostWnd m_host;
};

TEST_F(EditComboTest, EditFrameCoversTheSunkenEdge)
{
    CSkinEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "text", WS_CHILD | WS_VISIBLE, CRect(20, 20, 140, 44),
                              &m_host, 1));
    edit.SetBorderColor(RGB(200, 0, 0));
    edit.RedrawWindow();
    PumpFor(30);
    // Outer line in the border colour on the window's edge, the next one in the window colour.
    EXPECT_EQ(ScreenPixel(m_host.m_hWnd, 20, 30), RGB(200, 0, 0));
    EXPECT_EQ(ScreenPixel(m_host.m_hWnd, 80, 20), RGB(200, 0, 0));
    EXPECT_EQ(ScreenPixel(m_host.m_hWnd, 21, 30), ::GetSysColor(COLOR_WINDOW));
    // A disabled edit's inner line takes the face colour; colour 0 stands for the shadow colour.
    edit.EnableWindow(FALSE);
    edit.SetBorderColor(0);
    edit.RedrawWindow();
    PumpFor(30);
    EXPECT_EQ(ScreenPixel(m_host.m_hWnd, 20, 30), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenPixel(m_host.m_hWnd, 21, 30), ::GetSysColor(COLOR_BTNFACE));
}

// The height the dialog gives the combo is the closed combo's; only the dropped list is 20 items tall.
TEST_F(EditComboTest, ComboHeightIsTheClosedHeightAndTheListShowsTwentyItems)
{
    CComboBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 200), &m_host, 3));
    int nSel = plain.GetItemHeight(-1), nItem = plain.GetItemHeight(0);
    // What the control reports for a selection field set to 16 (Wine reports 2 more than it was given).
    plain.SetItemHeight(-1, 16);
    int nField16 = plain.GetItemHeight(-1);
    plain.DestroyWindow();

    CFlatComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(Template(CBS_DROPDOWN | WS_VSCROLL, 20, 60, 160, 160)));
    for (int i = 0; i < 30; i++)
        combo.AddString("item");
    combo.SetBorderColor(RGB(0, 0, 200));
    ASSERT_NE(combo.GetEdit().m_hWnd, (HWND)NULL);
    combo.MoveWindow(20, 60, 140, 22);
    EXPECT_EQ(combo.GetItemHeight(-1), nField16) << "the selection field is the closed height less 6";
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), 22) << "the closed combo";
    CRect rcDropped;
    combo.GetDroppedControlRect(&rcDropped);
    EXPECT_GE(rcDropped.Height(), 20 * nItem) << "the dropped list";
    EXPECT_LE(rcDropped.Height(), 20 * nItem + nSel + 7 * ::GetSystemMetrics(SM_CYBORDER));
    combo.RedrawWindow();
    PumpFor(30);
    CRect rcClient;
    combo.GetClientRect(&rcClient);
    EXPECT_EQ(ScreenPixel(combo.m_hWnd, 0, rcClient.bottom / 2), RGB(0, 0, 200));
}

TEST_F(EditComboTest, HoverStaysOnTheEditPartAndEndsWhenItIsLeft)
{
    CFlatComboBox combo;
    ASSERT_TRUE(combo.SubclassWindow(Template(CBS_DROPDOWN, 20, 20, 160, 200)));
    CHoverTracker& hover = combo.GetHoverTracker();
    CEdit& edit = combo.GetEdit();
    combo.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(130, 5));
    EXPECT_TRUE(hover.IsHover());
    EXPECT_EQ(hover.GetTracked(), combo.m_hWnd);
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(hover.GetTracked(), edit.m_hWnd);
    combo.SendMessage(WM_MOUSELEAVE, 0, 0); // the combo's leave no longer counts
    EXPECT_TRUE(hover.IsHover());
    edit.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(hover.IsHover());
}

} // namespace
