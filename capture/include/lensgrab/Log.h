// Log: the capture library's log writer (debugger, console and file output, ".bak" rotation, no size limit).
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <time.h>

namespace lensgrab
{

// Every line of the library goes through one Log. Unlike the base library's log it has no size limit,
// writes a message's own line ends unchanged, and Print writes when the log's level is at least the
// line's level.
class Log
{
public:
    enum
    {
        LOG_DEBUGGER = 1,
        LOG_FILE = 2,
        LOG_CONSOLE = 4,
    };
    enum
    {
        MAX_LINE = 1022, // characters kept of one formatted message
    };
    typedef time_t (*TimeFn)();

    Log(int nFlags, int nLevel, const char* pszPath, int bAppend);
    virtual ~Log();

    // Bit 0 debugger, bit 1 file (clearing it closes the file), bit 2 console (allocated the first time).
    void SetFlags(int nFlags);
    void SetLevel(int nLevel);
    // Opens path; without append the previous file becomes path + ".bak" and the file starts empty.
    // FALSE when it cannot be opened: file output goes off, debugger output on, and the log says so.
    BOOL Open(const char* pszPath, int bAppend);
    void Close();

    // Writes the line when the log's level is at least nLevel.
    void Print(int nLevel, const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(gnu_printf, 3, 4)))
#endif
        ;
    // Writes the line whatever the level.
    void Printf(const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(gnu_printf, 2, 3)))
#endif
        ;
    // A time line when the second changed since the last one, then the message cut to MAX_LINE characters.
    void PrintLine(const char* pszFormat, va_list args);
    // Writes text whole to every enabled output.
    void Write(const char* pszText);

    // Test seam: the clock of the time lines (NULL restores time()).
    void SetTimeSource(TimeFn pfnTime);

    BOOL IsFileOutput() const { return m_bFile; }
    BOOL IsDebuggerOutput() const { return m_bDebugger; }
    BOOL IsConsoleOutput() const { return m_bConsole; }
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    int GetLevel() const { return m_nLevel; }

private:
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void CloseLocked();

    BYTE m_bFile;
    BYTE m_bDebugger;
    BYTE m_bConsole;
    BOOL m_bConsoleAllocated;
    int m_nLevel;
    HANDLE m_hFile;
    CRITICAL_SECTION m_cs;
    long long m_llLastTime;
    TimeFn m_pfnTime;
};

// The library's one log: built with file output and level 1 but no file, so lines are discarded until
// the library's init opens "log\TolvV.log".
extern Log g_Log;

} // namespace lensgrab
