// The upgrader's command line: field by field, numbers read as atoi does, the GUID's bytes, bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpgradeArgs.h"

namespace
{
// This is the GUID text passed as argv[5]. The layout test below checks the bytes it becomes.
const char* const kGuid = "00112233-4455-6677-8899-aabbccddeeff";

// argv as the main program's quoted command line gives it, with one element replaced.
std::vector<std::string> Args(int nReplace = -1, const std::string& value = "")
{
    // Element 0 is the program path. Elements 1 to 7 fill szServerIp, wPort, ConfiD, dwFilepWd,
    // szFileId, szLocalFile and bHideCancel, as the first test checks. A path with a space stays
    // one element, as a quoted command line gives it.
    std::vector<std::string> args = {"C:\\Quen lori\\temp\\Interwel.exe", "192.168.1.20", "8870", "4711", "123456",
                                     kGuid, "C:\\Quen lori\\temp\\Freshkit.exe", "0"};
    if (nReplace >= 0)
        args[nReplace] = value;
    return args;
}

// The strings are taken by value, so the char pointers into them stay valid for the whole call,
// and ParseUpgradeArgs gets writable char* the way main's argv would.
BOOL Parse(std::vector<std::string> args, UpgradeArgs* pOut)
{
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(&s[0]);
    return ParseUpgradeArgs((int)argv.size(), argv.data(), pOut);
}
} // namespace

TEST(UpgradeArgs, EightArgumentsFillEveryField)
{
    UpgradeArgs a;
    ASSERT_TRUE(Parse(Args(), &a));
    EXPECT_STREQ(a.szServerIp, "192.168.1.20");
    EXPECT_EQ(a.wPort, 8870);
    EXPECT_EQ(a.ConfiD, 4711u);
    EXPECT_EQ(a.dwFilepWd, 123456u);
    EXPECT_STREQ(a.szLocalFile, "C:\\Quen lori\\temp\\Freshkit.exe");
    EXPECT_EQ(a.bHideCancel, 0);
}

// Every count from 0 to 7 is refused. wPort is set to 1 beforehand to show that a refused parse
// still clears the output. A ninth element is ignored.
TEST(UpgradeArgs, FewerThanEightElementsAreRefused)
{
    std::vector<std::string> args = Args();
    for (size_t n = 0; n < 8; ++n)
    {
        UpgradeArgs a;
        a.wPort = 1;
        std::vector<std::string> part(args.begin(), args.begin() + n);
        EXPECT_FALSE(Parse(part, &a)) << n << " elements";
        EXPECT_EQ(a.wPort, 0) << "cleared";
    }
    UpgradeArgs a;
    std::vector<std::string> more = Args();
    more.push_back("extra");
    EXPECT_TRUE(Parse(more, &a)) << "more than eight: the first eight count";
}

// The first three groups are stored byte-reversed: 00112233 becomes 33 22 11 00, 4455 becomes 55
// 44, and 6677 becomes 77 66. The last eight bytes keep text order, and a 17th zero byte follows.
// Hex case does not matter.
TEST(UpgradeArgs, FileIdBecomesTheGuidsMemoryLayout)
{
    const unsigned char expected[17] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88,
                                        0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x00};
    for (const char* text : {kGuid, "00112233-4455-6677-8899-AABBCCDDEEFF"})
    {
        UpgradeArgs a;
        ASSERT_TRUE(Parse(Args(5, text), &a)) << text;
        EXPECT_EQ(memcmp(a.szFileId, expected, 17), 0) << text;
    }
}

// Only the bare 36-character form is accepted, with dashes where kGuid has them. Braces, one
// character too few or too many, a non-hex digit, misplaced dashes, and empty text are each
// refused.
TEST(UpgradeArgs, FileIdThatIsNoGuidTextIsRefused)
{
    const char* bad[] = {
        "{00112233-4455-6677-8899-aabbccddeeff}", // braces: 38 characters
        "00112233-4455-6677-8899-aabbccddeef",    // 35 characters
        "00112233-4455-6677-8899-aabbccddeeffa",  // 37 characters
        "0011223g-4455-6677-8899-aabbccddeeff",   // not hexadecimal
        "001122334455-6677-8899-aabb-ccddeeff",   // dashes out of place
        "",
    };
    for (const char* text : bad)
    {
        UpgradeArgs a;
        EXPECT_FALSE(Parse(Args(5, text), &a)) << "\"" << text << "\"";
    }
}

struct NumberCase
{
    const char* text;
    DWORD value;
};

// Leading spaces and a '+' are skipped, and reading stops at the first non-digit. Text with no
// digits gives 0, and "- 3" gives 0 because a space follows the sign. Values wrap modulo 2^32:
// "-1" becomes 0xFFFFFFFF, and "2147483648" becomes 0x80000000 rather than being clamped.
TEST(UpgradeArgs, NumbersAreReadAsAtoiReadsThemWrappingAt32Bits)
{
    const NumberCase cases[] = {
        {"4711", 4711},       {"  42", 42},          {"+5", 5},          {"12abc", 12},
        {"abc", 0},           {"", 0},               {"-1", 0xFFFFFFFFu}, {"-2147483648", 0x80000000u},
        {"2147483648", 0x80000000u}, {"4294967295", 0xFFFFFFFFu}, {"007", 7}, {"- 3", 0},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ParseDecimalArg(c.text), c.value) << "\"" << c.text << "\"";
}

// The port keeps only its low 16 bits: 70000 − 65536 = 4464. ConfiD and dwFilepWd keep all 32
// bits, so "-5" comes back as 0xFFFFFFFB. Any hide-flag text that does not read as a number counts
// as 0.
TEST(UpgradeArgs, NumericFieldsTakeTheirWidths)
{
    UpgradeArgs a;
    ASSERT_TRUE(Parse(Args(2, "70000"), &a));
    EXPECT_EQ(a.wPort, 70000 & 0xFFFF) << "the port keeps its low 16 bits";
    ASSERT_TRUE(Parse(Args(3, "-5"), &a));
    EXPECT_EQ(a.ConfiD, (DWORD)-5) << "a conference id written with %d comes back whole";
    ASSERT_TRUE(Parse(Args(4, "3000000000"), &a));
    EXPECT_EQ(a.dwFilepWd, 3000000000u);
    ASSERT_TRUE(Parse(Args(7, "1"), &a));
    EXPECT_EQ(a.bHideCancel, 1);
    ASSERT_TRUE(Parse(Args(7, "yes"), &a));
    EXPECT_EQ(a.bHideCancel, 0);
}

// szServerIp holds 31 characters plus the terminator, and 32 are refused rather than cut. For
// szLocalFile, "C:\" plus 256 characters makes 259 and is accepted, while 260 or more are refused.
TEST(UpgradeArgs, TextFieldsAreBoundedByTheirWidth)
{
    UpgradeArgs a;
    std::string server31(31, '9'), server32(32, '9');
    ASSERT_TRUE(Parse(Args(1, server31), &a));
    EXPECT_EQ(std::string(a.szServerIp), server31);
    EXPECT_FALSE(Parse(Args(1, server32), &a)) << "a cut address would reach another server";

    std::string path259 = "C:\\" + std::string(256, 'p'), path260 = path259 + "x";
    ASSERT_TRUE(Parse(Args(6, path259), &a));
    EXPECT_EQ(std::string(a.szLocalFile), path259);
    EXPECT_FALSE(Parse(Args(6, path260), &a)) << "a cut path would write and run another file";
    EXPECT_FALSE(Parse(Args(6, std::string(5000, 'q')), &a));
}

// Both the parser and IsAbsolutePath are held to the same table. Accepted: a drive letter with
// either slash, or a UNC name with a server. Refused: a bare or relative name, a drive-relative or
// root-relative path, and three leading backslashes, which give an empty server name.
TEST(UpgradeArgs, TargetMustBeAFullPath)
{
    const struct
    {
        const char* path;
        bool bAccepted;
    } cases[] = {
        {"C:\\Quen lori\\temp\\Freshkit.exe", true},
        {"d:/temp/Freshkit.exe", true},
        {"\\\\server\\share\\Freshkit.exe", true},
        {"Freshkit.exe", false},
        {"temp\\Freshkit.exe", false},
        {".\\Freshkit.exe", false},
        {"C:Freshkit.exe", false},           // relative to drive C's current folder
        {"\\temp\\Freshkit.exe", false}, // relative to the current drive
        {"\\\\\\x", false},
    };
    for (const auto& c : cases)
    {
        UpgradeArgs a;
        EXPECT_EQ(c.bAccepted, Parse(Args(6, c.path), &a) != FALSE) << c.path;
        EXPECT_EQ(c.bAccepted, IsAbsolutePath(c.path)) << c.path;
    }
}
