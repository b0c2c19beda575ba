// IDeviceStateSink: where the device start reports the own device state (the main frame).
#pragma once

#include <stdint.h>

class IDeviceStateSink
{
public:
    virtual ~IDeviceStateSink() {}
    virtual int UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bVideoIndex,
                             uint8_t bAudioCount, uint8_t bAudioIndex) = 0;
};
