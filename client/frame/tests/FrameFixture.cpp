// Test helpers of the main frame: fake media objects, the scripted back end and the frame over both.
#include "FrameFixture.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <map>
#include "DlgChat.h"
#include "FakeDeviceLists.h"
#include "FakeGlasscastScreen.h"
#include "FakeSonoveilMedia.h"
#include "FakeWhiteboard.h"
#include "JournalText.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "ScreenLibrary.h"
#include "ScriptedMoothub.h"
#include "SkinConfig.h"
#include "TestFiles.h"
#include "TraceLog.h"

namespace
{
// A renderer without a window that keeps the overlay it was given.
class FakeRenderer : public ISonoveilRenderer
{
public:
    // Every call except SetOverlayText does nothing or returns 0, so the overlay text is the only
    // thing a test can read back from this renderer.
    void Reserved0() override {}
    void Reserved1() override {}
    void MoveTo(const RECT*) override {}
    void Repaint() override {}
    int SaveSnapshot(const char*) override { return 0; }
    void SetOverlayText(const char* pszText, int, int, int bShow) override
    {
        // Stores the text, a space and the show flag: text "Speaking" with bShow 1 becomes
        // "Speaking 1", and a null text with bShow 0 becomes " 0". The position and colour
        // arguments are ignored.
        m_strOverlay = std::string(pszText != nullptr ? pszText : "") + " " + std::to_string(bShow);
    }
    void SetFrameSink(ISonoveilFrameSink*, void*) override {}
    int GetVideoFormat(BITMAPINFOHEADER*) override { return 0; }
    std::string m_strOverlay;
};

// Every renderer made, alive until the engine goes, so that no window is left with a dangling one.
std::vector<std::unique_ptr<FakeRenderer>>& Renderers()
{
    // The vector owns the renderers; they are freed only when ~FakeMediaEngine clears it, not when
    // a stream stops.
    static std::vector<std::unique_ptr<FakeRenderer>> s_renderers;
    return s_renderers;
}

// A fake media object of the engine: its devices' calls go to DeviceCalls, its own to MediaCalls; a camera
// without inputs and two sizes, the second wider than the test rooms allow; renderers when the engine makes
// them.
class FrameMedia : public FakeSonoveilMedia
{
public:
    explicit FrameMedia(int nIndex) : FakeSonoveilMedia(&DeviceCalls(), nIndex, &MediaCalls())
    {
        m_video.m_inputs.clear();
        // The camera offers only 352x288 and 704x576.
        m_video.m_sizes = {{352, 288}, {704, 576}};
    }
    ISonoveilRenderer* QueryVideo(uint16_t wMediaID) override
    {
        // Finds the renderer made by RecvVideo for this media id, or returns null if none was made
        // or its stream has stopped.
        auto it = m_renderers.find(wMediaID);
        return it != m_renderers.end() ? it->second : nullptr;
    }
    int RecvVideo(uint16_t wMediaID, int nStream, HWND hParent, HWND hVideo, UINT uMsg) override
    {
        // The base call runs first, so the call is journaled whether or not a renderer is made.
        const int nResult = FakeSonoveilMedia::RecvVideo(wMediaID, nStream, hParent, hVideo, uMsg);
        // A renderer is made only when the engine has turned renderers on and the caller gave a
        // video window. A second call for the same id replaces the map entry, while the older
        // renderer stays alive in Renderers().
        if (FakeMediaEngine::s_bRenderers && hVideo != NULL)
        {
            Renderers().emplace_back(new FakeRenderer());
            m_renderers[wMediaID] = Renderers().back().get();
        }
        return nResult;
    }
    void StopRecvVideo(uint16_t wMediaID) override
    {
        FakeSonoveilMedia::StopRecvVideo(wMediaID);
        // Only the lookup entry goes; the renderer object lives on in Renderers(), so a window
        // that still holds it reads valid memory.
        m_renderers.erase(wMediaID);
    }

private:
    // Borrowed pointers into Renderers(); this map does not own them.
    std::map<uint16_t, FakeRenderer*> m_renderers;
};

// The objects made and not yet destroyed, by the number of their making.
std::map<int, FrameMedia*>& LiveMedia()
{
    static std::map<int, FrameMedia*> s_media;
    return s_media;
}

// When creation is turned off, returns null without journaling or advancing the count. Otherwise
// the first object after a new engine is journaled as "create 0 kind=<nKind>" and recorded as live
// under number 0.
ISonoveilMedia* FakeCreate(int nKind)
{
    if (!FakeMediaEngine::s_bCreates)
        return nullptr;
    MediaCalls().push_back(JournalText("create %d kind=%d", FakeMediaEngine::s_nCreated, nKind));
    FrameMedia* pMedia = new FrameMedia(FakeMediaEngine::s_nCreated);
    LiveMedia()[FakeMediaEngine::s_nCreated++] = pMedia;
    return pMedia;
}

void FakeDestroy(ISonoveilMedia* p)
{
    // Counts every call, even for a pointer that is not live.
    FakeMediaEngine::s_nDestroyed++;
    for (auto it = LiveMedia().begin(); it != LiveMedia().end(); ++it)
        if (it->second == p)
        {
            LiveMedia().erase(it);
            break;
        }
    // Deletes as FrameMedia, so the pointer must come from FakeCreate.
    delete static_cast<FrameMedia*>(p);
}

int FakeDeviceCount()
{
    return FakeMediaEngine::s_nVideoDevices;
}

// The program's paths and skin, as the program has them once it runs: the panels paint with the skin and
// the toolbar's height is its skin picture's. The whiteboard panel hosts the recording stand-in.
class FrameEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Runs once before all tests: paths first, then the skin, then the whiteboard exports;
        // TearDown undoes the last two in reverse order.
        InitAppPaths();
        LoadSkin();
        CDlgWhiteboard::SetExports(FakeWhiteboardExports());
    }
    void TearDown() override
    {
        CDlgWhiteboard::SetExports(NULL);
        FreeSkinModule();
    }
};
::testing::Environment* const g_frameEnvironment = ::testing::AddGlobalTestEnvironment(new FrameEnvironment);
} // namespace

// Conference 7 and user name "me" match the constructor's Login call; user 16 is the own member,
// and bob (24) is the one other member.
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

// Needs an exact match of the whole journal line.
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

// These defaults hold only until the first engine is built; each constructor overwrites them all.
int FakeMediaEngine::s_nVideoDevices = 1;
bool FakeMediaEngine::s_bCreates = true;
int FakeMediaEngine::s_nCreated = 0;
int FakeMediaEngine::s_nDestroyed = 0;
bool FakeMediaEngine::s_bRenderers = false;

FakeMediaEngine::FakeMediaEngine(int nVideoDevices, bool bCreates)
{
    s_nVideoDevices = nVideoDevices;
    s_bCreates = bCreates;
    // The counters and journals restart, so every test numbers its media objects from 0.
    s_nCreated = 0;
    s_nDestroyed = 0;
    s_bRenderers = false;
    MediaCalls().clear();
    DeviceCalls().clear();
    static FakeDeviceLists s_lists;
    s_lists.m_videoDevices.clear();
    // With nVideoDevices 2 the lists hold "Camera 0" and "Camera 1".
    for (int i = 0; i < nVideoDevices; i++)
        s_lists.m_videoDevices.push_back("Camera " + std::to_string(i));
    // Static, so the table the program keeps a pointer to outlives this constructor.
    static const MediaEngineApi s_api = {FakeCreate, FakeDestroy, FakeDeviceCount, &s_lists};
    SetMediaEngineApi(&s_api);
    // The screen library's objects are fakes too.
    ResetFakeScreens();
    static const ScreenLibraryApi s_screenApi = {CreateFakeScreen, DestroyFakeScreen, CreateFakeRecorder,
                                                 ReleaseFakeRecorder};
    SetScreenLibraryApi(&s_screenApi);
}

FakeMediaEngine::~FakeMediaEngine()
{
    SetMediaEngineApi(nullptr);
    SetScreenLibraryApi(nullptr);
    // Frees every renderer, including those whose streams are still set up.
    Renderers().clear();
}

FakeSonoveilVideo* FakeMediaEngine::Video(int nObject)
{
    // Returns null for a number that was never made or whose object was destroyed.
    auto it = LiveMedia().find(nObject);
    return it != LiveMedia().end() ? &it->second->m_video : nullptr;
}

std::string FakeOverlay(ISonoveilRenderer* pRenderer)
{
    // Returns an empty string for a renderer this fake did not make or has already freed.
    for (const std::unique_ptr<FakeRenderer>& p : Renderers())
        if (p.get() == pRenderer)
            return p->m_strOverlay;
    return "";
}

FrameRoom::FrameRoom(const std::string& strAppinfo, const std::string& strScript, int nVideoDevices,
                     const std::string& strConfig)
    : m_media(nVideoDevices), m_hook([this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
          // The main dialog itself runs, and a dialog the test lets run; every other modal dialog is answered
          // with OK and recorded.
          if (pRequest->nIDTemplate == VDlgMain::IDD || (m_onModal && m_onModal(pRequest)))
              return FALSE;
          if (pRequest->nStage != afxModalBefore)
              return FALSE;
          CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
          // The text recorded is the prompt's message, otherwise the request's text, otherwise
          // "dialog".
          m_prompts.push_back(pPrompt != nullptr              ? (LPCSTR)pPrompt->m_strMessage
                              : pRequest->lpszText != nullptr ? pRequest->lpszText
                                                              : "dialog");
          if (m_onPrompt)
              m_onPrompt();
          *pnResult = m_nPromptAnswer;
          // TRUE means the dialog is not shown, and the program sees m_nPromptAnswer as its
          // result.
          return TRUE;
      })
{
    ResetFakeWhiteboard();
    UseEnglishTexts();
    m_strTrace = m_dir.File("trace.log");
    // The trace opens before anything else, so the files and the login below are logged.
    g_TraceLog.Open(m_strTrace.c_str(), false);
    WriteWholeFile(m_dir.File("Com.ini"), strConfig);
    g_strConfigIni = m_dir.File("Com.ini").c_str();
    // strAppinfo is written under an [appinfo] header the caller does not supply.
    WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n" + strAppinfo);
    if (!ScriptedMoothub::Available())
        return;
    m_pFrame = ScriptedMoothub::Make<CTestFrame>(m_dir.File("Quenlori.ini").c_str());
    m_pFrame->m_dwMediaStartWaitMs = 0;
    if (m_pFrame->GetConference() == nullptr)
        return;
    m_pScript = ScriptedMoothub::ScriptOf(m_pFrame->GetConference());
    // RunScript gives 0 on success or the failing line; -1 stands for a missing script. A null
    // m_pScript then makes Open return false.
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
    // Creates the main dialog without a modal loop; on failure the trace is printed to help find
    // the cause.
    BOOL bCreated = m_pFrame->CDialog::Create(VDlgMain::IDD, NULL);
    if (!bCreated)
        fprintf(stderr, "%s\n", TraceText().c_str());
    return bCreated != FALSE;
}

void FrameRoom::Events(const std::string& strScript)
{
    if (m_pScript != nullptr)
        m_pScript->RunScript(strScript.c_str());
    // The timer step runs even when no script is set.
    m_pFrame->DoOnTime();
}

bool FrameRoom::StartedUp()
{
    // Waits, with PumpUntil's default limit, until the frame's start-up has run at least once.
    return m_pFrame && PumpUntil([&] { return m_pFrame->m_nInitEx > 0; });
}

std::vector<std::string> FrameRoom::Commands(const std::string& strPrefix) const
{
    return ScriptedMoothub::Commands(m_pScript, strPrefix);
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

std::vector<std::string> FrameRoom::Tips() const
{
    std::vector<std::string> tips;
    const std::string strTrace = TraceText();
    const std::string strMark = "Tip: ";
    // For a trace of "a\r\nTip: Use mic\r\n" this yields "Use mic"; a "Tip: " in the middle of a
    // line is skipped.
    for (size_t nAt = 0; (nAt = strTrace.find(strMark, nAt)) != std::string::npos;)
    {
        const size_t nStart = nAt + strMark.size();
        const size_t nEnd = strTrace.find("\r\n", nStart);
        const bool bLineStart = nAt == 0 || strTrace[nAt - 1] == '\n';
        if (bLineStart)
            tips.push_back(strTrace.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        // The search continues from the end of the line; a last line without CRLF ends the loop.
        nAt = nEnd == std::string::npos ? strTrace.size() : nEnd;
    }
    return tips;
}
