// Tests of the toolbar: buttons from command ids, separators without images.
#include <afxext.h>

#include <gtest/gtest.h>

namespace
{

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
    ASSERT_TRUE(bar.SetButtons(ids, 2));
    EXPECT_EQ(bar.GetButtonCount(), 2);
    frame.DestroyWindow();
}

} // namespace
