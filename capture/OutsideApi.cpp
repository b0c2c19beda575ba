// The outside libraries of the capture pipeline, loaded by full path from the library's own directory.
#include "lensgrab/OutsideApi.h"

#include <string.h>

#include "lensgrab/CaptureTick.h"

namespace lensgrab
{

namespace
{
// s_loaded is filled once by Outside(), while s_replaced is returned instead whenever
// SetOutsideApi was last given a non-null table.
OutsideApi s_loaded;
OutsideApi s_replaced;
volatile LONG s_lLoaded = 0;
bool s_bReplaced = false;
// Created on first use through a function-local static, so the lock exists before any Outside()
// call, whatever the static initialisation order.
CRITICAL_SECTION* LoadLock()
{
    static CRITICAL_SECTION cs;
    static bool bInit = (InitializeCriticalSection(&cs), true);
    (void)bInit;
    return &cs;
}

// Finds this library from an address inside it, without changing its reference count, and swaps
// its file name for pszName. Returns NULL if either lookup fails or if the result would not fit.
HMODULE LoadBeside(const char* pszName)
{
    HMODULE hSelf = NULL;
    char szPath[MAX_PATH];
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&LoadBeside), &hSelf) ||
        !GetModuleFileNameA(hSelf, szPath, sizeof(szPath)))
        return NULL;
    char* pSlash = strrchr(szPath, '\\');
    // Counts the directory including the slash, plus the name; >= leaves one byte for the
    // terminating NUL.
    if (!pSlash || (size_t)(pSlash + 1 - szPath) + strlen(pszName) >= sizeof(szPath))
        return NULL;
    strcpy(pSlash + 1, pszName);
    return LoadLibraryA(szPath);
}

// A missing module or ordinal leaves the pointer NULL, so every caller tests each pointer before
// use.
template <class T> void Resolve(HMODULE h, int nOrdinal, T& pfn)
{
    pfn = h ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCEA(nOrdinal)))) : NULL;
}

DWORD SystemTick()
{
    return GetTickCount();
}
CaptureTickFn s_pfnTick = SystemTick;
} // namespace

const OutsideApi& Outside()
{
    if (s_bReplaced)
        return s_replaced;
    // The flag is checked without the lock, then again under it. It is set only after every
    // pointer is stored, and it is set even when the libraries are missing, so loading is never
    // retried. The modules are never freed.
    if (!s_lLoaded)
    {
        EnterCriticalSection(LoadLock());
        if (!s_lLoaded)
        {
            HMODULE hCodec = LoadBeside("Squeezel.dll");
            HMODULE hConverter = LoadBeside("Chromashift.dll");
            HMODULE hRenderer = LoadBeside("Paintwell.dll");
            Resolve(hCodec, 1, s_loaded.pfnGetVersion);
            Resolve(hCodec, 2, s_loaded.pfnSetOption);
            Resolve(hCodec, 3, s_loaded.pfnGetCodecInfo);
            Resolve(hCodec, 5, s_loaded.pfnOpenEncoder);
            Resolve(hCodec, 7, s_loaded.pfnEncodeFrame);
            Resolve(hCodec, 8, s_loaded.pfnCloseEncoder);
            Resolve(hConverter, 1, s_loaded.pfnCreateConverter);
            Resolve(hRenderer, 35, s_loaded.pfnPreparePreview);
            Resolve(hRenderer, 34, s_loaded.pfnDrawPreview);
            InterlockedExchange(&s_lLoaded, 1);
        }
        LeaveCriticalSection(LoadLock());
    }
    return s_loaded;
}

// Passing NULL reverts to the loaded table; passing a non-null table copies it.
void SetOutsideApi(const OutsideApi* pApi)
{
    if (pApi)
        s_replaced = *pApi;
    s_bReplaced = pApi != NULL;
}

DWORD CaptureGetTickCount()
{
    return s_pfnTick();
}

// Returns the previous source so that the caller can restore it; passing null restores
// GetTickCount.
CaptureTickFn CaptureSetTickSource(CaptureTickFn pfn)
{
    CaptureTickFn pfnOld = s_pfnTick;
    s_pfnTick = pfn ? pfn : SystemTick;
    return pfnOld;
}

} // namespace lensgrab
