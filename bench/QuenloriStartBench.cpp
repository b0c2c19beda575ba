// Start-up of the main program: time from process start to the conference window shown, logged in to the
// conference server (hosted here on the port that Quenlori.ini names, from Servers.ini). Run from build/bin:
// quenlori_start_bench.exe [RUNS]. The first run is the cold one (Wine loading the program's libraries).
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "ConfServer.h"
#include "ConfServerConfig.h"

namespace
{
struct Find
{
    DWORD dwPid;
    HWND hWnd;
};

// The main window: a visible dialog of the process with its user-list tab (1096) and a caption.
BOOL CALLBACK FindMain(HWND hWnd, LPARAM lParam)
{
    Find* pFind = (Find*)lParam;
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    char szTitle[64] = {0};
    if (dwPid == pFind->dwPid && IsWindowVisible(hWnd) && GetDlgItem(hWnd, 1096) != NULL &&
        GetWindowTextA(hWnd, szTitle, sizeof(szTitle)) > 0)
    {
        pFind->hWnd = hWnd;
        return FALSE;
    }
    return TRUE;
}

std::string ProgramDir()
{
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string s = szPath;
    return s.substr(0, s.rfind('\\') + 1);
}
} // namespace

int main(int argc, char** argv)
{
    const int nRuns = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const std::string strDir = ProgramDir();
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    CConfServerConfig config;
    std::string strError;
    if (!config.LoadFromIni((strDir + "Servers.ini").c_str(), strError))
    {
        fprintf(stderr, "Servers.ini: %s\n", strError.c_str());
        return 1;
    }
    const int nPort = GetPrivateProfileIntA("appinfo", "DsSvrPort", 8875, (strDir + "Quenlori.ini").c_str());
    CConfServer server;
    server.SetLog(nullptr);
    if (!server.Start(config, (uint16_t)nPort))
    {
        fprintf(stderr, "the conference server cannot listen on port %d (is Servers.exe running?)\n", nPort);
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < nRuns; i++)
    {
        std::string strCommand = "\"" + strDir + "Quenlori.exe\" 127.0.0.1 user1 user1 1";
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        LARGE_INTEGER f, t0, t1;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&t0);
        if (!CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, strDir.c_str(), &si, &pi))
        {
            fprintf(stderr, "Quenlori.exe could not be started\n");
            return 1;
        }
        Find find = {pi.dwProcessId, NULL};
        for (int n = 0; n < 6000 && find.hWnd == NULL; n++)
        {
            EnumWindows(FindMain, (LPARAM)&find);
            if (find.hWnd == NULL)
                Sleep(5);
        }
        QueryPerformanceCounter(&t1);
        const double dSeconds = (double)(t1.QuadPart - t0.QuadPart) / (double)f.QuadPart;
        if (find.hWnd == NULL)
            printf("run %d: no main window within 30 s\n", i + 1);
        else
        {
            times.push_back(dSeconds);
            printf("run %d: main window after %.3f s\n", i + 1, dSeconds);
        }
        // The program takes its tray icon (id 128 on its main window) away when it closes. A killed instance
        // would leave the icon to the shell, which then holds up the next start's first window (1.3-1.5 s
        // under Wine), a delay no user's restart after closing the program meets.
        if (find.hWnd != NULL)
        {
            NOTIFYICONDATAA nid = {};
            nid.cbSize = sizeof(nid);
            nid.hWnd = find.hWnd;
            nid.uID = 128;
            Shell_NotifyIconA(NIM_DELETE, &nid);
        }
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        Sleep(500);
    }
    if (times.size() > 1)
    {
        std::vector<double> warm(times.begin() + 1, times.end());
        std::sort(warm.begin(), warm.end());
        printf("warm runs: best %.3f s, median %.3f s (goal: under 2 s)\n", warm.front(), warm[warm.size() / 2]);
    }
    server.Stop();
    return 0;
}
