// Covenly.dll stand-in: the video writer: the parameter block and typed samples into a plain file.
#include "Covenly.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <set>
#include <string>

namespace
{
struct Writer
{
    FILE* pFile;
};

CRITICAL_SECTION g_cs;
// Being in this set is what makes a handle valid: Write and Close look it up under g_cs, so a
// pointer not in the set is counted or logged and never used as a Writer.
std::set<Writer*>* g_pOpen; // the writers open now; any other handle is not open
// Indexed by the COVENLY_COUNT_* values; CovenlyCount reads it without taking the lock.
volatile LONG g_counts[4];

// COVENLY_LOG is used when it is set and shorter than MAX_PATH. Otherwise the path is the folder
// of the module holding this function, found from its own address, plus log\Covenly.log.
std::string LogPath()
{
    char sz[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("COVENLY_LOG", sz, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return sz;
    HMODULE hSelf = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&LogPath), &hSelf);
    n = GetModuleFileNameA(hSelf, sz, MAX_PATH);
    std::string path(sz, n);
    size_t slash = path.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "log\\Covenly.log";
}

// One line into the log; the caller holds the lock.
void Log(const char* pszFormat, ...)
{
    // vsnprintf cuts longer messages at 599 characters.
    char sz[600];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    // The file is opened and closed for each line. When it cannot be opened, for instance because
    // the log folder does not exist, the line is dropped silently.
    FILE* f = fopen(LogPath().c_str(), "ab");
    if (!f)
        return;
    fprintf(f, "%s\r\n", sz);
    fclose(f);
}
} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        // The lock and the set exist from attach to detach, and every export except CovenlyCount
        // depends on them.
        InitializeCriticalSection(&g_cs);
        g_pOpen = new std::set<Writer*>();
    }
    else if (dwReason == DLL_PROCESS_DETACH)
    {
        delete g_pOpen;
        g_pOpen = NULL;
        DeleteCriticalSection(&g_cs);
    }
    return TRUE;
}

extern "C" COVENLY_WRITER WINAPI CovenlyOpen(const CovenlyParams* pParams)
{
    EnterCriticalSection(&g_cs);
    // Every call is counted, including calls that fail.
    InterlockedIncrement(&g_counts[COVENLY_COUNT_OPENS]);
    Writer* pWriter = NULL;
    // The path must hold a terminator within its 260 bytes before it is passed to fopen or to the
    // log.
    if (pParams != NULL && memchr(pParams->szPath, 0, sizeof(pParams->szPath)) != NULL)
    {
        FILE* f = fopen(pParams->szPath, "wb");
        if (f)
        {
            fwrite("CVNL", 1, 4, f);
            // The block follows the 4-byte tag as raw bytes, all 312 of them.
            fwrite(pParams, sizeof(*pParams), 1, f);
            pWriter = new Writer{f};
            g_pOpen->insert(pWriter);
        }
    }
    Log("open %ux%u %s -> %s", pParams ? pParams->wWidth : 0, pParams ? pParams->wHeight : 0,
        pParams && memchr(pParams->szPath, 0, sizeof(pParams->szPath)) ? pParams->szPath : "(no path)",
        pWriter ? "ok" : "failed");
    LeaveCriticalSection(&g_cs);
    return pWriter;
}

extern "C" void WINAPI CovenlyWrite(COVENLY_WRITER hWriter, int nType, const void* pData, int nLength)
{
    EnterCriticalSection(&g_cs);
    Writer* pWriter = static_cast<Writer*>(hWriter);
    if (g_pOpen->count(pWriter) == 0)
    {
        InterlockedIncrement(&g_counts[COVENLY_COUNT_CLOSED_WRITES]);
        Log("write %d on a handle that is not open", nType);
    }
    else if (pData != NULL && nLength >= 0)
    {
        // This branch runs only for an open handle with data and a length of at least 0. On an
        // open handle, a null buffer or a negative length writes nothing and is not counted.
        InterlockedIncrement(&g_counts[COVENLY_COUNT_WRITES]);
        // Each sample record is its type and length as two 4-byte values, then its bytes, so a
        // 100-byte video sample takes 8 + 100 bytes.
        const uint32_t header[2] = {(uint32_t)nType, (uint32_t)nLength};
        fwrite(header, sizeof(header), 1, pWriter->pFile);
        fwrite(pData, 1, (size_t)nLength, pWriter->pFile);
    }
    LeaveCriticalSection(&g_cs);
}

extern "C" void WINAPI CovenlyClose(COVENLY_WRITER* phWriter)
{
    EnterCriticalSection(&g_cs);
    InterlockedIncrement(&g_counts[COVENLY_COUNT_CLOSES]);
    // The caller's handle is only read here, never cleared.
    Writer* pWriter = phWriter ? static_cast<Writer*>(*phWriter) : NULL;
    // erase returns 1 only for a handle still in the set. A second close of the same handle
    // therefore takes the else branch and frees nothing.
    if (pWriter != NULL && g_pOpen->erase(pWriter) == 1)
    {
        fclose(pWriter->pFile);
        delete pWriter;
        Log("close");
    }
    else
        Log("close of a handle that is not open");
    LeaveCriticalSection(&g_cs);
}

extern "C" int WINAPI CovenlyCount(int nWhich)
{
    // Indexes outside 0 to 3 read as 0.
    return nWhich >= 0 && nWhich < 4 ? (int)g_counts[nWhich] : 0;
}
