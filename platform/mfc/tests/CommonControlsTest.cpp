// Common controls: list and tree items with long texts and pointer-sized data, reflected tree
// notifications, check boxes and tooltips.
#include "GuiTestHelpers.h"

#include <afxcmn.h>
#include <string>

#include <gtest/gtest.h>

namespace
{
// A tree that decides itself whether a branch may open, as the user-list tree does.
class CGuardedTree : public CTreeCtrl
{
public:
    // The item whose expansion the tree refuses; with NULL no real item matches, so none is
    // refused.
    HTREEITEM m_hLocked = NULL;
    // Counts every expanding notification that comes back to the tree, including refused ones.
    int m_nExpanding = 0;

protected:
    // Counts the call, then sets *pResult to 1 only for m_hLocked and to 0 for any other item.
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_nExpanding++;
        NMTREEVIEWA* pTV = (NMTREEVIEWA*)pNMHDR;
        *pResult = pTV->itemNew.hItem == m_hLocked; // TRUE keeps it closed
    }
    DECLARE_MESSAGE_MAP()
};

// The notification the tree sends its parent is reflected back to the tree's own map, so the
// parent window needs no handler. The ANSI code matches the NMTREEVIEWA cast in the handler.
BEGIN_MESSAGE_MAP(CGuardedTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
END_MESSAGE_MAP()

class CommonControlsTest : public ::testing::Test
{
protected:
    // Each test gets a new top-level window to parent its controls. It is created without
    // WS_VISIBLE, so it is never shown.
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                      300, NULL, NULL));
    }
    CWnd m_parent;
};

TEST_F(CommonControlsTest, ListControlKeepsTextsDataAndChecks)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &m_parent, 1014));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // InsertColumn returns the new column's index, 0 and then 1.
    EXPECT_EQ(0, list.InsertColumn(0, "名称", LVCFMT_LEFT, 100));
    EXPECT_EQ(1, list.InsertColumn(1, "地址", LVCFMT_CENTER, 100));
    EXPECT_EQ(0, list.InsertItem(0, "会议室一"));
    // Inserting at index 0 again pushes the first item to index 1, so its texts, data and check
    // are read at index 1.
    EXPECT_EQ(0, list.InsertItem(0, "second"));
    // Builds 700 'x' characters, to check that GetItemText returns a long subitem text whole.
    CString strLong('x', 700);
    EXPECT_TRUE(list.SetItemText(1, 1, strLong));
    // The value needs more than 32 bits, so it comes back unchanged only if the full pointer-sized
    // item data is kept.
    const DWORD_PTR dwData = (DWORD_PTR)0x123456789ABCull;
    EXPECT_TRUE(list.SetItemData(1, dwData));

    EXPECT_EQ(2, list.GetItemCount());
    EXPECT_STREQ("会议室一", list.GetItemText(1, 0));
    EXPECT_STREQ(strLong, list.GetItemText(1, 1));
    EXPECT_EQ(dwData, list.GetItemData(1));
    // Check boxes exist only because LVS_EX_CHECKBOXES was set above; item 0 stays unchecked.
    list.SetCheck(1, TRUE);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Searching from -1 starts before the first item and returns the index of the first selected
    // item.
    EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));
}

TEST_F(CommonControlsTest, TreeWalksItemsAndReflectsExpanding)
{
    CGuardedTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 200), &m_parent, 1015));
    HTREEITEM hRoot = tree.InsertItem("根");
    HTREEITEM hOpen = tree.InsertItem("open", hRoot);
    HTREEITEM hLocked = tree.InsertItem("locked", hRoot);
    // Giving hOpen and hLocked a child each makes them expandable, so expanding either one sends
    // the notification.
    tree.InsertItem("leaf", hOpen);
    tree.InsertItem("leaf", hLocked);
    tree.m_hLocked = hLocked;
    const DWORD_PTR dwData = (DWORD_PTR)0xFEDCBA987654ull;
    EXPECT_TRUE(tree.SetItemData(hLocked, dwData));

    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hOpen, tree.GetChildItem(hRoot));
    EXPECT_EQ(hLocked, tree.GetNextSiblingItem(hOpen));
    EXPECT_EQ(hRoot, tree.GetParentItem(hLocked));
    EXPECT_STREQ("根", tree.GetItemText(hRoot));
    EXPECT_EQ(dwData, tree.GetItemData(hLocked));
    EXPECT_TRUE(tree.ItemHasChildren(hOpen));

    tree.Expand(hRoot, TVE_EXPAND);
    tree.Expand(hOpen, TVE_EXPAND);
    tree.Expand(hLocked, TVE_EXPAND);
    // All three expand calls produce a notification, including the refused one; only hLocked stays
    // closed.
    EXPECT_EQ(3, tree.m_nExpanding);
    EXPECT_TRUE(tree.GetItemState(hOpen, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(tree.GetItemState(hLocked, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(CommonControlsTest, SliderProgressAndTooltip)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 200, 30), &m_parent, 1016));
    slider.SetRange(0, 100);
    slider.SetPageSize(10);
    slider.SetPos(40);
    EXPECT_EQ(40, slider.GetPos());
    EXPECT_EQ(100, slider.GetRangeMax());

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 200, 60), &m_parent, 1017));
    progress.SetRange(0, 10);
    progress.SetStep(3);
    progress.StepIt();
    // StepIt moves the position by the step, from 0 to 3.
    EXPECT_EQ(3, progress.GetPos());

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&m_parent));
    EXPECT_TRUE(tip.AddTool(&slider, "音量"));
    EXPECT_EQ(1, tip.GetToolCount());
    tip.SetDelayTime(TTDT_AUTOMATIC, 200);
    // TTDT_AUTOMATIC with 200 sets the initial delay to 200.
    EXPECT_EQ(200, tip.GetDelayTime(TTDT_INITIAL));

    // The one-argument form sets the time before a tip appears (the others follow from it), not how
    // long it stays.
    tip.SetDelayTime(300);
    EXPECT_EQ(300, tip.GetDelayTime(TTDT_INITIAL));
    // Here the stay time comes out as 3000, ten times the 300 given.
    EXPECT_EQ(3000, tip.GetDelayTime(TTDT_AUTOPOP));
}

// Wine's rich edit reports its length in characters, not bytes: the text reading still returns all of a
// Chinese text (code page 936), read through the control, through a plain window pointer and as a dialog
// item.
TEST_F(CommonControlsTest, RichEditTextIsReadWholeWhateverItsCharacters)
{
    // Builds 600 repetitions of one two-byte sequence, 1200 bytes in all.
    const std::string strLong = [] {
        std::string s;
        for (int i = 0; i < 600; i++)
            s += "\xd6\xd0";
        return s;
    }();
    const struct
    {
        const char* pszName;
        std::string strText;
    } cases[] = {
        {"ascii", "Hello, world"},
        {"Chinese", "\xc4\xe3\xba\xc3\xa3\xac\xca\xc0\xbd\xe7"},
        {"mixed, a double-byte character last", "ab \xd6\xd0"},
        {"mixed, a double-byte character first", "\xd6\xd0 ab"},
        {"long Chinese", strLong},
        {"empty", ""},
    };
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 100), &m_parent, 1018));
    for (const auto& c : cases)
    {
        ::SetWindowTextA(edit.GetSafeHwnd(), c.strText.c_str());
        CString str;
        edit.GetWindowText(str);
        EXPECT_EQ(c.strText, (LPCSTR)str) << c.pszName;
        CWnd* pWnd = &edit;
        pWnd->GetWindowText(str);
        EXPECT_EQ(c.strText, (LPCSTR)str) << c.pszName;
        // GetDlgItemText returns the length it read, which must equal the byte count of the text,
        // 0 for the empty case.
        EXPECT_EQ((int)c.strText.size(), m_parent.GetDlgItemText(1018, str)) << c.pszName;
        EXPECT_EQ(c.strText, (LPCSTR)str) << c.pszName;
    }
}
} // namespace
