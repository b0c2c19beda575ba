// Vote payloads: builders against the offsets of the records, readers against hostile lengths and texts.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "VotePayloads.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// Reads four bytes at any offset through memcpy, so unaligned offsets such as 329 or 337 are fine;
// the value comes out in host byte order, so the expected numbers assume the builder writes that
// same order.
uint32_t U32At(const Bytes& b, size_t nAt)
{
    uint32_t v;
    memcpy(&v, b.data() + nAt, 4);
    return v;
}

// Plants a count straight into a record in host byte order, which the hostile cases below use to
// forge counts the builders would never write.
void PutU32(Bytes& b, size_t nAt, uint32_t v)
{
    memcpy(b.data() + nAt, &v, 4);
}
} // namespace

// Worked layout: sponsor at 0, a 64-byte title at 4, a 256-byte description at 68, five flag bytes
// at 324, the time at 329, the option count at 333, and a 337-byte head. Each option then takes
// 260 bytes, a 4-byte index followed by 256 bytes of text, so option 1 is at 337/341 and option 2
// at 597/601.
TEST(VotePayloadsTest, DefinitionLaysOutEveryFieldAndOption)
{
    VoteInfo info;
    info.dwSponsor = 0x0208;
    info.strTitle = "Lunch";
    info.strDesc = "Where to eat";
    info.bSelType = 1;
    info.bVoter = 1;
    info.bRltVisible = 2;
    info.bVoteType = 1;
    info.bSaveRlt = 1;
    info.dwVoteTime = 30;
    info.options = {"Noodles", "Rice"};
    const Bytes b = BuildVoteInfo(info);
    // 337 + 2 × 260 = 857 bytes.
    ASSERT_EQ(337u + 2 * 260, b.size());
    EXPECT_EQ(0x0208u, U32At(b, 0));
    EXPECT_STREQ("Lunch", (const char*)&b[4]);
    EXPECT_STREQ("Where to eat", (const char*)&b[68]);
    EXPECT_EQ((Bytes{1, 1, 2, 1, 1}), Bytes(b.begin() + 324, b.begin() + 329));
    EXPECT_EQ(30u, U32At(b, 329));
    EXPECT_EQ(2u, U32At(b, 333));
    EXPECT_EQ(1u, U32At(b, 337));
    EXPECT_STREQ("Noodles", (const char*)&b[341]);
    EXPECT_EQ(2u, U32At(b, 597));
    EXPECT_STREQ("Rice", (const char*)&b[601]);

    VoteInfo back;
    ASSERT_TRUE(ReadVoteInfo(b.data(), b.size(), &back));
    EXPECT_EQ("Lunch", back.strTitle);
    EXPECT_EQ(info.options, back.options);
    EXPECT_EQ(2, back.bRltVisible);
}

// A 100-character title keeps 63 characters plus its zero inside the 64-byte field, and a
// 300-character option keeps 255 plus its zero inside its 256 bytes. With one option the size is
// 337 + 260 = 597.
TEST(VotePayloadsTest, LongTextsAreCutInsideTheirFieldsAndTooManyOptionsBuildNothing)
{
    VoteInfo info;
    info.strTitle = std::string(100, 't');
    info.options = {std::string(300, 'o')};
    const Bytes b = BuildVoteInfo(info);
    ASSERT_EQ(597u, b.size());
    EXPECT_EQ(63u, strlen((const char*)&b[4]));
    EXPECT_EQ(255u, strlen((const char*)&b[341]));

    // 250 options still build while 251 give an empty vector, so the empty result is how the
    // builder refuses.
    info.options.assign(250, "x");
    EXPECT_EQ(337u + 250 * 260, BuildVoteInfo(info).size());
    info.options.assign(251, "x");
    EXPECT_TRUE(BuildVoteInfo(info).empty());

    // With 248 options the result builder also returns an empty vector.
    VoteResult result;
    result.options.assign(248, VoteResultOption());
    EXPECT_TRUE(BuildVoteResult(result).empty());
}

// Ballot layout: voter at 0, a 64-byte name at 4, a 128-byte remark at 68, the choice count at
// 196, a 200-byte head, then one byte per choice, so the length is 200 + n.
TEST(VotePayloadsTest, BallotsOfEachKind)
{
    const struct
    {
        Bytes choices;
        size_t nLen;
    } cases[] = {
        {{3}, 201},      // single choice
        {{2, 3}, 202},   // multiple choice, list order kept
        {{}, 200},       // abstention: exactly the head
    };
    for (const auto& c : cases)
    {
        VoteReply reply;
        reply.dwVoter = 16;
        reply.strName = "user1";
        reply.strRemark = std::string(200, 'r');
        reply.choices = c.choices;
        const Bytes b = BuildVoteReply(reply);
        ASSERT_EQ(c.nLen, b.size());
        EXPECT_EQ(16u, U32At(b, 0));
        EXPECT_STREQ("user1", (const char*)&b[4]);
        // 200 remark characters are cut to 127 plus the zero of the 128-byte field.
        EXPECT_EQ(127u, strlen((const char*)&b[68]));
        EXPECT_EQ(c.choices.size(), U32At(b, 196));
        VoteReply back;
        ASSERT_TRUE(ReadVoteReply(b.data(), b.size(), &back));
        EXPECT_EQ(c.choices, back.choices);
    }
}

TEST(VotePayloadsTest, HostileRecordsAreRefusedOrReadInsideTheirFields)
{
    // An unterminated name and remark: read up to the end of each field only.
    Bytes ballot(202, 'A');
    // Every byte is 'A' except the fields set here, so neither the name nor the remark has a zero;
    // the reader must stop at 64 and 128 bytes.
    PutU32(ballot, 0, 8);
    PutU32(ballot, 196, 2);
    ballot[200] = 0;
    ballot[201] = 255;
    VoteReply reply;
    ASSERT_TRUE(ReadVoteReply(ballot.data(), ballot.size(), &reply));
    EXPECT_EQ(std::string(64, 'A'), reply.strName);
    EXPECT_EQ(std::string(128, 'A'), reply.strRemark);
    EXPECT_EQ((Bytes{0, 255}), reply.choices);

    // Lengths that disagree with the count, and counts whose product wraps in 32 bits.
    Bytes start(337, 0);
    // 0x40000000 × 260 wraps to 0 in 32 bits, which would make 337 bytes look complete; the reader
    // must refuse it.
    PutU32(start, 333, 0x40000000u);
    VoteInfo info;
    EXPECT_FALSE(ReadVoteInfo(start.data(), start.size(), &info));
    // One option needs 337 + 260 = 597 bytes, and only 337 are given.
    PutU32(start, 333, 1);
    EXPECT_FALSE(ReadVoteInfo(start.data(), start.size(), &info));
    Bytes note(268, 0);
    // 0x20000000 × 264 = 0x2100000000, whose low 32 bits are 0, so a 268-byte head would wrongly
    // look complete.
    PutU32(note, 256, 0x20000000u);
    VoteResult result;
    EXPECT_FALSE(ReadVoteResult(note.data(), note.size(), &result));
    // A count of 2 needs 202 bytes, and only 201 are given.
    EXPECT_FALSE(ReadVoteReply(ballot.data(), 201, &reply));

    // An unterminated option text in a definition stays inside its 256 bytes.
    Bytes one(597, 'B');
    // All 'B' with a count of 1: the title stops at its 64 bytes and the option text at its 256.
    PutU32(one, 333, 1);
    ASSERT_TRUE(ReadVoteInfo(one.data(), one.size(), &info));
    EXPECT_EQ(64u, info.strTitle.size());
    EXPECT_EQ(256u, info.options[0].size());
}

// Result layout: a 256-byte title at 0, the count at 256, voters at 260, abstentions at 264, a
// 268-byte head, then 264 bytes per option: index at 268, 256 bytes of text at 272, support at
// 528.
TEST(VotePayloadsTest, ResultRoundTrip)
{
    VoteResult result;
    result.strTitle = "Lunch";
    result.dwVoters = 3;
    result.dwAbstentions = 1;
    result.options = {{"Noodles", 2}, {"Rice", 0}};
    const Bytes b = BuildVoteResult(result);
    ASSERT_EQ(268u + 2 * 264, b.size());
    EXPECT_EQ(2u, U32At(b, 256));
    EXPECT_EQ(3u, U32At(b, 260));
    EXPECT_EQ(1u, U32At(b, 264));
    EXPECT_EQ(1u, U32At(b, 268));
    EXPECT_STREQ("Noodles", (const char*)&b[272]);
    EXPECT_EQ(2u, U32At(b, 528));
    VoteResult back;
    ASSERT_TRUE(ReadVoteResult(b.data(), b.size(), &back));
    EXPECT_EQ("Rice", back.options[1].strText);
    EXPECT_EQ(2u, back.options[0].dwSupport);
}
