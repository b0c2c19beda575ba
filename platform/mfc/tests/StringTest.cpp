// CString: operations as a table (with double-byte text of code page 936), buffers, formatting, resources.
#include <afx.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Compilation stops here if CString holds anything beyond its single pointer.
static_assert(sizeof(CString) == sizeof(void*), "a CString is one pointer, as MFC's");

namespace
{
// Double-byte characters of code page 936 used below: "\xD6\xD0" (中), "\xCE\xC4" (文), and two whose
// trail bytes look like ASCII: "\x95\x5C" (trail '\\') and "\x81\x61" (trail 'a').
const char kZhong[] = "\xD6\xD0";
// Each constant is one two-byte character plus its terminator, so Find, FindOneOf and Format below
// can take it wherever an LPCSTR is expected.
const char kWen[] = "\xCE\xC4";

// One table row: op receives a fresh CString built from input, and the CString it returns must
// equal expected both byte for byte and in stored length.
struct StringCase
{
    // Turned into the test name by replacing every non-alphanumeric byte with '_', so labels must
    // still differ after that mapping.
    const char* name;
    const char* input;
    // Takes the string by value, so mutating operations work on their own copy and return it;
    // numeric results go through Num first.
    std::function<CString(CString)> op;
    // Compared with strcmp and strlen, so it cannot hold an embedded NUL.
    const char* expected;
};

// Renders an index, count or comparison flag as decimal text so every row compares strings; for
// example, -1 becomes "-1".
CString Num(int n)
{
    CString s;
    s.Format("%d", n);
    return s;
}

// Positions and lengths are byte offsets, and searches step over a double-byte character as a
// whole. In the first row, "a\x95\x5Cb\\c" has bytes a(0) 95(1) 5C(2) b(3) \(4) c(5). Byte 2
// equals '\\' but is a trail byte, so Find must answer 4.
const StringCase kStringCases[] = {
    // Searching steps over double-byte characters whole.
    {"Find char skips trail byte",
     "a\x95\x5C"
     "b\\c",
     [](CString s) { return Num(s.Find('\\')); }, "4"},
    {"Find char from start", "abcabc", [](CString s) { return Num(s.Find('b', 2)); }, "4"},
    {"Find char start past end", "abc", [](CString s) { return Num(s.Find('a', 3)); }, "-1"},
    {"Find char in empty", "", [](CString s) { return Num(s.Find('a')); }, "-1"},
    {"Find sub", "hello world", [](CString s) { return Num(s.Find("wor")); }, "6"},
    {"Find sub not at trail byte",
     "\x95\x5C"
     "b",
     [](CString s) {
         // The needle starts with a byte equal to the first character's trail byte, so a plain
         // byte search would match at 1; the expected -1 means a match may only begin on a
         // character boundary.
         return Num(s.Find("\x5C"
                           "b"));
     },
     "-1"},
    {"Find sub from start", "abab", [](CString s) { return Num(s.Find("ab", 1)); }, "2"},
    {"Find sub Chinese", "x\xD6\xD0\xCE\xC4", [](CString s) { return Num(s.Find(kWen)); }, "3"},
    {"ReverseFind skips trail byte", "x\\\x95\x5C", [](CString s) { return Num(s.ReverseFind('\\')); }, "1"},
    {"ReverseFind extension", "C:\\a.b\\file.vwb", [](CString s) { return s.Mid(s.ReverseFind('.') + 1); },
     "vwb"},
    {"ReverseFind none", "abc", [](CString s) { return Num(s.ReverseFind('z')); }, "-1"},
    {"FindOneOf skips trail byte",
     "\x95\x5C"
     "a\\",
     [](CString s) { return Num(s.FindOneOf("\\/")); }, "3"},
    {"FindOneOf Chinese", "ab\xCE\xC4", [](CString s) { return Num(s.FindOneOf(kWen)); }, "2"},
    {"SpanIncluding", "cabbage", [](CString s) { return s.SpanIncluding("abc"); }, "cabba"},
    {"SpanExcluding", "key;val", [](CString s) { return s.SpanExcluding(";,"); }, "key"},
    {"SpanExcluding trail byte",
     "\x95\x5C"
     "\\x",
     [](CString s) { return s.SpanExcluding("\\"); }, "\x95\x5C"},
    // Case mapping leaves trail bytes alone.
    {"MakeUpper",
     "ab\x81\x61"
     "c1",
     [](CString s) {
         // Only single-byte letters change: the 0x61 trail byte after the 0x81 lead byte stays as
         // it is, although it looks like 'a'.
         s.MakeUpper();
         return s;
     },
     "AB\x81\x61"
     "C1"},
    {"MakeLower",
     "AB\x81\x41"
     "C",
     [](CString s) {
         // This mirrors the MakeUpper row: the 0x41 trail byte looks like 'A' and must not become
         // lowercase.
         s.MakeLower();
         return s;
     },
     "ab\x81\x41"
     "c"},
    {"MakeUpper empty", "",
     [](CString s) {
         s.MakeUpper();
         return s;
     },
     ""},
    {"MakeReverse keeps pairs", "ab\xD6\xD0\xCE\xC4",
     [](CString s) {
         // Pairs move as units: bytes a b D6 D0 CE C4 become CE C4 D6 D0 b a, not C4 CE D0 D6.
         s.MakeReverse();
         return s;
     },
     "\xCE\xC4\xD6\xD0"
     "ba"},
    // Trimming
    {"TrimRight", "ab \t\r\n",
     [](CString s) {
         // With no argument, trimming removes space, tab, CR and LF from the end only.
         s.TrimRight();
         return s;
     },
     "ab"},
    {"TrimLeft", " \t ab ",
     [](CString s) {
         s.TrimLeft();
         return s;
     },
     "ab "},
    {"Trim", "  \xD6\xD0  ",
     [](CString s) {
         // Both ends lose their spaces, and the two-byte character between them is kept whole.
         s.Trim();
         return s;
     },
     "\xD6\xD0"},
    {"Trim all space", "   ",
     [](CString s) {
         // A string made only of whitespace trims down to empty, and its length must then be 0.
         s.Trim();
         return s;
     },
     ""},
    {"TrimRight char not a trail", "a\x81x",
     [](CString s) {
         // 0x81 is a lead byte, so the final 'x' is its trail byte and not a separate character;
         // the string must come back unchanged.
         s.TrimRight('x');
         return s;
     },
     "a\x81x"},
    {"TrimRight char", "axx",
     [](CString s) {
         // Every repeated target at the end goes: "axx" becomes "a".
         s.TrimRight('x');
         return s;
     },
     "a"},
    {"TrimLeft set", "0010",
     [](CString s) {
         // Leading bytes are removed while they are in the set, so "0010" loses two zeros and
         // keeps the zero after '1'.
         s.TrimLeft("0");
         return s;
     },
     "10"},
    {"TrimRight set", "1.500",
     [](CString s) {
         // Bytes are stripped from the right while they are in the set: '0', '0', then '5' stops
         // it, so "1.500" becomes "1.5".
         s.TrimRight("0.");
         return s;
     },
     "1.5"},
    // Editing
    {"Replace string", "a\\b\\c",
     [](CString s) {
         // Each backslash doubles, so the 5-byte input becomes 7 bytes.
         s.Replace("\\", "\\\\");
         return s;
     },
     "a\\\\b\\\\c"},
    {"Replace skips trail byte", "a\\\x95\x5C",
     [](CString s) {
         // Only the backslash at index 1 is replaced; the 0x5C at index 3 is a trail byte.
         s.Replace("\\", "/");
         return s;
     },
     "a/\x95\x5C"},
    {"Replace count", "aXbXc", [](CString s) { return Num(s.Replace("X", "")); }, "2"},
    {"Replace longer", "ab",
     [](CString s) {
         // A longer replacement makes the string grow, and the inserted b's are not searched
         // again.
         s.Replace("b", "bbbb");
         return s;
     },
     "abbbb"},
    {"Replace empty old", "ab", [](CString s) { return Num(s.Replace("", "x")); }, "0"},
    {"Replace char", "a.b.\x95\x5C",
     [](CString s) {
         // The character form also leaves trail bytes alone; '.' and '\\' are replaced only where
         // they stand as single-byte characters.
         s.Replace('\\', '/');
         s.Replace('.', ',');
         return s;
     },
     "a,b,\x95\x5C"},
    {"Remove", "a\\b\\\x95\x5C",
     [](CString s) {
         // The two standalone backslashes go, while the 0x5C inside the final pair stays.
         s.Remove('\\');
         return s;
     },
     "ab\x95\x5C"},
    {"Remove count", "banana", [](CString s) { return Num(s.Remove('a')); }, "3"},
    {"Insert string", "ad",
     [](CString s) {
         // The index is a byte offset: the text goes in before 'd'.
         s.Insert(1, "bc");
         return s;
     },
     "abcd"},
    {"Insert past end", "ab",
     [](CString s) {
         // An index past the end is clamped to the length, so the character is appended.
         s.Insert(10, 'c');
         return s;
     },
     "abc"},
    {"Insert before start", "bc",
     [](CString s) {
         // A negative index is clamped to 0, so the character is prepended.
         s.Insert(-4, 'a');
         return s;
     },
     "abc"},
    {"Insert into empty", "", [](CString s) { return Num(s.Insert(0, "xyz")); }, "3"},
    {"Delete", "abcd",
     [](CString s) {
         // This removes the two bytes starting at index 1 ('b' and 'c').
         s.Delete(1, 2);
         return s;
     },
     "ad"},
    {"Delete past end", "abcd",
     [](CString s) {
         // A count beyond the end is cut to what remains after index 2.
         s.Delete(2, 100);
         return s;
     },
     "ab"},
    {"Delete outside", "abcd", [](CString s) { return Num(s.Delete(4)); }, "4"},
    {"SetAt", "abc",
     [](CString s) {
         // This replaces the single byte at index 1.
         s.SetAt(1, 'X');
         return s;
     },
     "aXc"},
    // Extraction (byte indexes)
    {"Left", "abc", [](CString s) { return s.Left(2); }, "ab"},
    {"Left negative", "abc", [](CString s) { return s.Left(-1); }, ""},
    {"Left past end", "abc", [](CString s) { return s.Left(100); }, "abc"},
    {"Mid", "abcde", [](CString s) { return s.Mid(1, 3); }, "bcd"},
    {"Mid to end", "abc", [](CString s) { return s.Mid(2); }, "c"},
    {"Mid past end", "abc", [](CString s) { return s.Mid(5); }, ""},
    {"Mid count past end", "abc", [](CString s) { return s.Mid(1, 100); }, "bc"},
    {"Mid negative first", "abc", [](CString s) { return s.Mid(-3, 2); }, "ab"},
    {"Right", "abc", [](CString s) { return s.Right(2); }, "bc"},
    {"Right past end", "abc", [](CString s) { return s.Right(10); }, "abc"},
    {"Left of Chinese counts bytes", "\xD6\xD0\xCE\xC4", [](CString s) { return s.Left(2); }, "\xD6\xD0"},
    {"Length counts bytes", "a\xD6\xD0", [](CString s) { return Num(s.GetLength()); }, "3"},
    // Comparison
    {"Compare equal", "abc", [](CString s) { return Num(s.Compare("abc")); }, "0"},
    {"Compare less", "abc", [](CString s) { return Num(s.Compare("abd") < 0); }, "1"},
    {"Compare is case sensitive", "abc", [](CString s) { return Num(s.Compare("ABC") > 0); }, "1"},
    {"CompareNoCase", "Program Manager", [](CString s) { return Num(s.CompareNoCase("program manager")); },
     "0"},
    {"CompareNoCase order", "abd", [](CString s) { return Num(s.CompareNoCase("ABC") > 0); }, "1"},
    {"CompareNoCase trail bytes", "\x81\x61", [](CString s) { return Num(s.CompareNoCase("\x81\x41") != 0); },
     "1"},
    {"CompareNoCase shorter", "ab", [](CString s) { return Num(s.CompareNoCase("ABC") < 0); }, "1"},
    {"Collate", "apple", [](CString s) { return Num(s.Collate("banana") < 0); }, "1"},
    {"CollateNoCase", "Apple", [](CString s) { return Num(s.CollateNoCase("apple")); }, "0"},
    // Operators
    {"plus", "ab", [](CString s) { return s + "c" + CString('d') + 'e'; }, "abcde"},
    {"char plus", "b", [](CString s) { return 'a' + s; }, "ab"},
    {"self append", "ab",
     [](CString s) {
         // The source of the append is the string itself, and the result must still be both
         // halves.
         s += s;
         return s;
     },
     "abab"},
    {"append own tail", "abc",
     [](CString s) {
         // This appends a pointer into s's own text, starting at index 1 ("bc"); the expected
         // "abcbc" needs that text read intact even if the append moves the buffer.
         s += (LPCSTR)s + 1;
         return s;
     },
     "abcbc"},
    {"repeat", "", [](CString) { return CString('x', 3); }, "xxx"},
    {"from part", "", [](CString) { return CString("abcdef", 3); }, "abc"},
    {"Format conversions", "",
     [](CString) {
         CString s;
         // Trace: -5, -6, 7, 255 as "ff", 'z', a literal '%', "a" left-aligned in 3 columns ("a
         // "), 8 zero-padded to "008", and 2.75 rounded to one decimal ("2.8").
         s.Format("%I64d|%lld|%u|%x|%c|%%|%-3s|%03d|%.1f", (__int64)-5, -6LL, 7u, 255, 'z', "a", 8, 2.75);
         return s;
     },
     "-5|-6|7|ff|z|%|a  |008|2.8"},
    {"Chinese format", "",
     [](CString) {
         CString s;
         // %s copies the double-byte bytes unchanged on either side of the number.
         s.Format("%s%d%s", kZhong, 2, kWen);
         return s;
     },
     "\xD6\xD0"
     "2\xCE\xC4"},
};

// This fixture has no state of its own; each row of kStringCases becomes one test.
class StringOps : public testing::TestWithParam<StringCase>
{
};

TEST_P(StringOps, GivesTheExpectedText)
{
    const StringCase& c = GetParam();
    // A new CString is built from the input for every row, so no row can affect another.
    CString result = c.op(CString(c.input));
    EXPECT_STREQ(c.expected, (LPCSTR)result);
    // The length check catches a result whose stored length disagrees with where its terminator
    // lies.
    EXPECT_EQ((int)strlen(c.expected), result.GetLength());
}

INSTANTIATE_TEST_SUITE_P(Table, StringOps, testing::ValuesIn(kStringCases),
                         [](const testing::TestParamInfo<StringCase>& info) {
                             std::string name;
                             // Test names may only hold letters, digits and '_'. For example,
                             // "Find char skips trail byte" becomes Find_char_skips_trail_byte.
                             // The unsigned cast keeps isalnum defined for bytes above 0x7F.
                             for (const char* p = info.param.name; *p; p++)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });
} // namespace

TEST(String, RunsInCodePage936)
{
    // Every table row relies on 0x81, 0x95, 0xD6 and 0xCE being lead bytes, which holds only in
    // code page 936; ASSERT stops this test at once otherwise.
    ASSERT_EQ(936u, GetACP()) << "the tests expect Wine started with LC_ALL=zh_CN.UTF-8";
    EXPECT_TRUE(IsDBCSLeadByte(0xD6));
}

TEST(String, EmptyStrings)
{
    CString s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(0, s.GetLength());
    EXPECT_STREQ("", (LPCSTR)s);
    // A NULL LPCSTR, "" and a copy of an empty string all give an empty string.
    CString t(s), u((LPCSTR)NULL), v("");
    EXPECT_TRUE(t.IsEmpty() && u.IsEmpty() && v.IsEmpty());
    EXPECT_TRUE(s == t);
    EXPECT_TRUE(s == "");
    s = "x";
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    // Calling Empty again on a string that is already empty is allowed.
    s.Empty();
    // Joining two empty strings gives an empty, terminated result.
    EXPECT_STREQ("", (LPCSTR)(s + t));
}

TEST(String, CopiesAreIndependent)
{
    CString a("hello");
    // b must keep "hello" while a is changed both through SetAt and by writing through the raw
    // GetBuffer pointer.
    CString b = a;
    a.SetAt(0, 'J');
    a.GetBuffer(0)[1] = 'E';
    EXPECT_STREQ("JEllo", (LPCSTR)a);
    EXPECT_STREQ("hello", (LPCSTR)b);
    // The moved-to string must carry a's text.
    CString c = std::move(a);
    EXPECT_STREQ("JEllo", (LPCSTR)c);
    b = c;
    // Appending to c after b = c must leave b unchanged.
    c += "!";
    EXPECT_STREQ("JEllo", (LPCSTR)b);
}

TEST(String, GetBufferAndReleaseBuffer)
{
    CString s;
    // This asks for room for at least 10 characters; strcpy then writes 3 bytes including the
    // terminator.
    char* p = s.GetBuffer(10);
    strcpy(p, "hi");
    // With no length, ReleaseBuffer measures up to the first NUL, giving 2.
    s.ReleaseBuffer();
    EXPECT_EQ(2, s.GetLength());
    EXPECT_STREQ("hi", (LPCSTR)s);

    // ReleaseBuffer with a length cuts there, even without a terminator in the buffer.
    p = s.GetBuffer(5);
    memcpy(p, "abcde", 5);
    // The explicit length cuts at byte 3 and ends the string there, so "abcde" becomes "abc".
    s.ReleaseBuffer(3);
    EXPECT_STREQ("abc", (LPCSTR)s);

    // The buffer keeps the text and may grow.
    p = s.GetBuffer(300);
    // Growing the buffer keeps the current text at its start.
    EXPECT_STREQ("abc", p);
    memset(p, 'z', 300);
    // Writing at index 300 relies on GetBuffer(300) giving room for 300 characters plus a
    // terminator byte.
    p[300] = '\0';
    // -1 means "measure to the first NUL", which is at index 300.
    s.ReleaseBuffer(-1);
    EXPECT_EQ(300, s.GetLength());

    // An empty string's buffer can be written.
    CString e;
    // Even an empty string's GetBuffer(0) returns a byte that can be written.
    e.GetBuffer(0)[0] = '\0';
    e.ReleaseBuffer();
    EXPECT_TRUE(e.IsEmpty());

    CString f("xy");
    // The length is set to 4 at once; bytes 2 and 3 are filled here, and the string reads "xy12"
    // without any ReleaseBuffer call.
    p = f.GetBufferSetLength(4);
    p[2] = '1';
    p[3] = '2';
    EXPECT_EQ(4, f.GetLength());
    EXPECT_STREQ("xy12", (LPCSTR)f);
    // FreeExtra may shrink the allocation, but the text must stay the same.
    f.FreeExtra();
    EXPECT_STREQ("xy12", (LPCSTR)f);
}

TEST(String, FormatLongerThanAnyFirstGuess)
{
    std::string big(1000, 'x');
    CString s;
    // The expected length is 1011: '[' (1), the 1000 x's, "|42|" (4), " 3.14" (5, since %5.2f pads
    // to width 5) and ']' (1).
    s.Format("[%s|%d|%5.2f]", big.c_str(), 42, 3.14159);
    EXPECT_EQ(1000 + 11, s.GetLength());
    EXPECT_EQ(std::string("[") + big + "|42| 3.14]", (LPCSTR)s);
    // A shorter result replaces the earlier long one completely.
    s.Format("%s-%d", "room", 7);
    EXPECT_STREQ("room-7", (LPCSTR)s);
    s.Format("");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(String, LoadsStringResources)
{
    CString s;
    // This needs string 101 in the module's resources.
    ASSERT_TRUE(s.LoadString(101));
    EXPECT_STREQ("Hello \xD6\xD0\xCE\xC4", (LPCSTR)s);
    // An ID with no string returns FALSE.
    EXPECT_FALSE(s.LoadString(999));

    // An ID made with MAKEINTRESOURCE and passed as LPCSTR is loaded as a string resource, not
    // read as text.
    CString fromId((LPCSTR)MAKEINTRESOURCE(101));
    EXPECT_STREQ("Hello \xD6\xD0\xCE\xC4", (LPCSTR)fromId);

    CString big;
    // Resource 103 holds 300 characters, and the last one, at index 299, is checked.
    ASSERT_TRUE(big.LoadString(103));
    EXPECT_EQ(300, big.GetLength());
    EXPECT_EQ('9', big[299]);

    CString f;
    // The format text is loaded from string 102 and then applied to the argument 5.
    f.Format(102, 5);
    EXPECT_STREQ("\xB5\xB1\xC7\xB0\xD3\xD0 5 \xB8\xF6\xD3\xC3\xBB\xA7!", (LPCSTR)f);
    EXPECT_STREQ("当前有 5 个用户!", (LPCSTR)f);
}

TEST(String, ConvertsWideText)
{
    // The wide text is converted through the active ANSI code page, so two UTF-16 characters
    // become four bytes, followed by "ab".
    CString s(L"\x4E2D\x6587"
              L"ab");
    EXPECT_STREQ("\xD6\xD0\xCE\xC4"
                 "ab",
                 (LPCSTR)s);
    // Assigning an empty wide string gives an empty string.
    s = L"";
    EXPECT_TRUE(s.IsEmpty());
}

TEST(String, ComparisonOperators)
{
    CString a("abc"), b("abd");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= "abc");
    // Operators with the literal on the left compare in the same way.
    EXPECT_TRUE("abc" >= a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE("abd" == b);
    // "ab" is a prefix of a but shorter, so the two are not equal.
    EXPECT_FALSE(a == "ab");
    EXPECT_EQ('b', a[1]);
    EXPECT_EQ('c', a.GetAt(2));
}
