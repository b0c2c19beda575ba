// CDlgShareArea over fake screen objects: what each operation asks of the object, the adoption rule, the
// hole and the regions it cuts into its frame window, and the keys it keeps from the dialog.
#include <gtest/gtest.h>

#include <functional>

#include "DlgShareArea.h"
#include "FakeGlasscastScreen.h"
#include "HostWnd.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "ScreenLibrary.h"

namespace
{
// Exposes the protected PreTranslateMessage so the tests can hand the area key messages directly,
// without a message loop.
class TestArea : public CDlgShareArea
{
public:
    TestArea(CWnd* pParent) : CDlgShareArea(pParent) {}
    using CDlgShareArea::PreTranslateMessage;
};

// Formats a rectangle as "left,top,right,bottom", the same form the fake object records in its
// calls (for example "SetSendRect 50,40,250,190"), so rectangles compare as strings and a failure
// prints readably.
std::string Str(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

class DlgShareAreaTest : public ::testing::Test
{
protected:
    // Installs the fake library before any area exists, so every screen object the area makes is a
    // fake. The area sits at (50, 40), 200 by 150, in a 400 by 300 host that is also its frame
    // window.
    void SetUp() override
    {
        ResetFakeScreens();
        static const ScreenLibraryApi s_api = {CreateFakeScreen, DestroyFakeScreen};
        SetScreenLibraryApi(&s_api);
        ASSERT_TRUE(m_host.CreateHost(400, 300));
        m_pArea = new TestArea(&m_host);
        ASSERT_TRUE(m_pArea->Create(&m_host));
        m_pArea->SetFrameWnd(&m_host);
        m_pArea->MoveWindow(50, 40, 200, 150);
        // Creation and the move already ask things of the library, so the record is emptied and
        // each test sees only its own calls.
        ScreenCalls().clear();
    }
    void TearDown() override
    {
        m_pArea->DestroyWindow();
        delete m_pArea;
        m_host.DestroyWindow();
        SetScreenLibraryApi(nullptr);
    }
    // Makes a screen object by logging in at port 9003 as user 16 with 5; objects are numbered
    // from 0 after each reset, and that number leads each recorded call.
    void Login() { m_pArea->StartSender("10.0.0.1", 9003, 16, 5, nullptr); }
    // Bounding box of the host's window region, or all zeros when the host has no region and
    // GetWindowRgn returns ERROR.
    RECT FrameRegionBox()
    {
        RECT rc = {};
        HRGN h = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(m_host.GetSafeHwnd(), h) != ERROR)
            GetRgnBox(h, &rc);
        DeleteObject(h);
        return rc;
    }
    // False when the host has no region at all, so a missing region is not mistaken for a full
    // one.
    bool FrameRegionHas(int x, int y)
    {
        HRGN h = CreateRectRgn(0, 0, 0, 0);
        const bool b = GetWindowRgn(m_host.GetSafeHwnd(), h) != ERROR && PtInRegion(h, x, y);
        DeleteObject(h);
        return b;
    }

    CHostWnd m_host;
    TestArea* m_pArea = nullptr;
};
} // namespace

// Apart from the main-window rows, each row changes one fact of the first. A window is adopted
// only when it is maximised or exactly the screen's size: 1024 by 767 on a 1024 by 768 screen is
// refused. The desktop's title is refused in any case.
TEST(ShareAreaRules, WhichForegroundWindowsAreAdopted)
{
    struct Row
    {
        const char* pszCase;
        CDlgShareArea::WindowFacts facts;
        bool bAdopt;
    } rows[] = {
        {"maximised", {true, false, "Report", true, false, true, 300, 200, 1024, 768}, true},
        {"screen-sized", {true, false, "Report", true, false, false, 1024, 768, 1024, 768}, true},
        {"one pixel short", {true, false, "Report", true, false, false, 1024, 767, 1024, 768}, false},
        {"an ordinary window", {true, false, "Report", true, false, false, 300, 200, 1024, 768}, false},
        {"untitled", {true, false, "", true, false, true, 300, 200, 1024, 768}, false},
        {"no title at all", {true, false, nullptr, true, false, true, 300, 200, 1024, 768}, false},
        {"invisible", {true, false, "Report", false, false, true, 300, 200, 1024, 768}, false},
        {"minimised", {true, false, "Report", true, true, true, 300, 200, 1024, 768}, false},
        {"the desktop", {true, false, "Program Manager", true, false, true, 1024, 768, 1024, 768}, false},
        {"the desktop in capitals", {true, false, "PROGRAM MANAGER", true, false, true, 1024, 768, 1024, 768}, false},
        {"the main window itself", {true, true, "Quenlori", true, false, true, 1024, 768, 1024, 768}, false},
        {"no main window", {false, false, "Report", true, false, true, 1024, 768, 1024, 768}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.bAdopt, CDlgShareArea::ShouldAdopt(row.facts)) << row.pszCase;
}

// The hole is the rectangle moved by half of each border difference, truncated. With a window 408
// wide over a client 400 wide, and 332 high over 300: (408-400)/2 = 4 and (332-300)/2 = 16, so
// {10,20,110,220} becomes {14,36,114,236}. With 405 and 303 the shifts are 5/2 = 2 and 3/2 = 1.
TEST(ShareAreaRules, TheHoleIsShiftedByHalfTheBorders)
{
    struct Row
    {
        const char* pszCase;
        RECT rc;
        int cxWindow, cxClient, cyWindow, cyClient;
        bool bValid;
        RECT hole;
    } rows[] = {
        {"no borders", {10, 20, 110, 220}, 400, 400, 300, 300, true, {10, 20, 110, 220}},
        {"a border of 4 and a caption of 20", {10, 20, 110, 220}, 408, 400, 332, 300, true, {14, 36, 114, 236}},
        {"odd differences truncate", {0, 0, 50, 50}, 405, 400, 303, 300, true, {2, 1, 52, 51}},
        {"empty", {10, 10, 10, 50}, 400, 400, 300, 300, false, {}},
        {"left of and above the origin", {-50, -50, 0, 0}, 400, 400, 300, 300, false, {}},
        {"upside down", {10, 50, 60, 20}, 400, 400, 300, 300, false, {}},
    };
    for (const Row& row : rows)
    {
        RECT hole = {};
        EXPECT_EQ(row.bValid, CDlgShareArea::HoleFor(row.rc, row.cxWindow, row.cxClient, row.cyWindow, row.cyClient,
                                                     &hole))
            << row.pszCase;
        // A rejected rectangle's hole is not compared, since HoleFor gives no promise about it.
        if (row.bValid)
        {
            EXPECT_EQ(Str(row.hole), Str(hole)) << row.pszCase;
        }
    }
}

// With no create or destroy function, no object is ever made: each call reports zero or failure
// and records nothing. The grant is still stored, and key-downs are still taken from the dialog.
TEST_F(DlgShareAreaTest, WithoutAScreenObjectEveryCallIsZeroAndKeysStillStayOut)
{
    static const ScreenLibraryApi s_none = {nullptr, nullptr};
    SetScreenLibraryApi(&s_none);
    EXPECT_EQ(0, m_pArea->StartSender("10.0.0.1", 9003, 16, 5, nullptr));
    EXPECT_FALSE(m_pArea->StartShare());
    EXPECT_FALSE(m_pArea->StartView(24, 9));
    EXPECT_FALSE(m_pArea->ApplyControlGrant());
    m_pArea->SetControlGrant(1);
    EXPECT_EQ(1, m_pArea->GetControlGrant()) << "the grant is kept for a later object";
    MSG msg = {m_pArea->GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(m_pArea->PreTranslateMessage(&msg));
    EXPECT_TRUE(ScreenCalls().empty());
}

// The rows run in order on one object and depend on one another. The first ApplyControlGrant only
// checks reception, because no grant is set yet. SetControlGrant(1) then enables control at once,
// and the next ApplyControlGrant enables it again after the check. The key row records WM_KEYDOWN
// (256) and 'A' (65).
TEST_F(DlgShareAreaTest, EachOperationAsksTheObjectInOrder)
{
    struct Row
    {
        const char* pszCase;
        std::function<int(TestArea&)> call;
        int nResult;
        std::vector<std::string> calls;
    } rows[] = {
        {"sender at the base port", [](TestArea& a) { return a.StartSender("10.0.0.1", 9003, 16, 5, nullptr); }, 1,
         {"1 Login 10.0.0.1 9003 16 5"}},
        {"view", [](TestArea& a) { return (int)a.StartView(24, 9); }, 1,
         {"1 Stop", "1 SetFlag 1", "1 StartReceive 24 9 dfb3a2 0"}},
        {"grant before reception", [](TestArea& a) { return (int)a.ApplyControlGrant(); }, 1, {"1 CheckReceive"}},
        {"grant", [](TestArea& a) {
             a.SetControlGrant(1);
             return 0;
         },
         0, {"1 EnableControl 1"}},
        {"grant again on reception", [](TestArea& a) { return (int)a.ApplyControlGrant(); }, 1,
         {"1 CheckReceive", "1 EnableControl 1"}},
        {"flag", [](TestArea& a) {
             a.SetScreenFlag(0);
             return 0;
         },
         0, {"1 SetFlag 0"}},
        {"shown", [](TestArea& a) { return a.ShowArea(SW_SHOW); }, 1, {"1 Show 5"}},
        {"hidden", [](TestArea& a) { return a.ShowArea(0); }, 1, {"1 Show 0"}},
        {"other show commands reach only the window", [](TestArea& a) { return a.ShowArea(SW_SHOWNA); }, 0, {}},
        {"keys go to the object", [](TestArea& a) {
             MSG msg = {a.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
             return (int)a.PreTranslateMessage(&msg);
         },
         1, {"1 SendKey 256 65"}},
        {"stop", [](TestArea& a) {
             a.StopShare();
             return 0;
         },
         0, {"1 Stop"}},
        {"sender ends", [](TestArea& a) {
             a.StopSender();
             return 0;
         },
         0, {"1 Stop", "1 SetFlag 1", "1 Logout", "1 Destroyed"}},
    };
    // Object 0 is made and dropped first, so that the table's object is 1.
    Login();
    m_pArea->StopSender();
    // The record is emptied before each row, so every row compares only the calls that its own
    // operation made.
    for (const Row& row : rows)
    {
        ScreenCalls().clear();
        EXPECT_EQ(row.nResult, row.call(*m_pArea)) << row.pszCase;
        EXPECT_EQ(row.calls, ScreenCalls()) << row.pszCase;
    }
    // Besides telling the object, ShowArea shows or hides the area's window itself.
    m_pArea->ShowArea(SW_SHOW);
    EXPECT_TRUE(m_pArea->IsWindowVisible());
    m_pArea->ShowArea(0);
    EXPECT_FALSE(m_pArea->IsWindowVisible());

    // A refused view and no reception.
    Login();
    FakeGlasscastScreen::s_bStartReceiveResult = FALSE;
    FakeGlasscastScreen::s_nCheckReceiveResult = 0;
    EXPECT_FALSE(m_pArea->StartView(24, 9));
    ScreenCalls().clear();
    EXPECT_FALSE(m_pArea->ApplyControlGrant());
    EXPECT_EQ(std::vector<std::string>{"2 CheckReceive"}, ScreenCalls()) << "no grant without reception";
}

// The area's rectangle is known to the object from its creation, so UpdateArea alone sends no
// SetSendRect. Only a move does, and it is paired with the host's 400 by 300 client as the view
// rectangle.
TEST_F(DlgShareAreaTest, TheSendingRectangleFollowsTheAreaAndIsToldOnlyOnChange)
{
    Login();
    ScreenCalls().clear();
    m_pArea->UpdateArea(RGB(255, 0, 0));
    RECT rc;
    m_pArea->GetWindowRect(&rc);
    EXPECT_EQ(Str(rc), Str(m_pArea->GetSendRect()));
    m_pArea->UpdateArea(RGB(255, 0, 0));
    m_pArea->UpdateArea(RGB(255, 0, 0));
    EXPECT_EQ(0, CountScreenCalls("SetSendRect")) << "the rectangle was already known from the creation";

    m_pArea->MoveWindow(60, 40, 200, 150);
    m_pArea->GetWindowRect(&rc);
    EXPECT_EQ(1, CountScreenCalls("SetSendRect " + Str(rc)));
    EXPECT_EQ(1, CountScreenCalls("SetViewRect 0,0,400,300"));
    // After the move has been told, a further update sends nothing more, yet the area still
    // reports itself changed.
    m_pArea->UpdateArea(RGB(255, 0, 0));
    EXPECT_EQ(1, CountScreenCalls("SetSendRect"));
    EXPECT_TRUE(m_pArea->IsChanged());

    // StartShare sends exactly that rectangle.
    ScreenCalls().clear();
    // StartShare sends the last rectangle the object was told, with 0 as its last argument.
    EXPECT_TRUE(m_pArea->StartShare());
    EXPECT_EQ(1, CountScreenCalls("StartSend " + Str(rc) + " 0"));
}

// A degenerate display area leaves the hole at zero, and a null one marks the area changed.
// Because the host has no borders, the hole equals the data rectangle.
TEST_F(DlgShareAreaTest, TrackingCutsTheHoleAndTheFrameRegionsFollowTheTable)
{
    Login();
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    RECT rcDegenerate = {10, 10, 10, 10};
    m_pArea->SetDispArea(&rcDegenerate);
    EXPECT_EQ("0,0,0,0", Str(m_pArea->GetHoleRect())) << "an empty rectangle changes nothing";
    m_pArea->SetDispArea(nullptr);
    EXPECT_TRUE(m_pArea->IsChanged());
    RECT rcData = {50, 40, 250, 190};
    m_pArea->SetDispArea(&rcData);
    EXPECT_EQ(Str(rcData), Str(m_pArea->GetHoleRect())) << "the host has no borders";

    ScreenCalls().clear();
    // Tracking resumes the object (Suspend 0) and cuts the hole out of the frame region; the
    // points at (20, 20) and (300, 250) lie outside the hole and stay covered.
    m_pArea->EnableTracking(TRUE);
    EXPECT_TRUE(m_pArea->IsTracking());
    EXPECT_EQ(Str({-10, -10, cx + 100, cy + 100}), Str(FrameRegionBox()));
    EXPECT_FALSE(FrameRegionHas(150, 100)) << "the hole";
    EXPECT_TRUE(FrameRegionHas(20, 20));
    EXPECT_TRUE(FrameRegionHas(300, 250));
    EXPECT_EQ(std::vector<std::string>{"0 Suspend 0"}, ScreenCalls());
    // The red frame around the hole, drawn on the frame window just outside the area.
    m_pArea->UpdateArea(RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(m_host.GetSafeHwnd(), 48, 100));
    EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(m_host.GetSafeHwnd(), 150, 38));
    EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(m_host.GetSafeHwnd(), 251, 100));
    EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(m_host.GetSafeHwnd(), 150, 191));

    ScreenCalls().clear();
    // Ending tracking suspends the object (Suspend 1) and gives the frame a smaller region without
    // the hole.
    m_pArea->EnableTracking(FALSE);
    EXPECT_FALSE(m_pArea->IsTracking());
    EXPECT_EQ(Str({-10, -10, cx + 60, cy + 60}), Str(FrameRegionBox()));
    EXPECT_TRUE(FrameRegionHas(150, 100)) << "the hole is closed";
    EXPECT_EQ(std::vector<std::string>{"0 Suspend 1"}, ScreenCalls());

    // The presenter's frame: the area draws nothing; off again, tracking ends too.
    m_pArea->EnableTracking(TRUE);
    // With the presenter's frame on, the area's own region is empty, so it draws nothing. Turning
    // the frame off restores the area's region and also ends tracking.
    m_pArea->ShowFrame(TRUE);
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(NULLREGION, GetWindowRgn(m_pArea->GetSafeHwnd(), h));
    m_pArea->ShowFrame(FALSE);
    RECT rcBox = {};
    GetWindowRgn(m_pArea->GetSafeHwnd(), h);
    GetRgnBox(h, &rcBox);
    DeleteObject(h);
    EXPECT_EQ(Str({0, 0, cx + 50, cy + 50}), Str(rcBox));
    EXPECT_FALSE(m_pArea->IsTracking());
    EXPECT_EQ(Str({-10, -10, cx + 60, cy + 60}), Str(FrameRegionBox()));
}

// Each row makes a screen-sized popup with the given title, brings it to the foreground, and runs
// one follow tick. The desktop's title is never moved, and a screen deal of 1 blocks adoption.
// Only a deal of 0 moves the window onto the area's sending rectangle.
TEST_F(DlgShareAreaTest, AScreenSizedForegroundWindowIsMovedIntoTheAreaAndTheDesktopIsNot)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    m_pArea->UpdateArea(RGB(255, 0, 0));
    const RECT rcArea = m_pArea->GetSendRect();
    struct Row
    {
        const char* pszTitle;
        int nScreenDeal;
        bool bMoved;
    } rows[] = {{"Program Manager", 0, false}, {"Adopted report", 1, false}, {"Adopted report", 0, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.pszTitle) + " deal " + std::to_string(row.nScreenDeal));
        HWND hWnd = CreateWindowExA(0, "STATIC", row.pszTitle, WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, NULL, NULL, NULL,
                                    NULL);
        ASSERT_NE(nullptr, hWnd);
        SetForegroundWindow(hWnd);
        // The foreground switch need not have happened when SetForegroundWindow returns, so
        // messages are pumped until it has, for up to 5000 ms.
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == hWnd; }, 5000));
        m_pArea->SetScreenDeal(row.nScreenDeal);
        m_pArea->FollowTick();
        RECT rc;
        GetWindowRect(hWnd, &rc);
        EXPECT_EQ(row.bMoved ? Str(rcArea) : Str({0, 0, cx, cy}), Str(rc));
        EXPECT_EQ(row.bMoved, m_pArea->GetFollowedWindow() == hWnd);
        if (row.bMoved)
        {
            // A move of the area takes the followed window along at the next tick.
            EXPECT_FALSE(m_pArea->IsChanged());
            // Once a window is followed, a deal of 1 does not stop it from being moved along with
            // the area.
            m_pArea->MoveWindow(70, 40, 200, 150);
            m_pArea->SetScreenDeal(1);
            m_pArea->FollowTick();
            GetWindowRect(hWnd, &rc);
            EXPECT_EQ(Str(m_pArea->GetSendRect()), Str(rc));
        }
        // Each row's window is destroyed, so the next row's window is the one in the foreground.
        DestroyWindow(hWnd);
    }
}
