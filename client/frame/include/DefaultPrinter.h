// The system's default printer by name: read at start-up and made the default again when the program
// closes (another program, or the user's printing, may have changed it meanwhile).
#pragma once

#include <windows.h>

// The default printer's name in a new 256-byte buffer (the caller deletes it with delete[]); NULL when there
// is no default printer or its name does not fit.
char* SaveDefaultPrinter();
// Makes the named printer the default again; nothing for NULL. A failure is ignored (the result says it).
BOOL RestoreDefaultPrinter(const char* pszName);

// Tests: the spooler's two calls go to these functions instead; NULL restores the spooler's.
typedef BOOL(WINAPI* PFN_GetDefaultPrinter)(LPSTR pszBuffer, LPDWORD pcchBuffer);
typedef BOOL(WINAPI* PFN_SetDefaultPrinter)(LPCSTR pszPrinter);
void SetPrinterSeam(PFN_GetDefaultPrinter pfnGet, PFN_SetDefaultPrinter pfnSet);
