// Squeezel.dll: the video codec the capture library encodes with (our stand-in's public header; by ordinal).
#pragma once

#include <windows.h>
#include <stddef.h>

// Filled by ordinal 3.
struct CodecInfo
{
    INT32 nCodecType; // 0..7
    INT32 nReserved;
};
static_assert(sizeof(CodecInfo) == 8, "CodecInfo is 8 bytes");

// Given to ordinal 5.
struct EncoderOpenParams
{
    INT32 nCodecParamA;
    INT32 nFrameRate;
    INT32 nCodecParamC;
    INT32 nCodecParamB;
    INT32 nQuality;
    INT32 nBitRate;
    INT32 nMode;
};
static_assert(sizeof(EncoderOpenParams) == 28, "EncoderOpenParams is 28 bytes");

// Given to ordinal 7: the codec writes the output, its length and the key-frame flag.
struct EncodeFrameRecord
{
    const BYTE* pInput;
    INT32 nInputLength;
    BYTE* pOutput;
    INT32 nOutputLength;
    INT32 bKeyFrame;
};
static_assert(sizeof(EncodeFrameRecord) == (sizeof(void*) == 8 ? 32 : 20), "EncodeFrameRecord layout");

// Most bytes one encoded frame may take: the packet room of the caller minus the longest header.
enum
{
    SQUEEZEL_MAX_OUTPUT = 1382336 - 7,
};

// Ordinals (plain C convention).
typedef INT32(__cdecl* PFN_SqueezelGetVersion)(char* pszBuffer, INT32 nSize);                       // 1
typedef INT32(__cdecl* PFN_SqueezelSetOption)(INT32 nOption, INT32 nValue, INT32 nReserved);        // 2
typedef INT32(__cdecl* PFN_SqueezelGetCodecInfo)(INT32 nCodec, CodecInfo* pInfo);                   // 3
typedef INT32(__cdecl* PFN_SqueezelOpenEncoder)(INT32 nCodecType, BITMAPINFOHEADER* pFormat,
                                                EncoderOpenParams* pParams);                        // 5
typedef INT32(__cdecl* PFN_SqueezelEncodeFrame)(INT32 hEncoder, EncodeFrameRecord* pFrame);         // 7
typedef void(__cdecl* PFN_SqueezelCloseEncoder)(INT32* phEncoder);                                  // 8

// Options of ordinal 2.
enum
{
    SQUEEZEL_OPTION_FRAME_BYTES = 1, // bytes of every non-key frame from now on (all codecs)
    SQUEEZEL_OPTION_KEY_INTERVAL = 2, // a key frame every n frames
};
