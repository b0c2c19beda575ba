// The file transfer library's log object and print function.
#include "FtpLog.h"

CLog& FtpLog()
{
    static CLog log(CLog::LOG_FILE, 1, NULL, FALSE);
    return log;
}

void FtpLogPrint(CLog* pLog, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    pLog->PrintLine(pszFormat, args);
    va_end(args);
}
