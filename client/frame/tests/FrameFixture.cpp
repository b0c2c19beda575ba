// Test helpers of the main frame: fake media objects, the scripted back end and the frame over both.
#include "FrameFixture.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <map>
#include "DlgChat.h"
#include "MediaDeviceLists.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "ScriptedMoothub.h"
#include "SkinConfig.h"
#include "TestFiles.h"
#include "TraceLog.h"

namespace
{
std::string Format(const char* pszFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    return sz;
}

class FakeAudio : public ISonoveilAudio
{
public:
    uint8_t StartCapture(uint8_t bDevice) override
    {
        DeviceCalls().push_back(Format("0 audio StartCapture %u", bDevice));
        return 1;
    }
    void StopCapture() override { DeviceCalls().push_back("0 audio StopCapture"); }
    int StartPlayer(int nDevice) override
    {
        DeviceCalls().push_back(Format("0 audio StartPlayer %d", nDevice));
        return 1;
    }
    void StopPlayer() override { DeviceCalls().push_back("0 audio StopPlayer"); }
    int GetParam(int, int32_t*) override { return 0; }
    int SetParam(int, int32_t*) override { return 0; }
};

// Capture of a fake camera: starts at any size; its calls go to DeviceCalls with the object's number.
class FakeVideo : public ISonoveilVideo
{
public:
    explicit FakeVideo(int nIndex) : m_nIndex(nIndex) {}
    int StartCapture(int nDevice, int, int, int, int, int, int, int, int, int nWidth, int nHeight) override
    {
        DeviceCalls().push_back(Format("%d StartCapture %d %dx%d", m_nIndex, nDevice, nWidth, nHeight));
        return 1;
    }
    void OnDeviceEvent(uint8_t bValue) override
    {
        DeviceCalls().push_back(
            Format("%d OnDeviceEvent %u thread=%lu", m_nIndex, bValue, GetCurrentThreadId()));
    }
    void ShowProperties(HWND) override {}
    int GetInputCount() override { return 0; }
    int GetInputName(int, char*, int) override { return 0; }
    void SelectInput(uint8_t) override {}
    // Two sizes, the second wider than the test rooms allow.
    int GetSizeCount() override { return 2; }
    int GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight) override
    {
        if (nIndex < 0 || nIndex > 1)
            return -1;
        *pnWidth = nIndex == 0 ? 352 : 704;
        *pnHeight = nIndex == 0 ? 288 : 576;
        return 0;
    }
    void SetNetStatus(int, int, int) override {}
    void Stop() override { DeviceCalls().push_back(Format("%d Stop", m_nIndex)); }

private:
    int m_nIndex;
};

// The engine's lists: one microphone, two formats, one player, one codec and the configured cameras.
class FakeDeviceLists : public IMediaDeviceLists
{
public:
    int GetAudioCaptureCount() override { return 1; }
    int GetAudioCaptureName(int nIndex, char* psz, int nSize) override
    {
        return Name("Microphone", nIndex, 1, psz, nSize);
    }
    int GetAudioFormatCount() override { return 2; }
    int GetAudioFormat(int nIndex, int* pnID, char* psz, int nSize) override
    {
        *pnID = nIndex == 0 ? 1 : 6;
        return Name("Format", nIndex, 2, psz, nSize);
    }
    int GetAudioPlayerCount() override { return 1; }
    int GetAudioPlayerName(int nIndex, char* psz, int nSize) override
    {
        return Name("Speaker", nIndex, 1, psz, nSize);
    }
    int GetVideoCodecCount() override { return 1; }
    int GetVideoCodecName(int nIndex, char* psz, int nSize) override
    {
        return Name("Codec", nIndex, 1, psz, nSize);
    }
    int GetVideoDeviceCount() override { return FakeMediaEngine::s_nVideoDevices; }
    int GetVideoDeviceName(int nIndex, char* psz, int nSize) override
    {
        return Name("Camera", nIndex, FakeMediaEngine::s_nVideoDevices, psz, nSize);
    }

private:
    static int Name(const char* pszBase, int nIndex, int nCount, char* psz, int nSize)
    {
        if (nIndex < 0 || nIndex >= nCount)
            return 0;
        return snprintf(psz, nSize, "%s %d", pszBase, nIndex);
    }
};

// A renderer without a window that keeps the overlay it was given.
class FakeRenderer : public ISonoveilRenderer
{
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void MoveTo(const RECT*) override {}
    void Repaint() override {}
    int SaveSnapshot(const char*) override { return 0; }
    void SetOverlayText(const char* pszText, int, int, int bShow) override
    {
        m_strOverlay = std::string(pszText != nullptr ? pszText : "") + " " + std::to_string(bShow);
    }
    void SetFrameSink(ISonoveilFrameSink*, void*) override {}
    int GetVideoFormat(BITMAPINFOHEADER*) override { return 0; }
    std::string m_strOverlay;
};

// Every renderer made, alive until the engine goes, so that no window is left with a dangling one.
std::vector<std::unique_ptr<FakeRenderer>>& Renderers()
{
    static std::vector<std::unique_ptr<FakeRenderer>> s_renderers;
    return s_renderers;
}

class FakeMedia : public ISonoveilMedia
{
public:
    explicit FakeMedia(int nIndex) : m_nIndex(nIndex), m_video(nIndex) {}
    virtual ~FakeMedia() {}
    void Log(const std::string& s) { MediaCalls().push_back(std::to_string(m_nIndex) + " " + s); }
    void SetEventSink(IMediaEvent*) override { Log("SetEventSink"); }
    ISonoveilAudio* GetAudioEngine() override { return &m_audio; }
    ISonoveilVideo* GetVideoEngine() override { return &m_video; }
    void Reserved3() override {}
    void Reserved4() override {}
    int ConnectAVServer(uint16_t wMediaID, const char* pszAddress, uint16_t wPort, uint32_t) override
    {
        Log(Format("ConnectAVServer %u %s:%u", wMediaID, pszAddress, wPort));
        return 1;
    }
    ISonoveilRenderer* QueryVideo(uint16_t wMediaID) override
    {
        auto it = m_renderers.find(wMediaID);
        return it != m_renderers.end() ? it->second : nullptr;
    }
    void DisconnectAVServer() override { Log("DisconnectAVServer"); }
    void SetUseTcp(uint8_t b) override { Log(Format("SetUseTcp %u", b)); }
    void SetAudioCallback(void*, PFN_SonoveilAudioCallback) override {}
    void RecvAudio(uint16_t wUserID, int nStream) override { Log(Format("RecvAudio %u %d", wUserID, nStream)); }
    void StopRecvAudio(uint16_t wUserID) override { Log(Format("StopRecvAudio %u", wUserID)); }
    int RecvVideo(uint16_t wMediaID, int nStream, HWND, HWND hVideo, UINT uMsg) override
    {
        Log(Format("RecvVideo %u %d %s 0x%X", wMediaID, nStream, hVideo ? "window" : "nowindow", uMsg));
        if (FakeMediaEngine::s_bRenderers && hVideo != NULL)
        {
            Renderers().emplace_back(new FakeRenderer());
            m_renderers[wMediaID] = Renderers().back().get();
        }
        return 1;
    }
    void StopRecvVideo(uint16_t wMediaID) override
    {
        Log(Format("StopRecvVideo %u", wMediaID));
        m_renderers.erase(wMediaID);
    }
    void SetRecorder(int, IMediaRecordSink*) override {}
    void SendAudio(uint8_t bOn) override { Log(Format("SendAudio %u", bOn)); }

private:
    int m_nIndex;
    FakeAudio m_audio;
    FakeVideo m_video;
    std::map<uint16_t, FakeRenderer*> m_renderers;
};

ISonoveilMedia* FakeCreate(int nKind)
{
    if (!FakeMediaEngine::s_bCreates)
        return nullptr;
    MediaCalls().push_back(Format("create %d kind=%d", FakeMediaEngine::s_nCreated, nKind));
    return new FakeMedia(FakeMediaEngine::s_nCreated++);
}

void FakeDestroy(ISonoveilMedia* p)
{
    FakeMediaEngine::s_nDestroyed++;
    delete static_cast<FakeMedia*>(p);
}

int FakeDeviceCount()
{
    return FakeMediaEngine::s_nVideoDevices;
}

// The program's paths and skin, as the program has them once it runs: the panels paint with the skin and
// the toolbar's height is its skin picture's.
class FrameEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitAppPaths();
        LoadSkin();
    }
    void TearDown() override { FreeSkinModule(); }
};
::testing::Environment* const g_frameEnvironment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);
} // namespace

const char* const kRoomScript = R"(login confid 7
login name Board room
login user 16
login type 1
login mode 0
login av 127.0.0.1:9001
login avpwd 4660
login wb 127.0.0.1:9002
login screen 127.0.0.1:9003
login media 127.0.0.1:9004
login screenpwd 4662
option 10 0400
option 13 0500
option 15 0600
member 16 me type=1
member 24 bob type=1 video=5 count=4
)";

std::vector<std::string>& DeviceCalls()
{
    static std::vector<std::string> s_calls;
    return s_calls;
}

std::vector<std::string>& MediaCalls()
{
    static std::vector<std::string> s_calls;
    return s_calls;
}

bool HasMediaCall(const std::string& strCall)
{
    for (const std::string& s : MediaCalls())
        if (s == strCall)
            return true;
    return false;
}

int CountMediaCalls(const std::string& strPrefix)
{
    int n = 0;
    for (const std::string& s : MediaCalls())
        n += s.compare(0, strPrefix.size(), strPrefix) == 0;
    return n;
}

int FakeMediaEngine::s_nVideoDevices = 1;
bool FakeMediaEngine::s_bCreates = true;
int FakeMediaEngine::s_nCreated = 0;
int FakeMediaEngine::s_nDestroyed = 0;
bool FakeMediaEngine::s_bRenderers = false;

FakeMediaEngine::FakeMediaEngine(int nVideoDevices, bool bCreates)
{
    s_nVideoDevices = nVideoDevices;
    s_bCreates = bCreates;
    s_nCreated = 0;
    s_nDestroyed = 0;
    s_bRenderers = false;
    MediaCalls().clear();
    DeviceCalls().clear();
    static FakeDeviceLists s_lists;
    static const MediaEngineApi s_api = {FakeCreate, FakeDestroy, FakeDeviceCount, &s_lists};
    SetMediaEngineApi(&s_api);
}

FakeMediaEngine::~FakeMediaEngine()
{
    SetMediaEngineApi(nullptr);
    Renderers().clear();
}

std::string FakeOverlay(ISonoveilRenderer* pRenderer)
{
    for (const std::unique_ptr<FakeRenderer>& p : Renderers())
        if (p.get() == pRenderer)
            return p->m_strOverlay;
    return "";
}

FrameRoom::FrameRoom(const std::string& strAppinfo, const std::string& strScript, int nVideoDevices)
    : m_media(nVideoDevices), m_hook([this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
          // The main dialog itself runs; every other modal dialog is answered with OK and recorded.
          if (pRequest->nStage != afxModalBefore || pRequest->nIDTemplate == VDlgMain::IDD)
              return FALSE;
          CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
          m_prompts.push_back(pPrompt != nullptr ? (LPCSTR)pPrompt->m_strMessage : "dialog");
          if (m_onPrompt)
              m_onPrompt();
          *pnResult = m_nPromptAnswer;
          return TRUE;
      })
{
    UseEnglishTexts();
    m_strTrace = m_dir.File("trace.log");
    g_TraceLog.Open(m_strTrace.c_str(), false);
    WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\n");
    g_strConfigIni = m_dir.File("Com.ini").c_str();
    WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n" + strAppinfo);
    if (!ScriptedMoothub::Available())
        return;
    m_pFrame = ScriptedMoothub::Make<CTestFrame>(m_dir.File("Quenlori.ini").c_str());
    m_pFrame->m_dwMediaStartWaitMs = 0;
    if (m_pFrame->GetConference() == nullptr)
        return;
    m_pScript = ScriptedMoothub::ScriptOf(m_pFrame->GetConference());
    int nBadLine = m_pScript != nullptr ? m_pScript->RunScript(strScript.c_str()) : -1;
    if (nBadLine != 0)
    {
        ADD_FAILURE() << "script line " << nBadLine << " not understood";
        m_pScript = nullptr;
        return;
    }
    uint16_t wLeft = 0;
    int nLogin = m_pFrame->Login(7, "me", "pw", &wLeft, 0);
    if (nLogin != 0)
    {
        ADD_FAILURE() << "login result " << nLogin;
        m_pScript = nullptr;
    }
    else
        m_pScript->ClearCommands();
}

FrameRoom::~FrameRoom()
{
    if (m_pFrame && m_pFrame->GetSafeHwnd() != NULL)
        m_pFrame->DestroyWindow();
    m_pFrame.reset();
    g_TraceLog.Close();
    g_strConfigIni.Empty();
}

bool FrameRoom::Open()
{
    if (!m_pScript)
        return false;
    BOOL bCreated = m_pFrame->CDialog::Create(VDlgMain::IDD, NULL);
    if (!bCreated)
        fprintf(stderr, "%s\n", TraceText().c_str());
    return bCreated != FALSE;
}

void FrameRoom::Events(const std::string& strScript)
{
    if (m_pScript != nullptr)
        m_pScript->RunScript(strScript.c_str());
    m_pFrame->DoOnTime();
}

std::vector<std::string> FrameRoom::Commands() const
{
    return ScriptedMoothub::Commands(m_pScript);
}

bool FrameRoom::HasCommand(const std::string& strPrefix) const
{
    return ScriptedMoothub::HasCommand(m_pScript, strPrefix);
}

std::vector<std::string> FrameRoom::StatusLines() const
{
    std::vector<std::string> v;
    if (m_pFrame->m_pChat == nullptr)
        return v;
    for (const CString& s : m_pFrame->m_pChat->Calls())
        if (strncmp(s, "AddSystemMessage ", 17) == 0)
            v.push_back((LPCSTR)s + 17);
    return v;
}

bool FrameRoom::HasStatus(const std::string& strText) const
{
    for (const std::string& s : StatusLines())
        if (s == strText)
            return true;
    return false;
}

std::string FrameRoom::TraceText() const
{
    return ReadWholeFile(m_strTrace);
}
