// Device start, stop, settings applied to running devices and device events, against a fake media engine
// that writes every call into one journal.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeviceControl.h"
#include "DeviceFakes.h"
#include "FakeDeviceLists.h"
#include "FakeSonoveilMedia.h"
#include "JournalText.h"
#include "MessagePump.h"
#include "Sonoveil.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// A message-only window that hands its timer and the device event message to the control, as the
// settings dialog does.
LRESULT CALLBACK EventWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The control pointer sits in the window's user data; until EventTest::SetUp stores it, every
    // message falls through to DefWindowProcA.
    CDeviceControl* pControl = reinterpret_cast<CDeviceControl*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // A timer that OnTimer does not claim returns false and goes on to the default procedure.
    if (pControl && uMsg == WM_TIMER && pControl->OnTimer(wParam))
        return 0;
    if (pControl && uMsg == CDeviceControl::WM_VIDEO_DEVICE_EVENT)
    {
        pControl->OnVideoDeviceEvent(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Three devices and three media objects share one journal. Each fake video engine prefixes its
// calls with "v<object index>.", and the audio and camera calls use "audio." and "camera.".
class DeviceControlTest : public ::testing::Test
{
protected:
    Journal m_journal;
    FakeDeviceLists m_lists;
    FakeSink m_sink;
    FakeFactory m_factory{&m_journal};
    std::vector<std::unique_ptr<FakeSonoveilMedia>> m_media;
    ISonoveilMedia* m_array[CDeviceControl::MAX_MEDIA] = {};
    TempDir m_dir{"devctl"};
    std::string m_clientIni = m_dir.File("Quenlori.ini");
    std::string m_configIni = m_dir.File("Config.ini");
    // Declared last, so the lists, sink and factory it receives are already built.
    CDeviceControl m_control{&m_lists, &m_sink, &m_factory};

    void SetUp() override
    {
        m_lists.m_videoDevices = {"Cam A", "Cam B", "Cam C"};
        // There are 0x102 formats, but the sink receives only the low byte, 2, as
        // TheFrameLearnsTheDeviceState checks.
        m_lists.m_nAudioFormatCount = 0x102;
        for (int i = 0; i < 3; ++i)
        {
            m_media.emplace_back(new FakeSonoveilMedia(&m_journal, i));
            m_array[i] = m_media.back().get();
        }
        m_control.SetMediaEngines(m_array);
        m_control.SetClientIni(m_clientIni.c_str());
        m_control.SetConfigIni(m_configIni.c_str());
        m_control.SetRoomMaxVideoWidth(1920);
        m_control.SetFallbackPause(0);
        m_control.LoadSettings(0, 100000);
    }

    // Writes banVideo under VideoPara in Config.ini, which each start reads again. The cases below
    // show the value as a 1-based device number, or as a device name matched regardless of case
    // and surrounding spaces.
    void Ban(const char* pszValue)
    {
        WritePrivateProfileStringA("VideoPara", "banVideo", pszValue, m_configIni.c_str());
    }
    // The fake video engine of media object nPos, which runs a different device than nPos once an
    // earlier device is barred.
    FakeSonoveilVideo& Video(int nPos) { return m_media[nPos]->m_video; }
    std::vector<std::string> Entries(const std::string& strPrefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : m_journal)
            if (e.compare(0, strPrefix.size(), strPrefix) == 0)
                out.push_back(e);
        return out;
    }
    // Local outputs stand in when the caller does not check them.
    void Start(uint8_t* pbAudio = NULL, uint8_t* pbMask = NULL)
    {
        uint8_t bAudio = 0, bMask = 0;
        m_control.StartAVCapture(pbAudio ? pbAudio : &bAudio, pbMask ? pbMask : &bMask);
    }
};
} // namespace

// The audio start order is capture, then parameters 107 (format), 1 (ANS), 2 (AEC), 3 (AGC), 104
// (loss), 103 (VAD), 4 (auto volume) and 9 (local play), then the player; with HighLost 0,
// parameter 104 receives 2.
TEST_F(DeviceControlTest, AudioStartsWithItsParametersInOrder)
{
    DeviceParam& p = m_control.OwnParam();
    p.Capture = 1;
    p.Player = 2;
    p.FormateID = 9;
    p.ANS = 1;
    p.AEC = 0;
    p.AGC = 1;
    p.HighLost = 0;
    p.VAD = 0;
    p.AutoVol = 1;
    p.LocalPlay = 1;
    uint8_t bAudio = 0;
    Start(&bAudio);
    const std::vector<std::string> expected = {
        "audio.StartCapture(1)",    "audio.SetParam(107,9)", "audio.SetParam(1,1)", "audio.SetParam(2,0)",
        "audio.SetParam(3,1)",      "audio.SetParam(104,2)", "audio.SetParam(103,0)", "audio.SetParam(4,1)",
        "audio.SetParam(9,1)",      "audio.StartPlayer(2)",
    };
    EXPECT_EQ(expected, Entries("audio."));
    EXPECT_EQ(1, bAudio);

    // Loss protection with HighLost on is the FEC level.
    m_journal.clear();
    p.HighLost = 1;
    m_control.Extras().nFECLevel = 5;
    // A capture start that returns 0 clears bAudio, yet the parameter calls still follow: entry 5
    // is the loss call, which is now 5 from the FEC level.
    m_media[0]->m_audio.m_bCaptureResult = 0;
    Start(&bAudio);
    EXPECT_EQ("audio.SetParam(104,5)", Entries("audio.")[5]);
    EXPECT_EQ(0, bAudio);
}

TEST_F(DeviceControlTest, BannedDeviceIsSkippedAndPositionsCloseUp)
{
    // Each case gives a ban and the device run at each position. The barred device is skipped and
    // later devices move up, e.g. " 1 " gives positions 0 and 1 the devices 1 and 2; "0" and "10"
    // bar nothing.
    const struct
    {
        const char* ban;
        std::vector<int> devices; // engine device index per media position
    } cases[] = {
        {"", {0, 1, 2}},
        {"2", {0, 2}},
        {" 1 ", {1, 2}},
        {" cam b ", {0, 2}},
        {"CAM C", {0, 1}},
        {"10", {0, 1, 2}}, // a name, and no device has it
        {"0", {0, 1, 2}},
    };
    for (const auto& c : cases)
    {
        Ban(c.ban);
        m_sink.m_calls.clear();
        for (int i = 0; i < 3; ++i)
            Video(i).m_starts.clear();
        uint8_t bMask = 0;
        Start(NULL, &bMask);
        const int n = int(c.devices.size());
        // One mask bit per started position: two positions give 3, three give 7.
        EXPECT_EQ((1 << n) - 1, bMask) << c.ban;
        // VideoCount follows the positions filled, not the three devices listed.
        EXPECT_EQ(n, m_control.OwnParam().VideoCount) << c.ban;
        for (int pos = 0; pos < 3; ++pos)
        {
            const int expected = pos < n ? c.devices[pos] : -1;
            EXPECT_EQ(expected, m_control.GetDeviceAt(pos)) << c.ban << " position " << pos;
            if (pos < n)
            {
                ASSERT_EQ(1u, Video(pos).m_starts.size()) << c.ban;
                EXPECT_EQ(expected, Video(pos).m_starts[0].first) << c.ban;
                // Input name 0 of a started position comes from the fake; an unused position has
                // none.
                EXPECT_EQ("Composite", std::string(m_control.GetInputName(pos, 0))) << c.ban;
            }
            else
            {
                EXPECT_TRUE(Video(pos).m_starts.empty()) << c.ban;
                EXPECT_TRUE(m_control.GetInputName(pos, 0).IsEmpty()) << c.ban;
            }
        }
    }
}

// A NULL media object ends the start there, so device 2 stays unstarted although object 2 exists.
TEST_F(DeviceControlTest, DevicesStopAtTheFirstMissingMediaObject)
{
    m_array[1] = NULL;
    uint8_t bMask = 0;
    Start(NULL, &bMask);
    EXPECT_EQ(1, bMask);
    EXPECT_EQ(1, m_control.OwnParam().VideoCount);
    EXPECT_TRUE(Video(2).m_starts.empty());
}

TEST_F(DeviceControlTest, StartCaptureGetsTheSettingsInItsArgumentOrder)
{
    // Two levels, 128 and 384, both within the room maximum of 1000 passed next, so table entry 2
    // is 384.
    WriteWholeFile(m_clientIni, "[VideoParam]\nLevelNum=2\n[VideoLevel-1-1]\nLevelName=128\n"
                                "[VideoLevel-1-2]\nLevelName=384\n");
    m_control.LoadSettings(0, 1000);
    m_lists.m_videoDevices = {"Cam A"};
    VideoConfig& c = m_control.OwnParam().Video[0];
    c.Codec = 3;
    c.EncodeMode = 1;
    c.FrameRate = 25;
    c.PresetA = 11;
    c.PresetB = 22;
    c.PresetC = 333;
    c.PresetD = 444;
    c.MaxBitrate = 2;
    c.Size = 3;
    c.Input = 1;
    c.NetStatus = 2;
    Start();
    // StartCapture gets the device, codec, encode mode and frame rate, then PresetB, PresetD,
    // PresetA and PresetC, then the maximum bitrate from the level table and the width and height
    // of Size 3. The input and the loss setting follow as separate calls.
    const std::vector<std::string> expected = {
        "v0.StartCapture(0,3,1,25,22,444,11,333,384,640,480)",
        "v0.SelectInput(1)",
        "v0.SetNetStatus(1,12,6)",
    };
    EXPECT_EQ(expected, Entries("v0."));

    // A maximum-bitrate index beyond the table passes 0 (unlimited).
    m_journal.clear();
    // 400 is past the 21-entry level table, so GetEntry gives 0.
    c.MaxBitrate = 400;
    Start();
    EXPECT_EQ("v0.StartCapture(0,3,1,25,22,444,11,333,0,640,480)", Entries("v0.")[0]);
}

TEST_F(DeviceControlTest, NetworkLossSettingMapsToTheEngineCall)
{
    // Loss settings 1 to 3 pass 3, 6 and 12 as the last argument; 0 turns loss handling off, and
    // any value from 4 up makes no call.
    const struct
    {
        int status;
        const char* call; // NULL: no call
    } cases[] = {
        {0, "v0.SetNetStatus(0,0,0)"}, {1, "v0.SetNetStatus(1,12,3)"}, {2, "v0.SetNetStatus(1,12,6)"},
        {3, "v0.SetNetStatus(1,12,12)"}, {4, NULL}, {255, NULL},
    };
    m_lists.m_videoDevices = {"Cam A"};
    for (const auto& c : cases)
    {
        m_journal.clear();
        m_control.OwnParam().Video[0].NetStatus = uint8_t(c.status);
        Start();
        const auto calls = Entries("v0.SetNetStatus");
        if (c.call)
            EXPECT_EQ(std::vector<std::string>{c.call}, calls) << c.status;
        else
            EXPECT_TRUE(calls.empty()) << c.status;
    }
}

TEST_F(DeviceControlTest, CaptureFallsBackThroughTheSizesFromTheSmallest)
{
    m_lists.m_videoDevices = {"Cam A", "Cam B"};
    m_control.OwnParam().Video[0].Size = 5; // 800 x 600
    m_control.OwnParam().Video[0].Input = 3;
    // Width 320 is the only width at which the fake starts device 0.
    Video(0).m_workingWidths = {320};
    m_control.OwnParam().Video[1].Size = 12; // beyond the table: 352 x 288
    // No width matches, so every size fails for device 1.
    Video(1).m_workingWidths = {99};          // nothing starts
    uint8_t bMask = 0;
    Start(NULL, &bMask);

    std::vector<int> widths;
    for (const auto& s : Video(0).m_starts)
        widths.push_back(s.second);
    // The chosen size is tried first, then the sizes from the smallest upwards until one starts:
    // 800 fails, 176 fails, 320 starts.
    EXPECT_EQ((std::vector<int>{800, 176, 320}), widths);
    EXPECT_EQ(320, m_control.GetStartedSize(0).nWidth);
    EXPECT_EQ(240, m_control.GetStartedSize(0).nHeight);
    EXPECT_EQ("v0.SelectInput(3)", Entries("v0.SelectInput")[0]);

    widths.clear();
    for (const auto& s : Video(1).m_starts)
        widths.push_back(s.second);
    // Size 12 falls back to 352, then the whole size list is tried in order and none starts.
    EXPECT_EQ((std::vector<int>{352, 176, 320, 352, 640, 704, 800, 1024, 1280, 1920}), widths);
    EXPECT_EQ(1u, Entries("v1.SelectInput").size()) << "the input is selected whether or not capture started";
    EXPECT_TRUE(Entries("v1.SetNetStatus").empty());
    EXPECT_TRUE(m_control.GetInputName(1, 0).IsEmpty());
    // Only position 0 runs (mask 1), yet VideoCount counts both positions that got a media object.
    EXPECT_EQ(1, bMask);
    EXPECT_EQ(2, m_control.OwnParam().VideoCount);
}

TEST_F(DeviceControlTest, OfferedSizesAreBoundedByTheRoomWidthAndTheirNumber)
{
    m_lists.m_videoDevices = {"Cam A"};
    Video(0).m_sizes.clear();
    // 24 sizes, with width 100 + 10k and height 50 + k; entry 2 has width -1, which marks it as
    // unwritten.
    for (int k = 0; k < 24; ++k)
        Video(0).m_sizes.push_back({k == 2 ? -1 : 100 + 10 * k, 50 + k});
    Video(0).m_inputs = {"One", "", "Three"};
    // Widths above 250 are dropped.
    m_control.SetRoomMaxVideoWidth(250);
    Start();
    // Widths 100..250, less the entry the engine did not write: 15 sizes.
    int nKept = 0;
    while (nKept < CDeviceControl::MAX_SIZES && !m_control.GetSizeText(0, nKept).IsEmpty())
        ++nKept;
    // k = 0..15 gives widths 100..250, which is 16 sizes; without entry 2 that leaves 15.
    EXPECT_EQ(15, nKept);
    EXPECT_STREQ("100 X 50", m_control.GetSizeText(0, 0));
    // Slot 2 holds k = 3 (130 X 53), because the kept sizes close up over the dropped entry.
    EXPECT_STREQ("130 X 53", m_control.GetSizeText(0, 2));
    // Slot 14 holds k = 15, the last width within 250.
    EXPECT_STREQ("250 X 65", m_control.GetSizeText(0, 14));
    // An empty input name stays empty at its own index; the next name is not moved into it.
    EXPECT_TRUE(m_control.GetInputName(0, 1).IsEmpty());
    EXPECT_STREQ("Three", m_control.GetInputName(0, 2));

    m_control.SetRoomMaxVideoWidth(10000);
    Start();
    // With no width limit, the cap of MAX_SIZES ends the list at slot 15, which holds k = 16.
    EXPECT_STREQ("260 X 66", m_control.GetSizeText(0, 15)) << "at most 16 sizes";
}

TEST_F(DeviceControlTest, TheFrameLearnsTheDeviceState)
{
    // Devices 0 and 1 get positions, and position 1 fails to start.
    Ban("3");
    Video(1).m_workingWidths = {99};
    uint8_t bAudio = 0, bMask = 0;
    Start(&bAudio, &bMask);
    // The start gives the sink a single update.
    ASSERT_EQ(1u, m_sink.m_calls.size());
    const UpdateCall& u = m_sink.m_calls[0];
    EXPECT_EQ(1, u.mask);
    EXPECT_EQ(1, u.audio);
    // count is the number of positions given a media object, 2, even with only one running.
    EXPECT_EQ(2, u.count);
    EXPECT_EQ(0, u.videoIndex);
    EXPECT_EQ(2, u.audioCount) << "low byte of the format count";
    EXPECT_EQ(0, u.audioIndex);
    EXPECT_EQ(1, m_control.GetVideoMask());
    EXPECT_EQ(1, m_control.GetAudioResult());
}

// Stop order: audio capture, then the player, then each media object's video in index order, then
// the camera controller, which is dropped.
TEST_F(DeviceControlTest, StopReleasesAudioVideoAndTheCamera)
{
    Start();
    m_control.SetCameraCtrl(m_factory.Create(0, 1, NULL), 0);
    m_journal.clear();
    m_control.StopAVCapture();
    const std::vector<std::string> expected = {
        "audio.StopCapture", "audio.StopPlayer", "v0.Stop", "v1.Stop", "v2.Stop", "camera.Destroy",
    };
    EXPECT_EQ(expected, m_journal);
    EXPECT_TRUE(m_control.GetCameraCtrl() == NULL);
}

namespace
{
// Every device is set to Size 2, codec 2, level 1 and camera type 3 on port 1, and then started.
// The INI gives H264VBR presets, the key read for codec 2, for level 1 of groups 1 and 2.
class ApplyTest : public DeviceControlTest
{
protected:
    void SetUp() override
    {
        DeviceControlTest::SetUp();
        WriteWholeFile(m_clientIni, "[VideoLevel-1-1]\nH264VBR=10,20,30,40\n"
                                    "[VideoLevel-2-1]\nH264VBR=50,60,70,80\n");
        for (int i = 0; i < 3; ++i)
        {
            VideoConfig& c = m_control.OwnParam().Video[i];
            c.Size = 2;
            c.Codec = 2;
            c.LevelSelect = 1;
            c.CommPort = 1;
            c.CameraType = 3;
            c.CameBtl = 9600;
        }
        Start();
        m_journal.clear();
    }
    // Passes the own record of the device at nPos as the old settings, along with the fake engine
    // of object nPos.
    int Apply(int nPos, VideoConfig* pNew)
    {
        return m_control.ApplyVideoParam(nPos, m_control.OwnParam().Video[m_control.GetDeviceAt(nPos)], pNew,
                                         &Video(nPos));
    }
    VideoConfig Own(int nPos) { return m_control.OwnParam().Video[m_control.GetDeviceAt(nPos)]; }
};
} // namespace

TEST_F(ApplyTest, OnlyTheInputChangedSelectsItWithoutRestart)
{
    VideoConfig c = Own(1);
    c.Input = 4;
    // Returns 1 because the device still runs; only SelectInput reaches it.
    EXPECT_EQ(1, Apply(1, &c));
    EXPECT_EQ(std::vector<std::string>{"v1.SelectInput(4)"}, m_journal);
}

TEST_F(ApplyTest, CaptureSettingChangesRestartWithTheNewLevelGroupsPresets)
{
    VideoConfig c = Own(0);
    c.Size = 3; // 640 x 480: level group 2
    // The restart moves the level group to 2 and writes that group's presets 50, 60, 70 and 80
    // into the new record; StartCapture takes them in the order B, D, A, C.
    EXPECT_EQ(1, Apply(0, &c));
    EXPECT_EQ(2, m_control.Levels().GetLevelGroup());
    EXPECT_EQ(50, c.PresetA);
    EXPECT_EQ(80, c.PresetD);
    const std::vector<std::string> expected = {"v0.StartCapture(0,2,1,15,60,80,50,70,0,640,480)", "v0.SelectInput(0)"};
    EXPECT_EQ(expected, m_journal);

    const struct
    {
        const char* what;
        void (*change)(VideoConfig*);
    } changes[] = {
        {"Codec", [](VideoConfig* p) { p->Codec = 1; }},
        {"EncodeMode", [](VideoConfig* p) { p->EncodeMode = 0; }},
        {"LevelSelect", [](VideoConfig* p) { p->LevelSelect = 2; }},
        {"FrameRate", [](VideoConfig* p) { p->FrameRate = 30; }},
        {"KeyInterval", [](VideoConfig* p) { p->KeyInterval = 60; }},
        {"MaxBitrate", [](VideoConfig* p) { p->MaxBitrate = 1; }},
    };
    // Each of these fields alone is a capture change and restarts capture once.
    for (const auto& ch : changes)
    {
        m_journal.clear();
        VideoConfig n = Own(2);
        ch.change(&n);
        Apply(2, &n);
        EXPECT_EQ(1u, Entries("v2.StartCapture").size()) << ch.what;
    }
}

TEST_F(ApplyTest, AFailedRestartReportsTheDeviceGone)
{
    Video(0).m_workingWidths = {99};
    VideoConfig c = Own(0);
    c.FrameRate = 5;
    c.NetStatus = 1;
    // 0 reports the device gone; the input is still selected, but no loss setting is sent.
    EXPECT_EQ(0, Apply(0, &c));
    EXPECT_TRUE(Entries("v0.SetNetStatus").empty());
    EXPECT_EQ(1u, Entries("v0.SelectInput").size());
}

TEST_F(ApplyTest, ADeviceThatDidNotRunStaysDownWithoutACaptureChange)
{
    // With only one device, position 1 gets no device in this start.
    m_lists.m_videoDevices = {"Cam A"};
    Start();
    m_journal.clear();
    VideoConfig c = Own(0);
    c.NetStatus = 3;
    EXPECT_EQ(1, m_control.ApplyVideoParam(0, Own(0), &c, &Video(0)));
    EXPECT_EQ(0, m_control.ApplyVideoParam(1, m_control.OwnParam().Video[1], &c, &Video(1))) << "position 1 has no running device";
}

TEST_F(ApplyTest, TheRunningMaskFollowsEachRestart)
{
    // Position 0 runs until a restart fails: later applies find it down.
    Video(0).m_workingWidths = {99};
    VideoConfig c = Own(0);
    c.FrameRate = 5;
    // The failed restart clears bit 0 of the running mask.
    EXPECT_EQ(0, Apply(0, &c));
    EXPECT_EQ(0, m_control.GetVideoMask() & 1);
    m_journal.clear();
    VideoConfig n = c;
    n.NetStatus = 2;
    EXPECT_EQ(0, m_control.ApplyVideoParam(0, c, &n, &Video(0))) << "the device stopped at the failed restart";
    EXPECT_TRUE(Entries("v0.SetNetStatus").empty());

    // Position 1 did not start; a restart that works brings it up, and the next apply treats it as running.
    m_lists.m_videoDevices = {"Cam A", "Cam B"};
    Video(0).m_workingWidths.clear();
    Video(1).m_workingWidths = {99};
    Start();
    // Position 1 failed its start, so only bit 0 is set.
    ASSERT_EQ(1, m_control.GetVideoMask());
    Video(1).m_workingWidths.clear();
    VideoConfig b = Own(1);
    b.FrameRate = 20;
    EXPECT_EQ(1, Apply(1, &b));
    // A working restart sets bit 1, giving mask 3, and the next apply sends the loss setting as it
    // would to a running device.
    EXPECT_EQ(3, m_control.GetVideoMask());
    m_journal.clear();
    VideoConfig b2 = b;
    b2.NetStatus = 3;
    EXPECT_EQ(1, m_control.ApplyVideoParam(1, b, &b2, &Video(1)));
    EXPECT_EQ(std::vector<std::string>{"v1.SetNetStatus(1,12,12)"}, Entries("v1.SetNetStatus"));
}

// Positions and configured devices differ here. Saving writes VideoCount 3 and one VideoConfig-<n>
// section per configured device, numbered from 1.
TEST_F(DeviceControlTest, SavingKeepsEveryConfiguredDevicesSection)
{
    // Three cameras, the second barred: the start uses two media objects, and the third camera's settings
    // still belong to its own section.
    for (int i = 0; i < 3; ++i)
    {
        VideoConfig& c = m_control.OwnParam().Video[i];
        c.CameraType = int8_t(i + 2);
        c.CommPort = int8_t(i + 1);
        c.FrameRate = uint8_t(10 + i);
    }
    Ban("2");
    Start();
    ASSERT_EQ(2, m_control.OwnParam().VideoCount) << "the devices that got a media object";
    ASSERT_EQ(3, m_control.GetConfiguredCount());
    ASSERT_TRUE(m_control.SaveSettings());

    const char* ini = m_clientIni.c_str();
    EXPECT_EQ(3, (int)GetPrivateProfileIntA("VideoParam", "VideoCount", -1, ini));
    for (int i = 0; i < 3; ++i)
    {
        const std::string section = "VideoConfig-" + std::to_string(i + 1);
        EXPECT_EQ(i + 2, (int)GetPrivateProfileIntA(section.c_str(), "CameraType", -1, ini)) << section;
        EXPECT_EQ(i + 1, (int)GetPrivateProfileIntA(section.c_str(), "CommPort", -1, ini)) << section;
        EXPECT_EQ(10 + i, (int)GetPrivateProfileIntA(section.c_str(), "FrameRate", -1, ini)) << section;
    }

    // Read back, every camera keeps its settings.
    CDeviceControl again{&m_lists, &m_sink, &m_factory};
    again.SetClientIni(m_clientIni.c_str());
    again.LoadSettings(0, 100000);
    // Device 2 reads back CameraType 4 and FrameRate 12, the values set for the third camera.
    EXPECT_EQ(4, again.OwnParam().Video[2].CameraType);
    EXPECT_EQ(12, again.OwnParam().Video[2].FrameRate);
}

TEST_F(ApplyTest, AfterASkippedDeviceSettingsReachTheDeviceOfThatPosition)
{
    // With device 1 barred, position 1 runs device 2.
    Ban("2");
    Start();
    ASSERT_EQ(2, m_control.GetDeviceAt(1));
    m_journal.clear();
    Video(1).m_starts.clear();
    VideoConfig c = Own(1);
    c.FrameRate = 30;
    EXPECT_EQ(1, Apply(1, &c));
    ASSERT_EQ(1u, Video(1).m_starts.size());
    EXPECT_EQ(2, Video(1).m_starts[0].first) << "the third device, not the barred second one";
    // GetPositionOf maps a device back to its position; the barred device has none.
    EXPECT_EQ(1, m_control.GetPositionOf(2));
    EXPECT_EQ(-1, m_control.GetPositionOf(1));
}

TEST_F(ApplyTest, CameraSettingsRemakeOnlyTheControllerOfThatChannel)
{
    // A controller on channel 1, made directly through the factory with type 2 and address 0.
    m_control.SetCameraCtrl(m_factory.Create(2, 0, NULL), 1);
    m_journal.clear();

    // Another channel: only the record changes.
    VideoConfig other = Own(0);
    other.CommPort = 2;
    // A camera setting at position 0 changes only the record; the channel-1 controller stays.
    EXPECT_EQ(1, Apply(0, &other));
    EXPECT_TRUE(Entries("camera.").empty());

    VideoConfig c = Own(1);
    c.CommPort = 3;
    c.CommAddr = 7;
    c.CameBtl = 2400;
    EXPECT_EQ(1, Apply(1, &c));
    // The channel's controller is destroyed and remade with the new address, baud rate and port;
    // the factory gets CameraType minus one, which is 2.
    const std::vector<std::string> expected = {"camera.Destroy", "camera.Create(2,7)", "camera.SetBaudRate(2400)",
                                               "camera.OpenPort(3)"};
    EXPECT_EQ(expected, Entries("camera."));
    EXPECT_EQ(1, m_control.GetCameraChannel());

    // No camera any more: the controller goes and is not remade.
    m_journal.clear();
    VideoConfig none = c;
    none.CameraType = 0;
    EXPECT_EQ(1, m_control.ApplyVideoParam(1, c, &none, &Video(1)));
    // With CameraType 0 the controller is destroyed and not remade.
    EXPECT_EQ(std::vector<std::string>{"camera.Destroy"}, Entries("camera."));
    EXPECT_TRUE(m_control.GetCameraCtrl() == NULL);
}

namespace
{
// Adds a message-only window that routes its messages to the control through EventWndProc.
class EventTest : public DeviceControlTest
{
protected:
    HWND m_hWnd = NULL;
    void SetUp() override
    {
        DeviceControlTest::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = EventWndProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "DeviceEventTestWnd";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
        ASSERT_TRUE(m_hWnd != NULL);
        // The pointer is stored before SetEventWindow, so any message that arrives afterwards
        // finds the control.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, LONG_PTR(&m_control));
        m_control.SetEventWindow(m_hWnd);
    }
    void TearDown() override { DestroyWindow(m_hWnd); }
};

struct QueueArgs
{
    CDeviceControl* pControl;
    uint16_t wDevice, wValue;
};

// Runs QueueVideoEvent on a thread of its own, standing in for an engine thread.
DWORD WINAPI QueueFromThread(void* pv)
{
    QueueArgs* a = static_cast<QueueArgs*>(pv);
    a->pControl->QueueVideoEvent(a->wDevice, a->wValue);
    return 0;
}

void QueueOnOtherThread(CDeviceControl* pControl, uint16_t wDevice, uint16_t wValue)
{
    QueueArgs args{pControl, wDevice, wValue};
    HANDLE h = CreateThread(NULL, 0, QueueFromThread, &args, 0, NULL);
    // The wait keeps args, which lives on this frame, in scope while the thread reads it.
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
}
} // namespace

TEST_F(EventTest, AnEventFromAnEngineThreadReachesTheDeviceOnTheUIThread)
{
    // Device 9 gives position 9 & 7 = 1; value 0x1234 gives its low byte, 0x34, which is 52.
    QueueOnOtherThread(&m_control, 9, 0x1234); // index & 7 = 1, value's low byte
    // Queuing only stores the event; the fake is reached later, on the UI thread.
    EXPECT_TRUE(Video(1).m_eventThreads.empty()) << "nothing is called on the engine's thread";
    // Pumping messages lets the timer fire and deliver the event.
    ASSERT_TRUE(PumpUntil([&] { return !Video(1).m_eventThreads.empty(); }, 5000));
    EXPECT_EQ(std::vector<std::string>{"v1.OnDeviceEvent(52)"}, m_journal);
    EXPECT_EQ(GetCurrentThreadId(), Video(1).m_eventThreads[0]);
    // The timer ran once.
    PumpFor(100);
    EXPECT_EQ(1u, m_journal.size());
}

// Two events are queued before the timer fires, and only the later one (position 2, value 8)
// reaches a device.
TEST_F(EventTest, ALaterEventBeforeTheTimerReplacesTheFirst)
{
    QueueOnOtherThread(&m_control, 0, 7);
    QueueOnOtherThread(&m_control, 2, 8);
    EXPECT_TRUE(PumpUntil([&] { return !m_journal.empty(); }, 5000));
    PumpFor(100);
    EXPECT_EQ(std::vector<std::string>{"v2.OnDeviceEvent(8)"}, m_journal);
}

TEST_F(EventTest, TheDeviceEventMessageIsHandledAtOnce)
{
    // The message is sent, not queued, so the call happens before SendMessageA returns; only
    // position 2 and value 5, from the low bits of each argument, reach the device.
    SendMessageA(m_hWnd, CDeviceControl::WM_VIDEO_DEVICE_EVENT, 0xABCD0002, 0x7F05);
    EXPECT_EQ(std::vector<std::string>{"v2.OnDeviceEvent(5)"}, m_journal);
    // A position without media object is ignored.
    m_journal.clear();
    // Position 6 has no media object, so nothing is called.
    SendMessageA(m_hWnd, CDeviceControl::WM_VIDEO_DEVICE_EVENT, 6, 1);
    EXPECT_TRUE(m_journal.empty());
}
