// Stored passwords: the Base64 form, protection per user, the older scrambled form and tampered values.
#include <gtest/gtest.h>

#include <string.h>
#include "TempDir.h"
#include "TestFiles.h"
#include "Base64.h"
#include "PasswordLimits.h"
#include "PasswordStore.h"

namespace
{
std::string Decoded(const char* pszText)
{
    // Returned as std::string so that zero bytes inside the result still take part in comparisons.
    std::vector<uint8_t> bytes = CBase64::Decode(pszText);
    return std::string(bytes.begin(), bytes.end());
}

CString Encoded(const std::string& strBytes, bool bLineBreaks = false)
{
    // The size is passed explicitly, so input holding zero bytes is encoded whole.
    return CBase64::Encode((const uint8_t*)strBytes.data(), (int)strBytes.size(), bLineBreaks);
}
} // namespace

TEST(Base64, StandardVectors)
{
    const struct
    {
        const char* pszPlain;
        const char* pszText;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.pszText, Encoded(c.pszPlain)) << c.pszPlain;
        EXPECT_EQ(c.pszPlain, Decoded(c.pszText)) << c.pszText;
    }
    // Exercises the two non-letter alphabet characters and a single pad.
    EXPECT_EQ(std::string("\xfb\xff", 2), Decoded("+/8="));
}

TEST(Base64, LongInputBreaksLinesAt72AndDecodesBack)
{
    std::string strData;
    // Bytes 0 to 199, well past one line of output.
    for (int i = 0; i < 200; i++)
        strData += (char)i;
    CString strText = Encoded(strData, true);
    // A line of 72 characters holds 54 input bytes, so the first break comes right after character
    // 72.
    EXPECT_EQ(72, strText.Find('\n'));
    EXPECT_EQ(-1, Encoded(strData, false).Find('\n'));
    EXPECT_EQ(strData, Decoded(strText));
    // A text that ends exactly after a full line gets no break.
    EXPECT_EQ(-1, Encoded(std::string(54, 'x'), true).Find('\n'));
}

TEST(Base64, OddOrForeignTextNeverReadsPastItsEnd)
{
    EXPECT_EQ("", Decoded("Zg"));             // shorter than a group
    EXPECT_EQ("foo", Decoded("Zm9vYg"));      // trailing part ignored
    EXPECT_EQ(std::string(3, '\0'), Decoded("!!!!")); // outside the alphabet counts as 0
    EXPECT_EQ("foo", Decoded("\nZm9v\n"));
}

TEST(PasswordStore, RoundTripIsProtectedAndNotTheOldForm)
{
    // Includes one password of exactly 32 characters and one that is multibyte text.
    const char* passwords[] = {"a", "secret123", "abcdefghijklmno", "exactly-thirty-two-characters-xy", "中文密码"};
    for (const char* pszPassword : passwords)
    {
        SCOPED_TRACE(pszPassword);
        CString strStored = CPasswordStore::Protect(pszPassword);
        // Every protected value starts with "dp1:", the mark that tells it apart from the older
        // form.
        ASSERT_EQ(0, strStored.Find("dp1:"));
        if (strlen(pszPassword) > 3) // a short text may turn up in any Base64 text
        {
            EXPECT_EQ(-1, strStored.Find(pszPassword));
        }
        // No newline, so the value fits on one ini line.
        EXPECT_EQ(-1, strStored.Find('\n'));
        CString strBack;
        // Preset to TRUE so that the test sees Unprotect clear it.
        BOOL bOld = TRUE;
        ASSERT_TRUE(CPasswordStore::Unprotect(strStored, strBack, &bOld));
        EXPECT_STREQ(pszPassword, strBack);
        EXPECT_FALSE(bOld);
    }
    // An empty password stays empty instead of being protected.
    EXPECT_STREQ("", CPasswordStore::Protect(""));
}

TEST(PasswordStore, OldScrambledValuesAreRead)
{
    // Written as the older build did: the password's bytes XOR-ed with its key, a zero byte, Base64.
    const struct
    {
        const char* pszStored;
        const char* pszPassword;
    } cases[] = {
        {"GFB2L3blRtA/EJ==", "secret123"},
        {"ClY3FVwxHVolGlw+FV0hAA==", "abcdefghijklmno"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        CString strPassword;
        BOOL bOld = FALSE;
        ASSERT_TRUE(CPasswordStore::Unprotect(c.pszStored, strPassword, &bOld));
        EXPECT_STREQ(c.pszPassword, strPassword);
        // Every non-empty value is reported as the older form; the empty one is not.
        EXPECT_EQ(c.pszStored[0] != '\0', bOld);
    }
}

TEST(PasswordStore, ReadRewritesAnOldValueProtected)
{
    TempDir dir("app test");
    std::string strIni = dir.File("client.ini");
    WritePrivateProfileStringA("login", "Password", "GFB2L3blRtA/EJ==", strIni.c_str());
    // Reading an older value returns the password and rewrites the key in the protected form, and
    // a second read gives the same password.
    EXPECT_STREQ("secret123", CPasswordStore::Read(strIni.c_str(), "login", "Password"));
    char szValue[1024] = {0};
    GetPrivateProfileStringA("login", "Password", "", szValue, sizeof(szValue), strIni.c_str());
    EXPECT_EQ(0, strncmp(szValue, "dp1:", 4)) << szValue;
    EXPECT_STREQ("secret123", CPasswordStore::Read(strIni.c_str(), "login", "Password"));

    // With its last argument FALSE the key ends up empty. With TRUE the password is stored and
    // read back.
    ASSERT_TRUE(CPasswordStore::Write(strIni.c_str(), "login", "userpws1", "other", FALSE));
    GetPrivateProfileStringA("login", "userpws1", "x", szValue, sizeof(szValue), strIni.c_str());
    EXPECT_STREQ("", szValue);
    ASSERT_TRUE(CPasswordStore::Write(strIni.c_str(), "login", "userpws1", "other", TRUE));
    EXPECT_STREQ("other", CPasswordStore::Read(strIni.c_str(), "login", "userpws1"));
}

TEST(PasswordStore, TamperedValuesGiveNoPasswordAndNoOverRead)
{
    CString strPassword = "unchanged";
    // A failed value empties the output, even though it held "unchanged" before.
    EXPECT_FALSE(CPasswordStore::Unprotect("dp1:", strPassword));
    EXPECT_STREQ("", strPassword);
    // A well-formed Base64 body that is not a valid protected value, and a body outside the
    // alphabet, both fail.
    EXPECT_FALSE(CPasswordStore::Unprotect("dp1:AAAAAAAAAAAAAAAAAAAAAAAA", strPassword));
    EXPECT_FALSE(CPasswordStore::Unprotect("dp1:!!", strPassword));

    // An old value without its zero byte, longer than any password: cut at the longest password.
    std::string strLong(40, 'Z');
    ASSERT_TRUE(CPasswordStore::Unprotect(Encoded(strLong), strPassword));
    EXPECT_EQ(MAX_PASSWORD_LEN, strPassword.GetLength());
    // Odd lengths and stray characters.
    const char* odd[] = {"Zg", "Z", "====", "\n\n\n", "GFE3A1wjSwB/AA"};
    for (const char* pszValue : odd)
    {
        // Each is accepted as the older form, and the result never exceeds the longest password.
        // "GFE3A1wjSwB/AA" is the first older value without its padding.
        EXPECT_TRUE(CPasswordStore::Unprotect(pszValue, strPassword)) << pszValue;
        EXPECT_LE(strPassword.GetLength(), MAX_PASSWORD_LEN);
    }
}
