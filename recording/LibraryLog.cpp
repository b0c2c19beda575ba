// Opening the recording libraries' log file in the program's "log" directory.
#include "LibraryLog.h"

#include "Log.h"

#include <stdio.h>
#include <string.h>

// Builds the path "log\<pszName>" beside the running executable, or relative to the current
// directory when the module path has no backslash, truncating if too long. It opens that file,
// sends output to both the debugger and the file, and sets level 0.
void OpenLibraryLog(const char* pszName)
{
    char szModule[MAX_PATH] = {};
    GetModuleFileNameA(NULL, szModule, MAX_PATH);
    char* pSlash = strrchr(szModule, '\\');
    if (pSlash)
        pSlash[1] = '\0';
    else
        szModule[0] = '\0';
    char szPath[MAX_PATH + 32];
    _snprintf(szPath, sizeof(szPath) - 1, "%slog\\%s", szModule, pszName);
    szPath[sizeof(szPath) - 1] = '\0';
    g_Log.Open(szPath, FALSE);
    g_Log.SetFlags(CLog::LOG_DEBUGGER | CLog::LOG_FILE);
    g_Log.SetLevel(0);
}
