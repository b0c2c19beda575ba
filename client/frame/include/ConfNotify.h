// The main window's own messages: the deferred notification WM_CONF_NOTIFY with its codes, and the
// messages other windows and the hook library send to the main window.
#pragma once

#include <windows.h>
// The whiteboard window's messages to the main window (WM_WB_MAIN_NOTOPMOST 10022, WM_WB_MAIN_TOPMOST 10023,
// WM_WB_TOGGLE_VIEW 10025) come with the whiteboard library's header.
#include "IWBFrame.h"

// wParam: a CN_* code; lParam: one integer (never a pointer).
#define WM_CONF_NOTIFY (WM_USER + 256)
#define WM_CONF_RESERVED (WM_USER + 257)   // 1281: answered with 0
#define WM_RECORD_SIZE_LIMIT 2029
#define WM_SHOW_DOCUMENTS 8794
#define WM_HOOK_KEY 10842
#define WM_TRAY_NOTIFY 10843
#define WM_VIDEO_FULLSCREEN 37897
#define WM_HOOK_MOUSE 39962

enum ConfNotifyCode
{
    CN_AVC_LOGIN = 0x3003,
    CN_AVS_LOGIN = 0x3004,
    CN_SEND_AUDIO_STARTED = 0x300F,
    CN_SEND_VIDEO_STARTED = 0x3010,
    CN_SEND_AUDIO_STOPPED = 0x3012,
    CN_SEND_VIDEO_STOPPED = 0x3013,
    CN_DOCLIST_ERROR = 0x3020,
    CN_DOCDB_STATE = 0x3021,
    CN_SCREEN_LOGIN = 0x3030,
    CN_SCREEN_NOTICE = 0x3031,
    CN_SCREEN_RECEIVE = 0x3032,
    CN_SCREEN_SEND = 0x3033,
    CN_MEDIA_SERVER_STATE = 0x3040, // lParam: the media server state 1-6
    CN_SYNC_SHARE_AREA = 0x3050,
    CN_USER_LOGIN_POPUP = 0x3051,
    CN_VOTE_FINISHED = 0x3060,   // every expected ballot came: the prompt, then the result
    CN_VOTE_BAD_START = 0x3061,  // a malformed vote definition
    CN_VOTE_BAD_RESULT = 0x3062, // a malformed vote result
};
