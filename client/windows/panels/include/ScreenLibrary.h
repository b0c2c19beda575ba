// The screen library's create and destroy functions as the share area and the remote-assistance viewer reach
// them: Glasscast.dll by ordinal, or a test's replacements.
#pragma once

#include "Glasscast.h"

struct ScreenLibraryApi
{
    PFN_GlasscastCreateScreen pfnCreate;
    PFN_GlasscastDestroyScreen pfnDestroy;
    PFN_GlasscastCreateRecorder pfnCreateRecorder;   // the conference recording's screen recorder (may be null)
    PFN_GlasscastReleaseRecorder pfnReleaseRecorder;
};

// Glasscast.dll's ordinals 1 to 4 (loaded on first use; null functions when it is missing), or what a test
// has set.
const ScreenLibraryApi& GetScreenLibraryApi();
// Replaces the library's functions (tests); null goes back to the library.
void SetScreenLibraryApi(const ScreenLibraryApi* pApi);
// A new screen object, or null.
IGlasscastScreen* CreateScreenObject();
// Frees an object made by CreateScreenObject (null does nothing).
void DestroyScreenObject(IGlasscastScreen* pScreen);
// A new screen recorder, or null (no library, or it made none).
IGlasscastRecorder* CreateScreenRecorder();
// Frees a recorder made by CreateScreenRecorder (null does nothing).
void ReleaseScreenRecorder(IGlasscastRecorder* pRecorder);
