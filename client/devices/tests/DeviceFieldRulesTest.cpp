// The settings page's selection rule, baud-rate list and defaults.
#include <gtest/gtest.h>

#include <string.h>

#include "DeviceFieldRules.h"

// Each case gives a stored index, the list's entry count and the value that means nothing is
// chosen. The index itself comes back when it lies inside the list. The nothing value gives -1.
// Any other out-of-range index gives 0 if the list has entries and -1 if it is empty.
TEST(DeviceFieldRulesTest, StoredIndexToSelection)
{
    const struct
    {
        const char* name;
        // The nothing value differs per field: 255, 65535 for a word, 64 for an address, so 255 is
        // an ordinary out-of-range index for an address.
        int index, count, nothing, expected;
    } cases[] = {
        {"within", 2, 3, 255, 2},
        {"last", 2, 3, 255, 2},
        {"nothing value", 255, 3, 255, -1},
        {"above, empty list", 7, 0, 255, -1},
        {"above, with entries", 7, 3, 255, 0},
        {"negative port or model", -1, 5, 255, 0},
        {"negative, empty list", -1, 0, 255, -1},
        {"word nothing", 65535, 4, 65535, -1},
        {"address nothing", 64, 16, 64, -1},
        {"address 255 is not its nothing", 255, 16, 64, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SelectionFor(c.index, c.count, c.nothing)) << c.name;
}

TEST(DeviceFieldRulesTest, BaudRatesBothWays)
{
    const int rates[] = {1200, 2400, 4800, 9600, 14400, 19200};
    // Each of the six listed rates must map to its own index, and back.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(i, BaudIndexOf(rates[i]));
        EXPECT_EQ(rates[i], BaudRateAt(i));
    }
    EXPECT_EQ(4, BaudIndexOf(14400));
    // A rate that is not listed has no index, and an index outside 0 to 5 falls back to 9600.
    EXPECT_EQ(-1, BaudIndexOf(12345));
    EXPECT_EQ(9600, BaudRateAt(-1));
    EXPECT_EQ(9600, BaudRateAt(6));
}

// Defaults reach the audio settings and the first VideoCount devices, at most eight; the rest stays.
TEST(DeviceFieldRulesTest, DefaultsCoverTheDescribedDevicesOnly)
{
    for (int nCount : {0, 2, 8, 12})
    {
        DeviceParam p;
        // Filling with 0x77 shows every byte that RestoreDeviceDefaults leaves untouched.
        memset(&p, 0x77, sizeof(p));
        p.VideoCount = uint8_t(nCount);
        RestoreDeviceDefaults(&p);
        EXPECT_EQ(0, p.Capture);
        EXPECT_EQ(2, p.Formate);
        EXPECT_EQ(6, p.FormateID);
        EXPECT_EQ(1, p.VAD);
        EXPECT_EQ(1, p.AEC);
        EXPECT_EQ(1, p.ANS);
        EXPECT_EQ(0, p.AGC);
        // The transport setting is not one of the defaults.
        EXPECT_EQ(0x77, p.UseTCP);
        for (int i = 0; i < DEVICE_MAX_VIDEO; ++i)
        {
            // With VideoCount 12, entries 8 and up keep 0x77, as do entries from nCount up when
            // nCount is 8 or less.
            const bool bReset = i < nCount && i < 8;
            const VideoConfig& v = p.Video[i];
            EXPECT_EQ(bReset ? 255 : 0x77, v.Input) << nCount << " " << i;
            EXPECT_EQ(bReset ? 1 : 0x77, v.Size) << nCount << " " << i;
            if (bReset)
            {
                EXPECT_EQ(2, v.Codec);
                EXPECT_EQ(15, v.FrameRate);
                EXPECT_EQ(5, v.LevelSelect);
                EXPECT_EQ(81, v.PresetA);
                EXPECT_EQ(60, v.PresetB);
                EXPECT_EQ(5, v.MaxBitrate);
                EXPECT_EQ(9600, v.CameBtl);
                EXPECT_EQ(0, v.CameraType);
            }
        }
    }
}
