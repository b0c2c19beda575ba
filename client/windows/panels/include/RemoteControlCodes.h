// The remote-assistance viewer's own notifications: WM_CONF_NOTIFY (the main window's message of that name,
// the same value) posted to the viewer, with these codes in wParam.
#pragma once

#include <windows.h>

#define WM_CONF_NOTIFY (WM_USER + 256)

enum RemoteControlCode
{
    // The screen object's events: 0x3030 plus the event's place (login, notice, receive, send).
    RC_SCREEN_LOGIN = 0x3030,
    RC_SCREEN_NOTICE = 0x3031,
    RC_SCREEN_RECEIVE = 0x3032,
    RC_SCREEN_SEND = 0x3033,
    // lParam: a request block the handler frees (CDlgRemoteControl::RequestBlock).
    CN_CONTROL_REQUEST = 0x3103,
    // lParam: the colour depth the control bar asks for (1 true colour, 0 256 colours).
    CN_CONTROL_VALUE = 0x3104,
};
