// The file transfer library's log: every line is written; the file stops growing at 10 MiB.
#pragma once

#include "Log.h"

// The library's log object (flags 2, level 1), built on first use; the library opens its file at load.
CLog& FtpLog();

// Prints one line to a log.
void FtpLogPrint(CLog* pLog, const char* pszFormat, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 2, 3)))
#endif
    ;

#define FTP_LOG(...) FtpLogPrint(&FtpLog(), __VA_ARGS__)
