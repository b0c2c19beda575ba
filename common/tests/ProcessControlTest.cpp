// Outside programs started with quoted paths, helper processes ended by their own handles, other instances
// ended by full path and never the calling process; the stand-in voting tool serves as the program.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include "HelperProcesses.h"
#include "ProcessControl.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestProcesses.h"

namespace
{
// A copy of the stand-in voting tool at the path (its folder is made).
bool PlaceTool(const std::string& strPath)
{
    CreateDirectoryA(strPath.substr(0, strPath.rfind('\\')).c_str(), NULL);
    return CopyFileA((ProgramDir() + "vote.exe").c_str(), strPath.c_str(), FALSE) != FALSE;
}

// The lines the tool at the path wrote so far (it writes one when it has started).
std::string WaitForRecord(const std::string& strToolPath, DWORD dwPid)
{
    const std::string strNeedle = std::to_string(dwPid) + " ";
    for (int i = 0; i < 200; i++)
    {
        std::string strText = ReadWholeFile(strToolPath + ".cmdline");
        if (strText.find(strNeedle) != std::string::npos)
            return strText;
        Sleep(25);
    }
    return ReadWholeFile(strToolPath + ".cmdline");
}
} // namespace

TEST(ProcessControlTest, AFolderWithASpaceNeitherSplitsThePathNorStartsTheTruncatedProgram)
{
    TempDir dir("proc");
    const std::string strTool = dir.File("my tools\\vote.exe");
    // What an unquoted command line would start first: "<dir>\my.exe".
    const std::string strDecoy = dir.File("my.exe");
    ASSERT_TRUE(PlaceTool(strTool));
    ASSERT_TRUE(PlaceTool(strDecoy));

    HANDLE hProcess = NULL;
    DWORD dwPid = StartProgram(strTool.c_str(), "7", &hProcess);
    ASSERT_NE(0u, dwPid);
    ASSERT_NE(nullptr, hProcess);
    std::string strRecord = WaitForRecord(strTool, dwPid);
    EXPECT_NE(std::string::npos, strRecord.find(std::to_string(dwPid) + " \"" + strTool + "\" 7\r\n"))
        << strRecord;
    EXPECT_FALSE(FileExists(strDecoy + ".cmdline"));
    TerminateProcess(hProcess, 0);
    WaitForSingleObject(hProcess, 5000);
    CloseHandle(hProcess);
}

TEST(ProcessControlTest, BadPathsStartNothing)
{
    TempDir dir("proc");
    const char* const kPaths[] = {"", "C:\\no such folder\\vote.exe", "C:\\a\" b\\vote.exe"};
    for (const char* pszPath : kPaths)
    {
        HANDLE h = (HANDLE)1;
        EXPECT_EQ(0u, StartProgram(pszPath, "1", &h)) << pszPath;
        EXPECT_EQ(nullptr, h) << pszPath;
    }
    EXPECT_EQ(0u, StartProgram(NULL, NULL));
    EXPECT_FALSE(OpenFolderWindow("C:\\a\" & calc"));
}

TEST(ProcessControlTest, HelpersEndOnlyTheProcessesTheyStarted)
{
    TempDir dir("proc");
    const std::string strTool = dir.File("tools\\vote.exe");
    ASSERT_TRUE(PlaceTool(strTool));

    // Someone else's instance of the same program, started before and after ours.
    DWORD dwOther1 = StartProgram(strTool.c_str(), "100");
    CHelperProcesses helpers;
    DWORD dwOwn1 = helpers.Start(strTool.c_str(), "1");
    DWORD dwOwn2 = helpers.Start(strTool.c_str(), "2");
    DWORD dwOther2 = StartProgram(strTool.c_str(), "200");
    ASSERT_NE(0u, dwOther1);
    ASSERT_NE(0u, dwOwn1);
    ASSERT_NE(0u, dwOwn2);
    ASSERT_NE(0u, dwOther2);
    WaitForRecord(strTool, dwOther2);
    EXPECT_EQ((std::vector<DWORD>{dwOwn1, dwOwn2}), helpers.GetProcessIds());
    EXPECT_EQ(2, helpers.CountRunning());

    EXPECT_EQ(2, helpers.EndAll());
    EXPECT_TRUE(WaitEnded(dwOwn1));
    EXPECT_TRUE(WaitEnded(dwOwn2));
    EXPECT_TRUE(IsRunning(dwOther1));
    EXPECT_TRUE(IsRunning(dwOther2));
    EXPECT_TRUE(helpers.GetProcessIds().empty());
    EXPECT_EQ(0, helpers.EndAll()) << "a second end has nothing left";

    // A helper that ended by itself is not counted as ended.
    DWORD dwOwn3 = helpers.Start(strTool.c_str(), "3");
    ASSERT_NE(0u, dwOwn3);
    EndProcess(dwOwn3);
    EXPECT_EQ(0, helpers.CountRunning());
    EXPECT_EQ(0, helpers.EndAll());

    EndProcess(dwOther1);
    EndProcess(dwOther2);
}

TEST(ProcessControlTest, OtherInstancesAreMatchedByTheirFullPathAndTheCallerIsSpared)
{
    TempDir dir("proc");
    const std::string strMine = dir.File("install\\vote.exe");
    const std::string strElsewhere = dir.File("other install\\vote.exe");
    ASSERT_TRUE(PlaceTool(strMine));
    ASSERT_TRUE(PlaceTool(strElsewhere));
    DWORD dwMine = StartProgram(strMine.c_str(), NULL);
    DWORD dwElsewhere = StartProgram(strElsewhere.c_str(), NULL);
    ASSERT_NE(0u, dwMine);
    ASSERT_NE(0u, dwElsewhere);
    WaitForRecord(strMine, dwMine);
    WaitForRecord(strElsewhere, dwElsewhere);

    char szPath[MAX_PATH * 2];
    ASSERT_TRUE(GetProcessProgramPath(dwMine, szPath, sizeof(szPath)));
    EXPECT_TRUE(IsSameProgramPath(szPath, strMine.c_str())) << szPath;
    EXPECT_FALSE(IsSameProgramPath(szPath, strElsewhere.c_str()));

    EXPECT_EQ(1, EndOtherInstances(strMine.c_str()));
    EXPECT_TRUE(WaitEnded(dwMine));
    EXPECT_TRUE(IsRunning(dwElsewhere)) << "the same name in another folder is another program";
    EndProcess(dwElsewhere);

    // The calling program's own path: this test program goes on running.
    char szSelf[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameA(NULL, szSelf, MAX_PATH));
    EXPECT_EQ(0, EndOtherInstances(szSelf));
}
