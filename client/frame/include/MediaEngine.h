// The media engine's create, destroy and device-count functions and its device lists as the main frame
// reaches them.
#pragma once

#include "Sonoveil.h"

class IMediaDeviceLists;

struct MediaEngineApi
{
    PFN_SonoveilCreate pfnCreate;
    PFN_SonoveilDestroy pfnDestroy;
    PFN_SonoveilGetCount pfnVideoDeviceCount;
    IMediaDeviceLists* pDeviceLists; // the device and format lists the device panel reads
};

// Sonoveil.dll's ordinals 1, 2 and 13 and its lists (ordinals 5 to 14) (loaded on first use; null functions
// and empty lists when it is missing), or what a test has set.
const MediaEngineApi& GetMediaEngineApi();
// Replaces the engine's functions (tests); null goes back to the library.
void SetMediaEngineApi(const MediaEngineApi* pApi);
