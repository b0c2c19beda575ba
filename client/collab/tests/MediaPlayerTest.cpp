// The media page over a fake stream engine: the open record it builds, who may share, failures, the
// receiving side, quality levels, the endless loop at the end of a file, the slider and the layout.
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "DlgMediaPlayer.h"
#include "EnglishTexts.h"
#include "ScopedModalHook.h"
#include "SharedTopWindow.h"
#include "UIFont.h"

namespace
{
// The fake engine's calls, one line each, and what it answers.
std::vector<std::string> g_calls;
// A copy of the last record passed to OpenFile, read back by byte offset with At.
FlumecastOpenParams g_lastOpen;
// A copy of the open dialog's OPENFILENAMEA, taken before the hook answers it.
OPENFILENAMEA g_lastDialog;
// The results that OpenFile and Subscribe return. The tests treat 0 as a failure, and SetUp resets
// both to 1.
int g_nOpenResult = 1, g_nSubscribeResult = 1;
// The values a FLUMECAST_QUERY writes. SetUp resets the length to 42, but no code shown changes
// the position from 7.
double g_dLength = 42.0, g_dPosition = 7.0;
// Its address is the non-null handle that FakeCreate returns.
int g_nEngine = 1;

// Formats one call line into 256 bytes. vsnprintf truncates anything longer.
void Add(const char* pszFormat, ...)
{
    char sz[256];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    g_calls.push_back(sz);
}

FLUMECAST_HANDLE FakeCreate(IMediaServerEvent*)
{
    Add("Create");
    return &g_nEngine;
}
// Clears the caller's handle, which is why GetEngine is null after DisconnectServer.
int FakeDestroy(FLUMECAST_HANDLE* ph)
{
    Add("Destroy");
    *ph = NULL;
    return 1;
}
int FakeConnect(FLUMECAST_HANDLE, const char* psz, uint16_t wPort, uint16_t wUser, uint32_t dwPassword)
{
    Add("Connect %s %u %u %u", psz, wPort, wUser, dwPassword);
    return 1;
}
int FakeDisconnect(FLUMECAST_HANDLE)
{
    Add("Disconnect");
    return 1;
}
int FakeSubscribe(FLUMECAST_HANDLE, int nOn, uint16_t wUser, uint32_t dwKey)
{
    Add("Subscribe %d %u %u", nOn, wUser, dwKey);
    return g_nSubscribeResult;
}
int FakeOpenFile(FLUMECAST_HANDLE, FlumecastOpenParams* p)
{
    Add("OpenFile");
    g_lastOpen = *p;
    return g_nOpenResult;
}
int FakeCloseFile(FLUMECAST_HANDLE)
{
    Add("CloseFile");
    return 1;
}
int FakeControl(FLUMECAST_HANDLE, FlumecastPlayControl* pc, int nCommand)
{
    // A query fills in the length and position. A seek logs its target with one decimal, applying
    // a state logs the play state, and any other command logs its number. For example, a seek to 0
    // logs "Control 3 0.0".
    if (nCommand == FLUMECAST_QUERY)
    {
        pc->dLength = g_dLength;
        pc->dPosition = g_dPosition;
    }
    if (nCommand == FLUMECAST_SEEK)
        Add("Control 3 %.1f", pc->dPosition);
    else if (nCommand == FLUMECAST_APPLY_STATE)
        Add("Control 0 %d", (int)pc->nPlayState);
    else
        Add("Control %d", nCommand);
    return 1;
}
int FakeStartOutput(FLUMECAST_HANDLE, HWND, int nDevice)
{
    Add("StartOutput %d", nDevice);
    return 1;
}
int FakeStopOutput(FLUMECAST_HANDLE)
{
    Add("StopOutput");
    return 1;
}
int FakeUpdateOutput(FLUMECAST_HANDLE)
{
    Add("UpdateOutput");
    return 1;
}
int FakeSetRecordSink(FLUMECAST_HANDLE, int nOn, IStreamRecordSink*)
{
    Add("SetRecordSink %d", nOn);
    return 1;
}
int FakeSetQuality(FLUMECAST_HANDLE, uint32_t dwBitrate, uint32_t dwQuality)
{
    Add("SetQuality %u %u", dwBitrate, dwQuality);
    return 1;
}
int FakeResize(FLUMECAST_HANDLE)
{
    Add("Resize");
    return 1;
}

// Aggregate initialisation fills FlumecastApi's members in declaration order. SetUp installs this
// table and TearDown removes it.
const FlumecastApi kFake = {FakeCreate,      FakeDestroy,       FakeConnect,      FakeDisconnect,  FakeSubscribe,
                            FakeOpenFile,    FakeCloseFile,     FakeControl,      FakeStartOutput, FakeStopOutput,
                            FakeUpdateOutput, FakeSetRecordSink, FakeSetQuality, FakeResize};

int Count(const std::string& s)
{
    int n = 0;
    for (const std::string& c : g_calls)
        n += c == s;
    return n;
}

template <class T> T At(const FlumecastOpenParams& p, size_t nOffset)
{
    T v;
    // memcpy reads a T at any byte offset without alignment needs, so the tests check the record's
    // byte layout rather than its member names.
    memcpy(&v, reinterpret_cast<const uint8_t*>(&p) + nOffset, sizeof(T));
    return v;
}

class MediaPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseEnglishTexts();
        // The UI font is global and is created once, by whichever test runs first.
        if (g_fontUI.GetSafeHandle() == NULL)
            CreateUIFont();
        g_calls.clear();
        g_nOpenResult = g_nSubscribeResult = 1;
        g_dLength = 42.0;
        SetFlumecastApi(&kFake);
        // The client INI beside the test program: level 3 and 5, and the audio player device.
        char szPath[MAX_PATH];
        GetModuleFileNameA(NULL, szPath, MAX_PATH);
        m_strIni = szPath;
        // The program path with its extension replaced, e.g. C:\bin\tests.exe becomes
        // C:\bin\tests.ini.
        m_strIni = m_strIni.substr(0, m_strIni.rfind('.')) + ".ini";
        WritePrivateProfileStringA("AVMedia3", "bitrate", "300000", m_strIni.c_str());
        WritePrivateProfileStringA("AVMedia3", "quality", "70", m_strIni.c_str());
        WritePrivateProfileStringA("AVMedia5", "bitrate", "512000", m_strIni.c_str());
        WritePrivateProfileStringA("AVMedia5", "quality", "95", m_strIni.c_str());
        WritePrivateProfileStringA("AudioConfig", "Player", "3", m_strIni.c_str());
        // The page is 400 by 300, which the picture rectangle in the open record reflects.
        m_pPage = new CDlgMediaPlayer(NULL);
        ASSERT_TRUE(m_pPage->CreateShell(CWnd::FromHandle(SharedTopWindow()), TRUE, 400, 300));
        m_pPage->SetMainFrame(CWnd::FromHandle(SharedTopWindow()));
        // The lead state is read through this callback, so a test can change m_nLeadState between
        // opens. Here 2 lets the page share and 1 refuses.
        m_pPage->SetLeadStateSource([this] { return m_nLeadState; });
        m_pPage->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_pPage->DestroyWindow();
        delete m_pPage;
        SetFlumecastApi(nullptr);
        // Null section, key and value flush the cached profile before the file is deleted.
        WritePrivateProfileStringA(NULL, NULL, NULL, m_strIni.c_str());
        DeleteFileA(m_strIni.c_str());
    }
    void Connect()
    {
        EXPECT_EQ(1, m_pPage->ConnectServer("127.0.0.1", 8874, 16, 5150, nullptr));
        // The calls made while connecting are cleared, so each test sees only its own.
        g_calls.clear();
    }
    // Runs OpenAndPlay answering the file dialog with the path (empty: cancel); counts the dialogs and prompts.
    BOOL Open(const std::string& strPath)
    {
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            if (pRequest->nStage != afxModalBefore)
                return FALSE;
            if (CFileDialog* pDlg = dynamic_cast<CFileDialog*>(pRequest->pWnd))
            {
                m_nDialogs++;
                g_lastDialog = pDlg->m_ofn;
                // lpstrFilter points at a list of NUL-separated strings, so reading it as one
                // string keeps only the first filter's name.
                m_strFirstFilter = pDlg->m_ofn.lpstrFilter != NULL ? pDlg->m_ofn.lpstrFilter : "";
                if (!strPath.empty())
                    strcpy(pDlg->m_ofn.lpstrFile, strPath.c_str());
                *pnResult = strPath.empty() ? IDCANCEL : IDOK;
                return TRUE;
            }
            // A dialog with template 159 is counted as a prompt and closed with OK. Every other
            // modal window runs unanswered.
            if (pRequest->nIDTemplate == 159)
            {
                m_nPrompts++;
                *pnResult = IDOK;
                return TRUE;
            }
            return FALSE;
        });
        return m_pPage->OpenAndPlay();
    }

    CDlgMediaPlayer* m_pPage = nullptr;
    int m_nLeadState = 2;
    int m_nDialogs = 0, m_nPrompts = 0;
    std::string m_strFirstFilter; // the first filter's name in the last open dialog
    std::string m_strIni;
};

TEST_F(MediaPlayerTest, TheOpenRecordCarriesTheLevelThePathAndThePageAndANewFileClosesTheOldFirst)
{
    Connect();
    const std::string strPath = "C:\\media\\song.wav";
    ASSERT_TRUE(Open(strPath));
    EXPECT_EQ(1, m_nDialogs);
    EXPECT_EQ(sizeof(OPENFILENAMEA), g_lastDialog.lStructSize) << "the size of the running system's record";
    EXPECT_EQ(1u, g_lastDialog.nFilterIndex);
    EXPECT_STREQ("Open File...", g_lastDialog.lpstrTitle);
    EXPECT_EQ(2048u, g_lastDialog.nMaxFile);
    EXPECT_EQ("All Media Files (*.*)", m_strFirstFilter);

    const FlumecastOpenParams& p = g_lastOpen;
    // The 16-bit values at 54 and 56 equal the AVMedia3 quality (70) that SetUp wrote, and the
    // 32-bit value at 60 equals its bitrate (300000).
    EXPECT_EQ(70, At<uint16_t>(p, 54));
    EXPECT_EQ(70, At<uint16_t>(p, 56));
    EXPECT_EQ(300000u, At<uint32_t>(p, 60));
    EXPECT_EQ(1u, At<uint32_t>(p, 72));
    // The path is stored from offset 76 as one 16-bit unit per char. The loop runs to i == size so
    // it also checks the terminating zero.
    for (size_t i = 0; i <= strPath.size(); i++)
        EXPECT_EQ((uint16_t)(i < strPath.size() ? strPath[i] : 0), At<uint16_t>(p, 76 + 2 * i)) << i;
    EXPECT_EQ(0u, At<uint32_t>(p, 588));
    EXPECT_EQ(0u, At<uint32_t>(p, 592));
    // The page's window handle appears at both 600 and 620, cut to 32 bits by HandleToULong.
    EXPECT_EQ(HandleToULong(m_pPage->GetSafeHwnd()), At<uint32_t>(p, 600));
    EXPECT_EQ(HandleToULong(m_pPage->GetSafeHwnd()), At<uint32_t>(p, 620));
    EXPECT_EQ(2030u, At<uint32_t>(p, 624));
    const RECT rc = At<RECT>(p, 604);
    EXPECT_EQ(CRect(0, 0, 400, 275), CRect(rc)) << "the page less its 25-pixel bar";
    EXPECT_EQ(0, At<int32_t>(p, 716));
    std::vector<uint8_t> rest(reinterpret_cast<const uint8_t*>(&p), reinterpret_cast<const uint8_t*>(&p) + 54);
    EXPECT_EQ(std::vector<uint8_t>(54, 0), rest) << "the bytes before the quality are 0";
    EXPECT_TRUE(m_pPage->IsPlaying());
    // 42 is g_dLength, obtained through the query once the file is open.
    EXPECT_EQ(42, m_pPage->GetTotalSeconds());

    // Each open closes the engine's file first, whether one played or not.
    for (int i = 0; i < 2; i++)
    {
        g_calls.clear();
        ASSERT_TRUE(Open("C:\\media\\other.wav"));
        // Requires at least two calls before the first two are indexed.
        ASSERT_GE(g_calls.size(), 2u);
        EXPECT_EQ("CloseFile", g_calls[0]);
        EXPECT_EQ("OpenFile", g_calls[1]);
    }

    g_calls.clear();
    m_pPage->StopPlay();
    EXPECT_FALSE(m_pPage->IsPlaying());
    // Stopping closes the file exactly once.
    EXPECT_EQ(1, Count("CloseFile"));
}

TEST_F(MediaPlayerTest, OnlyThePresenterSharesAndFailuresPromptWithoutSharing)
{
    Connect();
    // With lead state 1 the page refuses before any dialog or engine call.
    m_nLeadState = 1;
    EXPECT_FALSE(Open("C:\\media\\song.wav"));
    EXPECT_EQ(0, m_nDialogs) << "refused before the dialog";
    EXPECT_TRUE(g_calls.empty());

    m_nLeadState = 2;
    EXPECT_FALSE(Open("")) << "cancelled";
    EXPECT_EQ(0, Count("OpenFile"));
    EXPECT_EQ(0, m_nPrompts);

    // Both rows fail after the dialog. The engine refusing the file costs one OpenFile; a
    // 300-character path (3 + 297) is refused without one. Each shows one prompt and leaves both
    // times at zero.
    struct Case
    {
        const char* pszCase;
        std::string strPath;
        int nOpenResult;
        int nOpenCalls;
    } cases[] = {
        {"the engine cannot open it", "C:\\media\\broken.wav", 0, 1},
        {"a path over 255 characters", "C:\\" + std::string(297, 'a'), 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        g_calls.clear();
        g_nOpenResult = c.nOpenResult;
        const int nPromptsBefore = m_nPrompts;
        EXPECT_FALSE(Open(c.strPath));
        EXPECT_EQ(nPromptsBefore + 1, m_nPrompts);
        EXPECT_EQ(c.nOpenCalls, Count("OpenFile"));
        EXPECT_FALSE(m_pPage->IsPlaying());
        EXPECT_EQ(0, m_pPage->GetTotalSeconds());
        EXPECT_EQ(0, m_pPage->GetCurrentSeconds());
    }

    // Without an engine the prompt comes instead of an open with an empty handle.
    EXPECT_EQ(1, m_pPage->DisconnectServer());
    g_calls.clear();
    const int nPromptsBefore = m_nPrompts;
    EXPECT_FALSE(Open("C:\\media\\song.wav"));
    EXPECT_EQ(nPromptsBefore + 1, m_nPrompts);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MediaPlayerTest, ReceivingStartsOutputThenSubscribesAndStopsOnlyWhatWasStarted)
{
    // With no engine, both calls return 0 and reach nothing.
    EXPECT_EQ(0, m_pPage->StartReceive(24, 77)) << "no engine";
    EXPECT_EQ(0, m_pPage->SetRecordSink(TRUE, nullptr));
    EXPECT_TRUE(g_calls.empty());
    Connect();
    // A second connect returns 0 and makes no new Create.
    EXPECT_EQ(0, m_pPage->ConnectServer("127.0.0.1", 8874, 16, 5150, nullptr)) << "the engine exists";
    EXPECT_TRUE(g_calls.empty());

    EXPECT_EQ(0, m_pPage->StopReceive()) << "nothing started";
    EXPECT_TRUE(g_calls.empty());

    EXPECT_EQ(1, m_pPage->StartReceive(24, 77));
    // Output starts on player device 3 from [AudioConfig] before the subscribe for user 24 with
    // key 77.
    EXPECT_EQ((std::vector<std::string>{"UpdateOutput", "StartOutput 3", "Subscribe 1 24 77"}), g_calls);
    g_calls.clear();
    g_nSubscribeResult = 0;
    EXPECT_EQ(0, m_pPage->StartReceive(24, 77)) << "the results are combined";
    g_nSubscribeResult = 1;

    g_calls.clear();
    // A restart only resubscribes with the new user and key; output keeps running.
    EXPECT_EQ(1, m_pPage->RestartReceive(32, 88));
    EXPECT_EQ((std::vector<std::string>{"Subscribe 1 32 88"}), g_calls);

    g_calls.clear();
    EXPECT_EQ(1, m_pPage->StopReceive());
    // Stopping reverses the start: it unsubscribes with the last user and key, then stops output.
    EXPECT_EQ((std::vector<std::string>{"Subscribe 0 32 88", "StopOutput"}), g_calls);
    EXPECT_EQ(32, m_pPage->GetReceivedUser()) << "kept after the stop";

    g_calls.clear();
    EXPECT_EQ(1, m_pPage->SetRecordSink(TRUE, nullptr));
    EXPECT_EQ(1, m_pPage->DisconnectServer());
    // The record sink is forwarded with the engine still present. Disconnect then precedes
    // Destroy, which nulls the handle.
    EXPECT_EQ((std::vector<std::string>{"SetRecordSink 1", "Disconnect", "Destroy"}), g_calls);
    EXPECT_EQ(nullptr, m_pPage->GetEngine());
}

TEST_F(MediaPlayerTest, QualityLevelsTheEndOfFileLoopAndTheFullScreenFlag)
{
    Connect();
    ASSERT_TRUE(Open("C:\\media\\song.wav"));
    g_calls.clear();
    // Index 2 opened with the AVMedia3 values and index 4 uses AVMedia5, so here the section
    // number is the index plus one. Command 40000 plus an index selects that level.
    EXPECT_EQ(2, m_pPage->GetLevelIndex());
    m_pPage->SendMessage(WM_COMMAND, 40002, 0);
    EXPECT_TRUE(g_calls.empty()) << "the marked level";
    m_pPage->SendMessage(WM_COMMAND, 40004, 0);
    EXPECT_EQ((std::vector<std::string>{"SetQuality 512000 95"}), g_calls);
    EXPECT_EQ(4, m_pPage->GetLevelIndex());

    g_calls.clear();
    // At end of file the page seeks back to 0 and applies state 0, so playback starts over.
    m_pPage->SendMessage(WM_STREAM_NOTIFY, STREAM_NOTIFY_END_OF_FILE, 0);
    EXPECT_EQ((std::vector<std::string>{"Control 3 0.0", "Control 0 0"}), g_calls);

    g_calls.clear();
    // A click on pause applies state 1, enables play and disables pause.
    m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMediaPlayer::IDC_PAUSE, BN_CLICKED),
                         (LPARAM)m_pPage->GetDlgItem(CDlgMediaPlayer::IDC_PAUSE)->GetSafeHwnd());
    EXPECT_EQ((std::vector<std::string>{"Control 0 1"}), g_calls);
    EXPECT_TRUE(m_pPage->GetDlgItem(CDlgMediaPlayer::IDC_PLAY)->IsWindowEnabled());
    EXPECT_FALSE(m_pPage->GetDlgItem(CDlgMediaPlayer::IDC_PAUSE)->IsWindowEnabled());

    const int nRepaints = m_pPage->GetTimeRepaints();
    // Each position tick repaints the time once and copies position 7 into both the current time
    // and the slider.
    m_pPage->SendMessage(WM_TIMER, CDlgMediaPlayer::TIMER_POSITION, 0);
    EXPECT_EQ(nRepaints + 1, m_pPage->GetTimeRepaints());
    EXPECT_EQ(7, m_pPage->GetCurrentSeconds());
    EXPECT_EQ(7, m_pPage->Slider().GetPos());
    m_pPage->SetFullScreenState(TRUE);
    m_pPage->SendMessage(WM_TIMER, CDlgMediaPlayer::TIMER_POSITION, 0);
    EXPECT_EQ(nRepaints + 1, m_pPage->GetTimeRepaints()) << "no repaint in full screen";
}

TEST_F(MediaPlayerTest, ThePositionTimerLeavesTheSliderAloneWhileTheUserHoldsIt)
{
    Connect();
    g_dLength = 600.0;
    ASSERT_TRUE(Open("C:\\media\\song.wav"));
    // Capturing the mouse on the slider is how the test makes the user appear to hold the thumb.
    m_pPage->Slider().SetCapture();
    m_pPage->Slider().SetPos(450);
    m_pPage->SendMessage(WM_TIMER, CDlgMediaPlayer::TIMER_POSITION, 0);
    EXPECT_EQ(7, m_pPage->GetCurrentSeconds()) << "the time still follows the engine";
    EXPECT_EQ(450, m_pPage->Slider().GetPos()) << "the held thumb stays where the user put it";

    ::ReleaseCapture();
    m_pPage->SendMessage(WM_TIMER, CDlgMediaPlayer::TIMER_POSITION, 0);
    EXPECT_EQ(7, m_pPage->Slider().GetPos()) << "let go, the slider follows the engine again";
}

TEST_F(MediaPlayerTest, TheSliderFollowsTheLength)
{
    Connect();
    const struct
    {
        double dLength;
        int nMax;
        bool bPage;
    } cases[] = {{0.0, 0, false}, {10.9, 10, false}, {11.0, 11, true}, {60.5, 60, true}};
    for (const auto& c : cases)
    {
        g_dLength = c.dLength;
        ASSERT_TRUE(Open("C:\\media\\song.wav")) << c.dLength;
        int nMin = -1, nMax = -1;
        m_pPage->Slider().GetRange(nMin, nMax);
        EXPECT_EQ(0, nMin);
        EXPECT_EQ(c.nMax, nMax) << c.dLength;
        EXPECT_EQ(c.bPage, m_pPage->Slider().GetPageSize() == 10) << c.dLength;
    }
}

TEST(MediaPlayerLayoutTest, TheBarTakesTheBottom25PixelsOnlyWhenShown)
{
    const CRect rcPage(0, 0, 500, 300);
    // With the bar shown, the picture loses the bottom 25 pixels: 300 - 25 = 275.
    const MediaPlayerLayout bar = MediaPlayerLayout::For(rcPage, TRUE);
    EXPECT_EQ(CRect(0, 0, 500, 275), bar.rcPicture);
    // The four left buttons are 22 wide, starting at x 2, 25, 50 and 75. The full-screen button
    // ends at the right edge: 500 - 22 = 478.
    const struct
    {
        UINT nID;
        CRect rc;
    } places[] = {
        {CDlgMediaPlayer::IDC_PLAY, CRect(2, 279, 24, 300)},     {CDlgMediaPlayer::IDC_PAUSE, CRect(25, 279, 47, 300)},
        {CDlgMediaPlayer::IDC_OPEN, CRect(50, 279, 72, 300)},    {CDlgMediaPlayer::IDC_QUALITY, CRect(75, 279, 97, 300)},
        {CDlgMediaPlayer::IDC_FULLSCREEN, CRect(478, 279, 500, 300)}, {CDlgMediaPlayer::IDC_SLIDER, CRect(115, 282, 354, 302)},
    };
    // Exactly six places are compared, in this order.
    for (size_t i = 0; i < 6; i++)
    {
        EXPECT_EQ(places[i].nID, bar.places[i].nID);
        EXPECT_EQ(places[i].rc, bar.places[i].rc) << places[i].nID;
    }
    EXPECT_EQ(CRect(360, 282, 420, 307), bar.rcCurrentTime);
    EXPECT_EQ(CRect(420, 282, 476, 307), bar.rcTotalTime);

    // Without the bar the picture is the whole page and both time boxes are empty.
    const MediaPlayerLayout none = MediaPlayerLayout::For(rcPage, FALSE);
    EXPECT_EQ(rcPage, none.rcPicture);
    EXPECT_TRUE(none.rcCurrentTime.IsRectEmpty());
    EXPECT_TRUE(none.rcTotalTime.IsRectEmpty());
}
} // namespace
