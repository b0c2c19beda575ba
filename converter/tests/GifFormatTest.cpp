// The GIF file layout: byte fixtures of tiny images, the colour table, data sub-blocks and code-table clears.
#include "ClipToGif.h"
#include "GifDecoder.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string.h>

namespace
{

// The 13-byte header and logical screen descriptor, the 768-byte colour table and the 11-byte image
// descriptor of a w x h image whose palette starts with the given colours (red, green, blue each).
std::vector<BYTE> ExpectedHead(int w, int h, const std::vector<DWORD>& colours)
{
    std::vector<BYTE> b = {'G', 'I', 'F', '8', '7', 'a', (BYTE)w, (BYTE)(w >> 8), (BYTE)h, (BYTE)(h >> 8),
                           0xE7, 0x00, 0x00};
    for (int i = 0; i < 256; i++)
    {
        DWORD c = i < (int)colours.size() ? colours[i] : 0; // black beyond the palette
        b.push_back((BYTE)(c >> 16));
        b.push_back((BYTE)(c >> 8));
        b.push_back((BYTE)c);
    }
    const BYTE descriptor[] = {',', 0, 0, 0, 0, (BYTE)w, (BYTE)(w >> 8), (BYTE)h, (BYTE)(h >> 8), 0x00, 8};
    b.insert(b.end(), descriptor, descriptor + sizeof(descriptor));
    return b;
}

std::vector<BYTE> Concat(std::vector<BYTE> a, const std::vector<BYTE>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ByteFixture
{
    const char* name;
    int width, height;
    std::vector<DWORD> rows; // pixels, top row first
    std::vector<DWORD> palette;
    std::vector<BYTE> data; // sub-blocks, terminator and trailer
};

// Written from the format's rules by hand. Codes are 9 bits wide, packed least significant bit first.
const ByteFixture kByteFixtures[] = {
    // One white colour. Pixels 0 0 0 0: clear 256, 0, 258 (the string 0 0), 0, end 257.
    {"white_4x1", 4, 1, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xFFFFFF},
     {0x06, 0x00, 0x01, 0x08, 0x04, 0x10, 0x10, 0x00, ';'}},
    // Blue sits under the octree's child 4 and red under child 1; children are numbered from 7 down,
    // so blue is entry 0 and red entry 1. Pixels 1 1 0 / 0 0 0 (the third row pixel of four is padding
    // and is not written): clear, 1, 1, 0, 260 (0 0), 0, end.
    {"red_blue_3x2", 3, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}, {0x0000FF, 0xFF0000},
     {0x08, 0x00, 0x03, 0x04, 0x00, 0x40, 0x10, 0x40, 0x40, 0x00, ';'}},
};

} // namespace

TEST(GifBytes, TinyImagesMatchHandWrittenFiles)
{
    TempDir dir;
    for (const ByteFixture& f : kByteFixtures)
    {
        SCOPED_TRACE(f.name);
        TestBitmap bmp(f.width, f.height);
        for (int i = 0; i < f.width * f.height; i++)
            bmp.Set(i % f.width, i / f.width, f.rows[i]);
        CClipToGif gif;
        gif.SetCanvasSize(f.width, f.height);
        std::string path = dir.File("page_Out_1.jpg");
        ASSERT_TRUE(gif.MakeGif(bmp.Get(), path.c_str()));
        EXPECT_EQ(Concat(ExpectedHead(f.width, f.height, f.palette), f.data), ReadFileBytes(path));
    }
}

TEST(GifBytes, BitmapOutsideTheLimitsLeavesAWhiteCanvas)
{
    // The bitmap goes to (20, 20), beyond a 4 x 1 canvas: what remains is the white of the first fixture.
    TempDir dir;
    TestBitmap bmp(10, 10, 0x000000);
    CClipToGif gif;
    std::string path = dir.File("white.gif");
    ASSERT_TRUE(gif.BitmapToGif(path.c_str(), bmp.Get(), 4, 1));
    EXPECT_EQ(Concat(ExpectedHead(4, 1, {0xFFFFFF}), kByteFixtures[0].data), ReadFileBytes(path));
}

TEST(GifBytes, FewColoursLeaveTheRestOfTheTableBlack)
{
    TempDir dir;
    const DWORD colours[] = {0xC43C14, 0x14C43C, 0x3C14C4, 0x848484, 0xFFFFFF};
    TestBitmap bmp(50, 20);
    for (int i = 0; i < 5; i++)
        bmp.Fill(i * 10, 0, 10, 20, colours[i]);
    CClipToGif gif;
    gif.SetCanvasSize(50, 20);
    std::string path = dir.File("five.gif");
    ASSERT_TRUE(gif.MakeGif(bmp.Get(), path.c_str()));
    GifDecoded g = DecodeGif(ReadFileBytes(path));
    ASSERT_EQ("", g.error);
    std::set<DWORD> used;
    for (int i = 0; i < 5; i++)
        used.insert(((DWORD)g.palette[i][0] << 16) | (g.palette[i][1] << 8) | g.palette[i][2]);
    EXPECT_EQ(std::set<DWORD>(colours, colours + 5), used);
    for (int i = 5; i < 256; i++)
        EXPECT_TRUE(g.palette[i][0] == 0 && g.palette[i][1] == 0 && g.palette[i][2] == 0) << "entry " << i;
}

TEST(GifBytes, DataSubBlocksAreFullButTheLast)
{
    TempDir dir;
    TestRandom rnd(7);
    TestBitmap bmp(173, 121);
    for (int y = 0; y < 121; y++)
        for (int x = 0; x < 173; x++)
            bmp.Set(x, y, rnd.Next() & 0xFFFFFF);
    CClipToGif gif;
    gif.SetCanvasSize(173, 121);
    std::string path = dir.File("blocks.gif");
    ASSERT_TRUE(gif.MakeGif(bmp.Get(), path.c_str()));
    GifDecoded g = DecodeGif(ReadFileBytes(path));
    ASSERT_EQ("", g.error);
    ASSERT_GT(g.blockLengths.size(), 10u);
    for (size_t i = 0; i + 1 < g.blockLengths.size(); i++)
        ASSERT_EQ(254, g.blockLengths[i]) << "block " << i;
    EXPECT_GE(g.blockLengths.back(), 1);
    EXPECT_LE(g.blockLengths.back(), 254);
}

TEST(GifLzw, FullTableWritesAClearAndRestartsAtNineBits)
{
    // Random colours dither into a noisy index image: every pixel or two adds a string to the table.
    TempDir dir;
    TestRandom rnd(42);
    TestBitmap bmp(256, 256);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            bmp.Set(x, y, rnd.Next() & 0xFFFFFF);
    CClipToGif gif;
    gif.SetCanvasSize(256, 256);
    std::string path = dir.File("noise.gif");
    ASSERT_TRUE(gif.MakeGif(bmp.Get(), path.c_str()));
    GifDecoded g = DecodeGif(ReadFileBytes(path));
    ASSERT_EQ("", g.error);
    ASSERT_EQ(256u, g.codes.front());
    ASSERT_GE(g.tableAtClear.size(), 3u) << "the table never filled";
    EXPECT_EQ(258, g.tableAtClear[0]);
    size_t nClear = 0;
    for (size_t i = 0; i < g.codes.size(); i++)
    {
        if (g.codes[i] != 256)
            continue;
        if (nClear > 0)
        {
            // Only a full table is cleared, and the code after the clear is 9 bits wide again.
            EXPECT_EQ(4096, g.tableAtClear[nClear]) << "clear " << nClear;
            EXPECT_EQ(12, g.codeBits[i]);
            ASSERT_LT(i + 1, g.codes.size());
            EXPECT_EQ(9, g.codeBits[i + 1]);
        }
        nClear++;
    }
    EXPECT_EQ(257, g.codes.back());
    EXPECT_EQ(12, *std::max_element(g.codeBits.begin(), g.codeBits.end()));
}
