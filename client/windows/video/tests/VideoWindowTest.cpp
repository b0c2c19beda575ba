// The video window with the stand-in engine: picture and background pixels, titles, render start rules,
// fit modes by command, zoom, drag, camera bar.
#include "VideoWindowTestSupport.h"

#include "MessagePump.h"
#include "Pixels.h"
#include "SkinConfig.h"
#include "VideoFit.h"

namespace
{
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// How many pixels of a row band of the window are white (text of the generated picture).
int WhitePixels(HWND hWnd, int yTop, int yBottom)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    HDC hScreen = GetDC(hWnd);
    int n = 0;
    for (int y = yTop; y < yBottom; y += 1)
        for (int x = 0; x < rc.right; x += 1)
            if (GetPixel(hScreen, x, y) == RGB(255, 255, 255))
                ++n;
    ReleaseDC(hWnd, hScreen);
    return n;
}

// A hash of a band of the window's pixels, to tell two drawn texts apart.
unsigned BandHash(HWND hWnd, int yTop, int yBottom)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    HDC hDC = GetDC(hWnd);
    unsigned h = 2166136261u;
    for (int y = yTop; y < yBottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            h = (h ^ (GetPixel(hDC, x, y) == RGB(255, 255, 255))) * 16777619u;
    ReleaseDC(hWnd, hDC);
    return h;
}

// A media object that records the calls the window makes.
class CJournalMedia : public ISonoveilMedia
{
public:
    void SetEventSink(IMediaEvent*) override {}
    ISonoveilAudio* GetAudioEngine() override { return nullptr; }
    ISonoveilVideo* GetVideoEngine() override { return nullptr; }
    void Reserved3() override {}
    void Reserved4() override {}
    int ConnectAVServer(uint16_t, const char*, uint16_t, uint32_t) override { return 0; }
    ISonoveilRenderer* QueryVideo(uint16_t w) override
    {
        m_journal.push_back("get " + std::to_string(w));
        return m_pRenderer;
    }
    void DisconnectAVServer() override {}
    void SetUseTcp(uint8_t) override {}
    void SetAudioCallback(void*, PFN_SonoveilAudioCallback) override {}
    void RecvAudio(uint16_t, int) override {}
    void StopRecvAudio(uint16_t) override {}
    int RecvVideo(uint16_t w, int n, HWND hMain, HWND hVideo, UINT u) override
    {
        m_journal.push_back("start " + std::to_string(w) + " " + std::to_string(n) + " " +
                            std::to_string(hMain == m_hExpected && hVideo == m_hExpected) + " " + std::to_string(u));
        return 1;
    }
    void StopRecvVideo(uint16_t w) override { m_journal.push_back("stop " + std::to_string(w)); }
    void SetRecorder(int, IMediaRecordSink*) override {}
    void SendAudio(uint8_t) override {}

    HWND m_hExpected = NULL;
    ISonoveilRenderer* m_pRenderer = nullptr; // what QueryVideo hands out
    std::vector<std::string> m_journal;
};
} // namespace

typedef VideoWindowFixture VideoWindowTest;

TEST_F(VideoWindowTest, EmptyWindowShowsTheSkinPictureOnTheBackgroundColour)
{
    PumpFor(100);
    HWND h = m_pWnd->m_hWnd;
    EXPECT_EQ(0, m_pWnd->GetMediaId());
    EXPECT_EQ(nullptr, RendererWindow());
    EXPECT_EQ(g_crLineCol, ScreenPixel(h, 0, 0)) << "frame line";
    EXPECT_EQ(g_crBackCol, ScreenPixel(h, 3, 3)) << "background colour outside the picture";
    // The skin picture, unscaled and centred.
    CString strPath;
    strPath.Format("%sskins\\skins%d\\VedioBack.bmp", (LPCSTR)GetAppDir(), g_nSkinIndex);
    HBITMAP hBmp = (HBITMAP)LoadImageA(NULL, strPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(nullptr, hBmp) << (LPCSTR)strPath;
    BITMAP bm;
    GetObject(hBmp, sizeof(bm), &bm);
    int x0 = m_cx / 2 - bm.bmWidth / 2, y0 = m_cy / 2 - bm.bmHeight / 2;
    for (POINT pt : {POINT{0, 0}, POINT{bm.bmWidth / 2, bm.bmHeight / 2}, POINT{bm.bmWidth - 1, bm.bmHeight - 1}})
        EXPECT_EQ(BitmapPixel(hBmp, pt.x, pt.y), ScreenPixel(h, x0 + pt.x, y0 + pt.y)) << pt.x << "," << pt.y;
    DeleteObject(hBmp);
}

TEST_F(VideoWindowTest, AttachedMediaShowsTheGeneratedPictureWithNameAndClock)
{
    ShowMedia(808, "Bob");
    HWND h = m_pWnd->m_hWnd;
    HWND hRenderer = RendererWindow();
    ASSERT_NE(nullptr, hRenderer);
    EXPECT_TRUE(Same(RECT{1, 1, m_cx - 1, m_cy - 1}, RendererRect())) << "fill mode: all but the frame line";
    // The picture: the engine's colour for the media id, white text in the name band and in the clock band.
    COLORREF crPicture = ScreenPixel(h, 5, 5);
    EXPECT_NE(g_crBackCol, crPicture);
    EXPECT_EQ(crPicture, ScreenPixel(h, m_cx - 6, m_cy - 6));
    int yMid = m_cy / 2;
    EXPECT_GT(WhitePixels(h, yMid - 20, yMid - 2), 20) << "the user's name";
    EXPECT_GT(WhitePixels(h, yMid + 2, yMid + 20), 20) << "the clock";
    // The name band shows the title; with the name display off it shows something else.
    unsigned hName = BandHash(h, yMid - 20, yMid - 2);
    Command(ID_VIDEO_DISPLAYNAME);
    EXPECT_FALSE(m_pWnd->IsShowName());
    // The engine's next pictures show the change, at its own pace.
    EXPECT_TRUE(PumpUntil([&] { return BandHash(h, yMid - 20, yMid - 2) != hName; }, 5000));
    Command(ID_VIDEO_DISPLAYNAME);
    EXPECT_TRUE(m_pWnd->IsShowName());
    EXPECT_TRUE(PumpUntil([&] { return BandHash(h, yMid - 20, yMid - 2) == hName; }, 5000));

    // Detach: the window is empty again and shows the skin background.
    m_pWnd->SetMediaId(0);
    StandInMedia()->StopRender(808);
    PumpFor(200);
    EXPECT_EQ(nullptr, m_pWnd->GetRenderer());
    EXPECT_FALSE(m_pWnd->IsPictureArrived());
    EXPECT_EQ(0, m_pWnd->GetStreamHandle());
    EXPECT_EQ(nullptr, RendererWindow());
    EXPECT_EQ(g_crBackCol, ScreenPixel(h, 3, 3));
}

TEST_F(VideoWindowTest, BeforeTheFirstPictureTheWindowIsBlackWithTheReceivingText)
{
    CFakeRenderer renderer;
    m_pWnd->AttachRenderer(&renderer);
    EXPECT_EQ(nullptr, m_pWnd->GetRenderer()) << "no renderer without a media id";
    m_pWnd->SetMediaId(816);
    m_pWnd->AttachRenderer(&renderer);
    ASSERT_EQ(&renderer, m_pWnd->GetRenderer());
    EXPECT_TRUE(Same(RECT{1, 1, m_cx - 1, m_cy - 1}, renderer.m_rc)) << "laid out when attached";
    m_pWnd->OnRecVideoDataMsg("Carol");
    std::vector<std::string> expected = {"overlay Carol 6 4 1"};
    EXPECT_EQ(expected, renderer.m_journal);
    m_pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpFor(100);
    HWND h = m_pWnd->m_hWnd;
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(h, 5, 5));
    EXPECT_EQ(g_crLineCol, ScreenPixel(h, 0, 0));
    int yMid = m_cy / 2;
    EXPECT_GT(WhitePixels(h, yMid - 10, yMid + 10), 10) << "the receiving text";
    // The first picture only sets the flag.
    m_pWnd->SendMessage(WM_VIDEO_RECEIVED);
    EXPECT_TRUE(m_pWnd->IsPictureArrived());
    m_pWnd->SetMediaId(0);
    EXPECT_FALSE(m_pWnd->IsPictureArrived());
}

TEST_F(VideoWindowTest, TitlesAndBoundedCopies)
{
    char sz[Vdlgbase::TITLE_SIZE];
    m_pWnd->GetTitle(sz, sizeof(sz));
    EXPECT_STREQ("Test", sz);
    ShowMedia(808, "Bob");
    m_pWnd->GetTitle(sz, sizeof(sz));
    EXPECT_STREQ("Bob", sz);
    m_pWnd->OnRecVideoDataMsg("Bob-2");
    m_pWnd->GetTitle(sz, sizeof(sz));
    EXPECT_STREQ("Bob-2", sz);
    // A small buffer gets what fits and stays terminated; nothing is written past it.
    char szSmall[5] = {'x', 'x', 'x', 'x', 'x'};
    m_pWnd->GetTitle(szSmall, 3);
    EXPECT_STREQ("Bo", szSmall);
    EXPECT_EQ('x', szSmall[3]);
    m_pWnd->GetTitle(NULL, 10);
    m_pWnd->GetTitle(szSmall, 0);
    // A long name (63 bytes and a channel) is kept whole.
    std::string strLong(63, 'n');
    strLong += "-8";
    m_pWnd->OnRecVideoDataMsg(strLong.c_str());
    m_pWnd->GetTitle(sz, sizeof(sz));
    EXPECT_EQ(strLong, sz);
    // Null empties the title only.
    m_pWnd->OnRecVideoDataMsg(NULL);
    m_pWnd->GetTitle(sz, sizeof(sz));
    EXPECT_STREQ("", sz);
    EXPECT_NE(nullptr, m_pWnd->GetRenderer());
}

TEST_F(VideoWindowTest, StartRenderRunsOnlyWithMediaIdHandleAndNoPictureYet)
{
    CJournalMedia media;
    media.m_hExpected = m_pWnd->m_hWnd;
    EXPECT_EQ(0, m_pWnd->StartRender(NULL));
    EXPECT_EQ(0, m_pWnd->StartRender(&media)) << "no media id";
    m_pWnd->SetMediaId(24);
    EXPECT_EQ(0, m_pWnd->StartRender(&media)) << "no stream handle";
    EXPECT_TRUE(media.m_journal.empty());
    m_pWnd->SetStreamHandle(7);
    EXPECT_EQ(1, m_pWnd->StartRender(&media));
    std::vector<std::string> expected = {"stop 24", "start 24 7 1 " + std::to_string(WM_VIDEO_RECEIVED), "get 24"};
    EXPECT_EQ(expected, media.m_journal);
    // Once a picture has arrived the window does not restart by itself.
    m_pWnd->SendMessage(WM_VIDEO_RECEIVED);
    media.m_journal.clear();
    EXPECT_EQ(0, m_pWnd->StartRender(&media));
    EXPECT_TRUE(media.m_journal.empty());
    m_pWnd->SetMediaId(0);
}

TEST_F(VideoWindowTest, ARestartedRendererCarriesTheWindowsTitle)
{
    // Restarting makes a new renderer; the name shown on the old one must reach it, with the name display
    // as the user left it.
    CJournalMedia media;
    CFakeRenderer first, second, third, fourth;
    m_pWnd->SetMediaId(24);
    m_pWnd->SetStreamHandle(7);
    media.m_pRenderer = &first;
    ASSERT_EQ(1, m_pWnd->StartRender(&media));
    m_pWnd->OnRecVideoDataMsg("Bob-2");
    EXPECT_EQ("overlay Bob-2 6 4 1", first.m_journal.back());

    media.m_pRenderer = &second;
    ASSERT_EQ(1, m_pWnd->StartRender(&media));
    ASSERT_EQ(&second, m_pWnd->GetRenderer());
    EXPECT_EQ(std::vector<std::string>{"overlay Bob-2 6 4 1"}, second.m_journal);

    Command(ID_VIDEO_DISPLAYNAME);
    media.m_pRenderer = &third;
    ASSERT_EQ(1, m_pWnd->StartRender(&media));
    EXPECT_EQ(std::vector<std::string>{"overlay Bob-2 6 4 0"}, third.m_journal) << "name display off";

    m_pWnd->OnRecVideoDataMsg(NULL);
    media.m_pRenderer = &fourth;
    ASSERT_EQ(1, m_pWnd->StartRender(&media));
    EXPECT_TRUE(fourth.m_journal.empty()) << "no title, no overlay";
    m_pWnd->SetMediaId(0);
}

TEST_F(VideoWindowTest, FitModeCommandsMoveTheRendererInTheWindowItself)
{
    ShowMedia(808, "Bob");
    struct Case
    {
        UINT nID;
        int nMode;
    };
    for (Case c : {Case{ID_VIDEO_FIT_16_9, VIDEO_FIT_16_9}, Case{ID_VIDEO_FIT_4_3, VIDEO_FIT_4_3},
                   Case{ID_VIDEO_FIT_FILL, VIDEO_FIT_FILL}})
    {
        Command(c.nID);
        EXPECT_EQ(c.nMode, m_pWnd->GetFitMode());
        RECT rcClient = {0, 0, m_cx, m_cy};
        EXPECT_TRUE(Same(CVideoFit::VideoRect(rcClient, FALSE, FALSE, c.nMode), RendererRect())) << c.nID;
    }
    // 16:9 on 318x238: (238 - 318 * 9 / 16) / 2 = (238 - 178) / 2 = 30 above and below; black bars.
    Command(ID_VIDEO_FIT_16_9);
    EXPECT_TRUE(Same(RECT{1, 31, m_cx - 1, m_cy - 31}, RendererRect()));
    PumpFor(200);
    EXPECT_EQ(RGB(0, 0, 0), ScreenPixel(m_pWnd->m_hWnd, m_cx / 2, 10));
    // The same ids are other commands of the main dialog: none of them reached it.
    EXPECT_TRUE(m_parent.m_commands.empty());
    EXPECT_TRUE(m_host.m_journal.empty());
    // The layout commands go to the host, by its interface, not through the parent's command map.
    for (UINT nID : {ID_VIDEO_WINMODE_NORMAL, ID_VIDEO_WINMODE_VIDEO, ID_VIDEO_WINMODE_TRAIN, ID_VIDEO_WINMODE_DATA})
        Command(nID);
    std::vector<std::string> expected = {"layout 32926", "layout 32927", "layout 32907", "layout 33000"};
    EXPECT_EQ(expected, m_host.m_journal);
    EXPECT_TRUE(m_parent.m_commands.empty());
    // SetMediaId(0) returns to fill.
    m_pWnd->SetMediaId(0);
    EXPECT_EQ(VIDEO_FIT_FILL, m_pWnd->GetFitMode());
}

TEST_F(VideoWindowTest, DoubleClickAsksForFullScreenAndButtonDownStartsADrag)
{
    // Empty window: nothing to zoom or drag.
    m_pWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    m_pWnd->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(m_host.m_journal.empty());
    ShowMedia(808, "Bob");
    m_pWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(m_pWnd->IsZoomed());
    m_pWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(m_pWnd->IsZoomed());
    m_pWnd->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    ::ReleaseCapture();
    std::vector<std::string> expected = {"fullscreen 808 1", "fullscreen 808 0", "drag"};
    EXPECT_EQ(expected, m_host.m_journal);
    // Not for users who may not operate shared views, nor while the second display holds the videos.
    m_host.m_journal.clear();
    m_host.m_bOperator = FALSE;
    m_pWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    m_pWnd->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    m_host.m_bOperator = TRUE;
    for (int nMode : {1, 3})
    {
        m_host.m_nSecondDisplay = nMode;
        m_pWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
        m_pWnd->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    }
    EXPECT_TRUE(m_host.m_journal.empty());
    EXPECT_FALSE(m_pWnd->IsZoomed());
    // Clicks on the picture itself reach the window (the renderer lets them through).
    m_host.m_nSecondDisplay = 0;
    RECT rcRenderer;
    ::GetWindowRect(RendererWindow(), &rcRenderer);
    POINT pt = {rcRenderer.left + 20, rcRenderer.top + 20};
    EXPECT_EQ(m_pWnd->m_hWnd, ::WindowFromPoint(pt));
}

TEST_F(VideoWindowTest, CloseVideoHandsTheIdBackAndEndsZoom)
{
    ShowMedia(808, "Bob");
    m_pWnd->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    m_host.m_journal.clear();
    Command(ID_VIDEO_CLOSE);
    std::vector<std::string> expected = {"close 808", "fullscreen 808 0", "cycle remove"};
    EXPECT_EQ(expected, m_host.m_journal);
    EXPECT_FALSE(m_pWnd->IsZoomed());
}

TEST_F(VideoWindowTest, CameraBarTakesTheBottomAndIsDeletedOnceWhenItClosesItself)
{
    ShowMedia(808, "Bob");
    CFakeCameraBar::s_nDeleted = 0;
    Command(ID_VIDEO_CAMERACTRL);
    ASSERT_TRUE(m_pWnd->IsCameraBarOpen());
    EXPECT_EQ(808, CFakeCameraBar::s_wLastTarget);
    EXPECT_TRUE(Same(RECT{1, 1, m_cx - 1, m_cy - 21}, RendererRect()));
    HWND hBar = ::FindWindowExA(m_pWnd->m_hWnd, NULL, "STATIC", "camera bar");
    ASSERT_NE(nullptr, hBar);
    RECT rcBar;
    ::GetWindowRect(hBar, &rcBar);
    ::MapWindowPoints(NULL, m_pWnd->m_hWnd, (POINT*)&rcBar, 2);
    EXPECT_TRUE(Same(RECT{1, m_cy - 21, m_cx - 1, m_cy - 1}, rcBar));
    // A new media id re-targets the open bar.
    m_pWnd->SetMediaId(816);
    EXPECT_EQ(816, CFakeCameraBar::s_wLastTarget);
    m_pWnd->SetMediaId(808);
    m_pWnd->AttachRenderer(StandInMedia()->GetRenderer(808));
    // The bar's close button: the window deletes the bar inside that call, exactly once.
    ASSERT_NE(nullptr, m_host.m_pCameraBar);
    m_host.m_pCameraBar->PressClose();
    EXPECT_FALSE(m_pWnd->IsCameraBarOpen());
    EXPECT_EQ(1, CFakeCameraBar::s_nDeleted);
    EXPECT_FALSE(::IsWindow(hBar));
    EXPECT_TRUE(Same(RECT{1, 1, m_cx - 1, m_cy - 1}, RendererRect()));
    m_pWnd->SendMessage(WM_CLOSE_CAMERA_BAR);
    EXPECT_EQ(1, CFakeCameraBar::s_nDeleted) << "a second close does nothing";
    // Emptying the window closes an open bar.
    Command(ID_VIDEO_CAMERACTRL);
    ASSERT_TRUE(m_pWnd->IsCameraBarOpen());
    m_pWnd->SetMediaId(0);
    EXPECT_FALSE(m_pWnd->IsCameraBarOpen());
    EXPECT_EQ(2, CFakeCameraBar::s_nDeleted);
}
