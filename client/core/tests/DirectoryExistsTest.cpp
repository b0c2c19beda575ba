// Tests of DirectoryExists: the short forms decided without the disk, and real folders and files.
#include "DirectoryExists.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "TestFiles.h"

TEST(DirectoryExists, ShortFormsAreDecidedWithoutTheDisk)
{
    // Drive Q: is mapped by no prefix, and "1:" cannot exist: the answers do not come from the disk.
    const struct
    {
        const char* pszPath;
        BOOL bExpected;
    } cases[] = {
        {"", FALSE},   {"\\", TRUE},    {"/", TRUE},     {".", TRUE},    {"C:", TRUE},
        {"q:", TRUE},  {"1:", FALSE},   {"..", TRUE},    {"\\\\", TRUE}, {".\\", TRUE},
        {"c:/", TRUE}, {"Q:\\", TRUE},  {"1:\\", FALSE}, {"x:y", FALSE}, {"..\\", TRUE},
        {"../", TRUE}, {"\\.\\", TRUE}, {"/./", TRUE},   {"@:", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bExpected, DirectoryExists(c.pszPath)) << "\"" << c.pszPath << "\"";
    EXPECT_FALSE(DirectoryExists(NULL));
}

TEST(DirectoryExists, LongerPathsAskTheDisk)
{
    TempDir dir;
    const std::string strFolder = dir.File("sub");
    const std::string strFile = dir.File("file.txt");
    ASSERT_TRUE(CreateDirectoryA(strFolder.c_str(), NULL));
    ASSERT_TRUE(WriteWholeFile(strFile, "x"));
    EXPECT_TRUE(DirectoryExists(strFolder.c_str()));
    EXPECT_TRUE(DirectoryExists((strFolder + "\\").c_str())) << "one trailing backslash is dropped";
    EXPECT_TRUE(DirectoryExists(strFile.c_str())) << "an existing file counts";
    EXPECT_FALSE(DirectoryExists(dir.File("missing").c_str()));
}
