// Glasscast.dll by its ordinals: the call journal, pictures from a sender to admitted viewers only, keys to a
// sender that allowed control, and what the object does with broken server messages.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>
#include "Glasscast.h"
#include "LoopbackListener.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "ScreenProtocol.h"
#include "ScreenServer.h"
#include "SharedTopWindow.h"
#include "WirelatchFrame.h"

namespace
{
// SourceProc paints this colour, and the viewer is expected to show it in the middle of its
// picture.
const COLORREF kSourceColour = RGB(200, 40, 90);
// This background colour is handed to StartReceive.
const COLORREF kBack = RGB(162, 179, 223);

// Records the events of one object; they come on the library's threads.
class RecordingSink : public IScreenEvent
{
public:
    // The library raises events on its own threads, so every access to m_events goes through m_cs.
    RecordingSink() { InitializeCriticalSection(&m_cs); }
    ~RecordingSink() { DeleteCriticalSection(&m_cs); }
    // Each event is stored as text, name and value, so tests compare it as a string such as "login
    // 0" or "receive 2".
    void OnScreenLogin(int nResult) override { Add("login " + std::to_string(nResult)); }
    void OnScreenNotice(int nValue) override { Add("notice " + std::to_string(nValue)); }
    // The return value is always 0 for receive and send events.
    int OnScreenReceive(int nState, int) override
    {
        Add("receive " + std::to_string(nState));
        return 0;
    }
    int OnScreenSend(int nState, int) override
    {
        Add("send " + std::to_string(nState));
        return 0;
    }
    // Counts exact matches only, so "receive 1" and "receive 2" are kept apart.
    int Count(const std::string& strEvent)
    {
        EnterCriticalSection(&m_cs);
        int n = 0;
        for (const std::string& s : m_events)
            n += s == strEvent;
        LeaveCriticalSection(&m_cs);
        return n;
    }
    // Pumps the test thread's messages until the event has been recorded at least once or dwMs
    // runs out.
    bool WaitFor(const std::string& strEvent, DWORD dwMs = 10000)
    {
        return PumpUntil([&] { return Count(strEvent) > 0; }, dwMs);
    }

private:
    void Add(const std::string& s)
    {
        EnterCriticalSection(&m_cs);
        m_events.push_back(s);
        LeaveCriticalSection(&m_cs);
    }
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_events;
};

// Paints the whole client area in kSourceColour on every WM_PAINT, so a grab of the window gives
// one known colour.
LRESULT CALLBACK SourceProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        HBRUSH hBrush = CreateSolidBrush(kSourceColour);
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

class GlasscastTest : public ::testing::Test
{
protected:
    // The server starts on port 0, so a free port is picked; LoggedIn later reads it through
    // GetPort. A failed ASSERT here ends SetUp, and the test body is skipped.
    void SetUp() override
    {
        m_hModule = LoadLibraryA("Glasscast.dll");
        ASSERT_NE(nullptr, m_hModule);
        m_pfnCreate = reinterpret_cast<PFN_GlasscastCreateScreen>(reinterpret_cast<void (*)()>(
            GetProcAddress(m_hModule, MAKEINTRESOURCEA(GLASSCAST_ORD_CREATE_SCREEN))));
        m_pfnDestroy = reinterpret_cast<PFN_GlasscastDestroyScreen>(reinterpret_cast<void (*)()>(
            GetProcAddress(m_hModule, MAKEINTRESOURCEA(GLASSCAST_ORD_DESTROY_SCREEN))));
        m_pfnJournal = reinterpret_cast<PFN_GlasscastGetJournal>(reinterpret_cast<void (*)()>(
            GetProcAddress(m_hModule, MAKEINTRESOURCEA(GLASSCAST_ORD_GET_JOURNAL))));
        ASSERT_TRUE(m_pfnCreate && m_pfnDestroy && m_pfnJournal);
        m_server.SetLog(NULL);
        ASSERT_TRUE(m_server.Start(0));
    }
    // Screen objects are destroyed before the windows they may draw into, and the server is
    // stopped last.
    void TearDown() override
    {
        for (IGlasscastScreen* p : m_objects)
            m_pfnDestroy(p);
        for (HWND h : m_windows)
            DestroyWindow(h);
        m_server.Stop();
    }

    // Each created object is remembered, so TearDown destroys it even when a test stops at a
    // failed assertion.
    IGlasscastScreen* Create()
    {
        IGlasscastScreen* p = m_pfnCreate();
        if (p != nullptr)
            m_objects.push_back(p);
        return p;
    }
    // A nonzero Login only means the attempt began. The result arrives later as the "login 0"
    // event, and that event is awaited before the object is returned.
    IGlasscastScreen* LoggedIn(WORD wUser, DWORD dwAccess, RecordingSink& sink)
    {
        IGlasscastScreen* p = Create();
        EXPECT_NE(0, p->Login("127.0.0.1", m_server.GetPort(), wUser, dwAccess, &sink));
        EXPECT_TRUE(sink.WaitFor("login 0"));
        return p;
    }
    // The first call with no buffer gives the length. The second call fills n + 1 bytes, leaving
    // room for the terminator, and resize drops that terminator.
    std::string Journal(IGlasscastScreen* p)
    {
        const int n = m_pfnJournal(p, NULL, 0);
        std::string s(n + 1, '\0');
        m_pfnJournal(p, &s[0], n + 1);
        s.resize(n);
        return s;
    }
    // Source windows use SourceProc and paint kSourceColour, while plain ones are STATIC windows.
    // The class is registered on each call, but only the first registration takes effect.
    HWND Child(int x, int y, bool bSource)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = SourceProc;
        wc.lpszClassName = "GlasscastTestSource";
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(0, bSource ? "GlasscastTestSource" : "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, 200,
                                 150, SharedTopWindow(), NULL, NULL, NULL);
        m_windows.push_back(h);
        UpdateWindow(h);
        return h;
    }
    // Gives screen coordinates, which StartSend takes as its area.
    static RECT ScreenRect(HWND h)
    {
        RECT rc;
        GetWindowRect(h, &rc);
        return rc;
    }

    HMODULE m_hModule = NULL;
    PFN_GlasscastCreateScreen m_pfnCreate = nullptr;
    PFN_GlasscastDestroyScreen m_pfnDestroy = nullptr;
    PFN_GlasscastGetJournal m_pfnJournal = nullptr;
    CScreenServer m_server;
    std::vector<IGlasscastScreen*> m_objects;
    std::vector<HWND> m_windows;
};

TEST_F(GlasscastTest, EverySlotGoesIntoTheJournalInOrderAndNoKeyCode)
{
    RecordingSink sink;
    IGlasscastScreen* p = LoggedIn(8, 4711, sink);
    HWND hView = Child(300, 0, false);
    RECT rcEmpty = {0, 0, 0, 0}, rcView = {0, 0, 400, 300};
    p->Suspend(1);
    p->SetSendRect(rcView);
    p->SetSendParams(2000000, 10000);
    p->Reserved7();
    p->Reserved8();
    p->SetFlag(1);
    // The access number 99 is passed here but must not appear in the journal, and the journal
    // shows only user and control.
    EXPECT_TRUE(p->StartReceive(16, 99, hView, kBack, 0));
    EXPECT_EQ(0, p->CheckReceive()) << "nothing received yet";
    p->Show(0);
    p->SetViewRect(hView, rcView);
    p->EnableControl(1);
    p->SendKey(WM_KEYDOWN, 0x51, 0x100001);
    p->SetTrueColor(0);
    p->Stop();
    EXPECT_TRUE(p->StartSend(rcEmpty, 1));
    p->Stop();
    p->Logout();

    // Reserved7 and Reserved8 are absent from this list, so they are not checked. Each entry is
    // searched for from where the previous one was found, so the list checks the order of the
    // calls.
    const char* expected[] = {
        "Login 127.0.0.1:", "Logged in result=0", "Suspend 1", "SetSendRect 0,0,400,300",
        "SetSendParams 2000000 10000", "SetFlag 1", "StartReceive user=16 control=0", "CheckReceive 0", "Show 0",
        "SetViewRect 0,0,400,300", "EnableControl 1", "SendKey sent", "SetTrueColor 0", "Stop",
        "StartSend 0,0,0,0 control=1", "Stop", "Logout",
    };
    const std::string strJournal = Journal(p);
    size_t nAt = 0;
    for (const char* psz : expected)
    {
        const size_t nFound = strJournal.find(psz, nAt);
        ASSERT_NE(std::string::npos, nFound) << psz << " after offset " << nAt << " in\n" << strJournal;
        nAt = nFound;
    }
    // The login line holds the server's random port: the codes are looked for in the lines after it.
    const size_t nAfterLogin = strJournal.find('\n', strJournal.find("Login 127.0.0.1:"));
    const std::string strRest = nAfterLogin == std::string::npos ? std::string() : strJournal.substr(nAfterLogin);
    // 81 is 0x51 in decimal. Neither the key code nor the login's access number 4711 may be
    // written after the login line.
    EXPECT_EQ(std::string::npos, strRest.find("81")) << "the key code (0x51) is not written";
    EXPECT_EQ(std::string::npos, strRest.find("4711")) << "nor is the access number";
}

TEST_F(GlasscastTest, AViewerWithTheSendersNumberSeesTheAreaAndHearsTheStop)
{
    RecordingSink senderSink, viewerSink, strangerSink;
    IGlasscastScreen* pSender = LoggedIn(8, 1111, senderSink);
    IGlasscastScreen* pViewer = LoggedIn(16, 2222, viewerSink);
    IGlasscastScreen* pStranger = LoggedIn(24, 3333, strangerSink);
    HWND hSource = Child(0, 0, true);
    HWND hView = Child(220, 0, false);
    HWND hStrangerView = Child(430, 0, false);

    // The viewer asks for user 8 with the sender's access number 1111. The stranger asks for the
    // same user with 1112.
    ASSERT_TRUE(pViewer->StartReceive(8, 1111, hView, kBack, 0));
    ASSERT_TRUE(pStranger->StartReceive(8, 1112, hStrangerView, kBack, 0));
    ASSERT_TRUE(pSender->StartSend(ScreenRect(hSource), 0));
    // The sender's state 3 and the viewer's state 1 must be reported before the picture is
    // checked.
    EXPECT_TRUE(senderSink.WaitFor("send 3"));
    ASSERT_TRUE(viewerSink.WaitFor("receive 1"));
    EXPECT_NE(0, pViewer->CheckReceive());
    // The picture goes into a child window that the library creates inside hView, not into hView
    // itself.
    HWND hDrawing = GetWindow(hView, GW_CHILD);
    ASSERT_NE(nullptr, hDrawing) << "the picture is drawn into a child of the given window";
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hDrawing, 100, 75) == kSourceColour; }))
        << std::hex << ScreenPixel(hDrawing, 100, 75);

    // 0 is SW_HIDE and 5 is SW_SHOW. Show is applied to the drawing child.
    pViewer->Show(0);
    EXPECT_FALSE(IsWindowVisible(hDrawing));
    pViewer->Show(5);
    EXPECT_TRUE(IsWindowVisible(hDrawing));

    pSender->Stop();
    // After the sender stops, the viewer must report state 2.
    EXPECT_TRUE(viewerSink.WaitFor("receive 2"));
    PumpFor(300);
    EXPECT_EQ(0, strangerSink.Count("receive 1")) << "a wrong access number gets no picture";
    EXPECT_EQ(0, pStranger->CheckReceive());
    EXPECT_EQ(0, strangerSink.Count("receive 2"));
    // Every picture the server received was relayed exactly once, and that one copy went to the
    // admitted viewer.
    const ScreenServerStats stats = m_server.GetStats();
    EXPECT_GT(stats.nPictures, 0);
    EXPECT_EQ(stats.nPictures, stats.nPicturesRelayed) << "each picture went to the admitted viewer alone";
}

TEST_F(GlasscastTest, KeysReachOnlyASenderThatAllowedControl)
{
    // Each row gives the sender's permission, the viewer's control setting, and the journal note
    // each side should show. A null sender note means nothing may reach the sender.
    struct Row
    {
        const char* pszCase;
        BOOL bSenderAllows;
        BYTE bViewerControl;
        const char* pszViewerNote;
        const char* pszSenderNote; // null: nothing reaches the sender
    } rows[] = {
        {"control allowed and enabled", 1, 1, "SendKey sent", "replayed"},
        {"sender sends without control", 0, 1, "SendKey sent", "refused"},
        {"viewer's control not enabled", 1, 0, "SendKey not sent", nullptr},
    };
    WORD wUser = 8;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        RecordingSink senderSink, viewerSink;
        // Each row uses fresh user numbers, 8 and 16, then 24 and 32, then 40 and 48, so rows
        // cannot see each other's sessions. The sender's access number is 5000 plus its user.
        const WORD wSender = wUser, wViewer = (WORD)(wUser + 8);
        wUser = (WORD)(wUser + 16);
        IGlasscastScreen* pSender = LoggedIn(wSender, 5000 + wSender, senderSink);
        IGlasscastScreen* pViewer = LoggedIn(wViewer, 6000, viewerSink);
        HWND hView = Child(220, 160, false);
        RECT rcSmall = {0, 0, 64, 48};
        // The last argument, 1, asks for control on the viewing side.
        ASSERT_TRUE(pViewer->StartReceive(wSender, 5000 + wSender, hView, kBack, 1));
        // The second argument tells whether the sender allows control.
        ASSERT_TRUE(pSender->StartSend(rcSmall, row.bSenderAllows));
        ASSERT_TRUE(viewerSink.WaitFor("receive 1"));
        pViewer->EnableControl(row.bViewerControl);
        // A harmless key: Shift.
        pViewer->SendKey(WM_KEYDOWN, VK_SHIFT, 0);
        // The viewer's journal alone shows whether the key left the viewer.
        EXPECT_NE(std::string::npos, Journal(pViewer).find(row.pszViewerNote));
        if (row.pszSenderNote != nullptr)
            EXPECT_TRUE(PumpUntil([&] { return Journal(pSender).find(row.pszSenderNote) != std::string::npos; }))
                << Journal(pSender);
        else
        {
            PumpFor(300);
            // After 300 ms, the sender's journal must hold no "Key from" line.
            EXPECT_EQ(std::string::npos, Journal(pSender).find("Key from")) << Journal(pSender);
        }
        pSender->Stop();
        pViewer->Stop();
    }
}

TEST_F(GlasscastTest, NothingStartsWithoutALogin)
{
    RecordingSink sink;
    IGlasscastScreen* p = Create();
    RECT rc = {0, 0, 10, 10};
    // Without a login, both starts fail at once and nothing has been received.
    EXPECT_FALSE(p->StartSend(rc, 0));
    EXPECT_FALSE(p->StartReceive(8, 1, Child(0, 160, false), kBack, 0));
    EXPECT_EQ(0, p->CheckReceive());

    // An empty server address makes Login return 0 at once, so no event follows.
    EXPECT_EQ(0, p->Login("", 1, 8, 1, &sink)) << "no server address";

    // A port where nobody listens any more: the login fails on the object's thread.
    unsigned short wPort = 0;
    {
        // The listener is destroyed at the end of this block. Its port is then closed, and the
        // connection attempt fails later on the object's thread.
        CLoopbackListener gone;
        wPort = gone.Port();
    }
    ASSERT_NE(0, p->Login("127.0.0.1", wPort, 8, 1, &sink));
    EXPECT_TRUE(sink.WaitFor("login -1"));
    EXPECT_FALSE(p->StartSend(rc, 0)) << "still no connection";
}

TEST_F(GlasscastTest, BrokenServerMessagesAreDroppedAndTheConnectionGoesOn)
{
    CLoopbackListener peer;
    RecordingSink sink;
    IGlasscastScreen* p = Create();
    ASSERT_NE(0, p->Login("127.0.0.1", peer.Port(), 8, 1, &sink));
    // The test plays the server itself so it can send malformed messages over the real connection.
    SOCKET s = peer.Accept(10000, 10000);
    ASSERT_NE(INVALID_SOCKET, s);
    std::vector<char> login;
    wirelatch::FrameReader reader(s);
    // The client's login request arrives as one frame of 8 bytes.
    ASSERT_TRUE(reader.Read(login));
    ASSERT_EQ(8u, login.size());

    using namespace screenproto;
    // Each message starts with its type byte. Every one of them must be rejected without closing
    // the connection.
    std::vector<std::vector<uint8_t>> broken = {
        {LOGIN_REPLY, 0},                          // short
        {LOGIN_REPLY, 0, 0, 0, 0, 0, 0, 0, 0},     // a byte too many
        {0x77, 0, 0, 0},                           // unknown type
        {PICTURE, 0, 8, 0, 0xA0, 0x0F, 1, 0, 1, 2, 3}, // 4000 pixels wide
        {PICTURE, 0, 8, 0, 2, 0, 2, 0, 1, 2, 3},   // shorter than its 2x2 header says
    };
    for (const auto& m : broken)
        ASSERT_TRUE(wirelatch::SendFrame(s, m.data(), (uint32_t)m.size()));
    // This is a well-formed 8-byte login reply, sent after all the broken messages.
    const uint8_t ok[8] = {LOGIN_REPLY, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(wirelatch::SendFrame(s, ok, sizeof(ok)));
    EXPECT_TRUE(sink.WaitFor("login 0")) << "the good message after the broken ones still arrives";
    // Exactly one "login 0" may be reported, so none of the broken LOGIN_REPLY messages counted.
    EXPECT_EQ(1, sink.Count("login 0"));
    const std::string strJournal = Journal(p);
    size_t nDropped = 0;
    // Counts every "Dropped" in the journal. Five broken messages must give exactly five.
    for (size_t at = strJournal.find("Dropped"); at != std::string::npos; at = strJournal.find("Dropped", at + 1))
        nDropped++;
    EXPECT_EQ(broken.size(), nDropped) << strJournal;
}
} // namespace
