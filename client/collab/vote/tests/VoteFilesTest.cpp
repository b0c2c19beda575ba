// The vote's files in a scratch folder: templates read into definitions, the result file's start, ballots
// and count, texts made safe for the INI.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "TempDir.h"
#include "TestFiles.h"
#include "VoteFiles.h"

namespace
{
std::string Ini(const std::string& strPath, const char* pszSection, const char* pszKey)
{
    char sz[512] = {0};
    GetPrivateProfileStringA(pszSection, pszKey, "<none>", sz, sizeof(sz), strPath.c_str());
    return sz;
}

// Writes one key straight into the result file, so a test can change a parameter such as
// VoterCount without going through the vote functions.
void Put(const std::string& strPath, const char* pszSection, const char* pszKey, const std::string& strValue)
{
    WritePrivateProfileStringA(pszSection, pszKey, strValue.c_str(), strPath.c_str());
}
} // namespace

TEST(VoteFilesTest, TemplatesBecomeDefinitions)
{
    TempDir dir("votefiles");
    // bLoads says whether ReadVoteTemplateFile must accept the template; the fields after it are
    // the definition expected, and they are checked only for accepted cases.
    const struct
    {
        const char* pszFile;
        const char* pszContent;
        bool bLoads;
        const char* pszTitle;
        size_t nOptions;
        uint8_t bVoter, bRltVisible;
        uint32_t dwVoteTime;
    } cases[] = {
        // Missing keys give their defaults.
        {"empty.vot", "[empty]\r\n", true, "", 0, 0, 0, 0},
        // Codes keep their low byte; the section of a.b.vot is "a.b".
        {"a.b.vot", "[a.b]\r\nvoteTitle=Lunch\r\noptionCount=2\r\noption1=Rice\r\noption2=Noodles\r\nvoter=257\r\n"
                    "voteRltVisible=2\r\nvoteTime=30\r\n",
         true, "Lunch", 2, 1, 2, 30},
        // More than 250 options could not travel; more than 247 could not come back in the result: refused.
        {"many.vot", "[many]\r\noptionCount=251\r\n", false, "", 0, 0, 0, 0},
        {"start.vot", "[start]\r\noptionCount=250\r\n", false, "", 0, 0, 0, 0},
        {"over.vot", "[over]\r\noptionCount=248\r\n", false, "", 0, 0, 0, 0},
        {"max.vot", "[max]\r\noptionCount=247\r\n", true, "", 247, 0, 0, 0},
        // Another section than the file's name reads nothing.
        {"other.vot", "[someone]\r\nvoteTitle=X\r\n", true, "", 0, 0, 0, 0},
    };
    // Every case gets its own file in the scratch folder, named as in the table, because the
    // section read depends on that name.
    for (const auto& c : cases)
    {
        const std::string strPath = dir.File(c.pszFile);
        ASSERT_TRUE(WriteWholeFile(strPath, c.pszContent));
        VoteInfo info;
        EXPECT_EQ(c.bLoads, ReadVoteTemplateFile(strPath, VoteTemplateSection(c.pszFile), 0x20, &info)) << c.pszFile;
        if (!c.bLoads)
            continue;
        EXPECT_EQ(c.pszTitle, info.strTitle) << c.pszFile;
        EXPECT_EQ(c.nOptions, info.options.size()) << c.pszFile;
        EXPECT_EQ(c.bVoter, info.bVoter) << c.pszFile;
        EXPECT_EQ(c.bRltVisible, info.bRltVisible) << c.pszFile;
        EXPECT_EQ(c.dwVoteTime, info.dwVoteTime) << c.pszFile;
        EXPECT_EQ(0x20u, info.dwSponsor);
        const std::vector<uint8_t> record = BuildVoteInfo(info);
        // The built record grows by 260 bytes per option on a 337-byte base: "a.b.vot" with 2
        // options gives 337 + 520 = 857 bytes, and "max.vot" with 247 options gives 337 + 64220 =
        // 64557.
        EXPECT_EQ(337u + 260 * c.nOptions, record.size()) << c.pszFile;
    }
    VoteInfo info;
    // A second read of the same template with sponsor 8 checks option order: option2 lands at
    // index 1.
    ASSERT_TRUE(ReadVoteTemplateFile(dir.File("a.b.vot"), "a.b", 8, &info));
    EXPECT_EQ("Noodles", info.options[1]);
}

TEST(VoteFilesTest, TitlesAndRemarksAreMadeSafe)
{
    EXPECT_EQ("a_b_c_d_e_f_g_h_i_", VoteFileName("a\\b/c:d*e?f\"g<h>i|"));
    // A newline is replaced with an underscore too, not dropped.
    EXPECT_EQ("x_y", VoteFileName("x\ny"));
    EXPECT_EQ("C:\\v\\Lunch.vtr", VoteResultPath("C:\\v", "Lunch"));
    // CleanIniText drops CR and LF rather than replacing them, and its second argument caps the
    // length: "abcdef" with 3 keeps "abc".
    EXPECT_EQ("line1line2", CleanIniText("line1\r\nline2", 127));
    EXPECT_EQ("abc", CleanIniText("abcdef", 3));
    // Control characters and DEL (0x7f) are dropped, leaving only "x".
    EXPECT_EQ("x", CleanIniText("\x01x\x7f", 10));
}

TEST(VoteFilesTest, BallotsAreWrittenAndCounted)
{
    TempDir dir("votecount");
    VoteInfo info;
    info.strTitle = "Lunch";
    info.options = {"Rice", "Noodles", "Soup"};
    std::string strPath;
    // The result file lives in the given folder under the title plus ".vtr"; its parameters
    // section holds VoteCount, the number of options, and one "options N" key per option, counted
    // from 1.
    ASSERT_TRUE(StartVoteResultFile(dir.File("voteProject"), info, &strPath));
    EXPECT_EQ(dir.File("voteProject\\Lunch.vtr"), strPath);
    EXPECT_EQ("3", Ini(strPath, "parameters", "VoteCount"));
    EXPECT_EQ("Noodles", Ini(strPath, "parameters", "options 2"));

    const struct
    {
        std::vector<uint8_t> choices;
        const char* pszResult;
    } ballots[] = {{{1}, "1"}, {{2, 3}, "2,3"}, {{}, ""}, {{0, 9, 2}, "0,9,2"}};
    int k = 1;
    for (const auto& b : ballots)
    {
        ASSERT_TRUE(WriteVoteBallot(strPath, k, "user\r\n1", b.choices, "fine\nthanks", 4, 3));
        EXPECT_EQ(b.pszResult, Ini(strPath, "Vote", ("result" + std::to_string(k)).c_str()));
        k++;
    }
    EXPECT_EQ("user1", Ini(strPath, "Vote", "name1"));
    EXPECT_EQ("finethanks", Ini(strPath, "Vote", "addition2"));

    VoteResult result;
    // The path is given with spaces around it, so the count must trim them before opening the
    // file.
    ASSERT_TRUE(CountVoteResultFile("  " + strPath + " ", "Lunch", &result));
    EXPECT_EQ("Lunch", result.strTitle);
    // Tally of the four ballots {1}, {2,3}, {}, {0,9,2}: option 1 gets 1, option 2 gets 2 (ballots
    // 2 and 4), option 3 gets 1, and the empty ballot is the one abstention.
    EXPECT_EQ(4u, result.dwVoters);
    ASSERT_EQ(3u, result.options.size());
    // 0 and 9 lie outside 1..3 and count for nothing; the empty ballot abstains.
    EXPECT_EQ(1u, result.options[0].dwSupport);
    EXPECT_EQ(2u, result.options[1].dwSupport);
    EXPECT_EQ(1u, result.options[2].dwSupport);
    EXPECT_EQ(1u, result.dwAbstentions);
    EXPECT_EQ("Soup", result.options[2].strText);

    // Only the first VoterCount ballots count.
    Put(strPath, "parameters", "VoterCount", "2");
    // With VoterCount at 2 only {1} and {2,3} are read, so options 1 and 2 each have 1 and nobody
    // abstains.
    ASSERT_TRUE(CountVoteResultFile(strPath, "Lunch", &result));
    EXPECT_EQ(1u, result.options[0].dwSupport);
    EXPECT_EQ(1u, result.options[1].dwSupport);
    EXPECT_EQ(0u, result.dwAbstentions);

    // Nothing to count: no voters, no file, no path.
    Put(strPath, "parameters", "VoterCount", "0");
    // Each of these three calls must fail: zero voters, a file that does not exist, and a path of
    // blanks only.
    EXPECT_FALSE(CountVoteResultFile(strPath, "Lunch", &result));
    EXPECT_FALSE(CountVoteResultFile(dir.File("none.vtr"), "none", &result));
    EXPECT_FALSE(CountVoteResultFile("   ", "none", &result));
}

TEST(VoteFilesTest, AReusedTitleStartsACleanFileAndKeepsTheEarlierOneAside)
{
    TempDir dir("votereuse");
    VoteInfo info;
    info.strTitle = "Lunch";
    info.options = {"Rice", "Noodles", "Soup"};
    std::string strPath;
    // The folder itself is passed this time, so the file is created directly in it as Lunch.vtr.
    ASSERT_TRUE(StartVoteResultFile(dir.Path(), info, &strPath));
    ASSERT_TRUE(WriteVoteBallot(strPath, 1, "old", {3}, "", 2, 3));

    info.options = {"Yes"};
    // Starting a vote again with the same title must give a fresh file with the new single option
    // and no ballots.
    ASSERT_TRUE(StartVoteResultFile(dir.Path(), info, &strPath));
    EXPECT_EQ("1", Ini(strPath, "parameters", "VoteCount"));
    EXPECT_EQ("<none>", Ini(strPath, "parameters", "options 2"));
    EXPECT_EQ("<none>", Ini(strPath, "Vote", "result1"));

    // The earlier result is still there under a name with the time.
    WIN32_FIND_DATAA fd;
    // The earlier file is found by the pattern Lunch-*.vtr; only the first match is checked, and
    // it must still hold the ballot for option 3.
    HANDLE hFind = FindFirstFileA((dir.Path() + "\\Lunch-*.vtr").c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    FindClose(hFind);
    EXPECT_EQ("3", Ini(dir.File(fd.cFileName), "Vote", "result1"));
}
