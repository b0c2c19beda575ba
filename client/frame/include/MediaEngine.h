// The media engine's create, destroy and device-count functions as the main frame reaches them.
#pragma once

#include "Sonoveil.h"

struct MediaEngineApi
{
    PFN_SonoveilCreate pfnCreate;
    PFN_SonoveilDestroy pfnDestroy;
    PFN_SonoveilGetCount pfnVideoDeviceCount;
};

// Sonoveil.dll's ordinals 1, 2 and 13 (loaded on first use; null functions when it is missing), or the
// functions a test has set.
const MediaEngineApi& GetMediaEngineApi();
// Replaces the engine's functions (tests); null goes back to the library.
void SetMediaEngineApi(const MediaEngineApi* pApi);
