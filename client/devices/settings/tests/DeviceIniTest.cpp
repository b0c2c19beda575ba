// The device record in the client INI: defaults of missing keys, bounds, what and in which order the writer
// writes, and a record surviving a save and a load.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "DeviceIni.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// The non-empty lines of a file, without their line ends.
std::vector<std::string> Lines(const std::string& strPath)
{
    // Splits the file on LF, drops one trailing CR from each line and skips blank lines, so files
    // with CRLF and LF line ends, and with blank lines between sections, compare alike.
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(strPath));
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

class DeviceIniTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary directory, so a file written by one test is never read by
    // another.
    TempDir m_dir{"devini"};
    std::string m_ini = m_dir.File("Quenlori.ini");
    DeviceEngineCounts m_counts{2, 1, 2};
    DeviceParam m_param;
    // Value-initialised to zeros, so any non-zero extra after a load was put there by the loader.
    DeviceIniExtras m_extras{};

    void Write(const std::string& strText) { ASSERT_TRUE(WriteWholeFile(m_ini, strText)); }
    // The session's TCP flag, not the file, supplies UseTCP; it defaults to 0 here.
    void Load(uint8_t bUseTcp = 0) { LoadIniSettings(m_ini.c_str(), m_counts, bUseTcp, &m_param, &m_extras); }
};
} // namespace

TEST_F(DeviceIniTest, MissingFileGivesTheDefaults)
{
    // No file has been written, so every value checked below is a built-in default of the loader.
    Load(1);
    EXPECT_EQ(0, m_param.Capture);
    EXPECT_EQ(0, m_param.Player);
    EXPECT_EQ(0, m_param.Formate);
    EXPECT_EQ(6, m_param.FormateID);
    EXPECT_EQ(1, m_param.VAD);
    EXPECT_EQ(1, m_param.AutoVol);
    EXPECT_EQ(0, m_param.HighLost);
    EXPECT_EQ(1, m_param.AEC);
    EXPECT_EQ(1, m_param.ANS);
    EXPECT_EQ(0, m_param.AGC);
    EXPECT_EQ(0, m_param.LocalPlay);
    EXPECT_EQ(3, m_extras.nFECLevel);
    EXPECT_EQ(1, m_extras.nLevelNum);
    EXPECT_EQ(2, m_param.VideoCount) << "raised to the engine's device count";
    EXPECT_EQ(0, m_param.FirstSel);
    EXPECT_EQ(0, m_param.VideoSel);
    EXPECT_EQ(1, m_param.UseTCP) << "the session's value";
    for (int i = 0; i < 2; ++i)
    {
        const VideoConfig& c = m_param.Video[i];
        EXPECT_EQ(0, c.Input);
        EXPECT_EQ(1, c.Size);
        EXPECT_EQ(0, c.Codec);
        EXPECT_EQ(1, c.EncodeMode);
        EXPECT_EQ(15, c.FrameRate);
        EXPECT_EQ(15, c.KeyInterval);
        EXPECT_EQ(1, c.LevelSelect);
        EXPECT_EQ(-1, c.CommPort);
        EXPECT_EQ(-1, c.CameraType);
        EXPECT_EQ(0, c.NetStatus);
        EXPECT_EQ(0, c.MaxBitrate);
        EXPECT_EQ(0, c.CommAddr);
        EXPECT_EQ(9600, c.CameBtl);
        EXPECT_EQ(85, c.PresetA);
        EXPECT_EQ(75, c.PresetB);
        EXPECT_EQ(300, c.PresetC);
        EXPECT_EQ(100, c.PresetD);
    }
    // Video[2] would hold CameBtl 9600 if it had been filled like the first two.
    EXPECT_EQ(0, m_param.Video[2].CameBtl) << "devices beyond the count stay cleared";
}

TEST_F(DeviceIniTest, StoredValuesAreKeptInsideTheirBounds)
{
    // Each case rewrites the file. VideoCount 40 is cut to 32; 1 is raised to the engine's 3; 5
    // stays because it is above 3; -4 gives 0. Under VideoParam the key Capture is the shown
    // device: 40 becomes 31 and -1 becomes 0. LevelNum 25 becomes 20 and 0 becomes 1. Audio
    // indices outside the range give 0.
    const struct
    {
        const char* ini;
        int engineVideo;
        int capture, player, videoCount, videoSel, levelNum;
    } cases[] = {
        {"[VideoParam]\nVideoCount=40\n", 0, 0, 0, 32, 0, 1},
        {"[VideoParam]\nVideoCount=1\n", 3, 0, 0, 3, 0, 1},
        {"[VideoParam]\nVideoCount=5\n", 3, 0, 0, 5, 0, 1},
        {"[VideoParam]\nVideoCount=-4\nCapture=40\nLevelNum=25\n", 0, 0, 0, 0, 31, 20},
        {"[VideoParam]\nCapture=-1\nLevelNum=0\n", 0, 0, 0, 0, 0, 1},
        {"[AudioConfig]\nCapture=1\nPlayer=0\n", 0, 1, 0, 0, 0, 1},
        {"[AudioConfig]\nCapture=2\nPlayer=1\n", 0, 0, 0, 0, 0, 1},
        {"[AudioConfig]\nCapture=-3\nPlayer=-1\n", 0, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        Write(c.ini);
        // The engine count is set anew for each case, because m_counts is not restored between
        // cases.
        m_counts.nVideoDevice = c.engineVideo;
        Load();
        EXPECT_EQ(c.capture, m_param.Capture) << c.ini;
        EXPECT_EQ(c.player, m_param.Player) << c.ini;
        EXPECT_EQ(c.videoCount, m_param.VideoCount) << c.ini;
        EXPECT_EQ(c.videoSel, m_param.VideoSel) << c.ini;
        EXPECT_EQ(c.levelNum, m_extras.nLevelNum) << c.ini;
    }
}

TEST_F(DeviceIniTest, PresetsComeFromTheDevicesLevelAndCodecInGroupOne)
{
    // Sections are named VideoLevel-<group>-<level>. Device 1 (level 2, codec 2) reads H264VBR
    // from group 1. Device 2 (codec 3) looks for H264CBR there, finds none and keeps the default
    // presets. The group-2 section is never read.
    Write("[VideoConfig-1]\nLevelSelect=2\nCodec=2\n"
          "[VideoConfig-2]\nLevelSelect=2\nCodec=3\n"
          "[VideoLevel-1-2]\nH264VBR=90,70,400,200\n"
          "[VideoLevel-2-2]\nH264VBR=1,2,3,4\nH264CBR=1,2,3,4\n");
    Load();
    EXPECT_EQ(90, m_param.Video[0].PresetA);
    EXPECT_EQ(70, m_param.Video[0].PresetB);
    EXPECT_EQ(400, m_param.Video[0].PresetC);
    EXPECT_EQ(200, m_param.Video[0].PresetD);
    // No H264CBR key in group 1: the default presets.
    EXPECT_EQ(85, m_param.Video[1].PresetA);
    EXPECT_EQ(100, m_param.Video[1].PresetD);
}

TEST_F(DeviceIniTest, SaveWritesEveryDeviceSectionWithKeysInOrderAndSignedValues)
{
    // Starts from the defaults of a missing file, then changes a few fields to see them written.
    Load();
    m_param.VideoCount = 2;
    // Negative values are written with their sign, as "CommPort=-1", not as the unsigned byte 255.
    m_param.Video[1].CommPort = -1;
    m_param.Video[1].CameraType = 4;
    m_param.Video[1].CameBtl = 19200;
    m_param.UseTCP = 1;
    m_param.VideoSel = 1;
    ASSERT_TRUE(SaveIniSettings(m_ini.c_str(), m_param));

    // Audio keys come first, then VideoParam, then one section per counted device with keys in a
    // fixed order. The shown device is written as Capture=1 under VideoParam. No presets and no
    // VideoLevel sections are written.
    const std::vector<std::string> expected = {
        "[AudioConfig]", "Capture=0", "Formate=0", "FormateID=6", "Player=0", "VAD=1", "AutoVol=1", "HighLost=0",
        "AEC=1", "ANS=1", "AGC=0", "LocalPlay=0",
        "[VideoParam]", "VideoCount=2", "FirstSel=0", "Capture=1", "UseTCP=1",
        "[VideoConfig-1]", "Input=0", "Size=1", "Codec=0", "EncodeMode=1", "FrameRate=15", "KeyInterval=15",
        "LevelSelect=1", "CommPort=-1", "CameraType=-1", "NetStatus=0", "MaxBitrate=0", "CommAddr=0",
        "CameBtl=9600",
        "[VideoConfig-2]", "Input=0", "Size=1", "Codec=0", "EncodeMode=1", "FrameRate=15", "KeyInterval=15",
        "LevelSelect=1", "CommPort=-1", "CameraType=4", "NetStatus=0", "MaxBitrate=0", "CommAddr=0",
        "CameBtl=19200",
    };
    EXPECT_EQ(expected, Lines(m_ini));
}

TEST_F(DeviceIniTest, SaveOfARecordClaimingMoreThan32DevicesWritesOnly32)
{
    // The record sits at the end of a larger buffer filled with a marker, so that a writer reading past
    // its 32 devices would write marker values.
    std::vector<uint8_t> buffer(sizeof(DeviceParam) + 22 * 10, 0x77);
    DeviceParam* p = reinterpret_cast<DeviceParam*>(buffer.data());
    // Only the record is zeroed; the tail past it keeps the 0x77 marker.
    memset(p, 0, sizeof(*p));
    p->VideoCount = 40;
    ASSERT_TRUE(SaveIniSettings(m_ini.c_str(), *p));
    // The stored count is cut from 40 to 32.
    EXPECT_EQ(32u, GetPrivateProfileIntA("VideoParam", "VideoCount", 0, m_ini.c_str()));
    char szValue[16];
    // Section 32 exists and section 33 does not, so the writer stopped at the record's last
    // device.
    EXPECT_NE(0u, GetPrivateProfileStringA("VideoConfig-32", "Input", "", szValue, sizeof(szValue), m_ini.c_str()));
    EXPECT_EQ(0u, GetPrivateProfileStringA("VideoConfig-33", "Input", "", szValue, sizeof(szValue), m_ini.c_str()));
    EXPECT_EQ(0u, GetPrivateProfileStringA("VideoConfig-40", "Input", "", szValue, sizeof(szValue), m_ini.c_str()));
}

TEST_F(DeviceIniTest, ARecordSurvivesSaveAndLoad)
{
    // Presets are not saved but loaded from level sections. This section is group 1, level 3, key
    // MPEG4CBR (codec 1), and gives exactly the presets set below, so the loaded record can match
    // byte for byte.
    Write("[VideoLevel-1-3]\nMPEG4CBR=60,50,250,80\n");
    DeviceParam x;
    memset(&x, 0, sizeof(x));
    x.Capture = 1;
    x.Player = 0;
    x.Formate = 2;
    x.FormateID = 9;
    x.AutoVol = 0;
    x.VAD = 0;
    x.HighLost = 1;
    x.AEC = 0;
    x.ANS = 0;
    x.AGC = 1;
    x.LocalPlay = 1;
    x.VideoCount = 3;
    x.VideoSel = 2;
    x.UseTCP = 1;
    for (int i = 0; i < 3; ++i)
    {
        VideoConfig& c = x.Video[i];
        // Input 255 must survive the trip, so the full byte range is written and read back.
        c.Input = uint8_t(i == 2 ? 255 : i);
        c.Size = uint8_t(3 + i);
        c.Codec = 1;
        c.EncodeMode = 0;
        c.FrameRate = uint8_t(10 + i);
        c.KeyInterval = 30;
        c.LevelSelect = 3;
        c.PresetA = 60;
        c.PresetB = 50;
        c.PresetC = 250;
        c.PresetD = 80;
        c.MaxBitrate = uint16_t(i);
        c.CommPort = int8_t(i == 0 ? -1 : i);
        c.CameraType = int8_t(i == 1 ? -1 : 10);
        c.NetStatus = 3;
        c.CommAddr = 15;
        c.CameBtl = 4800;
    }
    ASSERT_TRUE(SaveIniSettings(m_ini.c_str(), x));
    // None of these counts exceeds VideoCount 3, so the loader does not raise the count.
    m_counts = {2, 1, 1};
    Load(1);
    // The whole record is compared, so cleared devices beyond the count and Load(1)'s UseTCP must
    // also match.
    EXPECT_EQ(0, memcmp(&x, &m_param, sizeof(x)));
}
