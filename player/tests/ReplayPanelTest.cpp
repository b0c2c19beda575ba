// The replay panel over stand-in engines that journal their calls with the calling thread: the hand-over of
// every stream, the chat pane, layout records of every version, hostile records and the queue under a pause.
#include <gtest/gtest.h>

#include <string.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DlgReplayPanel.h"
#include "FinishesWithin.h"
#include "HostWnd.h"
#include "MessagePump.h"
#include "PlayerTestSupport.h"
#include "Pixels.h"
#include "PlayerMessages.h"
#include "RecFormat.h"

namespace
{
std::mutex g_journalLock;
std::vector<std::string> g_journal;

void Journal(const std::string& strLine, bool bWithThread = false)
{
    std::lock_guard<std::mutex> lock(g_journalLock);
    g_journal.push_back(bWithThread ? strLine + " @" + std::to_string(GetCurrentThreadId()) : strLine);
}

std::vector<std::string> TakeJournal()
{
    std::lock_guard<std::mutex> lock(g_journalLock);
    std::vector<std::string> out;
    out.swap(g_journal);
    return out;
}

class FakeRenderer final : public ISonoveilRenderer
{
public:
    explicit FakeRenderer(WORD w) : m_w(w) {}
    void Reserved0() override {}
    void Reserved1() override {}
    void MoveTo(const RECT*) override {}
    void Repaint() override {}
    int SaveSnapshot(const char*) override { return 0; }
    void SetOverlayText(const char* psz, int, int, int) override
    {
        Journal("Caption " + std::to_string(m_w) + " " + psz);
    }
    void SetFrameSink(ISonoveilFrameSink*, void*) override {}
    int GetVideoFormat(BITMAPINFOHEADER*) override { return 0; }
    WORD m_w;
};

class FakeMediaEngine final : public ISonoveilPlayer
{
public:
    int Init(int n) override
    {
        Journal("Init " + std::to_string(n));
        return 1;
    }
    void Uninit() override { Journal("Uninit"); }
    int StartVideo(uint16_t w, HWND, HWND hVideo, UINT uMsg) override
    {
        Journal("StartVideo " + std::to_string(w) + (hVideo != NULL ? " window" : " nowindow") + " " +
                std::to_string(uMsg));
        m_renderers.emplace_back(new FakeRenderer(w));
        return 1;
    }
    void StopVideo(uint16_t w) override { Journal("StopVideo " + std::to_string(w)); }
    ISonoveilRenderer* GetRenderer(uint16_t w) override
    {
        for (auto& p : m_renderers)
            if (p->m_w == w)
                return p.get();
        return NULL;
    }
    void PlayAudio(uint32_t f, const void*, int n) override
    {
        Journal("PlayAudio " + std::to_string(f) + " " + std::to_string(n), true);
    }
    void PlayVideo(uint32_t f, const void*, int n) override
    {
        Journal("PlayVideo " + std::to_string(f) + " " + std::to_string(n), true);
    }
    std::vector<std::unique_ptr<FakeRenderer>> m_renderers;
};

class FakeScreenEngine final : public IGlasscastPlayer
{
public:
    int Init(HWND, COLORREF cr) override
    {
        Journal("Screen Init " + std::to_string(cr));
        return 1;
    }
    void SetPosition(HWND, RECT rc) override
    {
        Journal("Screen SetPosition " + std::to_string(rc.left) + " " + std::to_string(rc.top) + " " +
                std::to_string(rc.right) + " " + std::to_string(rc.bottom));
    }
    void Show(int n) override { Journal("Screen Show " + std::to_string(n)); }
    void PlayData(uint32_t f, const void*, int n) override
    {
        Journal("Screen PlayData " + std::to_string(f) + " " + std::to_string(n), true);
    }
    void Uninit() override { Journal("Screen Uninit"); }
};

bool g_bScreenFails = false;
int g_nStreamHandle = 1;

ISonoveilPlayer* CreateMedia()
{
    return new FakeMediaEngine;
}
void DestroyMedia(ISonoveilPlayer* p)
{
    delete static_cast<FakeMediaEngine*>(p);
}
IGlasscastPlayer* CreateScreen()
{
    return g_bScreenFails ? NULL : new FakeScreenEngine;
}
void DestroyScreen(IGlasscastPlayer* p)
{
    delete static_cast<FakeScreenEngine*>(p);
}
FLUMECAST_HANDLE WINAPI CreateStream(HWND, int)
{
    return &g_nStreamHandle;
}
int WINAPI DestroyStream(FLUMECAST_HANDLE* ph)
{
    Journal("Stream Destroy");
    *ph = NULL;
    return 1;
}
int WINAPI StreamPlay(FLUMECAST_HANDLE, uint32_t f, const void*, uint32_t n)
{
    Journal("Stream PlayData " + std::to_string(f) + " " + std::to_string(n), true);
    return 1;
}
int WINAPI StreamRefresh(FLUMECAST_HANDLE h)
{
    (void)h;
    return 1;
}

ReplayEngineApi FakeApi()
{
    ReplayEngineApi api = {CreateMedia, DestroyMedia, CreateScreen, DestroyScreen,
                           CreateStream, DestroyStream, StreamPlay,  StreamRefresh};
    return api;
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& strPrefix)
{
    std::vector<std::string> out;
    for (const std::string& s : lines)
        if (s.compare(0, strPrefix.size(), strPrefix) == 0)
            out.push_back(s);
    return out;
}

std::string Tid()
{
    return " @" + std::to_string(GetCurrentThreadId());
}

// A version 6 record: layout, content, ids of the slots, captions of the slots.
std::vector<BYTE> Record6(int nLayout, const std::vector<WORD>& ids, const std::vector<std::string>& captions = {},
                          int nContent = 2)
{
    ConfLayoutRecord rec;
    memset(&rec, 0, sizeof(rec));
    rec.block.bMode = (uint8_t)nLayout;
    rec.block.bMainDisplay = (uint8_t)nContent;
    rec.block.wAreaWidth = 800;
    rec.block.wAreaHeight = 600;
    rec.block.wRefHeight = 768;
    rec.block.wSplitter = 500;
    for (size_t i = 0; i < ids.size() && i < CONF_LAYOUT_SLOTS; ++i)
        rec.block.wMediaIds[i] = ids[i];
    for (size_t i = 0; i < captions.size(); ++i)
        SetConfLayoutTitle(rec, (int)i, captions[i].c_str());
    const BYTE* p = reinterpret_cast<const BYTE*>(&rec);
    return std::vector<BYTE>(p, p + sizeof(rec));
}
} // namespace

class ReplayPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UsePlayerSkinAndTexts(0);
        TakeJournal();
        g_bScreenFails = false;
        ASSERT_TRUE(m_host.CreateHost(1195, 750));
        m_panel.SetEngineApi(FakeApi());
        ASSERT_TRUE(m_panel.CreatePanel(&m_host));
        m_panel.MoveWindow(0, 0, 1195, 750);
        m_panel.ShowWindow(SW_SHOW);
        m_panel.CreateEngines(0);
        PumpFor(30);
        TakeJournal();
    }
    void TearDown() override
    {
        if (m_panel.m_hWnd != NULL)
            m_panel.DestroyWindow();
        m_host.DestroyWindow();
        PumpFor(20);
    }
    void Command(const std::vector<BYTE>& rec)
    {
        m_panel.Dispatch(REC_STREAM_COMMAND, 0, rec.data(), (int)rec.size());
        m_panel.DrainCommandQueue();
    }
    void Chat(DWORD dwFlags, const void* p, int n)
    {
        m_panel.Dispatch(REC_STREAM_CHAT, dwFlags, p, n);
        m_panel.DrainChatQueue();
    }
    CRect PanelRectOf(CWnd* pWnd)
    {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        m_panel.ScreenToClient(&rc);
        return rc;
    }

    CHostWnd m_host;
    CDlgReplayPanel m_panel;
};

TEST_F(ReplayPanelTest, EveryStreamGoesToItsConsumerOnTheCallingThread)
{
    const char payload[8] = "abcdefg";
    const struct
    {
        unsigned int nStream;
        int nLength;
        const char* pszJournal; // "" = nothing
    } cases[] = {
        {REC_STREAM_AUDIO, 4, "PlayAudio 9 4"},
        {REC_STREAM_VIDEO, 5, "PlayVideo 9 5"},
        {REC_STREAM_DATA | 0x30000, 6, "Screen PlayData 9 6"}, // the stream by its low 16 bits
        {REC_STREAM_MEDIA, 0x10007, "Stream PlayData 9 7"},    // the length by its low 16 bits
        {99, 3, ""},
        {REC_STREAM_INDEX, 3, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nStream);
        m_panel.Dispatch(c.nStream, 9, payload, c.nLength);
        std::vector<std::string> journal = TakeJournal();
        if (*c.pszJournal == 0)
            EXPECT_TRUE(journal.empty());
        else
            EXPECT_EQ(std::vector<std::string>{c.pszJournal + Tid()}, journal);
    }
    // Muted: audio is dropped, video keeps playing; unmuted, audio comes with the next record.
    m_panel.SetAudioMuted(TRUE);
    m_panel.Dispatch(REC_STREAM_AUDIO, 1, payload, 4);
    m_panel.Dispatch(REC_STREAM_VIDEO, 1, payload, 4);
    m_panel.SetAudioMuted(FALSE);
    m_panel.Dispatch(REC_STREAM_AUDIO, 2, payload, 4);
    EXPECT_EQ((std::vector<std::string>{"PlayVideo 1 4" + Tid(), "PlayAudio 2 4" + Tid()}), TakeJournal());

    // A record handed over from another thread reaches the engine on that thread.
    std::string strThread;
    std::thread t([&] {
        m_panel.Dispatch(REC_STREAM_VIDEO, 3, payload, 2);
        strThread = Tid();
    });
    t.join();
    EXPECT_EQ(std::vector<std::string>{"PlayVideo 3 2" + strThread}, TakeJournal());

    // Without engines every media record is dropped.
    m_panel.DestroyEngines();
    TakeJournal();
    for (unsigned int n : {REC_STREAM_AUDIO, REC_STREAM_VIDEO, REC_STREAM_DATA, REC_STREAM_MEDIA})
        m_panel.Dispatch(n, 1, payload, 4);
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(ReplayPanelTest, CommandRecordsAreAppliedOnTheUiThreadAndALongOneFits)
{
    std::vector<BYTE> rec = Record6(1, {11, 12}, {"Alice", "Bob"});
    ASSERT_EQ(2688u, rec.size()); // larger than a queue buffer: it grows
    m_panel.Dispatch(REC_STREAM_COMMAND, 0, rec.data(), (int)rec.size());
    EXPECT_TRUE(Matching(TakeJournal(), "StartVideo").empty()); // queued, not applied on this call
    EXPECT_TRUE(PumpUntil([&] { return m_panel.GetLayoutVersion() == 6; })); // the 20 ms timer applies it
    EXPECT_EQ(1, m_panel.CurrentBlock().bMode);
    EXPECT_EQ(11, m_panel.VideoWindow(0)->GetMediaId());
    EXPECT_EQ(12, m_panel.VideoWindow(1)->GetMediaId());
    EXPECT_EQ("Alice", std::string(m_panel.VideoWindow(0)->GetCaption()));
    EXPECT_EQ("Bob", std::string(m_panel.VideoWindow(1)->GetCaption()));
    // Slot 0 is the main cell of layout 1, slot 1 the first cell.
    EXPECT_EQ(CRect(195, 0, 699, 375), PanelRectOf(m_panel.VideoWindow(0)));
    EXPECT_EQ(CRect(699, 0, 1199, 375), PanelRectOf(m_panel.VideoWindow(1)));
    // A command record longer than 16 bits of length is cut to its low 16 bits: 2688 + 0x10000 is 2688.
    std::vector<BYTE> rec2 = Record6(0, {11});
    std::vector<BYTE> longer(rec2);
    longer.resize(rec2.size() + 0x10000);
    m_panel.Dispatch(REC_STREAM_COMMAND, 0, longer.data(), (int)longer.size());
    m_panel.DrainCommandQueue();
    EXPECT_EQ(0, m_panel.CurrentBlock().bMode);
}

TEST_F(ReplayPanelTest, ChatRecordsBecomeColouredLines)
{
    Command(Record6(0, {}, {}, 2));
    ASSERT_TRUE(m_panel.ChatPane()->IsWindowVisible());
    COLORREF crHeader = RGB(0, 0, 255), crMessage = RGB(200, 0, 0);
    Chat(1, &crHeader, 4);
    Chat(2, &crMessage, 4);
    Chat(3, "Alice 10:00", 11);
    Chat(4, "hello there", 11);
    // A colour record of 2 bytes is not read past its end: the colour stays.
    Chat(1, "\x01\x02", 2);
    Chat(3, "Bob 10:01", 9);
    CRichEditCtrl& edit = m_panel.ChatPane()->TextControl();
    CString strText;
    edit.GetWindowText(strText);
    std::string strPlain;
    for (char ch : std::string(strText))
        if (ch != '\r')
            strPlain += ch;
    EXPECT_EQ("Alice 10:00\nhello there\nBob 10:01\n", strPlain);
    // The first and the last character of each line, at the positions the control gives for its lines.
    const COLORREF lineColours[] = {crHeader, crMessage, crHeader};
    for (int nLine = 0; nLine < 3; ++nLine)
    {
        long nFirst = (long)edit.SendMessage(EM_LINEINDEX, nLine, 0);
        long nLength = (long)edit.SendMessage(EM_LINELENGTH, nFirst, 0);
        ASSERT_LT(2, nLength) << nLine;
        for (long nAt : {nFirst, nFirst + nLength - 1})
        {
            edit.SetSel(nAt, nAt + 1);
            CHARFORMAT cf;
            memset(&cf, 0, sizeof(cf));
            edit.GetSelectionCharFormat(cf);
            EXPECT_EQ(lineColours[nLine], cf.crTextColor) << nLine << " at " << nAt;
            EXPECT_FALSE(cf.dwEffects & (CFE_BOLD | CFE_UNDERLINE | CFE_AUTOCOLOR));
        }
    }

    // 1023 bytes are applied, 1024 ignored.
    std::string str1023(1023, 'a'), str1024(1024, 'b');
    Chat(7, str1023.data(), 1023);
    EXPECT_EQ(1023u, strlen(m_panel.ChatText()));
    Chat(7, str1024.data(), 1024);
    EXPECT_EQ(str1023, std::string(m_panel.ChatText()));

    // A seek clears the pane and what was queued before it.
    m_panel.Dispatch(REC_STREAM_CHAT, 4, "queued before the seek", 22);
    m_panel.ClearChat();
    m_panel.DrainChatQueue();
    edit.GetWindowText(strText);
    EXPECT_EQ("", std::string(strText));
    Chat(4, "after", 5);
    edit.GetWindowText(strText);
    EXPECT_EQ(0, strText.Find("after"));
}

TEST_F(ReplayPanelTest, DetectedVersionStaysAndOtherSizesAreDropped)
{
    BYTE rec100[100] = {0};
    rec100[0] = 2; // old 2 = layout 1
    rec100[1] = 2;
    rec100[14] = 21;
    rec100[90] = 0x20, rec100[91] = 0x03;
    rec100[92] = 0x58, rec100[93] = 0x02;
    Command(std::vector<BYTE>(rec100, rec100 + 100));
    EXPECT_EQ(3, m_panel.GetLayoutVersion());
    EXPECT_EQ(1, m_panel.CurrentBlock().bMode);
    EXPECT_EQ(21, m_panel.VideoWindow(0)->GetMediaId());
    // A 96-byte block is no version 3 record.
    std::vector<BYTE> block = Record6(5, {33});
    block.resize(96);
    Command(block);
    EXPECT_EQ(3, m_panel.GetLayoutVersion());
    EXPECT_EQ(1, m_panel.CurrentBlock().bMode);
    EXPECT_EQ(21, m_panel.VideoWindow(0)->GetMediaId());
    // Unknown sizes in version 1 leave it at 1.
    m_panel.CreateEngines(0);
    Command(std::vector<BYTE>(50, 1));
    EXPECT_EQ(1, m_panel.GetLayoutVersion());
}

TEST_F(ReplayPanelTest, WindowsFollowTheMediaIds)
{
    std::vector<BYTE> first = Record6(3, {0, 0, 0, 41, 42}, {"", "", "", "Carol", "Dave"});
    Command(first);
    EXPECT_EQ((std::vector<std::string>{"StartVideo 41 window 40192", "StartVideo 42 window 40192"}),
              Matching(TakeJournal(), "StartVideo"));
    // Captions go to the windows in their slots before the windows move: the next record (once a second)
    // brings them to the moved windows, and starts nothing again.
    Command(first);
    EXPECT_TRUE(Matching(TakeJournal(), "StartVideo").empty());
    CReplayVideoWnd* pCarol = m_panel.VideoWindow(3);
    ASSERT_EQ(41, pCarol->GetMediaId());
    EXPECT_EQ("Carol", std::string(pCarol->GetCaption()));

    // 41 moves from slot 3 to slot 0: the same window moves, nothing restarts; 42 is gone and stops.
    Command(Record6(3, {41}, {"Carol"}));
    std::vector<std::string> journal = TakeJournal();
    EXPECT_TRUE(Matching(journal, "StartVideo").empty());
    EXPECT_EQ(std::vector<std::string>{"StopVideo 42"}, Matching(journal, "StopVideo"));
    EXPECT_EQ(pCarol, m_panel.VideoWindow(0));
    EXPECT_EQ(0, pCarol->GetSlot());
    EXPECT_EQ(CRect(m_panel.Rects().rcMain), PanelRectOf(pCarol));
    EXPECT_EQ(-1, [&] {
        for (int i = 0; i < REPLAY_SLOTS; ++i)
            if (m_panel.VideoWindow(i)->GetMediaId() == 42)
                return i;
        return -1;
    }());

    // Only the caption changes: captions, nothing else.
    Command(Record6(3, {41}, {"Carol (host)"}));
    journal = TakeJournal();
    EXPECT_EQ(std::vector<std::string>{"Caption 41 Carol (host)"}, journal);
}

TEST_F(ReplayPanelTest, SplitSingleViewAndReferenceHeight)
{
    // Layout 2 (chat below in version 6): the split moves the main window's bottom and the chat pane's top.
    std::vector<BYTE> rec = Record6(2, {51, 52});
    Command(rec);
    ASSERT_EQ(REPLAY_CHAT_BELOW, m_panel.GetChatMode());
    TakeJournal();
    ConfLayoutRecord* p = reinterpret_cast<ConfLayoutRecord*>(rec.data());
    p->block.wSplitter = 384; // half of 768
    p->block.wRefHeight = 0;  // taken as 768
    Command(rec);
    std::vector<std::string> journal = TakeJournal(); // nothing restarts, no layout runs
    EXPECT_TRUE(Matching(journal, "Start").empty());
    EXPECT_TRUE(Matching(journal, "Stop").empty());
    EXPECT_TRUE(Matching(journal, "Screen").empty());
    EXPECT_EQ(375 - 1, PanelRectOf(m_panel.VideoWindow(0)).bottom);
    EXPECT_EQ(375, PanelRectOf(m_panel.ChatPane()).top);

    // Single view of 52 fills the panel with its window; of an id no window shows, with the first empty one.
    p->block.wFullScreenMedia = 52;
    Command(rec);
    EXPECT_EQ(CRect(0, 0, 1195, 750), PanelRectOf(m_panel.VideoWindow(1)));
    EXPECT_EQ(0, PanelRectOf(m_panel.VideoWindow(0)).Width());
    p->block.wFullScreenMedia = 999;
    Command(rec);
    EXPECT_EQ(CRect(0, 0, 1195, 750), PanelRectOf(m_panel.VideoWindow(2)));
    p->block.wFullScreenMedia = 0;
    Command(rec);
    EXPECT_EQ(CRect(m_panel.Rects().rcCells[0]), PanelRectOf(m_panel.VideoWindow(1)));
    EXPECT_LT(0, PanelRectOf(m_panel.VideoWindow(0)).Width());
}

TEST_F(ReplayPanelTest, TheScreenViewTakesTheMainCellForEveryContentButVideoAndMedia)
{
    const struct
    {
        int nContent;
        bool bScreenInMain;   // the screen view covers the main cell
        bool bEngineToldMain; // and the screen engine is placed there
    } cases[] = {
        {2, false, false},  // the video window takes the main cell
        {8, false, false},  // the media view takes it
        {4, true, true},    // documents
        {16, true, true},   // screen broadcast
        {18, true, false},  // co-browsing: the player cannot show it, the screen view covers the cell
        {0, true, false},   // values the recording side does not write
        {99, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nContent);
        // From another content first, so that each record runs the layout.
        Command(Record6(0, {61}, {}, c.nContent == 2 ? 8 : 2));
        TakeJournal();
        Command(Record6(0, {61}, {}, c.nContent));
        CRect rcMain(m_panel.Rects().rcMain);
        ASSERT_FALSE(rcMain.IsRectEmpty());
        CRect rcScreen = PanelRectOf(m_panel.ScreenView());
        EXPECT_EQ(c.bScreenInMain, rcScreen == rcMain) << rcScreen.left << "," << rcScreen.top;
        std::string strMainPlace = "Screen SetPosition " + std::to_string(rcMain.left) + " " +
                                   std::to_string(rcMain.top) + " " + std::to_string(rcMain.right) + " " +
                                   std::to_string(rcMain.bottom);
        EXPECT_EQ(c.bEngineToldMain, !Matching(TakeJournal(), strMainPlace).empty());
    }
}

// Counts the place changes and caption changes that windows of this thread receive.
class WindowMessageCounter
{
public:
    WindowMessageCounter() { s_hHook = SetWindowsHookExA(WH_CALLWNDPROC, Hook, NULL, GetCurrentThreadId()); }
    ~WindowMessageCounter()
    {
        UnhookWindowsHookEx(s_hHook);
        s_counts.clear();
    }
    static int Count(HWND hWnd, UINT uMsg) { return s_counts[std::make_pair(hWnd, uMsg)]; }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && (p->message == WM_WINDOWPOSCHANGED || p->message == WM_SETTEXT))
            s_counts[std::make_pair(p->hwnd, p->message)]++;
        return CallNextHookEx(s_hHook, nCode, wParam, lParam);
    }
    static HHOOK s_hHook;
    static std::map<std::pair<HWND, UINT>, int> s_counts;
};
HHOOK WindowMessageCounter::s_hHook = NULL;
std::map<std::pair<HWND, UINT>, int> WindowMessageCounter::s_counts;

TEST_F(ReplayPanelTest, ABurstOfLayoutRecordsPlacesAndNamesEachWindowOnceFromTheLastRecord)
{
    // A thousand records that switch between two layouts and two sets of captions, all queued before one
    // drain (a recording with that many layout records within a second).
    Command(Record6(0, {11, 12}, {"Ann", "Ben"}));
    TakeJournal();
    for (int i = 0; i < CDlgReplayPanel::QUEUE_BUFFERS; ++i)
    {
        std::vector<BYTE> rec = i % 2 == 0 ? Record6(0, {11, 12}, {"Ann", "Ben"})
                                           : Record6(1, {11, 12}, {"Alice", "Bob"});
        m_panel.Dispatch(REC_STREAM_COMMAND, 0, rec.data(), (int)rec.size());
    }
    {
        WindowMessageCounter counter;
        m_panel.DrainCommandQueue();
        for (int i = 0; i < REPLAY_SLOTS; ++i)
        {
            SCOPED_TRACE(i);
            HWND hWnd = m_panel.VideoWindow(i)->m_hWnd;
            EXPECT_GE(1, WindowMessageCounter::Count(hWnd, WM_WINDOWPOSCHANGED));
            EXPECT_GE(1, WindowMessageCounter::Count(hWnd, WM_SETTEXT));
        }
        EXPECT_GE(1, WindowMessageCounter::Count(m_panel.ScreenView()->m_hWnd, WM_WINDOWPOSCHANGED));
        EXPECT_GE(1, WindowMessageCounter::Count(m_panel.ChatPane()->m_hWnd, WM_WINDOWPOSCHANGED));
    }
    // The last record's state: layout 1 with its two windows, named as it names them.
    EXPECT_EQ(1, m_panel.CurrentBlock().bMode);
    EXPECT_EQ(CRect(195, 0, 699, 375), PanelRectOf(m_panel.VideoWindow(0)));
    EXPECT_EQ(CRect(699, 0, 1199, 375), PanelRectOf(m_panel.VideoWindow(1)));
    EXPECT_EQ("Alice", std::string(m_panel.VideoWindow(0)->GetCaption()));
    CString strText;
    m_panel.VideoWindow(1)->GetWindowText(strText);
    EXPECT_EQ("Bob", std::string(strText));
    std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ((std::vector<std::string>{"Caption 11 Alice", "Caption 12 Bob"}), Matching(journal, "Caption"));
    EXPECT_TRUE(Matching(journal, "StartVideo").empty());
}

TEST_F(ReplayPanelTest, Version4RecordsKeepTheSlotsBeyondSixteen)
{
    BYTE rec[144] = {0};
    rec[1] = 12; // no old number: layout 0
    rec[3] = 2;
    rec[14] = 61;
    rec[130] = 0x20, rec[131] = 0x03, rec[132] = 0x58, rec[133] = 0x02;
    Command(std::vector<BYTE>(rec, rec + 144));
    EXPECT_EQ(4, m_panel.GetLayoutVersion());
    EXPECT_EQ(0, m_panel.CurrentBlock().bMode);
    rec[1] = 1; // the old two-window layout
    Command(std::vector<BYTE>(rec, rec + 144));
    EXPECT_EQ(11, m_panel.CurrentBlock().bMode);
    EXPECT_EQ(61, m_panel.VideoWindow(0)->GetMediaId());
}

TEST_F(ReplayPanelTest, HostileRecordsAreHarmless)
{
    Command(Record6(1, {71}));
    CRect rcBefore = PanelRectOf(m_panel.VideoWindow(0));
    // Layout 255 keeps the rectangles; aspect 0 gives no margin; unterminated captions end at byte 69.
    std::vector<BYTE> rec = Record6(255, {71});
    ConfLayoutRecord* p = reinterpret_cast<ConfLayoutRecord*>(rec.data());
    memset(p->szTitles, 'z', sizeof(p->szTitles));
    Command(rec);
    EXPECT_EQ(rcBefore, PanelRectOf(m_panel.VideoWindow(0)));
    EXPECT_EQ(69, m_panel.VideoWindow(0)->GetCaption().GetLength());
    p->block.bMode = 0;
    p->block.wAreaHeight = 300; // a wide aspect leaves margins above and below
    Command(rec);
    EXPECT_EQ(187, m_panel.GetVMargin());
    p->block.wAreaWidth = 0;
    Command(rec);
    EXPECT_EQ(0, m_panel.GetVMargin());
    // Wrong sizes for the version are dropped.
    for (int n : {0, 1, 95, 96, 100, 144, 2687, 2689})
        Command(std::vector<BYTE>(n, 0xFF));
    EXPECT_EQ(0, m_panel.CurrentBlock().bMode);
    EXPECT_EQ(71, m_panel.VideoWindow(0)->GetMediaId());
    // Garbage media payloads go to the engines as they are.
    std::vector<BYTE> junk(300, 0xEE);
    for (unsigned int n : {REC_STREAM_AUDIO, REC_STREAM_VIDEO, REC_STREAM_DATA, REC_STREAM_MEDIA, REC_STREAM_CHAT})
        m_panel.Dispatch(n, 0xFFFFFFFF, junk.data(), (int)junk.size());
    m_panel.Dispatch(REC_STREAM_COMMAND, 0, NULL, 5);
    m_panel.DrainCommandQueue();
    m_panel.DrainChatQueue();
}

TEST_F(ReplayPanelTest, AFullQueueGivesUpWhenThePlayerHalts)
{
    std::vector<BYTE> rec(96, 0);
    // Fill the queue without the UI thread draining it (no messages pumped here).
    for (int i = 0; i < CDlgReplayPanel::QUEUE_BUFFERS; ++i)
        m_panel.Dispatch(REC_STREAM_COMMAND, 0, rec.data(), (int)rec.size());
    // The play thread keeps handing over records at full speed; it would wait for the UI thread forever.
    std::atomic<bool> bStop(false);
    std::thread play([&] {
        while (!bStop)
            m_panel.Dispatch(REC_STREAM_COMMAND, 0, rec.data(), (int)rec.size());
    });
    Sleep(50);
    // The UI thread says it is pausing: the waiting thread drops its record and goes on.
    EXPECT_TRUE(FinishesWithin(5000, [&] {
        m_panel.SetHalting(TRUE);
        bStop = true;
        play.join();
    }));
    m_panel.SetHalting(FALSE);
    EXPECT_GE(m_panel.DroppedRecords(), 1);
    m_panel.DrainCommandQueue();
    // After the halt, records queue again.
    m_panel.Dispatch(REC_STREAM_COMMAND, 0, rec.data(), (int)rec.size());
}

TEST_F(ReplayPanelTest, EnginesAndWindowsAcrossStopAndRecreate)
{
    Command(Record6(0, {81}, {"Eve"}));
    COLORREF cr = RGB(1, 2, 3);
    Chat(1, &cr, 4);
    Chat(3, "line", 4);
    TakeJournal();
    m_panel.DestroyEngines();
    std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ((std::vector<std::string>{"Uninit", "Screen Uninit", "Stream Destroy"}), journal);
    for (int i = 0; i < REPLAY_SLOTS; ++i)
        EXPECT_EQ(0, m_panel.VideoWindow(i)->GetMediaId());
    EXPECT_FALSE(m_panel.ChatPane()->IsWindowVisible());
    // Playing again starts with an empty layout that the next record fills.
    m_panel.CreateEngines(0);
    EXPECT_EQ(1, m_panel.GetLayoutVersion());
    EXPECT_EQ(0, m_panel.CurrentBlock().wMediaIds[0]);
    Command(Record6(0, {81}));
    EXPECT_EQ(81, m_panel.VideoWindow(0)->GetMediaId());
    // A screen engine that cannot be made again leaves the panel without one, and without a failure.
    g_bScreenFails = true;
    m_panel.RecreateScreenPlayer();
    TakeJournal();
    m_panel.Dispatch(REC_STREAM_DATA, 1, "x", 1);
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(ReplayPanelTest, VideoWindowBackgroundsByState)
{
    Command(Record6(1, {91}));
    CReplayVideoWnd* pEmpty = m_panel.VideoWindow(1);
    CReplayVideoWnd* pWaiting = m_panel.VideoWindow(0);
    PumpFor(50);
    pEmpty->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pWaiting->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Waiting for pictures: black (the text is white in the middle); an empty window: skin colour or picture.
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(pWaiting->m_hWnd, 3, 3));
    EXPECT_NE(RGB(0, 0, 0), ScreenPixel(pEmpty->m_hWnd, 3, 3));
    // Pictures arrived: light grey, kept when the window gets another id.
    pWaiting->SendMessage(WM_VIDEO_RECEIVED, 0, 0);
    pWaiting->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(RGB(229, 229, 229), ScreenPixel(pWaiting->m_hWnd, 3, 3));
    pWaiting->SetMediaId(92);
    pWaiting->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(RGB(229, 229, 229), ScreenPixel(pWaiting->m_hWnd, 3, 3));
}
