// Page images of real BMP, JPEG and GIF files (GIF data under a ".jpg" name too), "Loading..." until the
// page file arrives, and pictures that are truncated, garbage or too large: no background, no crash.
#include "ViewPairFixture.h"

#include "ClipToGif.h"
#include "PageImage.h"
#include "WBTestFiles.h"
#include "WBUtil.h"

#include <gdiplus.h>

#include <string.h>

namespace
{
// Writes a picture file in another format through GDI+ ("image/jpeg", "image/gif").
bool ConvertPicture(const char* pszSource, const char* pszTarget, const wchar_t* pszMime)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, NULL) != Gdiplus::Ok)
        return false;
    bool bOk = false;
    {
        wchar_t wszSource[MAX_PATH], wszTarget[MAX_PATH];
        ::MultiByteToWideChar(CP_ACP, 0, pszSource, -1, wszSource, MAX_PATH);
        ::MultiByteToWideChar(CP_ACP, 0, pszTarget, -1, wszTarget, MAX_PATH);
        Gdiplus::GpImage* pImage = NULL;
        if (Gdiplus::DllExports::GdipLoadImageFromFile(wszSource, &pImage) == Gdiplus::Ok)
        {
            UINT n = 0, nSize = 0;
            Gdiplus::DllExports::GdipGetImageEncodersSize(&n, &nSize);
            std::vector<BYTE> buf(nSize ? nSize : 1);
            Gdiplus::ImageCodecInfo* pCodecs = (Gdiplus::ImageCodecInfo*)buf.data();
            if (nSize != 0 && Gdiplus::DllExports::GdipGetImageEncoders(n, nSize, pCodecs) == Gdiplus::Ok)
                for (UINT i = 0; i < n; i++)
                    if (pCodecs[i].MimeType != NULL && lstrcmpiW(pCodecs[i].MimeType, pszMime) == 0)
                        bOk = Gdiplus::DllExports::GdipSaveImageToFile(pImage, wszTarget, &pCodecs[i].Clsid, NULL) ==
                              Gdiplus::Ok;
            Gdiplus::DllExports::GdipDisposeImage(pImage);
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return bOk;
}

// Writes a picture as the document converter does: a GIF87a of 256 colours.
bool WriteGif(const char* pszBmp, const char* pszTarget)
{
    HBITMAP hBitmap = (HBITMAP)::LoadImageA(NULL, pszBmp, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hBitmap == NULL)
        return false;
    BITMAP bm;
    ::GetObject(hBitmap, sizeof bm, &bm);
    CClipToGif gif;
    gif.SetCanvasSize(bm.bmWidth, bm.bmHeight);
    BOOL bOk = gif.MakeGif(hBitmap, pszTarget);
    ::DeleteObject(hBitmap);
    return bOk != FALSE;
}

bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return abs(GetRValue(a) - GetRValue(b)) <= nTolerance && abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

const COLORREF kPageColour = RGB(40, 90, 200);
const BYTE kFileId[16] = {0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class PictureTest : public ViewPair
{
protected:
    void SetUp() override
    {
        ViewPair::SetUp();
        m_strSavedTemp = g_strWBTempDir;
        g_strWBTempDir = m_dir.Path();
        m_strBmp = m_dir.File("page.bmp");
        WriteFileBytes(m_strBmp, MakeBmp(200, 150, kPageColour));
    }
    void TearDown() override
    {
        ViewPair::TearDown();
        g_strWBTempDir = m_strSavedTemp;
    }
    // The colour at the middle of the view's page.
    COLORREF PageMiddle(CWBView* pView)
    {
        pView->Invalidate(TRUE);
        pView->UpdateWindow();
        DrainMessages();
        std::vector<COLORREF> px = CaptureClient(pView->GetSafeHwnd());
        CRect rc;
        pView->GetClientRect(&rc);
        POINT o = pView->GetCenterOffset();
        SIZE page = pView->GetPageSize();
        int x = o.x + page.cx * pView->GetZoomNum() / pView->GetZoomDen() / 2;
        int y = o.y + page.cy * pView->GetZoomNum() / pView->GetZoomDen() / 2;
        return px[(size_t)y * rc.Width() + x];
    }
    CScratchDir m_dir;
    CString m_strSavedTemp;
    CString m_strBmp;
};

TEST_F(PictureTest, BmpJpegAndGifPagesShowTheirPicture)
{
    CString strJpeg = m_dir.File("page.jpeg");
    CString strGif = m_dir.File("page.gif");
    CString strGifAsJpg = m_dir.File("converted.jpg");
    ASSERT_TRUE(ConvertPicture(m_strBmp, strJpeg, L"image/jpeg"));
    ASSERT_TRUE(WriteGif(m_strBmp, strGif));
    ASSERT_TRUE(::CopyFileA(strGif, strGifAsJpg, FALSE));
    struct
    {
        const char* name;
        CString path;
        int nTolerance;
    } cases[] = {{"BMP", m_strBmp, 0}, {"JPEG", strJpeg, 24}, {"GIF", strGif, 24}, {"GIF named .jpg", strGifAsJpg, 24}};
    m_sA.nZoom = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
        ASSERT_TRUE(m_pA != NULL);
        ASSERT_TRUE(m_pA->OpenLocal("pictures", 1, 1, &c.path));
        EXPECT_FALSE(m_pA->HasPageImages()); // until the board is shared
        m_pA->SetFileId(kFileId);
        EXPECT_TRUE(m_pA->HasPageImages());
        EXPECT_EQ(200, m_pA->GetPageSize().cx);
        EXPECT_EQ(150, m_pA->GetPageSize().cy);
        COLORREF cr = PageMiddle(m_pA);
        EXPECT_TRUE(Near(kPageColour, cr, c.nTolerance)) << std::hex << cr;
        // Hiding gives the picture up; it loads again when painted.
        EXPECT_TRUE(m_pA->IsPageImageLoaded());
        m_pA->ShowWindow(SW_HIDE);
        EXPECT_FALSE(m_pA->IsPageImageLoaded());
        m_pA->DestroyWindow();
        delete m_pA;
        m_pA = NULL;
    }
}

TEST_F(PictureTest, LoadingUntilThePageFileArrives)
{
    m_pB = MakeView(m_sB, CRect(0, 0, 440, 620));
    ASSERT_TRUE(m_pB != NULL);
    BYTE fileId[16];
    for (int i = 0; i < 16; i++)
        fileId[i] = (BYTE)(0x11 * (i + 1));
    ASSERT_TRUE(m_pB->OpenRemote("remote", 9, SIZE{200, 150}, 2, 2, fileId));
    m_pB->SetFileId(fileId);
    ASSERT_TRUE(m_pB->HasPageImages());
    CString strPage0;
    m_pB->GetImagePaths(&strPage0, 1);
    ASSERT_FALSE(strPage0.IsEmpty());

    // Not arrived: a white page with dark "Loading..." text in the middle of the client area.
    m_pB->Invalidate(TRUE);
    m_pB->UpdateWindow();
    DrainMessages();
    std::vector<COLORREF> px = CaptureClient(m_pB->GetSafeHwnd());
    CRect rc;
    m_pB->GetClientRect(&rc);
    int nDark = 0;
    for (int y = rc.Height() / 2 - 10; y < rc.Height() / 2 + 10; y++)
        for (int x = rc.Width() / 2 - 40; x < rc.Width() / 2 + 40; x++)
            if (GetRValue(px[(size_t)y * rc.Width() + x]) < 100)
                nDark++;
    EXPECT_GT(nDark, 10);
    EXPECT_NE(kPageColour, PageMiddle(m_pB));

    // Page 1's file: only its flag is set.
    m_pB->SendMessage(WM_RECVFILE_NOTIFY, 1, 1);
    EXPECT_TRUE(m_pB->IsPageReady(1));
    EXPECT_FALSE(m_pB->IsPageReady(0));
    // Other notifications are ignored.
    m_pB->SendMessage(WM_RECVFILE_NOTIFY, 2, 0);
    m_pB->SendMessage(WM_RECVFILE_NOTIFY, 1, 2);
    m_pB->SendMessage(WM_RECVFILE_NOTIFY, 1, -1);
    EXPECT_FALSE(m_pB->IsPageReady(0));
    // Page 0's file arrives: the picture shows.
    ASSERT_TRUE(::CopyFileA(m_strBmp, strPage0, FALSE));
    m_pB->PostMessage(WM_RECVFILE_NOTIFY, 1, 0);
    DrainMessages();
    EXPECT_TRUE(m_pB->IsPageReady(0));
    EXPECT_EQ(kPageColour, PageMiddle(m_pB));
}

// A page painted while its file is still arriving shows what has arrived so far (a picture that decodes in
// part); once the whole file is there, the page shows the whole picture.
TEST_F(PictureTest, APagePaintedWhileItsFileArrivesShowsTheWholePictureOnceItHasArrived)
{
    m_pB = MakeView(m_sB, CRect(0, 0, 440, 620));
    ASSERT_TRUE(m_pB != NULL);
    ASSERT_TRUE(m_pB->OpenRemote("remote", 9, SIZE{200, 150}, 1, 1, kFileId));
    m_pB->SetFileId(kFileId);
    CString strPage0;
    m_pB->GetImagePaths(&strPage0, 1);
    ASSERT_FALSE(strPage0.IsEmpty());
    // The rows are stored bottom up: the file so far holds the bottom rows, the middle row is still to come.
    std::vector<BYTE> bmp = ReadFileBytes(m_strBmp);
    WriteFileBytes(strPage0, std::vector<BYTE>(bmp.begin(), bmp.begin() + bmp.size() / 3));
    EXPECT_NE(kPageColour, PageMiddle(m_pB));
    WriteFileBytes(strPage0, bmp);
    m_pB->PostMessage(WM_RECVFILE_NOTIFY, 1, 0);
    DrainMessages();
    EXPECT_EQ(kPageColour, PageMiddle(m_pB));
}

TEST_F(PictureTest, BadPicturesDrawNoBackgroundAndNeverCrash)
{
    std::vector<BYTE> bmp = ReadFileBytes(m_strBmp);
    std::vector<BYTE> truncated(bmp.begin(), bmp.begin() + bmp.size() / 3);
    std::vector<BYTE> garbage(5000);
    for (size_t i = 0; i < garbage.size(); i++)
        garbage[i] = (BYTE)(i * 131 + 7);
    CString strTruncated = m_dir.File("truncated.bmp");
    CString strGarbage = m_dir.File("garbage.jpg");
    CString strWide = m_dir.File("wide.bmp");
    CString strHuge = m_dir.File("huge.bmp");
    WriteFileBytes(strTruncated, truncated);
    WriteFileBytes(strGarbage, garbage);
    WriteFileBytes(strWide, MakeBmp(PICTURE_MAX_SIDE + 1, 1, kPageColour));
    // A file past 64 MiB (its head a valid picture) is not read at all.
    WriteFileBytes(strHuge, bmp);
    HANDLE h = ::CreateFileA(strHuge, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER li;
    li.QuadPart = PICTURE_MAX_FILE + 1;
    ::SetFilePointerEx(h, li, NULL, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);

    HBITMAP hBitmap = NULL;
    SIZE size = {0, 0};
    for (const CString& path : {strGarbage, strWide, strHuge, m_dir.File("missing.bmp")})
    {
        SCOPED_TRACE((LPCSTR)path);
        EXPECT_EQ(-1, LoadPictureBitmap(path, SIZE{0, 0}, hBitmap, size));
        EXPECT_EQ((HBITMAP)NULL, hBitmap);
    }
    // A truncated picture may decode in part or not at all; either way nothing breaks.
    if (LoadPictureBitmap(strTruncated, SIZE{0, 0}, hBitmap, size) == 1)
        ::DeleteObject(hBitmap);

    // As pages of a board whose files have arrived: painted without a background, no crash.
    CString paths[2] = {strGarbage, strTruncated};
    m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
    ASSERT_TRUE(m_pA != NULL);
    ASSERT_TRUE(m_pA->OpenLocal("bad", 1, 2, paths) == FALSE); // the first picture decides the page size
    paths[0] = m_strBmp;
    paths[1] = strGarbage;
    ASSERT_TRUE(m_pA->OpenLocal("bad", 1, 2, paths));
    m_pA->SetFileId(kFileId);
    m_pA->SendMessage(WM_RECVFILE_NOTIFY, 1, 1);
    ASSERT_TRUE(m_pA->SetCurPage(1));
    EXPECT_NE(kPageColour, PageMiddle(m_pA));
    EXPECT_FALSE(m_pA->IsPageImageLoaded());
}
} // namespace
