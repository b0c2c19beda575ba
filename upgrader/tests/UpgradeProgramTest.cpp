// Renewel.exe as a program: too few arguments end it without a window; laid out in a "temp" folder as the
// main program lays it out and started with the eight quoted arguments, it downloads the stand-in
// installer from the stand-in file server, checks it, runs it with "/s" and ends.
#include <gtest/gtest.h>

#include "FileServer.h"
#include "UpgradeTestWindow.h"
#include "UpgraderTestHelpers.h"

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
