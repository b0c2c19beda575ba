// Binding the recording writer library's exports by ordinal from the program's directory.
#include "TapeforgeApi.h"

#include <string.h>

namespace
{
// The library beside the program, by full path (never a copy found elsewhere on the search path).
HMODULE LoadBesideProgram(const char* pszName)
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return NULL;
    char* pSlash = strrchr(szPath, '\\');
    size_t nDir = pSlash != NULL ? (size_t)(pSlash - szPath) + 1 : 0;
    if (nDir + strlen(pszName) + 1 > sizeof(szPath))
        return NULL;
    strcpy(szPath + nDir, pszName);
    return LoadLibraryA(szPath);
}

template <class T> bool Bind(HMODULE h, int nOrdinal, T& pfn)
{
    pfn = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(nOrdinal))));
    return pfn != NULL;
}

bool LoadInto(TapeforgeApi& api)
{
    HMODULE h = LoadBesideProgram("Tapeforge.dll");
    if (h == NULL)
        return false;
    if (Bind(h, TAPEFORGE_CREATE, api.pfnCreate) && Bind(h, TAPEFORGE_SET_FILE_DESC, api.pfnSetFileDesc) &&
        Bind(h, TAPEFORGE_ADD_STREAM_TYPE, api.pfnAddStreamType) && Bind(h, TAPEFORGE_WRITE_DATA, api.pfnWriteData) &&
        Bind(h, TAPEFORGE_CLOSE, api.pfnClose))
        return true;
    FreeLibrary(h);
    return false;
}
} // namespace

const TapeforgeApi* LoadTapeforgeApi()
{
    // Loaded once and kept for the process: a sink's writer handle must never outlive its code.
    static TapeforgeApi s_api;
    static const bool s_bLoaded = LoadInto(s_api);
    return s_bLoaded ? &s_api : NULL;
}
