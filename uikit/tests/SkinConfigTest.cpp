// Tests of the skin configuration: paths, Skin.ini parsing and fallbacks, the skin library, the shipped skins
// and the demo programs' start-up.
#include "SkinConfig.h"

#include <gtest/gtest.h>

#include "DemoStart.h"
#include "LangText.h"
#include "TestFiles.h"

#include <string>
#include <vector>

namespace
{

// Overwrites the file at strPath with the text, without a terminating NUL. A failed ASSERT_NE
// returns only from this helper, and the calling test goes on.
void WriteText(const CString& strPath, const char* pszText)
{
    HANDLE h = CreateFileA(strPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << (LPCSTR)strPath;
    DWORD n = 0;
    ::WriteFile(h, pszText, (DWORD)strlen(pszText), &n, NULL);
    CloseHandle(h);
}

// Keeps the kit's globals of the test process as they were and gives each test its own directory.
class SkinConfigTest : public ::testing::Test
{
protected:
    // Saves the four globals and unloads any skin library, so each test starts with no library and
    // no module name.
    void SetUp() override
    {
        m_strAppDir = g_strAppDir;
        m_strConfigIni = g_strConfigIni;
        m_strSkinIni = g_strSkinIni;
        m_nSkinIndex = g_nSkinIndex;
        FreeSkinModule();
        g_strSkinModule.Empty();
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        // Gives a directory like "<temp>uikit_skin_<pid>_0\". The process id and per-test counter
        // keep tests and parallel runs apart, and the trailing backslash lets file names be
        // appended directly.
        m_strDir.Format("%suikit_skin_%lu_%d\\", szTemp, GetCurrentProcessId(), s_nCount++);
        CreateDirectoryA(m_strDir, NULL);
    }

    void TearDown() override
    {
        // The library is freed before the files are deleted, because a loaded library's file
        // cannot be deleted.
        FreeSkinModule();
        g_strSkinModule.Empty();
        g_strAppDir = m_strAppDir;
        g_strConfigIni = m_strConfigIni;
        g_strSkinIni = m_strSkinIni;
        g_nSkinIndex = m_nSkinIndex;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(m_strDir + "*", &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            // Deletes every entry found. The "." and ".." entries are not files, so DeleteFileA
            // just fails on them, and the emptied directory can then be removed.
            do
                DeleteFileA(m_strDir + fd.cFileName);
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(m_strDir);
    }

    // Points the kit at a configuration INI choosing nSkin and at a Skin.ini with the given text.
    void UseSkinIni(int nSkin, const char* pszSkinIni)
    {
        // For example, nSkin 3 writes "[Skins]\r\nSkin=3\r\n" into Config.ini. LoadSkin reads that
        // number, then the matching sections of Skin.ini.
        CString strConfig;
        strConfig.Format("[Skins]\r\nSkin=%d\r\n", nSkin);
        g_strConfigIni = m_strDir + "Config.ini";
        WriteText(g_strConfigIni, strConfig);
        g_strSkinIni = m_strDir + "Skin.ini";
        WriteText(g_strSkinIni, pszSkinIni);
    }

    CString m_strDir;
    CString m_strAppDir, m_strConfigIni, m_strSkinIni;
    int m_nSkinIndex = 0;
    // Shared by all SkinConfigTest instances and incremented in each SetUp, so every test gets a
    // fresh directory name.
    static int s_nCount;
};

int SkinConfigTest::s_nCount = 0;

// Reads one pixel by selecting the bitmap into a temporary memory DC, then restores the old object
// and deletes the DC. The bitmap must not be selected into any other DC at the time.
COLORREF PixelOf(HBITMAP hBitmap, int x, int y)
{
    HDC hDC = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    COLORREF cr = GetPixel(hDC, x, y);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    return cr;
}

TEST_F(SkinConfigTest, ProgramDirectoryIsThePathUpToItsLastBackslash)
{
    struct Case
    {
        const char* pszPath;
        const char* pszDir;
    } cases[] = {
        {"C:\\Program Files\\Tolvane\\Quenlori.exe", "C:\\Program Files\\Tolvane\\"},
        {"C:\\Quenlori.exe", "C:\\"},
        {"Quenlori.exe", ""},
        {"", ""},
    };
    // AppDirFromPath keeps everything up to and including the last backslash, so a path with no
    // backslash, or an empty one, gives "".
    for (const Case& c : cases)
        EXPECT_STREQ(AppDirFromPath(c.pszPath), c.pszDir) << c.pszPath;

    // GetAppDir also stores its result in g_strAppDir, as the last expectation checks.
    CString strDir = GetAppDir();
    ASSERT_FALSE(strDir.IsEmpty());
    EXPECT_EQ(strDir[strDir.GetLength() - 1], '\\');
    EXPECT_NE(GetFileAttributesA(strDir + "uikit_tests.exe"), INVALID_FILE_ATTRIBUTES);
    EXPECT_STREQ(g_strAppDir, strDir);
}

TEST_F(SkinConfigTest, ConfigurationIniComesFromComIni)
{
    g_strAppDir = m_strDir;
    // No Com.ini: the configuration INI path is the program directory itself.
    EXPECT_STREQ(GetConfigIniPath(), m_strDir);
    EXPECT_STREQ(g_strConfigIni, m_strDir);

    WriteText(m_strDir + "Com.ini", "[Find]\r\nINI=Tolvane.ini\r\n");
    EXPECT_STREQ(GetConfigIniPath(), m_strDir + "Tolvane.ini");

    // The name is read into 68 bytes: at most 67 characters are used.
    std::string strLong(80, 'a');
    WriteText(m_strDir + "Com.ini", ("[Find]\r\nINI=" + strLong + "\r\n").c_str());
    EXPECT_STREQ(GetConfigIniPath(), m_strDir + CString(strLong.substr(0, 67).c_str()));

    // The skin INI path is built from g_strAppDir: "<dir>Skins\Skin.ini".
    EXPECT_STREQ(GetSkinIniPath(), m_strDir + "Skins\\Skin.ini");
    EXPECT_STREQ(g_strSkinIni, m_strDir + "Skins\\Skin.ini");
}

TEST_F(SkinConfigTest, SkinNumberChoosesLibraryAndColoursWithFallbacks)
{
    // Only skin 3's sections count. BackCol R=300 keeps its low byte: 300 & 0xFF = 44. ListCol
    // exists only for skin 0, and PlayBackCol not at all, so both come out 0.
    UseSkinIni(3, "[ResDetail_3]\r\nName=SkinBlue.dll\r\n"
                  "[BackCol_3]\r\nR=300\r\nG=1\r\nB=2\r\n"
                  "[LineCol_3]\r\nR=10\r\nG=20\r\nB=30\r\n"
                  "[ListCol_0]\r\nR=99\r\nG=99\r\nB=99\r\n");
    // Preset to a non-zero value to show that LoadSkin overwrites a colour even when its section
    // is missing.
    g_crListCol = RGB(1, 1, 1);
    LoadSkin();
    EXPECT_EQ(g_nSkinIndex, 3);
    // The module path is "skins\" plus the Name value, relative to the working directory.
    EXPECT_STREQ(g_strSkinModule, "skins\\SkinBlue.dll");
    EXPECT_NE(g_hSkinModule, (HMODULE)NULL);
    EXPECT_EQ(g_crListCol, 0u) << "a missing section gives black, not another skin's colour";
    EXPECT_EQ(g_crBackCol, RGB(44, 1, 2)) << "R=300 keeps its low byte";
    EXPECT_EQ(g_crLineCol, RGB(10, 20, 30));
    EXPECT_EQ(g_crPlayBackCol, 0u);
}

TEST_F(SkinConfigTest, MissingConfigurationGivesSkinZero)
{
    g_strConfigIni = m_strDir; // what a missing Com.ini leaves: a directory, never a readable INI
    g_strSkinIni = m_strDir + "Skin.ini";
    WriteText(g_strSkinIni, "[ResDetail_0]\r\nName=SkinJade.dll\r\n[AudioCol_0]\r\nR=1\r\nG=2\r\nB=3\r\n");
    // Preset to 7 to show that an unreadable configuration resets the index to 0 rather than
    // leaving it.
    g_nSkinIndex = 7;
    LoadSkin();
    EXPECT_EQ(g_nSkinIndex, 0);
    EXPECT_STREQ(g_strSkinModule, "skins\\SkinJade.dll");
    EXPECT_NE(g_hSkinModule, (HMODULE)NULL);
    EXPECT_EQ(g_crAudioCol, RGB(1, 2, 3));
}

TEST_F(SkinConfigTest, MissingResDetailLeavesEveryPictureOut)
{
    UseSkinIni(5, "[ResDetail_0]\r\nName=SkinBlue.dll\r\n");
    LoadSkin();
    // Skin 5 has no ResDetail_5, so the module name is just "skins\"; no library loads and every
    // picture and colour comes out empty.
    EXPECT_STREQ(g_strSkinModule, "skins\\");
    EXPECT_EQ(g_hSkinModule, (HMODULE)NULL);
    EXPECT_EQ(LoadSkinBitmap(110), (HBITMAP)NULL);
    EXPECT_EQ(LoadSkinCursor(903), (HCURSOR)NULL);
    EXPECT_EQ(g_crBackCol, 0u);
}

TEST_F(SkinConfigTest, BitmapZeroIsNullButLoadsTheLibrary)
{
    UseSkinIni(0, "[ResDetail_0]\r\nName=SkinBlue.dll\r\n");
    // No LoadSkin has run yet, and SetUp emptied the module name.
    ASSERT_EQ(g_hSkinModule, (HMODULE)NULL);
    EXPECT_EQ(LoadSkinBitmap(0), (HBITMAP)NULL);
    // The first resource call loads the library on its own, even though id 0 itself gives NULL.
    EXPECT_NE(g_hSkinModule, (HMODULE)NULL);
    EXPECT_EQ(LoadSkinCursor(0), (HCURSOR)NULL);
    EXPECT_EQ(LoadSkinIcon(0), (HICON)NULL);
    EXPECT_EQ(LoadSkinIcon(59999), (HICON)NULL) << "an icon the skin does not hold";
    EXPECT_EQ(LoadSkinBitmap(59999), (HBITMAP)NULL) << "an id the skin does not hold";
}

TEST_F(SkinConfigTest, MissingLibraryIsTriedAgainOnEveryCall)
{
    // The library does not exist yet, so each call tries to load it again and leaves the handle
    // NULL while it fails.
    g_strSkinModule = m_strDir + "Later.dll";
    EXPECT_EQ(LoadSkinBitmap(110), (HBITMAP)NULL);
    EXPECT_EQ(LoadSkinBitmap(111), (HBITMAP)NULL);
    EXPECT_EQ(g_hSkinModule, (HMODULE)NULL);

    // Copies the shipped library under the awaited name; the next call finds it without any reset.
    ASSERT_TRUE(CopyFileA(GetAppDir() + "Skins\\SkinBlue.dll", m_strDir + "Later.dll", FALSE));
    HBITMAP hBitmap = LoadSkinBitmap(110);
    EXPECT_NE(hBitmap, (HBITMAP)NULL) << "the library appeared and the next call loads it";
    DeleteObject(hBitmap);
    // Unloads the copy so TearDown can delete the file.
    FreeSkinModule();
}

TEST_F(SkinConfigTest, BitmapsOutliveTheLibrary)
{
    UseSkinIni(0, "[ResDetail_0]\r\nName=SkinBlue.dll\r\n[ResDetail_1]\r\nName=SkinJade.dll\r\n");
    LoadSkin();
    HBITMAP hBlue = LoadSkinBitmap(118);
    ASSERT_NE(hBlue, (HBITMAP)NULL);
    COLORREF crBefore = PixelOf(hBlue, 27, 11);

    // Even for the same number, LoadSkin frees the library and loads it again; the bitmap's pixels
    // stay as they were.
    LoadSkin(); // the same number: freed and loaded again
    EXPECT_NE(g_hSkinModule, (HMODULE)NULL);
    EXPECT_EQ(PixelOf(hBlue, 27, 11), crBefore);

    // Changing the configuration to skin 1 makes LoadSkin take ResDetail_1's library.
    WriteText(g_strConfigIni, "[Skins]\r\nSkin=1\r\n");
    LoadSkin(); // another number takes another library
    EXPECT_STREQ(g_strSkinModule, "skins\\SkinJade.dll");
    HBITMAP hJade = LoadSkinBitmap(118);
    ASSERT_NE(hJade, (HBITMAP)NULL);
    EXPECT_EQ(PixelOf(hBlue, 27, 11), crBefore) << "a bitmap keeps its old look until its window reloads";
    EXPECT_NE(PixelOf(hJade, 27, 11), crBefore);
    DeleteObject(hBlue);
    DeleteObject(hJade);
}

// Every shipped skin holds the pictures the kit loads, in the sizes the kit draws them at.
TEST_F(SkinConfigTest, ShippedSkinsHoldTheKitPictures)
{
    // Uses the shipped Skin.ini with a configuration INI in the test directory, so the program's
    // own configuration stays as it was.
    g_strSkinIni = GetAppDir() + "Skins\\Skin.ini";
    g_strConfigIni = m_strDir + "Config.ini";
    // The width and height in pixels that each bitmap id must have in every shipped skin.
    struct Size
    {
        UINT nID;
        int cx, cy;
    } sizes[] = {
        {110, 10, 32}, {111, 1, 32},  {112, 10, 32}, {113, 6, 6},   {114, 1, 6},   {115, 6, 6},
        {116, 55, 22}, {117, 55, 22}, {118, 55, 22}, {119, 55, 22}, {120, 22, 20}, {121, 22, 20},
        {122, 22, 20}, {128, 99, 22}, {129, 99, 22}, {130, 99, 22}, {134, 16, 20}, {135, 8, 20},
        {136, 8, 20},
    };
    // Every number the program chooses: 0 by default, 1 to 4 from the skin menu.
    std::vector<COLORREF> backColours;
    for (int nSkin = 0; nSkin <= 4; nSkin++)
    {
        CString strConfig;
        strConfig.Format("[Skins]\r\nSkin=%d\r\n", nSkin);
        WriteText(g_strConfigIni, strConfig);
        LoadSkin();
        ASSERT_NE(g_hSkinModule, (HMODULE)NULL) << "skin " << nSkin;
        backColours.push_back(g_crBackCol);
        EXPECT_NE(g_crLineCol, g_crBackCol);
        for (const Size& s : sizes)
        {
            HBITMAP hBitmap = LoadSkinBitmap(s.nID);
            ASSERT_NE(hBitmap, (HBITMAP)NULL) << "skin " << nSkin << " bitmap " << s.nID;
            BITMAP bm = {};
            GetObject(hBitmap, sizeof(bm), &bm);
            EXPECT_EQ(bm.bmWidth, s.cx) << s.nID;
            EXPECT_EQ(bm.bmHeight, s.cy) << s.nID;
            DeleteObject(hBitmap);
        }
        // The tooltip caps are 32-bit with transparent corners.
        for (UINT nCap : {134u, 136u})
        {
            HBITMAP hCap = LoadSkinBitmap(nCap);
            DIBSECTION ds = {};
            // GetObject fills a whole DIBSECTION only for a DIB section, so this also checks that
            // the cap keeps its own pixel bits.
            ASSERT_EQ(GetObject(hCap, sizeof(ds), &ds), (int)sizeof(ds)) << nCap;
            EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
            // At 32 bits a row is exactly width * 4 bytes, so pixel i's alpha sits at byte i * 4 +
            // 3 across all rows.
            const BYTE* pBits = (const BYTE*)ds.dsBm.bmBits;
            int nTransparent = 0;
            for (int i = 0; i < ds.dsBm.bmWidth * ds.dsBm.bmHeight; i++)
                nTransparent += pBits[i * 4 + 3] == 0;
            EXPECT_GT(nTransparent, 0) << nCap;
            // Some pixels, but fewer than half, are fully transparent: only the corners.
            EXPECT_LT(nTransparent, ds.dsBm.bmWidth * ds.dsBm.bmHeight / 2) << nCap;
            DeleteObject(hCap);
        }
        for (UINT nCursor : {496u, 900u, 901u, 902u, 903u})
            EXPECT_NE(LoadSkinCursor(nCursor), (HCURSOR)NULL) << "cursor " << nCursor;
        CString strLogin;
        // Each skin's login picture lies at "<app dir>Skins\skins<n>\Login.bmp".
        strLogin.Format("%sSkins\\skins%d\\Login.bmp", (LPCSTR)GetAppDir(), nSkin);
        EXPECT_NE(GetFileAttributesA(strLogin), INVALID_FILE_ATTRIBUTES) << (LPCSTR)strLogin;
    }
    // Skin 0 must match skin 1; skins 1 to 4 must differ from each other in pairs.
    EXPECT_EQ(backColours[0], backColours[1]) << "the default skin is the menu's first";
    for (int i = 1; i <= 4; i++)
        for (int j = i + 1; j <= 4; j++)
            EXPECT_NE(backColours[i], backColours[j]) << "skins " << i << " and " << j << " differ in colour";
}

} // namespace

TEST_F(SkinConfigTest, DemoStartKeepsItsSkinAndLanguageInAnIniOfItsOwn)
{
    // Points g_strConfigIni at the program's own INI, whose bytes are saved to prove that
    // StartDemo leaves them alone.
    InitAppPaths();
    const CString strProgramIni = g_strConfigIni;
    const std::string strProgramIniBefore = ReadWholeFile((LPCSTR)strProgramIni);
    const CString strLangFile = g_strLangFile;
    CString strName;
    strName.Format("uikit_demo_%lu", GetCurrentProcessId());

    // StartDemo makes "<temp><name>.ini" the configuration INI, loads skin 1 and picks the
    // language file. "Simplified Chinese" becomes "Language\SimplifiedChinese.ini".
    CString strIni = StartDemo(strName, 1, "Simplified Chinese");
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    EXPECT_STREQ(CString(szTemp) + strName + ".ini", strIni);
    EXPECT_STREQ(strIni, g_strConfigIni);
    EXPECT_EQ(1, g_nSkinIndex);
    EXPECT_NE(nullptr, GetSkinModule());
    EXPECT_STREQ(g_strAppDir + "Language\\SimplifiedChinese.ini", g_strLangFile);
    EXPECT_EQ(strProgramIniBefore, ReadWholeFile((LPCSTR)strProgramIni)) << "the program's INI stays as it was";

    // An empty language name takes the one the demo's INI remembers.
    StartDemo(strName, 0, "");
    EXPECT_EQ(0, g_nSkinIndex);
    EXPECT_STREQ(g_strAppDir + "Language\\SimplifiedChinese.ini", g_strLangFile);
    StartDemo(strName, 0, "English");
    EXPECT_STREQ(g_strAppDir + "Language\\English.ini", g_strLangFile);

    // TearDown restores the skin globals but not g_strLangFile, so the test restores that one
    // itself.
    DeleteFileA(strIni);
    g_strLangFile = strLangFile;
}
