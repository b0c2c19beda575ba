// Quenlori.exe started for real: command-line login and login through the login dialog to the stand-in
// conference server, the second start that brings the first window to the front, and a room that is not on
// the room list. Each test builds a program directory of its own; the tests run under a Wine prefix of their
// own (run-own-prefix.sh), because the instance semaphore and the window search reach every program of one
// wineserver.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "LoopbackPorts.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
const char PASSWORD[] = "Pa55-word";
const int PROMPT_MESSAGE_ID = 1047;
const int MAIN_TAB_ID = 1096; // the user-list tab of the main window


struct FoundWindow
{
    DWORD dwPid;
    HWND hWnd;
    bool bNeedMain; // the main window (with its user-list tab) rather than a prompt
};

BOOL CALLBACK FindProcessDialog(HWND hWnd, LPARAM lParam)
{
    FoundWindow* pFind = (FoundWindow*)lParam;
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    char szClass[64] = {0};
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (dwPid != pFind->dwPid || strcmp(szClass, "#32770") != 0 || !IsWindowVisible(hWnd))
        return TRUE;
    if ((GetDlgItem(hWnd, MAIN_TAB_ID) != NULL) != pFind->bNeedMain)
        return TRUE;
    pFind->hWnd = hWnd;
    return FALSE;
}

BOOL CALLBACK FindTree(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = {0};
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (strcmp(szClass, WC_TREEVIEWA) != 0)
        return TRUE;
    *(HWND*)lParam = hWnd;
    return FALSE;
}

// The number of items of the user list's tree in the main window (-1 without a tree).
int CountUserListItems(HWND hMain)
{
    HWND hTree = NULL;
    EnumChildWindows(hMain, FindTree, (LPARAM)&hTree);
    return hTree != NULL ? (int)SendMessageA(hTree, TVM_GETCOUNT, 0, 0) : -1;
}

// A visible dialog of the process, waited for up to 20 s.
HWND WaitForDialog(DWORD dwPid, bool bRoomWindow)
{
    for (int i = 0; i < 400; i++)
    {
        FoundWindow find = {dwPid, NULL, bRoomWindow};
        EnumWindows(FindProcessDialog, (LPARAM)&find);
        if (find.hWnd != NULL)
            return find.hWnd;
        Sleep(50);
    }
    return NULL;
}

// A program directory with Quenlori.exe, its libraries, texts and configuration, and the stand-in servers
// on free ports.
class QuenloriProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strDir = m_dir.Dir();
        ASSERT_TRUE(FileExists(m_strDir));
        for (const char* pszDir : {"Language", "Skins", "log"})
            CreateDirectoryA((m_strDir + pszDir).c_str(), NULL);
        for (const char* pszFile : {"Quenlori.exe", "Moothub.dll", "Sonoveil.dll", "Snarewell.dll",
                                    "Pacegauge.dll",
                                    "Pacegauge.ini", "Servers.exe", "Servers.ini",
                                    "Com.ini", "Config.ini", "Quenlori.ini", "Language\\English.ini",
                                    "Language\\SimplifiedChinese.ini", "Language\\TraditionalChinese.ini",
                                    "Skins\\Skin.ini", "Skins\\SkinBlue.dll", "Skins\\SkinJade.dll"})
            CopyFileA((ProgramDir() + pszFile).c_str(), (m_strDir + pszFile).c_str(), FALSE);

        m_nPort = FreeLoopbackPort();
        std::string strServers = m_strDir + "Servers.ini";
        std::string strPort = std::to_string(m_nPort);
        std::string strFilePort = std::to_string(FreeLoopbackPort());
        WritePrivateProfileStringA("Conference", "Port", strPort.c_str(), strServers.c_str());
        WritePrivateProfileStringA("Conference", "WBServer",
                                   ("127.0.0.1:" + std::to_string(FreeLoopbackPort())).c_str(),
                                   strServers.c_str());
        WritePrivateProfileStringA("Conference", "FileServer", ("127.0.0.1:" + strFilePort).c_str(),
                                   strServers.c_str());
        WritePrivateProfileStringA("FileServer", "Port", strFilePort.c_str(), strServers.c_str());
        WritePrivateProfileStringA("Users", "tester", PASSWORD, strServers.c_str());
        WritePrivateProfileStringA("appinfo", "DsSvrPort", strPort.c_str(), (m_strDir + "Quenlori.ini").c_str());

        m_hServers = Start("Servers.exe", "\"" + strServers + "\"");
        ASSERT_NE(nullptr, m_hServers);
        for (int i = 0; i < 200 && !LoopbackAccepts(m_nPort); i++)
            Sleep(50);
        ASSERT_TRUE(LoopbackAccepts(m_nPort));
    }

    void TearDown() override
    {
        for (HANDLE h : m_processes)
        {
            if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT)
                TerminateProcess(h, 1);
            WaitForSingleObject(h, 5000);
            CloseHandle(h);
        }
    }

    HANDLE Start(const std::string& strProgram, const std::string& strArgs)
    {
        std::string strPath = m_strDir + strProgram;
        std::string strCommand = "\"" + strPath + "\" " + strArgs;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessA(strPath.c_str(), &strCommand[0], NULL, NULL, FALSE, 0, NULL, m_strDir.c_str(), &si, &pi))
            return NULL;
        CloseHandle(pi.hThread);
        m_processes.push_back(pi.hProcess);
        return pi.hProcess;
    }

    std::string LoginArgs(const char* pszRoom) const
    {
        return std::string("127.0.0.1 tester ") + PASSWORD + " " + pszRoom;
    }

    // Ends the program through its window (a close, confirmed in the exit question) and returns its exit
    // code. Every prompt the program shows meanwhile (a device error of the media start) is answered.
    static DWORD CloseAndWait(HANDLE hProcess, HWND hWnd)
    {
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
        bool bEnded = false;
        for (int i = 0; i < 100 && !bEnded; i++)
        {
            FoundWindow find = {GetProcessId(hProcess), NULL, false};
            EnumWindows(FindProcessDialog, (LPARAM)&find);
            if (find.hWnd != NULL)
                PostMessageA(find.hWnd, WM_COMMAND, IDOK, 0);
            bEnded = WaitForSingleObject(hProcess, 200) == WAIT_OBJECT_0;
        }
        if (!bEnded)
            return (DWORD)-1;
        DWORD dwCode = 0;
        GetExitCodeProcess(hProcess, &dwCode);
        return dwCode;
    }

    TempDir m_dir{"quenlori run"}; // removed once the processes above have ended
    std::string m_strDir;
    int m_nPort = 0;
    HANDLE m_hServers = NULL;
    std::vector<HANDLE> m_processes;
};
} // namespace

TEST_F(QuenloriProcessTest, LogsInFromTheCommandLineAndHoldsTheCallersEvent)
{
    HANDLE hApp = Start("Quenlori.exe", LoginArgs("1") + " 0 QuenloriProcessTestEvent");
    ASSERT_NE(nullptr, hApp);
    HWND hRoom = WaitForDialog(GetProcessId(hApp), true);
    ASSERT_NE(nullptr, hRoom);
    char szTitle[64] = {0};
    GetWindowTextA(hRoom, szTitle, sizeof(szTitle));
    EXPECT_STREQ("Quenlori", szTitle);

    HANDLE hEvent = OpenEventA(SYNCHRONIZE, FALSE, "QuenloriProcessTestEvent");
    EXPECT_NE(nullptr, hEvent);
    if (hEvent != NULL)
    {
        EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(hEvent, 0));
        CloseHandle(hEvent);
    }

    // The own user is the room's one member: the request group and the own user's node at least.
    EXPECT_GE(CountUserListItems(hRoom), 2);

    EXPECT_EQ(0u, CloseAndWait(hApp, hRoom));
    std::string strLog = ReadWholeFile(m_strDir + "log\\Quenlori.log");
    EXPECT_NE(std::string::npos, strLog.find("CTolvaneApp::Login 5"));
    EXPECT_NE(std::string::npos, strLog.find("CTolvaneApp::InitInstance 8"));
    // The main window was built with the room's one user and released.
    EXPECT_NE(std::string::npos, strLog.find("当前有 1 个用户!"));
    EXPECT_NE(std::string::npos, strLog.find("VDlgMain::InitDialog Success !"));
    EXPECT_NE(std::string::npos, strLog.find("VMainFrame::Release 11,"));
    EXPECT_NE(std::string::npos, strLog.find("tester *** 1 0 QuenloriProcessTestEvent"));
    EXPECT_EQ(std::string::npos, strLog.find(PASSWORD));
}

TEST_F(QuenloriProcessTest, WithoutACommandLineTheLoginDialogLogsAUserIn)
{
    HANDLE hApp = Start("Quenlori.exe", "");
    ASSERT_NE(nullptr, hApp);
    HWND hLogin = WaitForDialog(GetProcessId(hApp), false);
    ASSERT_NE(nullptr, hLogin);
    ASSERT_NE(nullptr, GetDlgItem(hLogin, 1016)) << "the login dialog";
    SetDlgItemTextA(hLogin, 1016, "tester");
    SetDlgItemTextA(hLogin, 1017, PASSWORD);
    PostMessageA(hLogin, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)GetDlgItem(hLogin, 1001));

    // The stand-in server offers two rooms: the room page, its first room preselected.
    HWND hPage = NULL;
    for (int i = 0; i < 400 && hPage == NULL; i++)
    {
        HWND h = WaitForDialog(GetProcessId(hApp), false);
        if (h != NULL && GetDlgItem(h, 1014) != NULL)
            hPage = h;
        else
            Sleep(50);
    }
    ASSERT_NE(nullptr, hPage);
    PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), (LPARAM)GetDlgItem(hPage, 1001));

    HWND hRoom = WaitForDialog(GetProcessId(hApp), true);
    ASSERT_NE(nullptr, hRoom);
    std::string strLog = ReadWholeFile(m_strDir + "log\\Quenlori.log");
    EXPECT_NE(std::string::npos, strLog.find("CTolvaneApp::Login 5"));
    EXPECT_EQ(0u, CloseAndWait(hApp, hRoom));
    // The login is saved for the next start.
    char szUser[64] = {0};
    GetPrivateProfileStringA("login", "User", "", szUser, sizeof(szUser), (m_strDir + "Quenlori.ini").c_str());
    EXPECT_STREQ("tester", szUser);
}

TEST_F(QuenloriProcessTest, ASecondStartBringsTheFirstWindowBackAndEnds)
{
    HANDLE hFirst = Start("Quenlori.exe", LoginArgs("1"));
    ASSERT_NE(nullptr, hFirst);
    HWND hRoom = WaitForDialog(GetProcessId(hFirst), true);
    ASSERT_NE(nullptr, hRoom);
    ShowWindow(hRoom, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(hRoom) != FALSE; }, SLOW_WORK_GUARD_MS));

    HANDLE hSecond = Start("Quenlori.exe", LoginArgs("1"));
    ASSERT_NE(nullptr, hSecond);
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hSecond, 20000));
    DWORD dwCode = 1;
    GetExitCodeProcess(hSecond, &dwCode);
    EXPECT_EQ(0u, dwCode);

    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(hFirst, 0)); // the first one runs on
    // The second start asked the first to restore its window; the first does it in its own time.
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(hRoom); }, SLOW_WORK_GUARD_MS));
    EXPECT_EQ(0u, CloseAndWait(hFirst, hRoom));
}

TEST_F(QuenloriProcessTest, ARoomMissingFromTheListEndsTheStartWithItsMessage)
{
    HANDLE hApp = Start("Quenlori.exe", LoginArgs("99"));
    ASSERT_NE(nullptr, hApp);
    HWND hPrompt = WaitForDialog(GetProcessId(hApp), false);
    ASSERT_NE(nullptr, hPrompt);
    char szText[256] = {0};
    GetDlgItemTextA(hPrompt, PROMPT_MESSAGE_ID, szText, sizeof(szText));
    char szExpected[256] = {0};
    GetPrivateProfileStringA("String", "IDS_ROOM_NOT_FOUND", "", szExpected, sizeof(szExpected),
                             (m_strDir + "Language\\SimplifiedChinese.ini").c_str());
    EXPECT_STRNE("", szExpected);
    EXPECT_STREQ(szExpected, szText);

    PostMessageA(hPrompt, WM_COMMAND, IDOK, 0);
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hApp, 20000));
    DWORD dwCode = 1;
    GetExitCodeProcess(hApp, &dwCode);
    EXPECT_EQ(0u, dwCode);
    std::string strLog = ReadWholeFile(m_strDir + "log\\Quenlori.log");
    EXPECT_NE(std::string::npos, strLog.find("room 99 not found"));
    EXPECT_EQ(std::string::npos, strLog.find("CTolvaneApp::Login 4"));
}

TEST_F(QuenloriProcessTest, AStartEndsAWindowlessCopyOfItsOwnFileOnly)
{
    // The same name in another folder is another program: a start leaves it running, finds the instance
    // semaphore it holds and ends.
    std::string strOther = m_strDir + "other copy\\";
    ASSERT_TRUE(CreateDirectoryA(strOther.c_str(), NULL));
    ASSERT_TRUE(CopyFileA((m_strDir + "Quenlori.exe").c_str(), (strOther + "Quenlori.exe").c_str(), FALSE));
    HANDLE hOther = Start("other copy\\Quenlori.exe", LoginArgs("1"));
    ASSERT_NE(nullptr, hOther);
    HWND hOtherPrompt = WaitForDialog(GetProcessId(hOther), false); // it has no conference library
    ASSERT_NE(nullptr, hOtherPrompt);
    HANDLE hRefused = Start("Quenlori.exe", LoginArgs("1"));
    ASSERT_NE(nullptr, hRefused);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hRefused, 20000));
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(hOther, 0));
    PostMessageA(hOtherPrompt, WM_COMMAND, IDOK, 0);
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hOther, 20000));

    // A copy of the same file waiting in a prompt (nothing answers at 127.0.0.2) has no main window: a new
    // start ends it and then runs.
    HANDLE hStale = Start("Quenlori.exe", std::string("127.0.0.2 tester ") + PASSWORD + " 1");
    ASSERT_NE(nullptr, hStale);
    ASSERT_NE(nullptr, WaitForDialog(GetProcessId(hStale), false));
    HANDLE hNew = Start("Quenlori.exe", LoginArgs("1"));
    ASSERT_NE(nullptr, hNew);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hStale, 20000));
    HWND hRoom = WaitForDialog(GetProcessId(hNew), true);
    ASSERT_NE(nullptr, hRoom);
    EXPECT_EQ(0u, CloseAndWait(hNew, hRoom));
}

// The About command of the system menu opens the About box with the client's version; a click hides it.
TEST_F(QuenloriProcessTest, TheAboutCommandOpensTheAboutBox)
{
    HANDLE hApp = Start("Quenlori.exe", LoginArgs("1"));
    ASSERT_NE(nullptr, hApp);
    HWND hRoom = WaitForDialog(GetProcessId(hApp), true);
    ASSERT_NE(nullptr, hRoom);
    const int ABOUT_COMMAND = 32778, ABOUT_VERSION_ID = 1068;
    PostMessageA(hRoom, WM_COMMAND, ABOUT_COMMAND, 0);
    HWND hAbout = WaitForDialog(GetProcessId(hApp), false);
    ASSERT_NE(nullptr, hAbout) << "no About box";
    HWND hVersion = GetDlgItem(hAbout, ABOUT_VERSION_ID);
    ASSERT_NE(nullptr, hVersion) << "another dialog than the About box";
    char szVersion[64] = {0};
    GetWindowTextA(hVersion, szVersion, sizeof(szVersion));
    EXPECT_STRNE("", szVersion);
    PostMessageA(hAbout, WM_LBUTTONUP, 0, 0);
    for (int i = 0; i < 100 && IsWindowVisible(hAbout); i++)
        Sleep(50);
    EXPECT_FALSE(IsWindowVisible(hAbout));
    EXPECT_EQ(0u, CloseAndWait(hApp, hRoom));
}
