// The default printer through the print spooler, by name.
#include "DefaultPrinter.h"

#include <winspool.h>

namespace
{
// When not NULL, this replaces GetDefaultPrinterA in SaveDefaultPrinter; NULL means the spooler
// call is used.
PFN_GetDefaultPrinter g_pfnGet = NULL;
PFN_SetDefaultPrinter g_pfnSet = NULL;
} // namespace

void SetPrinterSeam(PFN_GetDefaultPrinter pfnGet, PFN_SetDefaultPrinter pfnSet)
{
    g_pfnGet = pfnGet;
    g_pfnSet = pfnSet;
}

// Returns a buffer from new[] that the caller must delete[]. It returns NULL when the query fails
// or the name is empty.
char* SaveDefaultPrinter()
{
    const DWORD kSize = 256;
    char* pszName = new char[kSize];
    DWORD dwSize = kSize;
    BOOL bOk = g_pfnGet != NULL ? g_pfnGet(pszName, &dwSize) : GetDefaultPrinterA(pszName, &dwSize);
    if (!bOk || pszName[0] == 0)
    {
        delete[] pszName;
        return NULL;
    }
    // The last of the 256 bytes is set to zero, so the returned name is always terminated.
    pszName[kSize - 1] = 0;
    return pszName;
}

BOOL RestoreDefaultPrinter(const char* pszName)
{
    // A NULL name, as a failed save gives, restores nothing and reports FALSE.
    if (pszName == NULL)
        return FALSE;
    return g_pfnSet != NULL ? g_pfnSet(pszName) : SetDefaultPrinterA(pszName);
}
