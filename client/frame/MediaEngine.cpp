// The media engine's functions: Sonoveil.dll by ordinal, or a test's replacements.
#include "MediaEngine.h"

#include <windows.h>

#include "SonoveilDeviceLists.h"

namespace
{
// When the DLL is missing, all three function pointers stay null and callers must check each one.
// The device-list object is still built, with the null handle.
MediaEngineApi LoadLibraryApi()
{
    HMODULE h = LoadLibraryA("Sonoveil.dll");
    // Kept for the process, as the library is.
    static CSonoveilDeviceLists s_lists(h);
    MediaEngineApi api = {NULL, NULL, NULL, &s_lists};
    if (h == NULL)
        return api;
    // A missing ordinal makes GetProcAddress return null, so a pointer can be null even with the
    // library loaded.
    api.pfnCreate = reinterpret_cast<PFN_SonoveilCreate>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(SONOVEIL_ORD_CREATE))));
    api.pfnDestroy = reinterpret_cast<PFN_SonoveilDestroy>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(SONOVEIL_ORD_DESTROY))));
    api.pfnVideoDeviceCount = reinterpret_cast<PFN_SonoveilGetCount>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(SONOVEIL_ORD_VIDEO_DEVICE_COUNT))));
    return api;
}

bool g_bOverride = false;
MediaEngineApi g_override = {NULL, NULL, NULL, NULL};
} // namespace

const MediaEngineApi& GetMediaEngineApi()
{
    // A set override always wins. The library is loaded only on the first call made without one,
    // and that result is kept.
    if (g_bOverride)
        return g_override;
    static const MediaEngineApi s_api = LoadLibraryApi();
    return s_api;
}

void SetMediaEngineApi(const MediaEngineApi* pApi)
{
    // Passing null returns to the library's functions. A non-null table is copied, so the caller's
    // struct need not outlive the call.
    g_bOverride = pApi != NULL;
    if (pApi != NULL)
        g_override = *pApi;
}
