// Bitrate levels: the listed levels and the level table, the preset texts, the level group by width.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "TempDir.h"
#include "TestFiles.h"
#include "VideoLevels.h"

namespace
{
class VideoLevelsTest : public ::testing::Test
{
protected:
    TempDir m_dir{"levels"};
    std::string m_ini = m_dir.File("Quenlori.ini");
    CVideoLevels m_levels;

    void Write(const std::string& strText) { ASSERT_TRUE(WriteWholeFile(m_ini, strText)); }
};
} // namespace

TEST_F(VideoLevelsTest, LevelsAboveTheRoomMaximumAreNotListed)
{
    // Sections are VideoLevel-<group>-<level>. Build reads levels 1 to 4 of group 1 and leaves out
    // 1024, which is above 600; the group-2 section is not read.
    Write("[VideoLevel-1-1]\nLevelName=128\n[VideoLevel-1-2]\nLevelName=256\n"
          "[VideoLevel-1-3]\nLevelName=512\n[VideoLevel-1-4]\nLevelName=1024\n"
          "[VideoLevel-2-1]\nLevelName=64\n");
    m_levels.Build(m_ini.c_str(), 4, 600);
    ASSERT_EQ(3u, m_levels.GetNames().size());
    EXPECT_STREQ("128", m_levels.GetNames()[0]);
    EXPECT_STREQ("512", m_levels.GetNames()[2]);
    // Entry 0 is the unlimited entry with rate 0; entries 1 to 3 hold the listed rates, and an
    // index past them gives 0.
    EXPECT_EQ(0, m_levels.GetEntry(0));
    EXPECT_EQ(128, m_levels.GetEntry(1));
    EXPECT_EQ(512, m_levels.GetEntry(3));
    EXPECT_EQ(0, m_levels.GetEntry(4));
}

TEST_F(VideoLevelsTest, LevelsWithoutNameAreSkippedAndTheCountIsBounded)
{
    // Level 2 has no name and is skipped, so the listed levels pack together: entry 2 holds level
    // 3's 300.
    Write("[VideoLevel-1-1]\nLevelName=100\n[VideoLevel-1-3]\nLevelName=300\n");
    m_levels.Build(m_ini.c_str(), 3, 1000);
    ASSERT_EQ(2u, m_levels.GetNames().size());
    EXPECT_EQ(300, m_levels.GetEntry(2));

    // The stored level count is at most 20, at least 1.
    m_levels.Build(m_ini.c_str(), 0, 1000);
    EXPECT_EQ(1u, m_levels.GetNames().size());
}

TEST_F(VideoLevelsTest, TwentyLevelsFillTheTableBesideTheUnlimitedEntry)
{
    std::string text;
    for (int level = 1; level <= 25; ++level)
        text += "[VideoLevel-1-" + std::to_string(level) + "]\nLevelName=" + std::to_string(level * 10) + "\n";
    Write(text);
    // The count 25 is cut to 20, so levels 21 to 25 are never read; the table has 21 entries with
    // 0 at index 0.
    m_levels.Build(m_ini.c_str(), 25, 100000);
    ASSERT_EQ(20u, m_levels.GetNames().size());
    EXPECT_EQ(0, m_levels.GetEntry(0));
    EXPECT_EQ(10, m_levels.GetEntry(1));
    EXPECT_EQ(200, m_levels.GetEntry(20)) << "the twentieth level has its own entry";
    EXPECT_EQ(0, m_levels.GetEntry(21));
    // Indices outside 0..20, whether negative or large, give 0.
    EXPECT_EQ(0, m_levels.GetEntry(-1));
    EXPECT_EQ(0, m_levels.GetEntry(65535));
}

TEST_F(VideoLevelsTest, PresetTexts)
{
    // Codec 0 reads MPEG4VBR, codec 1 MPEG4CBR, codec 3 H264CBR and codec 4 ZQ264. The section has
    // no key for codec 2.
    Write("[VideoLevel-1-1]\nMPEG4VBR=1,2,3,4\nMPEG4CBR=9,8\nH264CBR=\nZQ264=200,100,65535,1000,7\n"
          "[VideoLevel-2-1]\nMPEG4VBR=11,12,13,14\n");
    const struct
    {
        int level, codec, group;
        int a, b, c, d; // expected; the starting values are 5, 6, 7, 8
    } cases[] = {
        {1, 0, 1, 1, 2, 3, 4},              // four numbers
        {1, 1, 1, 5, 6, 7, 8},              // fewer than four: unchanged
        {1, 2, 1, 85, 75, 300, 100},        // missing key: the default text
        {1, 3, 1, 5, 6, 7, 8},              // empty value: unchanged
        {1, 4, 1, 200, 100, 65535, 1000},   // more than four: the first four
        {1, 5, 1, 5, 6, 7, 8},              // no presets for codec 5
        {1, 255, 1, 5, 6, 7, 8},
        {1, 0, 2, 11, 12, 13, 14},          // the group names the section
        {7, 0, 1, 85, 75, 300, 100},        // missing section
    };
    for (const auto& c : cases)
    {
        VideoConfig cfg;
        memset(&cfg, 0, sizeof(cfg));
        cfg.PresetA = 5;
        cfg.PresetB = 6;
        cfg.PresetC = 7;
        cfg.PresetD = 8;
        CVideoLevels::LoadVideoPreset(m_ini.c_str(), c.level, c.codec, &cfg, c.group);
        const std::string what = std::to_string(c.level) + "/" + std::to_string(c.codec) + "/" +
                                 std::to_string(c.group);
        EXPECT_EQ(c.a, cfg.PresetA) << what;
        EXPECT_EQ(c.b, cfg.PresetB) << what;
        EXPECT_EQ(c.c, cfg.PresetC) << what;
        EXPECT_EQ(c.d, cfg.PresetD) << what;
    }
}

// Widths up to 352 give group 1, 640 to 800 give group 2 and 1024 to 1280 give group 3. Widths in
// the gaps (353 to 639, 801 to 1023, above 1280) keep the current group: for example, 353 stays at
// 3 when starting from 3. The second argument differs between the two calls and does not change
// the result.
TEST(VideoLevelGroup, ChosenByWidthOnly)
{
    const struct
    {
        int width;
        int before, after;
    } cases[] = {
        {176, 3, 1}, {352, 2, 1}, {353, 1, 1}, {353, 3, 3}, {639, 3, 3}, {640, 1, 2}, {704, 1, 2},
        {800, 3, 2}, {801, 1, 1}, {1023, 2, 2}, {1024, 1, 3}, {1280, 1, 3}, {1281, 2, 2}, {1920, 1, 1},
    };
    for (const auto& c : cases)
    {
        CVideoLevels levels;
        // A new object starts in group 1.
        EXPECT_EQ(1, levels.GetLevelGroup());
        // Bring the group to its starting value through widths that choose it.
        const int widths[] = {0, 176, 640, 1024};
        // widths[1] = 176, widths[2] = 640 and widths[3] = 1024 each choose the group equal to
        // their index; widths[0] is never used.
        levels.SetLevelGroup(widths[c.before], 0);
        ASSERT_EQ(c.before, levels.GetLevelGroup());
        levels.SetLevelGroup(c.width, 9999);
        EXPECT_EQ(c.after, levels.GetLevelGroup()) << c.width << " from " << c.before;
    }
}
