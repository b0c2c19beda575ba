// Tests of the drawing helpers: HLS conversions and tints against worked values, scoped selectors.
#include "BrushSelector.h"
#include "DrawHelpers.h"
#include "PenSelector.h"

#include <gtest/gtest.h>

namespace
{

BYTE Hue(DWORD dw) { return (BYTE)(dw & 0xFF); }
BYTE Light(DWORD dw) { return (BYTE)((dw >> 8) & 0xFF); }
BYTE Sat(DWORD dw) { return (BYTE)((dw >> 16) & 0xFF); }

TEST(DrawHelpers, RgbToHlsAndBack)
{
    struct Case
    {
        COLORREF cr;
        BYTE byHue, byLight, bySat;
        COLORREF crBack;
    } cases[] = {
        // A hue of exactly 360 is not wrapped to 0: hue byte 255, and the way back loses one step.
        {RGB(255, 0, 0), 255, 127, 255, RGB(254, 0, 0)},
        {RGB(200, 100, 100), 255, 150, 121, RGB(199, 100, 100)},
        {RGB(128, 128, 128), 0, 128, 0, RGB(128, 128, 128)},
        {RGB(0, 0, 0), 0, 0, 0, RGB(0, 0, 0)},
        {RGB(255, 255, 255), 0, 255, 0, RGB(255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        // For greys such as 128,128,128 saturation is 0 and hue is 0, so the round trip is exact;
        // only the hue-360 red cases lose a step.
        DWORD dw = RGBToHLS(c.cr);
        EXPECT_EQ(Hue(dw), c.byHue) << std::hex << c.cr;
        EXPECT_EQ(Light(dw), c.byLight) << std::hex << c.cr;
        EXPECT_EQ(Sat(dw), c.bySat) << std::hex << c.cr;
        EXPECT_EQ(dw >> 24, 0u);
        EXPECT_EQ(HLSToRGB(dw), c.crBack) << std::hex << c.cr;
    }
    // Green and blue maxima land on their thirds of the circle.
    EXPECT_EQ(Hue(RGBToHLS(RGB(0, 255, 0))), 85);
    // The hue byte maps the colour circle onto 0 to 255: green at 120 degrees gives 120/360 x 255
    // = 85 and blue at 240 degrees gives 170.
    EXPECT_EQ(Hue(RGBToHLS(RGB(0, 0, 255))), 170);
}

TEST(DrawHelpers, AdjustLightSatMovesTowardsTheEnds)
{
    // Lightness moves the given percentage of the way to an end: 128 + 127 x 0.5 = 191.5 gives
    // 191, 128 + 127 x 0.7 = 216.9 gives 216, and -50 halves 128 to 64. The saturation change
    // leaves a grey unchanged.
    EXPECT_EQ(AdjustLightSat(RGB(128, 128, 128), 50, -50), RGB(191, 191, 191));
    EXPECT_EQ(AdjustLightSat(RGB(128, 128, 128), 70, -57), RGB(216, 216, 216));
    EXPECT_EQ(AdjustLightSat(RGB(128, 128, 128), 0, 0), RGB(128, 128, 128));
    EXPECT_EQ(AdjustLightSat(RGB(128, 128, 128), -50, 0), RGB(64, 64, 64));
    EXPECT_EQ(AdjustLightSat(RGB(128, 128, 128), 100, 0), RGB(255, 255, 255));
    EXPECT_EQ(AdjustLightSat(RGB(128, 128, 128), -100, 0), RGB(0, 0, 0));
    // A saturated colour desaturated all the way becomes the grey of its lightness.
    EXPECT_EQ(AdjustLightSat(RGB(255, 0, 0), 0, -100), RGB(127, 127, 127));
}

TEST(DrawHelpers, SelectorsPutThePreviousObjectsBack)
{
    HDC hDC = CreateCompatibleDC(NULL);
    HBITMAP hBitmap = CreateCompatibleBitmap(GetDC(NULL), 8, 8);
    // The memory DC draws into this 8 by 8 bitmap, so GetPixel can read back what Rectangle
    // paints.
    HGDIOBJ hOldBitmap = SelectObject(hDC, hBitmap);
    HGDIOBJ hPenBefore = GetCurrentObject(hDC, OBJ_PEN);
    HGDIOBJ hBrushBefore = GetCurrentObject(hDC, OBJ_BRUSH);
    {
        CPenSelector pen(hDC, RGB(255, 0, 0));
        CBrushSelector brush(hDC, RGB(0, 0, 255));
        EXPECT_NE(GetCurrentObject(hDC, OBJ_PEN), hPenBefore);
        // Rectangle outlines with the selected pen and fills with the selected brush, so corner
        // 0,0 shows the pen colour and centre 4,4 shows the brush colour.
        Rectangle(hDC, 0, 0, 8, 8);
        EXPECT_EQ(GetPixel(hDC, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(hDC, 4, 4), RGB(0, 0, 255));
        pen.SetColor(RGB(0, 255, 0));
        brush.SetColor(RGB(255, 255, 0));
        Rectangle(hDC, 0, 0, 8, 8);
        EXPECT_EQ(GetPixel(hDC, 0, 0), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(hDC, 4, 4), RGB(255, 255, 0));
    }
    // Both selectors have left scope here, and their destructors must have put back the original
    // pen and brush.
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_PEN), hPenBefore);
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_BRUSH), hBrushBefore);
    SelectObject(hDC, hOldBitmap);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
}

} // namespace
