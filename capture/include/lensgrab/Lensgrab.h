// Lensgrab.dll's boundary: the records that cross it and the types of its exports (all by ordinal only).
#pragma once

#include <windows.h>
#include <stddef.h>

#pragma pack(push, 1)

// What a start or an update asks for; copied, the caller's record is not kept.
struct CaptureParams
{
    INT32 nDevice;      // 0-based index among the video input devices
    INT32 nWidth;       // requested capture size
    INT32 nHeight;
    INT32 nInput;       // crossbar input to route
    INT32 nCodec;       // codec id
    INT32 nCodecParamA; // passed through to the codec
    INT32 nFrameRate;   // encoded frames per second; 0 or less means 15
    INT32 nCodecParamB;
    INT32 nBitRate;     // bits per second; in mode 1 it also selects the quality
    INT32 nMaxBitrate;  // ceiling that paces the encoded rate; 0 switches pacing off
    INT32 nCodecParamC;
    INT32 nMode;        // 1: frames converted to 320x240 I420 before encoding
};
static_assert(sizeof(CaptureParams) == 48, "CaptureParams is 48 bytes");
static_assert(offsetof(CaptureParams, nFrameRate) == 24, "nFrameRate at 24");
static_assert(offsetof(CaptureParams, nMode) == 44, "nMode at 44");

// The start of every packet: 3 bytes, or 7 with size code 7.
struct VideoPacketHeader
{
    BYTE byGopCount;    // key frames encoded so far, modulo 256
    BYTE byFrameInGop;  // 0 in a key frame, then 1, 2, ...
    BYTE byFlags;       // bits 0-2 size code, 3-5 codec type, 6 key frame, 7 always 1
    WORD wWidth;        // only with size code 7
    WORD wHeight;
};
static_assert(sizeof(VideoPacketHeader) == 7, "VideoPacketHeader is 7 bytes");

#pragma pack(pop)

enum
{
    LENSGRAB_PACKET_ROOM = 1382336, // packet buffer, header included
    LENSGRAB_SIZE_CODE_OTHER = 7,
    LENSGRAB_FLAG_KEY = 0x40,
    LENSGRAB_FLAG_ALWAYS = 0x80,
};

// Called on the capture object's encode thread for every frame encoded into at least 2 bytes; the packet
// is overwritten by the next frame.
typedef void(__cdecl* EncodedFrameCallback)(void* user, const BYTE* packet, INT32 length, INT32 keyFrame);

typedef void* LensgrabHandle;

// LensgrabCreate's fourth argument must be this text, character for character. It only gates the call
// (a program must mean to use the library); it is no secret and grants nothing else.
#define LENSGRAB_ACCESS_STRING "Quenlori Lensgrab 2.8.0925.1630 capture callgate"
static_assert(sizeof(LENSGRAB_ACCESS_STRING) == 49, "the access string has 48 characters");

// The exports, by ordinal.
typedef LensgrabHandle(WINAPI* PFN_LensgrabCreate)(INT32, void*, EncodedFrameCallback, const char*, INT32); // 1
typedef void(WINAPI* PFN_LensgrabDestroy)(LensgrabHandle*);                                                // 2
typedef void(WINAPI* PFN_LensgrabEnableEncode)(LensgrabHandle, INT32);                                     // 3
typedef INT32(WINAPI* PFN_LensgrabGetDevicesName)(INT32, char*, INT32);                                    // 4
typedef INT32(WINAPI* PFN_LensgrabGetDevicesCount)();                                                      // 5
typedef INT32(__cdecl* PFN_LensgrabCodecForward1)(char*, INT32);                                           // 6
typedef INT32(WINAPI* PFN_LensgrabCodecForward2)(INT32, INT32, INT32);                                     // 7
typedef INT32(WINAPI* PFN_LensgrabGetInputCount)(LensgrabHandle);                                          // 8
typedef INT32(WINAPI* PFN_LensgrabGetInputName)(LensgrabHandle, UINT32, char*, INT32);                     // 9
typedef INT32(WINAPI* PFN_LensgrabGetVideoColor)(LensgrabHandle, INT32, INT32*);                           // 10
typedef INT32(WINAPI* PFN_LensgrabGetPreviewSize)(LensgrabHandle, INT32, INT32*);                          // 11
typedef INT32(WINAPI* PFN_LensgrabGetPreviewSizeCount)(LensgrabHandle);                                    // 12
typedef INT32(WINAPI* PFN_LensgrabGetVideoStandard)(LensgrabHandle, INT32*);                               // 13
typedef INT32(WINAPI* PFN_LensgrabSetInput)(LensgrabHandle, INT32);                                        // 14
typedef INT32(WINAPI* PFN_LensgrabUpdateParams)(LensgrabHandle, const CaptureParams*);                     // 15
typedef INT32(WINAPI* PFN_LensgrabSetVideoColor)(LensgrabHandle, INT32, INT32);                            // 16
typedef INT32(WINAPI* PFN_LensgrabSetVideoStandard)(LensgrabHandle, INT32);                                // 17
typedef void(WINAPI* PFN_LensgrabShowConfigPage)(LensgrabHandle, HWND);                                    // 18
typedef void(WINAPI* PFN_LensgrabShowCrossBar)(LensgrabHandle, HWND);                                      // 19
typedef void(WINAPI* PFN_LensgrabShowFilterPage)(LensgrabHandle, HWND);                                    // 20
typedef void(WINAPI* PFN_LensgrabStopCapture)(LensgrabHandle*);                                            // 21
typedef INT32(WINAPI* PFN_LensgrabInit)();                                                                 // 22
typedef void(WINAPI* PFN_LensgrabSetGlobals)(void*, BYTE, INT32);                                          // 23
typedef INT32(WINAPI* PFN_LensgrabProbe)();                                                                // 24
typedef INT32(WINAPI* PFN_LensgrabStartCapture)(LensgrabHandle, const CaptureParams*);                     // 25
