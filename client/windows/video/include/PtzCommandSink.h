// IPtzCommandSink: where the camera bar's commands go (the own camera, or another user's through DM_PTZ).
#pragma once

#include <windows.h>

class IPtzCommandSink
{
public:
    virtual ~IPtzCommandSink() {}
    // nCommand: 0 stop, 1 pan left, 2 pan right, 3 tilt up, 4 tilt down, 5 and 6 zoom.
    virtual void SendPtzCommand(WORD wMediaID, int nCommand) = 0;
};
