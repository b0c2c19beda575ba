// Servers.exe: hosts the stand-in servers (conference, file, whiteboard, screen, media and web servers) from one INI
// until "quit" or killed.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#if HAVE_CONFSERVER
#include "ConfServer.h"
#include "ConfServerConfig.h"
#endif
#if HAVE_FILESERVER
#include "FileServer.h"
#endif
#if HAVE_WBSERVER
#include "WBServer.h"
#endif
#if HAVE_WEBSERVER
#include "WebServer.h"
#endif
#if HAVE_SCREENSERVER
#include "ScreenServer.h"
#endif
#if HAVE_MEDIASERVER
#include "MediaServer.h"
#endif

namespace
{
HANDLE g_hQuit = NULL;
#if HAVE_CONFSERVER
CConfServer* g_pConfServer = nullptr; // for the "drop" and "repeat" commands
#endif
#if HAVE_FILESERVER
CFileServer* g_pFileServer = nullptr; // for the "hold files" and "release files" commands
HANDLE g_hFileGate = NULL;            // set: uploads' data is written; reset: every write waits
#endif

BOOL WINAPI OnConsoleEvent(DWORD)
{
    SetEvent(g_hQuit);
    return TRUE;
}

// Reads stdin lines; "quit" ends the program, "drop NAME" cuts the conference connection of the client
// logged in as NAME (for reconnection tests), "repeat NAME N" relays the next data message of the client logged
// in as NAME N times over (a burst), "hold files" makes the file server keep every upload's data
// waiting (an upload that does not end) until "release files". At the end of input the servers keep running.
DWORD WINAPI ReadCommands(LPVOID)
{
    char szLine[256];
    while (fgets(szLine, sizeof(szLine), stdin))
    {
        szLine[strcspn(szLine, "\r\n")] = 0;
        if (strncmp(szLine, "quit", 4) == 0)
        {
            SetEvent(g_hQuit);
            break;
        }
#if HAVE_CONFSERVER
        if (strncmp(szLine, "drop ", 5) == 0 && g_pConfServer && szLine[5])
        {
            g_pConfServer->DropClient(szLine + 5);
            printf("Servers: dropping the conference connection of %s\n", szLine + 5);
        }
        char szName[128];
        int nTimes = 0;
        if (sscanf(szLine, "repeat %127s %d", szName, &nTimes) == 2 && nTimes > 0 && g_pConfServer)
        {
            g_pConfServer->RepeatNextData(szName, nTimes);
            printf("Servers: the next data message of %s is relayed %d times\n", szName, nTimes);
        }
#endif
#if HAVE_FILESERVER
        bool bHold = strcmp(szLine, "hold files") == 0;
        if ((bHold || strcmp(szLine, "release files") == 0) && g_pFileServer)
        {
            if (bHold)
                ResetEvent(g_hFileGate);
            else
                SetEvent(g_hFileGate);
            printf("Servers: the file server %s uploads' data\n", bHold ? "holds" : "writes");
        }
#endif
    }
    return 0;
}

std::string ProgramDir()
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string s(szPath, n);
    size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}
} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    std::string strIni = argc > 1 ? argv[1] : ProgramDir() + "Servers.ini";
    char szFull[MAX_PATH];
    if (GetFullPathNameA(strIni.c_str(), MAX_PATH, szFull, NULL))
        strIni = szFull;
    printf("Servers: configuration %s\n", strIni.c_str());
    g_hQuit = CreateEventA(NULL, TRUE, FALSE, NULL);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);

#if HAVE_CONFSERVER
    CConfServerConfig config;
    std::string strError;
    if (!config.LoadFromIni(strIni.c_str(), strError))
    {
        printf("Servers: conference server not started: %s\n", strError.c_str());
        return 1;
    }
    CConfServer confServer;
    if (!confServer.Start(config, config.m_wPort))
    {
        printf("Servers: the conference server cannot listen on port %u\n", config.m_wPort);
        return 1;
    }
    g_pConfServer = &confServer;
#endif

#if HAVE_FILESERVER
    // [FileServer] Port and Folder (relative to the program directory).
    int nFilePort = int(GetPrivateProfileIntA("FileServer", "Port", 8870, strIni.c_str()));
    char szFolder[MAX_PATH];
    GetPrivateProfileStringA("FileServer", "Folder", "FileStore", szFolder, MAX_PATH, strIni.c_str());
    std::string strFolder = szFolder;
    if (strFolder.find(':') == std::string::npos && strFolder.compare(0, 1, "\\") != 0)
        strFolder = ProgramDir() + strFolder;
    CreateDirectoryA(strFolder.c_str(), NULL);
    CFileServer fileServer;
    // IdleSeconds (0: never) and MaxConnections (0: no limit).
    fileServer.SetLimits(GetPrivateProfileIntA("FileServer", "IdleSeconds", 300, strIni.c_str()) * 1000,
                         int(GetPrivateProfileIntA("FileServer", "MaxConnections", 256, strIni.c_str())));
    if (!fileServer.Start(nFilePort, strFolder.c_str()))
    {
        printf("Servers: the file server cannot listen on port %d\n", nFilePort);
        return 1;
    }
    printf("Servers: file server on 127.0.0.1:%d, folder %s\n", int(fileServer.GetPort()), strFolder.c_str());
    // The gate stays open until "hold files".
    g_hFileGate = CreateEventA(NULL, TRUE, TRUE, NULL);
    FileServerFaults gate;
    gate.hWriteGate = g_hFileGate;
    fileServer.SetFaults(gate);
    g_pFileServer = &fileServer;
#endif

#if HAVE_WBSERVER
    // The whiteboard server listens on the port of the address the conference server hands out
    // ([Conference] WBServer=address:port).
    char szWB[128];
    GetPrivateProfileStringA("Conference", "WBServer", "127.0.0.1:8872", szWB, sizeof(szWB), strIni.c_str());
    const char* pszColon = strrchr(szWB, ':');
    int nWBPort = pszColon ? atoi(pszColon + 1) : 0;
    if (nWBPort <= 0 || nWBPort > 65535)
        nWBPort = 8872;
    CWBServer wbServer;
    if (!wbServer.Start(nWBPort))
    {
        printf("Servers: the whiteboard server cannot listen on port %d\n", nWBPort);
        return 1;
    }
    printf("Servers: whiteboard server on 127.0.0.1:%d\n", int(wbServer.GetPort()));
#endif

#if HAVE_SCREENSERVER
    // The screen server listens on the port of the address the conference server hands out
    // ([Conference] ScreenServer=address:port) for broadcasts and on that port + 2 for remote assistance.
    char szScreen[128];
    GetPrivateProfileStringA("Conference", "ScreenServer", "127.0.0.1:8876", szScreen, sizeof(szScreen),
                             strIni.c_str());
    const char* pszScreenColon = strrchr(szScreen, ':');
    int nScreenPort = pszScreenColon ? atoi(pszScreenColon + 1) : 0;
    if (nScreenPort <= 0 || nScreenPort > 65533)
        nScreenPort = 8876;
    // Screen sharing is an extra: the other servers run on without it.
    CScreenServer screenServer, assistServer;
    if (!screenServer.Start(nScreenPort) || !assistServer.Start(nScreenPort + 2))
    {
        screenServer.Stop();
        printf("Servers: the screen server cannot listen on ports %d and %d; no screen is shared\n", nScreenPort,
               nScreenPort + 2);
    }
    else
        printf("Servers: screen server on 127.0.0.1:%d and :%d\n", nScreenPort, nScreenPort + 2);
#endif

#if HAVE_MEDIASERVER
    // The media server listens on the port of the address the conference server hands out
    // ([Conference] MediaServer=address:port).
    char szMedia[128];
    GetPrivateProfileStringA("Conference", "MediaServer", "127.0.0.1:8874", szMedia, sizeof(szMedia), strIni.c_str());
    const char* pszMediaColon = strrchr(szMedia, ':');
    int nMediaPort = pszMediaColon ? atoi(pszMediaColon + 1) : 0;
    if (nMediaPort <= 0 || nMediaPort > 65535)
        nMediaPort = 8874;
    // Media sharing is an extra: the other servers run on without it.
    CMediaServer mediaServer;
    if (!mediaServer.Start(nMediaPort))
        printf("Servers: the media server cannot listen on port %d; no media file is shared\n", nMediaPort);
    else
        printf("Servers: media server on 127.0.0.1:%d\n", nMediaPort);
#endif

#if HAVE_WEBSERVER
    // [Web] Port and Root (the folder of the pages, relative to the program directory).
    int nWebPort = int(GetPrivateProfileIntA("Web", "Port", 8880, strIni.c_str()));
    char szRoot[MAX_PATH];
    GetPrivateProfileStringA("Web", "Root", "WebRoot", szRoot, MAX_PATH, strIni.c_str());
    std::string strRoot = szRoot;
    if (strRoot.find(':') == std::string::npos && strRoot.compare(0, 1, "\\") != 0)
        strRoot = ProgramDir() + strRoot;
    // The pages are an extra: the other servers run on without them.
    CWebServer webServer;
    if (!webServer.Start(nWebPort, strRoot.c_str()))
        printf("Servers: the web server cannot listen on port %d; no pages are served\n", nWebPort);
    else
        printf("Servers: web server on http://127.0.0.1:%d/, folder %s\n", int(webServer.GetPort()), strRoot.c_str());
#endif

    printf("Servers: running; type quit to stop\n");
    HANDLE hReader = CreateThread(NULL, 0, ReadCommands, NULL, 0, NULL);
    WaitForSingleObject(g_hQuit, INFINITE);
    printf("Servers: stopping\n");
#if HAVE_WEBSERVER
    webServer.Stop();
#endif
#if HAVE_MEDIASERVER
    mediaServer.Stop();
#endif
#if HAVE_SCREENSERVER
    assistServer.Stop();
    screenServer.Stop();
#endif
#if HAVE_WBSERVER
    wbServer.Stop();
#endif
#if HAVE_FILESERVER
    g_pFileServer = nullptr;
    fileServer.Stop();
#endif
#if HAVE_CONFSERVER
    g_pConfServer = nullptr;
    confServer.Stop();
#endif
    if (hReader)
        CloseHandle(hReader); // the reader may still wait on stdin; the process ends anyway
    return 0;
}
