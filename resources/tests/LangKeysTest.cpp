// Every text key the program's sources look up exists in every language file of the program directory.
#include <gtest/gtest.h>

#include <windows.h>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace
{
// True when s ends with pszEnd; for "a.cpp" and ".cpp", n is 4 and the comparison starts at offset
// 1.
bool EndsWith(const std::string& s, const char* pszEnd)
{
    const size_t n = strlen(pszEnd);
    return s.size() >= n && s.compare(s.size() - n, n, pszEnd) == 0;
}

// The characters a key may hold; any other character ends a key while scanning.
bool IsKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A quoted text that names a key: "IDS_<name>", or "IDD<dialog>_<name>" as dialogs look up their texts.
bool IsKey(const std::string& s)
{
    // Four characters can't hold a prefix plus a name, so a bare "IDS_" is rejected here.
    if (s.size() < 5)
        return false;
    for (char c : s)
        if (!IsKeyChar(c))
            return false;
    if (s.compare(0, 4, "IDS_") == 0)
        return true;
    if (s.compare(0, 3, "IDD") != 0)
        return false;
    // After "IDD" come at least one digit, then '_' and at least one more character: for
    // "IDD275_1" i stops at 6 on '_' and 7 < 8, while "IDD12" and "IDD_X" fail.
    size_t i = 3;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        i++;
    return i > 3 && i + 1 < s.size() && s[i] == '_';
}

// The keys quoted in a source text.
void CollectKeys(const std::string& strText, std::set<std::string>& keys)
{
    // Every quote is tried as an opening quote; a key counts only when key characters run straight
    // up to the next quote.
    for (size_t i = strText.find('"'); i != std::string::npos; i = strText.find('"', i + 1))
    {
        size_t j = i + 1;
        while (j < strText.size() && IsKeyChar(strText[j]))
            j++;
        if (j < strText.size() && strText[j] == '"' && IsKey(strText.substr(i + 1, j - i - 1)))
        {
            keys.insert(strText.substr(i + 1, j - i - 1));
            // Moving past the closing quote keeps it from opening a new key: in "IDS_A"IDS_B" only
            // IDS_A is taken.
            i = j;
        }
    }
}

// The program's sources under a folder (tests, which use keys of their own making, left out).
void CollectFolder(const std::string& strDir, std::set<std::string>& keys, int& nFiles)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA((strDir + "\\*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::string strName = fd.cFileName;
        // Leaves out "." and "..", along with any other name starting with a dot.
        if (strName[0] == '.')
            continue;
        const std::string strPath = strDir + "\\" + strName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // Folders whose names start with "build" are skipped along with the test folders.
            if (strName != "tests" && strName != "testsupport" && strName.compare(0, 5, "build") != 0)
                CollectFolder(strPath, keys, nFiles);
        }
        else if (EndsWith(strName, ".cpp") || EndsWith(strName, ".h") || EndsWith(strName, ".c"))
        {
            CollectKeys(ReadWholeFile(strPath), keys);
            nFiles++;
        }
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
}
} // namespace

TEST(LangKeysTest, EveryKeyTheSourcesLookUpIsInEveryLanguageFile)
{
    std::set<std::string> keys;
    int nFiles = 0;
    CollectFolder(SUITE_SOURCE_DIR, keys, nFiles);
    // The counts catch a source folder that is wrong or nearly empty, which would otherwise let
    // the test pass on few keys.
    ASSERT_GT(nFiles, 100) << "the sources at " << SUITE_SOURCE_DIR;
    ASSERT_GT(keys.size(), 200u);
    ASSERT_TRUE(keys.count("IDS_TOLVANE"));

    int nLanguages = 0;
    for (const char* pszFile : {"English.ini", "SimplifiedChinese.ini", "TraditionalChinese.ini"})
    {
        char szPath[MAX_PATH];
        ASSERT_NE(0u, ::GetFullPathNameA((std::string("Language\\") + pszFile).c_str(), MAX_PATH, szPath, NULL));
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(szPath)) << szPath;
        nLanguages++;
        std::string strMissing;
        for (const std::string& strKey : keys)
        {
            // A missing key yields the default "\x01" with length 1; any stored text, even an
            // empty one, differs, and eight bytes suffice because only presence matters.
            char szText[8];
            if (::GetPrivateProfileStringA("String", strKey.c_str(), "\x01", szText, sizeof(szText), szPath) == 1 &&
                szText[0] == '\x01')
                strMissing += " " + strKey;
        }
        EXPECT_EQ("", strMissing) << pszFile << " lacks these texts";
    }
    EXPECT_EQ(3, nLanguages);
}

// The collection itself: quoted keys only, whole, of both forms.
TEST(LangKeysTest, KeysAreTheQuotedTextKeysOfBothForms)
{
    std::set<std::string> keys;
    // Mixes proper keys with quotes that are too short, lack a digit or '_', hold a space or '%',
    // and with an unquoted name.
    CollectKeys("GetLangString(\"IDS_A\"); x = \"IDD275_1\"; \"IDS_\" \"IDD_X\" \"IDD12\" \"IDS_B C\" IDS_C "
                "\"IDD%d_%d\" {\"IDS_D\", \"IDS_E\"}",
                keys);
    EXPECT_EQ((std::set<std::string>{"IDD275_1", "IDS_A", "IDS_D", "IDS_E"}), keys);
}
