// The hook library reached by its ordinals from the program directory.
#include "PlayerHooks.h"

#include "SkinConfig.h"

namespace
{
// When set, every hook call goes here instead of to the library.
PFN_PlayerHookSeam s_pfnSeam = NULL;

CString ProgramDir()
{
    char szPath[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    szPath[n < MAX_PATH ? n : MAX_PATH] = '\0';
    return AppDirFromPath(szPath);
}
} // namespace

void SetPlayerHookSeam(PFN_PlayerHookSeam pfn)
{
    s_pfnSeam = pfn;
}

BOOL CallPlayerHook(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg)
{
    if (s_pfnSeam != NULL)
        return s_pfnSeam(nOrdinal, hWnd, bEnable, uMsg);
    // Indexed by ordinal; slot 0 is never filled.
    static PFN_SnarewellSetHook s_pfn[3] = {NULL, NULL, NULL};
    static bool s_bLoaded = false;
    if (!s_bLoaded)
    {
        // Set before the load, so a missing library is tried once per run and not on each call.
        s_bLoaded = true;
        HMODULE h = LoadLibraryA(ProgramDir() + "Snarewell.dll");
        for (int i = SNAREWELL_ORD_KEYBOARD; h != NULL && i <= SNAREWELL_ORD_MOUSE; i++)
            s_pfn[i] = reinterpret_cast<PFN_SnarewellSetHook>(
                reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(i))));
    }
    // Unknown ordinals and entry points the library lacks both give FALSE.
    if (nOrdinal < SNAREWELL_ORD_KEYBOARD || nOrdinal > SNAREWELL_ORD_MOUSE || s_pfn[nOrdinal] == NULL)
        return FALSE;
    return s_pfn[nOrdinal](hWnd, bEnable, uMsg) != 0;
}
