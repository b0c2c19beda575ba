// The screen library's functions: Glasscast.dll by ordinal, or a test's replacements.
#include "ScreenLibrary.h"

namespace
{
ScreenLibraryApi LoadLibraryApi()
{
    // Any pointer left NULL makes the matching wrapper below do nothing.
    ScreenLibraryApi api = {NULL, NULL, NULL, NULL};
    // Kept for the process, as the library is.
    HMODULE h = LoadLibraryA("Glasscast.dll");
    if (h == NULL)
        return api;
    api.pfnCreate = reinterpret_cast<PFN_GlasscastCreateScreen>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(GLASSCAST_ORD_CREATE_SCREEN))));
    api.pfnDestroy = reinterpret_cast<PFN_GlasscastDestroyScreen>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(GLASSCAST_ORD_DESTROY_SCREEN))));
    // Create is only offered when its destroy is there as well, so a screen object made here can
    // always be destroyed.
    if (api.pfnCreate == NULL || api.pfnDestroy == NULL)
        api.pfnCreate = NULL;
    api.pfnCreateRecorder = reinterpret_cast<PFN_GlasscastCreateRecorder>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(GLASSCAST_ORD_CREATE_RECORDER))));
    api.pfnReleaseRecorder = reinterpret_cast<PFN_GlasscastReleaseRecorder>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(GLASSCAST_ORD_RELEASE_RECORDER))));
    // The recorder pair follows the same rule: no create without its release.
    if (api.pfnCreateRecorder == NULL || api.pfnReleaseRecorder == NULL)
        api.pfnCreateRecorder = NULL;
    return api;
}

bool g_bOverride = false;
ScreenLibraryApi g_override = {NULL, NULL, NULL, NULL};
} // namespace

const ScreenLibraryApi& GetScreenLibraryApi()
{
    // The override is checked on every call, so setting or clearing it takes effect at once.
    if (g_bOverride)
        return g_override;
    // The DLL is loaded on the first call that finds no override; later calls reuse this copy.
    static const ScreenLibraryApi s_api = LoadLibraryApi();
    return s_api;
}

void SetScreenLibraryApi(const ScreenLibraryApi* pApi)
{
    // Passing NULL clears the override and brings back the loaded library; a non-NULL table is
    // copied in, so the caller's struct need not outlive the call.
    g_bOverride = pApi != NULL;
    if (pApi != NULL)
        g_override = *pApi;
}

IGlasscastScreen* CreateScreenObject()
{
    const ScreenLibraryApi& api = GetScreenLibraryApi();
    return api.pfnCreate != NULL ? api.pfnCreate() : NULL;
}

void DestroyScreenObject(IGlasscastScreen* pScreen)
{
    const ScreenLibraryApi& api = GetScreenLibraryApi();
    if (pScreen != NULL && api.pfnDestroy != NULL)
        api.pfnDestroy(pScreen);
}

IGlasscastRecorder* CreateScreenRecorder()
{
    const ScreenLibraryApi& api = GetScreenLibraryApi();
    return api.pfnCreateRecorder != NULL ? api.pfnCreateRecorder() : NULL;
}

void ReleaseScreenRecorder(IGlasscastRecorder* pRecorder)
{
    const ScreenLibraryApi& api = GetScreenLibraryApi();
    if (pRecorder != NULL && api.pfnReleaseRecorder != NULL)
        api.pfnReleaseRecorder(pRecorder);
}
