// The login result codes and their texts from the language file.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestFiles.h"
#include "LangText.h"
#include "LoginErrorText.h"

namespace
{
// A language file whose every text names its key; IDS_MES22 is the format the codes 0x1000 use.
class LoginErrorTextTest : public ::testing::Test
{
protected:
    // Writes IDS_MES23 to IDS_MES45 as "textN", plus IDS_MES85, IDS_MES86 and a two-number format
    // for IDS_MES22. It then points g_strLangFile at that file, keeping the previous path for
    // TearDown to restore.
    void SetUp() override
    {
        std::string strIni = "[Language]\r\nLanguage=Test\r\n[String]\r\n";
        for (int n = 23; n <= 45; n++)
            strIni += "IDS_MES" + std::to_string(n) + "=text" + std::to_string(n) + "\r\n";
        strIni += "IDS_MES85=text85\r\nIDS_MES86=text86\r\nIDS_MES22=left %d min %d s\r\n";
        ASSERT_TRUE(WriteWholeFile(m_dir.File("Test.ini"), strIni));
        m_strSaved = g_strLangFile;
        g_strLangFile = m_dir.File("Test.ini").c_str();
    }
    void TearDown() override { g_strLangFile = m_strSaved; }

    // The folder name holds a space, so lookups must cope with such a path.
    TempDir m_dir{"app test"};
    CString m_strSaved;
};
} // namespace

TEST_F(LoginErrorTextTest, EveryCodeHasItsKey)
{
    // Each code with its key. The last row holds codes that fall back to IDS_MES41.
    const struct
    {
        int nCode;
        const char* pszKey;
    } cases[] = {
        {-1, "IDS_MES44"},     {-2, "IDS_MES45"},     {0x1002, "IDS_MES23"}, {0x1004, "IDS_MES24"},
        {0x1006, "IDS_MES25"}, {0x1008, "IDS_MES26"}, {0x100A, "IDS_MES85"}, {0x1012, "IDS_MES27"},
        {0x1014, "IDS_MES28"}, {0x1016, "IDS_MES29"}, {0x1018, "IDS_MES30"}, {0x8001, "IDS_MES31"},
        {0x8002, "IDS_MES32"}, {0x8003, "IDS_MES33"}, {0x8005, "IDS_MES34"}, {0x8007, "IDS_MES35"},
        {0x8009, "IDS_MES36"}, {0x800B, "IDS_MES37"}, {0x800D, "IDS_MES38"}, {0x800F, "IDS_MES39"},
        {0x8011, "IDS_MES40"}, {0x8013, "IDS_MES86"}, {0x1000, "IDS_MES22"},
        // codes without a text of their own
        {0, "IDS_MES41"},      {-4, "IDS_MES41"},     {0x1026, "IDS_MES41"}, {0x8004, "IDS_MES41"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nCode);
        EXPECT_STREQ(c.pszKey, LoginErrorKey(c.nCode));
        // 0x1000 is skipped here because its text is a format that is filled in with a time.
        if (c.nCode != 0x1000)
        {
            EXPECT_STREQ(GetLangString(c.pszKey), LoginErrorText(c.nCode, 0));
        }
    }
}

TEST_F(LoginErrorTextTest, RemovalTimeIsMinutesAndSecondsOfTheLow16Bits)
{
    // 125 seconds is 2 min 5 s. 0x10000 + 125 gives the same text because only the low 16 bits
    // count. 0xFFFF is 65535 seconds, which is 1092 min 15 s.
    EXPECT_STREQ("left 2 min 5 s", LoginErrorText(0x1000, 125));
    EXPECT_STREQ("left 0 min 0 s", LoginErrorText(0x1000, 0));
    EXPECT_STREQ("left 2 min 5 s", LoginErrorText(0x1000, 0x10000 + 125));
    EXPECT_STREQ("left 1092 min 15 s", LoginErrorText(0x1000, 0xFFFF));
}

TEST_F(LoginErrorTextTest, AFormatThatAsksForMoreThanTwoNumbersIsShownAsItIs)
{
    // Rewrites the format inside the fixture's language file. The expectations rely on the next
    // LoginErrorText call seeing the new text.
    WritePrivateProfileStringA("String", "IDS_MES22", "bad %s %d", g_strLangFile);
    // A %s, or a third %d, cannot be filled from the two numbers, so the format comes back
    // unfilled.
    EXPECT_STREQ("bad %s %d", LoginErrorText(0x1000, 125));
    WritePrivateProfileStringA("String", "IDS_MES22", "three %d %d %d", g_strLangFile);
    EXPECT_STREQ("three %d %d %d", LoginErrorText(0x1000, 125));
}
