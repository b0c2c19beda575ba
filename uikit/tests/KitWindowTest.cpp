// Tests of the kit's windows under Xvfb: dialog frame, button states, tooltip, labels, message box, prompt, toast.
#include "BitmapDialog.h"
#include "LangText.h"
#include "OnlineNotifyDlg.h"
#include "PromptDlg.h"
#include "SkinButton.h"
#include "SkinConfig.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"
#include "UIFont.h"
#include "dMessageBox.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A memory DC with a bitmap of the given size, filled with a marker colour.
class CMemoryCanvas
{
public:
    CMemoryCanvas(int cx, int cy, COLORREF crFill = RGB(1, 2, 3))
    {
        HDC hScreen = GetDC(NULL);
        m_dc.Attach(CreateCompatibleDC(hScreen));
        m_hBitmap = CreateCompatibleBitmap(hScreen, cx, cy);
        ReleaseDC(NULL, hScreen);
        // The DC's own bitmap is kept so the destructor can select it back in first; a bitmap that
        // is still selected into a DC cannot be deleted.
        m_hOld = SelectObject(m_dc.m_hDC, m_hBitmap);
        RECT rc = {0, 0, cx, cy};
        HBRUSH hBrush = CreateSolidBrush(crFill);
        FillRect(m_dc.m_hDC, &rc, hBrush);
        DeleteObject(hBrush);
    }
    // Order matters: put the original bitmap back, delete ours, then delete the DC it was selected
    // into.
    ~CMemoryCanvas()
    {
        SelectObject(m_dc.m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        m_dc.DeleteDC();
    }
    // Reads from the selected bitmap, so it sees exactly what a paint routine drew on m_dc; a
    // point outside cx by cy gives CLR_INVALID.
    COLORREF Pixel(int x, int y) { return GetPixel(m_dc.m_hDC, x, y); }
    CDC m_dc;

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// Every test runs with skin 0 of the shipped skins and the English texts.
class KitWindowTest : public ::testing::Test
{
protected:
    // Runs once before the suite. The config path must be set before UseSkin writes the skin
    // number into it. InitAppPaths comes before the language path, which is built on g_strAppDir.
    static void SetUpTestSuite()
    {
        CreateUIFont();
        InitAppPaths();
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        s_strConfig.Format("%suikit_gui_%lu.ini", szTemp, GetCurrentProcessId());
        g_strConfigIni = s_strConfig;
        UseSkin(0);
        g_strLangFile = g_strAppDir + "Language\\English.ini";
    }
    // Runs once after the last test. It frees the skin module loaded by LoadSkin and removes the
    // per-process ini written by UseSkin.
    static void TearDownTestSuite()
    {
        FreeSkinModule();
        DeleteFileA(s_strConfig);
    }
    // Runs after every test. It clears a modal hook a test may have left set (see the prompt
    // tests), goes back to skin 0 if a test switched skins (the toast test uses skin 1), and pumps
    // messages briefly so the next test does not see messages left by windows that were just
    // destroyed.
    void TearDown() override
    {
        AfxSetModalHook(NULL, NULL);
        if (g_nSkinIndex != 0)
            UseSkin(0);
        PumpFor(20);
    }
    // Stores the skin number under Skins/Skin in the ini named by g_strConfigIni, then calls
    // LoadSkin; the write comes first so the reload happens after the new number is stored.
    static void UseSkin(int nSkin)
    {
        CString str;
        str.Format("%d", nSkin);
        WritePrivateProfileStringA("Skins", "Skin", str, g_strConfigIni);
        LoadSkin();
    }
    // Holds the per-process ini path so TearDownTestSuite can delete the same file that
    // SetUpTestSuite chose.
    static CString s_strConfig;
};

// Out-of-class definition that the non-inline static member needs.
CString KitWindowTest::s_strConfig;

// A skinned dialog on the prompt's template, used as a plain frame.
class CFrameDlg : public CSkinDialog
{
public:
    // The using-declaration below makes CSkinDialog's OnEraseBkgnd public, so a test can paint the
    // frame straight onto a memory canvas.
    CFrameDlg() : CSkinDialog(IDD_PROMPT) {}
    using CSkinDialog::OnEraseBkgnd;
};

TEST_F(KitWindowTest, SkinDialogPaintsFrameBodyAndBorderLines)
{
    CFrameDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PROMPT, NULL));
    // The window is 260 by 100. The asserts below check that the client area has the same size, so
    // the skin dialog has no non-client border to allow for.
    dlg.SetWindowPos(NULL, 0, 0, 260, 100, SWP_NOMOVE | SWP_NOZORDER);
    CRect rc;
    dlg.GetClientRect(&rc);
    ASSERT_EQ(rc.Width(), 260);
    ASSERT_EQ(rc.Height(), 100);

    CMemoryCanvas canvas(260, 100);
    // The canvas starts as RGB(1, 2, 3), so any pixel the erase leaves alone still has that
    // colour. Top edge: columns 0 to 9 copy picture 110 as is, columns 10 to 248 repeat column 0
    // of picture 111, and columns 249 to 258 copy picture 112 shifted by 249 (258 - 249 = 9).
    // Bottom edge: row 94 maps to row 1 of picture 114, so the bottom pieces begin at row 93. The
    // body is then painted over that first row.
    ASSERT_TRUE(dlg.OnEraseBkgnd(&canvas.m_dc));
    EXPECT_EQ(canvas.Pixel(3, 3), SkinBitmapPixel(110, 3, 3));
    EXPECT_EQ(canvas.Pixel(9, 20), SkinBitmapPixel(110, 9, 20));
    EXPECT_EQ(canvas.Pixel(10, 20), SkinBitmapPixel(111, 0, 20)) << "title middle from column 10";
    EXPECT_EQ(canvas.Pixel(248, 20), SkinBitmapPixel(111, 0, 20));
    EXPECT_EQ(canvas.Pixel(249, 20), SkinBitmapPixel(112, 0, 20)) << "top-right corner from column 249";
    EXPECT_EQ(canvas.Pixel(258, 31), SkinBitmapPixel(112, 9, 31));
    EXPECT_EQ(canvas.Pixel(100, 32), g_crBackCol) << "body from row 32";
    EXPECT_EQ(canvas.Pixel(100, 93), g_crBackCol) << "the body covers the first row of the bottom pieces";
    EXPECT_EQ(canvas.Pixel(100, 94), SkinBitmapPixel(114, 0, 1));
    EXPECT_EQ(canvas.Pixel(3, 98), SkinBitmapPixel(113, 3, 5));
    EXPECT_EQ(canvas.Pixel(255, 96), SkinBitmapPixel(115, 2, 3));
    EXPECT_EQ(canvas.Pixel(100, 99), RGB(1, 2, 3)) << "the last row is not painted";
    EXPECT_EQ(canvas.Pixel(259, 50), g_crBackCol);
    for (int y : {32, 60, 93})
    {
        EXPECT_EQ(canvas.Pixel(0, y), g_crLineCol) << y;
        EXPECT_EQ(canvas.Pixel(258, y), g_crLineCol) << y;
    }
    EXPECT_EQ(canvas.Pixel(0, 94), SkinBitmapPixel(113, 0, 1)) << "the line's end point is not drawn";

    // Dragging by any point of the surface; the child controls keep their clicks.
    CRect rcWnd;
    dlg.GetWindowRect(&rcWnd);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcWnd.left + 120, rcWnd.top + 50)), HTCAPTION);
    CWnd* pOK = dlg.GetDlgItem(IDOK);
    CRect rcOK;
    pOK->GetWindowRect(&rcOK);
    EXPECT_EQ(pOK->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcOK.left + 2, rcOK.top + 2)), HTCLIENT);
    // The window is destroyed while the CFrameDlg object still exists.
    dlg.DestroyWindow();
}

// Writes a bitmap file of cx x cy pixels, 24 or 32 bits, whose four corner pixels have alpha 0.
CString WriteBackground(int cx, int cy, int nBits)
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    CString strPath;
    // The bit depth and process id are part of the name, so the 24-bit and 32-bit files made by
    // one test exist side by side.
    strPath.Format("%suikit_bg_%d_%lu.bmp", szTemp, nBits, GetCurrentProcessId());
    // Rows are padded to a multiple of four bytes. 150 pixels at 24 bits is 450 bytes, padded to
    // 452; 120 pixels at 32 bits is 480 bytes, already aligned.
    int nStride = ((cx * nBits / 8) + 3) & ~3;
    // Every byte starts at 0x80, giving a grey body. A 24-bit file has no alpha byte, so nothing
    // more is written for it.
    std::vector<BYTE> bits((size_t)nStride * cy, 0x80);
    // In 32-bit pixels the fourth byte is alpha. Only the four corner pixels get 0 and all others
    // get 255; because the corners are symmetric, the bottom-up row order of a positive biHeight
    // does not change which pixels they are.
    if (nBits == 32)
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++)
            {
                BOOL bCorner = (x == 0 || x == cx - 1) && (y == 0 || y == cy - 1);
                bits[(size_t)y * nStride + x * 4 + 3] = bCorner ? 0 : 255;
            }
    BITMAPFILEHEADER bf = {};
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = cx;
    bi.biHeight = cy;
    bi.biPlanes = 1;
    bi.biBitCount = (WORD)nBits;
    bf.bfType = 0x4D42;
    // The pixel data follows the two headers directly. Pixels of 24 and 32 bits have no colour
    // table, and biCompression stays 0 from the zero initialisation.
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + (DWORD)bits.size();
    HANDLE h = CreateFileA(strPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n;
    WriteFile(h, &bf, sizeof(bf), &n, NULL);
    WriteFile(h, &bi, sizeof(bi), &n, NULL);
    WriteFile(h, bits.data(), (DWORD)bits.size(), &n, NULL);
    CloseHandle(h);
    return strPath;
}

// A concrete CBitmapDialog on the prompt's template, used to try picture-driven sizing and
// shaping.
class CPictureDlg : public CBitmapDialog
{
public:
    CPictureDlg() : CBitmapDialog(IDD_PROMPT) {}
};

TEST_F(KitWindowTest, BitmapDialogTakesSizeAndShapeFromThePicture)
{
    CString str24 = WriteBackground(150, 90, 24), str32 = WriteBackground(120, 70, 32);
    {
        CPictureDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_PROMPT, NULL));
        // The window takes its size from the picture, 150 by 90.
        dlg.SetBackgroundFile(str24);
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), 150);
        EXPECT_EQ(rc.Height(), 90);
        HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn returns ERROR when the window has no region, which is how the test detects
        // that no shape was applied.
        EXPECT_EQ(dlg.GetWindowRgn(hRgn), ERROR) << "a 24-bit picture leaves the window rectangular";
        DeleteObject(hRgn);
        dlg.DestroyWindow();
    }
    {
        CPictureDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_PROMPT, NULL));
        dlg.SetBackgroundFile(str32);
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), 120);
        EXPECT_EQ(rc.Height(), 70);
        HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
        // From the 32-bit picture the region leaves out exactly the four alpha-0 corner pixels of
        // the 120 by 70 picture. Neighbours such as (1, 0) and (118, 69) remain inside.
        ASSERT_NE(dlg.GetWindowRgn(hRgn), ERROR);
        EXPECT_FALSE(PtInRegion(hRgn, 0, 0));
        EXPECT_FALSE(PtInRegion(hRgn, 119, 0));
        EXPECT_FALSE(PtInRegion(hRgn, 0, 69));
        EXPECT_FALSE(PtInRegion(hRgn, 119, 69));
        EXPECT_TRUE(PtInRegion(hRgn, 1, 0));
        EXPECT_TRUE(PtInRegion(hRgn, 60, 35));
        EXPECT_TRUE(PtInRegion(hRgn, 118, 69));
        DeleteObject(hRgn);
        // A missing file on a skin change leaves no picture and the window as it is.
        dlg.ChangeBackgroundFile(str32 + ".missing");
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), 120);
        dlg.DestroyWindow();
    }
    // Removes the two temporary pictures after both dialogs are gone.
    DeleteFileA(str24);
    DeleteFileA(str32);
}

// A dialog holding one skinned button on the prompt's OK control.
class CButtonHost
{
public:
    // The dialog must exist before its OK control can be subclassed into m_button. m_dlg is
    // declared first, so it is also constructed first.
    CButtonHost()
    {
        m_dlg.Create(IDD_PROMPT, NULL);
        m_button.SubclassDlgItem(IDOK, &m_dlg);
    }
    // The dialog is destroyed explicitly here, which destroys the subclassed button window with
    // it.
    ~CButtonHost()
    {
        m_dlg.DestroyWindow();
    }
    // Draws the button's face as DrawItem does for an item state, on a memory canvas.
    void Render(CMemoryCanvas& canvas, UINT nState)
    {
        // Builds the same DRAWITEMSTRUCT that WM_DRAWITEM would carry, but points hDC at the
        // canvas, so the face is drawn off-screen in any state the test picks. The hover flag is
        // set separately in m_bHovering.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = IDOK;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_button.m_hWnd;
        dis.hDC = canvas.m_dc.m_hDC;
        m_button.GetClientRect(&dis.rcItem);
        m_button.DrawItem(&dis);
    }
    CFrameDlg m_dlg;
    CSkinButton m_button;
};

TEST_F(KitWindowTest, SkinButtonFaceFollowsItsState)
{
    CButtonHost host;
    CSkinButton& button = host.m_button;
    // The case table below shows the order: normal 119, pressed 116, hover 118, disabled 117.
    button.SetBitmaps(119, 116, 118, 117);
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 55) << "sized to the normal bitmap";
    EXPECT_EQ(rc.Height(), 22);

    // Expected bitmap per state. A selected or disabled state wins over hover, so those two states
    // keep one bitmap whether or not the mouse is over the button.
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
        // Hover is set directly rather than by moving the mouse, so the result does not depend on
        // where the pointer really is.
        button.m_bHovering = c.bHover;
        CMemoryCanvas canvas(55, 22);
        host.Render(canvas, c.nState);
        // The points cover the centre, near the top-left, the exact bottom-right pixel (54, 21) of
        // the 55 by 22 face, and the lower left.
        for (POINT pt : {POINT{27, 11}, POINT{2, 2}, POINT{54, 21}, POINT{10, 18}})
            EXPECT_EQ(canvas.Pixel(pt.x, pt.y), SkinBitmapPixel(c.nBitmap, pt.x, pt.y)) << c.pszName;
        // Index 0 is normal, 1 hover, 2 pressed and 4 disabled. Indexes 3 and 5 repeat the pressed
        // and disabled bitmaps, so the checks below leave them out.
        centres.push_back(canvas.Pixel(27, 11));
    }
    // Resets hover so the ChooseBitmap checks and the caption render below start unhovered.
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
    // With only four bitmaps, being checked changes nothing: the plain normal, hover and pressed
    // choices come back.
    EXPECT_EQ(button.ChooseBitmap(0, FALSE), CSkinButton::BMP_NORMAL);
    EXPECT_EQ(button.ChooseBitmap(0, TRUE), CSkinButton::BMP_HOVER);
    EXPECT_EQ(button.ChooseBitmap(ODS_SELECTED, TRUE), CSkinButton::BMP_PRESSED);
    button.SetBitmaps(119, 116, 118, 117, 130, 128, 129);
    EXPECT_EQ(button.ChooseBitmap(0, FALSE), CSkinButton::BMP_LATCHED_NORMAL);
    EXPECT_EQ(button.ChooseBitmap(0, TRUE), CSkinButton::BMP_LATCHED_HOVER);
    EXPECT_EQ(button.ChooseBitmap(ODS_SELECTED, FALSE), CSkinButton::BMP_LATCHED_PRESSED);
    EXPECT_EQ(button.ChooseBitmap(ODS_DISABLED, TRUE), CSkinButton::BMP_DISABLED);
    button.SetCheck(FALSE);
    EXPECT_EQ(button.ChooseBitmap(0, FALSE), CSkinButton::BMP_NORMAL);

    // A missing normal bitmap keeps the size; the caption still draws.
    button.MoveWindow(0, 0, 60, 22);
    button.SetBitmaps(0, 116);
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), 60);
    button.SetWindowText("OK");
    button.ShowCaption(TRUE);
    // A white canvas, so any non-white pixel after rendering is caption ink.
    CMemoryCanvas canvas(60, 22, RGB(255, 255, 255));
    host.Render(canvas, 0);
    EXPECT_EQ(button.m_rcCaption.top, 4) << "auto-centred caption of a 22-pixel button starts at y = 4";
    // Counts non-white pixels over the whole 60 by 22 face. One is enough to show that the caption
    // is drawn without a normal bitmap.
    int nInk = 0;
    for (int y = 0; y < 22; y++)
        for (int x = 0; x < 60; x++)
            nInk += canvas.Pixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(nInk, 0);
}

TEST_F(KitWindowTest, SkinButtonRepaintsOnlyWhenTheLatchChanges)
{
    CButtonHost host;
    // Showing the dialog and pumping lets the first paint finish, so the update region starts
    // empty.
    host.m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    PumpFor(50);
    CSkinButton& button = host.m_button;
    // Clears any leftover invalid area, so an update region found afterwards can only come from
    // SetCheck.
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
    // Puts the dialog at screen (300, 200) without resizing it.
    host.m_dlg.SetWindowPos(NULL, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    host.m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // Place the button at screen (300, 200) with the size 90 x 30.
    CPoint pt(300, 200);
    // MoveWindow on a child takes parent-client coordinates, so the screen point is converted
    // first. This places the button exactly at screen (300, 200).
    host.m_dlg.ScreenToClient(&pt);
    button.MoveWindow(pt.x, pt.y, 90, 30);
    button.SetToolTipText("Tip text");
    // Rendering while hovering is what shows the tooltip here; no real mouse movement is involved.
    button.m_bHovering = TRUE;
    CMemoryCanvas canvas(90, 30);
    host.Render(canvas, 0);
    CRect rcLeft;
    button.m_tip.m_wndLeft.GetWindowRect(&rcLeft);
    // With the button at (300, 200) and 90 by 30, the left piece lands at (330, 230). Its top is
    // the button's bottom edge, 200 + 30, and its left is 30 pixels in from the button's left
    // edge.
    EXPECT_EQ(rcLeft.left, 330);
    EXPECT_EQ(rcLeft.top, 230);
    EXPECT_EQ(rcLeft.Width(), 16);
    EXPECT_EQ(rcLeft.Height(), 20);
    EXPECT_TRUE(button.m_tip.IsVisible());
    CRect rcMiddle, rcRight;
    button.m_tip.m_wndMiddle.GetWindowRect(&rcMiddle);
    button.m_tip.m_wndRight.GetWindowRect(&rcRight);
    // The pieces are laid side by side: the middle starts at 330 + 16 = 346, right after the
    // 16-wide left piece, and the 8-wide right piece starts where the middle ends.
    EXPECT_EQ(rcMiddle.left, 346);
    EXPECT_GT(rcMiddle.Width(), 10);
    EXPECT_EQ(rcRight.left, rcMiddle.right);
    EXPECT_EQ(rcRight.Width(), 8);

    // The pieces show their skin pictures.
    PumpFor(100);
    // After pumping, the pieces have painted on screen. Sample points inside the middle and left
    // pieces match pictures 135 and 134 of the current skin at the same offsets.
    EXPECT_EQ(ScreenPixel(NULL, rcMiddle.left + 2, rcMiddle.top + 10), SkinBitmapPixel(135, 2, 10));
    EXPECT_EQ(ScreenPixel(NULL, rcLeft.left + 12, rcLeft.top + 10), SkinBitmapPixel(134, 12, 10));

    // An empty text leaves a visible tooltip as it was; hiding shrinks it but it stays "visible".
    button.m_tip.Show(10, 10, "");
    button.m_tip.m_wndLeft.GetWindowRect(&rcLeft);
    EXPECT_EQ(rcLeft.left, 330);
    // Leaving clears hover and shrinks the left piece to an empty rectangle, yet IsVisible still
    // reports TRUE.
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.m_bHovering);
    button.m_tip.m_wndLeft.GetWindowRect(&rcLeft);
    EXPECT_TRUE(rcLeft.IsRectEmpty());
    EXPECT_TRUE(button.m_tip.IsVisible());
}


TEST_F(KitWindowTest, LabelAlignmentFontsAndCleanTextChanges)
{
    struct Case
    {
        BOOL bLeft, bCenter, bWrap;
        UINT nAlign;
    } cases[] = {
        {FALSE, FALSE, FALSE, DT_RIGHT},
        {TRUE, FALSE, FALSE, DT_LEFT},
        {FALSE, TRUE, FALSE, DT_CENTER},
        {TRUE, TRUE, FALSE, DT_LEFT}, // left wins over centre
        {TRUE, FALSE, TRUE, DT_CENTER | DT_WORDBREAK},
    };
    for (const Case& c : cases)
    {
        CTransparentStatic label;
        if (c.bLeft)
            label.SetAlignLeft();
        if (c.bCenter)
            label.SetAlignCenter();
        if (c.bWrap)
            label.SetWordWrap();
        // Only the flags are read, so the labels never need a window.
        UINT nFlags = label.GetDrawFlags();
        EXPECT_EQ(nFlags & (DT_LEFT | DT_CENTER | DT_RIGHT | DT_WORDBREAK), c.nAlign);
        EXPECT_EQ((nFlags & DT_END_ELLIPSIS) != 0, !c.bWrap);
    }

    // Bold and semibold copies of a UI font of height -12.
    LOGFONT lf;
    g_fontUI.GetLogFont(&lf);
    CFont saved;
    saved.CreateFontIndirect(&lf);
    g_fontUI.DeleteObject();
    LOGFONT lf12 = lf;
    lf12.lfHeight = -12;
    g_fontUI.CreateFontIndirect(&lf12);
    {
        CTransparentStatic bold, semibold;
        bold.SetBoldFont();
        semibold.SetSemiboldFont();
        LOGFONT got;
        bold.GetLabelFont()->GetLogFont(&got);
        EXPECT_EQ(got.lfHeight, -14);
        EXPECT_EQ(got.lfWeight, 700);
        semibold.GetLabelFont()->GetLogFont(&got);
        EXPECT_EQ(got.lfHeight, -13);
        EXPECT_EQ(got.lfWeight, FW_SEMIBOLD);
    }
    g_fontUI.DeleteObject();
    g_fontUI.CreateFontIndirect(&lf);

    // A long text replaced by a short one leaves nothing of the long one on the dialog.
    CFrameDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PROMPT, NULL));
    // The dialog is shown topmost at (100, 100) so that reading pixels through a client DC sees
    // the dialog itself and no other window.
    dlg.SetWindowPos(&CWnd::wndTopMost, 100, 100, 260, 100, SWP_SHOWWINDOW);
    CTransparentStatic label;
    label.SubclassDlgItem(IDC_PROMPT_MESSAGE, &dlg);
    label.SetAlignLeft();
    label.MoveWindow(6, 40, 240, 20);
    // Thirty wide letters in a 240-wide, left-aligned label stretch into its right half.
    label.SetWindowText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    PumpFor(100);
    // Scans rows 40 to 59 and columns 130 to 245, the right half of the label box that runs from x
    // = 6 to 6 + 240 = 246. Any pixel different from the dialog background counts as ink.
    auto inkRight = [&]() {
        CClientDC dc(&dlg);
        int nInk = 0;
        for (int y = 40; y < 60; y++)
            for (int x = 130; x < 246; x++)
                nInk += dc.GetPixel(x, y) != g_crBackCol;
        return nInk;
    };
    EXPECT_GT(inkRight(), 0) << "the long text reaches the right half";
    label.SetWindowText("W");
    PumpFor(100);
    // After the change to one letter, the right half must be pure background again, so the label
    // has to erase the old text's area.
    EXPECT_EQ(inkRight(), 0);
    dlg.DestroyWindow();
}

// Reads the texts of the message box's buttons and presses one of them.
struct BoxProbe
{
    // The caption is used to find the box; nPress is the command id posted to close it. The texts
    // are indexed by button id 1 to 7, so the array has 8 slots and slot 0 is unused.
    CString strCaption;
    UINT nPress;
    CString texts[8];
    BOOL bFound = FALSE;
};
// A thread timer callback takes no user data, so the probe is reached through this pointer. Each
// block sets it before starting the box.
BoxProbe* g_pProbe = NULL;

// Fires from the modal loop of DoModal. Until a standard dialog-class window with the caption
// exists it just returns and waits for the next tick. Once the box is found it kills its own timer
// so it runs once, records the visible buttons' texts (absent or hidden ones stay empty), and
// posts the press that ends DoModal.
void CALLBACK ProbeBox(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    HWND hBox = FindWindowA("#32770", g_pProbe->strCaption);
    if (hBox == NULL)
        return;
    KillTimer(NULL, nTimer);
    g_pProbe->bFound = TRUE;
    for (int nID = 1; nID <= 7; nID++)
    {
        char sz[64] = "";
        if (GetDlgItem(hBox, nID) != NULL && IsWindowVisible(GetDlgItem(hBox, nID)))
            GetDlgItemTextA(hBox, nID, sz, sizeof(sz));
        g_pProbe->texts[nID] = sz;
    }
    PostMessageA(hBox, WM_COMMAND, g_pProbe->nPress, 0);
}

TEST_F(KitWindowTest, MessageBoxShowsTranslatedButtonTexts)
{
    {
        BoxProbe probe;
        probe.strCaption = "Yes or no";
        probe.nPress = IDNO;
        g_pProbe = &probe;
        CdMessageBox box(NULL, "Go on?", probe.strCaption, MB_YESNO);
        box.SetButtonText(IDYES, "Sure");
        box.SetButtonText(IDNO, "Never");
        // With a NULL window, SetTimer makes a new thread timer and passes its id to ProbeBox as
        // nTimer.
        SetTimer(NULL, 0, 50, ProbeBox);
        EXPECT_EQ(box.DoModal(), IDNO);
        ASSERT_TRUE(probe.bFound);
        EXPECT_STREQ(probe.texts[IDYES], "Sure");
        EXPECT_STREQ(probe.texts[IDNO], "Never");
    }
    {
        BoxProbe probe;
        probe.strCaption = "Only one";
        probe.nPress = IDOK;
        g_pProbe = &probe;
        CdMessageBox box(NULL, "Done.", probe.strCaption, MB_OK);
        box.SetButtonText(IDOK, "Fine");
        SetTimer(NULL, 0, 50, ProbeBox);
        box.DoModal();
        ASSERT_TRUE(probe.bFound);
        // Exactly one of the OK and Cancel slots may hold text. Whichever id the single button
        // uses, joining the two slots must give just the one text.
        CString strShown = probe.texts[IDOK] + probe.texts[IDCANCEL];
        EXPECT_STREQ(strShown, "Fine") << "the only button carries entry 1";
    }
    {
        // Empty entries keep the system's texts.
        BoxProbe probe;
        probe.strCaption = "Partly";
        probe.nPress = IDYES;
        g_pProbe = &probe;
        CdMessageBox box(NULL, "Go on?", probe.strCaption, MB_YESNO);
        box.SetButtonText(IDYES, "Sure");
        SetTimer(NULL, 0, 50, ProbeBox);
        EXPECT_EQ(box.DoModal(), IDYES);
        EXPECT_STREQ(probe.texts[IDYES], "Sure");
        // IDNO got no text of its own, so it keeps some non-empty text that is not the one set for
        // IDYES.
        EXPECT_FALSE(probe.texts[IDNO].IsEmpty());
        EXPECT_STRNE(probe.texts[IDNO], "Sure");
    }
    // The probes lived in the blocks above and are gone now.
    g_pProbe = NULL;
}

// Gives a child's rectangle in the dialog's client coordinates. ScreenToClient on a CRect converts
// both corners.
CRect ChildRect(CWnd& dlg, int nID)
{
    CRect rc;
    dlg.GetDlgItem(nID)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc;
}

TEST_F(KitWindowTest, PromptStylesLayOutTheirButtonsAndTexts)
{
    struct Case
    {
        int nStyle;
        int cx, cy;
        CPoint ptOK;
        int cxOK;
        BOOL bCancel;
        const char *pszOK, *pszCancel, *pszMessage;
    } cases[] = {
        {PROMPT_OK, 260, 100, CPoint(100, 66), 55, FALSE, "IDS_POPOK", NULL, "message"},
        {PROMPT_OKCANCEL, 260, 100, CPoint(46, 66), 55, TRUE, "IDS_POPOK", "IDS_POPCANCEL", "message"},
        {PROMPT_YESNO, 260, 100, CPoint(46, 66), 55, TRUE, "IDS_POPYES", "IDS_POPNO", "message"},
        {PROMPT_OPENPHOTOS, 260, 100, CPoint(46, 66), 99, TRUE, "IDS_MENU_OPENPIC", "IDS_BTN_CLOSE", "message"},
        {PROMPT_OKCANCEL_TEXT, 260, 100, CPoint(46, 66), 55, TRUE, "IDS_BTN_OK", "IDS_BTN_CANCEL", "extra"},
        {PROMPT_NEWVERSION, 360, 220, CPoint(102, 180), 55, TRUE, "IDD164_1", "IDD1017_2", "message"},
    };
    for (const Case& c : cases)
    {
        // The arguments are title, message, countdown seconds (0 here, 1 in the countdown test),
        // style, owner and extra text. Only PROMPT_OKCANCEL_TEXT shows the extra text as its
        // message.
        CPromptDlg dlg("Title", "message", 0, c.nStyle, NULL, "extra");
        ASSERT_TRUE(dlg.Create(CPromptDlg::IDD, NULL)) << c.nStyle;
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), c.cx) << c.nStyle;
        EXPECT_EQ(rc.Height(), c.cy) << c.nStyle;
        HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
        // Every style gets a window region. The corner pixel (0, 0) is cut off while the centre
        // stays inside.
        EXPECT_NE(dlg.GetWindowRgn(hRgn), ERROR);
        EXPECT_FALSE(PtInRegion(hRgn, 0, 0)) << "rounded corners";
        EXPECT_TRUE(PtInRegion(hRgn, c.cx / 2, c.cy / 2));
        DeleteObject(hRgn);
        CRect rcOK = ChildRect(dlg, IDOK);
        EXPECT_EQ(rcOK.TopLeft(), c.ptOK) << c.nStyle;
        EXPECT_EQ(rcOK.Width(), c.cxOK) << c.nStyle;
        EXPECT_EQ(rcOK.Height(), 22);
        CString str;
        dlg.GetDlgItem(IDOK)->GetWindowText(str);
        EXPECT_STREQ(str, GetLangString(c.pszOK)) << c.nStyle;
        EXPECT_STRNE(str, "Not found") << c.pszOK;
        EXPECT_EQ((dlg.GetDlgItem(IDCANCEL)->GetStyle() & WS_VISIBLE) != 0, c.bCancel) << c.nStyle;
        if (c.pszCancel != NULL)
        {
            dlg.GetDlgItem(IDCANCEL)->GetWindowText(str);
            EXPECT_STREQ(str, GetLangString(c.pszCancel)) << c.nStyle;
            // Cancel shares the OK button's row in every style that shows it.
            EXPECT_EQ(ChildRect(dlg, IDCANCEL).top, c.ptOK.y);
        }
        dlg.GetDlgItem(IDC_PROMPT_MESSAGE)->GetWindowText(str);
        EXPECT_STREQ(str, c.pszMessage) << c.nStyle;
        dlg.GetDlgItem(IDC_PROMPT_TITLE)->GetWindowText(str);
        EXPECT_STREQ(str, "Title");
        // The line controls are visible only for PROMPT_NEWVERSION, which is also the one larger
        // 360 by 220 layout.
        BOOL bLines = (dlg.GetDlgItem(IDC_PROMPT_LINE1)->GetStyle() & WS_VISIBLE) != 0;
        EXPECT_EQ(bLines, c.nStyle == PROMPT_NEWVERSION) << c.nStyle;
        EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
        dlg.DestroyWindow();
    }
}

// Collects each call made through the replaced open hook. RecordOpen marks each entry "url " or
// "run ", so the test can check both the kind of call and its target.
std::vector<CString> g_opened;
void RecordOpen(const CString& strTarget, BOOL bUrl) { g_opened.push_back(CString(bUrl ? "url " : "run ") + strTarget); }

TEST_F(KitWindowTest, PromptCountdownPressesOK)
{
    g_opened.clear();
    // The static hook is swapped for RecordOpen so nothing is really started, and the saved hook
    // is put back at the end.
    CPromptDlg::OpenFunc pfnSaved = CPromptDlg::s_pfnOpen;
    CPromptDlg::s_pfnOpen = RecordOpen;
    CPromptDlg::s_strPhotoPath = "C:\\My Photos";
    {
        CPromptDlg dlg("Title", "Closes by itself", 1, PROMPT_OK, NULL, "");
        DWORD dwStart = GetTickCount();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // A countdown of 1 ends the modal loop with IDOK on its own. 900 ms leaves some slack
        // below one second for timer granularity.
        EXPECT_GE(GetTickCount() - dwStart, 900u);
    }
    EXPECT_TRUE(g_opened.empty());
    {
        CPromptDlg dlg("Title", "Photos", 1, PROMPT_OPENPHOTOS, NULL, "");
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    ASSERT_EQ(g_opened.size(), 1u);
    // Pressing OK in the photos style runs explorer on the stored path, quoted so the space in it
    // survives.
    EXPECT_STREQ(g_opened[0], "run explorer \"C:\\My Photos\"");
    CPromptDlg::s_pfnOpen = pfnSaved;
}

// At the stage where the dialog has been shown, posts an Esc key press to it. Returning FALSE lets
// DoModal run normally and handle that key.
BOOL CALLBACK PressEscape(const AFX_MODAL_REQUEST* pRequest, INT_PTR*, void*)
{
    if (pRequest->nStage == afxModalShown)
        pRequest->pWnd->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    return FALSE;
}

BOOL CALLBACK AnswerOK(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    *(UINT*)pParam = pRequest->nIDTemplate;
    *pnResult = IDOK;
    return TRUE;
}

TEST_F(KitWindowTest, PromptAnswersThroughEscapeAndTheTestHook)
{
    // PROMPT_OK hides Cancel, yet Esc still ends the prompt with IDCANCEL.
    AfxSetModalHook(PressEscape, NULL);
    {
        CPromptDlg dlg("Title", "One button", 0, PROMPT_OK, NULL, "");
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "Esc cancels even without a Cancel button";
    }
    UINT nTemplate = 0;
    AfxSetModalHook(AnswerOK, &nTemplate);
    {
        CPromptDlg dlg("Title", "Answered by the test", 0, PROMPT_YESNO, NULL, "");
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(nTemplate, (UINT)IDD_PROMPT);
    }
    AfxSetModalHook(NULL, NULL);
}

// Takes the prompt results posted to a hidden window.
class CResultOwner : public CWnd
{
public:
    // A hidden popup with a default class. It gives the prompt a window to post its result to.
    CResultOwner()
    {
        CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    }
    BOOL TakeResult(WPARAM* pwParam, LPARAM* plParam)
    {
        MSG msg;
        // Removes only WM_PROMPT_RESULT messages for this window from the queue, without
        // dispatching them. It returns FALSE when the prompt posted none.
        if (!PeekMessageA(&msg, m_hWnd, WM_PROMPT_RESULT, WM_PROMPT_RESULT, PM_REMOVE))
            return FALSE;
        *pwParam = msg.wParam;
        *plParam = msg.lParam;
        return TRUE;
    }
};

TEST_F(KitWindowTest, ModelessPromptPostsItsAnswer)
{
    CResultOwner owner;
    {
        // Made with new because a modeless prompt deletes itself on close; the test never deletes
        // pDlg.
        CPromptDlg* pDlg = new CPromptDlg("Title", "Allow?", 0, PROMPT_YESNO, &owner, "");
        ASSERT_TRUE(pDlg->Create(CPromptDlg::IDD, NULL));
        pDlg->SetCookie(17);
        pDlg->SetModal(FALSE);
        pDlg->CenterWindow();
        HWND hPrompt = pDlg->m_hWnd;
        // Pumping runs the prompt's timer, which shows the window.
        PumpFor(100);
        EXPECT_TRUE(IsWindowVisible(hPrompt)) << "timer 101 shows the modeless prompt";
        HWND hClose = GetDlgItem(hPrompt, IDC_PROMPT_CLOSE);
        // A click on the close control answers 2, while IDOK in the next block answers 1.
        SendMessageA(hPrompt, WM_COMMAND, MAKEWPARAM(IDC_PROMPT_CLOSE, BN_CLICKED), (LPARAM)hClose);
        EXPECT_FALSE(IsWindow(hPrompt)) << "closed (and the object deleted itself)";
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        ASSERT_TRUE(owner.TakeResult(&wParam, &lParam));
        EXPECT_EQ(wParam, 2u);
        EXPECT_EQ(lParam, 17);
    }
    {
        CPromptDlg* pDlg = new CPromptDlg("Title", "Allow?", 0, PROMPT_YESNO, &owner, "");
        ASSERT_TRUE(pDlg->Create(CPromptDlg::IDD, NULL));
        pDlg->SetCookie(5);
        pDlg->SetModal(FALSE);
        HWND hPrompt = pDlg->m_hWnd;
        SendMessageA(hPrompt, WM_COMMAND, IDOK, 0);
        EXPECT_FALSE(IsWindow(hPrompt));
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        ASSERT_TRUE(owner.TakeResult(&wParam, &lParam));
        EXPECT_EQ(wParam, 1u);
        EXPECT_EQ(lParam, 5);
    }
    {
        // An owner that is gone hears nothing; the prompt still closes.
        CResultOwner* pGone = new CResultOwner;
        HWND hGone = pGone->m_hWnd;
        CPromptDlg* pDlg = new CPromptDlg("Title", "Allow?", 0, PROMPT_YESNO, pGone, "");
        ASSERT_TRUE(pDlg->Create(CPromptDlg::IDD, NULL));
        pDlg->SetModal(FALSE);
        HWND hPrompt = pDlg->m_hWnd;
        pGone->DestroyWindow();
        delete pGone;
        SendMessageA(hPrompt, WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(IsWindow(hPrompt));
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, hGone, WM_PROMPT_RESULT, WM_PROMPT_RESULT, PM_REMOVE));
    }
    owner.DestroyWindow();
}

TEST_F(KitWindowTest, ToastSitsAtTheWorkAreaCornerAndFollowsASkinChange)
{
    COnlineNotifyDlg toast;
    ASSERT_TRUE(toast.Create(COnlineNotifyDlg::IDD, NULL));
    RECT rcWork;
    // The toast's place is checked against the desktop work area, which does not include the
    // taskbar.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    CRect rc;
    toast.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    EXPECT_EQ(rc.Height(), 100);
    // Its right and bottom edges sit one pixel inside the work area's edges, at the bottom-right
    // corner.
    EXPECT_EQ(rc.right, rcWork.right - 1);
    EXPECT_EQ(rc.bottom, rcWork.bottom - 1);
    EXPECT_TRUE(toast.GetExStyle() & WS_EX_TOPMOST);

    toast.SetUserName("Zhang San");
    CString str;
    toast.GetDlgItem(IDC_NOTIFY_TEXT)->GetWindowText(str);
    // The text is built as name, space, the IDS_POPUSERINF string, then "!".
    EXPECT_STREQ(str, "Zhang San " + GetLangString("IDS_POPUSERINF") + "!");
    // A long name does not keep the toast from closing.
    toast.SetUserName(CString('x', 200));
    toast.ShowWindow(SW_SHOWNOACTIVATE);
    toast.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NOTIFY_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(toast.IsWindowVisible());
    // Timer 199 hides it again.
    toast.ShowWindow(SW_SHOWNOACTIVATE);
    // Timer id 199 with a 10 ms period. After pumping, the toast is hidden again.
    toast.SetTimer(199, 10);
    PumpFor(100);
    EXPECT_FALSE(toast.IsWindowVisible());

    // A skin change reaches the open toast through its reload.
    CMemoryCanvas before(200, 100), after(200, 100);
    toast.OnEraseBkgnd(&before.m_dc);
    // Reads one pixel of the close button's current normal bitmap, to compare after the reload.
    COLORREF crButtonBefore = BitmapPixel((HBITMAP)toast.m_btnClose.m_pBitmaps[CSkinButton::BMP_NORMAL]->GetSafeHandle(), 1, 10);
    // Switches the global skin to 1. Because g_nSkinIndex is then not 0, TearDown goes back to
    // skin 0.
    UseSkin(1);
    toast.OnEraseBkgnd(&after.m_dc);
    EXPECT_EQ(after.Pixel(50, 15), before.Pixel(50, 15)) << "the old bitmaps stay until the reload";
    EXPECT_NE(after.Pixel(50, 50), before.Pixel(50, 50)) << "the body takes the new skin colour at once";
    toast.ReloadSkin();
    toast.OnEraseBkgnd(&after.m_dc);
    EXPECT_NE(after.Pixel(50, 15), before.Pixel(50, 15));
    // After ReloadSkin the top row copies column 0 of picture 111 of the new skin. SkinBitmapPixel
    // loads from whichever skin is current.
    EXPECT_EQ(after.Pixel(50, 15), SkinBitmapPixel(111, 0, 15));
    COLORREF crButtonAfter = BitmapPixel((HBITMAP)toast.m_btnClose.m_pBitmaps[CSkinButton::BMP_NORMAL]->GetSafeHandle(), 1, 10);
    // The close button's normal bitmap was replaced as well, so the same pixel now differs from
    // the value read before the skin change.
    EXPECT_NE(crButtonAfter, crButtonBefore);
    toast.DestroyWindow();
}

} // namespace
