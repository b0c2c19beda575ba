// Tests of CFrameDeal: size averages over the last 3 key frames and 24 other frames, and the rate allowed
// under a bit-rate ceiling, never above the cap and never down to zero or below.
#include "../FrameDeal.h"

#include <gtest/gtest.h>

#include "FakeOutside.h"

using lensgrab::CFrameDeal;

TEST(CaptureFrameDeal, AveragesKeepTheLastThreeKeyFramesAndTheLast24Others)
{
    FakeOutside fake;
    CFrameDeal deal;
    deal.Init(15);
    EXPECT_EQ(1, deal.OnKeyFrame(0)); // 0 only reads
    EXPECT_EQ(100, deal.OnKeyFrame(100));
    EXPECT_EQ(150, deal.OnKeyFrame(200));
    EXPECT_EQ(200, deal.OnKeyFrame(300));
    EXPECT_EQ(300, deal.OnKeyFrame(400)); // 200, 300, 400
    EXPECT_EQ(400, deal.OnKeyFrame(500)); // 300, 400, 500
    EXPECT_EQ(400, deal.OnKeyFrame(0));
    int nAverage = 0;
    for (int i = 1; i <= 30; i++)
        nAverage = deal.OnFrame(i * 10);
    // 70 .. 300: the last 24.
    EXPECT_EQ((70 + 300) * 24 / 2 / 24, nAverage);
    deal.Init(15);
    EXPECT_EQ(1, deal.OnFrame(0));
    EXPECT_EQ(1, deal.OnKeyFrame(0));
}

// The decisions of the allowed rate, each after a second has passed.
TEST(CaptureFrameDeal, AllowedRateUnderACeiling)
{
    struct Case
    {
        const char* pszName;
        int nCap;
        int nMaxBitrate;
        int nKeyAverage;
        int nOtherAverage;
        double dExpected;
    } cases[] = {
        {"no ceiling gives the cap", 15, 0, 5000, 1000, 15.0},
        {"budget allows 24.8, capped", 15, 256000, 5000, 1000, 15.0},
        {"budget allows 24.8 under a higher cap", 30, 256000, 5000, 1000, 24.8},
        {"key frames above the byte rate", 15, 32000, 8000, 1000, 0.5},
        {"0.8 of the byte rate from 384,000 on", 30, 400000, 10000, 2000, (40000 - 10000) / 2000.0 + 1.0},
        // Key frames between the budget and the byte rate: the formula gives -3; pacing must not pass all.
        {"key average between budget and byte rate", 15, 400000, 48000, 2000, CFrameDeal::MIN_RATE},
        // Below 8 bits per second there is no byte to spend: still one frame in ten seconds.
        {"ceiling of 7 bits per second", 15, 7, 5000, 1000, CFrameDeal::MIN_RATE},
        {"ceiling of 1 bit per second", 15, 1, 1, 1, CFrameDeal::MIN_RATE},
    };
    FakeOutside fake;
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.pszName);
        CFrameDeal deal;
        deal.Init(tc.nCap);
        for (int i = 0; i < 3; i++)
            deal.OnKeyFrame(tc.nKeyAverage);
        for (int i = 0; i < 24; i++)
            deal.OnFrame(tc.nOtherAverage);
        g_dwFakeTick += 1000;
        EXPECT_NEAR(tc.dExpected, deal.GetFrameRate(tc.nMaxBitrate), 1e-9);
    }
}

TEST(CaptureFrameDeal, DecidesAtMostOnceASecond)
{
    FakeOutside fake;
    CFrameDeal deal;
    deal.Init(15);
    deal.OnKeyFrame(8000);
    EXPECT_EQ(15.0, deal.GetFrameRate(32000)); // less than a second since Init
    g_dwFakeTick += 999;
    EXPECT_EQ(15.0, deal.GetFrameRate(32000));
    g_dwFakeTick += 1;
    EXPECT_EQ(0.5, deal.GetFrameRate(32000));
    deal.OnKeyFrame(6000);
    deal.OnKeyFrame(7000); // average 7,000
    EXPECT_EQ(0.5, deal.GetFrameRate(32000));
    g_dwFakeTick += 1000;
    EXPECT_NEAR(4000.0 / 7000, deal.GetFrameRate(32000), 1e-9);
    // Across a wrap of the tick count the difference is still taken unsigned.
    g_dwFakeTick = 0xFFFFFF00u;
    deal.Init(15);
    deal.OnKeyFrame(8000);
    g_dwFakeTick = 0x300;
    EXPECT_EQ(0.5, deal.GetFrameRate(32000));
}
