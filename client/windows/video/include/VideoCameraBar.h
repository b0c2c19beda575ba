// IVideoCameraBar: the pan/tilt/zoom button bar a video window shows over the bottom of its picture.
#pragma once

#include <windows.h>

class Vdlgbase;

// Made by the host for one window; the window owns and deletes it. Its close button sends
// WM_CLOSE_CAMERA_BAR to the window and must not touch the bar afterwards (the window deletes it then).
class IVideoCameraBar
{
public:
    virtual ~IVideoCameraBar() {}
    // Creates the bar's window as a child of the video window; FALSE when it could not be made.
    virtual BOOL CreateBar(Vdlgbase* pParent) = 0;
    // Whose camera the buttons steer.
    virtual void SetTarget(WORD wMediaID, Vdlgbase* pWnd) = 0;
    virtual HWND GetBarWindow() = 0;
};
