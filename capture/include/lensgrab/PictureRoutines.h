// The capture library's frame routines: FastCopy (variant chosen once from the processor) and AverageOddLines.
#pragma once

#include <windows.h>

namespace lensgrab
{

enum CopyVariant
{
    COPY_PLAIN,     // 4-byte words
    COPY_MMX,       // 64-byte blocks of eight 8-byte moves
    COPY_STREAMING, // as MMX, with non-temporal prefetch and stores
};

enum
{
    CPU_MMX = 1,
    CPU_SSE = 2, // SSE, or AMD's MMX extensions, which serve the same purpose here
};

// The features that decide the copy variant; 0 without CPUID.
DWORD DetectCpuFeatures();
// Streaming with CPU_SSE, else MMX with CPU_MMX, else plain.
CopyVariant ChooseCopyVariant(DWORD dwFeatures);
// Chooses the variant behind FastCopy from this processor; runs once at the library's load.
void SelectCopyRoutine();

// Copies exactly n bytes between buffers that do not overlap.
void FastCopy(BYTE* pDest, const BYTE* pSource, UINT n);

// Test hook: every x86_64 processor has SSE2, so the plain and MMX variants are reachable only when forced.
// Returns the previous variant.
CopyVariant SetCopyVariant(CopyVariant variant);
CopyVariant GetCopyVariant();

// Replaces each odd row 2k+1 (k = 0 .. height/2 - 3) by the byte-wise truncated mean of rows 2k and 2k+2.
// The row length is width * (bitCount / 8) bytes, processed in groups of 4 (a tail of 1-3 bytes is kept).
// Frames of fewer than 6 rows are left unchanged.
void AverageOddLines(BYTE* pFrame, int nWidth, UINT nHeight, int nBitCount);

} // namespace lensgrab
