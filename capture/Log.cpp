// Log: formats lines, writes time lines and rotates the log file of the capture library.
#include "lensgrab/Log.h"

#include <stdio.h>
#include <string.h>

#include "ScopedCs.h"

namespace lensgrab
{

namespace
{
// Time has a resolution of one second, so PrintLine writes a time line at most once per second of
// log activity.
time_t DefaultTime()
{
    return time(NULL);
}
} // namespace

// With LOG_FILE set and a null path, as in g_Log, m_bFile becomes 1 but no handle exists, so Write
// drops file output until Open succeeds.
Log::Log(int nFlags, int nLevel, const char* pszPath, int bAppend)
    : m_bFile(0), m_bDebugger(0), m_bConsole(0), m_bConsoleAllocated(FALSE), m_nLevel(nLevel),
      m_hFile(INVALID_HANDLE_VALUE), m_llLastTime(0), m_pfnTime(DefaultTime)
{
    InitializeCriticalSection(&m_cs);
    SetFlags(nFlags);
    if ((nFlags & LOG_FILE) && pszPath)
        Open(pszPath, bAppend);
}

Log::~Log()
{
    Close();
    DeleteCriticalSection(&m_cs);
}

// Clearing LOG_FILE closes the file, and setting it again does not reopen it; only Open does. The
// console is allocated at most once and is not freed here.
void Log::SetFlags(int nFlags)
{
    ScopedCs lock(m_cs);
    m_bDebugger = (nFlags & LOG_DEBUGGER) != 0;
    m_bFile = (nFlags & LOG_FILE) != 0;
    if (!m_bFile)
        CloseLocked();
    m_bConsole = (nFlags & LOG_CONSOLE) != 0;
    if (m_bConsole && !m_bConsoleAllocated)
    {
        AllocConsole();
        m_bConsoleAllocated = TRUE;
    }
}

void Log::SetLevel(int nLevel)
{
    ScopedCs lock(m_cs);
    m_nLevel = nLevel;
}

void Log::SetTimeSource(TimeFn pfnTime)
{
    ScopedCs lock(m_cs);
    m_pfnTime = pfnTime ? pfnTime : DefaultTime;
}

// With bAppend 0, the old ".bak" is deleted and the current file is moved onto it. OPEN_ALWAYS
// then opens or creates the file, and the truncation below empties it even if the move failed. On
// failure, output switches from the file to the debugger.
BOOL Log::Open(const char* pszPath, int bAppend)
{
    if (!pszPath)
        return FALSE;
    BOOL bOk;
    {
        ScopedCs lock(m_cs);
        CloseLocked();
        m_bFile = 1;
        if (!bAppend)
        {
            // The previous file becomes the ".bak" file; no previous file is no failure.
            char szBak[MAX_PATH + 8];
            snprintf(szBak, sizeof(szBak), "%s.bak", pszPath);
            DeleteFileA(szBak);
            MoveFileA(pszPath, szBak);
        }
        m_hFile = CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              NULL);
        bOk = m_hFile != INVALID_HANDLE_VALUE;
        if (!bOk)
        {
            m_bFile = 0;
            m_bDebugger = 1;
        }
        else if (bAppend)
        {
            SetFilePointer(m_hFile, 0, NULL, FILE_END);
        }
        else
        {
            SetFilePointer(m_hFile, 0, NULL, FILE_BEGIN);
            SetEndOfFile(m_hFile);
        }
    }
    // The error is printed after the lock scope has ended, and it goes to the debugger output that
    // was just enabled.
    if (!bOk)
        Print(0, "Error opening log file %s\n", pszPath);
    return bOk;
}

void Log::Close()
{
    ScopedCs lock(m_cs);
    CloseLocked();
}

void Log::CloseLocked()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

// A message passes when its level is at most m_nLevel. Printf skips this test entirely.
void Log::Print(int nLevel, const char* pszFormat, ...)
{
    if (m_nLevel < nLevel)
        return;
    va_list args;
    va_start(args, pszFormat);
    PrintLine(pszFormat, args);
    va_end(args);
}

void Log::Printf(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    PrintLine(pszFormat, args);
    va_end(args);
}

void Log::PrintLine(const char* pszFormat, va_list args)
{
    // One lock around the time line and the message keeps the two together when threads log at once.
    ScopedCs lock(m_cs);
    time_t tNow = m_pfnTime();
    if ((long long)tNow != m_llLastTime)
    {
        m_llLastTime = (long long)tNow;
        char szTime[32];
        // ctime gives 24 characters followed by '\n'. Only those 24 are copied, then "\r\n" and a
        // NUL are added, which uses 27 of szTime's 32 bytes.
        const char* pszCtime = ctime(&tNow);
        int nLen = 0;
        for (; pszCtime && nLen < 24 && pszCtime[nLen]; nLen++)
            szTime[nLen] = pszCtime[nLen];
        szTime[nLen++] = '\r';
        szTime[nLen++] = '\n';
        szTime[nLen] = '\0';
        Write(szTime);
    }
    char szLine[MAX_LINE + 1];
    // A formatted message longer than MAX_LINE characters is cut to MAX_LINE.
    vsnprintf(szLine, sizeof(szLine), pszFormat ? pszFormat : "", args);
    szLine[MAX_LINE] = '\0';
    Write(szLine);
}

// Locks again when called from PrintLine, which the reentrant critical section permits. Every
// enabled sink gets the same bytes, and write failures are ignored.
void Log::Write(const char* pszText)
{
    if (!pszText)
        return;
    ScopedCs lock(m_cs);
    DWORD dwLen = (DWORD)strlen(pszText);
    if (m_bDebugger)
        OutputDebugStringA(pszText);
    if (m_bConsole)
    {
        DWORD dwDone = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), pszText, dwLen, &dwDone, NULL);
    }
    if (m_bFile && m_hFile != INVALID_HANDLE_VALUE)
    {
        DWORD dwDone = 0;
        WriteFile(m_hFile, pszText, dwLen, &dwDone, NULL);
    }
}

} // namespace lensgrab
