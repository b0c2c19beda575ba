// Test helpers of the main frame: a recording media engine with its device lists, the scripted conference
// back end, and a main frame built on both.
#pragma once

#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>
#include "EnglishTexts.h"
#include "FakeSonoveilVideo.h"
#include "MediaEngine.h"
#include "Moothub.h"
#include "ScopedModalHook.h"
#include "TempDir.h"
#include "VMainFrame.h"

// Every call of the fake media objects, in order, as "<object> <call> <args>" (object 0 is the first made).
std::vector<std::string>& MediaCalls();
bool HasMediaCall(const std::string& strCall);
int CountMediaCalls(const std::string& strPrefix);
// The calls of the fake objects' audio and video parts (the own devices), as FakeSonoveilAudio and
// FakeSonoveilVideo write them ("audio.StartCapture(0)", "v1.Stop", ...).
std::vector<std::string>& DeviceCalls();

// A media engine whose objects record their calls (and a screen library of FakeGlasscastScreen objects); the number of video devices it reports, whether it
// makes objects at all, and the objects made so far.
class FakeMediaEngine
{
public:
    FakeMediaEngine(int nVideoDevices, bool bCreates = true);
    ~FakeMediaEngine();
    static int s_nVideoDevices;
    static bool s_bCreates;
    static int s_nCreated;
    static int s_nDestroyed;
    // Whether RecvVideo makes a renderer (a new one each time, as the engine does) that QueryVideo hands out;
    // off unless a test turns it on.
    static bool s_bRenderers;
    // The camera part of object n (the n-th made from 0, as the calls name it), or null once destroyed.
    static FakeSonoveilVideo* Video(int nObject);
};

// The overlay a renderer of the fake objects carries, as "<text> <show>" ("" before any, or for another
// renderer).
std::string FakeOverlay(ISonoveilRenderer* pRenderer);

// The main frame as the tests see it: where its notifications ran.
class CTestFrame : public VMainFrame
{
public:
    explicit CTestFrame(LPCSTR pszClientIni) : VMainFrame(pszClientIni) {}
    LRESULT OnConfNotify(WPARAM wCode, LPARAM lValue) override
    {
        m_notifyThreads.push_back(GetCurrentThreadId());
        return VMainFrame::OnConfNotify(wCode, lValue);
    }
    std::vector<DWORD> m_notifyThreads;
    using VMainFrame::Release;
    // Counted timer work, and whether the own user may operate (-1: the frame decides).
    void DoOnTime() override
    {
        m_nDoOnTime++;
        VMainFrame::DoOnTime();
    }
    void OnVoteTimeout() override { m_nVoteTimeouts++; }
    // The start-up timer's work (screen, media, whiteboard and media page logins), counted once done.
    void InitEx() override
    {
        VMainFrame::InitEx();
        m_nInitEx++;
    }
    BOOL IsOperator() override { return m_nOperator >= 0 ? m_nOperator : VMainFrame::IsOperator(); }
    // Menu commands (no control) that reached the main frame, each with whether it was handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const BOOL bHandled = VMainFrame::OnCommand(wParam, lParam);
        if (lParam == 0)
            m_menuCommands.push_back(std::make_pair((UINT)LOWORD(wParam), bHandled));
        return bHandled;
    }
    std::vector<std::pair<UINT, BOOL>> m_menuCommands;
    // With m_bJournalSession, speech awards and data messages go to the media journal in their order among
    // the media calls, each with the private group the user's record holds at that moment
    // ("session AwardSpeek <user> <state> group=<g>", "session SendData <target> <code> group=<g>").
    int AwardSpeek(uint16_t wUserID, uint8_t bStatus) override
    {
        if (m_bJournalSession)
            MediaCalls().push_back("session AwardSpeek " + std::to_string(wUserID) + " " + std::to_string(bStatus) +
                                   JournalGroup(wUserID));
        return VMainFrame::AwardSpeek(wUserID, bStatus);
    }
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override
    {
        if (m_bJournalSession)
            MediaCalls().push_back("session SendData " + std::to_string(wTarget) + " " + std::to_string(wCode) +
                                   JournalGroup(wTarget));
        return VMainFrame::SendData(wTarget, wCode, pData, wLen);
    }
    bool m_bJournalSession = false;
    int m_nDoOnTime = 0;
    int m_nVoteTimeouts = 0;
    int m_nInitEx = 0;
    int m_nOperator = -1;

private:
    std::string JournalGroup(uint16_t wUserID)
    {
        const PrivateSpeakBlock* pBlock = GetUserPrivateSpeak(wUserID);
        return pBlock != nullptr ? " group=" + std::to_string(pBlock->dwGroupID) : "";
    }
};

// A scripted room, logged in, and a main frame on it (its window made by Open).
class FrameRoom
{
public:
    // appinfo: lines of the client INI's [appinfo] section; script: the room (login record, members, ...);
    // config: the configuration INI's text (read at the login too).
    FrameRoom(const std::string& strAppinfo, const std::string& strScript, int nVideoDevices = 1,
              const std::string& strConfig = "[appinfo]\r\n");
    ~FrameRoom();

    // Creates the main window (modeless); prompts and message boxes are answered with OK and their texts
    // recorded.
    bool Open();
    // Runs more script lines (events) and pumps them through DoOnTime.
    void Events(const std::string& strScript);
    // Pumps until the start-up timer's work is done (Open's window starts it 200 ms later): the capture it
    // starts reports the own devices (UpdateDevice), so a test that compares commands or media calls over a
    // pump waits for it first rather than racing it.
    bool StartedUp();
    // The commands recorded so far; with a prefix (a command's name, "SendData target=24") only those.
    std::vector<std::string> Commands(const std::string& strPrefix = "") const;
    bool HasCommand(const std::string& strPrefix) const;
    // The texts the chat panel's system line got, and whether one equals the text.
    std::vector<std::string> StatusLines() const;
    bool HasStatus(const std::string& strText) const;
    const std::vector<std::string>& Prompts() const { return m_prompts; }
    std::string TraceText() const;
    // The tips shown so far, in order, as the trace log names them.
    std::vector<std::string> Tips() const;

    TempDir m_dir{"frame"};
    FakeMediaEngine m_media;
    std::unique_ptr<CTestFrame> m_pFrame;
    IConfScript* m_pScript = nullptr;
    std::vector<std::string> m_prompts;
    std::function<void()> m_onPrompt;
    // Asked first at every modal request (but the main dialog's): TRUE lets the dialog run; the test drives
    // it at its afxModalShown request.
    std::function<bool(const AFX_MODAL_REQUEST*)> m_onModal;
    // The answer every prompt gets.
    INT_PTR m_nPromptAnswer = IDOK;
    ScopedModalHook m_hook;
    std::string m_strTrace;
};

// A room with the own user 16 ("me") and bob (24); chair-controlled mode 0.
extern const char* const kRoomScript;
