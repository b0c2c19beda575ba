// The device settings record (DeviceParam, 719 bytes, with one VideoConfig of 22 bytes per video device) and
// the table of capture sizes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)

// Settings of one video device.  The preset values come from the level sections of the client INI.
struct VideoConfig
{
    uint8_t Input;        // input index of the device (255 = none)
    uint8_t Size;         // row of VideoSizeTable
    uint8_t Codec;        // index into the engine's codec list; 0-4 name the level presets
    uint8_t EncodeMode;   // 0 MPEG4, 1 H264
    uint8_t FrameRate;    // frames per second
    uint8_t KeyInterval;  // key-frame interval
    uint8_t LevelSelect;  // 1-based bitrate level
    uint16_t PresetD;     // fourth preset value
    uint8_t PresetB;      // second preset value
    uint16_t PresetC;     // third preset value
    uint8_t PresetA;      // first preset value
    uint16_t MaxBitrate;  // index into the maximum-bitrate list; 0 = unlimited
    int8_t CommPort;      // camera serial port: 0 none, 1-4 = COM1-COM4, -1 never set
    int8_t CameraType;    // camera model + 1: 0 none, -1 never set
    uint8_t NetStatus;    // network-loss setting 0-3
    uint16_t CommAddr;    // camera bus address 0-15
    uint16_t CameBtl;     // camera baud rate
};

enum
{
    DEVICE_MAX_VIDEO = 32, // video devices a record describes
};

// The settings of the own audio and video devices: kept in the client INI and sent to other users as is.
struct DeviceParam
{
    uint8_t Capture;    // audio capture device index
    uint8_t Player;     // audio player device index
    uint8_t Formate;    // chosen entry of the audio format list
    uint8_t FormateID;  // the engine's format id of that entry
    uint8_t AutoVol;
    uint8_t VAD;
    uint8_t HighLost;
    uint8_t AEC;
    uint8_t ANS;
    uint8_t AGC;
    uint8_t LocalPlay;
    uint8_t VideoCount; // video devices described, 0-32
    uint8_t FirstSel;
    uint8_t VideoSel;   // video device the settings page shows
    uint8_t UseTCP;
    VideoConfig Video[DEVICE_MAX_VIDEO];
};

#pragma pack(pop)

static_assert(sizeof(VideoConfig) == 22, "VideoConfig is 22 bytes");
static_assert(offsetof(VideoConfig, Input) == 0 && offsetof(VideoConfig, Size) == 1 &&
                  offsetof(VideoConfig, Codec) == 2 && offsetof(VideoConfig, EncodeMode) == 3 &&
                  offsetof(VideoConfig, FrameRate) == 4 && offsetof(VideoConfig, KeyInterval) == 5 &&
                  offsetof(VideoConfig, LevelSelect) == 6 && offsetof(VideoConfig, PresetD) == 7 &&
                  offsetof(VideoConfig, PresetB) == 9 && offsetof(VideoConfig, PresetC) == 10 &&
                  offsetof(VideoConfig, PresetA) == 12 && offsetof(VideoConfig, MaxBitrate) == 13 &&
                  offsetof(VideoConfig, CommPort) == 15 && offsetof(VideoConfig, CameraType) == 16 &&
                  offsetof(VideoConfig, NetStatus) == 17 && offsetof(VideoConfig, CommAddr) == 18 &&
                  offsetof(VideoConfig, CameBtl) == 20,
              "VideoConfig offsets");
static_assert(sizeof(DeviceParam) == 719, "DeviceParam is 719 bytes");
static_assert(offsetof(DeviceParam, Capture) == 0 && offsetof(DeviceParam, Player) == 1 &&
                  offsetof(DeviceParam, Formate) == 2 && offsetof(DeviceParam, FormateID) == 3 &&
                  offsetof(DeviceParam, AutoVol) == 4 && offsetof(DeviceParam, VAD) == 5 &&
                  offsetof(DeviceParam, HighLost) == 6 && offsetof(DeviceParam, AEC) == 7 &&
                  offsetof(DeviceParam, ANS) == 8 && offsetof(DeviceParam, AGC) == 9 &&
                  offsetof(DeviceParam, LocalPlay) == 10 && offsetof(DeviceParam, VideoCount) == 11 &&
                  offsetof(DeviceParam, FirstSel) == 12 && offsetof(DeviceParam, VideoSel) == 13 &&
                  offsetof(DeviceParam, UseTCP) == 14 && offsetof(DeviceParam, Video) == 15,
              "DeviceParam offsets");

// One row of the size table.
struct VideoSize
{
    int nWidth;
    int nHeight;
};

enum
{
    VIDEO_SIZE_COUNT = 9,
    VIDEO_SIZE_FALLBACK = 2, // 352 x 288, used for a row beyond the table
};

extern const VideoSize VideoSizeTable[VIDEO_SIZE_COUNT];

// The size of row nRow; 352 x 288 for a row beyond the table.
VideoSize GetVideoSize(int nRow);

// The row whose text "%d X %d" equals pszText; 0 when none does (or for a null text).
int SizeTextToIndex(const char* pszText);

// Brings a record from outside (the INI, another user) within its bounds before it is used or saved:
// VideoCount at most 32, VideoSel below 32.  TRUE when something had to change.
bool ClampDeviceParam(DeviceParam* pParam);
