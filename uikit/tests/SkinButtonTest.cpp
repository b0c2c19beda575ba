// Tests of the skinned button's faces and latch, and the tooltip over it, under Xvfb.
#include "PromptDlg.h"
#include "SkinButton.h"
#include "SkinDialog.h"

#include "KitWindowFixture.h"

#include <string>
#include <vector>

namespace
{

// A dialog holding one skinned button on the prompt's OK control.
class CButtonHost
{
public:
    // Creates the prompt dialog with no parent, then subclasses its IDOK control so CSkinButton
    // handles it; the dialog has to exist before the subclassing can find the control.
    CButtonHost()
    {
        m_dlg.Create(IDD_PROMPT, NULL);
        m_button.SubclassDlgItem(IDOK, &m_dlg);
    }
    ~CButtonHost()
    {
        // Destroying the dialog also destroys its child, the subclassed button.
        m_dlg.DestroyWindow();
    }
    // Draws the button's face as DrawItem does for an item state, on a memory canvas.
    void Render(CMemoryCanvas& canvas, UINT nState)
    {
        // Zero-filled so every field not set below, such as itemID and itemData, is 0.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = IDOK;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_button.m_hWnd;
        // Drawing goes to the canvas's memory DC, not the window, so the pixels can be read back
        // without painting on screen.
        dis.hDC = canvas.m_dc.m_hDC;
        // rcItem is the button's client rectangle, so the canvas must be at least that big: 55 x
        // 22 after SetBitmaps sizes the button.
        m_button.GetClientRect(&dis.rcItem);
        // DrawItem is called directly instead of through WM_DRAWITEM, so the face depends only on
        // nState and m_bHovering.
        m_button.DrawItem(&dis);
    }
    CFrameDlg m_dlg;
    CSkinButton m_button;
};

TEST_F(KitWindowTest, SkinButtonFaceFollowsItsState)
{
    CButtonHost host;
    CSkinButton& button = host.m_button;
    // The Case table pairs these ids with states: normal, pressed, hover, then disabled. The
    // button takes its size from the normal bitmap.
    button.SetBitmaps(119, 116, 118, 117);
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 55) << "sized to the normal bitmap";
    EXPECT_EQ(rc.Height(), 22);

    // Each case names the skin bitmap whose pixels the face must copy. The "under the mouse" rows
    // show that pressed and disabled win over hover.
    struct Case
    {
        const char* pszName;
        UINT nState;
        BOOL bHover;
        UINT nBitmap;
    } cases[] = {
        {"normal", 0, FALSE, 119},
        {"hover", 0, TRUE, 118},
        {"pressed", ODS_SELECTED, FALSE, 116},
        {"pressed under the mouse", ODS_SELECTED, TRUE, 116},
        {"disabled", ODS_DISABLED, FALSE, 117},
        {"disabled under the mouse", ODS_DISABLED, TRUE, 117},
    };
    std::vector<COLORREF> centres;
    for (const Case& c : cases)
    {
        // Hover is set on the member directly because no mouse messages are sent.
        button.m_bHovering = c.bHover;
        CMemoryCanvas canvas(55, 22);
        host.Render(canvas, c.nState);
        // The centre, two corners and a lower point; (54, 21) is the last pixel of a 55 x 22 face.
        for (POINT pt : {POINT{27, 11}, POINT{2, 2}, POINT{54, 21}, POINT{10, 18}})
            EXPECT_EQ(canvas.Pixel(pt.x, pt.y), SkinBitmapPixel(c.nBitmap, pt.x, pt.y)) << c.pszName;
        // Indexed in case order: 0 normal, 1 hover, 2 pressed, 4 disabled. Entries 3 and 5 repeat
        // 2 and 4, so they are not compared.
        centres.push_back(canvas.Pixel(27, 11));
    }
    button.m_bHovering = FALSE;
    // The four looks differ from each other.
    EXPECT_NE(centres[0], centres[1]);
    EXPECT_NE(centres[0], centres[2]);
    EXPECT_NE(centres[0], centres[4]);
    EXPECT_NE(centres[1], centres[2]);
    EXPECT_NE(centres[1], centres[4]);
    EXPECT_NE(centres[2], centres[4]);

    // Latched without latched bitmaps looks released in every state; with them, latched.
    button.SetCheck(TRUE);
    // With the latch on but no latched bitmaps given, ChooseBitmap gives the same choice as for an
    // unlatched button.
    EXPECT_EQ(button.ChooseBitmap(0, FALSE), CSkinButton::BMP_NORMAL);
    EXPECT_EQ(button.ChooseBitmap(0, TRUE), CSkinButton::BMP_HOVER);
    EXPECT_EQ(button.ChooseBitmap(ODS_SELECTED, TRUE), CSkinButton::BMP_PRESSED);
    // The three extra ids fill the latched normal, hover and pressed faces, in the order the
    // expectations below check them.
    button.SetBitmaps(119, 116, 118, 117, 130, 128, 129);
    EXPECT_EQ(button.ChooseBitmap(0, FALSE), CSkinButton::BMP_LATCHED_NORMAL);
    EXPECT_EQ(button.ChooseBitmap(0, TRUE), CSkinButton::BMP_LATCHED_HOVER);
    EXPECT_EQ(button.ChooseBitmap(ODS_SELECTED, FALSE), CSkinButton::BMP_LATCHED_PRESSED);
    // Disabled wins over both the latch and hover.
    EXPECT_EQ(button.ChooseBitmap(ODS_DISABLED, TRUE), CSkinButton::BMP_DISABLED);
    button.SetCheck(FALSE);
    EXPECT_EQ(button.ChooseBitmap(0, FALSE), CSkinButton::BMP_NORMAL);

    // A missing normal bitmap keeps the size; the caption still draws.
    button.MoveWindow(0, 0, 60, 22);
    // The normal id is 0 and the button was widened to 60 just before, so the width stays at 60
    // instead of following a bitmap.
    button.SetBitmaps(0, 116);
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 60);
    button.SetWindowText("OK");
    button.ShowCaption(TRUE);
    // The white fill makes any non-white pixel count as caption ink, since no normal face is drawn
    // under it.
    CMemoryCanvas canvas(60, 22, RGB(255, 255, 255));
    host.Render(canvas, 0);
    EXPECT_EQ(button.m_rcCaption.top, 4) << "auto-centred caption of a 22-pixel button starts at y = 4";
    int nInk = 0;
    for (int y = 0; y < 22; y++)
        for (int x = 0; x < 60; x++)
            nInk += canvas.Pixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(nInk, 0);
}

// A state whose bitmap the skin lacks shows the normal face instead of none.
TEST_F(KitWindowTest, SkinButtonStateMissingFromTheSkinShowsTheNormalFace)
{
    // The assertion stops the test if the skin ever holds this id, because then the fallback would
    // not be tested.
    const int kMissing = 9999;
    HBITMAP hMissing = LoadSkinBitmap(kMissing);
    ASSERT_EQ(hMissing, (HBITMAP)NULL) << "the skin has no bitmap " << kMissing;
    CButtonHost host;
    CSkinButton& button = host.m_button;
    // Only the normal face exists; every other slot, the latched ones included, names the missing
    // id.
    button.SetBitmaps(119, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing);
    struct Case
    {
        const char* pszName;
        UINT nState;
        BOOL bHover;
        BOOL bLatched;
    } cases[] = {
        {"pressed", ODS_SELECTED, FALSE, FALSE},
        {"hover", 0, TRUE, FALSE},
        {"disabled", ODS_DISABLED, FALSE, FALSE},
        {"latched", 0, FALSE, TRUE},
        {"latched and pressed", ODS_SELECTED, FALSE, TRUE},
        {"latched under the mouse", 0, TRUE, TRUE},
    };
    for (const Case& c : cases)
    {
        // The latch is set before drawing so ChooseBitmap picks a latched slot; that slot's
        // missing bitmap must give way to 119.
        button.SetCheck(c.bLatched);
        button.m_bHovering = c.bHover;
        CMemoryCanvas canvas(55, 22);
        host.Render(canvas, c.nState);
        for (POINT pt : {POINT{27, 11}, POINT{2, 2}, POINT{54, 21}})
            EXPECT_EQ(canvas.Pixel(pt.x, pt.y), SkinBitmapPixel(119, pt.x, pt.y)) << c.pszName;
    }
    button.m_bHovering = FALSE;
    button.SetCheck(FALSE);
}

TEST_F(KitWindowTest, SkinButtonRepaintsOnlyWhenTheLatchChanges)
{
    CButtonHost host;
    host.m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // Shown without taking activation; the pump lets the first paint finish before the update
    // region is checked.
    PumpFor(50);
    CSkinButton& button = host.m_button;
    // Clears the update region so any region found afterwards comes from SetCheck alone.
    button.ValidateRect(NULL);
    button.SetCheck(FALSE);
    EXPECT_FALSE(GetUpdateRect(button.m_hWnd, NULL, FALSE)) << "same value: no repaint";
    button.SetCheck(TRUE);
    EXPECT_TRUE(GetUpdateRect(button.m_hWnd, NULL, FALSE));
}

TEST_F(KitWindowTest, TooltipShowsUnderTheHoveredButton)
{
    CButtonHost host;
    CSkinButton& button = host.m_button;
    button.SetBitmaps(119, 116, 118, 117);
    // Moves the dialog to screen (300, 200), so the button can be placed there after converting to
    // dialog client coordinates.
    host.m_dlg.SetWindowPos(NULL, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    host.m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // Place the button at screen (300, 200) with the size 90 x 30.
    CPoint pt(300, 200);
    host.m_dlg.ScreenToClient(&pt);
    button.MoveWindow(pt.x, pt.y, 90, 30);
    button.SetToolTipText("Tip text");
    button.m_bHovering = TRUE;
    CMemoryCanvas canvas(90, 30);
    // The render with m_bHovering set shows the tooltip. Its left piece lands 30 pixels right of
    // and below the button's corner, at (330, 230).
    host.Render(canvas, 0);
    CRect rcLeft;
    button.m_tip.m_wndLeft.GetWindowRect(&rcLeft);
    EXPECT_EQ(rcLeft.left, 330);
    EXPECT_EQ(rcLeft.top, 230);
    EXPECT_EQ(rcLeft.Width(), 16);
    EXPECT_EQ(rcLeft.Height(), 20);
    EXPECT_TRUE(button.m_tip.IsVisible());
    CRect rcMiddle, rcRight;
    button.m_tip.m_wndMiddle.GetWindowRect(&rcMiddle);
    button.m_tip.m_wndRight.GetWindowRect(&rcRight);
    // The middle starts right after the 16-pixel left cap (330 + 16 = 346) and is stretched for
    // the text. The 8-pixel right cap starts where the middle ends.
    EXPECT_EQ(rcMiddle.left, 346);
    EXPECT_GT(rcMiddle.Width(), 10);
    EXPECT_EQ(rcRight.left, rcMiddle.right);
    EXPECT_EQ(rcRight.Width(), 8);

    // The pieces show their skin pictures.
    PumpFor(100);
    EXPECT_EQ(ScreenPixel(NULL, rcMiddle.left + 2, rcMiddle.top + 10), SkinBitmapPixel(135, 2, 10));
    EXPECT_EQ(ScreenPixel(NULL, rcLeft.left + 12, rcLeft.top + 10), SkinBitmapPixel(134, 12, 10));

    // An empty text leaves a visible tooltip as it was; hiding shrinks it but it stays "visible".
    button.m_tip.Show(10, 10, "");
    button.m_tip.m_wndLeft.GetWindowRect(&rcLeft);
    EXPECT_EQ(rcLeft.left, 330);
    // Leaving clears the hover and shrinks the pieces to empty rectangles, while IsVisible still
    // reports TRUE.
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.m_bHovering);
    button.m_tip.m_wndLeft.GetWindowRect(&rcLeft);
    EXPECT_TRUE(rcLeft.IsRectEmpty());
    EXPECT_TRUE(button.m_tip.IsVisible());
}

} // namespace
