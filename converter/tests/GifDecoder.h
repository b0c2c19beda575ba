// A strict GIF reader for the tests, written from the format's rules: structure, LZW codes and pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct GifDecoded
{
    int nScreenWidth = 0;
    int nScreenHeight = 0;
    int nScreenFlags = 0;
    int nBackground = 0;
    int nAspect = 0;
    BYTE palette[256][3] = {}; // red, green, blue
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    int nImageFlags = 0;
    int nMinCodeSize = 0;
    std::vector<int> blockLengths;  // data sub-blocks, without the terminator
    std::vector<int> codes;         // every LZW code in order
    std::vector<int> codeBits;      // the width each code was read with
    std::vector<int> tableAtClear;  // the decoder's next free code when each clear code came
    std::vector<BYTE> indices;      // top row first
    std::string error;              // empty when the file is a well-formed GIF

    BYTE Index(int x, int y) const { return indices[(size_t)y * nWidth + x]; }
    // The pixel's colour as 0x00RRGGBB.
    DWORD Rgb(int x, int y) const
    {
        const BYTE* c = palette[Index(x, y)];
        return ((DWORD)c[0] << 16) | ((DWORD)c[1] << 8) | c[2];
    }
};

// Reads a single-image GIF with a global colour table; fills error on any departure from the format.
GifDecoded DecodeGif(const std::vector<BYTE>& file);
