// LoadReplayEngines: the replay engines' entry points by ordinal, from the libraries beside the program.
#include "ReplayEngines.h"

#include <string.h>

#include <string>

namespace
{
HMODULE LoadBeside(const char* pszFolder, const char* pszName)
{
    // A NULL or empty folder leaves the bare name, so LoadLibraryA searches its usual places.
    std::string strPath = pszFolder != NULL ? pszFolder : "";
    // A backslash is added only when one is missing: "C:\app" and "C:\app\" both give
    // "C:\app\Sonoveil.dll".
    if (!strPath.empty() && strPath.back() != '\\' && strPath.back() != '/')
        strPath += '\\';
    strPath += pszName;
    return LoadLibraryA(strPath.c_str());
}

// A failed load gives NULL entry points instead of calling GetProcAddress on a NULL module.
template <typename T>
void Bind(HMODULE h, int nOrdinal, T* pOut)
{
    *pOut = h != NULL ? reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(nOrdinal)))) : NULL;
}
} // namespace

ReplayEngineApi LoadReplayEngines(const char* pszFolder)
{
    ReplayEngineApi api;
    // Zeroed, so every entry point not bound below reads as NULL.
    memset(&api, 0, sizeof(api));
    // The module handles are neither kept nor freed here, so the libraries stay loaded for the
    // rest of the run.
    HMODULE hSonoveil = LoadBeside(pszFolder, "Sonoveil.dll");
    Bind(hSonoveil, SONOVEIL_ORD_CREATE_PLAYER, &api.pfnSonoveilCreatePlayer);
    Bind(hSonoveil, SONOVEIL_ORD_DESTROY_PLAYER, &api.pfnSonoveilDestroyPlayer);
    HMODULE hGlasscast = LoadBeside(pszFolder, "Glasscast.dll");
    Bind(hGlasscast, GLASSCAST_ORD_CREATE_PLAYER, &api.pfnGlasscastCreatePlayer);
    Bind(hGlasscast, GLASSCAST_ORD_DESTROY_PLAYER, &api.pfnGlasscastDestroyPlayer);
    HMODULE hFlumecast = LoadBeside(pszFolder, "Flumecast.dll");
    Bind(hFlumecast, FLUMECAST_ORD_CREATE_PLAYER, &api.pfnFlumecastCreatePlayer);
    Bind(hFlumecast, FLUMECAST_ORD_DESTROY_PLAYER, &api.pfnFlumecastDestroyPlayer);
    Bind(hFlumecast, FLUMECAST_ORD_PLAYER_PLAY_DATA, &api.pfnFlumecastPlayData);
    Bind(hFlumecast, FLUMECAST_ORD_PLAYER_REFRESH, &api.pfnFlumecastRefresh);
    // A pair without both halves is no engine.
    if (!api.pfnSonoveilCreatePlayer || !api.pfnSonoveilDestroyPlayer)
        api.pfnSonoveilCreatePlayer = NULL, api.pfnSonoveilDestroyPlayer = NULL;
    if (!api.pfnGlasscastCreatePlayer || !api.pfnGlasscastDestroyPlayer)
        api.pfnGlasscastCreatePlayer = NULL, api.pfnGlasscastDestroyPlayer = NULL;
    // Flumecast counts only with create, destroy and play-data; refresh is optional. When one is
    // missing, only the create pointer is cleared.
    if (!api.pfnFlumecastCreatePlayer || !api.pfnFlumecastDestroyPlayer || !api.pfnFlumecastPlayData)
        api.pfnFlumecastCreatePlayer = NULL;
    return api;
}
