// The whiteboard library's start-up settings from a program directory, its working directories and the
// 16-byte address copy.
#include <gtest/gtest.h>

#include <string.h>

#include "TempDir.h"
#include "TestFiles.h"
#include "WBSettings.h"

namespace
{
// One table row: the files to write into a fresh directory and what ReadWBAppSettings must then
// report. pszConfigName is both the file written and the name expected after the directory in
// strConfigIni; with "" the expected path is the bare directory string.
struct SettingsCase
{
    const char* pszName;
    const char* pszComIni;    // NULL: no Com.ini
    const char* pszConfigIni; // NULL: no configuration file
    const char* pszConfigName;
    int nKPVersion;
    const char* pszDownload;  // NULL: the default under the program directory
};

// Rows run from no Com.ini at all to both keys present; a configuration file lacking both sections
// still yields KPVersion 0 and the Download folder under the program directory.
const SettingsCase kCases[] = {
    {"no Com.ini", NULL, NULL, "", 0, NULL},
    {"Com.ini without the key", "[Find]\r\n", NULL, "", 0, NULL},
    {"configuration without keys", "[Find]\r\nINI=Room.ini\r\n", "[Other]\r\nx=1\r\n", "Room.ini", 0, NULL},
    {"both keys", "[Find]\r\nINI=Room.ini\r\n",
     "[WBFileControl]\r\nKPVersion=2\r\n[appinfo]\r\ndownloadpath=D:\\Files\r\n", "Room.ini", 2, "D:\\Files"},
};
} // namespace

TEST(WBSettingsTest, SettingsFromTheProgramDirectoryTakeTheirDefaults)
{
    for (const SettingsCase& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        TempDir dir("slatemill settings");
        if (c.pszComIni != NULL)
        {
            ASSERT_TRUE(WriteWholeFile(dir.File("Com.ini"), c.pszComIni));
        }
        if (c.pszConfigIni != NULL)
        {
            ASSERT_TRUE(WriteWholeFile(dir.File(c.pszConfigName), c.pszConfigIni));
        }
        // The expectations append names to Dir() with nothing in between, so the settings must
        // build their paths the same way from the directory string given here.
        WBAppSettings s = ReadWBAppSettings(dir.Dir().c_str());
        EXPECT_EQ(dir.Dir() + c.pszConfigName, std::string(s.strConfigIni));
        EXPECT_EQ(c.nKPVersion, s.nKPVersion);
        EXPECT_EQ(c.pszDownload != NULL ? std::string(c.pszDownload) : dir.Dir() + "Download",
                  std::string(s.strDownloadDir));
    }
}

TEST(WBSettingsTest, WorkingDirectoriesInOrderWithTheirMessages)
{
    WBWorkDir dirs[4];
    // With room for four entries all four are filled: the Temp folders are the program directory
    // ("C:\P\", already ending in a backslash) plus "Temp", then "Temp\WBTemp" and
    // "Temp\SaveTemp"; the download folder is taken exactly as passed.
    ASSERT_EQ(4, WBWorkDirs("C:\\P\\", "C:\\D", dirs, 4));
    const char* const kPaths[] = {"C:\\P\\Temp", "C:\\P\\Temp\\WBTemp", "C:\\P\\Temp\\SaveTemp", "C:\\D"};
    const char* const kTexts[] = {"Cannot Create Temp Direct!", "Cannot Create WBTemp Direct!",
                                  "Cannot Create SaveTemp Directory!", "Cannot Create DownloadFile Directory!"};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(kPaths[i], dirs[i].strPath);
        EXPECT_STREQ(kTexts[i], dirs[i].pszFailure);
    }
    // A capacity of 2 caps the count at 2 rather than reporting the four folders.
    EXPECT_EQ(2, WBWorkDirs("C:\\P\\", "C:\\D", dirs, 2));
}

TEST(WBSettingsTest, AddressFieldIsCutAtSixteenBytesAndTerminated)
{
    // A field of 16 characters with no terminator, followed by more memory.
    const char field[] = "192.168.100.200:9999";
    // 17 bytes holds 16 copied characters plus a terminator; filling it with 'x' first makes a
    // missing terminator show up as trailing x's.
    char sz[17];
    memset(sz, 'x', sizeof(sz));
    CopyAddress16(field, sz);
    EXPECT_STREQ("192.168.100.200:", sz);
    CopyAddress16("10.0.0.1", sz);
    EXPECT_STREQ("10.0.0.1", sz);
    CopyAddress16(NULL, sz);
    EXPECT_STREQ("", sz);
}
