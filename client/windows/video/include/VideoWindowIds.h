// Messages, command ids and the template id of the video window.
#pragma once

#include <windows.h>

// Template of the video window (a child dialog without controls).
#define IDD_VIDEO_WINDOW 109

// Sent by the media engine to a video window when pictures arrive (no parameters used).
#ifndef WM_VIDEO_RECEIVED
#define WM_VIDEO_RECEIVED 0x9D00
#endif
// Sent by the camera bar to its video window, which then deletes the bar.
#ifndef WM_CLOSE_CAMERA_BAR
#define WM_CLOSE_CAMERA_BAR (WM_USER + 200)
#endif

// Stream handle the video cycling hands to the windows it switches.
enum
{
    VIDEO_CYCLE_STREAM = 888888,
};

// The window's fit modes.
enum
{
    VIDEO_FIT_FILL = 1,
    VIDEO_FIT_4_3 = 2,
    VIDEO_FIT_16_9 = 3,
};

// Commands of the video window's context menu. The window handles all of them itself; the four layout
// commands it hands to its host explicitly (the same ids mean other things elsewhere).
enum
{
    ID_VIDEO_REMOTESET = 32805,
    ID_VIDEO_DISPLAYNAME = 32807,
    ID_VIDEO_CAMERACTRL = 32832,
    ID_VIDEO_CLOSE = 32841,
    ID_VIDEO_LOCALRECORD = 32849,
    ID_VIDEO_CYCLE = 32874,
    ID_VIDEO_FIT_4_3 = 32876,
    ID_VIDEO_FIT_16_9 = 32877,
    ID_VIDEO_FIT_FILL = 32878,
    ID_VIDEO_SNAPSHOT = 32889,
    ID_VIDEO_WINMODE_TRAIN = 32907,
    ID_VIDEO_WINMODE_NORMAL = 32926,
    ID_VIDEO_WINMODE_VIDEO = 32927,
    ID_VIDEO_WINMODE_DATA = 33000,
};

// Timer of the red recording mark.
enum
{
    VIDEO_TIMER_RECMARK = 100,
};
