// The hook library reached by its ordinals.
#include "DesktopHooks.h"

namespace
{
PFN_DesktopHookSeam g_pfnSeam = NULL;
}

void SetDesktopHookSeam(PFN_DesktopHookSeam pfn)
{
    g_pfnSeam = pfn;
}

BOOL CallDesktopHook(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg)
{
    // The seam takes every ordinal, and the library is then never loaded.
    if (g_pfnSeam != NULL)
        return g_pfnSeam(nOrdinal, hWnd, bEnable, uMsg);
    // Slot 0 stays empty so that the ordinal indexes the table directly; only exports 1 and 2 are
    // looked up, by number.
    static PFN_SnarewellSetHook s_pfn[3] = {NULL, NULL, NULL};
    static bool s_bLoaded = false;
    if (!s_bLoaded)
    {
        // This is set before the load, so a missing library is tried only once and every later
        // call returns FALSE.
        s_bLoaded = true;
        HMODULE h = LoadLibraryA("Snarewell.dll");
        for (int i = 1; h != NULL && i <= 2; i++)
            s_pfn[i] = reinterpret_cast<PFN_SnarewellSetHook>(
                reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(i))));
    }
    if (nOrdinal < SNAREWELL_ORD_KEYBOARD || nOrdinal > SNAREWELL_ORD_MOUSE || s_pfn[nOrdinal] == NULL)
        return FALSE;
    return s_pfn[nOrdinal](hWnd, bEnable, uMsg) != 0;
}
