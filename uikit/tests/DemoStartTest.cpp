// The demo programs' screen picture: a bottom-up 24-bit BMP file of the screen's top-left corner.
#include "DemoStart.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>
#include "MessagePump.h"
#include "Pixels.h"
#include "SharedTopWindow.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int nBytes)
{
    uint32_t n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | b[at + i];
    return n;
}
} // namespace

TEST(SaveScreenBmp, WritesTheScreensCornerBottomUpIn24Bits)
{
    // A red patch at a known place of the screen (the shared window's client area starts at 20,20).
    HWND hPatch = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 16, 8, SharedTopWindow(), NULL,
                                  NULL, NULL);
    ASSERT_NE(nullptr, hPatch);
    PumpFor(20); // the control's own painting first
    HDC hDC = GetDC(hPatch);
    RECT rc = {0, 0, 16, 8};
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hDC, &rc, hRed);
    DeleteObject(hRed);
    ReleaseDC(hPatch, hDC);
    GdiFlush();
    PumpFor(20);
    POINT pt = {4, 2};
    ClientToScreen(hPatch, &pt);

    TempDir dir("demo bmp");
    const int cx = 61, cy = 47; // rows padded to 184 bytes
    ASSERT_LT(pt.x, cx);
    ASSERT_LT(pt.y, cy);
    const std::string strFile = dir.File("corner.bmp");
    ASSERT_TRUE(SaveScreenBmp(strFile.c_str(), cx, cy));
    std::vector<unsigned char> b = ReadFileBytes(strFile);
    const uint32_t nStride = 184;
    ASSERT_EQ(54u + nStride * cy, b.size());
    EXPECT_EQ('B', b[0]);
    EXPECT_EQ('M', b[1]);
    EXPECT_EQ(b.size(), Le(b, 2, 4));     // bfSize
    EXPECT_EQ(54u, Le(b, 10, 4));         // bfOffBits
    EXPECT_EQ(40u, Le(b, 14, 4));         // biSize
    EXPECT_EQ((uint32_t)cx, Le(b, 18, 4)); // biWidth
    EXPECT_EQ((uint32_t)cy, Le(b, 22, 4)); // biHeight, positive: bottom-up
    EXPECT_EQ(1u, Le(b, 26, 2));          // biPlanes
    EXPECT_EQ(24u, Le(b, 28, 2));         // biBitCount
    EXPECT_EQ(0u, Le(b, 30, 4));          // BI_RGB

    // Row y of the screen is row cy - 1 - y of the file, blue, green, red.
    auto FilePixel = [&](int x, int y) {
        size_t at = 54 + (size_t)(cy - 1 - y) * nStride + (size_t)x * 3;
        return RGB(b[at + 2], b[at + 1], b[at]);
    };
    EXPECT_EQ(RGB(255, 0, 0), FilePixel(pt.x, pt.y));
    for (POINT p : {POINT{0, 0}, POINT{cx - 1, 0}, POINT{0, cy - 1}, POINT{cx - 1, cy - 1}, pt})
        EXPECT_EQ(ScreenPixel(NULL, p.x, p.y), FilePixel(p.x, p.y)) << p.x << "," << p.y;
    DestroyWindow(hPatch);

    EXPECT_FALSE(SaveScreenBmp(dir.File("none.bmp").c_str(), 0, 10));
    EXPECT_FALSE(SaveScreenBmp(dir.File("no such folder\\x.bmp").c_str(), 4, 4));
}
