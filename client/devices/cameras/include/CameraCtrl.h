// The interface through which the device dialog drives every pan/tilt/zoom camera model alike.
#pragma once

#include <windows.h>

// Slots 1 to 10, in this order. Pan, tilt and zoom start a movement that lasts until Stop; they return
// 1 when a frame went out (or nothing had to be sent) and 0 when the operation was refused.
class CCameraCtrl
{
public:
    virtual ~CCameraCtrl() {}
    virtual void SetBaudRate(int nBaudRate) = 0;
    // nPort 1-4 = COM1-COM4.
    virtual BOOL OpenPort(int nPort) = 0;
    virtual void ClosePort() = 0;
    virtual BOOL PanLeft() = 0;
    virtual BOOL PanRight() = 0;
    virtual BOOL TiltUp() = 0;
    virtual BOOL TiltDown() = 0;
    virtual BOOL ZoomWide() = 0;
    virtual BOOL ZoomTele() = 0;
    virtual void Stop() = 0;
};
