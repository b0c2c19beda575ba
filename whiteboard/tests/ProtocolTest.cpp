// The whiteboard server protocol's codecs against byte fixtures written from the protocol's tables.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "WBProtocol.h"

namespace
{

typedef std::vector<uint8_t> Bytes;

// Parses "01 88 00 00 ..." (spaces ignored) into bytes.
Bytes Hex(const char* text)
{
    // Two hex digits make a byte, and any other character, spaces included, is skipped. For
    // example, "1a" gives 1 * 16 + 10 = 26, and a trailing lone digit is dropped.
    Bytes out;
    // -1 means that no high nibble is pending.
    int nibble = -1;
    for (const char* p = text; *p; ++p)
    {
        int v;
        if (*p >= '0' && *p <= '9')
            v = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            v = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            v = *p - 'A' + 10;
        else
            continue;
        if (nibble < 0)
            nibble = v;
        else
        {
            out.push_back((uint8_t)(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

Bytes Repeat(uint8_t b, size_t n)
{
    return Bytes(n, b);
}

// Joins the parts in the order given.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// kId holds the bytes 0 through 15; kIdHex below spells the same 16 bytes and must stay in step
// with it.
const uint8_t kId[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                         0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
// kOld and kNew fill 16 bytes with 0x10 and 0x20, so each id is easy to spot in a fixture.
const uint8_t kOld[16] = {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
                          0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
const uint8_t kNew[16] = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                          0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};

const char* kIdHex = "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f";

// Runs an encoder into a WB_MAX_PACKET buffer and trims the buffer to the returned size. An
// encoder that returns 0 yields an empty vector, which then fails both checks.
Bytes Encoded(size_t (*encode)(uint8_t*, size_t))
{
    Bytes out(WB_MAX_PACKET);
    out.resize(encode(out.data(), out.size()));
    return out;
}

// expectedSize is checked apart from the bytes, so a length mismatch is reported on its own.
struct SizeCase
{
    const char* name;
    Bytes packet;
    size_t expectedSize;
    Bytes expected;
};

} // namespace

// Each client packet has the size the protocol gives and exactly the bytes of its table.
TEST(WBProtocol, ClientPacketsMatchTheirTables)
{
    // After the first four bytes, 01 88 00 00, come the command, the result and wLen as
    // little-endian words. The rename, for example, has wLen 0x14 = 20 for 16 id bytes, a length
    // byte and 3 name bytes, giving 10 + 20 = 30 in all.
    const SizeCase cases[] = {
        {"rename with a 3-byte name",
         Encoded([](uint8_t* o, size_t c) { return WBEncodeRename(o, c, kId, "abc", 3); }), 30,
         Cat({Hex("01 88 00 00 01 85 00 00 14 00"), Hex(kIdHex), Hex("03 61 62 63")})},
        {"move", Encoded([](uint8_t* o, size_t c) { return WBEncodeMove(o, c, kId, kOld, kNew); }), 58,
         Cat({Hex("01 88 00 00 05 85 00 00 30 00"), Hex(kIdHex), Repeat(0x10, 16), Repeat(0x20, 16)})},
        {"delete", Encoded([](uint8_t* o, size_t c) { return WBEncodeDelete(o, c, kId); }), 26,
         Cat({Hex("01 88 00 00 03 85 00 00 10 00"), Hex(kIdHex)})},
        {"upload result", Encoded([](uint8_t* o, size_t c) { return WBEncodeUploadResult(o, c, kId, 3); }),
         28, Cat({Hex("01 88 00 00 04 81 00 00 12 00"), Hex(kIdHex), Hex("03 00")})},
        {"login", Encoded([](uint8_t* o, size_t c) { return WBEncodeLogin(o, c, 0x01020304, 7, 0); }), 22,
         Hex("01 88 00 00 08 81 00 00 0c 00 04 03 02 01 07 00 00 00 00 00 00 00")},
        {"refresh list", Encoded([](uint8_t* o, size_t c) { return WBEncodeRefreshList(o, c); }), 10,
         Hex("01 88 00 00 09 85 00 00 00 00")},
        {"heartbeat", Encoded([](uint8_t* o, size_t c) { return WBEncodeHeartbeat(o, c); }), 10,
         Hex("01 88 00 00 38 83 00 00 00 00")},
        {"new folder", Encoded([](uint8_t* o, size_t c) { return WBEncodeNewFolder(o, c, kId, "Hi", 2); }),
         29, Cat({Hex("01 88 00 00 07 85 00 00 13 00"), Hex(kIdHex), Hex("02 48 69")})},
        {"board data", Encoded([](uint8_t* o, size_t c) {
             // A record of type 3 with a 4-byte id. The packet puts the 2-byte count 5 before it,
             // so wLen is 7 and the size is 17.
             const uint8_t rec[5] = {3, 0x78, 0x56, 0x34, 0x12};
             return WBEncodeWBData(o, c, rec, sizeof(rec));
         }),
         17, Hex("01 88 00 00 01 81 00 00 07 00 05 00 03 78 56 34 12")},
    };
    for (const SizeCase& c : cases)
    {
        EXPECT_EQ(c.packet.size(), c.expectedSize) << c.name;
        EXPECT_EQ(c.packet, c.expected) << c.name;
    }
}

TEST(WBProtocol, UploadRequestMatchesItsTable)
{
    WBUploadReq req = {};
    req.wRequest = 0x1234;
    req.dwConfId = 0x11223344;
    memset(req.parentId, 0xAA, sizeof(req.parentId));
    req.bKind = 5;
    req.wWidth = 800;
    req.wHeight = 600;
    req.wFileCount = 3;
    req.bSilent = 0;
    // The encoder overwrites this from the title's length, so the fixture holds 02, not 99.
    req.bTitleLen = 99; // set by the encoder from the title
    uint8_t out[128];
    size_t n = WBEncodeUploadReq(out, sizeof(out), req, "Hi", 2);
    // wLen 0x22 = 34 data bytes; the width 800 and height 600 appear little-endian as 20 03 and 58
    // 02.
    Bytes expected = Cat({Hex("01 88 00 00 03 81 00 00 22 00 34 12 44 33 22 11"), Repeat(0xAA, 16),
                          Hex("05 00 20 03 58 02 03 00 00 02 48 69")});
    EXPECT_EQ(Bytes(out, out + n), expected);
}

TEST(WBProtocol, TextsLongerThan255BytesAndOverflowsAreRefused)
{
    std::string longName(256, 'x');
    uint8_t out[WB_MAX_PACKET];
    // A 256-byte name does not fit a one-byte length, so both encoders return 0.
    EXPECT_EQ(WBEncodeRename(out, sizeof(out), kId, longName.c_str(), longName.size()), 0u);
    EXPECT_EQ(WBEncodeNewFolder(out, sizeof(out), kId, longName.c_str(), longName.size()), 0u);
    // 255 fits: 10 header bytes, 16 id bytes, the length byte and the name, 282 bytes in all.
    EXPECT_EQ(WBEncodeRename(out, sizeof(out), kId, longName.c_str(), 255), 10u + 17u + 255u);
    // A packet that does not fit its output is not written half.
    EXPECT_EQ(WBEncodeRename(out, 29, kId, "abc", 3), 0u);
    // A run of more than 65,524 record bytes cannot be sent; 65,524 can.
    std::vector<uint8_t> run(WB_MAX_RUN + 1, 4);
    std::vector<uint8_t> big(WB_SEND_BUFFER);
    EXPECT_EQ(WBEncodeWBData(big.data(), big.size(), run.data(), run.size()), 0u);
    // A run of exactly WB_MAX_RUN fills WB_SEND_BUFFER, the 10 header bytes and 2 count bytes
    // included.
    EXPECT_EQ(WBEncodeWBData(big.data(), big.size(), run.data(), WB_MAX_RUN), WB_SEND_BUFFER);
}

// A packet is used only when its size is wLen + 10; the magic is not checked.
TEST(WBProtocol, HeaderAcceptsOnlyPacketsOfTheirOwnLength)
{
    struct
    {
        const char* name;
        Bytes packet;
        bool accepted;
    } cases[] = {
        {"heartbeat", Hex("01 88 00 00 38 83 00 00 00 00"), true},
        {"heartbeat announcing 2 data bytes", Hex("01 88 00 00 38 83 00 00 02 00"), false},
        {"heartbeat with a byte too many", Hex("01 88 00 00 38 83 00 00 00 00 00"), false},
        {"other magic", Hex("00 00 00 00 38 83 00 00 00 00"), true},
        {"short header", Hex("01 88 00 00 38 83 00 00 00"), false},
        {"empty", Bytes(), false},
    };
    for (auto& c : cases)
    {
        WBPacketHeader h;
        // The empty case passes an empty vector's data with size 0, so it must be refused on the
        // size alone.
        EXPECT_EQ(WBParseHeader(c.packet.data(), c.packet.size(), &h), c.accepted) << c.name;
    }
}

// The EX form skips exactly 8 bytes before its count; both forms refuse a count beyond the packet.
TEST(WBProtocol, RunDecodingSkipsEightBytesInTheExtendedForm)
{
    // wLen 0x0f = 15: 8 skipped bytes (here 05 00 and six ff), then the count 05 00 and 5 record
    // bytes. The skipped 05 00 must not be read as the count.
    Bytes ex = Hex("01 88 00 00 13 82 00 00 0f 00  05 00 ff ff ff ff ff ff  05 00  03 78 56 34 12");
    WBPacketHeader h;
    ASSERT_TRUE(WBParseHeader(ex.data(), ex.size(), &h));
    const uint8_t* run = NULL;
    size_t n = 0;
    ASSERT_TRUE(WBDecodeRun(h, ex.data(), &run, &n));
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(Bytes(run, run + n), Hex("03 78 56 34 12"));

    Bytes plain = Hex("01 88 00 00 01 82 00 00 07 00 05 00 04 01 00 00 00");
    ASSERT_TRUE(WBParseHeader(plain.data(), plain.size(), &h));
    ASSERT_TRUE(WBDecodeRun(h, plain.data(), &run, &n));
    EXPECT_EQ(Bytes(run, run + n), Hex("04 01 00 00 00"));

    // The count 6 asks for one byte more than the 5 carried.
    Bytes tooLong = Hex("01 88 00 00 01 82 00 00 07 00 06 00 04 01 00 00 00");
    ASSERT_TRUE(WBParseHeader(tooLong.data(), tooLong.size(), &h));
    EXPECT_FALSE(WBDecodeRun(h, tooLong.data(), &run, &n));
    // wLen 8 holds only the skipped bytes and leaves no room for the count.
    Bytes exShort = Hex("01 88 00 00 13 82 00 00 08 00 00 00 00 00 00 00 00 00");
    ASSERT_TRUE(WBParseHeader(exShort.data(), exShort.size(), &h));
    EXPECT_FALSE(WBDecodeRun(h, exShort.data(), &run, &n));

    uint8_t out[64];
    const uint8_t rec[5] = {3, 0x78, 0x56, 0x34, 0x12};
    // true selects the extended form, which writes 8 zero bytes before the count.
    size_t size = WBEncodeServerWBData(out, sizeof(out), rec, 5, true);
    EXPECT_EQ(Bytes(out, out + size),
              Hex("01 88 00 00 13 82 00 00 0f 00 00 00 00 00 00 00 00 00 05 00 03 78 56 34 12"));
}

TEST(WBProtocol, ServerRepliesDecodeFromTheirTables)
{
    WBPacketHeader h;
    // Upload granted: request 7, file id, access 0xCAFE, path "p\x".
    Bytes grant =
        Cat({Hex("01 88 00 00 03 82 00 00 1a 00 07 00"), Hex(kIdHex), Hex("fe ca 00 00 03 70 5c 78")});
    // wLen 0x1a = 26: request 2, id 16, access 4, path length 1, path 3.
    ASSERT_TRUE(WBParseHeader(grant.data(), grant.size(), &h));
    WBUploadReqResult head;
    WBTextView path;
    ASSERT_TRUE(WBDecodeUploadReqResult(h, grant.data(), &head, &path));
    EXPECT_EQ(head.wRequest, 7);
    EXPECT_EQ(memcmp(head.fileId, kId, 16), 0);
    EXPECT_EQ(head.dwAccess, 0xCAFEu);
    EXPECT_EQ(std::string(path.p, path.len), "p\\x");
    // The same reply announcing a longer path than it carries.
    grant[10 + 22] = 4;
    EXPECT_FALSE(WBDecodeUploadReqResult(h, grant.data(), &head, &path));

    // New folder: id, parent, name "ab".
    Bytes folder =
        Cat({Hex("01 88 00 00 07 95 00 00 23 00"), Hex(kIdHex), Repeat(0x10, 16), Hex("02 61 62")});
    // wLen 0x23 = 35: the id, the parent and a one-byte length come before the 2-byte name. The
    // parent is the block of 0x10 bytes, hence the check against kOld.
    ASSERT_TRUE(WBParseHeader(folder.data(), folder.size(), &h));
    WBNewFolderResult nf;
    WBTextView name;
    ASSERT_TRUE(WBDecodeNewFolderResult(h, folder.data(), &nf, &name));
    EXPECT_EQ(memcmp(nf.parentId, kOld, 16), 0);
    EXPECT_EQ(std::string(name.p, name.len), "ab");

    // List chunk: TotalSize 9, dwpos 4, Datalen 5; the same chunk claiming 6 bytes is refused.
    Bytes chunk = Hex("01 88 00 00 09 95 00 00 0f 00 09 00 00 00 04 00 00 00 05 00 61 62 63 64 65");
    // wLen 0x0f = 15: the total, position and Datalen take 10 bytes, leaving the 5 data bytes.
    ASSERT_TRUE(WBParseHeader(chunk.data(), chunk.size(), &h));
    WBListChunk lc;
    const uint8_t* data = NULL;
    ASSERT_TRUE(WBDecodeListChunk(h, chunk.data(), &lc, &data));
    EXPECT_EQ(lc.dwTotalSize, 9u);
    EXPECT_EQ(lc.dwPos, 4u);
    EXPECT_EQ(std::string((const char*)data, lc.wDataLen), "abcde");
    // Offset 18 is the low byte of Datalen (10 header bytes + 8).
    chunk[18] = 6;
    EXPECT_FALSE(WBDecodeListChunk(h, chunk.data(), &lc, &data));
}

// Board record sizes, and a run parsed only as far as its whole, known records go.
TEST(WBProtocol, RecordSizesAndRunPrefix)
{
    // A view data record is its type, a 4-byte id, a 2-byte length and that many bytes, so 7 + 3 =
    // 10. A cut-short record or an unknown type gives 0.
    struct
    {
        const char* name;
        Bytes record;
        size_t size;
    } cases[] = {
        {"view data with 3 bytes", Hex("01 01 00 00 00 03 00 aa bb cc"), 10},
        {"close view", Hex("03 01 00 00 00"), 5},
        {"activate view", Hex("04 01 00 00 00"), 5},
        {"zoom", Hex("05 64 00 64 00"), 5},
        {"view page", Hex("06 01 00 00 00 02 00"), 7},
        {"pointer", Cat({Hex("d0 01 00 00 00"), Repeat(0x33, 19)}), 24},
        {"view data cut short", Hex("01 01 00 00 00 03 00 aa bb"), 0},
        {"unknown type", Hex("07 01 00 00 00"), 0},
        {"close view cut short", Hex("03 01 00 00"), 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(WBRecordSize(c.record.data(), c.record.size()), c.size) << c.name;

    // The close-view and zoom records give 10 valid bytes. Type 09 is unknown, so the prefix stops
    // there and the valid record after it is not counted.
    Bytes run = Cat({Hex("03 01 00 00 00"), Hex("05 00 00 64 00"), Hex("09 00"), Hex("04 01 00 00 00")});
    EXPECT_EQ(WBValidRunPrefix(run.data(), run.size()), 10u);
    // The view data record announces 0xff bytes but carries 1, so only the 7-byte view page record
    // counts.
    Bytes cut = Cat({Hex("06 01 00 00 00 02 00"), Hex("01 01 00 00 00 ff 00 aa")});
    EXPECT_EQ(WBValidRunPrefix(cut.data(), cut.size()), 7u);
}

TEST(WBProtocol, NewViewRecordMatchesItsTable)
{
    // view 0x01020304, file id, access 0x55, scroll 0/0, zoom 0 base 100, 1024 x 768, page 0 of 4, 4 image
    // pages, marker 1, compress 0, texts "T", "", "wb\1".
    Bytes fixture =
        Cat({Hex("02 04 03 02 01"), Hex(kIdHex),
             Hex("55 00 00 00 00 00 00 00 00 00 00 00 00 00 64 00 00 04 00 00 00 03 00 00 00 00 04 00 04 00 "
                 "01 00 01 00 04"),
             Hex("54 77 62 5c 31")});
    // 56 fixed bytes, then the three texts of 1, 0 and 4 bytes.
    ASSERT_EQ(fixture.size(), 56u + 1 + 0 + 4);
    EXPECT_EQ(WBRecordSize(fixture.data(), fixture.size()), fixture.size());
    WBRNewView head;
    WBTextView title, second, third;
    ASSERT_TRUE(WBDecodeNewView(fixture.data(), fixture.size(), &head, &title, &second, &third));
    EXPECT_EQ(head.dwViewId, 0x01020304u);
    EXPECT_EQ(head.dwAccess, 0x55u);
    EXPECT_EQ(head.wZoomBase, 100);
    EXPECT_EQ(head.nPageWidth, 1024);
    EXPECT_EQ(head.nPageHeight, 768);
    EXPECT_EQ(head.wPageCount, 4);
    EXPECT_EQ(head.wImagePages, 4);
    EXPECT_EQ(head.bDocMarker, 1);
    EXPECT_EQ(std::string(title.p, title.len), "T");
    EXPECT_EQ(second.len, 0u);
    EXPECT_EQ(std::string(third.p, third.len), "wb\\1");

    uint8_t out[128];
    // Encoding the decoded head with the same texts must give back the fixture byte for byte.
    size_t n = WBEncodeNewView(out, sizeof(out), head, "T", 1, "", 0, "wb\\1", 4);
    EXPECT_EQ(Bytes(out, out + n), fixture);
}

TEST(WBProtocol, ListEntryLayout)
{
    DocListEntry head = {};
    memcpy(head.id, kId, 16);
    head.bKind = 2;
    head.wPageCount = 3;
    memcpy(head.parentId, kOld, 16);
    head.dwAccess = 0x01020304;
    uint8_t out[128];
    size_t n = WBEncodeDocListEntry(out, sizeof(out), head, "ab", 2, "xyz", 3);
    Bytes expected = Cat({Hex(kIdHex), Hex("02 03 00 00 00"), Repeat(0x10, 16),
                          Hex("00 00 00 00 00 04 03 02 01 02 03 61 62 78 79 7a")});
    EXPECT_EQ(Bytes(out, out + n), expected);
    // 53 = 16 id bytes + 5 + 16 parent bytes + 16 bytes ending in both texts; one byte fewer gives
    // 0.
    EXPECT_EQ(WBDocListEntrySize(out, n), 53u);
    EXPECT_EQ(WBDocListEntrySize(out, n - 1), 0u);
}
