// Public interface of the Flumecast stream engine: the records the media page hands it, the events it reports
// and its exports, bound by ordinal.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// ---------------------------------------------------------------------------------------------------------
// This stand-in: FlumecastConnect logs in to the media server (the screen server's messages, ScreenProtocol.h)
// on a thread of the engine and reports the states from that thread: 2 logged in, 1 no connection. A dropped
// connection reports 3, then 5, and is tried again a few times: 4 when it is back (a running share and a
// subscription are announced again), 6 when it is not. FlumecastOpenFile opens the UTF-16 path (0 when the
// file cannot be read or a WAV header is broken), takes a WAV file's length from its header and any other
// file's from [Media] Seconds of Flumecast.ini beside the DLL, and plays it on a thread of its own: pictures
// of the file's name and position, drawn into a window at the play control's rectangle, sent to the
// subscribers through the media server and written to the record sink. At the end of the file it posts the
// notification message with wParam 1. FlumecastSubscribe plus FlumecastStartOutput draw the received
// pictures into the output window and post WM_STREAM_PICTURE (0x6000) at the first. Messages from the
// server that do not have the length their header gives are dropped. Every call goes into the engine's
// journal and into "log\Flumecast.log" beside the DLL when that folder exists (keys and passwords into
// neither).
// ---------------------------------------------------------------------------------------------------------

// Posted to the notification window: wParam 1 = the end of the file was reached.
const UINT WM_STREAM_NOTIFY = 2030;
// Posted to the output window when a received picture shows (wParam STREAM_PICTURE_SHOWN).
const UINT WM_STREAM_PICTURE = 27782;
const WPARAM STREAM_PICTURE_SHOWN = 0x6000;
const WPARAM STREAM_NOTIFY_END_OF_FILE = 1;

// Connection states reported to IMediaServerEvent.
enum MediaServerState
{
    MEDIA_LOGIN_FAILED = 1,
    MEDIA_LOGIN_OK = 2,
    MEDIA_DISCONNECTED = 3,
    MEDIA_RECONNECTED = 4,
    MEDIA_RECONNECTING = 5,
    MEDIA_RECONNECT_FAILED = 6,
};

// Play states and the commands of FlumecastControl.
enum FlumecastPlayState
{
    FLUMECAST_PLAY = 0,
    FLUMECAST_PAUSE = 1,
    FLUMECAST_STOP = 2,
};
enum FlumecastCommand
{
    FLUMECAST_APPLY_STATE = 0,
    FLUMECAST_APPLY_RECT = 2,
    FLUMECAST_SEEK = 3,
    FLUMECAST_QUERY = 4,
};

#pragma pack(push, 1)
// The play control: window handles are kept as 32-bit values (HandleToULong / ULongToHandle).
struct FlumecastPlayControl
{
    uint32_t hOutput;        // 0: the window the picture is drawn in
    RECT rcPicture;          // 4: the picture's rectangle in that window
    uint32_t hNotify;        // 20: the window told about the end of the file
    uint32_t uNotifyMsg;     // 24: the message it is told with
    uint32_t dwReserved28;   // 28
    double dLength;          // 32: seconds, filled in by the engine
    uint8_t reserved40[76];  // 40
    int32_t nPlayState;      // 116: FlumecastPlayState
    double dPosition;        // 120: seconds: read for a seek, filled in on a query
    uint8_t reserved128[8];  // 128
};

// The record of a file to open; every byte not named is 0.
struct FlumecastOpenParams
{
    uint8_t reserved0[54];
    uint16_t wQuality;          // 54
    uint16_t wQualityAgain;     // 56
    uint16_t wReserved58;       // 58
    uint32_t dwBitrate;         // 60: bits per second
    uint8_t reserved64[8];      // 64
    uint32_t dwOne;             // 72: 1
    WCHAR szPath[256];          // 76: UTF-16, NUL-terminated
    uint32_t dwReserved588;     // 588: 0
    uint32_t dwReserved592;     // 592: 0
    uint32_t dwReserved596;     // 596
    FlumecastPlayControl control; // 600
};
#pragma pack(pop)

static_assert(sizeof(FlumecastPlayControl) == 136, "play control size");
static_assert(offsetof(FlumecastPlayControl, rcPicture) == 4, "picture rectangle");
static_assert(offsetof(FlumecastPlayControl, hNotify) == 20, "notification window");
static_assert(offsetof(FlumecastPlayControl, uNotifyMsg) == 24, "notification message");
static_assert(offsetof(FlumecastPlayControl, dLength) == 32, "length");
static_assert(offsetof(FlumecastPlayControl, nPlayState) == 116, "play state");
static_assert(offsetof(FlumecastPlayControl, dPosition) == 120, "position");
static_assert(sizeof(FlumecastOpenParams) == 736, "open record size");
static_assert(offsetof(FlumecastOpenParams, wQuality) == 54, "quality");
static_assert(offsetof(FlumecastOpenParams, wQualityAgain) == 56, "quality again");
static_assert(offsetof(FlumecastOpenParams, dwBitrate) == 60, "bit rate");
static_assert(offsetof(FlumecastOpenParams, dwOne) == 72, "one");
static_assert(offsetof(FlumecastOpenParams, szPath) == 76, "path");
static_assert(offsetof(FlumecastOpenParams, dwReserved588) == 588, "588");
static_assert(offsetof(FlumecastOpenParams, dwReserved592) == 592, "592");
static_assert(offsetof(FlumecastOpenParams, control) == 600, "play control");

// The longest path the open record holds (characters, without the NUL).
const int FLUMECAST_MAX_PATH = 255;

// Connection states of the media server; called on the engine's thread.
class IMediaServerEvent
{
public:
    virtual void OnMediaServerState(int nState) = 0;
};

// Where the engine writes the shared media while a conference recording runs (called on its thread).
class IStreamRecordSink
{
public:
    virtual void WriteMedia(uint32_t dwFlags, const void* pData, uint32_t dwLength) = 0;
};

typedef void* FLUMECAST_HANDLE;

enum FlumecastOrdinal
{
    FLUMECAST_ORD_CREATE = 1,
    FLUMECAST_ORD_DESTROY = 2,
    FLUMECAST_ORD_CONNECT = 3,
    FLUMECAST_ORD_DISCONNECT = 4,
    FLUMECAST_ORD_SUBSCRIBE = 5,
    FLUMECAST_ORD_OPEN_FILE = 6,
    FLUMECAST_ORD_CLOSE_FILE = 7,
    FLUMECAST_ORD_CONTROL = 8,
    FLUMECAST_ORD_START_OUTPUT = 9,
    FLUMECAST_ORD_STOP_OUTPUT = 10,
    FLUMECAST_ORD_UPDATE_OUTPUT = 11,
    FLUMECAST_ORD_SET_RECORD_SINK = 12,
    FLUMECAST_ORD_CREATE_PLAYER = 13,
    FLUMECAST_ORD_DESTROY_PLAYER = 14,
    FLUMECAST_ORD_PLAYER_PLAY_DATA = 15,
    FLUMECAST_ORD_PLAYER_REFRESH = 16,
    FLUMECAST_ORD_SET_QUALITY = 17,
    FLUMECAST_ORD_RESIZE = 18,
    FLUMECAST_ORD_GET_JOURNAL = 20,
    FLUMECAST_ORD_GET_PLAYER_JOURNAL = 21, // (player handle, buffer, capacity): the player's journal
};

typedef FLUMECAST_HANDLE (*PFN_FlumecastCreate)(IMediaServerEvent* pSink);
typedef int (*PFN_FlumecastDestroy)(FLUMECAST_HANDLE* phEngine);
typedef int (*PFN_FlumecastConnect)(FLUMECAST_HANDLE h, const char* pszServer, uint16_t wPort, uint16_t wUserID,
                                    uint32_t dwPassword);
typedef int (*PFN_FlumecastDisconnect)(FLUMECAST_HANDLE h);
typedef int (*PFN_FlumecastSubscribe)(FLUMECAST_HANDLE h, int nOn, uint16_t wUserID, uint32_t dwKey);
typedef int (*PFN_FlumecastOpenFile)(FLUMECAST_HANDLE h, FlumecastOpenParams* pParams);
typedef int (*PFN_FlumecastCloseFile)(FLUMECAST_HANDLE h);
typedef int (*PFN_FlumecastControl)(FLUMECAST_HANDLE h, FlumecastPlayControl* pControl, int nCommand);
typedef int (*PFN_FlumecastStartOutput)(FLUMECAST_HANDLE h, HWND hWnd, int nAudioDevice);
typedef int (*PFN_FlumecastStopOutput)(FLUMECAST_HANDLE h);
typedef int (*PFN_FlumecastUpdateOutput)(FLUMECAST_HANDLE h);
typedef int (*PFN_FlumecastSetRecordSink)(FLUMECAST_HANDLE h, int nOn, IStreamRecordSink* pSink);
typedef int (*PFN_FlumecastSetQuality)(FLUMECAST_HANDLE h, uint32_t dwBitrate, uint32_t dwQuality);
typedef int (*PFN_FlumecastResize)(FLUMECAST_HANDLE h);
// The journal's lines ("Name args\n") into the buffer, cut to capacity - 1; returns the whole length.
typedef int (*PFN_FlumecastGetJournal)(FLUMECAST_HANDLE h, char* pszBuffer, int nCapacity);

// The player's side (recordings): draws recorded media into an output window and posts WM_STREAM_PICTURE
// with STREAM_PICTURE_SHOWN there at the first picture. Refresh with a NULL handle does nothing.
typedef FLUMECAST_HANDLE(WINAPI* PFN_FlumecastCreatePlayer)(HWND hOutput, int nReserved);
typedef int(WINAPI* PFN_FlumecastDestroyPlayer)(FLUMECAST_HANDLE* phPlayer);
typedef int(WINAPI* PFN_FlumecastPlayData)(FLUMECAST_HANDLE h, uint32_t dwFlags, const void* pData, uint32_t dwLength);
typedef int(WINAPI* PFN_FlumecastRefresh)(FLUMECAST_HANDLE h);
