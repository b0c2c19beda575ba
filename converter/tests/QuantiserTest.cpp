// The dithering quantiser: palette building, the reduction to the asked number of colours, the mapping.
#include "Dl1Quant.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <math.h>
#include <stdlib.h>

namespace
{

// Pixels in memory order of a 24-bit bitmap: blue, green, red.
void PutPixel(std::vector<BYTE>& pixels, size_t i, DWORD rgb)
{
    pixels[i * 3 + 0] = (BYTE)rgb;
    pixels[i * 3 + 1] = (BYTE)(rgb >> 8);
    pixels[i * 3 + 2] = (BYTE)(rgb >> 16);
}

DWORD PaletteRgb(const BYTE palette[3][256], int i)
{
    return ((DWORD)palette[0][i] << 16) | ((DWORD)palette[1][i] << 8) | palette[2][i];
}

} // namespace

TEST(Quantiser, RejectsBadArguments)
{
    std::vector<BYTE> in(12, 0), out(4);
    BYTE palette[3][256];
    struct Case
    {
        const BYTE* in;
        BYTE* out;
        int w, h, colours;
    } cases[] = {
        {NULL, out.data(), 4, 1, 256}, {in.data(), NULL, 4, 1, 256}, {in.data(), out.data(), 0, 1, 256},
        {in.data(), out.data(), 4, 0, 256}, {in.data(), out.data(), 4, 1, 0}, {in.data(), out.data(), 4, 1, 257},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(dl1quant(c.in, c.out, c.w, c.h, c.colours, TRUE, palette));
}

TEST(Quantiser, ColoursInSeparateCellsMapExactly)
{
    // 200 colours, one per 15-bit cell (every channel a multiple of 8 plus 4, the cell's centre).
    const int w = 40, h = 25;
    std::vector<DWORD> colours;
    for (int i = 0; i < 200; i++)
        colours.push_back((DWORD)((i % 32) * 8 + 4) << 16 | (DWORD)((i / 32 * 5) * 8 + 4) << 8 |
                          (DWORD)((i * 3 % 32) * 8 + 4));
    ASSERT_EQ(200u, std::set<DWORD>(colours.begin(), colours.end()).size());
    std::vector<BYTE> in(w * h * 3), out(w * h);
    for (int i = 0; i < w * h; i++)
        PutPixel(in, i, colours[(i * 31) % 200]);
    BYTE palette[3][256];
    int n = 0;
    for (BOOL dither : {FALSE, TRUE})
    {
        ASSERT_TRUE(dl1quant(in.data(), out.data(), w, h, 256, dither, palette, &n));
        EXPECT_EQ(200, n);
        for (int i = 0; i < w * h; i++)
            ASSERT_EQ(colours[(i * 31) % 200], PaletteRgb(palette, out[i])) << "pixel " << i;
    }
}

TEST(Quantiser, PaletteIsTheCellAverageInTreeOrder)
{
    // Two shades in one cell average (rounded) into one entry; blue-heavy cells come before red ones,
    // because the walk visits children from 7 down and blue is the cell's most significant channel.
    std::vector<BYTE> in(4 * 3), out(4);
    PutPixel(in, 0, 0x000080); // cell with blue's top bit: child 4 at the first level
    PutPixel(in, 1, 0x000083);
    PutPixel(in, 2, 0x000082);
    PutPixel(in, 3, 0x800000); // red's top bit: child 1
    BYTE palette[3][256];
    int n = 0;
    ASSERT_TRUE(dl1quant(in.data(), out.data(), 4, 1, 256, FALSE, palette, &n));
    ASSERT_EQ(2, n);
    EXPECT_EQ(0x000082u, PaletteRgb(palette, 0)); // (128 + 131 + 130 + 1) / 3
    EXPECT_EQ(0x800000u, PaletteRgb(palette, 1));
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0, 1}), out);
    for (int i = 2; i < 256; i++)
        EXPECT_EQ(0u, PaletteRgb(palette, i));
}

TEST(Quantiser, ReducesToTheAskedNumberOfColours)
{
    const int w = 256, h = 128;
    std::vector<BYTE> in(w * h * 3), out(w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            PutPixel(in, y * w + x, (DWORD)x << 16 | (DWORD)(y * 2) << 8 | (DWORD)((x + y) & 255));
    struct Case
    {
        int colours;
    } cases[] = {{256}, {16}, {2}, {1}};
    for (const Case& c : cases)
    {
        BYTE palette[3][256];
        int n = 0;
        ASSERT_TRUE(dl1quant(in.data(), out.data(), w, h, c.colours, TRUE, palette, &n));
        EXPECT_EQ(c.colours, n);
        EXPECT_LT(*std::max_element(out.begin(), out.end()), c.colours);
    }
}

namespace
{
// The largest difference, over the 8 x 8 blocks away from the picture's edge (where the palette's
// averaged colours cannot reach the extremes), between a block's mean in the source and in the mapped image.
double WorstInnerBlockError(const std::vector<BYTE>& in, const std::vector<BYTE>& out, const BYTE palette[3][256],
                            int w, int h)
{
    double worst = 0;
    for (int by = 16; by < h - 16; by += 8)
        for (int bx = 16; bx < w - 16; bx += 8)
            for (int ch = 0; ch < 3; ch++)
            {
                double src = 0, dst = 0;
                for (int y = by; y < by + 8; y++)
                    for (int x = bx; x < bx + 8; x++)
                    {
                        size_t i = (size_t)y * w + x;
                        src += in[i * 3 + ch];
                        dst += palette[2 - ch][out[i]];
                    }
                worst = std::max(worst, fabs(src - dst) / 64);
            }
    return worst;
}
} // namespace

TEST(Quantiser, DitheringKeepsTheLocalAverageOfAGradient)
{
    // A smooth gradient of 65536 colours in 256: with dithering each block keeps its average colour
    // within a few levels; mapped to the nearest colour alone, blocks are off by much more.
    const int w = 256, h = 256;
    std::vector<BYTE> in(w * h * 3), out(w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            PutPixel(in, y * w + x, (DWORD)x << 16 | (DWORD)y << 8 | (DWORD)((x * 3 + y) / 4));
    BYTE palette[3][256];
    ASSERT_TRUE(dl1quant(in.data(), out.data(), w, h, 256, TRUE, palette));
    double dithered = WorstInnerBlockError(in, out, palette, w, h);
    ASSERT_TRUE(dl1quant(in.data(), out.data(), w, h, 256, FALSE, palette));
    double plain = WorstInnerBlockError(in, out, palette, w, h);
    EXPECT_LT(dithered, 3.0);
    EXPECT_GT(plain, 2 * dithered);
}

TEST(Quantiser, AVeryLargePageOfOneColourKeepsItsColour)
{
    // 4200 x 4100 white pixels: the channel sums pass 2^32 (the large limits allow 12000 x 11500).
    const int w = 4200, h = 4100;
    std::vector<BYTE> in((size_t)w * h * 3, 0xFF), out((size_t)w * h, 0xAA);
    BYTE palette[3][256];
    int n = 0;
    ASSERT_TRUE(dl1quant(in.data(), out.data(), w, h, 256, TRUE, palette, &n));
    EXPECT_EQ(1, n);
    EXPECT_EQ(0xFFFFFFu, PaletteRgb(palette, 0));
    EXPECT_EQ(out.end(), std::find_if(out.begin(), out.end(), [](BYTE b) { return b != 0; }));
}
