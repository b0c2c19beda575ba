// The message records against hand-written bytes: field order, widths, texts, lists and short messages.
#include <gtest/gtest.h>

#include <string.h>
#include "MoothubClient.h"
#include "MoothubWire.h"

namespace
{
std::string Hex(const std::vector<uint8_t>& v)
{
    // Expected texts in the tables are lowercase hex, so these comparisons rely on HexOf producing
    // lowercase digits.
    return HexOf(v.data(), v.size());
}

// Hex text written with a space between fields, without the spaces.
std::string Compact(const char* pszHex)
{
    std::string s;
    for (const char* p = pszHex; *p; ++p)
        if (*p != ' ')
            s += *p;
    return s;
}

std::vector<uint8_t> FromHex(const char* pszHex)
{
    std::string s = Compact(pszHex);
    std::vector<uint8_t> v;
    // Reads two digits per byte, so a trailing odd digit is dropped and empty text gives no bytes;
    // for example "c900 0a" becomes c9 00 0a.
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        v.push_back(uint8_t(strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
    return v;
}

struct EncodeCase
{
    const char* pszName;
    std::vector<uint8_t> bytes;
    const char* pszExpected; // u16 type first, then the little-endian fields, spaced
};
} // namespace

TEST(MoothubWire, EachMessageEncodesItsFieldsInOrder)
{
    // Four 32-bit fields go out low byte first, so 0x11223344 appears as 44332211, and the text
    // "1.2" becomes its length 0300 followed by 31 2e 32.
    MwUpgrade upgrade{{0x11223344, 0x55667788, 0, 0xAABBCCDD}, "1.2"};
    // Each expected text begins with the 16-bit type; texts are a 16-bit length followed by their
    // bytes with no terminator, so "v1" is 0200 7631 and "" is just 0000.
    const EncodeCase cases[] = {
        {"hello", MwEncode(MwHello{"v1"}), "0100 0200 7631"},
        {"list rooms", MwEncode(MwListRooms{2, "al", "", 7, "d"}), "0200 02 0200616c 0000 07000000 010064"},
        {"login", MwEncode(MwLogin{0x01020304, "bo", "x", 4}), "0400 04030201 0200626f 010078 04"},
        {"logout", MwEncode(MwLogout()), "0500"},
        {"update device", MwEncode(MwUpdateDevice{1, 2, 3, 4, 5, 6}), "0600 010203040506"},
        {"award leading", MwEncode(MwAwardLeading{0x1234, 1}), "0900 3412 01"},
        {"kick", MwEncode(MwKick{16, 5, "no"}), "0d00 1000 0500 02006e6f"},
        {"send data", MwEncode(MwSendData{0, 0x0101, WireBytes{0xAB, 0xCD}}), "0e00 0000 0101 abcd"},
        {"set user data", MwEncode(MwSetUserData{24, 9, 1, WireBytes{7}}), "1400 1800 0900 01 07"},
        {"upgrade", MwEncode(upgrade), "1800 44332211 88776655 00000000 ddccbbaa 0300312e32"},
        {"dismiss reply", MwEncode(MwDismissReply{1}), "6800 01000000"},
        {"refused login", MwEncode([] {
             // Only the result and the wait time are set, and the expected bytes hold just the
             // type, the 32-bit result and 90 as 5a00.
             MwLoginReply r;
             r.nResult = MH_ERR_KICKED;
             r.wLeftTime = 90;
             return r;
         }()),
         "6700 00100000 5a00"}, // a refusal carries no records
        {"refused list", MwEncode(MwListRoomsReply{MH_ERR_LIST_BAD_USER, {}}), "6500 03800000"},
        {"data", MwEncode(MwData{1, 16, 257, WireBytes{0x68, 0x69}}), "ca00 0100 1000 0101 6869"},
        {"broadcast", MwEncode(MwBroadcastEvent{17, 0, 1, 17}), "cc00 1100 00000000 01 11000000"},
        {"speak", MwEncode(MwSpeakState{16, 2, 1, -1}), "cd00 1000 02 01 ffffffff"},
        {"notice", MwEncode(MwConfNotice{{1, 2, 3, 4}}), "d100 01000000 02000000 03000000 04000000"},
        {"user lead", MwEncode(MwUserLead{8, 2, 0}), "d600 0800 02 00"},
    };
    // Compact removes the spaces, so the spacing in the table is only for reading; the case name
    // is printed with any mismatch.
    for (const EncodeCase& c : cases)
        EXPECT_EQ(Compact(c.pszExpected), Hex(c.bytes)) << c.pszName;
}

TEST(MoothubWire, ListsCarryTheirCountThenWholeRecords)
{
    MwAttendanceReply reply;
    AttendanceRecord rec;
    // Zeroing first fixes the padding and the unused name bytes, so the raw memcmp of the record
    // below compares only defined bytes.
    memset(&rec, 0, sizeof(rec));
    rec.dwUserID = 16;
    strcpy(rec.szName, "al");
    rec.bPresent = 1;
    reply.records = {rec, rec};
    std::vector<uint8_t> bytes = MwEncode(reply);
    // 2 bytes of type, a 4-byte result, a 4-byte count, then each record as a raw copy of the
    // struct.
    ASSERT_EQ(2u + 4 + 4 + 2 * sizeof(AttendanceRecord), bytes.size());
    EXPECT_EQ(Compact("6900 00000000 02000000"),
              Hex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10)));
    EXPECT_EQ(0, memcmp(bytes.data() + 10, &rec, sizeof(rec)));

    MwAttendanceReply back;
    ASSERT_TRUE(MwDecode(bytes, back));
    ASSERT_EQ(2u, back.records.size());
    EXPECT_STREQ("al", back.records[1].szName);
    EXPECT_EQ(1, back.records[1].bPresent);
}

TEST(MoothubWire, DecodeReadsWhatEncodeWrote)
{
    MwLoginReply reply;
    reply.login.wUserID = 24;
    strcpy(reply.login.szConfName, "Board");
    reply.options.wMaxSpeakers = 3;
    OrgNode org;
    memset(&org, 0, sizeof(org));
    org.nGroupID = 5;
    reply.orgs = {org};
    ConfUserInfo user;
    memset(&user, 0, sizeof(user));
    user.wUserID = 24;
    // Three copies of the same user; only the count of decoded users is checked.
    reply.users = {user, user, user};
    MwLoginReply back;
    ASSERT_TRUE(MwDecode(MwEncode(reply), back));
    EXPECT_EQ(0, back.nResult);
    EXPECT_EQ(24, back.login.wUserID);
    EXPECT_STREQ("Board", back.login.szConfName);
    EXPECT_EQ(3, back.options.wMaxSpeakers);
    ASSERT_EQ(1u, back.orgs.size());
    EXPECT_EQ(5, back.orgs[0].nGroupID);
    EXPECT_EQ(3u, back.users.size());

    MwKicked kicked;
    // The bytes are type c900, wLeftTime 0a00 (10), then the text length 0300 followed by "abc".
    ASSERT_TRUE(MwDecode(FromHex("c900 0a00 0300616263"), kicked));
    EXPECT_EQ(10, kicked.wLeftTime);
    EXPECT_EQ("abc", kicked.strReason);
}

TEST(MoothubWire, ShortOrForeignMessagesDoNotDecode)
{
    struct Case
    {
        const char* pszName;
        const char* pszHex;
    };
    // Each case fails for its own reason: no type; no time field; a length of 5 with only 3 bytes
    // left; a time field cut to one byte; type c8 instead of c9.
    const Case cases[] = {
        {"no bytes", ""},
        {"type only", "c900"},
        {"text longer than the message", "c900 0a00 0500616263"},
        {"half a field", "c900 0a"},
        {"another type", "c800 01"},
    };
    for (const Case& c : cases)
    {
        MwKicked kicked;
        EXPECT_FALSE(MwDecode(FromHex(c.pszHex), kicked)) << c.pszName;
    }

    // A list whose count promises more records than the message holds fails without allocating them.
    MwListRoomsReply rooms;
    // The count is 0x7fffffff records with one byte left after it; the list must stay empty after
    // the failed decode.
    EXPECT_FALSE(MwDecode(FromHex("6500 00000000 ffffff7f 00"), rooms));
    EXPECT_TRUE(rooms.records.empty());
    // A record cut short.
    MwUserLogin login;
    // Only two bytes follow the type, which is too few for a whole record.
    EXPECT_FALSE(MwDecode(FromHex("d300 1000"), login));
}

TEST(MoothubWire, FramesCarryTheLengthFirst)
{
    // The frame is a 4-byte little-endian length (3 here: the 2-byte type and the 1-byte field)
    // followed by the message, and MwFrameLength reads that prefix back.
    std::vector<uint8_t> frame = MwFrame(MwEncode(MwLock{1}));
    EXPECT_EQ(Compact("03000000 0c00 01"), Hex(frame));
    EXPECT_EQ(3u, MwFrameLength(frame.data()));
}
