// The player's start-up values from "Com.ini" and the configuration INI, its codec registration, and the
// small calculations of its windows.
#include <gtest/gtest.h>

#include "CodecRegistrationWaits.h"
#include "FinishesWithin.h"
#include "MessagePump.h"
#include "PlayerSettings.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <string>
#include <vector>

namespace
{
// One start-up situation: the files written into a fresh folder and the values
// ReadPlayerStartupValues must then report.
struct StartupCase
{
    const char* pszName;
    const char* pszComIni;    // NULL: no Com.ini
    // Only Config.ini is ever written by the loop, so each case whose Com.ini names another file
    // has no configuration file to read.
    const char* pszConfigIni; // written as the file Com.ini names ("Config.ini" unless the case says)
    const char* pszExpectedIniName;
    int nSkinNumber;
    int nSkinIndex;
};

// Seventy characters, three more than the sixty-seven the reader keeps of an INI name.
const std::string s_long70(70, 'c');
const std::string s_com70 = "[Find]\r\nINI=" + s_long70 + "\r\n";

// "Skin=12" gives number 1 and index 12; a lower-case key still counts; a missing key, a value
// that does not start with a digit, a missing Com.ini or a Com.ini without INI all give 0 and 0.
const StartupCase s_startupCases[] = {
    {"two digits: number from the first, index from both", "[Find]\r\nINI=Config.ini\r\n",
     "[Skins]\r\nSkin=12\r\n", "Config.ini", 1, 12},
    {"one digit", "[Find]\r\nINI=Config.ini\r\n", "[Skins]\r\nskin=3\r\n", "Config.ini", 3, 3},
    {"no skin key", "[Find]\r\nINI=Config.ini\r\n", "[Other]\r\nx=1\r\n", "Config.ini", 0, 0},
    {"not a number", "[Find]\r\nINI=Config.ini\r\n", "[Skins]\r\nSkin=x9\r\n", "Config.ini", 0, 0},
    {"no Com.ini", NULL, NULL, "", 0, 0},
    {"Com.ini without the key", "[Find]\r\nOther=1\r\n", NULL, "", 0, 0},
};
} // namespace

TEST(PlayerStartup, ReadsSkinNumberIndexAndConfigurationIni)
{
    for (const StartupCase& c : s_startupCases)
    {
        SCOPED_TRACE(c.pszName);
        // A new folder for each case, so no file from an earlier case is read.
        TempDir dir("player start");
        if (c.pszComIni)
        {
            ASSERT_TRUE(WriteWholeFile(dir.File("Com.ini"), c.pszComIni));
        }
        if (c.pszConfigIni)
        {
            ASSERT_TRUE(WriteWholeFile(dir.File("Config.ini"), c.pszConfigIni));
        }
        PlayerStartupValues v = ReadPlayerStartupValues(dir.Dir().c_str());
        // The expected path is the folder plus the named file; with no name it is the folder
        // alone.
        EXPECT_EQ(dir.Dir() + c.pszExpectedIniName, (LPCSTR)v.strConfigIni);
        EXPECT_EQ(c.nSkinNumber, v.nSkinNumber);
        EXPECT_EQ(c.nSkinIndex, v.nSkinIndex);
    }
}

TEST(PlayerStartup, AnIniNameOfSeventyCharactersIsCutToSixtySeven)
{
    TempDir dir("player start");
    ASSERT_TRUE(WriteWholeFile(dir.File("Com.ini"), s_com70));
    // The cut name is the file that is read.
    ASSERT_TRUE(WriteWholeFile(dir.File(s_long70.substr(0, 67)), "[Skins]\r\nSkin=4\r\n"));
    // The Skin=4 that is read proves the shortened name was the file opened, and one digit gives
    // the same number and index.
    PlayerStartupValues v = ReadPlayerStartupValues(dir.Dir().c_str());
    EXPECT_EQ(dir.Dir() + s_long70.substr(0, 67), (LPCSTR)v.strConfigIni);
    EXPECT_EQ(4, v.nSkinIndex);
    EXPECT_EQ(4, v.nSkinNumber);
}

namespace
{
// The launches the hook was asked for, in order, as program and arguments.
std::vector<std::pair<std::string, std::string>> s_launches;
BOOL RecordLaunch(const CString& strProgram, const CString& strArgs)
{
    s_launches.push_back({(LPCSTR)strProgram, (LPCSTR)strArgs});
    // TRUE reports the launch as done, so no process is started.
    return TRUE;
}
} // namespace

TEST(PlayerStartup, RegistersTheTwoCodecsOfTheProgramDirectoryQuoted)
{
    s_launches.clear();
    // The hook stands in for the real launch; it is cleared before any assertion so a failure
    // cannot leave it set for later tests.
    SetPlayerLaunchHook(RecordLaunch);
    RegisterPlayerCodecs("C:\\Program Files\\Rewindo\\");
    SetPlayerLaunchHook(NULL);
    ASSERT_EQ(2u, s_launches.size());
    char szSystem[MAX_PATH] = {0};
    GetSystemDirectoryA(szSystem, MAX_PATH);
    for (const auto& l : s_launches)
        EXPECT_EQ(std::string(szSystem) + "\\regsvr32.exe", l.first);
    // Both arguments quote the path because the directory has blanks; wmvdmod.dll is registered
    // before wmvdmoe2.dll.
    EXPECT_EQ("/s \"C:\\Program Files\\Rewindo\\wmvdmod.dll\"", s_launches[0].second);
    EXPECT_EQ("/s \"C:\\Program Files\\Rewindo\\wmvdmoe2.dll\"", s_launches[1].second);

    // A directory with a quote in it could end the quoted argument early: nothing is started for it.
    s_launches.clear();
    SetPlayerLaunchHook(RecordLaunch);
    // The quote in this directory would close the quoted argument and let "/u" through as a
    // switch.
    RegisterPlayerCodecs("C:\\odd\" /u \"x\\");
    SetPlayerLaunchHook(NULL);
    EXPECT_TRUE(s_launches.empty());
}

TEST(PlayerStartup, CodecRegistrationDoesNotWaitForTheTool)
{
    // The real tool under Wine, with codec libraries whose registration waits until the test lets it go:
    // the call returns while both tools still wait.
    TempDir dir("player codecs");
    for (const char* pszCodec : {"wmvdmod.dll", "wmvdmoe2.dll"})
        ASSERT_TRUE(CopyFileA((ProgramDir() + "codec_registration_waits.dll").c_str(), dir.File(pszCodec).c_str(),
                              FALSE));
    // A count of up to two, one for each registration that has begun.
    HANDLE hBegun = CreateSemaphoreA(NULL, 0, 2, CODEC_REGISTRATION_BEGUN);
    // Manual reset, so a single SetEvent lets both waiting registrations go.
    HANDLE hGo = CreateEventA(NULL, TRUE, FALSE, CODEC_REGISTRATION_GO);
    ASSERT_TRUE(hBegun != NULL && hGo != NULL);
    // The call must return while the event is still unset, so it cannot be waiting for either tool
    // to end.
    EXPECT_TRUE(FinishesWithin(SLOW_WORK_GUARD_MS, [&] { RegisterPlayerCodecs(dir.Dir().c_str()); }));
    // Two successful waits show both tools were started even though the call had already returned.
    for (int i = 0; i < 2; i++)
        EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(hBegun, SLOW_WORK_GUARD_MS)) << "registration " << i;
    SetEvent(hGo);
    // Let go, the tools end and their libraries can be removed with the folder.
    for (const char* pszCodec : {"wmvdmod.dll", "wmvdmoe2.dll"})
        EXPECT_TRUE(PumpUntil([&] { return DeleteFileA(dir.File(pszCodec).c_str()) != FALSE; }, SLOW_WORK_GUARD_MS));
    CloseHandle(hGo);
    CloseHandle(hBegun);
}

// 3725000 ms is 3725 s, that is 1 h 2 min 5 s, so "01:02:05"; 59999 ms loses its part second;
// hours grow past two digits, and the dash adds " - ".
TEST(PlayerTimes, FormatsDurationAndPosition)
{
    struct
    {
        DWORD dwMs;
        BOOL bDash;
        const char* pszText;
    } cases[] = {
        {3725000, FALSE, "01:02:05"}, {59999, TRUE, " - 00:00:59"}, {0, FALSE, "00:00:00"},
        {0, TRUE, " - 00:00:00"},     {3599999, FALSE, "00:59:59"}, {360000000, FALSE, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.pszText), (LPCSTR)FormatPlayTime(c.dwMs, c.bDash)) << c.dwMs;
}

TEST(PlayerTimes, SeekPageSizeIsAHundredthOfTheDuration)
{
    struct
    {
        DWORD dwDuration;
        int nPage;
    } cases[] = {{0, 1}, {50, 1}, {100, 1}, {101, 1}, {199, 1}, {200, 2}, {10000, 100}, {3725000, 37250}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nPage, SeekPageSize(c.dwDuration)) << c.dwDuration;
}

TEST(PlayerSkins, HoverFacesFollowTheSkinNumber)
{
    struct
    {
        int nSkin;
        BOOL bFaces;
        UINT minimise[3], close[3];
    } cases[] = {
        {0, FALSE, {0, 0, 0}, {0, 0, 0}},
        {1, TRUE, {210, 211, 209}, {207, 208, 206}},
        {2, TRUE, {225, 224, 226}, {217, 213, 218}},
        {3, TRUE, {222, 221, 223}, {216, 215, 212}},
        {4, TRUE, {228, 227, 229}, {219, 214, 220}},
        {5, FALSE, {0, 0, 0}, {0, 0, 0}},
        {-1, FALSE, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nSkin);
        // Zeroed first, so a skin without faces must leave the arrays untouched for the zero
        // expectations to hold.
        UINT minimise[3] = {0, 0, 0}, close[3] = {0, 0, 0};
        EXPECT_EQ(c.bFaces, HoverFacesForSkin(c.nSkin, minimise, close));
        for (int i = 0; i < 3; i++)
        {
            EXPECT_EQ(c.minimise[i], minimise[i]);
            EXPECT_EQ(c.close[i], close[i]);
        }
    }
}

TEST(PlayerWindowRules, SizingKeepsTheMinimumAndNothingMovesInFullScreen)
{
    // The current window is 800 by 600.
    const RECT current = {10, 20, 810, 620};
    struct
    {
        RECT proposed;
        BOOL bFullScreen;
        RECT expected;
    } cases[] = {
        {{0, 0, 500, 300}, FALSE, {0, 0, 600, 458}},
        {{100, 50, 900, 400}, FALSE, {100, 50, 900, 508}},
        {{100, 50, 650, 700}, FALSE, {100, 50, 700, 700}},
        {{5, 5, 605, 463}, FALSE, {5, 5, 605, 463}},
        {{0, 0, 1200, 900}, TRUE, {10, 20, 810, 620}},
    };
    for (const auto& c : cases)
    {
        RECT rc = c.proposed;
        ClampPlayerSizing(&rc, current, c.bFullScreen);
        EXPECT_EQ(c.expected.left, rc.left);
        EXPECT_EQ(c.expected.top, rc.top);
        EXPECT_EQ(c.expected.right, rc.right);
        EXPECT_EQ(c.expected.bottom, rc.bottom);
    }
}

TEST(PlayerWindowRules, BackgroundPictureBySkinIndex)
{
    struct
    {
        int nIndex;
        const char* pszFile;
    } cases[] = {{0, "skins\\VedioBack.bmp"},  {1, "skins\\VedioBack.bmp"},  {2, "skins\\VedioBack2.bmp"},
                 {3, "skins\\VedioBack3.bmp"}, {4, "skins\\VedioBack4.bmp"}, {5, "skins\\VedioBack.bmp"},
                 {12, "skins\\VedioBack.bmp"}};
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.pszFile, PlayerBackgroundFile(c.nIndex)) << c.nIndex;
        // Each is drawn into the program directory's skins folder.
        EXPECT_TRUE(FileExists(ProgramDir() + c.pszFile)) << c.pszFile;
    }
}
