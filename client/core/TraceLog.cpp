// The trace log: lines with time stamps to the debugger, a log file and a console.
#include "TraceLog.h"

#include "LogEscape.h"

#include <stdio.h>
#include <string.h>

// Built during static initialisation with the debugger as its only sink; the start-up opens the file.
CTraceLog g_TraceLog(TRACE_DEBUGGER, NULL, false);

namespace
{
time_t SystemClock()
{
    return time(NULL);
}

// Scoped hold of the log's critical section.
class CTraceLock
{
public:
    explicit CTraceLock(CRITICAL_SECTION* pcs) : m_pcs(pcs) { EnterCriticalSection(m_pcs); }
    ~CTraceLock() { LeaveCriticalSection(m_pcs); }

private:
    CRITICAL_SECTION* m_pcs;
};
} // namespace

// The file is opened here only when TRACE_FILE is set and a path is given. Otherwise the file flag
// can be on with no handle until Open.
CTraceLog::CTraceLog(int nFlags, const char* pszPath, bool bAppend)
    : m_bFileOn(0), m_bDebugOn(0), m_bConsoleOn(0), m_hFile(INVALID_HANDLE_VALUE), m_tLast(0), m_dwWritten(0),
      m_dwLimit(DEFAULT_LIMIT), m_bConsoleAllocated(false), m_pfnClock(SystemClock)
{
    InitializeCriticalSection(&m_cs);
    SetFlags(nFlags);
    if ((nFlags & TRACE_FILE) && pszPath != NULL)
        Open(pszPath, bAppend);
}

CTraceLog::~CTraceLog()
{
    // Close takes the critical section, so it has to run before the section is deleted.
    Close();
    DeleteCriticalSection(&m_cs);
}

void CTraceLog::SetFlags(int nFlags)
{
    CTraceLock lock(&m_cs);
    m_bDebugOn = (nFlags & TRACE_DEBUGGER) ? 1 : 0;
    // Turning the file sink on only sets the flag, and nothing reaches a file before Open. Turning
    // it off closes any open file and resets the byte count.
    if (nFlags & TRACE_FILE)
    {
        m_bFileOn = 1;
    }
    else
    {
        if (m_hFile != INVALID_HANDLE_VALUE)
        {
            CloseHandle(m_hFile);
            m_hFile = INVALID_HANDLE_VALUE;
            m_dwWritten = 0;
        }
        m_bFileOn = 0;
    }
    if (nFlags & TRACE_CONSOLE)
    {
        // The console is allocated at most once for the log's life. Clearing TRACE_CONSOLE later
        // only stops the writes to it.
        if (!m_bConsoleAllocated)
        {
            AllocConsole();
            m_bConsoleAllocated = true;
        }
        m_bConsoleOn = 1;
    }
    else
    {
        m_bConsoleOn = 0;
    }
}

void CTraceLog::Open(const char* pszPath, bool bAppend)
{
    if (pszPath == NULL)
        return;
    // Close also resets the byte count, so each newly opened file is written up to the full limit
    // again.
    Close();

    CTraceLock lock(&m_cs);
    m_bFileOn = 1;
    if (!bAppend)
    {
        // The previous log is kept as "<path>.bak"; an older backup goes.
        char szBackup[MAX_PATH + 8];
        if (_snprintf(szBackup, sizeof(szBackup), "%s.bak", pszPath) < (int)sizeof(szBackup))
        {
            szBackup[sizeof(szBackup) - 1] = '\0';
            // Any older backup is deleted first because MoveFileA does not replace an existing
            // file.
            DeleteFileA(szBackup);
            MoveFileA(pszPath, szBackup);
        }
    }
    // OPEN_ALWAYS also creates a missing file. When not appending, SetEndOfFile below, at the
    // start position, empties a file that could not be moved away.
    m_hFile = CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (m_hFile == INVALID_HANDLE_VALUE)
    {
        // With no file, the debugger sink is switched on so that lines still go somewhere.
        m_bFileOn = 0;
        m_bDebugOn = 1;
        return;
    }
    if (bAppend)
    {
        SetFilePointer(m_hFile, 0, NULL, FILE_END);
    }
    else
    {
        SetEndOfFile(m_hFile);
    }
}

void CTraceLog::Close()
{
    CTraceLock lock(&m_cs);
    if (m_hFile != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    m_dwWritten = 0;
}

void CTraceLog::SetClock(TraceClockProc pfnClock)
{
    CTraceLock lock(&m_cs);
    // NULL restores the system clock. m_tLast is cleared so that the next line gets a time line.
    m_pfnClock = pfnClock != NULL ? pfnClock : SystemClock;
    m_tLast = 0;
}

void CTraceLog::SetLimit(uint32_t dwLimit)
{
    CTraceLock lock(&m_cs);
    m_dwLimit = dwLimit;
}

void CTraceLog::Print(const char* pszFormat, va_list args)
{
    if (pszFormat == NULL)
        return;
    CTraceLock lock(&m_cs);

    time_t tNow = m_pfnClock();
    // A time line is written only when the clock's second differs from the last one seen, so all
    // lines within one second share a single time line.
    if (tNow != m_tLast)
    {
        m_tLast = tNow;
        const char* pszTime = ctime(&tNow);
        if (pszTime != NULL)
        {
            char szTime[32];
            // ctime gives 24 characters and a "\n". Those 24 plus "\r\n" and a terminator make 27
            // bytes, of which 26 are written; the terminator is what OutputDebugStringA reads up
            // to.
            memcpy(szTime, pszTime, 24);
            memcpy(szTime + 24, "\r\n", 3);
            WriteSinks(szTime, 26);
        }
    }

    char szText[LINE_MAX + 1];
    szText[0] = '\0';
    // At most LINE_MAX characters are formatted and the last byte is forced to 0, so a longer text
    // is cut to 1022 characters before escaping.
    _vsnprintf(szText, LINE_MAX, pszFormat, args);
    szText[LINE_MAX] = '\0';
    // Two more bytes than the line limit for the "\r\n" of a final "\n".
    char szLine[LINE_MAX + 3];
    int nLength = EscapeTraceText(szText, szLine, LINE_MAX);
    // An empty text gives length 0 and writes nothing, though the time line above has already gone
    // out.
    if (nLength > 0)
        WriteSinks(szLine, nLength);
}

int EscapeTraceText(const char* pszText, char* pszOut, int nMax)
{
    return EscapeLogText(pszText, pszOut, nMax);
}

void CTraceLog::WriteSinks(const char* pszText, int nLength)
{
    // Runs only under Print's lock. The debugger takes the text up to its terminator; the console
    // and the file take nLength bytes.
    if (m_bDebugOn)
        OutputDebugStringA(pszText);
    if (m_bConsoleOn)
    {
        DWORD dwDone = 0;
        WriteConsoleA(GetStdHandle(STD_OUTPUT_HANDLE), pszText, (DWORD)nLength, &dwDone, NULL);
    }
    // The limit is checked before a write, so the write that crosses it still goes out whole. With
    // a limit of 70 and a 26-byte time line, 20-byte lines bring the count to 46, 66 and then 86,
    // and the fourth line is dropped.
    if (m_bFileOn && m_hFile != INVALID_HANDLE_VALUE && m_dwWritten < m_dwLimit)
    {
        DWORD dwDone = 0;
        if (WriteFile(m_hFile, pszText, (DWORD)nLength, &dwDone, NULL))
            m_dwWritten += dwDone;
    }
}

void TraceLog(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    g_TraceLog.Print(pszFormat, args);
    va_end(args);
}
