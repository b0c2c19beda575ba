// The whiteboard library's log: every line is written; the file stops growing at 10 MiB.
#pragma once

#include "Log.h"

// The library's log object (file output, every line), built on first use; the library opens its file
// ("TolvDataCtr.log") when it starts.
CLog& WBLog();

void WBLogPrint(const char* pszFormat, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 1, 2)))
#endif
    ;

#define WB_LOG(...) WBLogPrint(__VA_ARGS__)
