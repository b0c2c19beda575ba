// The stream engine's functions as the media page reaches them: Flumecast.dll by ordinal, or a test's
// replacements.
#pragma once

#include "Flumecast.h"

struct FlumecastApi
{
    PFN_FlumecastCreate pfnCreate;
    PFN_FlumecastDestroy pfnDestroy;
    PFN_FlumecastConnect pfnConnect;
    PFN_FlumecastDisconnect pfnDisconnect;
    PFN_FlumecastSubscribe pfnSubscribe;
    PFN_FlumecastOpenFile pfnOpenFile;
    PFN_FlumecastCloseFile pfnCloseFile;
    PFN_FlumecastControl pfnControl;
    PFN_FlumecastStartOutput pfnStartOutput;
    PFN_FlumecastStopOutput pfnStopOutput;
    PFN_FlumecastUpdateOutput pfnUpdateOutput;
    PFN_FlumecastSetRecordSink pfnSetRecordSink;
    PFN_FlumecastSetQuality pfnSetQuality;
    PFN_FlumecastResize pfnResize;
};

// Flumecast.dll's functions (loaded on first use; all null when the DLL or one ordinal is missing), or what
// a test has set.
const FlumecastApi& GetFlumecastApi();
// Replaces the engine's functions (tests); null goes back to the DLL.
void SetFlumecastApi(const FlumecastApi* pApi);
