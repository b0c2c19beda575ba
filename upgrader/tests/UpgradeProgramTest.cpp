// Renewel.exe as a program: too few arguments end it without a window; laid out in a "temp" folder as the
// main program lays it out and started with the eight quoted arguments, it downloads the stand-in
// installer from the stand-in file server, checks it, runs it with "/s" and ends.
#include <gtest/gtest.h>

#include "FileServer.h"
#include "UpgradeTestWindow.h"
#include "UpgraderTestHelpers.h"

#include <vector>

namespace
{
// Runs a command line; the exit code, or -1 when it does not end in time.
int RunProgram(const std::string& commandLine, DWORD dwTimeoutMs)
{
    std::string line = commandLine;
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -2;
    CloseHandle(pi.hThread);
    DWORD dwCode = (DWORD)-1;
    if (WaitForSingleObject(pi.hProcess, dwTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &dwCode);
    else
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    return (int)dwCode;
}

bool CopyInto(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; }

// Answers the message boxes of one process: each visible window of it with an OK or Cancel button has its
// text kept and the button pressed.
struct BoxAnswerer
{
    DWORD dwProcessId;
    std::vector<std::string> texts;

    static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
    {
        BoxAnswerer* pThis = reinterpret_cast<BoxAnswerer*>(lParam);
        DWORD dwPid = 0;
        GetWindowThreadProcessId(hWnd, &dwPid);
        if (dwPid != pThis->dwProcessId || !IsWindowVisible(hWnd))
            return TRUE;
        for (int nID : {IDOK, IDCANCEL})
        {
            HWND hButton = GetDlgItem(hWnd, nID);
            if (hButton == NULL)
                continue;
            char szText[512] = "";
            // The text's control id: 0xFFFF on Windows, 100 under Wine.
            if (GetDlgItemTextA(hWnd, 0xFFFF, szText, sizeof(szText)) == 0)
                GetDlgItemTextA(hWnd, 100, szText, sizeof(szText));
            pThis->texts.push_back(szText);
            PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)hButton);
            break;
        }
        return TRUE;
    }
};

// Runs a command line and answers its message boxes; the exit code, or -1 when it does not end in time.
int RunAnsweringBoxes(const std::string& commandLine, DWORD dwTimeoutMs, std::vector<std::string>* pTexts)
{
    std::string line = commandLine;
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -2;
    CloseHandle(pi.hThread);
    BoxAnswerer answerer{pi.dwProcessId, {}};
    DWORD dwStart = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, 200) == WAIT_TIMEOUT)
    {
        if (GetTickCount() - dwStart > dwTimeoutMs)
        {
            TerminateProcess(pi.hProcess, 99);
            CloseHandle(pi.hProcess);
            return -1;
        }
        EnumWindows(BoxAnswerer::Visit, (LPARAM)&answerer);
    }
    DWORD dwCode = (DWORD)-1;
    GetExitCodeProcess(pi.hProcess, &dwCode);
    CloseHandle(pi.hProcess);
    *pTexts = answerer.texts;
    return (int)dwCode;
}
} // namespace

TEST(UpgradeProgram, SevenArgumentsEndItWithoutAWindow)
{
    std::string line = "\"" + ProgramDir() + "Renewel.exe\" \"127.0.0.1\" \"8870\" \"4711\" \"1\" \"" +
                       std::string(kTestFileGuid) + "\" \"C:\\nowhere\\Freshkit.exe\"";
    // With a window it would wait for the download or for the user; without one it ends at once.
    EXPECT_EQ(RunProgram(line, 30000), 1);
}

TEST(UpgradeProgram, WholeUpgradeFromTheTemporaryCopy)
{
    ScratchDir root;
    // The main program's directory has a space in its name; the upgrader runs from its "temp" folder.
    std::string programDir = root.File("Quen lori\\");
    std::string temp = programDir + "temp\\";
    ASSERT_TRUE(CreateDirectoryA(programDir.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryA((temp + "LANGUAGE").c_str(), NULL));
    const std::string bin = ProgramDir();
    for (const char* name : {"English.ini", "SimplifiedChinese.ini", "TraditionalChinese.ini"})
        ASSERT_TRUE(CopyInto(bin + "Language\\" + name, temp + "LANGUAGE\\" + name)) << name;
    ASSERT_TRUE(CopyInto(bin + "Renewel.exe", temp + "Interwel.exe"));
    for (const char* name : {"Ferrymoor.dll", "Wirelatch.dll", "Photoquill.dll"})
        ASSERT_TRUE(CopyInto(bin + name, temp + name)) << name;

    std::string installer;
    ASSERT_TRUE(ReadBytes(bin + "InstallerStandIn.exe", &installer));
    ASSERT_TRUE(WriteWholeFile(root.File("original.exe"), installer));
    ASSERT_TRUE(WriteWholeFile(temp + "Com.ini", "[Find]\r\nINI=Renewel.ini\r\n"));
    ASSERT_TRUE(WriteWholeFile(temp + "Renewel.ini", "[Language]\r\nLanguage=Simplified Chinese\r\n[Upgrade]\r\n"
                                                 "InstallerSHA256=" + FileDigestHex(root.File("original.exe")) +
                                                 "\r\n"));

    ScratchDir store;
    CFileServer server;
    ASSERT_TRUE(server.Start(0, store.Path().c_str()));
    UpgradeArgs args = MakeUpgradeArgs(temp + "Freshkit.exe", server.GetPort());
    std::string stored = server.GetStoredPath(kTestConfId, (const unsigned char*)args.szFileId, 1);
    CreateDirectoryA(stored.substr(0, stored.rfind('\\')).c_str(), NULL);
    ASSERT_TRUE(WriteWholeFile(stored, installer));

    // "%s" "%s" "%d" "%d" "%d" "%s" "%stemp\Freshkit.exe" "0", as the main program composes it.
    char szLine[2048];
    snprintf(szLine, sizeof(szLine), "\"%stemp\\Interwel.exe\" \"%s\" \"%d\" \"%d\" \"%d\" \"%s\" \"%stemp\\Freshkit.exe\" \"0\"",
             programDir.c_str(), "127.0.0.1", server.GetPort(), (int)kTestConfId, (int)kTestAccess, kTestFileGuid,
             programDir.c_str());
    EXPECT_EQ(RunProgram(szLine, 90000), 0) << "downloaded, checked, installed";
    server.Stop();

    std::string commandLine;
    ASSERT_TRUE(ReadBytes(temp + "Freshkit.exe.ran", &commandLine));
    EXPECT_EQ(commandLine, "\"" + temp + "Freshkit.exe\" /s");
    EXPECT_FALSE(FileExists(temp + "Freshkit.exe")) << "deleted after the installer ended";
    char szLanguage[64];
    GetPrivateProfileStringA("Language", "Language", "", szLanguage, sizeof(szLanguage), (temp + "Renewel.ini").c_str());
    EXPECT_STREQ(szLanguage, "Simplified Chinese");
}

TEST(UpgradeProgram, WithoutTheTransferLibraryItSaysSoAndEndsAsAFailedDownload)
{
    ScratchDir root;
    std::string temp = root.File("temp\\");
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryA((temp + "LANGUAGE").c_str(), NULL));
    const std::string bin = ProgramDir();
    ASSERT_TRUE(CopyInto(bin + "Language\\English.ini", temp + "LANGUAGE\\English.ini"));
    ASSERT_TRUE(CopyInto(bin + "Renewel.exe", temp + "Interwel.exe")); // and no Ferrymoor.dll beside it
    ASSERT_TRUE(WriteWholeFile(temp + "Com.ini", "[Find]\r\nINI=Renewel.ini\r\n"));
    ASSERT_TRUE(WriteWholeFile(temp + "Renewel.ini", "[Language]\r\nLanguage=English\r\n"));

    char szLine[2048];
    snprintf(szLine, sizeof(szLine), "\"%sInterwel.exe\" \"127.0.0.1\" \"1\" \"%d\" \"%d\" \"%s\" \"%sFreshkit.exe\" \"0\"",
             temp.c_str(), (int)kTestConfId, (int)kTestAccess, kTestFileGuid, temp.c_str());
    std::vector<std::string> texts;
    EXPECT_EQ(RunAnsweringBoxes(szLine, 60000, &texts), (int)CUpgradeDlg::OUTCOME_DOWNLOAD_FAILED);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "The new version could not be downloaded.");
}
