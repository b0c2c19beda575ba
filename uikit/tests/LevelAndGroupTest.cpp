// Tests of the skinned progress bar and the group box.
#include "ColorPickerWnd.h"
#include "DrawHelpers.h"
#include "SkinConfig.h"
#include "SkinDialog.h"
#include "SkinGroupBox.h"
#include "SkinProgressCtrl.h"
#include "TrueColorToolBar.h"
#include "UIFont.h"
#include "UIKitRes.h"

#include <afxdlgs.h>
#include <gtest/gtest.h>

namespace
{

// Bare skinned dialog on the prompt template, used only as the parent window for the controls
// under test.
class CLevelHost : public CSkinDialog
{
public:
    CLevelHost() : CSkinDialog(IDD_PROMPT) {}
};

// Reads a reference pixel straight from a skin bitmap. The bitmap is selected into a memory DC
// only long enough for GetPixel. The old object goes back before the DC and bitmap are deleted,
// because a bitmap still selected into a DC cannot be freed. Each call loads its own copy.
COLORREF PixelOfSkin(UINT nID, int x, int y)
{
    HBITMAP hBitmap = LoadSkinBitmap(nID);
    HDC hDC = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    COLORREF cr = GetPixel(hDC, x, y);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    DeleteObject(hBitmap);
    return cr;
}

TEST(LevelColours, LightenColorAddsOnlyWhereItFits)
{
    // A channel gains 51 only if the sum stays at most 255. Red 240 + 51 = 291, so it stays 240;
    // green 100 becomes 151 and blue 0 becomes 51.
    EXPECT_EQ(LightenColor(RGB(240, 100, 0), 51), RGB(240, 151, 51));
    EXPECT_EQ(LightenColor(RGB(204, 205, 255), 51), RGB(255, 205, 255)) << "204 + 51 = 255 fits, 256 does not";
    CSkinProgressCtrl bar;
    bar.m_crBar = RGB(240, 100, 0);
    // The expected tint equals three 51-steps in a row: green goes 100, 151, 202, 253 and blue
    // goes 0, 51, 102, 153, while red 240 never fits.
    EXPECT_EQ(bar.TintColor(), RGB(240, 253, 153));
}

class LevelAndGroupTest : public ::testing::Test
{
protected:
    // Runs before every test: the font, paths and skin are set up ahead of creating the modeless
    // host, which TearDown destroys.
    void SetUp() override
    {
        CreateUIFont();
        InitAppPaths();
        LoadSkin();
        ASSERT_TRUE(m_host.Create(IDD_PROMPT, NULL));
    }
    void TearDown() override { m_host.DestroyWindow(); }
    CLevelHost m_host;
};

TEST_F(LevelAndGroupTest, ProgressStripFollowsThePosition)
{
    CSkinProgressCtrl bar;
    // The rectangle 10..83 by 40..49 gives 73 by 9 pixels. The width check below confirms the
    // client area uses all of it, which the LevelWidth(73) calls rely on.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 83, 49), &m_host, 600));
    bar.SetRange(0, 100);
    CRect rc;
    bar.GetClientRect(&rc);
    ASSERT_EQ(rc.Width(), 73);

    HDC hScreen = GetDC(NULL);
    HDC hDC = CreateCompatibleDC(hScreen);
    // An off-screen 73 by 9 canvas for PaintTo. The screen DC can be released at once because the
    // memory DC and bitmap stand alone.
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 73, 9);
    ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    CDC* pDC = CDC::FromHandle(hDC);

    bar.SetPos(0);
    // Position 0 gives no strip, so both ends match bitmap 308.
    EXPECT_EQ(bar.LevelWidth(73), 0);
    bar.PaintTo(pDC);
    EXPECT_EQ(GetPixel(hDC, 1, 2), PixelOfSkin(308, 1, 2)) << "no strip at the low end";
    EXPECT_EQ(GetPixel(hDC, 72, 2), PixelOfSkin(308, 72, 2));

    bar.SetPos(50);
    // The width scales with the position and truncates: 73 * 50 / 100 = 36.5 gives 36.
    EXPECT_EQ(bar.LevelWidth(73), 36);
    bar.SetPos(100);
    EXPECT_EQ(bar.LevelWidth(73), 73);
    bar.PaintTo(pDC);
    EXPECT_EQ(GetPixel(hDC, 1, 2), PixelOfSkin(309, 1, 2)) << "the strip's picture";
    EXPECT_EQ(GetPixel(hDC, 72, 2), PixelOfSkin(309, 72, 2)) << "over the whole width at the high end";
    // At full position, row 6 of the 9-pixel bar still matches bitmap 308.
    EXPECT_EQ(GetPixel(hDC, 40, 6), PixelOfSkin(308, 40, 6)) << "the strip is 5 pixels high";

    SelectObject(hDC, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
}

TEST_F(LevelAndGroupTest, GroupBoxCaptionSpans)
{
    // For a 50-pixel caption in a 200-wide box, the span starts 10 in from the left for the
    // default style and BS_LEFT. For BS_RIGHT it ends 10 in from the right (190 - 50 = 140). For
    // BS_CENTER it is centred ((200 - 50) / 2 = 75, up to 125).
    RECT rc = {0, 0, 200, 100};
    struct Case
    {
        DWORD dwStyle;
        int x1, x2;
    } cases[] = {
        {BS_GROUPBOX, 10, 60},
        {BS_GROUPBOX | BS_LEFT, 10, 60},
        {BS_GROUPBOX | BS_RIGHT, 140, 190},
        {BS_GROUPBOX | BS_CENTER, 75, 125},
    };
    for (const Case& c : cases)
    {
        int x1 = 0, x2 = 0;
        CSkinGroupBox::CaptionSpan(rc, 50, c.dwStyle, &x1, &x2);
        // std::hex prints a failing style in hex.
        EXPECT_EQ(x1, c.x1) << std::hex << c.dwStyle;
        EXPECT_EQ(x2, c.x2) << std::hex << c.dwStyle;
    }

    // An empty caption still breaks the top line over two spaces.
    CButton plain;
    ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 30, 210, 95), &m_host, 601));
    // The handle is detached from the CButton first, because MFC lets only one CWnd object own a
    // window handle when SubclassWindow attaches it.
    HWND hBox = plain.Detach();
    CSkinGroupBox box;
    ASSERT_TRUE(box.SubclassWindow(hBox));
    // After subclassing, the low four type bits are all set, no longer the plain BS_GROUPBOX
    // value.
    EXPECT_EQ(box.GetStyle() & 0x0F, 0x0Fu);
    // Showing the host topmost without activating it puts the box on screen, uncovered, so the
    // client DC reads back what was drawn.
    m_host.SetWindowPos(&CWnd::wndTopMost, 50, 50, 260, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    box.RedrawWindow();
    CClientDC dc(&box);
    COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    // Find the top line: the first row whose pixel at x = 5 is the shadow colour.
    int y = -1;
    // Only the first 20 rows are searched. y stays -1 if none matches, and the assert below
    // reports that.
    for (int row = 0; row < 20 && y < 0; row++)
        if (dc.GetPixel(5, row) == crShadow)
            y = row;
    ASSERT_GE(y, 0);
    // The box is 200 wide like the table's rectangle, so the left caption span starts at 10. That
    // puts x = 9 on the line, x = 11 in the gap and x = 100 past the two spaces.
    EXPECT_EQ(dc.GetPixel(9, y), crShadow);
    EXPECT_NE(dc.GetPixel(11, y), crShadow) << "the gap of the two spaces";
    EXPECT_EQ(dc.GetPixel(100, y), crShadow);
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0); // ignored
}

BOOL CALLBACK PickColour(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    // Only the stage before the dialog runs is answered; every other stage returns FALSE and is
    // left alone.
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    // pParam points at the test's nAnswer and is read on each call, so the test changes the answer
    // between clicks by changing that variable.
    INT_PTR nAnswer = *(INT_PTR*)pParam;
    if (nAnswer == IDOK)
        ((CColorDialog*)pRequest->pWnd)->SetCurrentColor(RGB(0, 128, 255));
    *pnResult = nAnswer;
    // Returning TRUE with *pnResult set answers in place of the dialog. The swatch gets the
    // result, and for IDOK the colour set above, without a window being shown.
    return TRUE;
}

TEST_F(LevelAndGroupTest, ColourSwatchPostsThePickedColour)
{
    CColorPickerWnd swatch;
    ASSERT_TRUE(swatch.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 40, 40, 60), &m_host, 602));
    swatch.SetColor(RGB(200, 0, 0));
    swatch.SetNotifyWnd(&m_host);
    m_host.SetWindowPos(&CWnd::wndTopMost, 50, 50, 260, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    swatch.RedrawWindow();
    {
        CClientDC dc(&swatch);
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(226, 243, 199));
        EXPECT_EQ(dc.GetPixel(15, 10), RGB(200, 0, 0));
    }
    INT_PTR nAnswer = IDOK;
    AfxSetModalHook(PickColour, &nAnswer);
    MSG msg;
    swatch.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The pick is posted, not sent, so it is taken from the host's queue. PM_REMOVE keeps it from
    // matching the next check.
    ASSERT_TRUE(PeekMessageA(&msg, m_host.m_hWnd, WM_COLOR_PICKED, WM_COLOR_PICKED, PM_REMOVE));
    EXPECT_EQ((COLORREF)msg.wParam, RGB(0, 128, 255));
    EXPECT_EQ(swatch.GetColor(), RGB(0, 128, 255));
    // Cancelling still posts, with the colour unchanged.
    nAnswer = IDCANCEL;
    swatch.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(PeekMessageA(&msg, m_host.m_hWnd, WM_COLOR_PICKED, WM_COLOR_PICKED, PM_REMOVE));
    // The dialog was cancelled, so the colour stays the one picked before.
    EXPECT_EQ((COLORREF)msg.wParam, RGB(0, 128, 255));
    // Clears the hook so later modal dialogs run normally.
    AfxSetModalHook(NULL, NULL);
}

TEST_F(LevelAndGroupTest, TrueColorToolBarLoadsItsThreeImageLists)
{
    CTrueColorToolBar bar;
    ASSERT_TRUE(bar.Create(&m_host));
    const UINT ids[] = {1, 2, 3, 4, 5};
    bar.SetButtons(ids, 5);
    ASSERT_TRUE(bar.LoadImageLists(16, 800, 801, 802));
    // The image count comes from the bitmap width, not the button count: 160 / 16 = 10 images for
    // 5 buttons.
    EXPECT_EQ(bar.m_ilNormal.GetImageCount(), 10) << "160 pixels wide, 16 per button";
    EXPECT_EQ((HIMAGELIST)bar.SendMessage(TB_GETIMAGELIST), bar.m_ilNormal.GetSafeHandle());
    EXPECT_EQ((HIMAGELIST)bar.SendMessage(TB_GETHOTIMAGELIST), bar.m_ilHot.GetSafeHandle());
    EXPECT_EQ((HIMAGELIST)bar.SendMessage(TB_GETDISABLEDIMAGELIST), bar.m_ilDisabled.GetSafeHandle());
    // Kept to show that a failed reload leaves the old disabled list in place.
    HIMAGELIST hOldDisabled = bar.m_ilDisabled.GetSafeHandle();

    // A hot bitmap the skin lacks: FALSE, the new normal images in place, the old disabled ones kept, and
    // the toolbar holds no deleted hot list.
    EXPECT_FALSE(bar.LoadImageLists(16, 800, 59999, 802));
    EXPECT_NE(bar.m_ilNormal.GetSafeHandle(), (HIMAGELIST)NULL);
    EXPECT_EQ((HIMAGELIST)bar.SendMessage(TB_GETIMAGELIST), bar.m_ilNormal.GetSafeHandle());
    EXPECT_EQ((HIMAGELIST)bar.SendMessage(TB_GETHOTIMAGELIST), (HIMAGELIST)NULL);
    EXPECT_EQ((HIMAGELIST)bar.SendMessage(TB_GETDISABLEDIMAGELIST), hOldDisabled);
    EXPECT_EQ(bar.m_ilDisabled.GetSafeHandle(), hOldDisabled);

    // The background takes the skin's list background colour.
    bar.MoveWindow(0, 40, 200, 26);
    HDC hScreen = GetDC(NULL);
    HDC hDC = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 200, 26);
    ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    // WM_ERASEBKGND takes the memory DC as wParam, so the erased background can be read back from
    // the bitmap.
    bar.SendMessage(WM_ERASEBKGND, (WPARAM)hDC);
    EXPECT_EQ(GetPixel(hDC, 150, 10), g_crListBKCol);
    SelectObject(hDC, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
}

} // namespace
