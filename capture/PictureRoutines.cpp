// FastCopy's three variants and their choice, and the odd-line averaging of captured frames.
#include "lensgrab/PictureRoutines.h"

#include <cpuid.h>
#include <mmintrin.h>
#include <string.h>
#include <xmmintrin.h>

namespace lensgrab
{

namespace
{
typedef void (*CopyFn)(BYTE* pDest, const BYTE* pSource, UINT n);

// Bytes, then 4-byte words with a 2- and a 1-byte tail.
void CopyPlainTail(BYTE* pDest, const BYTE* pSource, UINT n)
{
    if (n < 4)
    {
        for (UINT i = 0; i < n; i++)
            pDest[i] = pSource[i];
        return;
    }
    UINT nWords = n / 4;
    for (UINT i = 0; i < nWords; i++)
    {
        DWORD dw;
        memcpy(&dw, pSource, 4);
        memcpy(pDest, &dw, 4);
        pDest += 4;
        pSource += 4;
    }
    if (n & 2)
    {
        WORD w;
        memcpy(&w, pSource, 2);
        memcpy(pDest, &w, 2);
        pDest += 2;
        pSource += 2;
    }
    if (n & 1)
        *pDest = *pSource;
}

void CopyPlain(BYTE* pDest, const BYTE* pSource, UINT n)
{
    CopyPlainTail(pDest, pSource, n);
}

// Single bytes until the destination is 8-byte aligned; the count of bytes so copied.
UINT AlignDestination(BYTE*& pDest, const BYTE*& pSource, UINT n)
{
    UINT nHead = (UINT)((8 - ((ULONG_PTR)pDest & 7)) & 7);
    if (nHead > n)
        nHead = n;
    for (UINT i = 0; i < nHead; i++)
        *pDest++ = *pSource++;
    return nHead;
}

void CopyMmx(BYTE* pDest, const BYTE* pSource, UINT n)
{
    if (n >= 64)
    {
        n -= AlignDestination(pDest, pSource, n);
        UINT nBlocks = n / 64;
        for (UINT i = 0; i < nBlocks; i++)
        {
            const __m64* s = reinterpret_cast<const __m64*>(pSource);
            __m64* d = reinterpret_cast<__m64*>(pDest);
            __m64 m0 = s[0], m1 = s[1], m2 = s[2], m3 = s[3], m4 = s[4], m5 = s[5], m6 = s[6], m7 = s[7];
            d[0] = m0;
            d[1] = m1;
            d[2] = m2;
            d[3] = m3;
            d[4] = m4;
            d[5] = m5;
            d[6] = m6;
            d[7] = m7;
            pSource += 64;
            pDest += 64;
        }
        _mm_empty();
        n -= nBlocks * 64;
    }
    CopyPlainTail(pDest, pSource, n);
}

// As the MMX variant, but the source is prefetched without polluting the cache and the block stores
// bypass it; a store fence makes them visible before the routine returns.
void CopyStreaming(BYTE* pDest, const BYTE* pSource, UINT n)
{
    if (n >= 64)
    {
        n -= AlignDestination(pDest, pSource, n);
        UINT nBlocks = n / 64;
        if (nBlocks)
        {
            for (int line = 0; line < 5; line++)
                _mm_prefetch(reinterpret_cast<const char*>(pSource) + line * 64, _MM_HINT_NTA);
            for (UINT i = 0; i < nBlocks; i++)
            {
                _mm_prefetch(reinterpret_cast<const char*>(pSource) + 320, _MM_HINT_NTA);
                const __m64* s = reinterpret_cast<const __m64*>(pSource);
                __m64* d = reinterpret_cast<__m64*>(pDest);
                __m64 m0 = s[0], m1 = s[1], m2 = s[2], m3 = s[3], m4 = s[4], m5 = s[5], m6 = s[6], m7 = s[7];
                _mm_stream_pi(d + 0, m0);
                _mm_stream_pi(d + 1, m1);
                _mm_stream_pi(d + 2, m2);
                _mm_stream_pi(d + 3, m3);
                _mm_stream_pi(d + 4, m4);
                _mm_stream_pi(d + 5, m5);
                _mm_stream_pi(d + 6, m6);
                _mm_stream_pi(d + 7, m7);
                pSource += 64;
                pDest += 64;
            }
            _mm_sfence();
            _mm_empty();
            n -= nBlocks * 64;
        }
    }
    CopyPlainTail(pDest, pSource, n);
}

// Constant-initialised, so a copy made before the library's initialisation still works.
CopyVariant s_variant = COPY_PLAIN;
CopyFn s_pfnCopy = CopyPlain;

CopyFn RoutineOf(CopyVariant variant)
{
    switch (variant)
    {
    case COPY_MMX:
        return CopyMmx;
    case COPY_STREAMING:
        return CopyStreaming;
    default:
        return CopyPlain;
    }
}
} // namespace

DWORD DetectCpuFeatures()
{
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // __get_cpuid_max checks that CPUID exists (the EFLAGS ID bit) where that can fail.
    unsigned int nMax = __get_cpuid_max(0, NULL);
    if (nMax < 1)
        return 0;
    DWORD dwFeatures = 0;
    __cpuid(1, a, b, c, d);
    if (d & (1u << 23))
        dwFeatures |= CPU_MMX;
    if (d & (1u << 25))
        dwFeatures |= CPU_SSE;
    unsigned int nMaxExt = __get_cpuid_max(0x80000000u, NULL);
    if (nMaxExt > 0x80000000u)
    {
        char szVendor[13];
        __cpuid(0, a, b, c, d);
        memcpy(szVendor, &b, 4);
        memcpy(szVendor + 4, &d, 4);
        memcpy(szVendor + 8, &c, 4);
        szVendor[12] = '\0';
        if (strcmp(szVendor, "AuthenticAMD") == 0)
        {
            __cpuid(0x80000001u, a, b, c, d);
            if (d & (1u << 22))
                dwFeatures |= CPU_SSE;
        }
    }
    return dwFeatures;
}

CopyVariant ChooseCopyVariant(DWORD dwFeatures)
{
    if (dwFeatures & CPU_SSE)
        return COPY_STREAMING;
    if (dwFeatures & CPU_MMX)
        return COPY_MMX;
    return COPY_PLAIN;
}

void SelectCopyRoutine()
{
    SetCopyVariant(ChooseCopyVariant(DetectCpuFeatures()));
}

CopyVariant SetCopyVariant(CopyVariant variant)
{
    CopyVariant previous = s_variant;
    s_variant = variant;
    s_pfnCopy = RoutineOf(variant);
    return previous;
}

CopyVariant GetCopyVariant()
{
    return s_variant;
}

void FastCopy(BYTE* pDest, const BYTE* pSource, UINT n)
{
    UINT nBulk = n & ~7u;
    if (nBulk)
        s_pfnCopy(pDest, pSource, nBulk);
    for (UINT i = nBulk; i < n; i++)
        pDest[i] = pSource[i];
}

void AverageOddLines(BYTE* pFrame, int nWidth, UINT nHeight, int nBitCount)
{
    // height/2 - 3 is unsigned: below 6 rows it would wrap to a huge count and walk off the frame.
    UINT nHalf = nHeight / 2;
    if (!pFrame || nHalf < 3 || nWidth <= 0 || nBitCount < 8)
        return;
    size_t nRow = (size_t)nWidth * (size_t)(nBitCount / 8);
    size_t nGroups = nRow / 4;
    for (UINT k = 0; k <= nHalf - 3; k++)
    {
        const BYTE* pAbove = pFrame + (size_t)(2 * k) * nRow;
        BYTE* pLine = pFrame + (size_t)(2 * k + 1) * nRow;
        const BYTE* pBelow = pFrame + (size_t)(2 * k + 2) * nRow;
        for (size_t g = 0; g < nGroups; g++)
        {
            // Four bytes at once: (a & b) + ((a ^ b) >> 1) is the truncated mean of each byte lane.
            DWORD a, b;
            memcpy(&a, pAbove + g * 4, 4);
            memcpy(&b, pBelow + g * 4, 4);
            DWORD m = (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu);
            memcpy(pLine + g * 4, &m, 4);
        }
    }
}

} // namespace lensgrab
