// The sample client INI of the program directory turns on what a newcomer meets in the menus: roll call,
// sending files and media sharing.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>

#include "TestFiles.h"

TEST(SampleIniTest, RollCallFileSendingAndMediaSharingAreOn)
{
    const std::string strIni = ProgramDir() + "Quenlori.ini";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(strIni.c_str())) << strIni;
    for (const char* pszKey : {"usecall", "usefilesend", "usemp"})
        EXPECT_EQ(1u, GetPrivateProfileIntA("appinfo", pszKey, 0, strIni.c_str())) << pszKey;
}
