// The whiteboard view's log: lines for the debugger only (receive errors, records not sent).
#pragma once

void ViewLogPrint(const char* pszFormat, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 1, 2)))
#endif
    ;
