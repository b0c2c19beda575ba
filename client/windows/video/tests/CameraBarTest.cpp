// The camera bar: a held direction button sends its command at once and on every timer tick, a release
// anywhere in the bar sends stop, and the close button hands the bar to its owner to delete, once. Its
// buttons are skinned and show their skin pictures; every skin library has those pictures.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <vector>

#include "DlgCameraControl.h"
#include "HostWnd.h"
#include "MessagePump.h"
#include "PtzCommandSink.h"
#include "SkinButton.h"
#include "SkinConfig.h"
#include "VideoWindowIds.h"
#include "VideoWindowTestSupport.h"

namespace
{
// Dispatches the posted messages as the program's pump does: each first through the pre-translation of the
// window and its parents.
void PumpPosted()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        if (CWnd::WalkPreTranslateTree(NULL, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class RecordingSink : public IPtzCommandSink
{
public:
    void SendPtzCommand(WORD wMediaID, int nCommand) override
    {
        media.push_back(wMediaID);
        commands.push_back(nCommand);
    }
    std::vector<WORD> media;
    std::vector<int> commands;
};

// The owner a video window would be: deletes the bar on its close message and counts the messages.
class OwnerWnd : public CHostWnd
{
public:
    CDlgCameraControl* pBar = nullptr;
    int nCloses = 0;
    WPARAM wValue = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_CLOSE_CAMERA_BAR)
        {
            ++nCloses;
            wValue = wParam;
            delete pBar;
            pBar = nullptr;
            return 0;
        }
        return CHostWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class CameraBarTest : public ::testing::Test
{
protected:
    RecordingSink m_sink;
    OwnerWnd m_owner;

    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateHost(200, 60));
        NewBar();
    }
    // A new bar for media id 0x1A in place of the current one.
    void NewBar()
    {
        delete m_owner.pBar;
        m_owner.pBar = new CDlgCameraControl(&m_sink);
        ASSERT_TRUE(m_owner.pBar->CreateBar(reinterpret_cast<Vdlgbase*>(&m_owner)));
        m_owner.pBar->SetTarget(0x1A, reinterpret_cast<Vdlgbase*>(0x55));
        m_owner.pBar->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        delete m_owner.pBar;
        m_owner.DestroyWindow();
    }
    HWND Button(UINT nID) { return ::GetDlgItem(m_owner.pBar->m_hWnd, nID); }
    void Mouse(HWND hWnd, UINT nMsg)
    {
        ::PostMessageA(hWnd, nMsg, nMsg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(5, 5));
        PumpPosted();
    }
};
} // namespace

TEST_F(CameraBarTest, HoldSendsNowAndOnEachTickThenStopOnRelease)
{
    Mouse(Button(CDlgCameraControl::IDC_PAN_LEFT), WM_LBUTTONDOWN);
    // The ticks are the test's own here (the real timer has a test of its own).
    m_owner.pBar->KillTimer(CDlgCameraControl::TIMER_REPEAT);
    m_sink.commands.resize(1);
    m_sink.media.resize(1);
    EXPECT_EQ(std::vector<int>{1}, m_sink.commands);
    EXPECT_EQ(1, m_owner.pBar->GetRepeatedCommand());
    // Two ticks of the repeat timer while the button is held.
    m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
    m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
    Mouse(Button(CDlgCameraControl::IDC_PAN_LEFT), WM_LBUTTONUP);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), m_sink.commands);
    EXPECT_EQ(std::vector<WORD>(4, 0x1A), m_sink.media);
    // After the release the timer sends nothing more.
    m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
    EXPECT_EQ(4u, m_sink.commands.size());
}

TEST_F(CameraBarTest, TheRealTimerRepeatsWhileHeld)
{
    Mouse(Button(CDlgCameraControl::IDC_TILT_DOWN), WM_LBUTTONDOWN);
    const DWORD dwStart = GetTickCount();
    while (m_sink.commands.size() < 3 && GetTickCount() - dwStart < 5000)
    {
        PumpPosted();
        Sleep(10);
    }
    EXPECT_GE(m_sink.commands.size(), 3u);
    Mouse(Button(CDlgCameraControl::IDC_TILT_DOWN), WM_LBUTTONUP);
    EXPECT_EQ(4, m_sink.commands.front());
    EXPECT_EQ(0, m_sink.commands.back());
}

TEST_F(CameraBarTest, ReleaseWithoutPressStillStops)
{
    Mouse(m_owner.pBar->m_hWnd, WM_LBUTTONDOWN);
    EXPECT_TRUE(m_sink.commands.empty());
    Mouse(m_owner.pBar->m_hWnd, WM_LBUTTONUP);
    EXPECT_EQ(std::vector<int>{0}, m_sink.commands);
}

// A held move that ends otherwise than by a release in the bar still stops the camera, once: the bar deleted
// while the button is held (its window's video changed), or the button losing the mouse capture it took on
// the press (to another window, or let go). No repeat follows.
TEST_F(CameraBarTest, AHeldMoveThatEndsAnyOtherWayStopsOnce)
{
    struct Case
    {
        const char* pszHow;
        void (*pfnEnd)(OwnerWnd& owner);
    };
    const Case cases[] = {
        {"bar deleted", [](OwnerWnd& owner) {
             delete owner.pBar;
             owner.pBar = nullptr;
         }},
        {"capture taken by another window", [](OwnerWnd& owner) { ::SetCapture(owner.m_hWnd); }},
        {"capture let go", [](OwnerWnd&) { ::ReleaseCapture(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszHow);
        NewBar();
        m_sink.commands.clear();
        m_sink.media.clear();
        const HWND hButton = Button(CDlgCameraControl::IDC_PAN_RIGHT);
        Mouse(hButton, WM_LBUTTONDOWN);
        ASSERT_EQ(hButton, ::GetCapture()) << "the button holds the mouse while pressed";
        c.pfnEnd(m_owner);
        EXPECT_EQ((std::vector<int>{2, 0}), m_sink.commands);
        EXPECT_EQ(std::vector<WORD>(2, 0x1A), m_sink.media);
        if (m_owner.pBar != nullptr)
        {
            EXPECT_EQ(0, m_owner.pBar->GetRepeatedCommand());
            m_owner.pBar->SendMessage(WM_TIMER, CDlgCameraControl::TIMER_REPEAT, 0);
            ::ReleaseCapture();
        }
        PumpFor(250);
        EXPECT_EQ(2u, m_sink.commands.size()) << "nothing after the stop";
    }
}

TEST_F(CameraBarTest, CloseHandsTheBarToItsOwnerOnce)
{
    const HWND hBar = m_owner.pBar->m_hWnd;
    m_owner.pBar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgCameraControl::IDC_CLOSE_BAR, BN_CLICKED),
                              (LPARAM)Button(CDlgCameraControl::IDC_CLOSE_BAR));
    EXPECT_EQ(1, m_owner.nCloses);
    EXPECT_EQ(WPARAM(0x55), m_owner.wValue);
    EXPECT_EQ(nullptr, m_owner.pBar);
    EXPECT_FALSE(::IsWindow(hBar));
    PumpPosted();
    EXPECT_EQ(1, m_owner.nCloses);
}

namespace
{
// The colours of a w x h bitmap, row by row.
std::vector<COLORREF> Pixels(HBITMAP hBitmap, int w, int h)
{
    HDC hDC = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    std::vector<COLORREF> v;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            v.push_back(::GetPixel(hDC, x, y));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return v;
}

// The bar with the program's skin 1 (Blue) loaded before the bar makes its buttons.
class CameraBarSkinTest : public CameraBarTest
{
protected:
    void SetUp() override
    {
        UseProgramSkinAndEnglish();
        CameraBarTest::SetUp();
    }
    // The colours of the button as the screen shows it.
    static std::vector<COLORREF> Shown(HWND hButton)
    {
        HDC hDC = ::GetDC(hButton);
        std::vector<COLORREF> v;
        for (int y = 0; y < CDlgCameraControl::BUTTON_SIZE; y++)
            for (int x = 0; x < CDlgCameraControl::BUTTON_SIZE; x++)
                v.push_back(::GetPixel(hDC, x, y));
        ::ReleaseDC(hButton, hDC);
        return v;
    }
};

// Each button: its place in the bar and its skin pictures (released and pressed, hover).
struct SkinnedButtonCase
{
    UINT nID;
    int nLeft;
    int nBitmap;
    int nHoverBitmap;
};
const SkinnedButtonCase kSkinnedButtons[] = {
    {CDlgCameraControl::IDC_PAN_LEFT, 1, 456, 457},   {CDlgCameraControl::IDC_PAN_RIGHT, 14, 460, 461},
    {CDlgCameraControl::IDC_TILT_UP, 27, 462, 463},   {CDlgCameraControl::IDC_TILT_DOWN, 40, 452, 453},
    {CDlgCameraControl::IDC_ZOOM_WIDE, 53, 454, 455}, {CDlgCameraControl::IDC_ZOOM_TELE, 66, 458, 459},
    {CDlgCameraControl::IDC_CLOSE_BAR, 79, 450, 451},
};
} // namespace

TEST_F(CameraBarSkinTest, ButtonsAreSkinnedAndShowTheirPictures)
{
    m_owner.pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    const int s = CDlgCameraControl::BUTTON_SIZE;
    for (const SkinnedButtonCase& c : kSkinnedButtons)
    {
        SCOPED_TRACE(testing::Message() << "button " << c.nID);
        const HWND hButton = Button(c.nID);
        ASSERT_TRUE(hButton != NULL);
        CSkinButton* pButton = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(hButton));
        ASSERT_NE(nullptr, pButton);
        EXPECT_EQ(BS_OWNERDRAW, pButton->GetStyle() & BS_TYPEMASK);
        EXPECT_TRUE(pButton->IsWindowVisible());
        CRect rc;
        pButton->GetWindowRect(&rc);
        m_owner.pBar->ScreenToClient(&rc);
        EXPECT_EQ(CRect(c.nLeft, 2, c.nLeft + s, 2 + s), rc);
        EXPECT_EQ((std::vector<int>{c.nBitmap, c.nBitmap, c.nHoverBitmap}),
                  std::vector<int>(pButton->m_nBitmapIds, pButton->m_nBitmapIds + 3));
        // On screen: exactly its released picture, whose middle is the glyph in the skin's dark accent.
        HBITMAP hPicture = LoadSkinBitmap(c.nBitmap);
        ASSERT_TRUE(hPicture != NULL);
        const std::vector<COLORREF> picture = Pixels(hPicture, s, s);
        ::DeleteObject(hPicture);
        EXPECT_EQ(picture, Shown(hButton));
        EXPECT_EQ(RGB(30, 72, 140), picture[(s / 2) * s + s / 2]);
    }
}

// Every skin library that Skins\Skin.ini names (numbers 0 to 4) holds the bar's fourteen 13 x 13 pictures, and
// each hover picture differs from its released one.
TEST(CameraBarSkins, EverySkinHasTheBarsPictures)
{
    const CString strSkins = GetAppDir() + "Skins\\";
    for (int n = 0; n <= 4; n++)
    {
        char szName[MAX_PATH] = "";
        CString strSection;
        strSection.Format("ResDetail_%d", n);
        ::GetPrivateProfileStringA(strSection, "Name", "", szName, MAX_PATH, strSkins + "Skin.ini");
        SCOPED_TRACE(testing::Message() << "skin " << n << " " << szName);
        ASSERT_NE('\0', szName[0]);
        HMODULE hSkin = ::LoadLibraryExA(strSkins + szName, NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(hSkin != NULL);
        for (const SkinnedButtonCase& c : kSkinnedButtons)
        {
            std::vector<COLORREF> pictures[2];
            for (int k = 0; k < 2; k++)
            {
                const int nID = k == 0 ? c.nBitmap : c.nHoverBitmap;
                HBITMAP hBitmap = (HBITMAP)::LoadImageA(hSkin, MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0,
                                                        LR_CREATEDIBSECTION);
                EXPECT_TRUE(hBitmap != NULL) << nID;
                if (hBitmap == NULL)
                    continue;
                BITMAP bm;
                ::GetObject(hBitmap, sizeof(bm), &bm);
                EXPECT_EQ(13, bm.bmWidth) << nID;
                EXPECT_EQ(13, bm.bmHeight) << nID;
                pictures[k] = Pixels(hBitmap, 13, 13);
                ::DeleteObject(hBitmap);
            }
            EXPECT_NE(pictures[0], pictures[1]) << c.nBitmap;
        }
        ::FreeLibrary(hSkin);
    }
}
