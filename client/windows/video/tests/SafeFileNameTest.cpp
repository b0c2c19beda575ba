// Names from outside made into one file name: separators, reserved characters, dots, devices, double bytes.
#include <gtest/gtest.h>

#include "SafeFileName.h"

TEST(SafeFileName, HostileNamesBecomeOneNameInTheFolder)
{
    struct Case
    {
        const char* pszIn;
        const char* pszOut;
    };
    const Case cases[] = {
        {"Alice", "Alice"},
        {"Bob-2", "Bob-2"},
        {"..\\..\\evil", "___.._evil"},
        {"../x", "___x"},
        {"C:\\Windows\\win.ini", "C__Windows_win.ini"},
        {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"\x01\x1f" "bell\x7f", "__bell_"},
        {".hidden", "_hidden"},
        {"...", "___"},
        {"name. ", "name__"},
        {"", "_"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"com1", "_com1"},
        {"LPT9", "_LPT9"},
        {"CONSOLE", "CONSOLE"},
        {"COM", "COM"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszOut, (LPCSTR)MakeSafeFileName(c.pszIn)) << "from \"" << c.pszIn << "\"";
    EXPECT_STREQ("_", (LPCSTR)MakeSafeFileName(NULL));
}

TEST(SafeFileName, TrailBytesOfDoubleByteCharactersAreKept)
{
    ASSERT_EQ(936u, GetACP()) << "the suite runs in code page 936";
    // 0x81 0x5C is one character whose second byte is the value of a backslash; 0x95 0x7C likewise a bar.
    EXPECT_STREQ("\x81\x5C" "a\x95\x7C", (LPCSTR)MakeSafeFileName("\x81\x5C" "a\x95\x7C"));
    // Chinese names stay readable; a real backslash after them still goes.
    EXPECT_STREQ("\xd5\xc5\xc8\xfd_x", (LPCSTR)MakeSafeFileName("\xd5\xc5\xc8\xfd\\x"));
}
