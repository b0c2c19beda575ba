// Window messages of the player's windows.
#pragma once

#include <windows.h>

#define WM_PLAYER_END 2025          // the reader reached the end; wParam: the open it belongs to
#define WM_PLAYER_HOOK_MOUSE 1124   // a mouse event of the desktop hook
#define WM_PLAYER_HOOK_KEY 1125     // a key of the desktop hook: wParam 2, lParam the virtual key
#define WM_PLAYER_POSITION 1126     // to the control bar: wParam the position in ms
#define WM_PLAYER_PAUSE_SCREEN 1127 // to the control bar: pause and recreate the screen engine
#define WM_PLAYER_1128 1128         // to the control bar: answered with 0
#define WM_PLAYER_OPEN_FAILED (WM_APP + 0x139) // posted by OpenFile: tell the user the file did not open
#define WM_PLAYER_TOGGLE_FULLSCREEN (WM_APP + 0x13A) // from the replay panel: a double click on the picture
#define WM_VIDEO_RECEIVED 0x9D00 // from the media engine to a video window: pictures arrived

#define PLAYER_TIMER_POSITION 201
#define PLAYER_BAR_TIMER_SLIDER 1000
#define REPLAY_TIMER_DRAIN 120
#define FSBAR_TIMER_SLIDE_OUT 100
#define FSBAR_TIMER_WATCH 101
