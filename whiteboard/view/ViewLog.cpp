// The whiteboard view's debugger-only log.
#include "ViewLog.h"

#include "Log.h"

void ViewLogPrint(const char* pszFormat, ...)
{
    // Built on first call and shared by all later calls.
    static CLog log(CLog::LOG_DEBUGGER, 1, NULL, FALSE);
    va_list args;
    va_start(args, pszFormat);
    log.PrintLine(pszFormat, args);
    va_end(args);
}
