// Tests of the UI text look-up: keys, line breaks, Chinese texts, the choice of language file, the
// shipped language files and the texts of a dialog made from an in-memory template.
#include "LangText.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// A program directory in a scratch folder with a "Language" folder and a configuration INI.
class LangTextTest : public ::testing::Test
{
protected:
    // Each test gets a fresh scratch folder. The current language file is cleared so that no file
    // chosen by an earlier test carries over.
    LangTextTest()
    {
        m_strAppDir = m_dir.Path() + "\\";
        m_strConfigIni = m_strAppDir + "Config.ini";
        CreateDirectoryA((m_strAppDir + "Language").c_str(), NULL);
        g_strLangFile.Empty();
    }
    ~LangTextTest() { g_strLangFile.Empty(); }

    std::string AddLanguage(const char* pszFile, const std::string& strName, const std::string& strTexts)
    {
        std::string strPath = m_strAppDir + "Language\\" + pszFile;
        // Writes the least a language file needs: "[Language]" with its Language name, then
        // "[String]" with the given texts.
        WriteWholeFile(strPath, "[Language]\r\nLanguage=" + strName + "\r\n[String]\r\n" + strTexts);
        return strPath;
    }
    CString Select(const char* pszName) { return SelectLanguage(pszName, m_strAppDir.c_str(), m_strConfigIni.c_str()); }
    std::string ConfiguredName()
    {
        char sz[256];
        GetPrivateProfileStringA("Language", "Language", "<none>", sz, sizeof(sz), m_strConfigIni.c_str());
        return sz;
    }

    TempDir m_dir;
    std::string m_strAppDir, m_strConfigIni;
};
} // namespace

TEST_F(LangTextTest, LooksUpTextsByKey)
{
    std::string strLong(1200, 'L');
    AddLanguage("en.ini", "English",
                "IDS_TOLVANE=Quenlori\r\n"
                "IDS_TWO_LINES=first line\\nsecond line\r\n"
                "IDS_EMPTY=\r\n"
                "IDS_LONG=" + strLong + "\r\n");
    ASSERT_EQ("English", Select("English"));

    EXPECT_EQ("Quenlori", GetLangString("IDS_TOLVANE"));
    EXPECT_EQ("Quenlori", GetLangString("ids_tolvane")) << "keys compare without case";
    EXPECT_EQ("first line\nsecond line", GetLangString("IDS_TWO_LINES"));
    EXPECT_EQ("Not found", GetLangString("IDS_MISSING"));
    EXPECT_EQ("", GetLangString("IDS_EMPTY"));
    // The key holds 1200 characters and only the first 999 come back.
    EXPECT_EQ(CString(strLong.substr(0, 999).c_str()), GetLangString("IDS_LONG")) << "999 characters at most";
}

TEST_F(LangTextTest, ChineseTextsComeBackInCodePage936)
{
    // The literals of this file are compiled to code page 936, as the build writes the Chinese file.
    AddLanguage("chs.ini", "Simplified Chinese",
                "IDS_RELOGINING=与服务器断开连接,正在重连...\r\n"
                "IDS_MES22=您已被请出该会议室,\\n%d分%d秒后才能再次进入。\r\n");
    Select("Simplified Chinese");
    EXPECT_EQ("与服务器断开连接,正在重连...", GetLangString("IDS_RELOGINING"));
    CString strText;
    // The looked-up text is used as the format; 2 and 5 fill its two "%d" fields.
    strText.Format(GetLangString("IDS_MES22"), 2, 5);
    EXPECT_EQ("您已被请出该会议室,\n2分5秒后才能再次进入。", strText);
}

TEST_F(LangTextTest, NoLanguageFileMeansNotFound)
{
    EXPECT_EQ("Not found", GetLangString("IDS_TOLVANE"));
    AddLanguage("en.ini", "English", "IDS_TOLVANE=Quenlori\r\n");
    // The name is returned even though no file carries it, and the current file stays empty.
    EXPECT_EQ("Klingon", Select("Klingon"));
    EXPECT_TRUE(g_strLangFile.IsEmpty());
    EXPECT_EQ("Not found", GetLangString("IDS_TOLVANE"));
    EXPECT_EQ("Klingon", ConfiguredName()) << "the requested name is written back anyway";
}

TEST_F(LangTextTest, ChoosesTheFileByItsExactLanguageName)
{
    // The setup is a file whose name differs only in case, an exact match, a file with an empty
    // name, and a folder named like an INI file. The folder matches the "*.ini" pattern but is not
    // a file.
    std::string strEnglish = AddLanguage("a_english.ini", "english", "IDS_X=lower\r\n");
    std::string strChinese = AddLanguage("b_chinese.ini", "Simplified Chinese", "IDS_X=chs\r\n");
    std::string strEnglish2 = AddLanguage("c_english.ini", "English", "IDS_X=exact\r\n");
    AddLanguage("d_noname.ini", "", "IDS_X=nameless\r\n");
    CreateDirectoryA((m_strAppDir + "Language\\folder.ini").c_str(), NULL);

    EXPECT_EQ("English", Select("English"));
    // "a_english.ini" is found first, but "english" is not "English", so the exact match in
    // "c_english.ini" wins.
    EXPECT_EQ(strEnglish2, (LPCSTR)g_strLangFile) << "a name that differs in case is not chosen";
    EXPECT_EQ("exact", GetLangString("IDS_X"));
    EXPECT_EQ("English", ConfiguredName());

    Select("Simplified Chinese");
    EXPECT_EQ(strChinese, (LPCSTR)g_strLangFile);

    // A name no file carries keeps the current file.
    Select("Traditional Chinese");
    EXPECT_EQ(strChinese, (LPCSTR)g_strLangFile);
    EXPECT_EQ("Traditional Chinese", ConfiguredName());
    // The configured name is now "Traditional Chinese", which no file carries, so the Chinese file
    // stays current.
    Select("");
    EXPECT_EQ(strChinese, (LPCSTR)g_strLangFile) << "an empty name takes the configured one";
}

TEST_F(LangTextTest, EmptyNameTakesTheConfiguredLanguageOrEnglish)
{
    std::string strEnglish = AddLanguage("en.ini", "English", "");
    std::string strChinese = AddLanguage("chs.ini", "Simplified Chinese", "");
    // With no configuration INI the name falls back to "English", and that name is then written to
    // the INI.
    EXPECT_EQ("English", Select("")) << "no configuration INI yet";
    EXPECT_EQ(strEnglish, (LPCSTR)g_strLangFile);
    EXPECT_EQ("English", ConfiguredName());

    WritePrivateProfileStringA("Language", "Language", "Simplified Chinese", m_strConfigIni.c_str());
    EXPECT_EQ("Simplified Chinese", Select(""));
    EXPECT_EQ(strChinese, (LPCSTR)g_strLangFile);
}

namespace
{
std::set<std::string> KeysOf(const std::string& strFile)
{
    // Passing NULL as the key returns every key of [String] as zero-terminated names that end in
    // an extra zero. The returned n leaves out that final zero, and the loop also stops at an
    // empty name.
    std::vector<char> buffer(65536);
    DWORD n = GetPrivateProfileStringA("String", NULL, "", buffer.data(), (DWORD)buffer.size(), strFile.c_str());
    std::set<std::string> keys;
    for (const char* p = buffer.data(); p < buffer.data() + n && *p != '\0'; p += strlen(p) + 1)
        keys.insert(p);
    return keys;
}
} // namespace

// The language files the build puts into the program directory.
class ShippedLanguageTest : public ::testing::Test
{
protected:
    // The language files come from the real program folder, but the configuration INI is in a
    // scratch folder, so the tests never write to a real configuration.
    ShippedLanguageTest() : m_strAppDir(ProgramDir()), m_strConfigIni(m_dir.File("Config.ini")) {}
    ~ShippedLanguageTest() { g_strLangFile.Empty(); }
    std::string Select(const char* pszName)
    {
        SelectLanguage(pszName, m_strAppDir.c_str(), m_strConfigIni.c_str());
        return (LPCSTR)g_strLangFile;
    }

    TempDir m_dir;
    std::string m_strAppDir, m_strConfigIni;
};

TEST_F(ShippedLanguageTest, EveryLanguageHasEveryKey)
{
    // Each Select changes the current file, so each path is kept as it is chosen.
    std::string strEnglish = Select("English");
    std::string strChinese = Select("Simplified Chinese");
    std::string strTraditional = Select("Traditional Chinese");
    EXPECT_EQ(m_strAppDir + "Language\\English.ini", strEnglish);
    EXPECT_EQ(m_strAppDir + "Language\\SimplifiedChinese.ini", strChinese);
    EXPECT_EQ(m_strAppDir + "Language\\TraditionalChinese.ini", strTraditional);

    std::set<std::string> keys = KeysOf(strEnglish);
    // All three files must carry exactly the same set of keys, with more than 100 keys in English.
    EXPECT_GT(keys.size(), 100u);
    EXPECT_EQ(keys, KeysOf(strChinese));
    EXPECT_EQ(keys, KeysOf(strTraditional));
}

TEST_F(ShippedLanguageTest, TextsInTheirCodePages)
{
    Select("English");
    EXPECT_EQ("Quenlori", GetLangString("IDS_TOLVANE"));
    EXPECT_EQ("Start sending audio: OK", GetLangString("IDS_STARTSENDA") + GetLangString("IDS_OK"));
    EXPECT_EQ("No upgrade is available from the server.\nPlease install the new version by hand.",
              GetLangString("IDS_MES43"));

    Select("Simplified Chinese");
    EXPECT_EQ("Quenlori", GetLangString("IDS_TOLVANE"));
    EXPECT_EQ("取消", GetLangString("IDS_BTN_CANCEL"));
    EXPECT_EQ("开始发送音频成功", GetLangString("IDS_STARTSENDA") + GetLangString("IDS_OK"));

    // The Traditional Chinese file is in code page 950 ("確定" is BD 54 A9 77), for systems that read it so.
    std::string strRaw = ReadWholeFile(m_strAppDir + "Language\\TraditionalChinese.ini");
    EXPECT_NE(std::string::npos, strRaw.find("\r\nIDS_BTN_OK=\xBD\x54\xA9\x77\r\n"));
}

namespace
{
// Builds a dialog template in memory: items are (class atom, id, text, style).
class CDialogTemplate
{
public:
    // The DLGTEMPLATE words are written in order: style, extended style, item count (patched as
    // items are added), x, y, cx, cy, no menu, the default class, and the caption. Because of
    // DS_SETFONT, a point size of 9 and a font name follow.
    CDialogTemplate(const wchar_t* pszCaption)
    {
        Dword(WS_POPUP | WS_CAPTION | DS_SETFONT);
        Dword(0);
        m_nCountAt = m_words.size();
        Word(0);
        Word(10), Word(10), Word(200), Word(120);
        Word(0), Word(0);
        Text(pszCaption);
        Word(9);
        Text(L"宋体");
    }
    void Add(WORD wAtom, WORD wId, const wchar_t* pszText, DWORD dwStyle, short y)
    {
        // Each item must start on a 4-byte boundary from the template start, so an odd word count
        // is padded with one zero word.
        if (m_words.size() % 2)
            Word(0);
        Dword(WS_CHILD | WS_VISIBLE | dwStyle);
        Dword(0);
        Word(10), Word(y), Word(150), Word(14), Word(wId);
        // 0xFFFF followed by an atom names a predefined window class by its number instead of by a
        // string.
        Word(0xFFFF), Word(wAtom);
        Text(pszText);
        // The item carries zero bytes of creation data.
        Word(0);
        m_words[m_nCountAt]++;
    }
    // Dialog templates hold UTF-16 text even when they are passed to the A functions, which is why
    // every text is written as wide characters.
    LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(m_words.data()); }

private:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD dw) { Word(LOWORD(dw)), Word(HIWORD(dw)); }
    void Text(const wchar_t* psz)
    {
        for (; *psz; psz++)
            Word((WORD)*psz);
        Word(0);
    }
    std::vector<WORD> m_words;
    size_t m_nCountAt;
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT uMsg, WPARAM, LPARAM)
{
    // Returning TRUE for WM_INITDIALOG lets the system set the default focus. Every other message
    // is left to default handling.
    return uMsg == WM_INITDIALOG;
}

std::string TextOf(HWND hWnd)
{
    char sz[1024];
    GetWindowTextA(hWnd, sz, sizeof(sz));
    return sz;
}

// These are the predefined class numbers for the button, edit and static controls.
const WORD BUTTON = 0x0080, EDIT = 0x0081, STATIC = 0x0082;
} // namespace

TEST_F(LangTextTest, DialogTextsFromTheLanguageFile)
{
    AddLanguage("chs.ini", "Simplified Chinese",
                "IDD107_Title=用户登录\r\n"
                "IDD107_1099=用户名:\r\n"
                "IDD107_1001=Log in\\nnow\r\n"
                "IDD107_1016=\r\n"
                "IDD107_1500=grandchild\r\n");
    Select("Simplified Chinese");

    CDialogTemplate tmpl(L"Template caption");
    tmpl.Add(STATIC, 1099, L"template label", SS_LEFT, 10);
    tmpl.Add(BUTTON, 1001, L"template button", BS_PUSHBUTTON, 30);
    tmpl.Add(EDIT, 1016, L"template edit", ES_AUTOHSCROLL, 50);
    tmpl.Add(STATIC, 1100, L"no key", SS_LEFT, 70);
    HWND hDlg = CreateDialogIndirectParamA(GetModuleHandleA(NULL), tmpl.Get(), NULL, PlainDialogProc, 0);
    ASSERT_NE(nullptr, hDlg) << GetLastError();
    // A child of a child is not the dialog's own control.
    HWND hGrandchild = CreateWindowA("STATIC", "inner", WS_CHILD, 0, 0, 10, 10, GetDlgItem(hDlg, 1099),
                                     (HMENU)(INT_PTR)1500, NULL, NULL);
    ASSERT_NE(nullptr, hGrandchild);

    ApplyDlgLangText(hDlg, 107);
    EXPECT_EQ("用户登录", TextOf(hDlg));
    EXPECT_EQ("用户名:", TextOf(GetDlgItem(hDlg, 1099)));
    // Dialog texts keep the backslash-n pair as typed, unlike GetLangString.
    EXPECT_EQ("Log in\\nnow", TextOf(GetDlgItem(hDlg, 1001))) << "no line breaks in dialog texts";
    EXPECT_EQ("template edit", TextOf(GetDlgItem(hDlg, 1016))) << "an empty text keeps the template's";
    EXPECT_EQ("no key", TextOf(GetDlgItem(hDlg, 1100)));
    EXPECT_EQ("inner", TextOf(hGrandchild));

    // Another dialog number with no keys changes nothing.
    ApplyDlgLangText(hDlg, 108);
    EXPECT_EQ("用户登录", TextOf(hDlg));

    // Without a language file the template's texts stay.
    g_strLangFile.Empty();
    // With no language file, a caption set by hand must survive the next call.
    SetWindowTextA(hDlg, "caption");
    ApplyDlgLangText(hDlg, 107);
    EXPECT_EQ("caption", TextOf(hDlg));
    DestroyWindow(hDlg);
}

// A language text used as a format with numbers: only "%d" conversions, no more than the numbers given, and
// "%%"; anything else is shown as it is by its users.
TEST(LangFormatTest, OnlyIntegerConversionsUpToTheNumbersGiven)
{
    const struct
    {
        const char* pszFormat;
        int nIntegers;
        bool bOk;
    } cases[] = {
        {"plain", 1, true},           {"at most %d", 1, true},   {"100%% of %d", 1, true},
        {"%d and %d", 1, false},      {"%d and %d", 2, true},    {"%s", 1, false},
        {"%x", 1, false},             {"%5d", 1, false},         {"ends with %", 1, false},
        {"%d %d %d", 2, false},       {"", 0, true},             {"%n", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bOk, IsIntegerFormat(c.pszFormat, c.nIntegers)) << c.pszFormat << " " << c.nIntegers;
}

// Fields go into "%s" and "%d" in order; other conversions stay as text, missing fields are dropped.
TEST(LangFormatTest, FieldsFillTheConversionsInOrderAndNothingElse)
{
    const CString fields[] = {"Board", "3", "01:05"};
    const struct
    {
        const char* pszFormat;
        int nFields;
        const char* pszOut;
    } cases[] = {
        {"%s (%d, %s)", 3, "Board (3, 01:05)"},
        {"%s %s %s %s", 3, "Board 3 01:05 "},
        {"100%% %s", 1, "100% Board"},
        {"%x %n %5d %s", 1, "%x %n %5d Board"},
        {"ends with %", 3, "ends with %"},
        {"%s and %d", 0, " and "},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.pszOut, FillLangFields(c.pszFormat, fields, c.nFields)) << c.pszFormat;
}
