// Library-wide paths and small helpers of the whiteboard.
#include "WBUtil.h"

#include <stdio.h>

// Directory for the whiteboard's temporary files; WhiteboardFrameDemo sets it to the program's
// folder plus "Temp\WBTemp" before it makes any frame.
CString g_strWBTempDir;
// Nonzero makes the tab bar keep at least one board open: MinimumTabs returns 1 instead of 0.
int g_bKPVersion = 0;

// Folder of the running program with its trailing backslash kept, so callers append names
// directly; e.g. "C:\App\Host.exe" gives "C:\App\".
CString GetModuleDirectory()
{
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    // Cutting after the slash keeps it; a path with no backslash comes back whole.
    if (pSlash != NULL)
        pSlash[1] = '\0';
    return szPath;
}

int GuidToText(const GUID& guid, char* pszOut, int nOutSize)
{
    // The text is 36 characters plus the terminator, so a smaller buffer gets 0 and nothing is
    // written.
    if (pszOut == NULL || nOutSize < 37)
        return 0;
    // Lowercase 8-4-4-4-12 hex groups without braces; the first two bytes of Data4 make the fourth
    // group, the other six the last.
    snprintf(pszOut, 37, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", (unsigned long)guid.Data1,
             guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
             guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return 1;
}

// Existence is tested by opening the semaphore and closing the handle at once, so the answer holds
// only for that moment; any failure to open, for whatever reason, reads as absent.
BOOL NamedSemaphoreExists(LPCSTR lpszName)
{
    HANDLE h = ::OpenSemaphoreA(SYNCHRONIZE, FALSE, lpszName);
    if (h == NULL)
        return FALSE;
    ::CloseHandle(h);
    return TRUE;
}
