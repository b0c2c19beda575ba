// The device record's byte layout read from hand-made bytes, the size table and its texts, the clamps.
#include <gtest/gtest.h>

#include <string.h>

#include "DeviceParam.h"

// The record is 719 bytes: 15 header bytes, then 32 device entries of 22 bytes each (15 + 32 × 22
// = 719).
TEST(DeviceParamLayout, FieldsReadFromHandMadeBytes)
{
    uint8_t bytes[719];
    memset(bytes, 0, sizeof(bytes));
    for (int i = 0; i < 15; ++i)
        bytes[i] = uint8_t(0x10 + i); // Capture .. UseTCP
    // Device 1 (bytes 37..58).
    uint8_t* v = bytes + 15 + 22;
    // Multi-byte values are little-endian and the presets lie in the order D, B, C, A. Bytes
    // 0x34,0x12 give PresetD 0x1234; 0x2C,0x01 give PresetC 300; 0xFF as a signed byte gives
    // CommPort -1; 0x80,0x25 give CameBtl 0x2580 = 9600.
    const uint8_t dev[22] = {3, 4, 2, 1, 25, 30, 5, 0x34, 0x12, 70, 0x2C, 0x01, 90,
                             0x02, 0x00, 0xFF, 0x03, 2, 0x0F, 0x00, 0x80, 0x25};
    memcpy(v, dev, sizeof(dev));
    // Byte 718 is the last byte of Video[31] (15 + 31 × 22 + 21), so the record ends exactly where
    // the array does.
    bytes[718] = 0x4B; // high byte of the last device's CameBtl

    DeviceParam p;
    static_assert(sizeof(p) == sizeof(bytes), "record size");
    memcpy(&p, bytes, sizeof(p));
    EXPECT_EQ(0x10, p.Capture);
    EXPECT_EQ(0x11, p.Player);
    EXPECT_EQ(0x13, p.FormateID);
    EXPECT_EQ(0x16, p.HighLost);
    EXPECT_EQ(0x1A, p.LocalPlay);
    EXPECT_EQ(0x1B, p.VideoCount);
    EXPECT_EQ(0x1D, p.VideoSel);
    EXPECT_EQ(0x1E, p.UseTCP);

    const VideoConfig& c = p.Video[1];
    EXPECT_EQ(3, c.Input);
    EXPECT_EQ(4, c.Size);
    EXPECT_EQ(2, c.Codec);
    EXPECT_EQ(1, c.EncodeMode);
    EXPECT_EQ(25, c.FrameRate);
    EXPECT_EQ(30, c.KeyInterval);
    EXPECT_EQ(5, c.LevelSelect);
    EXPECT_EQ(0x1234, c.PresetD);
    EXPECT_EQ(70, c.PresetB);
    EXPECT_EQ(300, c.PresetC);
    EXPECT_EQ(90, c.PresetA);
    EXPECT_EQ(2, c.MaxBitrate);
    EXPECT_EQ(-1, c.CommPort);
    EXPECT_EQ(3, c.CameraType);
    EXPECT_EQ(2, c.NetStatus);
    EXPECT_EQ(15, c.CommAddr);
    EXPECT_EQ(9600, c.CameBtl);
    EXPECT_EQ(0x4B00, p.Video[31].CameBtl);
}

// Row lookup matches whole texts exactly, including case and the spaces around X.
TEST(VideoSizeTable, RowsTextsAndFallback)
{
    const struct
    {
        const char* text;
        int row;
    } cases[] = {
        {"176 X 144", 0}, {"320 X 240", 1}, {"352 X 288", 2},   {"640 X 480", 3},  {"704 X 576", 4},
        {"800 X 600", 5}, {"1024 X 768", 6}, {"1280 X 720", 7}, {"1920 X 1080", 8},
        // Unknown texts, other spellings and nothing at all give row 0.
        {"640 x 480", 0}, {"640X480", 0}, {"", 0}, {"999 X 999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.row, SizeTextToIndex(c.text)) << c.text;
    EXPECT_EQ(0, SizeTextToIndex(NULL));

    EXPECT_EQ(1920, GetVideoSize(8).nWidth);
    EXPECT_EQ(1080, GetVideoSize(8).nHeight);
    // A row outside 0..8, including -1 and 255, gives the size of row 2, 352 × 288.
    for (int row : {9, 255, -1})
    {
        EXPECT_EQ(352, GetVideoSize(row).nWidth) << row;
        EXPECT_EQ(288, GetVideoSize(row).nHeight) << row;
    }
}

// ClampDeviceParam answers whether it changed anything; a record already in range stays as it is.
TEST(DeviceParamClamp, CountAndSelectionKeptInsideTheRecord)
{
    DeviceParam p;
    memset(&p, 0, sizeof(p));
    p.VideoCount = 32;
    p.VideoSel = 31;
    EXPECT_FALSE(ClampDeviceParam(&p));
    EXPECT_EQ(32, p.VideoCount);

    p.VideoCount = 255;
    p.VideoSel = 40;
    EXPECT_TRUE(ClampDeviceParam(&p));
    EXPECT_EQ(32, p.VideoCount);
    // An out-of-range selection is reset to 0, not cut to the last device.
    EXPECT_EQ(0, p.VideoSel);
}
