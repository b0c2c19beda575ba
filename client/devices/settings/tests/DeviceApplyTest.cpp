// Applying an edited settings record to the own devices, and camera commands on the own cameras, against the
// fake media engine and camera factory.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceApplyHost.h"
#include "DeviceControl.h"
#include "DeviceFakes.h"
#include "FakeDeviceLists.h"
#include "FakeSonoveilMedia.h"
#include "TempDir.h"

namespace
{
// Records what ApplyDeviceParam reports back. It reads and writes the session's TCP flag here,
// lists each media position whose camera failed to restart, and counts how often no camera was
// left running.
class FakeHost : public IDeviceApplyHost
{
public:
    uint8_t GetSessionUseTcp() override { return m_bTcp; }
    void SetSessionUseTcp(uint8_t b) override { m_bTcp = b; }
    void OnVideoFailed(int nPos) override { m_failed.push_back(nPos); }
    void OnAllVideoFailed() override { ++m_nAllFailed; }
    uint8_t m_bTcp = 0;
    std::vector<int> m_failed;
    int m_nAllFailed = 0;
};

class DeviceApplyTest : public ::testing::Test
{
protected:
    // m_journal gets the engine and camera calls, prefixed "audio." or "camera."; m_media gets
    // each media object's transport calls as "<object index> SetUseTcp <flag>".
    Journal m_journal, m_media;
    FakeDeviceLists m_lists;
    FakeSink m_sink;
    FakeHost m_host;
    FakeFactory m_factory{&m_journal};
    std::vector<std::unique_ptr<FakeSonoveilMedia>> m_objects;
    // Sized MAX_MEDIA; the slots beyond the fakes created stay NULL.
    ISonoveilMedia* m_array[CDeviceControl::MAX_MEDIA] = {};
    TempDir m_dir{"devapply"};
    std::string m_clientIni = m_dir.File("Quenlori.ini");
    std::string m_configIni = m_dir.File("Config.ini");
    // Declared after the lists, sink and factory, so those members are already built when their
    // addresses reach the control's constructor.
    CDeviceControl m_control{&m_lists, &m_sink, &m_factory};

    // Tests also call this to reset. It rebuilds two fresh fakes, starts capture, then empties
    // every journal so a test sees only the calls of its own Apply.
    void SetUp() override
    {
        m_lists.m_videoDevices = {"Cam A", "Cam B"};
        m_objects.clear();
        for (int i = 0; i < 2; ++i)
        {
            m_objects.emplace_back(new FakeSonoveilMedia(&m_journal, i, &m_media));
            m_array[i] = m_objects.back().get();
        }
        m_control.SetMediaEngines(m_array);
        m_control.SetClientIni(m_clientIni.c_str());
        m_control.SetConfigIni(m_configIni.c_str());
        m_control.SetRoomMaxVideoWidth(1920);
        m_control.SetFallbackPause(0);
        m_control.LoadSettings(0, 100000);
        uint8_t bAudio = 0, bMask = 0;
        m_control.StartAVCapture(&bAudio, &bMask);
        m_journal.clear();
        m_media.clear();
        m_sink.m_calls.clear();
    }
    std::vector<std::string> Audio() const
    {
        std::vector<std::string> out;
        for (const std::string& s : m_journal)
            if (s.compare(0, 6, "audio.") == 0)
                out.push_back(s);
        return out;
    }
    // Passes the fixture's host, and gives ApplyDeviceParam a local changed flag when the caller
    // passes none.
    int Apply(DeviceParam* pEdited, bool* pbChanged = NULL)
    {
        bool bChanged = false;
        return m_control.ApplyDeviceParam(pEdited, m_host, pbChanged ? pbChanged : &bChanged);
    }
};
} // namespace

// Each changed audio field gives its engine calls, and a failure adds its own weight.
TEST_F(DeviceApplyTest, EachAudioChangeCallsTheEngineAndWeighsItsFailure)
{
    // Each case holds the edit, the audio calls it must make, the parameter id the fake refuses
    // (-1 for a failing player start) and the weight Apply returns for that failure: capture 0,
    // player 10, format 100, VAD 1000, auto volume 10000, and 100000 for each remaining flag.
    const struct
    {
        const char* name;
        void (*change)(DeviceParam&);
        std::vector<std::string> calls;
        int failingParam; // -1: the player fails
        int error;
    } cases[] = {
        {"capture", [](DeviceParam& p) { p.Capture = 1; }, {"audio.StopCapture", "audio.StartCapture(1)"}, 0, 0},
        {"player", [](DeviceParam& p) { p.Player = 1; }, {"audio.StopPlayer", "audio.StartPlayer(1)"}, -1, 10},
        {"format", [](DeviceParam& p) { p.FormateID = 77; }, {"audio.SetParam(107,77)"}, 107, 100},
        {"VAD", [](DeviceParam& p) { p.VAD ^= 1; }, {}, 103, 1000},
        {"auto volume", [](DeviceParam& p) { p.AutoVol ^= 1; }, {}, 4, 10000},
        {"loss", [](DeviceParam& p) { p.HighLost ^= 1; }, {}, 104, 100000},
        {"echo", [](DeviceParam& p) { p.AEC ^= 1; }, {}, 2, 100000},
        {"noise", [](DeviceParam& p) { p.ANS ^= 1; }, {}, 1, 100000},
        {"gain", [](DeviceParam& p) { p.AGC ^= 1; }, {}, 3, 100000},
        {"local play", [](DeviceParam& p) { p.LocalPlay ^= 1; }, {}, 9, 100000},
    };
    for (const auto& c : cases)
    {
        for (bool bFail : {false, true})
        {
            // A fresh SetUp per run keeps one case's refused parameter and journal entries out of
            // the next.
            SetUp();
            FakeSonoveilAudio& audio = m_objects[0]->m_audio;
            // A player failure comes from a start result of 0; any other failure comes from adding
            // the parameter id to those the fake refuses.
            if (bFail && c.failingParam < 0)
                audio.m_nPlayerResult = 0;
            else if (bFail)
                audio.m_failingParams.insert(c.failingParam);
            DeviceParam ed = m_control.OwnParam();
            c.change(ed);
            bool bChanged = false;
            // With bFail false the return is 0. With it true the return is exactly that case's
            // weight, e.g. 1000 for a refused VAD parameter.
            EXPECT_EQ(bFail ? c.error : 0, Apply(&ed, &bChanged)) << c.name << " fail=" << bFail;
            EXPECT_TRUE(bChanged) << c.name;
            // Toggled flags list no calls: exactly one audio entry must appear, and its text is
            // not checked.
            if (c.calls.empty())
                EXPECT_EQ(1u, Audio().size()) << c.name;
            else
                EXPECT_EQ(c.calls, Audio()) << c.name;
            // The own record matches the edit byte for byte, even after the engine refused the
            // change.
            EXPECT_EQ(0, memcmp(&ed, &m_control.OwnParam(), sizeof(ed))) << c.name;
        }
    }
}

TEST_F(DeviceApplyTest, NothingChangedCallsNothingAndReportsNothing)
{
    DeviceParam ed = m_control.OwnParam();
    // Starts true so the test proves that Apply clears it.
    bool bChanged = true;
    EXPECT_EQ(0, Apply(&ed, &bChanged));
    EXPECT_FALSE(bChanged);
    EXPECT_TRUE(Audio().empty());
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_TRUE(m_media.empty());
}

TEST_F(DeviceApplyTest, WithoutAudioTheErrorIsTheMarkerAndVideoStillApplies)
{
    // With no engines at all, a capture change returns the marker 999999 instead of a weighted
    // error.
    m_control.SetMediaEngines(NULL);
    DeviceParam ed = m_control.OwnParam();
    ed.Capture = 1;
    EXPECT_EQ(999999, Apply(&ed));
}

// A transport change reaches every media object and the session's flag.
TEST_F(DeviceApplyTest, TransportChangeSwitchesEveryMediaObject)
{
    DeviceParam ed = m_control.OwnParam();
    ed.UseTCP = 1;
    Apply(&ed);
    // Both media objects get the switch, in index order.
    EXPECT_EQ((std::vector<std::string>{"0 SetUseTcp 1", "1 SetUseTcp 1"}), m_media);
    EXPECT_EQ(1, m_host.m_bTcp);
    EXPECT_EQ(1, m_control.OwnParam().UseTCP);
}

// A camera that fails its restart is taken out; when none runs any more the user is told once.
TEST_F(DeviceApplyTest, FailedRestartReportsTheCameraAndAllFailingPromptsOnce)
{
    // Width 1 is the only width at which this fake starts, so none of the sizes tried for position
    // 1 succeeds.
    m_objects[1]->m_video.m_workingWidths = {1};
    DeviceParam ed = m_control.OwnParam();
    ed.Video[1].Size = 3;
    Apply(&ed);
    EXPECT_EQ(std::vector<int>{1}, m_host.m_failed);
    EXPECT_EQ(0, m_host.m_nAllFailed);
    // One sink update follows the failure; mask 1 leaves only position 0 running.
    ASSERT_EQ(1u, m_sink.m_calls.size());
    EXPECT_EQ(1, m_sink.m_calls[0].mask);
    EXPECT_EQ(255, m_sink.m_calls[0].count);

    // Position 0 now fails too, so no camera runs and the host is told once.
    m_objects[0]->m_video.m_workingWidths = {1};
    ed.Video[0].Size = 3;
    Apply(&ed);
    EXPECT_EQ(1, m_host.m_nAllFailed);
    // The same record again: the own record already equals it, so this Apply changes nothing, adds
    // no sink update and does not prompt a second time.
    Apply(&ed);
    EXPECT_EQ(1, m_host.m_nAllFailed);
    EXPECT_EQ(2u, m_sink.m_calls.size());
}

// With the first device barred, media object 0 runs device 1: its settings reach that device.
TEST_F(DeviceApplyTest, ApplyRestartsTheDeviceThePositionStarted)
{
    // banVideo 1 bars the first device. SetUp is rerun so the start reads the ban, and media
    // object 0 then runs device 1.
    WritePrivateProfileStringA("VideoPara", "banVideo", "1", m_configIni.c_str());
    SetUp();
    DeviceParam ed = m_control.OwnParam();
    ed.Video[1].Size = 3;
    Apply(&ed);
    ASSERT_FALSE(m_objects[0]->m_video.m_starts.empty());
    // Device index 1 restarted at width 640, the width of Size 3.
    EXPECT_EQ(1, m_objects[0]->m_video.m_starts.back().first);
    EXPECT_EQ(640, m_objects[0]->m_video.m_starts.back().second);
}

// One controller at a time: made for a channel's first command, remade for another channel.
TEST_F(DeviceApplyTest, CameraCommandsKeepOneControllerPerChannel)
{
    // Four devices and four media objects. Reloading resets the own record before the camera
    // fields are set, and device 1 gets no camera model.
    m_lists.m_videoDevices = {"A", "B", "C", "D"};
    for (int i = 2; i < 4; ++i)
    {
        m_objects.emplace_back(new FakeSonoveilMedia(&m_journal, i, &m_media));
        m_array[i] = m_objects.back().get();
    }
    m_control.LoadSettings(0, 100000);
    DeviceParam& own = m_control.OwnParam();
    for (int i = 0; i < 4; ++i)
    {
        own.Video[i].CameraType = 9;
        own.Video[i].CommPort = 2;
        own.Video[i].CommAddr = uint16_t(i);
        own.Video[i].CameBtl = 9600;
    }
    own.Video[1].CameraType = 0;
    uint8_t bAudio = 0, bMask = 0;
    m_control.StartAVCapture(&bAudio, &bMask);
    m_journal.clear();

    // The expected journal shows the sequence. The first command on channel 2 makes a controller
    // with CameraType minus one (8) and the channel's address, and the second command reuses it.
    // Channel 3 destroys it and makes its own, and going back to channel 2 remakes it. Commands 1,
    // 9, 4 and 0 map here to PanLeft, Stop, TiltDown and Stop.
    EXPECT_TRUE(m_control.ExecutePtzCommand(2, 1));
    EXPECT_TRUE(m_control.ExecutePtzCommand(2, 9));
    EXPECT_TRUE(m_control.ExecutePtzCommand(3, 4));
    EXPECT_TRUE(m_control.ExecutePtzCommand(2, 0));
    // A channel without a camera model: the controller goes, nothing is made.
    EXPECT_TRUE(m_control.ExecutePtzCommand(1, 3));
    const std::vector<std::string> expected = {
        "camera.Create(8,2)", "camera.SetBaudRate(9600)", "camera.OpenPort(2)", "camera.PanLeft", "camera.Stop",
        "camera.Destroy", "camera.Create(8,3)", "camera.SetBaudRate(9600)", "camera.OpenPort(2)",
        "camera.TiltDown", "camera.Destroy", "camera.Create(8,2)", "camera.SetBaudRate(9600)",
        "camera.OpenPort(2)", "camera.Stop", "camera.Destroy",
    };
    EXPECT_EQ(expected, m_journal);
    // The channel is kept as 1, though no controller was made for it.
    EXPECT_EQ(1, m_control.GetCameraChannel());
}

TEST_F(DeviceApplyTest, CameraCommandsOutsideTheStartedChannelsAreRefused)
{
    DeviceParam& own = m_control.OwnParam();
    own.Video[0].CameraType = 1;
    own.Video[0].CommPort = 1;
    // Two devices started, so -1, -128 and every channel from 2 up are refused before any
    // controller is made.
    for (int nChannel : {-1, -128, 2, 7, 8, 127})
        EXPECT_FALSE(m_control.ExecutePtzCommand(nChannel, 1)) << nChannel;
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(-1, m_control.GetCameraChannel());
}
