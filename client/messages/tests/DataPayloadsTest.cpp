// Payload readers and builders against byte fixtures laid out by hand from the message tables.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "DataPayloads.h"

namespace
{
typedef std::vector<uint8_t> Bytes;
}

TEST(DataPayloadsTest, FixedNoticesReadFromHandWrittenBytes)
{
    // Screen broadcast: state 1, padding, user 0x0208, password 0x11223344.
    const Bytes screen = {0x01, 0xEE, 0x08, 0x02, 0x44, 0x33, 0x22, 0x11};
    ScreenBroadcastNotice s;
    ASSERT_TRUE(ReadScreenBroadcastNotice(screen.data(), screen.size(), &s));
    EXPECT_EQ(1, s.bState);
    EXPECT_EQ(0x0208, s.wUserID);
    EXPECT_EQ(0x11223344u, s.dwScreenPassword);
    EXPECT_FALSE(ReadScreenBroadcastNotice(screen.data(), 7, &s));

    const Bytes media = {0x02, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x80};
    MediaShareNotice m;
    ASSERT_TRUE(ReadMediaShareNotice(media.data(), media.size(), &m));
    EXPECT_EQ(2, m.bKind);
    EXPECT_EQ(16, m.wUserID);
    EXPECT_EQ(0x80000001u, m.dwMediaPassword);
    EXPECT_FALSE(ReadMediaShareNotice(media.data(), 7, &m));

    const Bytes answer = {0x01, 0x78, 0x56, 0x34, 0x12};
    RemoteControlAnswer a;
    ASSERT_TRUE(ReadRemoteControlAnswer(answer.data(), answer.size(), &a));
    EXPECT_EQ(1, a.bAnswer);
    EXPECT_EQ(0x12345678u, a.dwScreenPassword);
    EXPECT_FALSE(ReadRemoteControlAnswer(answer.data(), 4, &a));

    const Bytes ptz = {3, 9};
    PtzCommand p;
    ASSERT_TRUE(ReadPtzCommand(ptz.data(), 2, &p));
    EXPECT_EQ(3, p.bChannel);
    EXPECT_EQ(9, p.bCommand);
    EXPECT_FALSE(ReadPtzCommand(ptz.data(), 1, &p));
}

TEST(DataPayloadsTest, BuildersWriteTheTableLayouts)
{
    uint8_t buf[8];
    ASSERT_EQ(8u, BuildScreenBroadcastNotice(1, 0x0208, 0x11223344, buf));
    EXPECT_EQ(Bytes({0x01, 0x00, 0x08, 0x02, 0x44, 0x33, 0x22, 0x11}), Bytes(buf, buf + 8));
    ASSERT_EQ(8u, BuildMediaShareNotice(0, 0, 0, buf));
    EXPECT_EQ(Bytes(8, 0), Bytes(buf, buf + 8));
    ASSERT_EQ(5u, BuildRemoteControlAnswer(2, 0x01020304, buf));
    EXPECT_EQ(Bytes({0x02, 0x04, 0x03, 0x02, 0x01}), Bytes(buf, buf + 5));
}

TEST(DataPayloadsTest, FileOfferAndNoticeRoundTripAndBounds)
{
    const char* pszID = "{01234567-89AB-CDEF-0123-456789ABCDEF}"; // 38 characters: cut to 36 + zero
    uint8_t buf[44 + 255];
    const size_t n = BuildFileOffer(pszID, 1234, "report.doc", buf);
    ASSERT_EQ(44u + 10u, n);
    EXPECT_EQ(0, buf[0]);
    EXPECT_EQ(0, buf[37]); // the id field ends with its zero
    EXPECT_EQ(1234u, (uint32_t)(buf[38] | buf[39] << 8 | buf[40] << 16 | buf[41] << 24));
    EXPECT_EQ(10, buf[42]);
    EXPECT_EQ(0, memcmp(buf + 43, "report.doc", 10));
    EXPECT_EQ(0, buf[53]);

    FileOffer offer;
    ASSERT_TRUE(ReadFileOffer(buf, n, &offer));
    EXPECT_EQ(std::string(pszID, 36), offer.szFileID);
    EXPECT_EQ(1234u, offer.dwFileSize);
    EXPECT_EQ("report.doc", offer.strName);
    // The closing zero may be missing; a name byte may not.
    EXPECT_TRUE(ReadFileOffer(buf, n - 1, &offer));
    EXPECT_FALSE(ReadFileOffer(buf, n - 2, &offer));
    EXPECT_FALSE(ReadFileOffer(buf, 42, &offer));

    // An id without its zero is cut to its 37-byte field, the name to its length byte.
    memset(buf + 1, 'A', 37);
    buf[42] = 3;
    memcpy(buf + 43, "abcdef", 6);
    ASSERT_TRUE(ReadFileOffer(buf, 46, &offer));
    EXPECT_EQ(std::string(37, 'A'), offer.szFileID);
    EXPECT_EQ("abc", offer.strName);

    uint8_t notice[38];
    ASSERT_EQ(38u, BuildFileNotice(2, "id-1", notice));
    uint8_t bKind = 9;
    std::string strID;
    ASSERT_TRUE(ReadFileNotice(notice, 38, &bKind, &strID));
    EXPECT_EQ(2, bKind);
    EXPECT_EQ("id-1", strID);
    EXPECT_FALSE(ReadFileNotice(notice, 37, &bKind, &strID));
}

TEST(DataPayloadsTest, TextsAreBoundedByFieldAndLength)
{
    const uint8_t text[] = {'a', 'b', 'c', 'd'};
    struct Case
    {
        size_t nAvail, nField;
        const char* pszExpected;
    } cases[] = {{4, 10, "abcd"}, {4, 2, "ab"}, {1, 10, "a"}, {0, 10, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.pszExpected, ReadBoundedText(text, c.nAvail, c.nField)) << c.nAvail << " " << c.nField;
    const uint8_t withZero[] = {'x', 0, 'y'};
    EXPECT_EQ("x", ReadBoundedText(withZero, 3, 3));
}

TEST(DataPayloadsTest, CoBrowseTextAndSchemes)
{
    uint8_t buf[COBROWSE_BYTES];
    ASSERT_EQ((size_t)COBROWSE_BYTES, BuildCoBrowseText("http://example.org/", buf));
    EXPECT_EQ(0, buf[19]);
    EXPECT_EQ(0, buf[COBROWSE_BYTES - 1]);
    std::string str;
    ASSERT_TRUE(ReadCoBrowseText(buf, COBROWSE_BYTES, &str));
    EXPECT_EQ("http://example.org/", str);
    // An unterminated payload is read only up to its length.
    memset(buf, 'h', sizeof(buf));
    ASSERT_TRUE(ReadCoBrowseText(buf, 5, &str));
    EXPECT_EQ("hhhhh", str);
    EXPECT_FALSE(ReadCoBrowseText(buf, 0, &str));

    struct Case
    {
        const char* pszAddress;
        bool bAllowed;
    } cases[] = {{"http://a", true},        {"HTTPS://a/b", true},      {"https://", false},
                 {"file:///c:/x", false},   {"javascript:alert(1)", false}, {"\\\\host\\share", false},
                 {"ftp://a", false},        {"", false},                {"httpx://a", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bAllowed, IsWebAddressAllowed(c.pszAddress)) << c.pszAddress;
}

TEST(DataPayloadsTest, SkinDigitOnlyZeroToNine)
{
    char c = 0;
    for (int b = 0; b < 256; b++)
    {
        const uint8_t by = (uint8_t)b;
        EXPECT_EQ(b >= '0' && b <= '9', ReadSkinDigit(&by, 1, &c)) << b;
    }
    EXPECT_FALSE(ReadSkinDigit((const uint8_t*)"1", 0, &c));
}

TEST(DataPayloadsTest, ComputedLengthsRefuseWrappingCounts)
{
    // Vote start: 337 + 260 n with n at 333.
    Bytes start(337 + 260 * 2, 0);
    start[333] = 2;
    EXPECT_TRUE(CheckVoteStart(start.data(), start.size()));
    EXPECT_FALSE(CheckVoteStart(start.data(), start.size() - 1));
    Bytes wrap(337, 0);
    wrap[333 + 3] = 0x40; // n = 0x40000000: 260 n wraps to 0 in 32 bits
    EXPECT_FALSE(CheckVoteStart(wrap.data(), wrap.size()));
    EXPECT_FALSE(CheckVoteStart(start.data(), 336));

    // Ballot: 200 + n with n at 196; n = 65536 + 5 with a 205-byte message must not pass.
    Bytes cast(205, 0);
    cast[196] = 5;
    EXPECT_TRUE(CheckVoteCast(cast.data(), cast.size()));
    cast[198] = 1;
    EXPECT_FALSE(CheckVoteCast(cast.data(), cast.size()));

    // Result: 268 + 264 n with n at 256.
    Bytes result(268 + 264, 0);
    result[256] = 1;
    EXPECT_TRUE(IsVoteResult(result.data(), result.size()));
    result[256 + 3] = 0x20; // 264 * 0x20000001 wraps to 264
    EXPECT_FALSE(IsVoteResult(result.data(), result.size()));

    // TV-wall report: count byte then 202-byte records.
    Bytes report(1 + 202 * 2, 0);
    report[0] = 2;
    EXPECT_TRUE(CheckTVWallReport(report.data(), report.size()));
    EXPECT_FALSE(CheckTVWallReport(report.data(), report.size() - 1));
    EXPECT_FALSE(CheckTVWallReport(report.data(), 0));
}

TEST(DataPayloadsTest, ChatConvertsExactlyTheUnitsTheLengthHolds)
{
    uint8_t buf[64];
    const wchar_t units[] = {0x4E2D, L'a', 0x6587};
    const size_t n = BuildChatMessage(0x00FF0000, units, 3, buf, sizeof(buf));
    ASSERT_EQ(4u + 8u, n);
    EXPECT_EQ(Bytes({0x00, 0x00, 0xFF, 0x00, 0x2D, 0x4E, 'a', 0x00, 0x87, 0x65, 0x00, 0x00}), Bytes(buf, buf + n));

    struct Case
    {
        size_t nLen;
        bool bRead;
        std::wstring strExpected;
    } cases[] = {
        {12, true, std::wstring(units, 3)},    // well-formed
        {10, true, std::wstring(units, 3)},    // no terminating unit: the three units the length holds
        {9, true, std::wstring(units, 2)},     // odd length: the last byte is not half a unit
        {6, true, std::wstring(units, 1)},     // one unit
        {5, true, std::wstring()},             // colour and half a unit: an empty text
        {4, false, std::wstring()},            // colour only
        {0, false, std::wstring()},
    };
    for (const Case& c : cases)
    {
        uint32_t cr = 0;
        std::wstring str;
        EXPECT_EQ(c.bRead, ReadChatMessage(buf, c.nLen, &cr, &str)) << c.nLen;
        if (c.bRead)
        {
            EXPECT_EQ(0x00FF0000u, cr);
            EXPECT_EQ(c.strExpected, str) << c.nLen;
        }
    }
    // A zero unit inside ends the text.
    buf[6] = 0;
    buf[7] = 0;
    std::wstring str;
    uint32_t cr;
    ASSERT_TRUE(ReadChatMessage(buf, 12, &cr, &str));
    EXPECT_EQ(std::wstring(units, 1), str);
    // A buffer too small builds nothing.
    EXPECT_EQ(0u, BuildChatMessage(0, units, 3, buf, 11));
}
