// Ferrymoor.dll: the library's start-up (log, task manager) and its exported functions.
#include <windows.h>
#include <stdio.h>

#include "Ferrymoor.h"
#include "FtpLog.h"
#include "FtpManager.h"

// The .def file exports these by ordinal (and strlwr by name).
#define FERRYMOOR_EXPORT extern "C"

namespace
{

// Opens the library's log in the program's "log" directory when the library loads.
struct CFerrymoorApp
{
    // Builds the log path from the program's folder; for example, a program at C:\App\prog.exe
    // logs to C:\App\log\Ferrymoor.log.
    CFerrymoorApp()
    {
        char szExe[MAX_PATH] = "";
        char szDir[MAX_PATH] = "";
        DWORD n = GetModuleFileNameA(NULL, szExe, MAX_PATH);
        // GetModuleFileNameA returns MAX_PATH when the name was cut short. In that case, or for a
        // name of 3 characters or fewer, szDir stays empty and the log path is relative to the
        // current directory.
        if (n > 3 && n < MAX_PATH)
        {
            char* pSlash = strrchr(szExe, '\\');
            if (pSlash)
            {
                // Cutting the string just after the last backslash keeps the backslash, so szDir
                // ends in '\'.
                pSlash[1] = 0;
                lstrcpynA(szDir, szExe, MAX_PATH);
            }
        }
        char szLog[MAX_PATH + 32];
        // The buffer leaves 32 bytes beyond MAX_PATH for the suffix, and snprintf truncates rather
        // than overflowing.
        snprintf(szLog, sizeof(szLog), "%slog\\Ferrymoor.log", szDir);
        FtpLog().Open(szLog, FALSE);
        FTP_LOG("Ferrymoor Start \n");
    }
};

// Built in this order when the library loads: the log first, then the manager (which starts Wirelatch).
CFerrymoorApp theApp;
// Globals in one file are destroyed in reverse order, so the manager goes before theApp.
CFtpManager g_FtpManager;

} // namespace

FERRYMOOR_EXPORT int __stdcall FerrymoorSendFile(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                 const char** paths, const char* szServerIp, WORD wPort,
                                                 int nCount, int cmpFlag)
{
    // Passes 0 for SendFile's last two arguments, which FerrymoorSendFileEx and
    // FerrymoorSendFileEx2 take from their own parameters.
    return g_FtpManager.SendFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag, 0,
                                 0);
}

FERRYMOOR_EXPORT int __stdcall FerrymoorRecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                const char** paths, const char* szServerIp, WORD wPort,
                                                int nCount, int cmpFlag, WORD wExtra)
{
    // Passes wExtra, FALSE, 0 and NULL. FerrymoorRecFileEx passes 0 for wExtra and TRUE, along
    // with its priority mode and window.
    return g_FtpManager.RecFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag,
                                wExtra, FALSE, 0, NULL);
}

FERRYMOOR_EXPORT int __stdcall FerrymoorStopSend(int nTaskId)
{
    return g_FtpManager.StopSend(nTaskId);
}

FERRYMOOR_EXPORT int __stdcall FerrymoorStopRec(int nTaskId)
{
    return g_FtpManager.StopRec(nTaskId);
}

FERRYMOOR_EXPORT DWORD __stdcall FerrymoorGetSendProgress(int nTaskId, int* pnCurrent, int* pnPercent,
                                                          int* pnDone)
{
    return g_FtpManager.GetSendProgress(nTaskId, pnCurrent, pnPercent, pnDone);
}

FERRYMOOR_EXPORT DWORD __stdcall FerrymoorGetRecProgress(int nTaskId, int* pnCurrent, int* pnPercent,
                                                         int* pnDone)
{
    return g_FtpManager.GetRecProgress(nTaskId, pnCurrent, pnPercent, pnDone);
}

FERRYMOOR_EXPORT int __stdcall FerrymoorRecFileEx(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                  const char** paths, const char* szServerIp, WORD wPort,
                                                  int nCount, int cmpFlag, int nPriorityMode, HWND hNotify)
{
    return g_FtpManager.RecFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag, 0,
                                TRUE, nPriorityMode, hNotify);
}

FERRYMOOR_EXPORT BOOL __stdcall FerrymoorRecPrioritize(int nTaskId, int nIndex)
{
    return g_FtpManager.RecPrioritize(nTaskId, nIndex);
}

FERRYMOOR_EXPORT int __stdcall FerrymoorSendFileEx(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                   const char** paths, const char* szServerIp, WORD wPort,
                                                   int nCount, int cmpFlag, int nPriorityMode)
{
    return g_FtpManager.SendFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag,
                                 nPriorityMode, 0);
}

FERRYMOOR_EXPORT BOOL __stdcall FerrymoorSendPrioritize(int nTaskId, int nIndex)
{
    return g_FtpManager.SendPrioritize(nTaskId, nIndex);
}

FERRYMOOR_EXPORT int __stdcall FerrymoorSendFileEx2(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                    const char** paths, const char* szServerIp, WORD wPort,
                                                    int nCount, int jpegFlag, int cmpFlag, int nPriorityMode)
{
    // jpegFlag comes before cmpFlag in this function's parameters but goes last in the SendFile
    // call.
    return g_FtpManager.SendFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag,
                                 nPriorityMode, jpegFlag);
}

// Exported as "strlwr". Lower-cases ASCII letters in place; the second byte of a double-byte character of
// the ANSI code page is left alone (it may fall in the 'A'..'Z' range without being a letter).
FERRYMOOR_EXPORT char* __cdecl FerrymoorStrlwr(char* pszText)
{
    // A NULL pointer is returned unchanged.
    if (!pszText)
        return pszText;
    for (unsigned char* p = (unsigned char*)pszText; *p; ++p)
    {
        // IsDBCSLeadByte tests against the ANSI code page. The byte after a lead byte is skipped,
        // so a trail byte of 0x41 stays as it is.
        if (IsDBCSLeadByte(*p))
        {
            // A lead byte just before the terminator ends the loop, so ++p never steps past the
            // NUL.
            if (!p[1])
                break;
            ++p;
        }
        else if (*p >= 'A' && *p <= 'Z')
            *p = (unsigned char)(*p - 'A' + 'a');
    }
    return pszText;
}
