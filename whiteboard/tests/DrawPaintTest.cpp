// Drawing of the draw objects as pixels on a 24-bit memory bitmap: styles that draw nothing, scaled pen
// widths, filled outlines, hatches, arrow heads, closed and open polylines, texts, icons and handles.
#include "ArrowObj.h"
#include "DrawObjFactory.h"
#include "IconObj.h"
#include "PencilObj.h"
#include "PointBuffer.h"
#include "PolyObj.h"
#include "TextObj.h"
#include "WBTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Checks how draw objects paint by drawing onto a white 400 x 300 24-bit DIB section and reading
// its bytes back. Each test builds objects through Shape and calls Draw, DrawScaled, DrawHandles
// or DrawHandlesScaled. It then probes single pixels or counts every non-white one. Every read
// calls GdiFlush first, so batched GDI output has reached the bits. The fixture's CDC only borrows
// the memory DC, and TearDown detaches it before the DC and bitmap are deleted.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

// A white 24-bit bitmap selected into a memory DC.
class PaintTest : public testing::Test
{
protected:
    enum
    {
        W = 400,
        H = 300
    };
    void SetUp() override
    {
        BITMAPINFO bi;
        memset(&bi, 0, sizeof bi);
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = W;
        // A negative height makes the DIB top-down, so byte row y is screen row y, which Pixel and
        // InkRows rely on.
        bi.bmiHeader.biHeight = -H;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        m_hBitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, (void**)&m_pBits, NULL, 0);
        ASSERT_NE((HBITMAP)NULL, m_hBitmap);
        m_hDC = CreateCompatibleDC(NULL);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        // Output and attribute DC both point at the borrowed handle; TearDown sets them back to
        // NULL so the CDC, which deletes a DC it still holds when destroyed, leaves it alone.
        m_dc.m_hDC = m_dc.m_hAttribDC = m_hDC;
        Clear();
    }
    void TearDown() override
    {
        m_dc.m_hDC = m_dc.m_hAttribDC = NULL;
        SelectObject(m_hDC, m_hOld);
        DeleteDC(m_hDC);
        DeleteObject(m_hBitmap);
    }
    void Clear()
    {
        // Flushing first keeps drawing that is still batched from landing on the bits after they
        // are whitened.
        GdiFlush();
        // 0xFF in every byte is white in 24-bit BGR and also fills the row padding.
        memset(m_pBits, 0xFF, Stride() * H);
    }
    // Rows are padded to a multiple of 4 bytes; with W = 400 a row is 1200 bytes, already aligned.
    int Stride() const { return (W * 3 + 3) & ~3; }
    COLORREF Pixel(int x, int y)
    {
        GdiFlush();
        const BYTE* p = m_pBits + y * Stride() + x * 3;
        // The DIB stores each pixel as blue, green, red, so the bytes are reversed into a
        // COLORREF.
        return RGB(p[2], p[1], p[0]);
    }
    bool Inked(int x, int y) { return Pixel(x, y) != kWhite; }
    int InkCount()
    {
        int n = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                n += Inked(x, y);
        return n;
    }
    int InkRowsAt(int x)
    {
        int n = 0;
        for (int y = 0; y < H; y++)
            n += Inked(x, y);
        return n;
    }
    // Top and bottom rows holding ink, or -1.
    void InkRows(int& top, int& bottom)
    {
        top = bottom = -1;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (Inked(x, y))
                {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
    }

    HBITMAP m_hBitmap = NULL;
    HGDIOBJ m_hOld = NULL;
    HDC m_hDC = NULL;
    BYTE* m_pBits = NULL;
    CDC m_dc;
};

// Line and arrow kinds read their two end points (left, top) and (right, bottom) from a binary
// image. Poly, pen and pencil read three points: {20, 20, 100, 100} gives (20, 20), (100, 20),
// (20, 100). Every other kind only gets its bounds.
std::unique_ptr<CDrawObj> Shape(DrawObjType t, const RECT& r, BYTE nWidth = 1, BYTE nStyle = 0,
                                BYTE nFill = 0)
{
    std::unique_ptr<CDrawObj> obj(CreateDrawObj(t, 1));
    obj->SetColor(kRed);
    obj->SetPenWidth(nWidth);
    obj->SetPenStyle(nStyle);
    obj->SetFillMode(nFill);
    if (t == DRAW_LINE || t == DRAW_ARROW || t == DRAW_POLY || t == DRAW_PEN || t == DRAW_PENCIL)
    {
        Bytes img;
        // ReadBlob takes colour, style and width from the image, so the same values set above are
        // written again ahead of the points.
        img.u32(kRed).u8(nStyle).u8(nWidth);
        if (t == DRAW_LINE || t == DRAW_ARROW)
            img.i32(r.left).i32(r.top).i32(r.right).i32(r.bottom);
        else
            img.u32(3).i32(r.left).i32(r.top).i32(r.right).i32(r.top).i32(r.left).i32(r.bottom);
        obj->ReadBlob(img.data(), img.size());
    }
    else
        obj->SetBounds(r);
    return obj;
}
} // namespace

TEST_F(PaintTest, UndrawableStylesAndFillsDrawNothing)
{
    const RECT r = {20, 20, 120, 100};
    // Style 0 must draw, while styles 5, 6 and 200 must draw nothing through Draw or DrawScaled.
    // The three fill kinds are checked by fill mode in the second loop instead.
    for (int t = DRAW_LINE; t <= DRAW_PENCIL; t++)
    {
        if (t == DRAW_TEXT || t == DRAW_RECTFILL || t == DRAW_ROUNDRECTFILL || t == DRAW_ELLIPSEFILL)
            continue;
        SCOPED_TRACE(t);
        Clear();
        Shape((DrawObjType)t, r, 1, 0)->Draw(&m_dc);
        EXPECT_GT(InkCount(), 0) << "style 0 draws";
        for (BYTE s : {5, 6, 200})
        {
            Clear();
            Shape((DrawObjType)t, r, 1, s)->Draw(&m_dc);
            Shape((DrawObjType)t, r, 1, s)->DrawScaled(&m_dc, 1, 2);
            EXPECT_EQ(0, InkCount()) << "style " << (int)s;
        }
    }
    for (DrawObjType t : {DRAW_RECTFILL, DRAW_ROUNDRECTFILL, DRAW_ELLIPSEFILL})
    {
        SCOPED_TRACE(t);
        Clear();
        Shape(t, r, 1, 0, 6)->Draw(&m_dc);
        EXPECT_GT(InkCount(), 0) << "fill 6 draws";
        Clear();
        Shape(t, r, 1, 0, 7)->Draw(&m_dc);
        // Fill 7 draws nothing even with pen style 9 and at double size.
        Shape(t, r, 1, 9, 7)->DrawScaled(&m_dc, 2, 1);
        EXPECT_EQ(0, InkCount());
    }
}

TEST_F(PaintTest, PenWidthsScaleWithAFloorOfOne)
{
    auto line = Shape(DRAW_LINE, {20, 100, 380, 100}, 3);
    line->Draw(&m_dc);
    // Along the horizontal line at y = 100, column 200 holds exactly the 3 rows of a width-3 pen.
    EXPECT_EQ(3, InkRowsAt(200));
    Clear();
    // At 1 / 2 the line runs from x 10 to 190, so column 200 stays white and the width drops to a
    // single row.
    line->DrawScaled(&m_dc, 1, 2);
    EXPECT_EQ(1, InkRowsAt(100)) << "width 3 at 50 % draws 1 pixel";
    EXPECT_FALSE(Inked(200, 100)) << "the line ends at half its length";
    Clear();
    line->DrawScaled(&m_dc, 2, 1);
    EXPECT_EQ(6, InkRowsAt(100));
}

TEST_F(PaintTest, FilledKindsOutlineWithOnePixel)
{
    auto rect = Shape(DRAW_RECTFILL, {50, 50, 150, 120}, 9);
    // Pen width 9 is ignored: the filled area covers x 50..149 and y 50..119, right and bottom
    // exclusive, 100 * 70 = 7000 pixels.
    rect->Draw(&m_dc);
    EXPECT_EQ(kRed, Pixel(50, 50));
    EXPECT_EQ(kRed, Pixel(100, 85));
    EXPECT_EQ(kRed, Pixel(149, 119));
    EXPECT_FALSE(Inked(49, 85));
    EXPECT_FALSE(Inked(150, 85));
    EXPECT_FALSE(Inked(100, 120));
    EXPECT_EQ(100 * 70, InkCount());
}

TEST_F(PaintTest, HatchesStartAtEachShapesTopLeftCorner)
{
    // A horizontal hatch: the rows of ink inside two shapes at different heights have the same offsets
    // from each shape's top.
    auto a = Shape(DRAW_RECTFILL, {20, 10, 100, 60}, 1, 0, 5);
    auto b = Shape(DRAW_RECTFILL, {200, 13, 280, 63}, 1, 0, 5);
    a->Draw(&m_dc);
    b->Draw(&m_dc);
    int nHatched = 0;
    // Rows 1..48 below each top are compared in column 60 of a and column 240 of b; a pattern
    // fixed to the device origin would be shifted by the 3-row difference between the tops.
    for (int dy = 1; dy < 49; dy++)
    {
        EXPECT_EQ(Inked(60, 10 + dy), Inked(240, 13 + dy)) << dy;
        nHatched += Inked(60, 10 + dy);
    }
    EXPECT_GT(nHatched, 0);
    EXPECT_LT(nHatched, 48) << "a hatch, not a solid fill";

    // The viewport origin takes part: with the view scrolled the pattern still starts at the corner.
    Clear();
    b->Draw(&m_dc);
    // With the origin moved down by 5, a's top lands on device row 15, so its rows are compared
    // from 15 + dy.
    SetViewportOrgEx(m_hDC, 0, 5, NULL);
    a->Draw(&m_dc);
    SetViewportOrgEx(m_hDC, 0, 0, NULL);
    for (int dy = 1; dy < 49; dy++)
        EXPECT_EQ(Inked(240, 13 + dy), Inked(60, 15 + dy)) << dy;
}

TEST_F(PaintTest, ArrowHeadSitsAtTheEndPoint)
{
    auto arrow = Shape(DRAW_ARROW, {20, 100, 220, 100});
    arrow->Draw(&m_dc);
    // The tip is the last pixel before the end point, x 219 for an end at 220.
    EXPECT_TRUE(Inked(219, 100));
    EXPECT_TRUE(Inked(205, 101)) << "the filled head";
    EXPECT_TRUE(Inked(205, 99));
    EXPECT_FALSE(Inked(205, 106));
    EXPECT_FALSE(Inked(190, 102)) << "no head before its base, 19 units left of the tip";
    EXPECT_TRUE(Inked(100, 100)) << "the shaft";

    // Straight down.
    Clear();
    Shape(DRAW_ARROW, {100, 20, 100, 220})->Draw(&m_dc);
    EXPECT_TRUE(Inked(101, 205));
    EXPECT_TRUE(Inked(99, 205));
    EXPECT_TRUE(Inked(100, 50));

    // Scaled: the head grows with the pen width and the zoom.
    Clear();
    // At 1 / 2 the arrow runs from (10, 50) to (110, 50); with width 2 its head still covers (105,
    // 51) and not (80, 52).
    Shape(DRAW_ARROW, {20, 100, 220, 100}, 2)->DrawScaled(&m_dc, 1, 2);
    EXPECT_TRUE(Inked(105, 51));
    EXPECT_FALSE(Inked(80, 52));
}

// At 50 % an arrow going down and one unit to the left has both ends in the same scaled column: its head
// must still point down, at the end point, as at 100 %.
TEST_F(PaintTest, ArrowHeadKeepsItsDirectionBelowFullZoom)
{
    struct Case
    {
        const char* name;
        RECT points; // start x, start y, end x, end y
        int num, den;
        POINT tip;
        int nBack; // direction from the tip towards the start: -1 up, +1 down
    } cases[] = {
        {"down, one unit left, 50 %", {201, 20, 200, 420}, 1, 2, {100, 210}, -1},
        {"down, one unit right, 50 %", {200, 20, 201, 420}, 1, 2, {100, 210}, -1},
        {"up, one unit left, 50 %", {201, 420, 200, 20}, 1, 2, {100, 10}, +1},
        {"down, one unit left, 25 %", {401, 40, 400, 840}, 1, 4, {100, 210}, -1},
        {"down, one unit left, 100 %", {101, 20, 100, 220}, 1, 1, {100, 220}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        // A pen width of den / num gives a head 20 pixels long and a shaft 1 pixel wide at every zoom.
        Shape(DRAW_ARROW, c.points, (BYTE)(c.den / c.num))->DrawScaled(&m_dc, c.num, c.den);
        // For the first case, nBack -1 puts yHead at 200, above the tip, and yBeyond at 220, below
        // it.
        int yHead = c.tip.y + c.nBack * 10;   // inside the head, towards the start
        int yBeyond = c.tip.y - c.nBack * 10; // past the tip, where nothing is drawn
        EXPECT_TRUE(Inked(c.tip.x - 1, yHead)) << "the head's left side next to the shaft";
        EXPECT_TRUE(Inked(c.tip.x + 1, yHead)) << "the head's right side";
        EXPECT_FALSE(Inked(c.tip.x - 2, yBeyond)) << "no head beyond the tip";
        EXPECT_FALSE(Inked(c.tip.x + 2, yBeyond));
        EXPECT_FALSE(Inked(c.tip.x, yBeyond)) << "no shaft beyond the tip";
    }
}

TEST_F(PaintTest, PolygonsCloseAndPensStayOpen)
{
    // A polygon read from its image has room for the closing point.
    auto poly = Shape(DRAW_POLY, {20, 20, 100, 100});
    poly->Draw(&m_dc);
    // The points (20, 20), (100, 20), (20, 100) close with a side from (20, 100) back to (20, 20),
    // which crosses (20, 60).
    EXPECT_TRUE(Inked(20, 60)) << "the closing side";
    EXPECT_FALSE(Inked(30, 30)) << "not filled";
    Clear();
    poly->DrawScaled(&m_dc, 2, 1);
    // Doubled, the closing side runs at x = 40 from y 40 to 200.
    EXPECT_TRUE(Inked(40, 120));
    Clear();
    Shape(DRAW_PEN, {20, 20, 100, 100})->Draw(&m_dc);
    // The pen, with the same three points, has no closing side at x = 20 but has its first segment
    // along y = 20.
    EXPECT_FALSE(Inked(20, 60));
    EXPECT_TRUE(Inked(60, 20));

    // A copy holds exactly its points; drawing it closed still stays within its array.
    CPolyObj copy(2);
    copy.CopyFrom(poly.get());
    Clear();
    copy.Draw(&m_dc);
    EXPECT_TRUE(Inked(20, 60));
}

TEST_F(PaintTest, OutlinedShapesAreNotFilled)
{
    for (DrawObjType t : {DRAW_RECT, DRAW_ROUNDRECT, DRAW_ELLIPSE})
    {
        SCOPED_TRACE(t);
        Clear();
        Shape(t, {50, 50, 250, 150})->Draw(&m_dc);
        EXPECT_FALSE(Inked(150, 100)) << "the middle stays empty";
        EXPECT_TRUE(Inked(150, 50)) << "the top side";
        // Either row is accepted for the bottom side.
        EXPECT_TRUE(Inked(150, 150) || Inked(150, 149)) << "the bottom side";
    }
    // A rounded rectangle narrower than 10: straight sides of full length, degenerate corners.
    Clear();
    // The rectangle is 8 wide; both side columns must still carry ink at mid-height.
    Shape(DRAW_ROUNDRECT, {50, 50, 58, 150})->Draw(&m_dc);
    EXPECT_TRUE(Inked(50, 100));
    EXPECT_TRUE(Inked(58, 100));
    // The outlined rectangle runs from the corners as stored.
    Clear();
    auto rect = Shape(DRAW_RECT, {50, 50, 150, 100});
    rect->MoveHandle(0, {200, 0}); // corner 0 now right of corner 4
    rect->Draw(&m_dc);
    EXPECT_TRUE(Inked(200, 50));
    EXPECT_TRUE(Inked(200, 100));
}

TEST_F(PaintTest, TextHeightIsSharedAmongItsLines)
{
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    strcpy(lf.lfFaceName, "Arial");
    // Each call draws one text into a 104-row box and returns the height of its inked rows, 0 when
    // nothing is inked.
    auto Measure = [&](const char* text) {
        Clear();
        CTextObj t(1);
        t.SetFont(lf);
        t.SetColor(RGB(0, 0, 0));
        t.SetText(text);
        t.SetBounds(CRect(10, 10, 390, 10 + 104));
        t.Draw(&m_dc);
        int top, bottom;
        InkRows(top, bottom);
        return top < 0 ? 0 : bottom - top + 1;
    };
    int nOne = Measure("H");
    int nTwo = Measure("H\r\n"); // a CR LF at the end: two lines, the second empty
    ASSERT_GT(nOne, 20) << "a 100-pixel font";
    EXPECT_GT(nTwo, 0);
    // Two lines must leave each line less than two thirds of the single-line height.
    EXPECT_LT(nTwo * 3, nOne * 2) << "half the height per line";
    int nThree = Measure("H\r\n\r\n");
    EXPECT_LT(nThree, nTwo);
    // Nothing without points.
    Clear();
    CTextObj empty(1);
    empty.SetText("H");
    empty.Draw(&m_dc);
    // A text object with no bounds or font set draws nothing, and a zero denominator draws nothing
    // either.
    empty.DrawScaled(&m_dc, 1, 0);
    EXPECT_EQ(0, InkCount());
}

TEST_F(PaintTest, IconsDrawTheirIconAtPointZero)
{
    // Static because the hook must be a captureless lambda to convert to the function-pointer
    // type.
    static std::vector<UINT> s_requested;
    CIconObj::LoadIconFunc pfnSaved = CIconObj::s_pfnLoadIcon;
    CIconObj::s_pfnLoadIcon = [](UINT nID) -> HICON {
        s_requested.push_back(nID);
        // A red 32 x 32 icon.
        std::vector<DWORD> pixels(32 * 32, 0xFFFF0000);
        // The mask is 128 zero bytes, one bit per pixel of 32 x 32; the colour bitmap is 32-bit
        // with every pixel 0xFFFF0000.
        ICONINFO ii = {TRUE, 0, 0, CreateBitmap(32, 32, 1, 1, std::vector<BYTE>(128, 0).data()),
                       CreateBitmap(32, 32, 1, 32, pixels.data())};
        HICON h = CreateIconIndirect(&ii);
        // CreateIconIndirect copies both bitmaps, so they can be deleted at once.
        DeleteObject(ii.hbmMask);
        DeleteObject(ii.hbmColor);
        return h;
    };
    CIconObj icon(1);
    icon.SetIcon(105, {100, 100}); // handles from (68, 85)
    icon.Draw(&m_dc);
    EXPECT_EQ(kRed, Pixel(70, 87));
    EXPECT_FALSE(Inked(66, 87));
    Clear();
    icon.DrawScaled(&m_dc, 1, 2);
    // At 1 / 2 ink spans at least x 36 to 64, 28 columns, wider than a halved 32-pixel icon would
    // be.
    EXPECT_EQ(kRed, Pixel(36, 44));
    EXPECT_EQ(kRed, Pixel(64, 44)) << "the icon itself is not scaled";
    ASSERT_EQ(2u, s_requested.size());
    EXPECT_EQ(102u, s_requested[0]) << "Draw always shows the pointer icon";
    EXPECT_EQ(105u, s_requested[1]) << "DrawScaled shows the object's icon";

    // With no icon to load, Draw leaves the bitmap white.
    CIconObj::s_pfnLoadIcon = [](UINT) -> HICON { return NULL; };
    Clear();
    icon.Draw(&m_dc);
    EXPECT_EQ(0, InkCount());
    // The saved loader is restored for later tests.
    CIconObj::s_pfnLoadIcon = pfnSaved;
}

TEST_F(PaintTest, HandlesAreInvertedSquares)
{
    auto rect = Shape(DRAW_RECT, {50, 50, 150, 100});
    rect->DrawHandles(&m_dc);
    // Each handle is a 10 x 10 square around its point, inverted; white becomes black, so 8
    // handles make 800 pixels.
    EXPECT_EQ(RGB(0, 0, 0), Pixel(50, 50));
    EXPECT_EQ(RGB(0, 0, 0), Pixel(45, 45));
    EXPECT_FALSE(Inked(55, 50));
    EXPECT_EQ(8 * 100, InkCount());
    rect->DrawHandles(&m_dc);
    // Inverting the same squares a second time restores white.
    EXPECT_EQ(0, InkCount()) << "drawn twice they vanish";
    rect->DrawHandlesScaled(&m_dc, 1, 2); // half size 2 around (25, 25) ...
    // At 1 / 2 each square is 4 x 4, so 8 * 16 pixels.
    EXPECT_EQ(8 * 16, InkCount());
    Clear();
    rect->DrawHandlesScaled(&m_dc, 1, 0);
    EXPECT_EQ(0, InkCount());
}

TEST_F(PaintTest, ScaledPolylinesShareOneGrowingBuffer)
{
    CPencilObj big(1), small(2);
    Bytes img;
    // A pencil image with colour, style 0, width 1 and 100 points zigzagging between y 40 and 10
    // every 3 units of x.
    img.u32(kRed).u8(0).u8(1).u32(100);
    for (int i = 0; i < 100; i++)
        img.i32(i * 3).i32(i % 2 ? 10 : 40);
    big.ReadBlob(img.data(), img.size());
    Bytes img2;
    img2.u32(kRed).u8(0).u8(1).u32(2).i32(0).i32(0).i32(10).i32(10);
    small.ReadBlob(img2.data(), img2.size());

    big.DrawScaled(&m_dc, 1, 2);
    size_t nAfterBig = g_PointBuffer.GetSize();
    // One scaled draw of 100 points leaves the shared buffer at least 100 POINTs large.
    EXPECT_GE(nAfterBig, 100 * sizeof(POINT));
    small.DrawScaled(&m_dc, 1, 2);
    EXPECT_EQ(nAfterBig, g_PointBuffer.GetSize()) << "the buffer keeps its largest size";
    // The first point (0, 40) scaled by 1 / 2 lands at (0, 20).
    EXPECT_TRUE(Inked(0, 20));

    // Two threads drawing at once take turns on the buffer.
    auto Worker = [](void* p) -> DWORD {
        CPencilObj* pObj = (CPencilObj*)p;
        // Each worker draws on its own memory DC and bitmap, so the only thing the threads share
        // is the point buffer.
        HDC hdc = CreateCompatibleDC(NULL);
        HBITMAP hbm = CreateCompatibleBitmap(hdc, 400, 300);
        HGDIOBJ hOld = SelectObject(hdc, hbm);
        CDC dc;
        dc.m_hDC = dc.m_hAttribDC = hdc;
        for (int i = 0; i < 200; i++)
            pObj->DrawScaled(&dc, 3, 4);
        dc.m_hDC = dc.m_hAttribDC = NULL;
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
        return 0;
    };
    HANDLE h1 = CreateThread(NULL, 0, Worker, &big, 0, NULL);
    HANDLE h2 = CreateThread(NULL, 0, Worker, &small, 0, NULL);
    // Each thread gets up to 30 seconds to finish its 200 draws.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h1, 30000));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h2, 30000));
    CloseHandle(h1);
    CloseHandle(h2);
    // At 3 / 4 the big pencil needs no more points than before, so the size is unchanged.
    EXPECT_EQ(nAfterBig, g_PointBuffer.GetSize());
}
