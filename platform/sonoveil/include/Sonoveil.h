// Public interface of the Sonoveil media engine: media objects, their audio, video and renderer parts, the
// player.
#pragma once

#include <windows.h>
#include <stdint.h>

// ---------------------------------------------------------------------------------------------------------
// One header for every caller.  The conference core, the video windows, the device settings and the player
// describe the engine with different names and slot lists; this header holds their union:
// - Where a caller gives absolute slot positions (the video windows: ISonoveilMedia slots 6, 9, 12, 13 and
//   ISonoveilRenderer slots 2 to 7; the player: ISonoveilPlayer slots 0 to 6), they hold.
// - The core lists its ISonoveilMedia operations in relative order only; they keep that order except
//   ConnectAVServer, which sits before QueryVideo (slot 5): the positions the video windows fix leave no room
//   for all five core operations between slots 6 and 12.
// - Operations that two callers name differently are one slot; the other name is an inline alias below
//   (the core's QueryVideo = the video windows' GetRenderer, RecvVideo = StartRender, StopRecvVideo =
//   StopRender, GetAudioEngine / GetVideoEngine = the device settings' GetAudio / GetVideo; the renderer's
//   MoveTo = the player's SetRect, SetOverlayText = SetCaption).
//
// Exports (Sonoveil.def), by ordinal and by name:
//   1 SonoveilCreate(kind)   0 primary object (audio and every received media), 1 a further camera
//   2 SonoveilDestroy(obj)
//   5..14 device lists (SonoveilGetAudioCaptureCount ... SonoveilGetVideoDeviceName)
//   15 SonoveilCreatePlayer(), 16 SonoveilDestroyPlayer(player)
//
// This stand-in: received videos show a generated picture (the overlay text, or the media id, and a clock)
// in a child window of the video window, repainted every 200 ms, and WM_VIDEO_RECEIVED-style message
// (the one given to RecvVideo) is posted to the video window when the first picture is shown.  Audio is
// silent.  IMediaEvent calls come from the object's own thread.  The device lists come from Sonoveil.ini in
// the DLL's folder (or the file named by the environment variable SONOVEIL_INI), read at every call:
//   [Devices] AudioCapture=name;name  AudioFormats=id:name;id:name  AudioPlayers=...  VideoCodecs=...
//             VideoDevices=...   (a missing key gives one stand-in entry; an empty value gives none)
//             VideoSizes=176x144;352x288;640x480;704x576   (the sizes every fake camera takes)
//   [Fail] AudioStartCapture=1, AudioStartPlayer=1, AudioSetParam=1, VideoStartCapture=1: that call fails
// ---------------------------------------------------------------------------------------------------------

class ISonoveilRenderer;

// The media engine's events; called on the engine's threads.
class IMediaEvent
{
public:
    virtual void OnAVCLogin(int nResult) = 0;                       // non-zero = success
    virtual void OnAVSLogin(int nResult) = 0;                       // non-zero = success
    virtual void OnVideoSendStarted(int nMediaID, int nResult) = 0; // the second value is posted
    virtual void OnSetTimer(uint16_t wDevice, uint16_t wValue) = 0; // video device event
    virtual void OnVideoSendStopped(int nMediaID, int nResult) = 0; // the second value is posted
    virtual void OnAudioSendStarted(int nResult) = 0;
    virtual void OnAudioSendStopped(int nResult) = 0;
};

// Where the engine writes the encoded media while a conference recording runs (called on its threads).
class IMediaRecordSink
{
public:
    virtual void WriteAudio(uint32_t dwFlags, const void* pData, uint16_t wLength) = 0;
    virtual void WriteVideo(uint32_t dwFlags, const void* pData, uint16_t wLength) = 0;
};

// A video record of a conference recording as this engine writes it (IMediaRecordSink::WriteVideo, flags
// SONOVEIL_RECORD_KEY, one record a picture) and its player reads it (ISonoveilPlayer::PlayVideo): which media
// id it shows, when, and the text the picture carries. Little-endian, packed.
#pragma pack(push, 1)
struct SonoveilVideoRecord
{
    uint32_t dwMagic;   // SONOVEIL_VIDEO_RECORD_MAGIC
    uint16_t wMediaID;  // the media id the picture belongs to
    uint16_t wReserved; // 0
    uint32_t dwTime;    // ms on the engine's clock when the picture was taken
    char szCaption[64]; // the picture's text (the overlay text, else the media id), NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(SonoveilVideoRecord) == 76, "a video record is 76 bytes");

enum
{
    SONOVEIL_VIDEO_RECORD_MAGIC = 0x52565653, // "SVVR"
    SONOVEIL_RECORD_KEY = 1,                  // record flags: every record of this engine stands alone
};

// Receives every decoded picture of a renderer (local recording of a video window).
class ISonoveilFrameSink
{
public:
    virtual void OnVideoFrame(void* pContext, int nWidth, int nHeight, const void* pData, int nLength) = 0;
    virtual ~ISonoveilFrameSink() {}
};

// Audio of the engine, shared by all recorders: (context, data, length) -> 0.
typedef int (*PFN_SonoveilAudioCallback)(void* pContext, const void* pData, int nLength);

// Audio parameter ids of GetParam / SetParam that the stand-in knows by meaning.
enum
{
    SONOVEIL_AUDIO_LEVEL_MIC = 101, // current level, 0..100 (always 0: audio is silent)
    SONOVEIL_AUDIO_LEVEL_SPEAKER = 102,
};

class ISonoveilAudio
{
public:
    virtual uint8_t StartCapture(uint8_t bDevice) = 0; // non-zero: capture runs
    virtual void StopCapture() = 0;
    virtual int StartPlayer(int nDevice) = 0; // non-zero on success
    virtual void StopPlayer() = 0;
    virtual int GetParam(int nID, int32_t* pnValue) = 0;
    virtual int SetParam(int nID, int32_t* pnValue) = 0; // non-zero on success
};

class ISonoveilVideo
{
public:
    // Argument order of the device settings: device index, codec, encode mode, frame rate, presets B, D, A,
    // C, maximum bit rate, width, height.  Non-zero when capture runs.
    virtual int StartCapture(int nDevice, int nCodec, int nEncodeMode, int nFrameRate, int nPresetB,
                             int nPresetD, int nPresetA, int nPresetC, int nMaxBitrate, int nWidth,
                             int nHeight) = 0;
    virtual void OnDeviceEvent(uint8_t bValue) = 0;
    virtual void ShowProperties(HWND hParent) = 0;
    virtual int GetInputCount() = 0;
    virtual int GetInputName(int nIndex, char* pszBuffer, int nSize) = 0; // > 0 when written
    virtual void SelectInput(uint8_t bInput) = 0;
    virtual int GetSizeCount() = 0;
    virtual int GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight) = 0; // >= 0 when written
    virtual void SetNetStatus(int bOn, int nA, int nB) = 0;
    virtual void Stop() = 0;
};

// The renderer of one media id: a child window of the video window.
class ISonoveilRenderer
{
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual void MoveTo(const RECT* pRect) = 0; // slot 2: in the video window's client coordinates
    virtual void Repaint() = 0;
    virtual int SaveSnapshot(const char* pszPath) = 0; // BMP file; non-zero on success
    virtual void SetOverlayText(const char* pszText, int nX, int nY, int bShow) = 0;
    virtual void SetFrameSink(ISonoveilFrameSink* pSink, void* pContext) = 0; // null, null detaches
    virtual int GetVideoFormat(BITMAPINFOHEADER* pHeader) = 0;

    // The player's names.
    void SetRect(const RECT* pRect) { MoveTo(pRect); }
    void SetCaption(const char* pszText, int nX, int nY, int bShow)
    {
        SetOverlayText(pszText, nX, nY, bShow);
    }
};

class ISonoveilMedia
{
public:
    virtual void SetEventSink(IMediaEvent* pSink) = 0; // 0: core
    virtual ISonoveilAudio* GetAudioEngine() = 0;      // 1: core, device settings (GetAudio)
    virtual ISonoveilVideo* GetVideoEngine() = 0;      // 2: core, device settings (GetVideo)
    virtual void Reserved3() = 0;                      // 3
    virtual void Reserved4() = 0;                      // 4
    virtual int ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort,
                                uint32_t dwPassword) = 0;         // 5: core
    virtual ISonoveilRenderer* QueryVideo(uint16_t wMediaID) = 0; // 6: core; video windows (GetRenderer)
    virtual void DisconnectAVServer() = 0;                        // 7: core
    virtual void SetUseTcp(uint8_t bTcp) = 0;                     // 8: core, device settings
    // 9: the local recorders of the video windows.  The engine's audio reaches them through this slot of
    // the primary object (kind 0, the one that carries audio); GetAudioEngine's part only drives devices.
    virtual void SetAudioCallback(void* pContext, PFN_SonoveilAudioCallback pfn) = 0;
    virtual void RecvAudio(uint16_t wUserID, int nStream) = 0;                        // 10: core
    virtual void StopRecvAudio(uint16_t wUserID) = 0;                                 // 11: core
    // 12: core (RecvVideo), video windows and cycling (StartRender): renders the media id into a child of
    // hVideo and posts uMsg to hVideo when pictures arrive.  Non-zero on success.
    virtual int RecvVideo(uint16_t wMediaID, int nStream, HWND hMain, HWND hVideo, UINT uMsg) = 0;
    virtual void StopRecvVideo(uint16_t wMediaID) = 0;              // 13: core; video windows (StopRender)
    virtual void SetRecorder(int bOn, IMediaRecordSink* pSink) = 0; // 14: core, recording
    virtual void SendAudio(uint8_t bOn) = 0;                        // 15: core

    // The other callers' names.
    ISonoveilAudio* GetAudio() { return GetAudioEngine(); }
    ISonoveilVideo* GetVideo() { return GetVideoEngine(); }
    ISonoveilRenderer* GetRenderer(uint16_t wMediaID) { return QueryVideo(wMediaID); }
    int StartRender(uint16_t wMediaID, int nStream, HWND hOwner, HWND hWnd, UINT uMsg)
    {
        return RecvVideo(wMediaID, nStream, hOwner, hWnd, uMsg);
    }
    void StopRender(uint16_t wMediaID) { StopRecvVideo(wMediaID); }
};

// The player's engine (recordings): renders recorded video, plays recorded audio (silently here).
class ISonoveilPlayer
{
public:
    virtual int Init(int nArg) = 0;
    virtual void Uninit() = 0;
    virtual int StartVideo(uint16_t wMediaID, HWND hPanel, HWND hVideo, UINT uMsg) = 0;
    virtual void StopVideo(uint16_t wMediaID) = 0;
    virtual ISonoveilRenderer* GetRenderer(uint16_t wMediaID) = 0;
    virtual void PlayAudio(uint32_t dwFlags, const void* pData, int nLength) = 0;
    virtual void PlayVideo(uint32_t dwFlags, const void* pData, int nLength) = 0;
};

typedef ISonoveilMedia* (*PFN_SonoveilCreate)(int nKind);
typedef void (*PFN_SonoveilDestroy)(ISonoveilMedia* pMedia);
typedef int (*PFN_SonoveilGetCount)();
typedef int (*PFN_SonoveilGetName)(int nIndex, char* pszBuffer, int nSize);
typedef int (*PFN_SonoveilGetAudioFormat)(uint8_t bIndex, int* pnFormatID, char* pszBuffer, int nSize);
typedef ISonoveilPlayer* (*PFN_SonoveilCreatePlayer)();
typedef void (*PFN_SonoveilDestroyPlayer)(ISonoveilPlayer* pPlayer);

enum
{
    SONOVEIL_ORD_CREATE = 1,
    SONOVEIL_ORD_DESTROY = 2,
    SONOVEIL_ORD_AUDIO_CAPTURE_COUNT = 5,
    SONOVEIL_ORD_AUDIO_CAPTURE_NAME = 6,
    SONOVEIL_ORD_AUDIO_FORMAT_COUNT = 7,
    SONOVEIL_ORD_AUDIO_FORMAT = 8,
    SONOVEIL_ORD_AUDIO_PLAYER_COUNT = 9,
    SONOVEIL_ORD_AUDIO_PLAYER_NAME = 10,
    SONOVEIL_ORD_VIDEO_CODEC_COUNT = 11,
    SONOVEIL_ORD_VIDEO_CODEC_NAME = 12,
    SONOVEIL_ORD_VIDEO_DEVICE_COUNT = 13,
    SONOVEIL_ORD_VIDEO_DEVICE_NAME = 14,
    SONOVEIL_ORD_CREATE_PLAYER = 15,
    SONOVEIL_ORD_DESTROY_PLAYER = 16,
};
