// Throughput of the capture library's FastCopy variants beside memcpy, for block sizes from 64 B to 4 MB.
#include "lensgrab/PictureRoutines.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

namespace
{
// Returns the seconds between two performance-counter readings, dividing the tick difference by
// the counter frequency, which is queried again on each call.
double Seconds(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// Copies about 512 MB in blocks of nSize between two buffers of that size; best of three, in MB/s.
template <typename Fn> double Rate(Fn copy, BYTE* pDest, const BYTE* pSource, size_t nSize)
{
    // Rounds are chosen so that every block size moves about 512 MB. For example, 64 B gives
    // 8,388,608 rounds, 3,110,400 B gives 172 rounds (534,988,800 bytes), and 4 MB gives 128.
    size_t nRounds = (512u << 20) / nSize;
    double dBest = 0;
    for (int run = 0; run < 3; run++)
    {
        LARGE_INTEGER t0 = Now();
        for (size_t i = 0; i < nRounds; i++)
            copy(pDest, pSource, nSize);
        double s = Seconds(t0, Now());
        double mb = double(nRounds) * double(nSize) / (1024.0 * 1024.0);
        // The s > 0 check keeps a run timed at zero from dividing by zero. If every run is timed
        // at zero, the result stays 0.
        if (s > 0 && mb / s > dBest)
            dBest = mb / s;
    }
    return dBest;
}
} // namespace

int main()
{
    const size_t sizes[] = {64, 1024, 16 << 10, 256 << 10, 3110400, 4 << 20};
    const lensgrab::CopyVariant variants[] = {lensgrab::COPY_PLAIN, lensgrab::COPY_MMX, lensgrab::COPY_STREAMING};
    // Both buffers hold 4 MB, the largest entry in sizes, so every block fits.
    std::vector<BYTE> src(4 << 20, 0x5A), dst(4 << 20);
    printf("| block | memcpy | FastCopy plain | FastCopy MMX | FastCopy streaming |\n|---|---|---|---|---|\n");
    for (size_t n : sizes)
    {
        double dMemcpy = Rate([](BYTE* d, const BYTE* s, size_t k) { memcpy(d, s, k); }, dst.data(), src.data(), n);
        printf("| %zu B | %.0f MB/s", n, dMemcpy);
        for (lensgrab::CopyVariant v : variants)
        {
            // SetCopyVariant returns the variant it replaced. That variant is restored after the
            // timing, so each column measures one variant and the global setting ends as it began.
            lensgrab::CopyVariant previous = lensgrab::SetCopyVariant(v);
            double d = Rate([](BYTE* dd, const BYTE* s, size_t k) { lensgrab::FastCopy(dd, s, (UINT)k); }, dst.data(),
                            src.data(), n);
            lensgrab::SetCopyVariant(previous);
            printf(" | %.0f MB/s", d);
        }
        printf(" |\n");
        fflush(stdout);
    }
    return 0;
}
