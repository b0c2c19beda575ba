// CLog: formats lines, writes time lines, rotates and caps the log file.
#include "Log.h"

#include "ScopedGuards.h"
#include "TickSource.h"

#include <stdio.h>
#include <string.h>

namespace
{
time_t DefaultTime()
{
    return time(NULL);
}
} // namespace

CLog::CLog(int nFlags, const char* pszPath, BOOL bAppend)
{
    Init(1, nFlags, 0);
    if ((nFlags & LOG_FILE) && pszPath)
        Open(pszPath, bAppend);
}

CLog::CLog(int nFlags, int nLevel, const char* pszPath, BOOL bAppend)
{
    Init(2, nFlags, nLevel);
    if ((nFlags & LOG_FILE) && pszPath)
        Open(pszPath, bAppend);
}

void CLog::Init(int nForm, int nFlags, int nLevel)
{
    m_nForm = nForm;
    m_bFile = FALSE;
    m_bDebugger = FALSE;
    m_bConsole = FALSE;
    m_hFile = INVALID_HANDLE_VALUE;
    m_nLevel = nLevel;
    InitializeCriticalSection(&m_cs);
    m_tLast = 0;
    m_dwWritten = 0;
    m_dwCap = DEFAULT_CAP;
    m_pfnTime = DefaultTime;
    SetFlagsLocked(nFlags);
}

CLog::~CLog()
{
    Close();
    DeleteCriticalSection(&m_cs);
}

void CLog::SetFlags(int nFlags)
{
    CScopedLock lock(m_cs);
    SetFlagsLocked(nFlags);
}

void CLog::SetFlagsLocked(int nFlags)
{
    m_bDebugger = (nFlags & LOG_DEBUGGER) != 0;
    if (nFlags & LOG_FILE)
    {
        m_bFile = TRUE;
    }
    else
    {
        CloseLocked();
        m_bFile = FALSE;
    }
    if (nFlags & LOG_CONSOLE)
    {
        if (!m_bConsole)
            AllocConsole();
        m_bConsole = TRUE;
    }
    else
    {
        m_bConsole = FALSE;
    }
}

void CLog::SetLevel(int nLevel)
{
    CScopedLock lock(m_cs);
    m_nLevel = nLevel;
}

void CLog::SetCap(DWORD dwCap)
{
    CScopedLock lock(m_cs);
    m_dwCap = dwCap;
}

void CLog::SetTimeSource(TimeFn pfnTime)
{
    CScopedLock lock(m_cs);
    m_pfnTime = pfnTime ? pfnTime : DefaultTime;
}

BOOL CLog::Open(const char* pszPath, BOOL bAppend)
{
    CScopedLock lock(m_cs);
    CloseLocked();
    m_bFile = TRUE;
    if (!bAppend)
    {
        // The previous file becomes the ".bak" file; failures (no previous file, file in use) are ignored.
        char szBak[MAX_PATH + 8];
        _snprintf(szBak, sizeof(szBak) - 1, "%s.bak", pszPath);
        szBak[sizeof(szBak) - 1] = '\0';
        DeleteFileA(szBak);
        MoveFileA(pszPath, szBak);
    }
    m_hFile =
        CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    BOOL bOk = m_hFile != INVALID_HANDLE_VALUE;
    if (!bOk)
    {
        m_bDebugger = TRUE;
        m_bFile = FALSE;
    }
    else if (bAppend)
    {
        SetFilePointer(m_hFile, 0, NULL, FILE_END);
    }
    else
    {
        SetEndOfFile(m_hFile);
    }
    return bOk;
}

void CLog::Close()
{
    CScopedLock lock(m_cs);
    CloseLocked();
}

void CLog::CloseLocked()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_hFile != NULL)
    {
        CloseHandle(m_hFile);
        m_hFile = NULL;
    }
    m_dwWritten = 0;
}

void CLog::Print(int nLevel, const char* pszFormat, va_list args)
{
    CScopedLock lock(m_cs);
    if (nLevel > m_nLevel)
        ReallyPrintLine(0, pszFormat, args);
}

void CLog::PrintLine(const char* pszFormat, va_list args)
{
    ReallyPrintLine(1, pszFormat, args);
}

void CLog::ReallyPrintLine(BOOL bLock, const char* pszFormat, va_list args)
{
    if (bLock)
        EnterCriticalSection(&m_cs);

    time_t tNow = m_pfnTime();
    if (tNow != m_tLast)
    {
        m_tLast = tNow;
        char szTime[32];
        const char* pszCtime = ctime(&tNow);
        int nLen = 0;
        if (pszCtime)
        {
            for (; nLen < 24 && pszCtime[nLen]; nLen++)
                szTime[nLen] = pszCtime[nLen];
        }
        szTime[nLen++] = '\r';
        szTime[nLen++] = '\n';
        szTime[nLen] = '\0';
        WriteToSinks(szTime, (DWORD)nLen);
    }

    // The formatter leaves no NUL when it truncates; the buffer keeps room for a "\r\n" ending.
    char szLine[1024];
    _vsnprintf(szLine, MAX_LINE, pszFormat, args);
    szLine[MAX_LINE] = '\0';
    size_t nLen = strlen(szLine);
    if (nLen >= 1 && nLen <= MAX_LINE && szLine[nLen - 1] == '\n')
    {
        szLine[nLen - 1] = '\r';
        szLine[nLen] = '\n';
        szLine[nLen + 1] = '\0';
        nLen++;
    }
    WriteToSinks(szLine, (DWORD)nLen);

    if (bLock)
        LeaveCriticalSection(&m_cs);
}

void CLog::WriteToSinks(const char* pszText, DWORD dwLen)
{
    if (m_bDebugger)
        OutputDebugStringA(pszText);
    if (m_bConsole)
    {
        DWORD dwDone = 0;
        WriteConsoleA(GetStdHandle(STD_OUTPUT_HANDLE), pszText, dwLen, &dwDone, NULL);
    }
    if (m_bFile && m_hFile != INVALID_HANDLE_VALUE && m_hFile != NULL)
        WriteToFile(pszText, dwLen);
}

void CLog::WriteToFile(const char* pszText, DWORD dwLen)
{
    if (m_dwWritten < m_dwCap)
    {
        DWORD dwDone = 0;
        WriteFile(m_hFile, pszText, dwLen, &dwDone, NULL);
        m_dwWritten += dwDone;
        return;
    }
    if (m_nForm == 2)
        return; // the second form stops writing to the file for good
    // The first form empties the file and starts again; the text that found it full is not written.
    if (SetFilePointer(m_hFile, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
    {
        printf("CLog::ReallyPrintLine ::SetFilePointer failed,ErrCode:%d,time:%d\n", (int)GetLastError(),
               (int)BaseGetTickCount());
        return;
    }
    m_dwWritten = 0;
    SetEndOfFile(m_hFile);
}
