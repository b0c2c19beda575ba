// The main program's trace log: one CTraceLog object, g_TraceLog, fed by TraceLog().
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <stdint.h>
#include <time.h>

// Output flags of the constructor and of SetFlags.
enum
{
    TRACE_DEBUGGER = 1,
    TRACE_FILE = 2,
    TRACE_CONSOLE = 4,
};

// Source of the current second for the time lines; tests replace it.
typedef time_t (*TraceClockProc)();

class CTraceLog
{
public:
    CTraceLog(int nFlags, const char* pszPath, bool bAppend);
    virtual ~CTraceLog();

    void SetFlags(int nFlags);
    void Open(const char* pszPath, bool bAppend);
    void Close();
    void Print(const char* pszFormat, va_list args);

    // Seams for tests: the clock of the time lines and the file size limit.
    void SetClock(TraceClockProc pfnClock);
    void SetLimit(uint32_t dwLimit);

    enum
    {
        LINE_MAX = 1022,          // longest formatted line
        DEFAULT_LIMIT = 10485760, // file output stops at 10 MiB
    };

private:
    void WriteSinks(const char* pszText, int nLength);

    uint8_t m_bFileOn;
    uint8_t m_bDebugOn;
    uint8_t m_bConsoleOn;
    HANDLE m_hFile;
    CRITICAL_SECTION m_cs;
    time_t m_tLast;
    uint32_t m_dwWritten;
    uint32_t m_dwLimit;
    bool m_bConsoleAllocated;
    TraceClockProc m_pfnClock;

    CTraceLog(const CTraceLog&) = delete;
    CTraceLog& operator=(const CTraceLog&) = delete;
};

extern CTraceLog g_TraceLog;

// The text of one trace line as written: every control character but a final "\n" as \xNN (so no text,
// a peer's file name included, can split the line or forge another), at most nMax characters (whole
// escapes only), then "\r\n" for a final "\n". pszOut holds nMax + 3 bytes; returns the length written.
int EscapeTraceText(const char* pszText, char* pszOut, int nMax);

// Writes one printf-style line to g_TraceLog.
void TraceLog(const char* pszFormat, ...)
#ifdef __GNUC__
    __attribute__((format(ms_printf, 1, 2)))
#endif
    ;
