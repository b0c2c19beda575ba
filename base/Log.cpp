// CLog: formats lines, writes time lines, rotates and caps the log file.
#include "Log.h"

#include "LogEscape.h"
#include "ScopedGuards.h"
#include "TickSource.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// The seconds since 1970 from the system time, as time(NULL) gives them, at a fraction of its cost.
time_t DefaultTime()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULONGLONG ull = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    return (time_t)((ull - 116444736000000000ULL) / 10000000ULL);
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
    m_nBatchDepth = 0;
    m_fileBatch = TextBatch{NULL, 0, 0};
    m_debuggerBatch = TextBatch{NULL, 0, 0};
    m_consoleBatch = TextBatch{NULL, 0, 0};
    SetFlagsLocked(nFlags);
}

CLog::~CLog()
{
    Close();
    free(m_fileBatch.pData);
    free(m_debuggerBatch.pData);
    free(m_consoleBatch.pData);
    DeleteCriticalSection(&m_cs);
}

void CLog::Append(TextBatch* pBatch, const char* pszText, DWORD dwLen)
{
    if (pBatch->dwLength + dwLen + 1 > pBatch->dwCapacity)
    {
        DWORD dwCapacity = pBatch->dwCapacity ? pBatch->dwCapacity : 4096;
        while (pBatch->dwLength + dwLen + 1 > dwCapacity)
            dwCapacity *= 2;
        char* pData = static_cast<char*>(realloc(pBatch->pData, dwCapacity));
        if (!pData)
            return; // out of memory: the text is lost, as a failed write would lose it
        pBatch->pData = pData;
        pBatch->dwCapacity = dwCapacity;
    }
    memcpy(pBatch->pData + pBatch->dwLength, pszText, dwLen);
    pBatch->dwLength += dwLen;
    pBatch->pData[pBatch->dwLength] = '\0';
}

void CLog::BeginBatch()
{
    EnterCriticalSection(&m_cs);
    m_nBatchDepth++;
}

void CLog::EndBatch()
{
    if (m_nBatchDepth > 0 && --m_nBatchDepth == 0)
        FlushBatch();
    LeaveCriticalSection(&m_cs);
}

void CLog::FlushBatch()
{
    FlushFileBatch();
    if (m_debuggerBatch.dwLength)
        OutputDebugStringA(m_debuggerBatch.pData);
    if (m_consoleBatch.dwLength)
    {
        DWORD dwDone = 0;
        WriteConsoleA(GetStdHandle(STD_OUTPUT_HANDLE), m_consoleBatch.pData, m_consoleBatch.dwLength, &dwDone,
                      NULL);
    }
    m_debuggerBatch.dwLength = 0;
    m_consoleBatch.dwLength = 0;
}

void CLog::FlushFileBatch()
{
    DWORD dwLen = m_fileBatch.dwLength;
    m_fileBatch.dwLength = 0;
    if (!dwLen || m_hFile == INVALID_HANDLE_VALUE || m_hFile == NULL)
        return;
    DWORD dwDone = 0;
    WriteFile(m_hFile, m_fileBatch.pData, dwLen, &dwDone, NULL);
    // The batch counted every byte as written; a short write counts only what was written.
    if (dwDone < dwLen)
        m_dwWritten -= dwLen - dwDone;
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
    FlushFileBatch();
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
    if (m_nForm == 2)
    {
        // The whiteboard and the file transfer library log texts of peers (user and file names): none of
        // them may split a line or forge one.
        char szEscaped[MAX_LINE + 3];
        int nEscaped = EscapeLogText(szLine, szEscaped, MAX_LINE);
        WriteToSinks(szEscaped, (DWORD)nEscaped);
        if (bLock)
            LeaveCriticalSection(&m_cs);
        return;
    }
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
    if (m_nBatchDepth)
    {
        if (m_bDebugger)
            Append(&m_debuggerBatch, pszText, dwLen);
        if (m_bConsole)
            Append(&m_consoleBatch, pszText, dwLen);
    }
    else
    {
        if (m_bDebugger)
            OutputDebugStringA(pszText);
        if (m_bConsole)
        {
            DWORD dwDone = 0;
            WriteConsoleA(GetStdHandle(STD_OUTPUT_HANDLE), pszText, dwLen, &dwDone, NULL);
        }
    }
    if (m_bFile && m_hFile != INVALID_HANDLE_VALUE && m_hFile != NULL)
        WriteToFile(pszText, dwLen);
}

void CLog::WriteToFile(const char* pszText, DWORD dwLen)
{
    if (m_dwWritten < m_dwCap)
    {
        if (m_nBatchDepth)
        {
            Append(&m_fileBatch, pszText, dwLen);
            m_dwWritten += dwLen;
            return;
        }
        DWORD dwDone = 0;
        WriteFile(m_hFile, pszText, dwLen, &dwDone, NULL);
        m_dwWritten += dwDone;
        return;
    }
    if (m_nForm == 2)
        return; // the second form stops writing to the file for good
    // What the batch holds was written before the file became full.
    FlushFileBatch();
    EmptyFullFile();
}

void CLog::EmptyFullFile()
{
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
