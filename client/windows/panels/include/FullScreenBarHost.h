// IFullScreenBarHost: what the full-screen bar asks of the main window.
#pragma once

#include <afxwin.h>

class IFullScreenBarHost
{
public:
    virtual ~IFullScreenBarHost() {}
    // The main window (minimised, closed and sized against through it).
    virtual CWnd* GetBarMainWindow() = 0;
    // Whether the own user may operate shared views (the leave button is enabled only then).
    virtual BOOL MayLeaveFullScreen() = 0;
    // The main window leaves the layout full screen.
    virtual void LeaveFullScreen() = 0;
};
