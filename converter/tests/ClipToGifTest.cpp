// CClipToGif: canvas geometry, clipboard pictures, round trips through two decoders and failure paths.
#include "ClipToGif.h"
#include "GifDecoder.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

const DWORD kWhite = 0xFFFFFF;

// The smallest rectangle holding every pixel that is not white.
RECT InkBox(const GifDecoded& g)
{
    // The box starts inverted, so any non-white pixel narrows it. An all-white picture keeps left
    // greater than right.
    RECT rc = {g.nWidth, g.nHeight, 0, 0};
    for (int y = 0; y < g.nHeight; y++)
        for (int x = 0; x < g.nWidth; x++)
            if (g.Rgb(x, y) != kWhite)
            {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    return rc;
}

// Fails a message box on this thread before it shows, so a test can never hang on one.
class MessageBoxWatch
{
public:
    // The counter is static because the hook procedure is static, and each watch resets it. The
    // hook covers only windows of this thread.
    MessageBoxWatch() { s_nDialogs = 0, m_hHook = SetWindowsHookExA(WH_CBT, Hook, NULL, GetCurrentThreadId()); }
    ~MessageBoxWatch() { UnhookWindowsHookEx(m_hHook); }
    int Dialogs() const { return s_nDialogs; }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        // HCBT_CREATEWND arrives before the window exists. Answering nonzero stops its creation.
        if (nCode == HCBT_CREATEWND)
        {
            char szClass[64] = "";
            GetClassNameA((HWND)wParam, szClass, sizeof(szClass));
            // #32770 is the dialog class a message box is created with.
            if (strcmp(szClass, "#32770") == 0)
            {
                s_nDialogs++;
                return 1; // refuse the window
            }
        }
        return CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    static int s_nDialogs;
    HHOOK m_hHook;
};
int MessageBoxWatch::s_nDialogs = 0;

class ClipToGifTest : public ::testing::Test
{
protected:
    // Each test leaves an empty clipboard, whatever the test put there, so the next one starts
    // clean.
    void TearDown() override { EmptyTheClipboard(); }
    TempDir m_dir;
};

} // namespace

// The expected canvas is the bitmap plus 40 in each direction, cut to the limits. For example, 761
// by 1011 would be 801 by 1051, cut to 800 by 1050, and 1 by 1 gives 41 by 41.
TEST(CanvasGeometry, BitmapCanvasIsFortyPixelsLargerWithinTheLimits)
{
    struct Case
    {
        int w, h, maxW, maxH, cx, cy;
    } cases[] = {
        {700, 900, 800, 1050, 740, 940},    {900, 1200, 800, 1050, 800, 1050}, {760, 1010, 800, 1050, 800, 1050},
        {761, 1011, 800, 1050, 800, 1050},  {1, 1, 800, 1050, 41, 41},         {3000, 200, 12000, 11500, 3040, 240},
        {13000, 12000, 12000, 11500, 12000, 11500},
    };
    for (const Case& c : cases)
    {
        SIZE s = CClipToGif::BitmapCanvas(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(c.cx, s.cx) << c.w << "x" << c.h;
        EXPECT_EQ(c.cy, s.cy) << c.w << "x" << c.h;
    }
}

// A 600-wide frame within 800 gets a margin of (800 - 600) / 2 = 100. A 900-high frame gets (1050
// - 900) / 2 = 75, while 800 high would give 125, capped at 90. Frames beyond 2000 by 1500 land on
// a fixed 2000 by 1500 canvas with margins of 35, whatever the limits.
TEST(CanvasGeometry, MetafileIsCentredAcrossNearTheTopOrOnTheFixedLargeCanvas)
{
    struct Case
    {
        int right, bottom, w, h;
        CClipToGif::MetafilePlacement expected;
    } cases[] = {
        {600, 800, 800, 1050, {800, 1050, 100, 90}},  // the vertical margin of 125 is capped
        {600, 900, 800, 1050, {800, 1050, 100, 75}},  // below the cap
        {800, 1050, 800, 1050, {800, 1050, 0, 0}},    // exactly the page
        {900, 1000, 800, 1050, {900, 1050, 0, 25}},   // wider than the page: widened, no margin
        {700, 1200, 800, 1050, {800, 1200, 50, 0}},   // taller than the page
        {2000, 1500, 800, 1050, {2000, 1500, 0, 0}},  // at the large limits, not beyond
        {2001, 100, 800, 1050, {2000, 1500, 35, 35}}, // wider than 2000
        {100, 1501, 800, 1050, {2000, 1500, 35, 35}}, // taller than 1500
        {2400, 1000, 12000, 11500, {2000, 1500, 35, 35}},
        {1000, 1000, 12000, 11500, {12000, 11500, 5500, 90}},
    };
    for (const Case& c : cases)
    {
        CClipToGif::MetafilePlacement p = CClipToGif::MetafileCanvas(c.right, c.bottom, c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.right << "x" << c.bottom << " within " << c.w << "x" << c.h);
        EXPECT_EQ(c.expected.nCanvasWidth, p.nCanvasWidth);
        EXPECT_EQ(c.expected.nCanvasHeight, p.nCanvasHeight);
        EXPECT_EQ(c.expected.nMarginX, p.nMarginX);
        EXPECT_EQ(c.expected.nMarginY, p.nMarginY);
    }
}

// A bitmap sits at (20, 20), so its ink ends at 20 plus its size. The 900 by 1200 bitmap is cut at
// the 800 by 1050 canvas, which also drops its corner marker.
TEST_F(ClipToGifTest, ClipboardPicturesLandOnTheCanvasByTheirRules)
{
    const DWORD kInk = 0x204080, kCorner = 0xC01010;
    struct Case
    {
        const char* name;
        bool metafile;
        int w, h;
        int canvasW, canvasH;
        RECT ink;         // where the picture shows on the canvas
        POINT corner;     // the bitmap's bottom-right marker, or (-1, -1) when cut off
    } cases[] = {
        {"bitmap 700x900", false, 700, 900, 740, 940, {20, 20, 720, 920}, {719, 919}},
        {"bitmap 900x1200 is cut", false, 900, 1200, 800, 1050, {20, 20, 800, 1050}, {-1, -1}},
        {"metafile 600x800", true, 600, 800, 800, 1050, {100, 90, 700, 890}, {-1, -1}},
        {"metafile 2400x1000 is cut", true, 2400, 1000, 2000, 1500, {35, 35, 2000, 1035}, {-1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.metafile)
            ASSERT_TRUE(PutOnClipboard(CF_ENHMETAFILE, MakeFilledMetafile(c.w, c.h, kInk)));
        else
            ASSERT_TRUE(PutOnClipboard(CF_BITMAP, MakeScreenBitmap(c.w, c.h, kInk, kCorner)));
        CClipToGif gif;
        std::string path = m_dir.File("doc_Out_3.jpg");
        ASSERT_TRUE(gif.ClipboardToGif(path.c_str()));
        // The clipboard must hold no picture after a conversion.
        EXPECT_FALSE(ClipboardHasFormat(CF_BITMAP) || ClipboardHasFormat(CF_ENHMETAFILE)) << "clipboard not emptied";

        GifDecoded g = DecodeGif(ReadFileBytes(path));
        ASSERT_EQ("", g.error);
        EXPECT_EQ(c.canvasW, g.nScreenWidth);
        EXPECT_EQ(c.canvasH, g.nScreenHeight);
        EXPECT_EQ(c.canvasW, g.nWidth);
        EXPECT_EQ(c.canvasH, g.nHeight);
        RECT ink = InkBox(g);
        EXPECT_EQ(c.ink.left, ink.left);
        EXPECT_EQ(c.ink.top, ink.top);
        // A metafile's frame counts its last row and column: playing it may cover one pixel more.
        int slack = c.metafile ? 1 : 0;
        EXPECT_NEAR(c.ink.right, ink.right, slack);
        EXPECT_NEAR(c.ink.bottom, ink.bottom, slack);
        // The centre of the ink box must carry the exact ink colour, not a dithered neighbour.
        EXPECT_EQ(kInk, g.Rgb((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2));
        if (c.corner.x >= 0)
        {
            // For 700 by 900, the marker at bitmap pixel (699, 899) shows at (719, 919).
            EXPECT_EQ(kCorner, g.Rgb(c.corner.x, c.corner.y));
        }
    }
}

TEST_F(ClipToGifTest, LargeLimitsKeepAWideBitmapWhole)
{
    // 3000 wide is within the 12000 limit, so the canvas is 3040 by 240 and the marker at (2999,
    // 199) shows at (3019, 219).
    ASSERT_TRUE(PutOnClipboard(CF_BITMAP, MakeScreenBitmap(3000, 200, 0x102030, 0x302010)));
    CClipToGif gif;
    std::string path = m_dir.File("sheet_Out_1(2).jpg");
    ASSERT_TRUE(gif.ClipboardToGifLarge(path.c_str()));
    GifDecoded g = DecodeGif(ReadFileBytes(path));
    ASSERT_EQ("", g.error);
    EXPECT_EQ(3040, g.nWidth);
    EXPECT_EQ(240, g.nHeight);
    EXPECT_EQ(0x302010u, g.Rgb(3019, 219));
}

TEST_F(ClipToGifTest, DistinctCellColoursRoundTripPixelExactThroughBothDecoders)
{
    // 250 colours that differ in the top five bits of each channel, placed at their cells' centres,
    // on a bitmap whose width is not a multiple of four.
    const int w = 97, h = 61;
    TestBitmap bmp(w, h);
    TestRandom rnd(3);
    std::vector<DWORD> colours;
    for (int i = 0; colours.size() < 250; i++)
    {
        // (k % 31) * 8 + 4 gives channel values 4, 12 and so on up to 244, one in the middle of
        // each 8-wide step. Drawing continues until 250 distinct colours are found.
        DWORD r = (rnd.Next() % 31) * 8 + 4, g = (rnd.Next() % 31) * 8 + 4, b = (rnd.Next() % 31) * 8 + 4;
        DWORD c = r << 16 | g << 8 | b;
        if (std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            bmp.Set(x, y, colours[rnd.Next() % colours.size()]);

    CClipToGif gif;
    std::string path = m_dir.File("round.gif");
    ASSERT_TRUE(gif.BitmapToGif(path.c_str(), bmp.Get(), 800, 1050));
    // The canvas is 137 by 101, with a white margin of 20 on every side.
    const int cw = w + 40, ch = h + 40;
    // A canvas pixel maps to bitmap pixel (x - 20, y - 20) inside the margin and is white outside
    // it.
    auto expected = [&](int x, int y) {
        bool inside = x >= 20 && y >= 20 && x < 20 + w && y < 20 + h;
        return inside ? bmp.At(x - 20, y - 20) : kWhite;
    };

    GifDecoded g = DecodeGif(ReadFileBytes(path));
    ASSERT_EQ("", g.error);
    ASSERT_EQ(cw, g.nWidth);
    ASSERT_EQ(ch, g.nHeight);
    int nWrong = 0;
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++)
            nWrong += g.Rgb(x, y) != expected(x, y);
    EXPECT_EQ(0, nWrong) << "pixels differ (own decoder)";

    int ww = 0, wh = 0;
    std::vector<DWORD> pixels;
    // The system decoder, through WIC, must agree pixel for pixel as well.
    ASSERT_TRUE(DecodeWithWic(path, ww, wh, pixels));
    ASSERT_EQ(cw, ww);
    ASSERT_EQ(ch, wh);
    nWrong = 0;
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++)
            nWrong += pixels[(size_t)y * cw + x] != expected(x, y);
    EXPECT_EQ(0, nWrong) << "pixels differ (system decoder)";
}

TEST_F(ClipToGifTest, PicturesLoadThroughOlePictures)
{
    // The whiteboard shows pages through OleLoadPicture: a page must load there with its size and colours.
    TestBitmap bmp(60, 30, 0x2464A4);
    bmp.Fill(0, 0, 30, 30, 0xE4A424);
    CClipToGif gif;
    std::string path = m_dir.File("ole_Out_1.jpg");
    ASSERT_TRUE(gif.BitmapToGif(path.c_str(), bmp.Get(), 800, 1050));
    int w = 0, h = 0;
    std::vector<DWORD> pixels;
    ASSERT_TRUE(LoadWithOlePicture(path, w, h, pixels));
    // 60 by 30 plus 40 gives 100 by 70. Canvas (35, 35) is bitmap (15, 15), inside the filled left
    // square, and (65, 35) is bitmap (45, 15), the background colour. (0, 0) and (99, 69) are
    // margin.
    ASSERT_EQ(100, w);
    ASSERT_EQ(70, h);
    EXPECT_EQ(kWhite, pixels[0]);
    EXPECT_EQ(0xE4A424u, pixels[(size_t)35 * w + 35]);
    EXPECT_EQ(0x2464A4u, pixels[(size_t)35 * w + 65]);
    EXPECT_EQ(kWhite, pixels[(size_t)69 * w + 99]);
}

TEST_F(ClipToGifTest, TwoPagesAtOnceOnTwoThreads)
{
    // Each writer keeps its own encoder and quantiser state.
    struct Job
    {
        TestBitmap* bmp;
        std::string path;
        BOOL ok;
    };
    TestBitmap a(300, 200, 0x104080), b(200, 300, 0x804010);
    TestRandom rnd(11);
    // 125 colours at the centres of cells far apart.
    auto colour = [&rnd]() {
        DWORD c = 0;
        // Each channel is one of 4, 52, 100, 148 or 196, which makes 125 colours. With the fill
        // colour a page has at most 126, below 256.
        for (int ch = 0; ch < 3; ch++)
            c = c << 8 | ((rnd.Next() % 5) * 48 + 4);
        return c;
    };
    // Every third column of a is set. b gets the same pattern transposed, since it is 200 wide and
    // 300 high.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 300; x += 3)
        {
            a.Set(x, y, colour());
            b.Set(y, x, colour());
        }
    Job jobs[2] = {{&a, m_dir.File("a.gif"), FALSE}, {&b, m_dir.File("b.gif"), FALSE}};
    auto run = [](LPVOID p) -> DWORD {
        Job* job = (Job*)p;
        // Each thread writes three times, with a new CClipToGif each time, so the two threads'
        // writes are more likely to overlap. ok keeps the last result.
        for (int i = 0; i < 3; i++)
        {
            CClipToGif gif;
            job->ok = gif.BitmapToGif(job->path.c_str(), job->bmp->Get(), 800, 1050);
        }
        return 0;
    };
    HANDLE threads[2];
    for (int i = 0; i < 2; i++)
        threads[i] = CreateThread(NULL, 0, run, &jobs[i], 0, NULL);
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (int i = 0; i < 2; i++)
    {
        CloseHandle(threads[i]);
        ASSERT_TRUE(jobs[i].ok);
        GifDecoded g = DecodeGif(ReadFileBytes(jobs[i].path));
        ASSERT_EQ("", g.error);
        const TestBitmap& src = *jobs[i].bmp;
        ASSERT_EQ(src.Width() + 40, g.nWidth);
        int nWrong = 0;
        // Only the bitmap's own area is compared, shifted by the margin of 20.
        for (int y = 0; y < src.Height(); y++)
            for (int x = 0; x < src.Width(); x++)
                nWrong += g.Rgb(x + 20, y + 20) != src.At(x, y);
        // Under 256 colours each page comes back exactly, unless the other page's state leaked in.
        EXPECT_EQ(0, nWrong) << jobs[i].path;
    }
}

TEST_F(ClipToGifTest, MissingPathOrPictureFails)
{
    TestBitmap bmp(8, 8);
    HENHMETAFILE hEmf = MakeFilledMetafile(8, 8, 0);
    std::string path = m_dir.File("p.gif");
    // A picture is on the clipboard, so the clipboard calls can only fail because of the path.
    ASSERT_TRUE(PutOnClipboard(CF_BITMAP, MakeScreenBitmap(8, 8, 0, 0)));
    for (const char* bad : {(const char*)NULL, ""})
    {
        CClipToGif gif;
        gif.SetCanvasSize(8, 8);
        EXPECT_FALSE(gif.ClipboardToGif(bad));
        EXPECT_FALSE(gif.ClipboardToGifLarge(bad));
        EXPECT_FALSE(gif.BitmapToGif(bad, bmp.Get(), 800, 1050));
        EXPECT_FALSE(gif.MetafileToGif(bad, hEmf, 800, 1050));
        EXPECT_FALSE(gif.MakeGif(bmp.Get(), bad));
    }
    CClipToGif gif;
    // Without SetCanvasSize, MakeGif has no size to write and fails.
    EXPECT_FALSE(gif.MakeGif(bmp.Get(), path.c_str())) << "no canvas size";
    EXPECT_FALSE(gif.BitmapToGif(path.c_str(), NULL, 800, 1050));
    EXPECT_FALSE(gif.MetafileToGif(path.c_str(), NULL, 800, 1050));
    // None of the failures above may leave a file at the valid path.
    EXPECT_FALSE(FileExists(path));
    DeleteEnhMetaFile(hEmf);
}

TEST_F(ClipToGifTest, ClipboardWithoutAPictureFailsAndIsEmptied)
{
    std::string path = m_dir.File("none.gif");
    CClipToGif gif;
    // An empty clipboard fails first. Then a clipboard holding only text must fail too and be
    // emptied.
    ASSERT_TRUE(EmptyTheClipboard());
    EXPECT_FALSE(gif.ClipboardToGif(path.c_str()));

    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 6);
    memcpy(GlobalLock(hText), "hello", 6);
    GlobalUnlock(hText);
    ASSERT_TRUE(PutOnClipboard(CF_TEXT, hText));
    EXPECT_FALSE(gif.ClipboardToGifLarge(path.c_str()));
    EXPECT_FALSE(ClipboardHasFormat(CF_TEXT));
    EXPECT_FALSE(FileExists(path));
}

TEST_F(ClipToGifTest, UnwritablePageFailsQuietlyAndLeavesNoFile)
{
    TestBitmap bmp(30, 30, 0x808080);
    CClipToGif gif;
    gif.SetCanvasSize(30, 30);
    MessageBoxWatch watch;

    // A folder that does not exist.
    std::string missing = m_dir.File("no such folder\\page.gif");
    EXPECT_FALSE(gif.MakeGif(bmp.Get(), missing.c_str()));

    // A bitmap that can no longer be read: the file already opened is removed again.
    HBITMAP hGone = MakeScreenBitmap(30, 30, 0, 0);
    DeleteObject(hGone);
    std::string unread = m_dir.File("gone_Out_1.jpg");
    EXPECT_FALSE(gif.MakeGif(hGone, unread.c_str()));
    EXPECT_FALSE(FileExists(unread));

    // A device that takes no data: the write error is a failure, without a message box.
    EXPECT_FALSE(gif.MakeGif(bmp.Get(), "Z:\\dev\\full"));
    EXPECT_EQ(0, watch.Dialogs());
}
