// IDeviceApplyHost: what applying changed device settings needs from the session and the main frame.
#pragma once

#include <stdint.h>

class IDeviceApplyHost
{
public:
    virtual ~IDeviceApplyHost() {}
    // The session's transport setting, which the media objects follow.
    virtual uint8_t GetSessionUseTcp() = 0;
    virtual void SetSessionUseTcp(uint8_t bTcp) = 0;
    // The own camera on media object nPos no longer runs: the main frame takes it out of the display.
    virtual void OnVideoFailed(int nPos) = 0;
    // Every own camera stopped after an apply: the user is told once.
    virtual void OnAllVideoFailed() = 0;
};
