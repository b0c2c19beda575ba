// The device start against the Sonoveil stand-in itself: its device lists by ordinal, its media objects,
// the sizes its cameras take.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "DeviceControl.h"
#include "DeviceStateSink.h"
#include "Sonoveil.h"
#include "SonoveilDeviceLists.h"
#include "SonoveilStandIn.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// Keeps each call as a vector of ints, so a whole call compares against one initializer list.
class RecordingSink : public IDeviceStateSink
{
public:
    int UpdateDevice(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) override
    {
        m_calls.push_back({a, b, c, d, e, f});
        return 1;
    }
    std::vector<std::vector<int>> m_calls;
};

class StandInDeviceTest : public ::testing::Test
{
protected:
    TempDir m_dir{"standin"};
    std::string m_engineIni = m_dir.File("Sonoveil.ini");
    std::string m_clientIni = m_dir.File("Quenlori.ini");
    std::string m_configIni = m_dir.File("Config.ini");
    SonoveilStandIn m_engine;
    HMODULE m_hDll = NULL;
    // Sized to the control's maximum and zeroed; SetUp fills only the first three slots.
    ISonoveilMedia* m_media[CDeviceControl::MAX_MEDIA] = {};

    void SetUp() override
    {
        // The engine lists two capture devices, three formats with IDs 1, 2 and 6, one player, one
        // codec and three cameras.
        ASSERT_TRUE(m_engine.Load(m_engineIni, "[Devices]\r\nAudioCapture=Mic A;Mic B\r\n"
                                               "AudioFormats=1:PCM 8 kHz;2:PCM 16 kHz;6:Wide\r\n"
                                               "AudioPlayers=Speaker\r\nVideoCodecs=Codec\r\n"
                                               "VideoDevices=Cam A;Cam B;Cam C\r\n"));
        m_hDll = m_engine.Module();
        for (int i = 0; i < 3; ++i)
            m_media[i] = m_engine.Create(i == 0 ? 0 : 1);
    }
    // The pointers are cleared after the engine destroys its objects, so none of them outlives the
    // test.
    void TearDown() override
    {
        m_engine.DestroyAll();
        for (ISonoveilMedia*& p : m_media)
            p = NULL;
    }
};
} // namespace

TEST_F(StandInDeviceTest, ListsComeFromTheEnginesExports)
{
    // Indices are zero-based: camera 2 is "Cam C" and format 2 carries ID 6. Index 3 lies past the
    // cameras and answers with a value of 0 or below.
    CSonoveilDeviceLists lists(m_hDll);
    EXPECT_EQ(2, lists.GetAudioCaptureCount());
    EXPECT_EQ(3, lists.GetAudioFormatCount());
    EXPECT_EQ(1, lists.GetAudioPlayerCount());
    EXPECT_EQ(1, lists.GetVideoCodecCount());
    ASSERT_EQ(3, lists.GetVideoDeviceCount());
    char sz[260];
    EXPECT_GT(lists.GetVideoDeviceName(2, sz, sizeof(sz)), 0);
    EXPECT_STREQ("Cam C", sz);
    int nID = 0;
    EXPECT_NE(0, lists.GetAudioFormat(2, &nID, sz, sizeof(sz)));
    EXPECT_EQ(6, nID);
    EXPECT_STREQ("Wide", sz);
    EXPECT_LE(lists.GetVideoDeviceName(3, sz, sizeof(sz)), 0);

    // Without a module every list is empty and name lookups return 0.
    CSonoveilDeviceLists none(NULL);
    EXPECT_EQ(0, none.GetVideoDeviceCount());
    EXPECT_EQ(0, none.GetVideoDeviceName(0, sz, sizeof(sz)));
}

TEST_F(StandInDeviceTest, StartAndStopTheStandInsDevices)
{
    CSonoveilDeviceLists lists(m_hDll);
    RecordingSink sink;
    CDeviceControl control(&lists, &sink);
    control.SetMediaEngines(m_media);
    control.SetClientIni(m_clientIni.c_str());
    control.SetConfigIni(m_configIni.c_str());
    control.SetRoomMaxVideoWidth(640);
    control.SetFallbackPause(0);
    // The loaded count is raised to the engine's three cameras.
    control.LoadSettings(0, 1000);
    ASSERT_EQ(3, control.OwnParam().VideoCount);
    control.OwnParam().HighLost = 1;
    // Written after loading but before the start, so the start reads the barred camera. Cam B is
    // skipped, two devices start, and slot 1 then holds camera 2.
    WritePrivateProfileStringA("VideoPara", "banVideo", "Cam B", m_configIni.c_str());

    uint8_t bAudio = 0, bMask = 0;
    control.StartAVCapture(&bAudio, &bMask);
    EXPECT_EQ(1, bAudio);
    // Mask 3 has bits 0 and 1 set, one for each of the two started devices.
    EXPECT_EQ(3, bMask);
    EXPECT_EQ(2, control.OwnParam().VideoCount);
    EXPECT_EQ(2, control.GetDeviceAt(1));
    // The default size (320 x 240) is not one the stand-in's cameras take: the smallest is.
    EXPECT_EQ(176, control.GetStartedSize(0).nWidth);
    EXPECT_STREQ("Camera", control.GetInputName(1, 0));
    // The room allows 640 pixels, so row 2 (640 × 480) is offered and row 3 (704 × 576) is not.
    EXPECT_STREQ("640 X 480", control.GetSizeText(0, 2));
    EXPECT_TRUE(control.GetSizeText(0, 3).IsEmpty()) << "704 X 576 is wider than the room allows";
    ASSERT_EQ(1u, sink.m_calls.size());
    // The start makes exactly one sink call; it begins with mask 3, audio 1 and count 2.
    EXPECT_EQ((std::vector<int>{3, 1, 2, 0, 3, 0}), sink.m_calls[0]);

    int32_t nValue = 0;
    m_media[0]->GetAudio()->GetParam(CDeviceControl::AUDIO_PARAM_LOSS, &nValue);
    EXPECT_EQ(3, nValue) << "loss protection at the FEC level";
    m_media[0]->GetAudio()->GetParam(CDeviceControl::AUDIO_PARAM_FORMAT, &nValue);
    EXPECT_EQ(6, nValue);

    control.StopAVCapture();
}

TEST_F(StandInDeviceTest, CamerasThatStartNothingLeaveTheMaskEmpty)
{
    // Written before the lists are built, so these cameras take only 352 × 288 and 1280 × 720.
    WritePrivateProfileStringA("Devices", "VideoSizes", "352x288;1280x720", m_engineIni.c_str());
    CSonoveilDeviceLists lists(m_hDll);
    RecordingSink sink;
    CDeviceControl control(&lists, &sink);
    control.SetMediaEngines(m_media);
    control.SetClientIni(m_clientIni.c_str());
    control.SetRoomMaxVideoWidth(1920);
    control.SetFallbackPause(0);
    control.LoadSettings(0, 1000);

    uint8_t bAudio = 0, bMask = 0;
    control.StartAVCapture(&bAudio, &bMask);
    // No camera is barred and every size is within 1920, so all three start: mask 7.
    EXPECT_EQ(7, bMask);
    EXPECT_EQ(352, control.GetStartedSize(2).nWidth) << "the first size the camera takes";
    EXPECT_STREQ("1280 X 720", control.GetSizeText(2, 1));
    control.StopAVCapture();

    // Every camera start now fails. The mask is 0 while audio still starts, the count stays 3, and
    // a second sink call reports mask 0.
    WritePrivateProfileStringA("Fail", "VideoStartCapture", "1", m_engineIni.c_str());
    control.StartAVCapture(&bAudio, &bMask);
    EXPECT_EQ(0, bMask);
    EXPECT_EQ(1, bAudio);
    EXPECT_EQ(3, control.OwnParam().VideoCount) << "every device got its media object";
    ASSERT_EQ(2u, sink.m_calls.size());
    EXPECT_EQ((std::vector<int>{0, 1, 3, 0, 3, 0}), sink.m_calls[1]);
    control.StopAVCapture();
}
