// The upgrader and the old launcher started for real from a program directory with spaces: the recorder
// in their place gets every argument intact, and the listed files are copied beside the upgrader.
#include <gtest/gtest.h>

#include <windows.h>
#include <sstream>
#include <vector>
#include "TempDir.h"
#include "TestFiles.h"
#include "UpgradeStart.h"

namespace
{
// What the recorder wrote: the command line, then its arguments; empty until the file is complete.
std::vector<std::string> WaitForRecord(const std::string& strPath)
{
    for (int i = 0; i < 200; i++)
    {
        std::string strText = ReadWholeFile(strPath);
        std::istringstream in(strText);
        std::vector<std::string> lines;
        std::string strLine;
        while (std::getline(in, strLine))
            lines.push_back(strLine);
        if (lines.size() >= 2 && lines.size() == (size_t)(2 + atoi(lines[1].c_str())))
            return std::vector<std::string>(lines.begin() + 2, lines.end());
        Sleep(50);
    }
    return {};
}

// The running test program's file name without its directory or extension, so "C:\x\tests.exe"
// gives "tests". The upgrade start must copy an ini of this name.
std::string ProgramName()
{
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char szName[_MAX_FNAME] = {0};
    _splitpath(szPath, NULL, NULL, szName, NULL);
    return szName;
}

// A program directory with the files the upgrade start copies, and the recorder as both programs.
class UpgradeProcessTest : public ::testing::Test
{
protected:
    // The recorder is copied under both names, so whichever program the start launches writes its
    // own record. Each listed file holds its own relative name as its content, so a copy can be
    // matched to its source. Com.ini names Config.ini under [Find] INI=, which is what gets
    // Config.ini copied.
    void SetUp() override
    {
        ASSERT_TRUE(CopyFileA((ProgramDir() + "Upgrade.exe").c_str(), m_dir.File("Renewel.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA((ProgramDir() + "Upgrade.exe").c_str(), m_dir.File("Upgrade.exe").c_str(), FALSE));
        CreateDirectoryA(m_dir.File("Language").c_str(), NULL);
        for (const char* pszName : {"Language\\English.ini", "Language\\Other.ini", "Ferrymoor.dll", "Wirelatch.dll",
                                    "Photoquill.dll", "Renewkit.dll", "Config.ini"})
            ASSERT_TRUE(WriteWholeFile(m_dir.File(pszName), pszName));
        ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[Find]\r\nINI=Config.ini\r\n"));
        ASSERT_TRUE(WriteWholeFile(m_dir.File(ProgramName() + ".ini"), "client"));
    }

    // The tests append "temp\\..." straight to Dir(), so Dir() ends with a backslash.
    TempDir m_dir{"upgrade program dir"};
};
} // namespace

TEST_F(UpgradeProcessTest, TheUpgraderGetsEightIntactArgumentsAndItsFiles)
{
    std::string strDir = m_dir.Dir();
    ASSERT_TRUE(CUpgradeStart(strDir.c_str())
                    .StartRenewel("127.0.0.1", 8870, 42, 123456789, "12345678-1234-5678-9abc-def001020304"));
    // The upgrader runs as temp\Interwel.exe, so its record lands beside it, and its first
    // argument is that path.
    std::vector<std::string> args = WaitForRecord(m_dir.File("temp\\Interwel.exe.cmdline"));
    const std::vector<std::string> expected = {strDir + "temp\\Interwel.exe", "127.0.0.1", "8870", "42", "123456789",
                                               "12345678-1234-5678-9abc-def001020304",
                                               strDir + "temp\\Freshkit.exe", "0"};
    EXPECT_EQ(expected, args);

    // Renewkit.dll is absent from this list. It is checked only after the old launcher's start, in
    // the next test.
    const struct
    {
        const char* pszCopy;
        std::string strContent;
    } copies[] = {
        {"temp\\LANGUAGE\\English.ini", "Language\\English.ini"},
        {"temp\\LANGUAGE\\Other.ini", "Language\\Other.ini"},
        {"temp\\Ferrymoor.dll", "Ferrymoor.dll"},
        {"temp\\Wirelatch.dll", "Wirelatch.dll"},
        {"temp\\Photoquill.dll", "Photoquill.dll"},
        {"temp\\Com.ini", "[Find]\r\nINI=Config.ini\r\n"},
        {"temp\\Config.ini", "Config.ini"},
    };
    for (const auto& c : copies)
        EXPECT_EQ(c.strContent, ReadWholeFile(m_dir.File(c.pszCopy))) << c.pszCopy;
    EXPECT_EQ("client", ReadWholeFile(m_dir.File("temp\\" + ProgramName() + ".ini")));
    EXPECT_TRUE(FileExists(m_dir.File("temp\\Interwel.exe")));
}

TEST_F(UpgradeProcessTest, TheOldLauncherStartsFromTheProgramDirectoryWithQuotedArguments)
{
    std::string strDir = m_dir.Dir();
    // The port passed here is 1 and the access value is 7, yet the expected arguments carry 8876
    // and LAUNCHER_ACCESS_NUMBER. The launcher's port and access number are therefore fixed, not
    // taken from the call.
    ASSERT_TRUE(CUpgradeStart(strDir.c_str()).StartUpgradeTool("127.0.0.1", 1, 42, 7, "guid text"));
    std::vector<std::string> args = WaitForRecord(m_dir.File("Upgrade.exe.cmdline"));
    ASSERT_EQ(8u, args.size());
    // The old launcher runs from the program directory itself, not from temp, so its record lands
    // there.
    EXPECT_EQ(strDir + "Upgrade.exe", args[0]);
    EXPECT_EQ("127.0.0.1", args[1]);
    EXPECT_EQ("8876", args[2]);
    EXPECT_EQ("42", args[3]);
    EXPECT_EQ(std::to_string((int)CUpgradeStart::LAUNCHER_ACCESS_NUMBER), args[4]);
    EXPECT_EQ("guid text", args[5]);
    EXPECT_EQ(strDir + "Temp\\Freshkit.exe", args[6]);
    EXPECT_EQ("0", args[7]);
    EXPECT_EQ("Renewkit.dll", ReadWholeFile(m_dir.File("temp\\Renewkit.dll")));
    EXPECT_TRUE(FileExists(m_dir.File("temp\\Swapling.exe")));
}

TEST_F(UpgradeProcessTest, OnlyAConfigurationIniOfTheProgramDirectoryItselfIsCopied)
{
    // A parent path, a subdirectory path and a drive-relative path each still let the upgrader
    // start, but none of them produces temp\Config.ini.
    for (const char* pszName : {"..\\Config.ini", "sub\\Config.ini", "C:Config.ini"})
    {
        SCOPED_TRACE(pszName);
        ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), std::string("[Find]\r\nINI=") + pszName + "\r\n"));
        // Deleting the previous record makes WaitForRecord wait for this run's record instead of
        // finding the last one at once.
        DeleteFileA(m_dir.File("temp\\Interwel.exe.cmdline").c_str());
        ASSERT_TRUE(CUpgradeStart(m_dir.Dir().c_str()).StartRenewel("127.0.0.1", 8870, 42, 1, "g"));
        EXPECT_FALSE(WaitForRecord(m_dir.File("temp\\Interwel.exe.cmdline")).empty());
        EXPECT_FALSE(FileExists(m_dir.File("temp\\Config.ini")));
    }
}

TEST_F(UpgradeProcessTest, AMissingUpgraderIsReportedAsNotStarted)
{
    DeleteFileA(m_dir.File("Renewel.exe").c_str());
    EXPECT_FALSE(CUpgradeStart(m_dir.Dir().c_str()).StartRenewel("127.0.0.1", 8870, 42, 1, "g"));
}
