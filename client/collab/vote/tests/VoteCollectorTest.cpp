// The sponsor's bookkeeping of a vote: who may answer, when the vote is complete, what the file keeps.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include "TempDir.h"
#include "TestFiles.h"
#include "VoteCollector.h"

namespace
{
// A list entry with every field zeroed first. Type and lead state default to 1 and 0, and the
// fixtures pass other values where a chair or a presenter is meant.
ConfUserInfo User(uint16_t wID, const char* pszName, uint8_t bType = 1, uint8_t bLead = 0)
{
    ConfUserInfo u;
    memset(&u, 0, sizeof(u));
    u.wUserID = wID;
    strncpy(u.szUserName, pszName, sizeof(u.szUserName));
    u.bUserType = bType;
    u.bLeadState = bLead;
    return u;
}

// The ballot's own name defaults to "forged", so the tests can check that the collector stores the
// user list's name instead.
VoteReply Ballot(std::vector<uint8_t> choices, const char* pszName = "forged")
{
    VoteReply r;
    r.strName = pszName;
    r.choices = choices;
    return r;
}

std::string Ini(const std::string& strPath, const char* pszSection, const char* pszKey)
{
    char sz[512] = {0};
    GetPrivateProfileStringA(pszSection, pszKey, "<none>", sz, sizeof(sz), strPath.c_str());
    return sz;
}

struct CollectorFixture : public ::testing::Test
{
    // Starts a three-option vote sponsored by user 8 in a fresh temporary folder, with the given
    // voter scope, vote type and save flag.
    void Start(uint8_t bVoter, uint8_t bVoteType, uint8_t bSave)
    {
        VoteInfo info;
        info.dwSponsor = 8; // the chair
        info.strTitle = "Lunch";
        info.bVoter = bVoter;
        info.bVoteType = bVoteType;
        info.bSaveRlt = bSave;
        info.options = {"Rice", "Noodles", "Soup"};
        ASSERT_TRUE(collector.Start(dir.Path(), info));
    }
    TempDir dir{"votecollect"};
    CVoteCollector collector;
    // The chair, two attendees, a guest.
    std::vector<ConfUserInfo> users = {User(8, "chair", 0), User(16, "alice"), User(24, "bob"), User(32, "guest", 2)};
};
} // namespace

TEST_F(CollectorFixture, FourParticipantsEndAtTheThirdBallotAndLateOrRepeatedBallotsChangeNothing)
{
    // Scope 0 addresses everyone but the sponsor: users 16, 24 and 32. Three ballots are expected,
    // so the third recorded one is reported as the last.
    Start(0, 1, 1);
    EXPECT_EQ(CVoteCollector::BALLOT_RECORDED, collector.Record(16, Ballot({2}), users));
    // A second ballot of alice, the sponsor's own, a sender not in the room.
    EXPECT_EQ(CVoteCollector::BALLOT_DROPPED, collector.Record(16, Ballot({1}), users));
    EXPECT_EQ(CVoteCollector::BALLOT_DROPPED, collector.Record(8, Ballot({1}), users));
    EXPECT_EQ(CVoteCollector::BALLOT_DROPPED, collector.Record(40, Ballot({1}), users));
    // Sender 26 is not itself in the list, yet the ballot is expected to be recorded, and name2
    // below holds user 24's listed name.
    EXPECT_EQ(CVoteCollector::BALLOT_RECORDED, collector.Record(26, Ballot({2, 3}), users)); // bob's camera 2
    EXPECT_EQ(CVoteCollector::BALLOT_LAST, collector.Record(32, Ballot({}), users));

    const std::string strPath = collector.Path();
    // VoterCount holds the number of expected voters, computed from the list, not a running tally.
    EXPECT_EQ("3", Ini(strPath, "parameters", "VoterCount"));
    // Named from the user list, not from the ballot.
    EXPECT_EQ("alice", Ini(strPath, "Vote", "name1"));
    EXPECT_EQ("bob", Ini(strPath, "Vote", "name2"));
    EXPECT_EQ("2,3", Ini(strPath, "Vote", "result2"));
    // The empty ballot is stored with an empty result, and the count treats it as an abstention.
    EXPECT_EQ("", Ini(strPath, "Vote", "result3"));

    VoteResult result;
    ASSERT_TRUE(collector.Finish(&result));
    // Option 2 (index 1) was chosen by the ballots {2} and {2,3}, so its support is 2. The empty
    // ballot is the one abstention.
    EXPECT_EQ(3u, result.dwVoters);
    EXPECT_EQ(2u, result.options[1].dwSupport);
    EXPECT_EQ(1u, result.dwAbstentions);
    EXPECT_FALSE(collector.IsOpen());
    EXPECT_EQ(1, collector.NextBallot());

    // A ballot after the end does not overwrite the kept first ballot.
    EXPECT_EQ(CVoteCollector::BALLOT_DROPPED, collector.Record(24, Ballot({3}), users));
    EXPECT_EQ("2", Ini(strPath, "Vote", "result1"));
    // The vote was started with save flag 1, so Finish leaves the result file in place and the
    // earlier ballots stay readable.
    EXPECT_TRUE(FileExists(strPath));
}

TEST_F(CollectorFixture, AnAnonymousVoteStoresTheKeysAndAnUnsavedFileGoesAtTheEnd)
{
    // Vote type 0 with save flag 0: anonymous, and the file is not kept.
    Start(0, 0, 0);
    collector.Record(16, Ballot({1}), users);
    EXPECT_EQ("name1", Ini(collector.Path(), "Vote", "name1"));
    VoteResult result;
    ASSERT_TRUE(collector.Finish(&result));
    EXPECT_EQ(1u, result.options[0].dwSupport);
    // Only one ballot was written, but three voters are expected, and the count is expected to
    // give two abstentions for the ballots that never came.
    EXPECT_EQ(2u, result.dwAbstentions);
    EXPECT_FALSE(FileExists(collector.Path()));
}

TEST_F(CollectorFixture, AChairsVoteAddressesTheOtherChairsAndThePresenterOnce)
{
    // Adds a second chair, a presenter (lead state 2) and the same id 40 a second time, which must
    // be counted once.
    users.push_back(User(40, "chair2", 0));
    users.push_back(User(48, "presenter", 1, 2));
    users.push_back(User(40, "chair2 again", 0));
    // Scope 1 counts ids 40 and 48, because chair 8 is the sponsor. Scope 0 counts each distinct
    // id but 8: 16, 24, 32, 40 and 48 make 5.
    EXPECT_EQ(2, CVoteCollector::ExpectedVoters(1, 8, users));
    EXPECT_EQ(5, CVoteCollector::ExpectedVoters(0, 8, users));
    // A single chair with a presenter still gets a result.
    const std::vector<ConfUserInfo> small = {User(8, "chair", 0), User(16, "presenter", 1, 2), User(24, "bob")};
    EXPECT_EQ(1, CVoteCollector::ExpectedVoters(1, 8, small));

    Start(1, 1, 1);
    // User 16 is an ordinary attendee, so it falls outside scope 1.
    EXPECT_EQ(CVoteCollector::BALLOT_DROPPED, collector.Record(16, Ballot({1}), users)); // not addressed
    EXPECT_EQ(CVoteCollector::BALLOT_RECORDED, collector.Record(40, Ballot({1}), users));
    EXPECT_EQ(CVoteCollector::BALLOT_LAST, collector.Record(48, Ballot({3}), users));
    EXPECT_EQ("2", Ini(collector.Path(), "parameters", "VoterCount"));
}

TEST_F(CollectorFixture, WithoutAnyBallotThereIsNoResult)
{
    Start(0, 1, 0);
    VoteResult result;
    // Finish reports false with no stored ballot and still closes the vote, so a later ballot is
    // dropped.
    EXPECT_FALSE(collector.Finish(&result));
    EXPECT_EQ(CVoteCollector::BALLOT_DROPPED, collector.Record(16, Ballot({1}), users));
}
