// Tests of the layout record's bytes against a fixture written from the record's table by offset.
#include "ConfLayoutRecord.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

namespace
{
void PutU16(std::vector<uint8_t>& bytes, size_t nAt, uint16_t w)
{
    bytes[nAt] = (uint8_t)(w & 0xff);
    bytes[nAt + 1] = (uint8_t)(w >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t nAt, uint32_t dw)
{
    for (int i = 0; i < 4; ++i)
        bytes[nAt + i] = (uint8_t)(dw >> (8 * i));
}

// The record a main window in mode 7, sharing documents, with both panels, full screen, chat hidden by the
// presenter but not by choice, writes; slot i shows media id 0x100 + i (slot 36 the last), titles "Test".
std::vector<uint8_t> FixtureBytes()
{
    std::vector<uint8_t> bytes(2688, 0);
    bytes[0] = 7;
    bytes[1] = 4;
    bytes[2] = 3;
    PutU32(bytes, 4, 1);
    bytes[8] = 1;
    bytes[9] = 0;
    PutU16(bytes, 10, 1080);
    PutU16(bytes, 12, 612);
    for (int i = 0; i < 37; ++i)
        PutU16(bytes, 14 + 2 * i, (uint16_t)(0x100 + i));
    PutU16(bytes, 88, 0x0123);
    PutU16(bytes, 90, 1920);
    PutU16(bytes, 92, 1017);
    for (int i = 0; i < 37; ++i)
        memcpy(&bytes[96 + 70 * i], "Test", 4);
    return bytes;
}

ConfLayoutBlock FixtureBlock()
{
    ConfLayoutBlock block;
    memset(&block, 0, sizeof(block));
    block.bMode = 7;
    block.bMainDisplay = 4;
    block.bPanelFlags = 3;
    block.dwFullScreen = 1;
    block.bChatHidden = 1;
    block.bChatChoice = 0;
    block.wRefHeight = 1080;
    block.wSplitter = 612;
    for (int i = 0; i < CONF_LAYOUT_SLOTS; ++i)
        block.wMediaIds[i] = (uint16_t)(0x100 + i);
    block.wFullScreenMedia = 0x0123;
    block.wAreaWidth = 1920;
    block.wAreaHeight = 1017;
    return block;
}

std::vector<uint8_t> BytesOf(const ConfLayoutRecord& record)
{
    const uint8_t* p = (const uint8_t*)&record;
    return std::vector<uint8_t>(p, p + sizeof(record));
}

// First differing offset, for a readable failure.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "offset " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    return "";
}
} // namespace

TEST(ConfLayoutRecord, ABuiltRecordHasTheTablesBytes)
{
    const char* titles[CONF_LAYOUT_SLOTS];
    for (const char*& p : titles)
        p = "Test";
    ConfLayoutRecord record;
    memset(&record, 0xcc, sizeof(record)); // stale bytes must not survive the build
    BuildConfLayoutRecord(FixtureBlock(), titles, record);
    const std::vector<uint8_t> expected = FixtureBytes();
    EXPECT_EQ("", FirstDifference(expected, BytesOf(record)));
    // The layout message's payload is the record's first 96 bytes.
    const ConfLayoutBlock block = FixtureBlock();
    EXPECT_EQ(0, memcmp(&block, expected.data(), CONF_LAYOUT_BLOCK_BYTES));
}

TEST(ConfLayoutRecord, ARecordReadFromBytesGivesTheFieldsAtTheirOffsets)
{
    const std::vector<uint8_t> bytes = FixtureBytes();
    ConfLayoutRecord record;
    memcpy(&record, bytes.data(), sizeof(record));
    EXPECT_EQ(7, record.block.bMode);
    EXPECT_EQ(4, record.block.bMainDisplay);
    EXPECT_EQ(3, record.block.bPanelFlags);
    EXPECT_EQ(1u, record.block.dwFullScreen);
    EXPECT_EQ(1, record.block.bChatHidden);
    EXPECT_EQ(1080, record.block.wRefHeight);
    EXPECT_EQ(612, record.block.wSplitter);
    EXPECT_EQ(0x100, record.block.wMediaIds[0]);
    EXPECT_EQ(0x100 + 36, record.block.wMediaIds[36]);
    EXPECT_EQ(0x0123, record.block.wFullScreenMedia);
    EXPECT_EQ(1920, record.block.wAreaWidth);
    EXPECT_EQ(1017, record.block.wAreaHeight);
    EXPECT_STREQ("Test", record.szTitles[0]);
    EXPECT_STREQ("Test", record.szTitles[36]);
    EXPECT_EQ(2616u, (size_t)((const char*)record.szTitles[36] - (const char*)&record));
}

TEST(ConfLayoutRecord, TitlesFillTheirFieldAndLongerOnesAreCutWithTheirNul)
{
    struct Case
    {
        size_t nLength;    // title length
        size_t nStored;    // bytes kept before the NUL
    } cases[] = {{0, 0}, {4, 4}, {69, 69}, {70, 69}, {100, 69}};
    for (const Case& c : cases)
    {
        const std::string title(c.nLength, 'x');
        ConfLayoutRecord record;
        memset(&record, 0xcc, sizeof(record));
        const char* titles[CONF_LAYOUT_SLOTS] = {};
        titles[5] = title.c_str();
        ConfLayoutBlock block;
        memset(&block, 0, sizeof(block));
        BuildConfLayoutRecord(block, titles, record);
        const char* pField = record.szTitles[5];
        EXPECT_EQ(c.nStored, strnlen(pField, CONF_LAYOUT_TITLE_BYTES)) << "title of " << c.nLength;
        EXPECT_EQ('\0', pField[c.nStored]) << "title of " << c.nLength;
        EXPECT_EQ(0, memcmp(pField, title.data(), c.nStored));
        // The neighbours are untouched: slot 4 ends where slot 5 begins, slot 6 is empty.
        EXPECT_EQ('\0', record.szTitles[4][69]);
        EXPECT_EQ('\0', record.szTitles[6][0]);
    }
}
