// The whiteboard library's log object and print function.
#include "WBLog.h"

CLog& WBLog()
{
    static CLog log(CLog::LOG_FILE, 1, NULL, FALSE);
    return log;
}

void WBLogPrint(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    WBLog().PrintLine(pszFormat, args);
    va_end(args);
}
