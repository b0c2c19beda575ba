// ReplayEngineApi: the entry points of the three replay engines, loaded from the program's folder.
#pragma once

#include <windows.h>

#include "Flumecast.h"
#include "Glasscast.h"
#include "Sonoveil.h"

// A NULL entry point makes its engine absent: its records are dropped and every call on it is skipped.
struct ReplayEngineApi
{
    PFN_SonoveilCreatePlayer pfnSonoveilCreatePlayer;
    PFN_SonoveilDestroyPlayer pfnSonoveilDestroyPlayer;
    PFN_GlasscastCreatePlayer pfnGlasscastCreatePlayer;
    PFN_GlasscastDestroyPlayer pfnGlasscastDestroyPlayer;
    PFN_FlumecastCreatePlayer pfnFlumecastCreatePlayer;
    PFN_FlumecastDestroyPlayer pfnFlumecastDestroyPlayer;
    PFN_FlumecastPlayData pfnFlumecastPlayData;
    PFN_FlumecastRefresh pfnFlumecastRefresh;
};

// Loads Sonoveil.dll, Glasscast.dll and Flumecast.dll from the folder (once; the libraries stay loaded) and
// fills the entry points each one has.
ReplayEngineApi LoadReplayEngines(const char* pszFolder);
