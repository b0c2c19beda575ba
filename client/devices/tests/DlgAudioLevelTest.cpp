// The audio panel over a fake audio interface: level bars, mutes set elsewhere, the command panel's queries
// and steps, and the release.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DlgAudioLevel.h"
#include "HostWnd.h"
#include "JournalText.h"
#include "Sonoveil.h"

namespace
{
// GetParam reads back whatever SetParam stored, or 0 for an ID never set. SetParam also journals
// each write as "id=value", so tests compare the exact sequence of writes. The start calls always
// report success.
class FakeAudio : public ISonoveilAudio
{
public:
    uint8_t StartCapture(uint8_t) override { return 1; }
    void StopCapture() override {}
    int StartPlayer(int) override { return 1; }
    void StopPlayer() override {}
    int GetParam(int nID, int32_t* pnValue) override
    {
        *pnValue = params.count(nID) ? params[nID] : 0;
        return 1;
    }
    int SetParam(int nID, int32_t* pnValue) override
    {
        params[nID] = *pnValue;
        sets.push_back(JournalText("%d=%d", nID, int(*pnValue)));
        return 1;
    }
    std::map<int, int32_t> params;
    std::vector<std::string> sets;
};

// The command panel: keeps what the audio panel posts back.
HWND g_hCommandPanel = NULL;
// Every WM_AUDIO_LEVEL_ATTACH that reaches the fake command panel, with the wParam and lParam the
// audio panel replied with.
std::vector<MSG> g_replies;
HWND CommandPanel()
{
    return g_hCommandPanel;
}

// Only attach replies are kept, and every other message gets default handling.
LRESULT CALLBACK CommandPanelProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == CDlgAudioLevel::WM_AUDIO_LEVEL_ATTACH)
    {
        MSG m = {hWnd, nMsg, wParam, lParam, 0, {0, 0}};
        g_replies.push_back(m);
        return 0;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void PumpPosted()
{
    MSG msg;
    // Drains the queue so that posted messages reach the panel. MFC's pre-translation runs first,
    // as in the application, and a message it consumes is not dispatched.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        if (CWnd::WalkPreTranslateTree(NULL, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class DlgAudioLevelTest : public ::testing::Test
{
protected:
    FakeAudio m_audio;
    CHostWnd m_host;
    std::unique_ptr<CDlgAudioLevel> m_pPanel;

    // The host must exist before the panel is created inside it. The engine is attached last,
    // after the poll timer is gone, so values change only when a test calls Poll.
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(220, 60));
        m_pPanel.reset(new CDlgAudioLevel(&m_host));
        ASSERT_TRUE(m_pPanel->CreateShell(&m_host, TRUE, 210, 42));
        m_pPanel->ShowWindow(SW_SHOW);
        m_pPanel->KillTimer(CDlgAudioLevel::TIMER_POLL); // the test polls itself
        m_pPanel->SetMediaEngine(&m_audio);
    }
    // The static hook is reset so that a later test never reaches a destroyed command panel
    // window. The panel goes before its host.
    void TearDown() override
    {
        CDlgAudioLevel::s_pfnCommandPanel = [] { return (HWND)NULL; };
        if (g_hCommandPanel != NULL)
            ::DestroyWindow(g_hCommandPanel);
        g_hCommandPanel = NULL;
        m_pPanel->DestroyWindow();
        m_pPanel.reset();
        m_host.DestroyWindow();
    }
    // Whether the mute button shows the sound on (its latched pictures).
    bool Checked(UINT nID)
    {
        return (nID == CDlgAudioLevel::IDC_MIC_MUTE ? m_pPanel->m_btnMic : m_pPanel->m_btnSpeaker).GetLatched() != FALSE;
    }
    // The bar as it paints: the colour of the pixel at (x, y) of its client area.
    static COLORREF BarPixel(CSkinProgressCtrl& bar, int x, int y)
    {
        // Painting into a memory bitmap through PaintTo makes the pixel independent of whether the
        // bar is visible on screen.
        CRect rc;
        bar.GetClientRect(&rc);
        CClientDC dcScreen(&bar);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dcScreen, rc.Width(), rc.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        bar.PaintTo(&dc);
        const COLORREF cr = dc.GetPixel(x, y);
        dc.SelectObject(pOld);
        return cr;
    }
};
} // namespace

TEST(DlgAudioLevelBars, LevelToBar)
{
    // Expected bar positions: 50 gives 60, 83 gives 99, and 84 or more stay at 100.
    const int cases[][2] = {{0, 0}, {50, 60}, {83, 99}, {84, 100}, {90, 100}, {100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], CDlgAudioLevel::BarFor(c[0])) << c[0];
}

TEST_F(DlgAudioLevelTest, PollShowsLevelsAndVolumes)
{
    m_audio.params[CDlgAudioLevel::PARAM_MIC_LEVEL] = 90;
    m_audio.params[CDlgAudioLevel::PARAM_SPEAKER_LEVEL] = 50;
    m_audio.params[CDlgAudioLevel::PARAM_MIC_VOLUME] = 70;
    m_audio.params[CDlgAudioLevel::PARAM_SPEAKER_VOLUME] = 30;
    CRect rcBar;
    m_pPanel->m_barMic.GetClientRect(&rcBar);
    // The asserted width of 73 makes x = 71 a pixel at the very end of the bar.
    ASSERT_EQ(73, rcBar.Width());
    // The colours of the still-empty bar, taken before Poll, serve as references.
    const COLORREF crEmptyEnd = BarPixel(m_pPanel->m_barMic, rcBar.right - 2, 2);
    const COLORREF crEmptyStart = BarPixel(m_pPanel->m_barMic, 2, 2);
    m_pPanel->Poll();
    EXPECT_EQ(100, m_pPanel->m_barMic.GetPos());
    EXPECT_EQ(60, m_pPanel->m_barSpeaker.GetPos());
    // Level 90 fills the microphone's bar to its end; the speaker's 60 stops short of it.
    EXPECT_NE(crEmptyEnd, BarPixel(m_pPanel->m_barMic, rcBar.right - 2, 2));
    EXPECT_NE(crEmptyStart, BarPixel(m_pPanel->m_barMic, 2, 2));
    EXPECT_NE(crEmptyStart, BarPixel(m_pPanel->m_barSpeaker, 2, 2));
    // The speaker's level 50 becomes bar 60, which leaves the end pixel in the empty colour.
    EXPECT_EQ(crEmptyEnd, BarPixel(m_pPanel->m_barSpeaker, rcBar.right - 2, 2));
    EXPECT_EQ(70, m_pPanel->m_sliderMic.GetPos());
    EXPECT_EQ(30, m_pPanel->m_sliderSpeaker.GetPos());
    // Without an engine everything reads 0.
    m_pPanel->SetMediaEngine(NULL);
    m_pPanel->Poll();
    EXPECT_EQ(0, m_pPanel->m_barMic.GetPos());
    EXPECT_EQ(0, m_pPanel->m_sliderMic.GetPos());
}

TEST_F(DlgAudioLevelTest, MuteSetElsewhereIsFollowed)
{
    // At the start the speaker button is latched, which shows the sound on.
    EXPECT_TRUE(Checked(CDlgAudioLevel::IDC_SPEAKER_MUTE));
    // The engine reports the speaker muted, as though set elsewhere. Poll must pick this up
    // without writing anything back.
    m_audio.params[CDlgAudioLevel::PARAM_SPEAKER_MUTE] = 1;
    m_pPanel->Poll();
    EXPECT_TRUE(m_pPanel->IsSpeakerMuted());
    EXPECT_FALSE(Checked(CDlgAudioLevel::IDC_SPEAKER_MUTE));
    EXPECT_FALSE(m_pPanel->IsMicMuted());
    // The button sets the engine's mute in turn.
    m_pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAudioLevel::IDC_MIC_MUTE, BN_CLICKED),
                          (LPARAM)::GetDlgItem(m_pPanel->m_hWnd, CDlgAudioLevel::IDC_MIC_MUTE));
    EXPECT_TRUE(m_pPanel->IsMicMuted());
    // Only the microphone click wrote to the engine: ID 8 set to 1. Following the speaker's mute
    // wrote nothing.
    EXPECT_EQ(std::vector<std::string>{"8=1"}, m_audio.sets);
}

TEST_F(DlgAudioLevelTest, CommandPanelQueriesAndSteps)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CommandPanelProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "TestCommandPanel";
    RegisterClassA(&wc);
    // A message-only window receives posted and sent messages without needing a visible window.
    g_hCommandPanel = ::CreateWindowExA(0, "TestCommandPanel", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    g_replies.clear();
    CDlgAudioLevel::s_pfnCommandPanel = CommandPanel;
    m_audio.params[CDlgAudioLevel::PARAM_SPEAKER_VOLUME] = 40;
    ::PostMessageA(m_pPanel->m_hWnd, CDlgAudioLevel::WM_AUDIO_LEVEL_ATTACH, CDlgAudioLevel::CHANNEL_SPEAKER, 0);
    // The reply is posted, so it takes pumping. The loop gives up after 50 rounds, and the
    // assertion then fails.
    for (int i = 0; i < 50 && g_replies.empty(); ++i)
        PumpPosted();
    ASSERT_EQ(1u, g_replies.size());
    EXPECT_EQ(WPARAM(CDlgAudioLevel::CHANNEL_SPEAKER), g_replies[0].wParam);
    // The reply names the channel in wParam and carries the engine's speaker volume, 40, in
    // lParam.
    EXPECT_EQ(LPARAM(40), g_replies[0].lParam);

    ::PostMessageA(m_pPanel->m_hWnd, CDlgAudioLevel::WM_AUDIO_LEVEL_SET, CDlgAudioLevel::CHANNEL_SPEAKER, 80);
    PumpPosted();
    // The set request becomes one engine write: ID 5 with the value 80 from lParam.
    EXPECT_EQ(std::vector<std::string>{"5=80"}, m_audio.sets);

    // Without an engine the query is answered with 0.
    m_pPanel->SetMediaEngine(NULL);
    ::PostMessageA(m_pPanel->m_hWnd, CDlgAudioLevel::WM_AUDIO_LEVEL_ATTACH, CDlgAudioLevel::CHANNEL_MIC, 0);
    for (int i = 0; i < 50 && g_replies.size() < 2; ++i)
        PumpPosted();
    ASSERT_EQ(2u, g_replies.size());
    // With no engine attached, the second reply still arrives, carrying 0.
    EXPECT_EQ(LPARAM(0), g_replies[1].lParam);
}

TEST_F(DlgAudioLevelTest, ReleaseUnmutesTheSpeakerAndDropsTheEngine)
{
    m_pPanel->ToggleSpeakerMute();
    m_pPanel->Release();
    // The toggle writes 7=1. Release then writes 7=0 before dropping the engine pointer, so the
    // speaker is not left muted.
    EXPECT_EQ((std::vector<std::string>{"7=1", "7=0"}), m_audio.sets);
    EXPECT_FALSE(m_pPanel->IsSpeakerMuted());
    EXPECT_EQ(nullptr, m_pPanel->m_pAudio);
}
