// Tests of the skinned dialog frame and the bitmap-shaped dialog under Xvfb.
#include "BitmapDialog.h"
#include "PromptDlg.h"
#include "SkinDialog.h"

#include "KitWindowFixture.h"

#include <string>
#include <vector>

namespace
{

TEST_F(KitWindowTest, SkinDialogPaintsFrameBodyAndBorderLines)
{
    CFrameDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PROMPT, NULL));
    // Asks for a 260 x 100 window; the asserts below show the client area is that same size, with
    // no non-client frame.
    dlg.SetWindowPos(NULL, 0, 0, 260, 100, SWP_NOMOVE | SWP_NOZORDER);
    CRect rc;
    dlg.GetClientRect(&rc);
    ASSERT_EQ(rc.Width(), 260);
    ASSERT_EQ(rc.Height(), 100);

    CMemoryCanvas canvas(260, 100);
    // Erasing straight onto the memory DC. The title row is 32 pixels high: a 10-pixel left
    // corner, the middle from column 10 to 248, and a right corner covering columns 249 to 258.
    ASSERT_TRUE(dlg.OnEraseBkgnd(&canvas.m_dc));
    EXPECT_EQ(canvas.Pixel(3, 3), SkinBitmapPixel(110, 3, 3));
    EXPECT_EQ(canvas.Pixel(9, 20), SkinBitmapPixel(110, 9, 20));
    EXPECT_EQ(canvas.Pixel(10, 20), SkinBitmapPixel(111, 0, 20)) << "title middle from column 10";
    EXPECT_EQ(canvas.Pixel(248, 20), SkinBitmapPixel(111, 0, 20));
    EXPECT_EQ(canvas.Pixel(249, 20), SkinBitmapPixel(112, 0, 20)) << "top-right corner from column 249";
    EXPECT_EQ(canvas.Pixel(258, 31), SkinBitmapPixel(112, 9, 31));
    EXPECT_EQ(canvas.Pixel(100, 32), g_crBackCol) << "body from row 32";
    // The bottom pieces are 6 pixels high and start at row 93 = 100 - 7, but the body covers their
    // first row. So row 94 shows bitmap row 1, and row 98 shows bitmap row 5.
    EXPECT_EQ(canvas.Pixel(100, 93), g_crBackCol) << "the body covers the first row of the bottom pieces";
    EXPECT_EQ(canvas.Pixel(100, 94), SkinBitmapPixel(114, 0, 1));
    EXPECT_EQ(canvas.Pixel(3, 98), SkinBitmapPixel(113, 3, 5));
    // The bottom-right piece starts at column 253, so column 255 is its column 2 and row 96 its
    // row 3.
    EXPECT_EQ(canvas.Pixel(255, 96), SkinBitmapPixel(115, 2, 3));
    EXPECT_EQ(canvas.Pixel(100, 99), RGB(1, 2, 3)) << "the last row is not painted";
    EXPECT_EQ(canvas.Pixel(259, 50), g_crBackCol);
    // The border lines run down columns 0 and 258 from the body's first row, 32, to row 93.
    for (int y : {32, 60, 93})
    {
        EXPECT_EQ(canvas.Pixel(0, y), g_crLineCol) << y;
        EXPECT_EQ(canvas.Pixel(258, y), g_crLineCol) << y;
    }
    EXPECT_EQ(canvas.Pixel(0, 94), SkinBitmapPixel(113, 0, 1)) << "the line's end point is not drawn";

    // Dragging by any point of the surface; the child controls keep their clicks.
    CRect rcWnd;
    dlg.GetWindowRect(&rcWnd);
    // WM_NCHITTEST takes screen coordinates. HTCAPTION on the dialog's surface lets a drag
    // anywhere move the window.
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcWnd.left + 120, rcWnd.top + 50)), HTCAPTION);
    CWnd* pOK = dlg.GetDlgItem(IDOK);
    CRect rcOK;
    pOK->GetWindowRect(&rcOK);
    // The OK button answers for itself, so clicks on it still reach the control.
    EXPECT_EQ(pOK->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcOK.left + 2, rcOK.top + 2)), HTCLIENT);
    dlg.DestroyWindow();
}

// Writes a bitmap file of cx x cy pixels, 24 or 32 bits, whose four corner pixels have alpha 0.
CString WriteBackground(int cx, int cy, int nBits)
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    CString strPath;
    strPath.Format("%suikit_bg_%d_%lu.bmp", szTemp, nBits, GetCurrentProcessId());
    // Rows are padded to a multiple of 4 bytes: 150 * 3 = 450 rounds up to 452, and 120 * 4 = 480
    // stays.
    int nStride = ((cx * nBits / 8) + 3) & ~3;
    // Every byte starts at 0x80, a grey picture; only the 32-bit version gets an alpha byte set
    // per pixel below.
    std::vector<BYTE> bits((size_t)nStride * cy, 0x80);
    if (nBits == 32)
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++)
            {
                // All four corners are chosen, so the bottom-up row order of a positive biHeight
                // does not matter.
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
    // The pixels follow the two headers directly, with no colour table.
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
        dlg.SetBackgroundFile(str24);
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), 150);
        EXPECT_EQ(rc.Height(), 90);
        HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
        // Without alpha the window stays rectangular, so it has no window region and GetWindowRgn
        // returns ERROR.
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
        ASSERT_NE(dlg.GetWindowRgn(hRgn), ERROR);
        // Only the four corner pixels with alpha 0 are left out of the region; their neighbours,
        // such as (1, 0) and (118, 69), stay in.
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
    DeleteFileA(str24);
    DeleteFileA(str32);
}

} // namespace
