// A codec, converter and renderer of the test's own behind the capture pipeline's outside table, recording
// every call, and a clock the test moves.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "lensgrab/CaptureTick.h"
#include "lensgrab/OutsideApi.h"

struct FakeOpen
{
    int nCodecType;
    BITMAPINFOHEADER bih;
    EncoderOpenParams params;
    INT32 hResult;
};

// One fake for the whole process (the outside table holds plain functions); a test sets what it needs.
struct FakeOutside
{
    // Codec id -> type; an id not listed is unknown.
    std::vector<std::pair<int, int>> codecs = {{1, 1}, {0, 0}, {2, 2}};
    int nOutputBytes = 100;     // of every encoded frame
    int nKeyInterval = 10;      // a key frame every n frames (0: none)
    bool bEncodeFails = false;
    std::vector<FakeOpen> opens;
    std::vector<INT32> closes;
    std::vector<int> encodeInputLengths;
    std::vector<DWORD> encodeThreads;
    int nEncodes = 0;
    INT32 hNext = 1;
    int nConvertersMade = 0;
    int nConvertersDestroyed = 0;
    int nConverts = 0;
    BITMAPINFOHEADER bihConverterSource = {};
    int nPrepares = 0;
    int nDraws = 0;

    // Installs the fake (and a clock at 1000 ms) for the lifetime of the object.
    FakeOutside();
    ~FakeOutside();
    static FakeOutside* Current();
};

// The fake clock, in ms.
extern DWORD g_dwFakeTick;

// A BITMAPINFOHEADER of a captured format.
BITMAPINFOHEADER CaptureFormat(int nWidth, int nHeight, int nBitCount, DWORD dwCompression);
