// Tests of the small utilities: GUID texts with unusable buffers, dotted numbers, host look-ups.
#include "Utility.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace
{
// Fixed GUID whose lower-case text form is s_szGuid; the round-trip and page-edge tests compare
// the two against each other.
const GUID s_guid = {0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};
const char s_szGuid[] = "6b29fc40-ca47-1067-b31d-00dd010662da";

// Two pages: the first with the given protection, the second inaccessible, so that a buffer placed at
// the end of the first page has exactly the bytes before the boundary.
class CPageEdge
{
public:
    // Reserves and commits two 4096-byte pages read-write and fills the first with 'Z' so
    // untouched bytes can be checked. It then gives the first page the requested protection and
    // the second no access at all.
    explicit CPageEdge(DWORD dwProtect)
    {
        m_p = static_cast<char*>(VirtualAlloc(NULL, 2 * 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        memset(m_p, 'Z', 4096);
        DWORD dwOld;
        VirtualProtect(m_p, 4096, dwProtect, &dwOld);
        VirtualProtect(m_p + 4096, 4096, PAGE_NOACCESS, &dwOld);
    }
    ~CPageEdge() { VirtualFree(m_p, 0, MEM_RELEASE); }
    // Points nBytes before the page boundary, so Last(37) leaves exactly 36 characters plus a
    // terminator and any 38th byte would touch the no-access page.
    char* Last(size_t nBytes) { return m_p + 4096 - nBytes; }

private:
    char* m_p;
};
} // namespace

TEST(GuidText, RoundTrip)
{
    // 37 bytes hold 36 characters and the terminator; the 'x' fill makes a missing terminator show
    // up in the string compare.
    char sz[37];
    memset(sz, 'x', sizeof(sz));
    ASSERT_TRUE(GuidToString(s_guid, sz));
    EXPECT_STREQ(s_szGuid, sz);

    GUID guid = {};
    ASSERT_TRUE(StringToGuid(sz, &guid));
    EXPECT_EQ(0, memcmp(&guid, &s_guid, sizeof(GUID)));

    // A freshly created GUID checks the round trip on a value other than the fixed one.
    GUID created;
    ASSERT_EQ(S_OK, CoCreateGuid(&created));
    ASSERT_TRUE(GuidToString(created, sz));
    EXPECT_EQ(36u, strlen(sz));
    ASSERT_TRUE(StringToGuid(sz, &guid));
    EXPECT_EQ(0, memcmp(&guid, &created, sizeof(GUID)));
}

TEST(GuidText, UnwritableOrShortBufferGivesFalseAndStaysUntouched)
{
    CPageEdge readOnly(PAGE_READONLY);
    // On a read-only page the call must return FALSE and leave the first byte as the 'Z' fill.
    EXPECT_FALSE(GuidToString(s_guid, readOnly.Last(37)));
    EXPECT_EQ('Z', readOnly.Last(37)[0]);

    CPageEdge writable(PAGE_READWRITE);
    EXPECT_FALSE(GuidToString(s_guid, writable.Last(36))) << "36 writable bytes are one too few";
    EXPECT_EQ('Z', writable.Last(36)[0]);
    // With exactly 37 writable bytes before the no-access page, the text and its terminator end
    // right at the boundary.
    EXPECT_TRUE(GuidToString(s_guid, writable.Last(37)));
    EXPECT_STREQ(s_szGuid, writable.Last(37));

    EXPECT_FALSE(GuidToString(s_guid, NULL));
}

TEST(GuidText, UnreadableTextGivesFalse)
{
    CPageEdge page(PAGE_READWRITE);
    memcpy(page.Last(36), s_szGuid, 36); // no room for the terminator
    GUID guid = {};
    // Finding the end of the text would mean reading past the boundary, so the parse must return
    // FALSE instead of faulting.
    EXPECT_FALSE(StringToGuid(page.Last(36), &guid));
    memcpy(page.Last(37), s_szGuid, 37);
    EXPECT_TRUE(StringToGuid(page.Last(37), &guid));
    EXPECT_EQ(0, memcmp(&guid, &s_guid, sizeof(GUID)));
    EXPECT_FALSE(StringToGuid(NULL, &guid));
}

TEST(DottedNumber, Table)
{
    // Any run of digits and dots passes, including the empty string and "...". Letters, a trailing
    // space or a minus sign fail.
    const struct
    {
        const char* pszText;
        BOOL bExpected;
    } cases[] = {
        {"192.168.0.1", TRUE}, {"", TRUE},          {"10", TRUE},   {"...", TRUE},
        {"host1", FALSE},      {"a.b.c.d", FALSE},  {"1.2.3.4 ", FALSE}, {"1.2.3.-4", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bExpected, IsDottedNumber(c.pszText)) << '"' << c.pszText << '"';
}

// The test calls ResolveHostName with no socket-library startup of its own, so the function must
// work from that state.
TEST(HostName, ResolvesWithoutStartupByTheCaller)
{
    char sz[128];
    memset(sz, 'x', sizeof(sz));
    ASSERT_TRUE(ResolveHostName("localhost", sz));
    EXPECT_STREQ("127.0.0.1", sz);
    ASSERT_TRUE(ResolveHostName("127.0.0.2", sz));
    EXPECT_STREQ("127.0.0.2", sz);
    // A name under the reserved .invalid domain is expected not to resolve, giving FALSE.
    EXPECT_FALSE(ResolveHostName("no-such-host.invalid", sz));
}

TEST(SplitString, Table)
{
    // A final delimiter adds no empty piece ("a;b;" gives two), but a lone ";" gives one empty
    // piece and empty text gives none.
    const struct
    {
        const char* pszText;
        char chDelimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a;;b;", ';', {"a", "", "b"}},
        {"a;b", ';', {"a", "b"}},
        {";", ';', {""}},
        {"", ';', {}},
        {"one", ';', {"one"}},
        {";a", ';', {"", "a"}},
        {"10.0.0.1;host2;;", ';', {"10.0.0.1", "host2", ""}},
        {"yes|no", '|', {"yes", "no"}},
        // "|" is also a trail byte of some double-byte characters: "緗" is 0xBE 0x7C in code page 936.
        {"緗|b", '|', {"緗", "b"}},
    };
    for (const auto& c : cases)
    {
        CStringArray out;
        // The "stale" entry must be gone after each call, so SplitString is expected to empty the
        // array before filling it.
        out.Add("stale");
        SplitString(c.pszText, &out, c.chDelimiter);
        std::vector<std::string> pieces;
        for (INT_PTR i = 0; i < out.GetSize(); i++)
            pieces.push_back((LPCSTR)out.GetAt(i));
        EXPECT_EQ(c.pieces, pieces) << '"' << c.pszText << '"';
    }
}
