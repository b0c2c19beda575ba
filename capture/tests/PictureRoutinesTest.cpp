// Tests of FastCopy (every variant, exact length, guard bytes) and AverageOddLines.
#include "lensgrab/PictureRoutines.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lensgrab;

namespace
{
// Forces a copy variant for one scope.
struct ForcedVariant
{
    // SetCopyVariant returns the variant it replaces. The destructor restores it, so later tests
    // see the library's own choice.
    explicit ForcedVariant(CopyVariant v) : previous(SetCopyVariant(v)) {}
    ~ForcedVariant() { SetCopyVariant(previous); }
    CopyVariant previous;
};

const BYTE GUARD = 0xA5;
const size_t GUARD_LEN = 64;

BYTE Pattern(size_t i)
{
    // Because 131 is odd, i*131 differs for any 256 consecutive indices, so a copy from a shifted
    // source fails memcmp.
    return (BYTE)((i * 131u + 7u) ^ (i >> 8));
}
} // namespace

TEST(FastCopy, EveryVariantCopiesExactlyNBytes)
{
    // The sizes cover the empty copy, values around 8 and 64, and one large buffer.
    const UINT sizes[] = {0, 1, 7, 8, 63, 64, 65, 3110400};
    const CopyVariant variants[] = {COPY_PLAIN, COPY_MMX, COPY_STREAMING};
    // Offsets move the source and destination off 8-byte alignment (the MMX head loop).
    const size_t offsets[][2] = {{0, 0}, {3, 5}, {7, 1}};
    for (CopyVariant v : variants)
    {
        ForcedVariant forced(v);
        for (UINT n : sizes)
        {
            for (const auto& off : offsets)
            {
                SCOPED_TRACE(testing::Message() << "variant " << v << " n " << n << " offsets " << off[0] << ","
                                                << off[1]);
                // GUARD_LEN on each side, plus 8 bytes for the largest offset of 7, keeps every
                // copy inside the vector.
                std::vector<BYTE> src(n + 2 * GUARD_LEN + 8);
                for (size_t i = 0; i < src.size(); i++)
                    src[i] = Pattern(i);
                std::vector<BYTE> dst(n + 2 * GUARD_LEN + 8, GUARD);
                BYTE* pDest = dst.data() + GUARD_LEN + off[1];
                const BYTE* pSource = src.data() + GUARD_LEN + off[0];
                FastCopy(pDest, pSource, n);
                bool bSame = memcmp(pDest, pSource, n) == 0;
                EXPECT_TRUE(bSame);
                // The scan finds the first byte outside the copied range that lost its GUARD
                // value. dst.size() means no such byte.
                size_t nFirstBad = dst.size();
                for (size_t i = 0; i < dst.size(); i++)
                {
                    bool bInside = i >= GUARD_LEN + off[1] && i < GUARD_LEN + off[1] + n;
                    if (!bInside && dst[i] != GUARD)
                    {
                        nFirstBad = i;
                        break;
                    }
                }
                EXPECT_EQ(dst.size(), nFirstBad) << "a byte outside the copy was written";
            }
        }
    }
}

TEST(FastCopy, VariantChoiceFollowsTheProcessor)
{
    // SSE chooses streaming whether or not MMX is present. MMX alone chooses MMX, and neither
    // chooses plain.
    EXPECT_EQ(COPY_PLAIN, ChooseCopyVariant(0));
    EXPECT_EQ(COPY_MMX, ChooseCopyVariant(CPU_MMX));
    EXPECT_EQ(COPY_STREAMING, ChooseCopyVariant(CPU_MMX | CPU_SSE));
    EXPECT_EQ(COPY_STREAMING, ChooseCopyVariant(CPU_SSE));
    // Every x86_64 processor has MMX and SSE, and the library chose at load.
    EXPECT_EQ(CPU_MMX | CPU_SSE, DetectCpuFeatures() & (CPU_MMX | CPU_SSE));
    EXPECT_EQ(COPY_STREAMING, GetCopyVariant());
}

namespace
{
// A frame whose even rows hold distinct values per row and byte, odd rows a marker.
std::vector<BYTE> MakeFrame(size_t nRow, UINT nHeight)
{
    // Even row y, byte x holds (y*3 + x*7) truncated to a byte. Odd rows hold 0x11, so an averaged
    // odd row stands out.
    std::vector<BYTE> frame(nRow * nHeight);
    for (UINT y = 0; y < nHeight; y++)
        for (size_t x = 0; x < nRow; x++)
            frame[y * nRow + x] = (y & 1) ? 0x11 : (BYTE)(y * 3 + x * 7);
    return frame;
}
} // namespace

TEST(AverageOddLines, Frame640x480x16AveragesRows1To475)
{
    const int nWidth = 640, nBits = 16;
    const UINT nHeight = 480;
    // 640 pixels × 2 bytes = 1280 bytes a row.
    const size_t nRow = 1280;
    std::vector<BYTE> frame = MakeFrame(nRow, nHeight);
    // (255, 254) averages to 254, truncated.
    frame[0] = 255;
    frame[2 * nRow] = 254;
    std::vector<BYTE> before = frame;
    AverageOddLines(frame.data(), nWidth, nHeight, nBits);
    EXPECT_EQ(254, frame[nRow]);
    int nWrong = 0;
    for (UINT y = 0; y < nHeight; y++)
    {
        for (size_t x = 0; x < nRow; x++)
        {
            BYTE expected = before[y * nRow + x];
            // Averaged rows run from 1 to 2*(nHeight/2-3)+1. For 480 rows that is 2*237+1 = 475,
            // so the last two odd rows, 477 and 479, are kept.
            if ((y & 1) && y <= 475)
                expected = (BYTE)((before[(y - 1) * nRow + x] + before[(y + 1) * nRow + x]) / 2);
            // Every wrong byte is counted, but only the first five are reported.
            if (frame[y * nRow + x] != expected && nWrong++ < 5)
                ADD_FAILURE() << "row " << y << " byte " << x;
        }
    }
    EXPECT_EQ(0, nWrong);
    EXPECT_EQ(0, memcmp(&before[477 * nRow], &frame[477 * nRow], nRow));
    EXPECT_EQ(0, memcmp(&before[479 * nRow], &frame[479 * nRow], nRow));
}

TEST(AverageOddLines, RowTailBeyondGroupsOfFourIsKept)
{
    // 3 pixels of 24 bits: 9 bytes a row, the 9th byte is kept.
    const size_t nRow = 9;
    const UINT nHeight = 8;
    std::vector<BYTE> frame = MakeFrame(nRow, nHeight);
    std::vector<BYTE> before = frame;
    // Bytes are averaged in groups of four. A 9-byte row has two groups, and the 9th byte stays
    // 0x11.
    AverageOddLines(frame.data(), 3, nHeight, 24);
    // For 8 rows the bound is 2*(4-3)+1 = 3, so only rows 1 and 3 are averaged.
    for (UINT y = 1; y <= 2 * (nHeight / 2 - 3) + 1; y += 2)
    {
        for (size_t x = 0; x < 8; x++)
            EXPECT_EQ((before[(y - 1) * nRow + x] + before[(y + 1) * nRow + x]) / 2, frame[y * nRow + x]);
        EXPECT_EQ(0x11, frame[y * nRow + 8]) << "row " << y;
    }
    EXPECT_EQ(0, memcmp(&before[5 * nRow], &frame[5 * nRow], 3 * nRow)); // rows 5-7 kept
}

TEST(AverageOddLines, ShortFramesAndOddSizesAreSafe)
{
    struct Case
    {
        int nWidth;
        UINT nHeight;
        int nBits;
        int nRowsAveraged; // odd rows changed from row 1 on
    } cases[] = {
        {8, 0, 16, 0}, {8, 1, 16, 0}, {8, 5, 16, 0}, {8, 6, 16, 1},  {8, 7, 16, 1},
        {8, 9, 16, 2}, {0, 8, 16, 0}, {-4, 8, 16, 0}, {8, 8, 4, 0}, {1, 8, 8, 0}, // 1-byte rows: no group
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(testing::Message() << tc.nWidth << "x" << tc.nHeight << "x" << tc.nBits);
        // Bytes a row: 0 when the width is not positive, and 0 for 4 bits because 4/8 truncates to
        // 0.
        size_t nRow = tc.nWidth > 0 ? (size_t)tc.nWidth * (tc.nBits / 8) : 0;
        std::vector<BYTE> frame = MakeFrame(nRow, tc.nHeight);
        // Sixteen GUARD bytes past the last row catch any write beyond the frame.
        frame.resize(frame.size() + 16, GUARD);
        std::vector<BYTE> before = frame;
        AverageOddLines(frame.data(), tc.nWidth, tc.nHeight, tc.nBits);
        int nChanged = 0;
        // Rows of 0 bytes have nothing to compare, so they never count as changed.
        for (UINT y = 1; y < tc.nHeight; y += 2)
            if (nRow && memcmp(&before[y * nRow], &frame[y * nRow], nRow) != 0)
                nChanged++;
        // By the same bound, 5 rows give 2*(2-3)+1 < 1 (none), 6 and 7 rows give row 1 only, and 9
        // rows give rows 1 and 3.
        EXPECT_EQ(tc.nRowsAveraged, nChanged);
        for (size_t i = nRow * tc.nHeight; i < frame.size(); i++)
            EXPECT_EQ(GUARD, frame[i]);
    }
}
