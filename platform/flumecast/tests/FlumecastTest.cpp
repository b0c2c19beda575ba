// Flumecast.dll by its ordinals: the record layouts, the media server states from the engine's thread,
// files it opens or refuses, pictures from a sharer to the subscribers it admits, the end-of-file notice,
// the record sink, and broken server messages.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "Flumecast.h"
#include "LoopbackListener.h"
#include "MediaServer.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "ScreenProtocol.h"
#include "SharedTopWindow.h"
#include "TempDir.h"
#include "WirelatchFrame.h"

namespace
{
// Records states with the thread they came on.
class StateSink : public IMediaServerEvent
{
public:
    // Callbacks come on the engine's threads while the test thread reads, so both vectors are
    // guarded by this lock.
    StateSink() { InitializeCriticalSection(&m_cs); }
    ~StateSink() { DeleteCriticalSection(&m_cs); }
    void OnMediaServerState(int nState) override
    {
        EnterCriticalSection(&m_cs);
        m_states.push_back(nState);
        // The thread is stored with each state so that OnlyOtherThreads can check that no callback
        // ran on the test's thread.
        m_threads.push_back(GetCurrentThreadId());
        LeaveCriticalSection(&m_cs);
    }
    std::vector<int> States()
    {
        EnterCriticalSection(&m_cs);
        std::vector<int> v = m_states;
        LeaveCriticalSection(&m_cs);
        return v;
    }
    bool OnlyOtherThreads()
    {
        EnterCriticalSection(&m_cs);
        bool b = true;
        // Also true when no state has come yet.
        for (DWORD id : m_threads)
            b = b && id != GetCurrentThreadId();
        LeaveCriticalSection(&m_cs);
        return b;
    }
    bool WaitFor(const std::vector<int>& expected, DWORD dwMs = 10000)
    {
        // Pumps messages while it waits and compares the whole sequence, so an extra or missing
        // state fails once the time (10 s by default) runs out.
        return PumpUntil([&] { return States() == expected; }, dwMs);
    }

private:
    CRITICAL_SECTION m_cs;
    std::vector<int> m_states;
    std::vector<DWORD> m_threads;
};

// Counts the writes and keeps the flags, length and thread of the last one; the engine's thread
// writes these fields while the test thread reads them, hence volatile.
class RecordSink : public IStreamRecordSink
{
public:
    void WriteMedia(uint32_t dwFlags, const void*, uint32_t dwLength) override
    {
        // Interlocked so the count stays exact; the other fields are only read as the latest
        // values.
        InterlockedIncrement(&m_lCount);
        m_dwFlags = dwFlags;
        m_dwLength = dwLength;
        m_dwThread = GetCurrentThreadId();
    }
    volatile long m_lCount = 0;
    volatile uint32_t m_dwFlags = 0, m_dwLength = 0;
    volatile DWORD m_dwThread = 0;
};

// Messages posted to the test windows.
std::vector<std::pair<UINT, WPARAM>> g_posted;

// Records stream notices and returns before DefWindowProcA; they are handled on the test thread
// while it pumps, so g_posted needs no lock.
LRESULT CALLBACK PageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_STREAM_NOTIFY || uMsg == WM_STREAM_PICTURE)
    {
        g_posted.push_back({uMsg, wParam});
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

int CountPosted(UINT uMsg, WPARAM wParam)
{
    int n = 0;
    for (const auto& m : g_posted)
        n += m.first == uMsg && m.second == wParam;
    return n;
}

// A WAV file: a format chunk with the byte rate, optional chunks before the data, nData bytes of silence
// (the data chunk's size field says nClaimed when given).
std::string WavBytes(uint32_t dwByteRate, uint32_t nData, bool bListFirst = false, uint32_t nClaimed = 0)
{
    std::string s;
    // Values are appended in host order, which on Windows is the little-endian order a WAV file
    // needs.
    auto u32 = [&](uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    s += "RIFF";
    // The RIFF size field stays 0; WavSeconds never reads it.
    u32(0);
    s += "WAVE";
    if (bListFirst)
    {
        s += "LIST";
        u32(5);
        // Five bytes of data plus one zero pad byte keep the fmt chunk on an even offset, as the
        // reader's padding step expects.
        s += std::string(5, 'x') + '\0'; // odd size: one pad byte
    }
    s += "fmt ";
    u32(16);
    // PCM (1), 2 channels, sample rate dwByteRate / 4, block align 4, 16 bits: 2 channels of 2
    // bytes make the 4 bytes per frame.
    u16(1);
    u16(2);
    u32(dwByteRate / 4);
    u32(dwByteRate);
    u16(4);
    u16(16);
    s += "data";
    // A zero nClaimed means the size field holds the real size.
    u32(nClaimed ? nClaimed : nData);
    s += std::string(nData, '\0');
    return s;
}

void WriteBytes(const std::string& strPath, const std::string& bytes)
{
    // CREATE_ALWAYS replaces an earlier file of the same name.
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD dw = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &dw, NULL);
    CloseHandle(h);
}

class FlumecastTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // g_posted is global, so each test starts with it empty.
        g_posted.clear();
        m_hModule = LoadLibraryA("Flumecast.dll");
        ASSERT_NE(nullptr, m_hModule);
        Bind(m_create, FLUMECAST_ORD_CREATE);
        Bind(m_destroy, FLUMECAST_ORD_DESTROY);
        Bind(m_connect, FLUMECAST_ORD_CONNECT);
        Bind(m_disconnect, FLUMECAST_ORD_DISCONNECT);
        Bind(m_subscribe, FLUMECAST_ORD_SUBSCRIBE);
        Bind(m_open, FLUMECAST_ORD_OPEN_FILE);
        Bind(m_close, FLUMECAST_ORD_CLOSE_FILE);
        Bind(m_control, FLUMECAST_ORD_CONTROL);
        Bind(m_startOutput, FLUMECAST_ORD_START_OUTPUT);
        Bind(m_stopOutput, FLUMECAST_ORD_STOP_OUTPUT);
        Bind(m_updateOutput, FLUMECAST_ORD_UPDATE_OUTPUT);
        Bind(m_setRecordSink, FLUMECAST_ORD_SET_RECORD_SINK);
        Bind(m_setQuality, FLUMECAST_ORD_SET_QUALITY);
        Bind(m_resize, FLUMECAST_ORD_RESIZE);
        Bind(m_journal, FLUMECAST_ORD_GET_JOURNAL);
        m_server.SetLog(NULL);
        // Started on port 0; the tests connect to whatever port GetPort reports afterwards.
        ASSERT_TRUE(m_server.Start(0));
    }
    void TearDown() override
    {
        // Engines are destroyed before the windows they draw into and before the server stops.
        for (FLUMECAST_HANDLE& h : m_engines)
            m_destroy(&h);
        for (HWND h : m_windows)
            DestroyWindow(h);
        m_server.Stop();
    }
    // A failed ASSERT here returns only from Bind, not from SetUp, but the test is still marked as
    // failed.
    template <class T> void Bind(T& pfn, int nOrdinal)
    {
        pfn = reinterpret_cast<T>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, MAKEINTRESOURCEA(nOrdinal))));
        ASSERT_NE(nullptr, pfn) << "ordinal " << nOrdinal;
    }
    FLUMECAST_HANDLE Engine(IMediaServerEvent* pSink)
    {
        // Each engine is remembered so that TearDown destroys it, even when a test ends early.
        m_engines.push_back(m_create(pSink));
        return m_engines.back();
    }
    FLUMECAST_HANDLE Connected(StateSink& sink, uint16_t wUser, uint32_t dwPassword)
    {
        FLUMECAST_HANDLE h = Engine(&sink);
        EXPECT_NE(0, m_connect(h, "127.0.0.1", m_server.GetPort(), wUser, dwPassword));
        // The whole sequence must be exactly the login state, so any state before it fails the
        // wait.
        EXPECT_TRUE(sink.WaitFor({MEDIA_LOGIN_OK}));
        return h;
    }
    HWND Page(int x)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PageProc;
        // A black background: the tests read a black pixel as "no picture yet".
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = "FlumecastTestPage";
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(0, "FlumecastTestPage", "", WS_CHILD | WS_VISIBLE, x, 0, 240, 180, SharedTopWindow(),
                                 NULL, NULL, NULL);
        m_windows.push_back(h);
        // Paints the black background at once, so ScreenPixel reads black before any picture
        // arrives.
        UpdateWindow(h);
        return h;
    }
    // An open record as the media page fills it.
    static FlumecastOpenParams Params(const std::wstring& strPath, HWND hPage)
    {
        FlumecastOpenParams p = {};
        p.wQuality = p.wQualityAgain = 85;
        p.dwBitrate = 150000;
        p.dwOne = 1;
        // wcsncpy pads the rest of szPath with zeros; a path of FLUMECAST_MAX_PATH characters or
        // more would leave no NUL.
        wcsncpy(p.szPath, strPath.c_str(), FLUMECAST_MAX_PATH);
        // The page acts as both output and notify window, passed as 32-bit numbers.
        p.control.hOutput = p.control.hNotify = HandleToULong(hPage);
        p.control.uNotifyMsg = WM_STREAM_NOTIFY;
        // A 240x155 rectangle on the 240x180 page; the journal test expects "0,0,240,155" back
        // from an APPLY_RECT.
        SetRect(&p.control.rcPicture, 0, 0, 240, 155);
        return p;
    }
    std::string Journal(FLUMECAST_HANDLE h)
    {
        // The first call, with no buffer, gets the whole length; the second writes into n + 1
        // bytes, because the copy is cut to the capacity minus 1.
        const int n = m_journal(h, NULL, 0);
        std::string s(n + 1, '\0');
        m_journal(h, &s[0], n + 1);
        s.resize(n);
        return s;
    }
    // Widens byte by byte, which is enough for the ASCII file names used here.
    static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

    HMODULE m_hModule = NULL;
    PFN_FlumecastCreate m_create = nullptr;
    PFN_FlumecastDestroy m_destroy = nullptr;
    PFN_FlumecastConnect m_connect = nullptr;
    PFN_FlumecastDisconnect m_disconnect = nullptr;
    PFN_FlumecastSubscribe m_subscribe = nullptr;
    PFN_FlumecastOpenFile m_open = nullptr;
    PFN_FlumecastCloseFile m_close = nullptr;
    PFN_FlumecastControl m_control = nullptr;
    PFN_FlumecastStartOutput m_startOutput = nullptr;
    PFN_FlumecastStopOutput m_stopOutput = nullptr;
    PFN_FlumecastUpdateOutput m_updateOutput = nullptr;
    PFN_FlumecastSetRecordSink m_setRecordSink = nullptr;
    PFN_FlumecastSetQuality m_setQuality = nullptr;
    PFN_FlumecastResize m_resize = nullptr;
    PFN_FlumecastGetJournal m_journal = nullptr;
    CMediaServer m_server;
    std::vector<FLUMECAST_HANDLE> m_engines;
    std::vector<HWND> m_windows;
    TempDir m_dir{"flumecast"};
};

TEST_F(FlumecastTest, StatesComeFromTheEngineThreadAndADropEndsInReconnectedOrFailed)
{
    StateSink sink;
    // User 8 with password 4711, the same pair the subscriber tests use as the sharer's key.
    FLUMECAST_HANDLE h = Connected(sink, 8, 4711);
    const unsigned short wPort = m_server.GetPort();
    m_server.Stop();
    // The earlier wait for {MEDIA_LOGIN_OK} passed, and this sequence starts with 2, so
    // MEDIA_LOGIN_OK is 2; stopping the server must then give 3 and 5.
    ASSERT_TRUE(sink.WaitFor({2, 3, 5}));
    // A restart on the port the engine knew lets its reconnect succeed, which adds state 4.
    ASSERT_TRUE(m_server.Start(wPort));
    EXPECT_TRUE(sink.WaitFor({2, 3, 5, 4})) << "back on the same port";
    // Stopping again with no restart: after 3 and 5 the engine gives up with 6.
    m_server.Stop();
    EXPECT_TRUE(sink.WaitFor({2, 3, 5, 4, 3, 5, 6})) << "never back";
    // Every state so far came on a thread other than the test's.
    EXPECT_TRUE(sink.OnlyOtherThreads());
    EXPECT_EQ(1, m_disconnect(h));

    StateSink refused;
    FLUMECAST_HANDLE hLone = Engine(&refused);
    // Connect returns nonzero as the attempt starts, even with nobody listening; the failure
    // arrives later as a state.
    EXPECT_NE(0, m_connect(hLone, "127.0.0.1", wPort, 9, 1));
    EXPECT_TRUE(refused.WaitFor({MEDIA_LOGIN_FAILED})) << "nobody listens";
    // An empty address is refused at once with 0.
    EXPECT_EQ(0, m_connect(hLone, "", wPort, 9, 1)) << "no address";
}

TEST_F(FlumecastTest, OpenFileTakesAWavLengthFromItsHeaderAndRefusesWhatItCannotRead)
{
    // Cases: 352800 / 176400 = 2.0 s; 4000 / 8000 = 0.5 s after skipping an odd LIST chunk and an
    // upper-case extension; 1500 of 100000 claimed bytes at 1000/s = 1.5 s; 0 bytes = 0.0 s and
    // still accepted; 36 bytes end just after the fmt chunk (12 + 8 + 16), so there is no data
    // chunk; rate 0; a RIFX head; 4 bytes; and an mp3 whose length comes from the settings.
    struct Case
    {
        const char* pszName;
        std::string bytes;
        int nResult;
        double dLength;
    } cases[] = {
        {"two.wav", WavBytes(176400, 352800), 1, 2.0},
        {"list.WAV", WavBytes(8000, 4000, true), 1, 0.5},
        {"cut.wav", WavBytes(1000, 1500, false, 100000), 1, 1.5}, // the data chunk claims more than is there
        {"empty.wav", WavBytes(1000, 0), 1, 0.0},
        {"nodata.wav", WavBytes(1000, 0).substr(0, 36), 0, 0},
        {"zero-rate.wav", WavBytes(0, 100), 0, 0},
        {"garbled.wav", std::string("RIFX\0\0\0\0WAVE", 12), 0, 0},
        {"short.wav", "RIFF", 0, 0},
        {"clip.mp3", "ID3", 1, 60.0}, // other files: Flumecast.ini
    };
    StateSink sink;
    FLUMECAST_HANDLE h = Engine(&sink);
    HWND hPage = Page(0);
    for (const Case& c : cases)
    {
        const std::string strPath = m_dir.File(c.pszName);
        WriteBytes(strPath, c.bytes);
        FlumecastOpenParams p = Params(Wide(strPath), hPage);
        // -1 shows whether open wrote the length, since every accepted case expects at least 0.
        p.control.dLength = -1;
        EXPECT_EQ(c.nResult, m_open(h, &p)) << c.pszName;
        if (c.nResult != 0)
        {
            EXPECT_DOUBLE_EQ(c.dLength, p.control.dLength) << c.pszName;
            FlumecastPlayControl query = {};
            // The engine must report the same length again when queried after the open.
            EXPECT_EQ(1, m_control(h, &query, FLUMECAST_QUERY));
            EXPECT_DOUBLE_EQ(c.dLength, query.dLength) << c.pszName;
        }
        // Closed on every round, so each open starts with no file.
        m_close(h);
    }
    FlumecastOpenParams missing = Params(Wide(m_dir.File("missing.wav")), hPage);
    EXPECT_EQ(0, m_open(h, &missing));
    FlumecastOpenParams unterminated = Params(L"", hPage);
    // Every character of szPath is set, leaving no NUL; open must refuse it rather than read past
    // the array.
    for (WCHAR& ch : unterminated.szPath)
        ch = L'a';
    EXPECT_EQ(0, m_open(h, &unterminated)) << "a path without its NUL";
    EXPECT_EQ(0, m_open(h, nullptr));
    EXPECT_EQ(0, m_open(nullptr, &missing)) << "no engine";
}

TEST_F(FlumecastTest, ASubscriberWithTheSharersKeySeesThePicturesPlayPauseAndSeek)
{
    StateSink sharerStates, viewerStates, strangerStates;
    // Three users; only the viewer gives the sharer's own user 8 and key 4711 when subscribing.
    FLUMECAST_HANDLE hSharer = Connected(sharerStates, 8, 4711);
    FLUMECAST_HANDLE hViewer = Connected(viewerStates, 16, 99);
    FLUMECAST_HANDLE hStranger = Connected(strangerStates, 24, 98);
    HWND hShare = Page(0), hView = Page(250), hStranger_ = Page(500);
    const std::string strPath = m_dir.File("music.wav");
    WriteBytes(strPath, WavBytes(1000, 30000)); // 30 seconds

    EXPECT_EQ(1, m_startOutput(hViewer, hView, 0));
    EXPECT_EQ(1, m_subscribe(hViewer, 1, 8, 4711));
    EXPECT_EQ(1, m_startOutput(hStranger, hStranger_, 0));
    // The same user with a wrong key: the subscribe call still succeeds, but no pictures come.
    EXPECT_EQ(1, m_subscribe(hStranger, 1, 8, 4712)) << "a wrong key is sent, and admits nothing";
    FlumecastOpenParams p = Params(Wide(strPath), hShare);
    ASSERT_EQ(1, m_open(hSharer, &p));
    ASSERT_TRUE(PumpUntil([] { return CountPosted(WM_STREAM_PICTURE, STREAM_PICTURE_SHOWN) > 0; }));
    // Extra time in which a second SHOWN notice would arrive if the engine sent one per picture.
    PumpFor(300);
    EXPECT_EQ(1, CountPosted(WM_STREAM_PICTURE, STREAM_PICTURE_SHOWN)) << "only at the first picture";

    // Pictures reach each window in their own time on a busy machine: what must show is waited for.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hView, 120, 100) != RGB(0, 0, 0); }));
    const COLORREF crFirst = ScreenPixel(hView, 120, 100);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hShare, 120, 100) != RGB(0, 0, 0); }))
        << "the sharer sees its own pictures";
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(hStranger_, 120, 100)) << "the wrong key admits nothing";
    // The 30 s file plays on, so a later picture shows a different colour at the same pixel.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hView, 120, 100) != crFirst; }))
        << "the pictures follow the position";

    p.control.nPlayState = FLUMECAST_PAUSE;
    EXPECT_EQ(1, m_control(hSharer, &p.control, FLUMECAST_APPLY_STATE));
    // A picture on its way at the pause may still show; then the view stands still.
    COLORREF crPaused = ScreenPixel(hView, 120, 100);
    // Loops until two readings 400 ms apart agree: a late picture changes crPaused once, then the
    // view settles.
    EXPECT_TRUE(PumpUntil([&] {
        PumpFor(400);
        COLORREF cr = ScreenPixel(hView, 120, 100);
        bool bStill = cr == crPaused;
        crPaused = cr;
        return bStill;
    }));
    FlumecastPlayControl q1 = {}, q2 = {};
    m_control(hSharer, &q1, FLUMECAST_QUERY);
    PumpFor(1200);
    m_control(hSharer, &q2, FLUMECAST_QUERY);
    EXPECT_EQ(crPaused, ScreenPixel(hView, 120, 100)) << "a pause freezes them";
    // The position must not move during the 1.2 s pause.
    EXPECT_DOUBLE_EQ(q1.dPosition, q2.dPosition);

    p.control.dPosition = 20.5;
    EXPECT_EQ(1, m_control(hSharer, &p.control, FLUMECAST_SEEK));
    m_control(hSharer, &q1, FLUMECAST_QUERY);
    EXPECT_DOUBLE_EQ(20.5, q1.dPosition);
    // 1e9 s is far past the 30 s file; the seek clamps to its length.
    p.control.dPosition = 1e9;
    m_control(hSharer, &p.control, FLUMECAST_SEEK);
    m_control(hSharer, &q1, FLUMECAST_QUERY);
    EXPECT_DOUBLE_EQ(30.0, q1.dPosition) << "a seek stops at the end";

    // Unsubscribing with the same key, then stopping the output, must leave the view black again.
    EXPECT_EQ(1, m_subscribe(hViewer, 0, 8, 4711));
    EXPECT_EQ(1, m_stopOutput(hViewer));
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hView, 120, 100) == RGB(0, 0, 0); })) << "the output ended";
}

TEST_F(FlumecastTest, TheEndOfTheFileIsPostedOnceAndTheRecordSinkGetsPicturesFromTheEngineThread)
{
    StateSink sink;
    FLUMECAST_HANDLE h = Engine(&sink);
    HWND hPage = Page(0);
    const std::string strPath = m_dir.File("short.wav");
    // 300 bytes at 1000 bytes/s last 0.3 s, so the end arrives quickly.
    WriteBytes(strPath, WavBytes(1000, 300)); // 0.3 seconds
    RecordSink record;
    // 1 attaches the sink; 0 with nullptr detaches it at the end.
    EXPECT_EQ(1, m_setRecordSink(h, 1, &record));
    FlumecastOpenParams p = Params(Wide(strPath), hPage);
    ASSERT_EQ(1, m_open(h, &p));
    ASSERT_TRUE(PumpUntil([] { return CountPosted(WM_STREAM_NOTIFY, STREAM_NOTIFY_END_OF_FILE) > 0; }));
    PumpFor(500);
    // While the position stays at the end, the notice is not repeated in the extra 500 ms.
    EXPECT_EQ(1, CountPosted(WM_STREAM_NOTIFY, STREAM_NOTIFY_END_OF_FILE)) << "once, until it is sought";
    p.control.dPosition = 0;
    m_control(h, &p.control, FLUMECAST_SEEK);
    // A seek back to 0 plays the file again and posts the end a second time.
    EXPECT_TRUE(PumpUntil([] { return CountPosted(WM_STREAM_NOTIFY, STREAM_NOTIFY_END_OF_FILE) == 2; }));

    EXPECT_GT(record.m_lCount, 0);
    EXPECT_LT(record.m_dwLength, 65536u) << "one record of the recording";
    // Records are written on the engine's thread, never on the test's.
    EXPECT_NE(GetCurrentThreadId(), record.m_dwThread);
    EXPECT_EQ(1, m_setRecordSink(h, 0, nullptr));
    const long lAfter = record.m_lCount;
    PumpFor(400);
    // Counted over 400 ms after detaching; a single late write would change the count.
    EXPECT_EQ(lAfter, record.m_lCount) << "nothing after the sink is taken off";
}

TEST_F(FlumecastTest, EveryCallIsJournalledWithoutPasswordOrKey)
{
    StateSink sink;
    FLUMECAST_HANDLE h = Connected(sink, 8, 4711);
    HWND hPage = Page(0);
    const std::string strPath = m_dir.File("j.wav");
    WriteBytes(strPath, WavBytes(1000, 5000));
    FlumecastOpenParams p = Params(Wide(strPath), hPage);
    m_subscribe(h, 1, 16, 5150);
    m_startOutput(h, hPage, 2);
    m_updateOutput(h);
    m_open(h, &p);
    m_control(h, &p.control, FLUMECAST_APPLY_RECT);
    m_setQuality(h, 300000, 70);
    m_setRecordSink(h, 0, nullptr);
    m_resize(h);
    m_close(h);
    m_stopOutput(h);
    m_subscribe(h, 0, 16, 5150);
    m_disconnect(h);
    const char* expected[] = {"Create", "Connect 127.0.0.1:", "State 2", "Subscribe 1 user=16", "StartOutput device=2",
                              "UpdateOutput", "OpenFile ", "Control 2 0,0,240,155", "SetQuality 300000 70",
                              "SetRecordSink 0", "Resize", "CloseFile", "StopOutput", "Subscribe 0 user=16",
                              "Disconnect"};
    const std::string strJournal = Journal(h);
    size_t nAt = 0;
    for (const char* psz : expected)
    {
        const size_t nFound = strJournal.find(psz, nAt);
        ASSERT_NE(std::string::npos, nFound) << psz << " after offset " << nAt << " in\n" << strJournal;
        nAt = nFound;
    }
    // Neither the login password nor the subscribe key may appear anywhere in the journal.
    EXPECT_EQ(std::string::npos, strJournal.find("4711")) << strJournal;
    EXPECT_EQ(std::string::npos, strJournal.find("5150")) << strJournal;
}

TEST_F(FlumecastTest, BrokenServerPicturesAreDroppedAndAGoodOneStillShows)
{
    // A bare listener instead of the media server, so the test sends raw frames itself.
    CLoopbackListener peer;
    StateSink sink;
    FLUMECAST_HANDLE h = Engine(&sink);
    HWND hPage = Page(0);
    ASSERT_NE(0, m_connect(h, "127.0.0.1", peer.Port(), 16, 1));
    SOCKET s = peer.Accept(10000, 10000);
    ASSERT_NE(INVALID_SOCKET, s);
    std::vector<char> login;
    wirelatch::FrameReader reader(s);
    // The engine's login frame is read first so the stream is at a frame boundary; its contents
    // are not checked.
    ASSERT_TRUE(reader.Read(login));
    m_startOutput(h, hPage, 0);
    m_subscribe(h, 1, 8, 4711);

    using namespace screenproto;
    // Picture layout as in the good frame: type, a zero byte, 8 (the subscribed user) at bytes
    // 2-3, width at 4-5, height at 6-7, then BGR pixels. 0x0FA0 is 4000.
    std::vector<std::vector<uint8_t>> broken = {
        {PICTURE, 0, 8},                                // short
        {PICTURE, 0, 8, 0, 2, 0, 2, 0, 1, 2, 3},        // shorter than its 2x2 header says
        {PICTURE, 0, 8, 0, 0xA0, 0x0F, 1, 0, 1, 2, 3},  // 4000 pixels wide
        {PICTURE, 0, 8, 0, 0, 0, 1, 0},                 // no width
        {0x77, 0, 0, 0},                                // unknown type
    };
    for (const auto& m : broken)
        ASSERT_TRUE(wirelatch::SendFrame(s, m.data(), (uint32_t)m.size()));
    PumpFor(300);
    // None of the five broken frames may post a SHOWN notice.
    EXPECT_EQ(0, CountPosted(WM_STREAM_PICTURE, STREAM_PICTURE_SHOWN));
    std::vector<uint8_t> good = {PICTURE, 0, 8, 0, 1, 0, 1, 0, 200, 40, 90};
    ASSERT_TRUE(wirelatch::SendFrame(s, good.data(), (uint32_t)good.size()));
    EXPECT_TRUE(PumpUntil([] { return CountPosted(WM_STREAM_PICTURE, STREAM_PICTURE_SHOWN) == 1; }));
    // The single pixel is blue 200, green 40, red 90, so it reads RGB(90, 40, 200) wherever it is
    // stretched.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hPage, 100, 100) == RGB(90, 40, 200); }))
        << "the good picture shows";
    const std::string strJournal = Journal(h);
    size_t nDropped = 0;
    for (size_t at = strJournal.find("Dropped"); at != std::string::npos; at = strJournal.find("Dropped", at + 1))
        nDropped++;
    // Each broken frame leaves exactly one "Dropped" line in the journal.
    EXPECT_EQ(broken.size(), nDropped) << strJournal;
    // The engine goes before its sink and before the peer's end would report a drop to it.
    EXPECT_EQ(1, m_destroy(&m_engines.back()));
}
} // namespace
