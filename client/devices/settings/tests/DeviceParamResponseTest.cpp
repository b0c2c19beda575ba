// The device settings answer: list packing at the field's edge, reading it back, lengths and counts from
// outside, and the range check of a record sent by another program.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "DeviceParamResponse.h"

namespace
{
typedef std::vector<std::string> Names;

DeviceParam Record(uint8_t bVideoCount)
{
    DeviceParam p;
    memset(&p, 0, sizeof(p));
    p.Capture = 1;
    p.FormateID = 6;
    p.VideoCount = bVideoCount;
    for (int i = 0; i < DEVICE_MAX_VIDEO; ++i)
    {
        p.Video[i].Size = 3;
        p.Video[i].CommPort = -1;
        p.Video[i].CameraType = -1;
        p.Video[i].CameBtl = 9600;
    }
    return p;
}
} // namespace

// An entry goes in while the bytes used plus its length stay within width - 2; the first that does not fit
// ends the list, also when shorter ones follow.
TEST(DeviceParamResponseTest, PackingStopsAtTheFieldEdge)
{
    const int nWidth = 10;
    const struct
    {
        const char* name;
        Names in;
        Names out;
    } cases[] = {
        {"exactly fits", {"abcdefgh"}, {"abcdefgh"}},
        {"one too long", {"abcdefghi"}, {}},
        {"second fits to the edge", {"abc", "defg"}, {"abc", "defg"}},
        {"second one too long, later ones dropped", {"abc", "defgh", "x"}, {"abc"}},
        {"empty name ends the list", {"a", "", "b"}, {"a"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases)
    {
        uint8_t field[nWidth + 4];
        memset(field, 0x55, sizeof(field));
        memset(field, 0, nWidth);
        EXPECT_EQ(int(c.out.size()), PackNameList(field, nWidth, c.in)) << c.name;
        EXPECT_EQ(c.out, ReadNameList(field, nWidth)) << c.name;
        // The entry's NUL and the closing empty entry stay inside; nothing past the field is touched.
        EXPECT_EQ(0, field[nWidth - 1]) << c.name;
        EXPECT_EQ(0x55, field[nWidth]) << c.name;
    }
}

// A field filled by someone else is read only within its width: an entry without its NUL is dropped.
TEST(DeviceParamResponseTest, ReadingNeverLeavesTheField)
{
    const uint8_t unterminated[6] = {'a', 0, 'b', 'c', 'd', 'e'};
    EXPECT_EQ(Names{"a"}, ReadNameList(unterminated, 6));
    const uint8_t full[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(Names{}, ReadNameList(full, 4));
    const uint8_t many[8] = {'a', 0, 'b', 0, 'c', 0, 'd', 0};
    EXPECT_EQ((Names{"a", "b"}), ReadNameList(many, 8, 2));
    EXPECT_EQ((Names{"a"}), ReadNameList(many, 8, 1, 5));
}

TEST(DeviceParamResponseTest, RoundTripKeepsRecordListsAndFormatIds)
{
    DeviceParamLists in;
    in.audioCapture = {"Mic A", "Mic B"};
    in.players = {"Speaker"};
    in.formats = {{6, "8 kHz"}, {0x1A3, "16 kHz"}};
    in.videoDevices = {"Cam 0", "Cam 1", "Cam 2"};
    in.codecs = {"MPEG4", "H264"};
    in.inputs[0] = {"Composite", "S-Video"};
    in.sizes[0] = {"352 X 288", "640 X 480"};
    in.inputs[1] = {"Tuner"};
    // Two devices started (VideoCount 2) of three named: the third one's lists travel all the same (a barred
    // device shifts the started ones against the device numbers); a device that is not named gets nothing.
    in.inputs[2] = {"Third camera"};
    in.sizes[2] = {"640 X 480"};
    in.inputs[3] = {"no such device"};
    for (int k = 0; k < 20; ++k)
        in.sizes[1].push_back("1 X 1");
    const DeviceParam rec = Record(2);

    std::vector<uint8_t> buf(DEVICE_RESPONSE_BYTES, 0xEE);
    BuildDeviceParamResponse(rec, in, buf.data());
    EXPECT_EQ(0, memcmp(buf.data(), &rec, sizeof(rec)));
    EXPECT_EQ(std::string("006"), std::string((const char*)&buf[RESP_FORMATS_AT], 3));

    DeviceParam out;
    DeviceParamLists lists;
    ASSERT_TRUE(ReadDeviceParamResponse(buf.data(), buf.size(), &out, &lists));
    EXPECT_EQ(0, memcmp(&out, &rec, sizeof(rec)));
    EXPECT_EQ(in.audioCapture, lists.audioCapture);
    EXPECT_EQ(in.players, lists.players);
    EXPECT_EQ(in.videoDevices, lists.videoDevices);
    EXPECT_EQ(in.codecs, lists.codecs);
    ASSERT_EQ(2u, lists.formats.size());
    EXPECT_EQ(6, lists.formats[0].nID);
    EXPECT_EQ("8 kHz", lists.formats[0].strName);
    EXPECT_EQ(0xA3, lists.formats[1].nID); // the low byte travels
    EXPECT_EQ("16 kHz", lists.formats[1].strName);
    EXPECT_EQ(in.inputs[0], lists.inputs[0]);
    EXPECT_EQ(in.sizes[0], lists.sizes[0]);
    EXPECT_EQ(16u, lists.sizes[1].size()); // at most 16 kept
    EXPECT_EQ(in.inputs[2], lists.inputs[2]);
    EXPECT_EQ(in.sizes[2], lists.sizes[2]);
    EXPECT_TRUE(lists.inputs[3].empty());
}

// Lengths other than the full one, and a missing payload, are refused and leave the outputs alone.
TEST(DeviceParamResponseTest, WrongLengthsAreRefused)
{
    std::vector<uint8_t> buf(DEVICE_RESPONSE_BYTES + 1, 0);
    DeviceParam out = Record(7);
    DeviceParamLists lists;
    lists.codecs = {"kept"};
    for (size_t n : {size_t(0), size_t(719), size_t(DEVICE_RESPONSE_BYTES - 1), size_t(DEVICE_RESPONSE_BYTES + 1)})
    {
        EXPECT_FALSE(ReadDeviceParamResponse(buf.data(), n, &out, &lists)) << n;
        EXPECT_EQ(7, out.VideoCount);
        EXPECT_EQ(Names{"kept"}, lists.codecs);
    }
    EXPECT_FALSE(ReadDeviceParamResponse(NULL, DEVICE_RESPONSE_BYTES, &out, &lists));
}

// A count of 255 from outside reads 32 devices and no further: every field stays inside the payload, which
// ends at a page that cannot be read.
TEST(DeviceParamResponseTest, VideoCountFromOutsideIsBounded)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const size_t nPage = si.dwPageSize;
    const size_t nData = ((DEVICE_RESPONSE_BYTES + nPage - 1) / nPage) * nPage;
    uint8_t* pBase = (uint8_t*)VirtualAlloc(NULL, nData + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_TRUE(pBase != NULL);
    DWORD dwOld;
    ASSERT_TRUE(VirtualProtect(pBase + nData, nPage, PAGE_NOACCESS, &dwOld));
    uint8_t* p = pBase + nData - DEVICE_RESPONSE_BYTES;
    // Every byte non-zero: no field has an ending NUL.
    memset(p, 'x', DEVICE_RESPONSE_BYTES);
    p[11] = 255; // VideoCount
    p[13] = 200; // VideoSel
    DeviceParam out;
    DeviceParamLists lists;
    ASSERT_TRUE(ReadDeviceParamResponse(p, DEVICE_RESPONSE_BYTES, &out, &lists));
    EXPECT_EQ(DEVICE_MAX_VIDEO, out.VideoCount);
    EXPECT_LT(out.VideoSel, DEVICE_MAX_VIDEO);
    EXPECT_TRUE(lists.inputs[31].empty());
    EXPECT_TRUE(lists.videoDevices.empty());
    VirtualFree(pBase, 0, MEM_RELEASE);
}

TEST(DeviceParamResponseTest, RecordFromOutsideIsCheckedFieldByField)
{
    const struct
    {
        const char* name;
        void (*change)(DeviceParam&);
        bool valid;
    } cases[] = {
        {"as built", [](DeviceParam&) {}, true},
        {"nothing selected everywhere",
         [](DeviceParam& p) {
             p.VideoSel = 255;
             p.Video[0].EncodeMode = 255;
             p.Video[0].NetStatus = 255;
             p.Video[0].MaxBitrate = 65535;
             p.Video[0].CommAddr = 65535;
             p.Video[1].CommAddr = 64;
         },
         true},
        {"32 devices", [](DeviceParam& p) { p.VideoCount = 32; }, true},
        {"33 devices", [](DeviceParam& p) { p.VideoCount = 33; }, false},
        {"255 devices", [](DeviceParam& p) { p.VideoCount = 255; }, false},
        {"device shown 32", [](DeviceParam& p) { p.VideoSel = 32; }, false},
        {"size row 9", [](DeviceParam& p) { p.Video[1].Size = 9; }, false},
        {"size row 9 beyond the count", [](DeviceParam& p) { p.Video[2].Size = 9; }, true},
        {"encode mode 2", [](DeviceParam& p) { p.Video[0].EncodeMode = 2; }, false},
        {"network status 4", [](DeviceParam& p) { p.Video[0].NetStatus = 4; }, false},
        {"level 21", [](DeviceParam& p) { p.Video[0].LevelSelect = 21; }, false},
        {"maximum bitrate 21", [](DeviceParam& p) { p.Video[0].MaxBitrate = 21; }, false},
        {"port 5", [](DeviceParam& p) { p.Video[0].CommPort = 5; }, false},
        {"port -2", [](DeviceParam& p) { p.Video[0].CommPort = -2; }, false},
        {"camera beyond the models", [](DeviceParam& p) { p.Video[0].CameraType = 11; }, false},
        {"last camera model", [](DeviceParam& p) { p.Video[0].CameraType = 10; }, true},
        {"address 16", [](DeviceParam& p) { p.Video[0].CommAddr = 16; }, false},
    };
    for (const auto& c : cases)
    {
        DeviceParam p = Record(2);
        c.change(p);
        EXPECT_EQ(c.valid, IsDeviceParamValid(p, 10)) << c.name;
    }
}
