// The library's global log g_Log and its print function LogPrintf.
#include "Log.h"

CLog g_Log(CLog::LOG_DEBUGGER);

void LogPrintf(int nLevel, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    g_Log.Print(nLevel, pszFormat, args);
    va_end(args);
}
