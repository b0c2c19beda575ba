// Tests of the image strip and the skinned slider: frames, thumb states, click-to-position, wheel, tooltip,
// pixels.
#include "ImageStrip.h"
#include "SkinSliderCtrl.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class SkinSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedSkin();
        ASSERT_TRUE(m_host.CreateHost(300, 120, RGB(255, 255, 255)));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    // The volume slider of the audio panel: thumb 123 in 9 x 12 frames, channels 310 after and 311 before.
    void CreateVolumeSlider(CSkinSliderCtrl& slider)
    {
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(20, 20, 140, 40),
                                  &m_host, 300));
        slider.CreateThumb(123, 9, 12);
        slider.SetChannelBitmaps(310, 311);
        slider.ShowPercentTip(TRUE);
        slider.SetRange(0, 100, TRUE);
        slider.SetPos(30);
        slider.SetThumbOffset(0);
        slider.Invalidate();
        slider.UpdateWindow();
    }

    std::string TipText(CSkinSliderCtrl& slider, CWnd* pTool)
    {
        char szText[80] = "";
        TOOLINFOA ti = {};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.hwnd = ::GetParent(pTool->m_hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)pTool->m_hWnd;
        ti.lpszText = szText;
        slider.GetToolTip()->SendMessage(TTM_GETTEXTA, sizeof(szText), (LPARAM)&ti);
        return szText;
    }

    CHostWnd m_host;
};

TEST(ImageStrip, FramesAndOrientation)
{
    UseShippedSkin();
    struct Case
    {
        UINT nID;
        int cx, cy;
        UINT nFrames;
        BOOL bVertical;
        int nFrameWidth, nFrameHeight;
    } cases[] = {
        {123, 9, 12, 3, FALSE, 9, 12},   // the volume thumb: 27 x 12 in three frames
        {123, 0, 0, 1, FALSE, 27, 12},   // frame size 0 x 0: exactly one frame, the whole bitmap
        {123, 13, 12, 2, FALSE, 13, 12}, // 27 / 13, truncated
        {222, 16, 14, 4, TRUE, 16, 14},  // 16 x 56 runs downward
        {60000, 9, 12, 0, FALSE, 9, 12}, // a missing bitmap has no frames
        {60000, 0, 0, 0, FALSE, 0, 0},   // nor does a missing whole-bitmap strip
    };
    for (const Case& c : cases)
    {
        CImageStrip strip(c.nID, c.cx, c.cy);
        EXPECT_EQ(strip.GetFrameCount(), c.nFrames) << c.nID << " " << c.cx;
        EXPECT_EQ(strip.IsVertical(), c.bVertical) << c.nID;
        EXPECT_EQ(strip.GetFrameWidth(), c.nFrameWidth) << c.nID;
        EXPECT_EQ(strip.GetFrameHeight(), c.nFrameHeight) << c.nID;
        RECT rc;
        EXPECT_FALSE(strip.GetFrameRect(c.nFrames, &rc));
    }
    CImageStrip vertical(222, 16, 14);
    RECT rc;
    ASSERT_TRUE(vertical.GetFrameRect(2, &rc));
    EXPECT_EQ(rc.top, 28);
    EXPECT_EQ(rc.left, 0);
    CImageStrip horizontal(123, 9, 12);
    ASSERT_TRUE(horizontal.GetFrameRect(2, &rc));
    EXPECT_EQ(rc.left, 18);
    EXPECT_EQ(rc.right, 27);

    // DrawFrame copies the frame to the origin; a frame the strip lacks draws nothing.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CBitmap bm;
    HDC hScreen = ::GetDC(NULL);
    bm.Attach(::CreateCompatibleBitmap(hScreen, 9, 12));
    ::ReleaseDC(NULL, hScreen);
    CBitmap* pOld = dc.SelectObject(&bm);
    EXPECT_TRUE(horizontal.DrawFrame(&dc, 1));
    HBITMAP hSkin = LoadSkinBitmap(123);
    EXPECT_EQ(dc.GetPixel(4, 6), BitmapPixel(hSkin, 9 + 4, 6));
    EXPECT_FALSE(horizontal.DrawFrame(&dc, 3));
    EXPECT_FALSE(horizontal.DrawFrame(NULL, 0));
    DeleteObject(hSkin);
    dc.SelectObject(pOld);
}

TEST_F(SkinSliderTest, ThumbFramesFollowTheMouse)
{
    struct Case
    {
        int nFrameWidth;
        int nHover, nPressed, nReleased;
    } cases[] = {
        {9, 1, 2, 1},  // three frames: normal, hover, pressed
        {13, 1, 0, 1}, // two frames: no pressed frame
        {27, 0, 0, 0}, // one frame in every state
    };
    for (const Case& c : cases)
    {
        CStripButtonWnd thumb;
        ASSERT_TRUE(thumb.Create(WS_CHILD | WS_VISIBLE, &m_host, 0));
        thumb.SetStrip(123, c.nFrameWidth, 12);
        CRect rc;
        thumb.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), c.nFrameWidth);
        EXPECT_EQ(rc.Height(), 12);
        thumb.SendMessage(WM_MOUSEHOVER, 0, 0);
        EXPECT_EQ(thumb.GetState(), c.nHover) << c.nFrameWidth;
        thumb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        EXPECT_EQ(thumb.GetState(), c.nPressed) << c.nFrameWidth;
        thumb.SendMessage(WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(thumb.GetState(), c.nReleased) << c.nFrameWidth;
        thumb.SendMessage(WM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(thumb.GetState(), 0);
    }
}

TEST_F(SkinSliderTest, ChannelThumbAndTooltip)
{
    CSkinSliderCtrl slider;
    CreateVolumeSlider(slider);
    // The control takes the before bitmap's size.
    CRect rc;
    slider.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 100);
    EXPECT_EQ(rc.Height(), 12);

    // A second CreateThumb changes nothing.
    HWND hThumb = slider.GetThumb()->m_hWnd;
    slider.CreateThumb(187, 9, 12);
    EXPECT_EQ(slider.GetThumb()->m_hWnd, hThumb);

    // The skin thumb stands where the formula puts it: from the trackbar's thumb, with the -5 bias.
    PumpFor(50);
    CRect rcNative, rcExpected, rcThumb;
    slider.GetThumbRect(&rcNative);
    ::SendMessage(slider.m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)&rcExpected);
    int nLeft = rcExpected.left + (9 - rcExpected.Width()) / 2 - 5;
    slider.GetThumb()->GetWindowRect(&rcThumb);
    slider.ScreenToClient(&rcThumb);
    EXPECT_EQ(rcThumb.left, nLeft);
    EXPECT_EQ(rcThumb.top, 0);
    EXPECT_EQ(rcThumb.Width(), 9);

    // Before the thumb the filled channel (311), after it the empty one (310), pixel for pixel.
    HBITMAP hBefore = LoadSkinBitmap(311), hAfter = LoadSkinBitmap(310);
    int xBefore = rcThumb.left - 3, xAfter = rcThumb.right + 3;
    EXPECT_EQ(ScreenPixel(slider.m_hWnd, xBefore, 6), BitmapPixel(hBefore, xBefore, 6));
    EXPECT_EQ(ScreenPixel(slider.m_hWnd, xAfter, 6), BitmapPixel(hAfter, xAfter, 6));
    EXPECT_NE(BitmapPixel(hBefore, xBefore, 6), BitmapPixel(hAfter, xBefore, 6));
    DeleteObject(hBefore);
    DeleteObject(hAfter);

    // The percent text is the raw position and a percent sign, on both tools.
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(slider.GetToolTip()->GetToolCount(), 2);
    EXPECT_EQ(TipText(slider, &slider), "30%");
    EXPECT_EQ(TipText(slider, slider.GetThumb()), "30%");
}

TEST_F(SkinSliderTest, ClickJumpsThenDragsAndTheWheelDoesNothing)
{
    CSkinSliderCtrl slider;
    CreateVolumeSlider(slider);
    CRect rcChannel;
    slider.GetChannelRect(&rcChannel);
    ASSERT_GT(rcChannel.Width(), 0);
    slider.SetPos(10); // a page step from here would land on 30
    CRect rcNative;
    ::SendMessage(slider.m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)&rcNative);
    // In the middle the jumped-to thumb lies under the pointer whatever the trackbar's thumb geometry.
    int x = rcChannel.left + rcChannel.Width() / 2, y = rcNative.CenterPoint().y;
    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(slider.GetPos(), 100 * (x - rcChannel.left) / rcChannel.Width());
    // The trackbar drags the thumb it now finds under the pointer.
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rcChannel.right + 20, y));
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcChannel.right + 20, y));
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(TipText(slider, &slider), "100%");

    slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)(-WHEEL_DELTA * 3)), MAKELPARAM(60, 30));
    EXPECT_EQ(slider.GetPos(), 100);
}

} // namespace
