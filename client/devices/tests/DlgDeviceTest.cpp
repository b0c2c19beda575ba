// The device panel over the Sonoveil stand-in: the media start from the engine's INI, a barred camera and the
// settings that later reach the right device, device events from an engine thread, injected failures, stop.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>

#include "DlgDevice.h"
#include "HostWnd.h"
#include "JournalText.h"
#include "MessagePump.h"
#include "NullConfCommand.h"
#include "Sonoveil.h"
#include "SonoveilDeviceLists.h"
#include "SonoveilStandIn.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TraceLog.h"

namespace
{
// Calls that reached the engine through the panel, in order ("a." audio of object 0, "v<n>." video of
// object n), with the thread of each device event.
struct Journal
{
    std::vector<std::string> calls;
    std::vector<DWORD> eventThreads;
    void Add(const std::string& s) { calls.push_back(s); }
    std::vector<std::string> Starting(const std::string& strPrefix) const
    {
        std::vector<std::string> v;
        for (const std::string& s : calls)
            if (s.compare(0, strPrefix.size(), strPrefix) == 0)
                v.push_back(s);
        return v;
    }
    int Count(const std::string& strPart) const
    {
        int n = 0;
        for (const std::string& s : calls)
            n += s.find(strPart) != std::string::npos;
        return n;
    }
};

// The stand-in's audio and video parts, passed through unchanged and written into the journal.
class JournalAudio : public ISonoveilAudio
{
public:
    JournalAudio(ISonoveilAudio* pReal, Journal* pJournal) : m_pReal(pReal), m_pJournal(pJournal) {}
    uint8_t StartCapture(uint8_t bDevice) override
    {
        uint8_t b = m_pReal->StartCapture(bDevice);
        m_pJournal->Add(JournalText("a.StartCapture(%d)=%d", bDevice, b));
        return b;
    }
    void StopCapture() override
    {
        m_pJournal->Add("a.StopCapture");
        m_pReal->StopCapture();
    }
    int StartPlayer(int nDevice) override
    {
        int n = m_pReal->StartPlayer(nDevice);
        m_pJournal->Add(JournalText("a.StartPlayer(%d)=%d", nDevice, n));
        return n;
    }
    void StopPlayer() override
    {
        m_pJournal->Add("a.StopPlayer");
        m_pReal->StopPlayer();
    }
    int GetParam(int nID, int32_t* pnValue) override { return m_pReal->GetParam(nID, pnValue); }
    int SetParam(int nID, int32_t* pnValue) override
    {
        m_pJournal->Add(JournalText("a.SetParam(%d,%d)", nID, *pnValue));
        return m_pReal->SetParam(nID, pnValue);
    }

private:
    ISonoveilAudio* m_pReal;
    Journal* m_pJournal;
};

class JournalVideo : public ISonoveilVideo
{
public:
    JournalVideo(ISonoveilVideo* pReal, int nPos, Journal* pJournal)
        : m_pReal(pReal), m_nPos(nPos), m_pJournal(pJournal)
    {
    }
    int StartCapture(int nDevice, int nCodec, int nEncodeMode, int nFrameRate, int nPresetB, int nPresetD,
                     int nPresetA, int nPresetC, int nMaxBitrate, int nWidth, int nHeight) override
    {
        int n = m_pReal->StartCapture(nDevice, nCodec, nEncodeMode, nFrameRate, nPresetB, nPresetD, nPresetA,
                                      nPresetC, nMaxBitrate, nWidth, nHeight);
        m_pJournal->Add(JournalText("v%d.StartCapture(%d,%d,%d,%d,%d,%d,%d,%d,%d,%dx%d)=%d", m_nPos, nDevice, nCodec,
                            nEncodeMode, nFrameRate, nPresetB, nPresetD, nPresetA, nPresetC, nMaxBitrate,
                            nWidth, nHeight, n));
        return n;
    }
    void OnDeviceEvent(uint8_t bValue) override
    {
        m_pJournal->Add(JournalText("v%d.OnDeviceEvent(%d)", m_nPos, bValue));
        m_pJournal->eventThreads.push_back(GetCurrentThreadId());
        m_pReal->OnDeviceEvent(bValue);
    }
    void ShowProperties(HWND hParent) override
    {
        m_pJournal->Add(JournalText("v%d.ShowProperties", m_nPos));
        (void)hParent; // the stand-in's page would wait for a user
    }
    int GetInputCount() override { return m_pReal->GetInputCount(); }
    int GetInputName(int nIndex, char* pszBuffer, int nSize) override
    {
        return m_pReal->GetInputName(nIndex, pszBuffer, nSize);
    }
    void SelectInput(uint8_t bInput) override
    {
        m_pJournal->Add(JournalText("v%d.SelectInput(%d)", m_nPos, bInput));
        m_pReal->SelectInput(bInput);
    }
    int GetSizeCount() override { return m_pReal->GetSizeCount(); }
    int GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight) override
    {
        return m_pReal->GetSize(nIndex, pnWidth, pnHeight);
    }
    void SetNetStatus(int bOn, int nA, int nB) override
    {
        m_pJournal->Add(JournalText("v%d.SetNetStatus(%d,%d,%d)", m_nPos, bOn, nA, nB));
        m_pReal->SetNetStatus(bOn, nA, nB);
    }
    void Stop() override
    {
        m_pJournal->Add(JournalText("v%d.Stop", m_nPos));
        m_pReal->Stop();
    }

private:
    ISonoveilVideo* m_pReal;
    int m_nPos;
    Journal* m_pJournal;
};

// A media object of the stand-in with its audio and video parts journalled.
class JournalMedia : public ISonoveilMedia
{
public:
    JournalMedia(ISonoveilMedia* pReal, int nPos, Journal* pJournal)
        : m_pReal(pReal), m_audio(pReal->GetAudioEngine(), pJournal),
          m_video(pReal->GetVideoEngine(), nPos, pJournal)
    {
    }
    void SetEventSink(IMediaEvent* pSink) override { m_pReal->SetEventSink(pSink); }
    ISonoveilAudio* GetAudioEngine() override { return m_pReal->GetAudioEngine() ? &m_audio : nullptr; }
    ISonoveilVideo* GetVideoEngine() override { return m_pReal->GetVideoEngine() ? &m_video : nullptr; }
    void Reserved3() override {}
    void Reserved4() override {}
    int ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort,
                        uint32_t dwPassword) override
    {
        return m_pReal->ConnectAVServer(wMediaID, pszAddress, wPort, dwPassword);
    }
    ISonoveilRenderer* QueryVideo(uint16_t wMediaID) override { return m_pReal->QueryVideo(wMediaID); }
    void DisconnectAVServer() override { m_pReal->DisconnectAVServer(); }
    void SetUseTcp(uint8_t bTcp) override { m_pReal->SetUseTcp(bTcp); }
    void SetAudioCallback(void* pContext, PFN_SonoveilAudioCallback pfn) override
    {
        m_pReal->SetAudioCallback(pContext, pfn);
    }
    void RecvAudio(uint16_t wUserID, int nStream) override { m_pReal->RecvAudio(wUserID, nStream); }
    void StopRecvAudio(uint16_t wUserID) override { m_pReal->StopRecvAudio(wUserID); }
    int RecvVideo(uint16_t wMediaID, int nStream, HWND hMain, HWND hVideo, UINT uMsg) override
    {
        return m_pReal->RecvVideo(wMediaID, nStream, hMain, hVideo, uMsg);
    }
    void StopRecvVideo(uint16_t wMediaID) override { m_pReal->StopRecvVideo(wMediaID); }
    void SetRecorder(int bOn, IMediaRecordSink* pSink) override { m_pReal->SetRecorder(bOn, pSink); }
    void SendAudio(uint8_t bOn) override { m_pReal->SendAudio(bOn); }

private:
    ISonoveilMedia* m_pReal;
    JournalAudio m_audio;
    JournalVideo m_video;
};

// What the stand-in's objects report on their own threads: capture started and stopped, per object.
class CaptureEvents : public IMediaEvent
{
public:
    void OnAVCLogin(int) override {}
    void OnAVSLogin(int) override {}
    void OnVideoSendStarted(int, int) override { InterlockedIncrement(&m_lStarted); }
    void OnSetTimer(uint16_t, uint16_t) override {}
    void OnVideoSendStopped(int, int) override { InterlockedIncrement(&m_lStopped); }
    void OnAudioSendStarted(int) override {}
    void OnAudioSendStopped(int) override {}
    LONG Started() const { return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_lStarted), 0, 0); }
    LONG Stopped() const { return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_lStopped), 0, 0); }

private:
    volatile LONG m_lStarted = 0;
    volatile LONG m_lStopped = 0;
};

// The session's command interface as the panel reaches the main frame: only the device report counts.
class RecordingCommand : public CNullConfCommand
{
public:
    int UpdateDevice(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) override
    {
        reports.push_back({a, b, c, d, e, f});
        return 1;
    }
    // The data messages sent: target, code and payload.
    struct Sent
    {
        uint16_t wTarget, wCode;
        std::vector<uint8_t> data;
    };
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override
    {
        const uint8_t* p = static_cast<const uint8_t*>(pData);
        sent.push_back({wTarget, wCode, p != nullptr ? std::vector<uint8_t>(p, p + wLen) : std::vector<uint8_t>()});
        return 1;
    }
    // The own record: its user type (0 chair, 1 attendee) and presenter state (2 presenter).
    int GetOwnUserInfo(ConfUserInfo* pInfo) override
    {
        memset(pInfo, 0, sizeof(*pInfo));
        pInfo->bUserType = bOwnType;
        pInfo->bLeadState = bOwnLead;
        return 1;
    }
    std::vector<std::vector<int>> reports;
    std::vector<Sent> sent;
    uint8_t bOwnType = 0;
    uint8_t bOwnLead = 0;
};

const char kEngineIni[] =
    "[Devices]\r\nAudioCapture=Mic A;Mic B\r\nAudioFormats=1:PCM 8 kHz;2:PCM 16 kHz;6:Wide\r\n"
    "AudioPlayers=Speaker\r\nVideoCodecs=Codec\r\n"
    "VideoSizes=176x144;352x288;640x480;704x576\r\n";

// The stand-in loaded with the engine INI of the test, its media objects journalled, and the panel over
// them as the main dialog makes it (a child window here).
class DlgDeviceTest : public ::testing::Test
{
protected:
    TempDir m_dir{"dlgdevice"};
    std::string m_engineIni = m_dir.File("Sonoveil.ini");
    std::string m_clientIni = m_dir.File("Quenlori.ini");
    std::string m_configIni = m_dir.File("Com.ini");
    std::string m_trace = m_dir.File("trace.log");
    SonoveilStandIn m_engine;
    HMODULE m_hDll = NULL;
    ISonoveilMedia* m_real[CDeviceControl::MAX_MEDIA] = {};
    std::vector<std::unique_ptr<JournalMedia>> m_journalled;
    ISonoveilMedia* m_media[CDeviceControl::MAX_MEDIA] = {};
    Journal m_journal;
    CaptureEvents m_events;
    RecordingCommand m_command;
    std::unique_ptr<CHostWnd> m_pHost;
    std::unique_ptr<CDlgDevice> m_pPanel;

    // nObjects media objects (object 0 with audio) over an engine with the cameras listed.
    void Start(const char* pszCameras, int nObjects)
    {
        g_TraceLog.Open(m_trace.c_str(), false);
        ASSERT_TRUE(
            m_engine.Load(m_engineIni, std::string(kEngineIni) + "VideoDevices=" + pszCameras + "\r\n"));
        m_hDll = m_engine.Module();
        for (int i = 0; i < nObjects; ++i)
        {
            m_real[i] = m_engine.Create(i == 0 ? 0 : 1);
            ASSERT_NE(nullptr, m_real[i]);
            m_real[i]->SetEventSink(&m_events);
            m_journalled.emplace_back(new JournalMedia(m_real[i], i, &m_journal));
            m_media[i] = m_journalled.back().get();
        }
        m_pHost.reset(new CHostWnd);
        ASSERT_TRUE(m_pHost->CreateHost(480, 360));
        m_pPanel.reset(new CDlgDevice);
        ASSERT_TRUE(m_pPanel->CreateShell(m_pHost.get(), TRUE, 480, 360));
        Panel().SetConfManager(&m_command);
        Panel().SetIniPaths(m_clientIni.c_str(), m_configIni.c_str());
        Panel().Control().SetFallbackPause(0);
    }

    CDlgDevice& Panel() { return *m_pPanel; }

    // What the main frame does before the media start.
    void Prepare(CSonoveilDeviceLists* pLists, int nMaxWidth = 1920, int nMaxBitrate = 2000)
    {
        Panel().SetDeviceLists(pLists);
        Panel().SetRoomLimits(nMaxWidth, nMaxBitrate);
        Panel().LoadSettings(0);
        Panel().SetMediaEngines(m_media);
    }

    void TearDown() override
    {
        if (m_pPanel && m_pPanel->GetSafeHwnd())
            m_pPanel->DestroyWindow();
        m_pPanel.reset();
        if (m_pHost && m_pHost->GetSafeHwnd())
            m_pHost->DestroyWindow();
        m_pHost.reset();
        m_engine.DestroyAll();
        for (ISonoveilMedia*& p : m_real)
            p = NULL;
        m_journalled.clear();
        for (ISonoveilMedia*& p : m_media)
            p = NULL;
        m_journal = Journal();
        m_command.reports.clear();
        m_command.sent.clear();
        g_TraceLog.Close();
    }

    void Ini(const char* pszSection, const char* pszKey, const char* pszValue, const std::string& strFile)
    {
        WritePrivateProfileStringA(pszSection, pszKey, pszValue, strFile.c_str());
    }
};

struct QueueArgs
{
    CDlgDevice* pPanel;
    std::vector<std::pair<uint16_t, uint16_t>> events;
};

DWORD WINAPI QueueFromThread(void* pv)
{
    QueueArgs* a = static_cast<QueueArgs*>(pv);
    for (const auto& e : a->events)
        a->pPanel->QueueVideoEvent(e.first, e.second);
    return 0;
}

// Queues the events from an engine-like thread of its own and waits for it to end.
void QueueOnEngineThread(CDlgDevice* pPanel, std::vector<std::pair<uint16_t, uint16_t>> events)
{
    QueueArgs args{pPanel, std::move(events)};
    HANDLE h = CreateThread(NULL, 0, QueueFromThread, &args, 0, NULL);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
}
} // namespace

// Two cameras of Sonoveil.ini, each at the size and level of its client INI section: the record is read
// against the engine's lists and the room's limits, both cameras start on their own media objects, and the
// main frame hears the state once.
TEST_F(DlgDeviceTest, StartsTheTwoCamerasOfTheEngineAtTheirSettings)
{
    Start("Cam A;Cam B", 2);
    Ini("VideoParam", "LevelNum", "3", m_clientIni);
    Ini("VideoLevel-1-1", "LevelName", "128", m_clientIni);
    Ini("VideoLevel-1-2", "LevelName", "512", m_clientIni);
    Ini("VideoLevel-1-3", "LevelName", "1024", m_clientIni);
    Ini("VideoLevel-1-2", "MPEG4VBR", "81,60,20,30", m_clientIni);
    Ini("VideoConfig-1", "Size", "2", m_clientIni); // 352 x 288
    Ini("VideoConfig-1", "LevelSelect", "2", m_clientIni);
    Ini("VideoConfig-1", "MaxBitrate", "2", m_clientIni); // the second listed level: 512
    Ini("VideoConfig-1", "NetStatus", "2", m_clientIni);
    Ini("VideoConfig-2", "Size", "3", m_clientIni);       // 640 x 480
    Ini("VideoConfig-2", "MaxBitrate", "3", m_clientIni); // 1024 is above the room's 600: not listed
    Ini("VideoConfig-2", "Input", "4", m_clientIni);
    CSonoveilDeviceLists lists(m_hDll);
    Prepare(&lists, 640, 600);
    EXPECT_EQ(2, Panel().Control().OwnParam().VideoCount) << "raised to the engine's two cameras";
    EXPECT_EQ(std::vector<CString>({"128", "512"}), Panel().Control().Levels().GetNames());

    uint8_t bAudio = 0, bMask = 0;
    Panel().StartAVCapture(&bAudio, &bMask);
    EXPECT_EQ(1, bAudio);
    EXPECT_EQ(3, bMask);
    EXPECT_EQ((std::vector<std::string>{"v0.StartCapture(0,0,1,15,60,30,81,20,512,352x288)=1"}),
              m_journal.Starting("v0.StartCapture"));
    EXPECT_EQ((std::vector<std::string>{"v1.StartCapture(1,0,1,15,75,100,85,300,0,640x480)=1"}),
              m_journal.Starting("v1.StartCapture"));
    EXPECT_EQ((std::vector<std::string>{"v1.SelectInput(4)"}), m_journal.Starting("v1.SelectInput"));
    EXPECT_EQ((std::vector<std::string>{"v0.SetNetStatus(1,12,6)"}), m_journal.Starting("v0.SetNetStatus"));
    EXPECT_TRUE(PumpUntil([&] { return m_events.Started() == 2; }, 5000)) << "both stand-in cameras run";
    // The sizes offered for a camera stop at the room's widest video.
    EXPECT_STREQ("640 X 480", Panel().Control().GetSizeText(1, 2));
    EXPECT_TRUE(Panel().Control().GetSizeText(1, 3).IsEmpty());

    // Audio: capture, its parameters in order, then the player.
    EXPECT_EQ((std::vector<std::string>{"a.StartCapture(0)=1", "a.SetParam(107,6)", "a.SetParam(1,1)",
                                        "a.SetParam(2,1)", "a.SetParam(3,0)", "a.SetParam(104,2)",
                                        "a.SetParam(103,1)", "a.SetParam(4,1)", "a.SetParam(9,0)",
                                        "a.StartPlayer(0)=1"}),
              m_journal.Starting("a."));
    // mask, audio, cameras, 0, the engine's three formats, 0
    EXPECT_EQ((std::vector<std::vector<int>>{{3, 1, 2, 0, 3, 0}}), m_command.reports);
    EXPECT_EQ(1, Panel().CountCalls("StartAVCapture audio=1 mask=3"));
}

// A barred camera (configuration INI [VideoPara] banVideo) uses no media object: the next camera takes its
// position, and settings applied later to that position restart the camera that runs there.
TEST_F(DlgDeviceTest, ABarredCameraLeavesItsPlaceAndLaterSettingsReachTheRightCamera)
{
    struct Case
    {
        const char* pszBan;
        int devices[3]; // the camera on media objects 0 to 2 (-1: none)
        int nMask;
    };
    const Case cases[] = {
        {"2", {0, 2, -1}, 3},
        {"  CAM b ", {0, 2, -1}, 3},
        {"cam a", {1, 2, -1}, 3},
        {"10", {0, 1, 2}, 7}, // a name, and no camera has it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszBan);
        TearDown();
        Start("Cam A;Cam B;Cam C", 3);
        Ini("VideoPara", "banVideo", c.pszBan, m_configIni);
        Ini("VideoConfig-3", "Size", "2", m_clientIni);
        CSonoveilDeviceLists lists(m_hDll);
        Prepare(&lists);

        uint8_t bAudio = 0, bMask = 0;
        Panel().StartAVCapture(&bAudio, &bMask);
        EXPECT_EQ(c.nMask, bMask);
        const int nStarted = c.nMask == 7 ? 3 : 2;
        EXPECT_EQ(nStarted, Panel().Control().OwnParam().VideoCount)
            << "only cameras with a media object count";
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(c.devices[n], Panel().Control().GetDeviceAt(n)) << "object " << n;
        if (c.devices[2] < 0)
        {
            EXPECT_TRUE(m_journal.Starting("v2.").empty()) << "the third object stays unused";
        }
        ASSERT_EQ(1u, m_command.reports.size());
        EXPECT_EQ(nStarted, m_command.reports[0][2]);

        // A new size for the camera on media object 1 restarts that camera with its own settings.
        m_journal.calls.clear();
        const int nDevice = c.devices[1];
        VideoConfig oldCfg = Panel().Control().OwnParam().Video[nDevice];
        VideoConfig newCfg = oldCfg;
        newCfg.Size = 3;
        EXPECT_NE(0, Panel().Control().ApplyVideoParam(1, oldCfg, &newCfg, m_media[1]->GetVideoEngine()));
        const std::vector<std::string> restarts = m_journal.Starting("v1.StartCapture");
        ASSERT_EQ(1u, restarts.size());
        EXPECT_EQ(0u, restarts[0].find(JournalText("v1.StartCapture(%d,", nDevice))) << restarts[0];
        EXPECT_NE(std::string::npos, restarts[0].find("640x480)=1")) << restarts[0];
        Panel().StopAVCapture();
    }
}

// The engine raises device events on its own threads: the panel keeps the last one and hands it to the
// camera's video part on the UI thread through its timer; a second event before the timer replaces the
// first.  Message 2304 reaching the panel is handled at once.
TEST_F(DlgDeviceTest, DeviceEventsFromAnEngineThreadReachTheCameraOnTheUIThread)
{
    Start("Cam A;Cam B", 2);
    CSonoveilDeviceLists lists(m_hDll);
    Prepare(&lists);
    uint8_t bAudio = 0, bMask = 0;
    Panel().StartAVCapture(&bAudio, &bMask);
    m_journal.calls.clear();

    QueueOnEngineThread(m_pPanel.get(), {{9, 0x1234}}); // object 9 & 7 = 1, the value's low byte
    EXPECT_TRUE(m_journal.eventThreads.empty()) << "nothing reaches the engine on its own thread";
    ASSERT_TRUE(PumpUntil([&] { return !m_journal.eventThreads.empty(); }, 5000));
    EXPECT_EQ((std::vector<std::string>{"v1.OnDeviceEvent(52)"}), m_journal.calls);
    EXPECT_EQ(GetCurrentThreadId(), m_journal.eventThreads[0]);

    m_journal.calls.clear();
    QueueOnEngineThread(m_pPanel.get(), {{1, 7}, {0, 8}});
    EXPECT_TRUE(PumpUntil([&] { return !m_journal.calls.empty(); }, 5000));
    PumpFor(100);
    EXPECT_EQ((std::vector<std::string>{"v0.OnDeviceEvent(8)"}), m_journal.calls) << "the later event only";

    m_journal.calls.clear();
    Panel().SendMessage(CDeviceControl::WM_VIDEO_DEVICE_EVENT, 0x00050001, 0x0306);
    EXPECT_EQ((std::vector<std::string>{"v1.OnDeviceEvent(6)"}), m_journal.calls);
    Panel().StopAVCapture();
}

// Failures the stand-in injects per call reach the report to the main frame; a player that does not start is
// only logged.
TEST_F(DlgDeviceTest, InjectedEngineFailuresShowInTheReport)
{
    struct Case
    {
        const char* pszFail;
        std::vector<int> report;
        bool bPlayerError;
    };
    const Case cases[] = {
        {"", {3, 1, 2, 0, 3, 0}, false},
        {"AudioStartCapture", {3, 0, 2, 0, 3, 0}, false},
        {"AudioStartPlayer", {3, 1, 2, 0, 3, 0}, true},
        {"VideoStartCapture", {0, 1, 2, 0, 3, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszFail);
        TearDown();
        Start("Cam A;Cam B", 2);
        if (*c.pszFail)
            Ini("Fail", c.pszFail, "1", m_engineIni);
        CSonoveilDeviceLists lists(m_hDll);
        Prepare(&lists);
        uint8_t bAudio = 0xEE, bMask = 0xEE;
        Panel().StartAVCapture(&bAudio, &bMask);
        EXPECT_EQ(c.report[0], bMask);
        EXPECT_EQ(c.report[1], bAudio);
        EXPECT_EQ((std::vector<std::vector<int>>{c.report}), m_command.reports);
        if (c.report[0] == 0)
        {
            EXPECT_EQ(20, m_journal.Count(".StartCapture(") - m_journal.Count("a.StartCapture("))
                << "each camera tried at its size and then the nine sizes of the table";
        }
        Panel().StopAVCapture();
        g_TraceLog.Close();
        EXPECT_EQ(c.bPlayerError, ReadWholeFile(m_trace).find("启动出错") != std::string::npos);
    }
}

// Stop ends the audio and every started camera of the stand-in and reports each step.
TEST_F(DlgDeviceTest, StopReleasesTheAudioAndEveryCamera)
{
    Start("Cam A;Cam B;Cam C", 3);
    CSonoveilDeviceLists lists(m_hDll);
    Prepare(&lists);
    uint8_t bAudio = 0, bMask = 0;
    Panel().StartAVCapture(&bAudio, &bMask);
    ASSERT_EQ(7, bMask);
    ASSERT_TRUE(PumpUntil([&] { return m_events.Started() == 3; }, 5000));
    m_journal.calls.clear();

    Panel().StopAVCapture();
    EXPECT_EQ((std::vector<std::string>{"a.StopCapture", "a.StopPlayer", "v0.Stop", "v1.Stop", "v2.Stop"}),
              m_journal.calls);
    EXPECT_TRUE(PumpUntil([&] { return m_events.Stopped() == 3; }, 5000)) << "the stand-in's cameras stopped";
    EXPECT_EQ(1, Panel().CountCalls("StopAVCapture"));
    g_TraceLog.Close();
    const std::string strTrace = ReadWholeFile(m_trace);
    for (const char* psz : {"CDlgDevice::StopAVCapture 1,", "CDlgDevice::StopAVCapture 4 i = 2,",
                            "CDlgDevice::StopAVCapture 7,"})
        EXPECT_NE(std::string::npos, strTrace.find(psz)) << psz;
}

// Without the engine's lists (no Sonoveil) the panel starts the audio only and reports no camera.
TEST_F(DlgDeviceTest, WithoutTheEnginesListsNoCameraStarts)
{
    Start("Cam A", 1);
    Prepare(nullptr);
    EXPECT_EQ(0, Panel().Control().OwnParam().VideoCount);
    uint8_t bAudio = 0, bMask = 0xEE;
    Panel().StartAVCapture(&bAudio, &bMask);
    EXPECT_EQ(1, bAudio);
    EXPECT_EQ(0, bMask);
    EXPECT_TRUE(m_journal.Starting("v0.").empty());
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 1, 0, 0, 0, 0}}), m_command.reports);
    Panel().StopAVCapture();
}

namespace
{
// The settings page as a user meets it: the own dialog over two started cameras.
class DlgDeviceSettingsTest : public DlgDeviceTest
{
protected:
    std::unique_ptr<CSonoveilDeviceLists> m_pLists;

    void StartTwoCameras()
    {
        Start("Cam A;Cam B", 2);
        // Stored values that the lists hold, so that showing and reading back changes nothing.
        Ini("AudioConfig", "Formate", "2", m_clientIni);
        Ini("VideoConfig-1", "Size", "2", m_clientIni);
        Ini("VideoConfig-2", "Size", "2", m_clientIni);
        Ini("VideoLevel-1-1", "LevelName", "256", m_clientIni);
        m_pLists.reset(new CSonoveilDeviceLists(m_hDll));
        Prepare(m_pLists.get());
        uint8_t bAudio = 0, bMask = 0;
        Panel().StartAVCapture(&bAudio, &bMask);
        m_journal.calls.clear();
    }
    void Click(UINT nID)
    {
        Panel().SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(Panel().m_hWnd, nID));
    }
    void Check(UINT nID, bool bOn) { ::CheckDlgButton(Panel().m_hWnd, nID, bOn ? BST_CHECKED : BST_UNCHECKED); }
    // Chooses another camera as a user does: the list opens (the shown camera is read), then the choice.
    void ChooseCamera(int nIndex)
    {
        const HWND hList = ::GetDlgItem(Panel().m_hWnd, CDlgDevice::IDC_DEV_VIDEO_DEVICE);
        Panel().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDevice::IDC_DEV_VIDEO_DEVICE, CBN_DROPDOWN), (LPARAM)hList);
        Panel().m_cbDevice.SetCurSel(nIndex);
        Panel().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDevice::IDC_DEV_VIDEO_DEVICE, CBN_SELCHANGE), (LPARAM)hList);
    }
    static CString Text(CComboBox& cb)
    {
        CString str;
        if (cb.GetCurSel() >= 0)
            cb.GetLBText(cb.GetCurSel(), str);
        return str;
    }
};
} // namespace

TEST_F(DlgDeviceSettingsTest, OwnDialogShowsTheEngineListsAndTheShownCamera)
{
    StartTwoCameras();
    Panel().Control().OwnParam().Video[1].CameBtl = 14400;
    Panel().ShowForUser(1); // the own camera on channel 1
    EXPECT_TRUE(Panel().IsWindowVisible());
    EXPECT_EQ(2, Panel().m_cbCapture.GetCount());
    EXPECT_STREQ("Mic A", Text(Panel().m_cbCapture));
    EXPECT_EQ(3, Panel().m_cbFormat.GetCount());
    EXPECT_STREQ("Wide", Text(Panel().m_cbFormat));
    EXPECT_EQ(6u, Panel().m_cbFormat.GetItemData(Panel().m_cbFormat.GetCurSel()));
    EXPECT_EQ(2, Panel().m_cbDevice.GetCount());
    EXPECT_EQ(1, Panel().m_cbDevice.GetCurSel());
    EXPECT_STREQ("14400", Text(Panel().m_cbBaud));
    // The second camera's own sizes, up to the room's widest video.
    EXPECT_EQ(4, Panel().m_cbSize.GetCount());
    EXPECT_TRUE(Panel().m_cbInput.IsWindowEnabled() || Panel().m_cbInput.GetCount() == 0);
    CRect rc;
    Panel().GetWindowRect(&rc);
    EXPECT_EQ(CDlgDevice::DIALOG_CX, rc.Width());
    EXPECT_EQ(CDlgDevice::DIALOG_CY, rc.Height());
}

// A switch only changes the transport and the settings file; a new size restarts that camera alone.
TEST_F(DlgDeviceSettingsTest, ApplyRestartsOnlyOnACaptureChangeAndRewritesTheIni)
{
    StartTwoCameras();
    Panel().ShowForUser(0);
    Check(CDlgDevice::IDC_DEV_AEC, false);
    Click(CDlgDevice::IDC_DEV_APPLY);
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_TRUE(m_journal.Starting("v0.StartCapture").empty());
    EXPECT_TRUE(m_journal.Starting("v1.StartCapture").empty());
    EXPECT_EQ((std::vector<std::string>{"a.SetParam(2,0)"}), m_journal.Starting("a."));
    EXPECT_EQ(0u, GetPrivateProfileIntA("AudioConfig", "AEC", 9, m_clientIni.c_str()));
    EXPECT_FALSE(Panel().IsDirty());

    Panel().ShowForUser(0);
    Panel().m_cbSize.SetCurSel(Panel().m_cbSize.FindStringExact(-1, "640 X 480"));
    Click(CDlgDevice::IDC_DEV_APPLY);
    ASSERT_EQ(1u, m_journal.Starting("v0.StartCapture").size());
    EXPECT_NE(std::string::npos, m_journal.Starting("v0.StartCapture")[0].find("640x480"));
    EXPECT_TRUE(m_journal.Starting("v1.StartCapture").empty());
    EXPECT_EQ(3u, GetPrivateProfileIntA("VideoConfig-1", "Size", 9, m_clientIni.c_str()));
}

TEST_F(DlgDeviceSettingsTest, DefaultsThenCancelLeaveTheRecordAndTheIni)
{
    StartTwoCameras();
    Panel().Control().OwnParam().AEC = 0;
    const std::vector<unsigned char> before = ReadFileBytes(m_clientIni);
    const DeviceParam own = Panel().Control().OwnParam();
    Panel().ShowForUser(0);
    Click(CDlgDevice::IDC_DEV_DEFAULTS);
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(Panel().m_hWnd, CDlgDevice::IDC_DEV_AEC));
    Click(CDlgDevice::IDC_DEV_CANCEL);
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_EQ(0, memcmp(&own, &Panel().Control().OwnParam(), sizeof(own)));
    EXPECT_EQ(before, ReadFileBytes(m_clientIni));
    EXPECT_TRUE(m_journal.calls.empty());
}

TEST_F(DlgDeviceSettingsTest, EditsSurviveSwitchingCameras)
{
    StartTwoCameras();
    Panel().ShowForUser(0);
    Panel().m_cbNetStatus.SetCurSel(3);
    ChooseCamera(1);
    EXPECT_EQ(1, Panel().EditedParam().VideoSel);
    Panel().m_cbNetStatus.SetCurSel(1);
    ChooseCamera(0);
    EXPECT_EQ(3, Panel().m_cbNetStatus.GetCurSel());
    ChooseCamera(1);
    EXPECT_EQ(1, Panel().m_cbNetStatus.GetCurSel());
    EXPECT_EQ(3, Panel().EditedParam().Video[0].NetStatus);
}

// Opening the settings, for the own devices or for another user's, first hides the command panel.
TEST_F(DlgDeviceSettingsTest, ShowingTheSettingsHidesTheCommandPanel)
{
    StartTwoCameras();
    static HWND s_hPanel = NULL;
    s_hPanel = ::CreateWindowExA(0, "STATIC", "command panel", WS_POPUP, 0, 0, 40, 40, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(s_hPanel != NULL);
    CDlgDevice::s_pfnCommandPanel = [] { return s_hPanel; };
    const struct
    {
        const char* pszWhose;
        uint16_t wMediaID;
    } cases[] = {{"own", 1}, {"another user's", 0x48 + 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhose);
        ::ShowWindow(s_hPanel, SW_SHOWNOACTIVATE);
        Panel().ShowForUser(c.wMediaID);
        EXPECT_FALSE(::IsWindowVisible(s_hPanel));
        EXPECT_TRUE(Panel().IsWindowVisible());
    }
    CDlgDevice::s_pfnCommandPanel = [] { return (HWND)NULL; };
    ::DestroyWindow(s_hPanel);
}

// Reading another user's settings is offered to whoever may open them; changing them only to the chair, whose
// changes alone the other program takes: a presenter sees the settings with Apply disabled, and sends
// nothing even when Apply reaches the dialog.
TEST_F(DlgDeviceSettingsTest, OnlyTheChairIsOfferedToChangeAnotherUsersSettings)
{
    StartTwoCameras();
    const uint16_t wOther = 0x48;
    Panel().OnHandleGetParam(wOther);
    ASSERT_EQ(1u, m_command.sent.size());
    const std::vector<uint8_t> answer = m_command.sent[0].data;
    const struct
    {
        const char* pszWho;
        uint8_t bType, bLead;
        bool bOffered;
    } cases[] = {{"chair", 0, 0, true}, {"presenter", 1, 2, false}, {"chair and presenter", 0, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWho);
        m_command.bOwnType = c.bType;
        m_command.bOwnLead = c.bLead;
        m_command.sent.clear();
        Panel().ShowForUser(wOther);
        Panel().OnHandleRespParam(wOther, answer.data(), uint16_t(answer.size()));
        EXPECT_STREQ("Cam A", Text(Panel().m_cbDevice)) << "the settings are shown";
        EXPECT_EQ(c.bOffered, ::IsWindowEnabled(::GetDlgItem(Panel().m_hWnd, CDlgDevice::IDC_DEV_APPLY)) != FALSE);
        Click(CDlgDevice::IDC_DEV_APPLY);
        int nChanges = 0;
        for (const auto& s : m_command.sent)
            nChanges += s.wCode == 261 && s.wTarget == wOther;
        EXPECT_EQ(c.bOffered ? 1 : 0, nChanges);
    }
}

// A barred camera has no media object, so media object n may run another camera than the n-th of the engine's
// list: the settings of an own channel open on the camera that runs there, the property page is that
// camera's, and the answer to another user carries each camera's inputs and sizes under that camera, so
// that settings sent back unchanged restart nothing.
TEST_F(DlgDeviceSettingsTest, WithABarredCameraEachChannelKeepsItsCamera)
{
    Start("Cam A;Cam B;Cam C", 3);
    Ini("VideoPara", "banVideo", "1", m_configIni); // Cam A: objects 0 and 1 run Cam B and Cam C
    for (const char* pszSection : {"VideoConfig-1", "VideoConfig-2", "VideoConfig-3"})
        Ini(pszSection, "Size", "2", m_clientIni);
    Ini("VideoLevel-1-1", "LevelName", "256", m_clientIni);
    m_pLists.reset(new CSonoveilDeviceLists(m_hDll));
    Prepare(m_pLists.get());
    uint8_t bAudio = 0, bMask = 0;
    Panel().StartAVCapture(&bAudio, &bMask);
    ASSERT_EQ(3, bMask);
    m_journal.calls.clear();

    const struct
    {
        uint16_t wMediaID;
        const char* pszCamera;
    } channels[] = {{0, "Cam B"}, {1, "Cam C"}};
    for (const auto& c : channels)
    {
        Panel().ShowForUser(c.wMediaID);
        EXPECT_STREQ(c.pszCamera, Text(Panel().m_cbDevice)) << "channel " << c.wMediaID;
        EXPECT_STREQ("352 X 288", Text(Panel().m_cbSize)) << "channel " << c.wMediaID;
    }

    const struct
    {
        int nCamera;
        std::vector<std::string> pages;
    } pages[] = {{0, {}}, {1, {"v0.ShowProperties"}}, {2, {"v1.ShowProperties"}}};
    for (const auto& p : pages)
    {
        m_journal.calls.clear();
        Panel().m_cbDevice.SetCurSel(p.nCamera);
        Click(CDlgDevice::IDC_DEV_VIDEO_PROPERTIES);
        EXPECT_EQ(p.pages, m_journal.Starting("v")) << "camera " << p.nCamera;
    }

    // The same program asked as another user: its answer, shown and applied unchanged for Cam C.
    const uint16_t wOther = 0x48;
    Panel().OnHandleGetParam(wOther);
    ASSERT_EQ(1u, m_command.sent.size());
    const std::vector<uint8_t> answer = m_command.sent[0].data;
    DeviceParam record;
    DeviceParamLists lists;
    ASSERT_TRUE(ReadDeviceParamResponse(answer.data(), answer.size(), &record, &lists));
    EXPECT_TRUE(lists.sizes[0].empty()) << "the barred camera reported nothing";
    for (int nDevice : {1, 2})
    {
        ASSERT_EQ(4u, lists.sizes[nDevice].size()) << "camera " << nDevice;
        EXPECT_EQ("352 X 288", lists.sizes[nDevice][1]);
    }
    m_command.sent.clear();
    Panel().ShowForUser(wOther + 1);
    Panel().OnHandleRespParam(wOther, answer.data(), uint16_t(answer.size()));
    ChooseCamera(2);
    EXPECT_STREQ("352 X 288", Text(Panel().m_cbSize));
    Click(CDlgDevice::IDC_DEV_APPLY);
    ASSERT_FALSE(m_command.sent.empty());
    const std::vector<uint8_t> change = m_command.sent.back().data;
    ASSERT_EQ(sizeof(DeviceParam), change.size());
    m_journal.calls.clear();
    Panel().OnHandleSetParam(change.data(), uint16_t(change.size()));
    EXPECT_TRUE(m_journal.Starting("v1.StartCapture").empty()) << "Cam C restarted";
    EXPECT_EQ(2u, GetPrivateProfileIntA("VideoConfig-3", "Size", 9, m_clientIni.c_str()));
}

// With no level listed (none in the settings file, or all above the room's bitrate) the bitrate list shows
// nothing; Apply then keeps each camera's level instead of sending level 0, so nothing restarts.
TEST_F(DlgDeviceTest, AnEmptyLevelListKeepsTheLevelOnApply)
{
    const struct
    {
        const char* pszWhy;
        const char* pszLevel; // the one level of the settings file, or none
        int nRoomMaxBitrate;
    } cases[] = {{"no level in the settings", nullptr, 2000}, {"levels above the room's bitrate", "512", 256}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        TearDown();
        Start("Cam A", 1);
        Ini("VideoConfig-1", "Size", "2", m_clientIni);
        Ini("VideoConfig-1", "LevelSelect", "3", m_clientIni);
        if (c.pszLevel != nullptr)
            Ini("VideoLevel-1-1", "LevelName", c.pszLevel, m_clientIni);
        CSonoveilDeviceLists lists(m_hDll);
        Prepare(&lists, 1920, c.nRoomMaxBitrate);
        uint8_t bAudio = 0, bMask = 0;
        Panel().StartAVCapture(&bAudio, &bMask);
        m_journal.calls.clear();
        Panel().ShowForUser(0);
        EXPECT_EQ(0, Panel().m_cbLevel.GetCount());
        Panel().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDevice::IDC_DEV_APPLY, BN_CLICKED),
                            (LPARAM)::GetDlgItem(Panel().m_hWnd, CDlgDevice::IDC_DEV_APPLY));
        EXPECT_TRUE(m_journal.Starting("v0.StartCapture").empty()) << "the camera restarted";
        EXPECT_EQ(3, Panel().Control().OwnParam().Video[0].LevelSelect);
        EXPECT_EQ(3u, GetPrivateProfileIntA("VideoConfig-1", "LevelSelect", 9, m_clientIni.c_str()));
        Panel().StopAVCapture();
    }
}
