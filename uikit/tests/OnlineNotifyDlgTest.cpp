// Tests of the toast at the work area's corner and its skin change under Xvfb.
#include "OnlineNotifyDlg.h"

#include "KitWindowFixture.h"

#include <string>
#include <vector>

namespace
{

TEST_F(KitWindowTest, ToastSitsAtTheWorkAreaCornerAndFollowsASkinChange)
{
    COnlineNotifyDlg toast;
    ASSERT_TRUE(toast.Create(COnlineNotifyDlg::IDD, NULL));
    RECT rcWork;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CRect rc;
    toast.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    EXPECT_EQ(rc.Height(), 100);
    EXPECT_EQ(rc.right, rcWork.right - 1);
    EXPECT_EQ(rc.bottom, rcWork.bottom - 1);
    EXPECT_TRUE(toast.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(HTCAPTION, toast.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + 100, rc.top + 20)))
        << "dragged by any point";

    toast.SetUserName("Zhang San");
    CString str;
    toast.GetDlgItem(IDC_NOTIFY_TEXT)->GetWindowText(str);
    EXPECT_STREQ(str, "Zhang San " + GetLangString("IDS_POPUSERINF") + "!");
    // A long name does not keep the toast from closing.
    toast.SetUserName(CString('x', 200));
    toast.ShowWindow(SW_SHOWNOACTIVATE);
    toast.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NOTIFY_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(toast.IsWindowVisible());
    // Timer 199 hides it again.
    toast.ShowWindow(SW_SHOWNOACTIVATE);
    toast.SetTimer(199, 10);
    EXPECT_TRUE(PumpUntil([&] { return !toast.IsWindowVisible(); }, 3000));

    // A skin change reaches the open toast through its reload.
    CMemoryCanvas before(200, 100), after(200, 100);
    toast.OnEraseBkgnd(&before.m_dc);
    COLORREF crButtonBefore = BitmapPixel((HBITMAP)toast.m_btnClose.m_pBitmaps[CSkinButton::BMP_NORMAL]->GetSafeHandle(), 1, 10);
    UseSkin(2); // Jade: a skin other than the first
    toast.OnEraseBkgnd(&after.m_dc);
    EXPECT_EQ(after.Pixel(50, 15), before.Pixel(50, 15)) << "the old bitmaps stay until the reload";
    EXPECT_NE(after.Pixel(50, 50), before.Pixel(50, 50)) << "the body takes the new skin colour at once";
    toast.ReloadSkin();
    toast.OnEraseBkgnd(&after.m_dc);
    EXPECT_NE(after.Pixel(50, 15), before.Pixel(50, 15));
    EXPECT_EQ(after.Pixel(50, 15), SkinBitmapPixel(111, 0, 15));
    COLORREF crButtonAfter = BitmapPixel((HBITMAP)toast.m_btnClose.m_pBitmaps[CSkinButton::BMP_NORMAL]->GetSafeHandle(), 1, 10);
    EXPECT_NE(crButtonAfter, crButtonBefore);
    toast.DestroyWindow();
}

} // namespace
