// SonoveilLog: one line per call of the stand-in engine, into the file SONOVEIL_LOG names (nothing without it).
#include "SonoveilLog.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>

void SonoveilLog(const char* pszFormat, ...)
{
    char szPath[MAX_PATH] = "";
    const DWORD n = GetEnvironmentVariableA("SONOVEIL_LOG", szPath, sizeof(szPath));
    if (n == 0 || n >= sizeof(szPath))
        return;
    // Several threads (and the players' clients) write; one line goes out whole under this lock.
    static CRITICAL_SECTION* s_pcs = [] {
        CRITICAL_SECTION* pcs = new CRITICAL_SECTION;
        InitializeCriticalSection(pcs);
        return pcs;
    }();
    char szLine[256];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    EnterCriticalSection(s_pcs);
    FILE* f = fopen(szPath, "ab");
    if (f != NULL)
    {
        fprintf(f, "%s\n", szLine);
        fclose(f);
    }
    LeaveCriticalSection(s_pcs);
}
