// Reading and changing device settings between two programs: the request, the answer with the own record and
// lists, which answers are taken, and a record sent back (applied and saved, or refused).
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceApplyHost.h"
#include "DeviceControl.h"
#include "DeviceStateSink.h"
#include "FakeDeviceLists.h"
#include "FakeSonoveilMedia.h"
#include "NullConfCommand.h"
#include "RemoteDeviceParams.h"
#include "TempDir.h"

namespace
{
// One captured SendData call: the target user, the command code and a copy of the payload bytes.
struct Sent
{
    uint16_t wTarget, wCode;
    std::vector<uint8_t> data;
};

class RecordingCommand : public CNullConfCommand
{
public:
    // Records every call and always reports success with 1. A null pData stores an empty payload
    // whatever wLen says, which is how the request with code 259 is shown to carry no data.
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override
    {
        const uint8_t* p = (const uint8_t*)pData;
        m_sent.push_back(Sent{wTarget, wCode, std::vector<uint8_t>(p, p + (p ? wLen : 0))});
        return 1;
    }
    std::vector<Sent> m_sent;
};

// Accepts every device update and keeps only the TCP flag set on it, so a test can see whether an
// applied record reached the session setting.
class NoHost : public IDeviceApplyHost, public IDeviceStateSink
{
public:
    uint8_t GetSessionUseTcp() override { return m_bTcp; }
    void SetSessionUseTcp(uint8_t b) override { m_bTcp = b; }
    void OnVideoFailed(int) override {}
    void OnAllVideoFailed() override {}
    int UpdateDevice(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override { return 1; }
    uint8_t m_bTcp = 0;
};

// One program's side: its engine lists, media objects, settings file and the remote-parameter object.
struct Program
{
    // media collects the media object's calls as text, for example "0 SetUseTcp 1" after a TCP
    // record is applied.
    std::vector<std::string> journal, media;
    FakeDeviceLists lists;
    NoHost host;
    RecordingCommand command;
    std::unique_ptr<FakeSonoveilMedia> object;
    // Only slot 0 is filled; the remaining MAX_MEDIA slots stay null.
    ISonoveilMedia* array[CDeviceControl::MAX_MEDIA] = {};
    TempDir dir;
    std::string ini;
    // Members are built in declaration order, so lists and host exist before control uses them,
    // and control exists before remote.
    CDeviceControl control{&lists, &host};
    CRemoteDeviceParams remote{control, host};
    DeviceParam edited;

    // The temporary directory is named after the program, so the asker and the owner each get
    // their own settings file.
    explicit Program(const char* pszName) : dir(pszName), ini(dir.File("Quenlori.ini"))
    {
        object.reset(new FakeSonoveilMedia(&journal, 0, &media));
        array[0] = object.get();
        // Each side has exactly one camera and one microphone, named after the program, so the
        // lists in an answer show which side they came from.
        lists.m_videoDevices = {std::string(pszName) + " camera"};
        lists.m_audioCaptures = {std::string(pszName) + " microphone"};
        control.SetMediaEngines(array);
        control.SetClientIni(ini.c_str());
        control.SetRoomMaxVideoWidth(1920);
        control.SetFallbackPause(0);
        control.LoadSettings(0, 100000);
        uint8_t bAudio = 0, bMask = 0;
        control.StartAVCapture(&bAudio, &bMask);
        // The command is attached after construction; SetCommand(NULL) later in the tests turns
        // sending off again.
        remote.SetCommand(&command);
        // edited starts zeroed, so a test can tell which fields a taken answer wrote.
        memset(&edited, 0, sizeof(edited));
    }
};

// OWNER + 2 is taken as coming from OWNER in the first test, while OTHER is refused in the second.
const uint16_t ASKER = 8, OWNER = 16, OTHER = 24;
} // namespace

TEST(RemoteDeviceParamsTest, AnswerFillsTheAskingSideWithTheOwnersSettingsAndLists)
{
    Program asker("asker"), owner("owner");
    // A frame rate of 12 marks the owner's record, so it can be recognised after it reaches the
    // asker.
    owner.control.OwnParam().Video[0].FrameRate = 12;
    ASSERT_TRUE(asker.remote.Request(OWNER, 3));
    ASSERT_EQ(1u, asker.command.m_sent.size());
    EXPECT_EQ(OWNER, asker.command.m_sent[0].wTarget);
    EXPECT_EQ(259, asker.command.m_sent[0].wCode);
    EXPECT_TRUE(asker.command.m_sent[0].data.empty());

    // The owner needs no earlier state to answer: any asker gets its record and lists under code
    // 260.
    ASSERT_TRUE(owner.remote.OnGetParam(ASKER));
    ASSERT_EQ(1u, owner.command.m_sent.size());
    const Sent& answer = owner.command.m_sent[0];
    EXPECT_EQ(ASKER, answer.wTarget);
    EXPECT_EQ(260, answer.wCode);
    ASSERT_EQ(size_t(DEVICE_RESPONSE_BYTES), answer.data.size());

    // Answered from the owner's camera 2 (a media id): the user is what counts.
    ASSERT_TRUE(asker.remote.OnRespParam(OWNER + 2, answer.data.data(), uint16_t(answer.data.size()), &asker.edited));
    EXPECT_EQ(12, asker.edited.Video[0].FrameRate);
    // Channel 3 is not among the owner's one camera: the first is shown.
    EXPECT_EQ(0, asker.edited.VideoSel);
    const DeviceParamLists& lists = asker.remote.GetRemoteLists();
    EXPECT_EQ(std::vector<std::string>{"owner camera"}, lists.videoDevices);
    EXPECT_EQ(std::vector<std::string>{"owner microphone"}, lists.audioCapture);
    // The input names and the three sizes are not set by this test, so they come from the fake
    // objects behind the owner.
    EXPECT_EQ((std::vector<std::string>{"Composite", "S-Video"}), lists.inputs[0]);
    EXPECT_EQ(3u, lists.sizes[0].size());
    // Taking the answer ends the wait, so a later answer to the same request would be refused.
    EXPECT_FALSE(asker.remote.IsAwaiting());
}

// Only the answer to the request in force is taken; everything else leaves the edited record alone.
TEST(RemoteDeviceParamsTest, OnlyTheAwaitedAnswerIsTaken)
{
    Program owner("owner");
    ASSERT_TRUE(owner.remote.OnGetParam(ASKER));
    const std::vector<uint8_t> answer = owner.command.m_sent[0].data;
    // Each case gets a fresh asker inside the loop, so the request state of one case never carries
    // into the next.
    const struct
    {
        const char* name;
        bool bRequest;
        bool bOwnAfter;
        uint16_t wSender;
        size_t nLen;
        bool bTaken;
    } cases[] = {
        {"awaited", true, false, OWNER, answer.size(), true},
        {"never asked", false, false, OWNER, answer.size(), false},
        {"from another user", true, false, OTHER, answer.size(), false},
        {"after turning to the own devices", true, true, OWNER, answer.size(), false},
        {"one short", true, false, OWNER, answer.size() - 1, false},
        {"one long", true, false, OWNER, answer.size() + 1, false},
    };
    for (const auto& c : cases)
    {
        Program asker("asker");
        if (c.bRequest)
            asker.remote.Request(OWNER, 0);
        if (c.bOwnAfter)
            asker.remote.SetOwnMode();
        std::vector<uint8_t> data = answer;
        // resize cuts the last byte for "one short" and appends a single zero for "one long".
        data.resize(c.nLen, 0);
        // 99 is a marker: a taken answer overwrites it with 1, the owner's single camera, while a
        // refused one leaves it untouched.
        asker.edited.VideoCount = 99;
        EXPECT_EQ(c.bTaken, asker.remote.OnRespParam(c.wSender, data.data(), uint16_t(data.size()), &asker.edited))
            << c.name;
        EXPECT_EQ(c.bTaken ? 1 : 99, asker.edited.VideoCount) << c.name;
    }
    // A second answer to one request is not taken.
    Program asker("asker");
    asker.remote.Request(OWNER, 0);
    EXPECT_TRUE(asker.remote.OnRespParam(OWNER, answer.data(), uint16_t(answer.size()), &asker.edited));
    EXPECT_FALSE(asker.remote.OnRespParam(OWNER, answer.data(), uint16_t(answer.size()), &asker.edited));
}

// Without a command interface neither the answer nor the request can go out, so no wait starts,
// while IsRemote still reports true.
TEST(RemoteDeviceParamsTest, WithoutCommandInterfaceNothingIsSent)
{
    Program owner("owner");
    owner.remote.SetCommand(NULL);
    EXPECT_FALSE(owner.remote.OnGetParam(ASKER));
    EXPECT_FALSE(owner.remote.Request(ASKER, 0));
    EXPECT_FALSE(owner.remote.IsAwaiting());
    EXPECT_TRUE(owner.remote.IsRemote());
    EXPECT_TRUE(owner.command.m_sent.empty());
}

// A record that only turns TCP on switches the media objects' transport and rewrites the settings file.
TEST(RemoteDeviceParamsTest, SentRecordIsAppliedAndSaved)
{
    Program asker("asker"), owner("owner");
    asker.remote.Request(OWNER, 0);
    owner.remote.OnGetParam(ASKER);
    const Sent& answer = owner.command.m_sent[0];
    ASSERT_TRUE(asker.remote.OnRespParam(OWNER, answer.data.data(), uint16_t(answer.data.size()), &asker.edited));
    // Only UseTCP differs from the record the owner sent, so applying it should change the
    // transport and nothing else.
    asker.edited.UseTCP = 1;
    ASSERT_TRUE(asker.remote.SendEdited(asker.edited));
    const Sent& set = asker.command.m_sent.back();
    EXPECT_EQ(OWNER, set.wTarget);
    EXPECT_EQ(261, set.wCode);
    // The record goes back as the raw DeviceParam bytes under code 261, not in the longer answer
    // layout.
    ASSERT_EQ(sizeof(DeviceParam), set.data.size());

    // One accepted record reaches four places: the media object's transport, the host's session
    // flag, the own record and the settings file.
    EXPECT_TRUE(owner.remote.OnSetParam(set.data.data(), uint16_t(set.data.size()), &owner.edited));
    EXPECT_EQ(std::vector<std::string>{"0 SetUseTcp 1"}, owner.media);
    EXPECT_EQ(1, owner.host.m_bTcp);
    EXPECT_EQ(1, owner.control.OwnParam().UseTCP);
    EXPECT_EQ(1u, GetPrivateProfileIntA("VideoParam", "UseTCP", 0, owner.ini.c_str()));
}

TEST(RemoteDeviceParamsTest, MalformedOrOutOfRangeRecordChangesNothing)
{
    Program owner("owner");
    // Each spoiled record starts from the owner's own record with UseTCP set to 1, so any partial
    // application would show up as UseTCP 1.
    DeviceParam good = owner.control.OwnParam();
    good.UseTCP = 1;
    const struct
    {
        const char* name;
        size_t nLen;
        // A function pointer is enough here because none of the lambdas captures anything.
        void (*spoil)(DeviceParam&);
    } cases[] = {
        {"one short", sizeof(DeviceParam) - 1, [](DeviceParam&) {}},
        {"one long", sizeof(DeviceParam) + 1, [](DeviceParam&) {}},
        {"255 devices", sizeof(DeviceParam), [](DeviceParam& p) { p.VideoCount = 255; }},
        {"port 9", sizeof(DeviceParam), [](DeviceParam& p) { p.Video[0].CommPort = 9; }},
        {"camera model 40", sizeof(DeviceParam), [](DeviceParam& p) { p.Video[0].CameraType = 40; }},
    };
    for (const auto& c : cases)
    {
        DeviceParam p = good;
        c.spoil(p);
        std::vector<uint8_t> data((const uint8_t*)&p, (const uint8_t*)&p + sizeof(p));
        data.resize(c.nLen, 0);
        EXPECT_FALSE(owner.remote.OnSetParam(data.data(), uint16_t(data.size()), &owner.edited)) << c.name;
        EXPECT_TRUE(owner.media.empty()) << c.name;
        EXPECT_EQ(0, owner.control.OwnParam().UseTCP) << c.name;
        // GetPrivateProfileIntA returns the default 7 only when the key is absent, so this shows
        // that nothing was written to the file.
        EXPECT_EQ(7u, GetPrivateProfileIntA("VideoParam", "UseTCP", 7, owner.ini.c_str())) << c.name;
    }
    // Null data is refused even when the stated length is exactly right.
    EXPECT_FALSE(owner.remote.OnSetParam(NULL, sizeof(DeviceParam), &owner.edited));
}
