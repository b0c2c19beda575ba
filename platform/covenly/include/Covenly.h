// Public interface of the Covenly video writer: the parameter block and the three exports by ordinal.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// ---------------------------------------------------------------------------------------------------------
// Exports (Covenly.def), by ordinal:
//   1 CovenlyOpen(block)                      a writer for a new file at the block's path; 0 on failure
//   2 CovenlyWrite(writer, type, data, len)   one sample: COVENLY_VIDEO (27) or COVENLY_AUDIO (26)
//   3 CovenlyClose(&writer)                   ends the file; the caller then clears its handle
//   4 CovenlyCount(which)                     this stand-in's counters, for tests (COVENLY_COUNT_*)
//
// This stand-in writes a plain container: "CVNL", the 312-byte block, then per sample its type (4 bytes),
// its length (4 bytes) and its bytes. Opening fails when the file cannot be created. Every call is logged
// (one line) into the file COVENLY_LOG names, else log\Covenly.log beside the DLL; a write to a handle that
// is not open (never opened, or closed) is counted and logged, and writes nothing.
// ---------------------------------------------------------------------------------------------------------

#pragma pack(push, 1)
// WAVEFORMATEX as the block carries it (18 bytes).
struct CovenlyWaveFormat
{
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

// The writer's parameter block, 312 bytes, little-endian.
struct CovenlyParams
{
    uint32_t dwAudioRate; // 16000
    CovenlyWaveFormat audio;
    uint16_t wPad;
    uint16_t wWidth;
    uint16_t wHeight;
    uint16_t wFrameRate; // 30
    uint16_t wBitCount;
    uint32_t dwCompression;
    uint16_t wValue36;  // 2
    uint16_t wValue38;  // 85
    uint32_t dwValue40; // 256000
    uint32_t dwValue44; // 1
    uint32_t dwValue48; // 1
    char szPath[260];   // the output file, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(CovenlyWaveFormat) == 18, "the audio format is 18 bytes");
static_assert(sizeof(CovenlyParams) == 312, "the parameter block is 312 bytes");
static_assert(offsetof(CovenlyParams, audio) == 4 && offsetof(CovenlyParams, wPad) == 22 &&
                  offsetof(CovenlyParams, wWidth) == 24 && offsetof(CovenlyParams, wHeight) == 26 &&
                  offsetof(CovenlyParams, wFrameRate) == 28 && offsetof(CovenlyParams, wBitCount) == 30 &&
                  offsetof(CovenlyParams, dwCompression) == 32 && offsetof(CovenlyParams, wValue36) == 36 &&
                  offsetof(CovenlyParams, wValue38) == 38 && offsetof(CovenlyParams, dwValue40) == 40 &&
                  offsetof(CovenlyParams, dwValue44) == 44 && offsetof(CovenlyParams, dwValue48) == 48 &&
                  offsetof(CovenlyParams, szPath) == 52,
              "parameter block offsets");

enum
{
    COVENLY_AUDIO = 26,
    COVENLY_VIDEO = 27,
    COVENLY_ORD_OPEN = 1,
    COVENLY_ORD_WRITE = 2,
    COVENLY_ORD_CLOSE = 3,
    COVENLY_ORD_COUNT = 4,
    // Counters of CovenlyCount.
    COVENLY_COUNT_OPENS = 0,
    COVENLY_COUNT_WRITES = 1,
    COVENLY_COUNT_CLOSES = 2,
    COVENLY_COUNT_CLOSED_WRITES = 3,
};

typedef void* COVENLY_WRITER;
typedef COVENLY_WRITER(WINAPI* PFN_CovenlyOpen)(const CovenlyParams* pParams);
typedef void(WINAPI* PFN_CovenlyWrite)(COVENLY_WRITER hWriter, int nType, const void* pData, int nLength);
typedef void(WINAPI* PFN_CovenlyClose)(COVENLY_WRITER* phWriter);
typedef int(WINAPI* PFN_CovenlyCount)(int nWhich);
