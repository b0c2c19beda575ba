// WAV header reading: the RIFF chunks up to "fmt " and "data".
#include "MediaLength.h"

#include <stdint.h>
#include <string.h>
#include <wchar.h>

namespace
{
bool ReadAt(HANDLE h, uint64_t nOffset, void* p, DWORD n)
{
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)nOffset;
    DWORD dwRead = 0;
    // Succeeds only when the seek works and all n bytes arrive; a short read near the end of the
    // file counts as a failure.
    return SetFilePointerEx(h, li, NULL, FILE_BEGIN) && ReadFile(h, p, n, &dwRead, NULL) && dwRead == n;
}

uint32_t Le32(const uint8_t* p)
{
    uint32_t v;
    // memcpy avoids an unaligned read; the host order on Windows is little-endian, as RIFF fields
    // are.
    memcpy(&v, p, 4);
    return v;
}
} // namespace

bool WavSeconds(HANDLE hFile, double* pdSeconds)
{
    LARGE_INTEGER liSize;
    if (!GetFileSizeEx(hFile, &liSize))
        return false;
    const uint64_t nFileSize = (uint64_t)liSize.QuadPart;
    uint8_t head[12];
    if (!ReadAt(hFile, 0, head, sizeof(head)) || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    uint32_t dwByteRate = 0;
    bool bFormat = false;
    // Chunks begin after the 12-byte RIFF header; the loop ends once fewer than 8 bytes remain for
    // a chunk head.
    for (uint64_t nAt = 12; nAt + 8 <= nFileSize;)
    {
        uint8_t chunk[8];
        if (!ReadAt(hFile, nAt, chunk, sizeof(chunk)))
            return false;
        const uint32_t dwSize = Le32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0)
        {
            uint8_t fmt[16];
            if (dwSize < sizeof(fmt) || !ReadAt(hFile, nAt + 8, fmt, sizeof(fmt)))
                return false;
            // Bytes 8 to 11 of the fmt chunk hold the average bytes per second.
            dwByteRate = Le32(fmt + 8);
            bFormat = true;
        }
        else if (memcmp(chunk, "data", 4) == 0)
        {
            // A data chunk before any fmt chunk, or a rate of 0, is refused, so the division below
            // never divides by zero.
            if (!bFormat || dwByteRate == 0)
                return false;
            const uint64_t nThere = nFileSize - (nAt + 8);
            // The claimed size is cut to the bytes actually present: a claim of 100000 with 1500
            // bytes left at 1000 bytes/s gives 1.5 s.
            const uint64_t nData = dwSize < nThere ? dwSize : nThere;
            *pdSeconds = (double)nData / dwByteRate;
            return true;
        }
        // Chunks are padded to an even size: a chunk whose size field is 5 takes 8 + 5 + 1 = 14
        // bytes.
        nAt += 8 + (uint64_t)dwSize + (dwSize & 1);
    }
    return false;
}

bool IsWavPath(const wchar_t* pszPath)
{
    const size_t n = wcslen(pszPath);
    // Compares only the last four characters, ignoring case; paths shorter than four characters
    // are never WAV.
    return n >= 4 && _wcsicmp(pszPath + n - 4, L".wav") == 0;
}
