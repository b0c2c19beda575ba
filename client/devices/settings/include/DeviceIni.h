// Loading and saving the device settings record in the client INI (sections AudioConfig, VideoParam and
// VideoConfig-<n>), with the defaults and bounds of each key.
#pragma once

#include <stdint.h>

#include "DeviceParam.h"

// What the media engine reports, against which the stored indexes are checked.
struct DeviceEngineCounts
{
    int nAudioCapture;
    int nAudioPlayer;
    int nVideoDevice;
};

// Settings read with the record that it does not hold.
struct DeviceIniExtras
{
    int nFECLevel; // AudioConfig FECLevel: loss protection when HighLost is on (never written)
    int nLevelNum; // VideoParam LevelNum: bitrate levels to list, 1..20 (never written)
};

// Fills *pParam (cleared first) from the client INI: missing keys take their defaults, an audio index at or
// beyond the engine's count reads as 0, VideoCount is raised to the engine's video device count and kept at
// most 32, and the presets of each device come from its level and codec (level group 1).  UseTCP is the
// session's value.
void LoadIniSettings(const char* pszClientIni, const DeviceEngineCounts& counts, uint8_t bUseTcp,
                     DeviceParam* pParam, DeviceIniExtras* pExtras);

// Writes the record: AudioConfig, VideoParam and one VideoConfig-<n> section per device 1..VideoCount (at
// most 32), each value as a signed decimal number.  FALSE when a write failed.
bool SaveIniSettings(const char* pszClientIni, const DeviceParam& param);
