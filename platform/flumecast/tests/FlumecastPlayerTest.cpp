// Flumecast.dll's player side by its ordinals: recorded media pictures drawn into the output window, the
// window told of the first one, broken records dropped, a refresh without a player ignored.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>
#include <string>
#include <vector>
#include "Flumecast.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "ScreenProtocol.h"
#include "SharedTopWindow.h"

namespace
{
// Looks up an export by ordinal; going through a plain function pointer first lets the FARPROC be
// cast to any function type.
template <typename T>
T Ordinal(HMODULE h, int n)
{
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(n))));
}

// A picture message of one colour, as the engine writes shared media into a recording.
std::vector<uint8_t> Picture(uint16_t w, uint16_t h, COLORREF cr)
{
    // A header of screenproto::kPictureHeader bytes, then w * h pixels of 3 bytes each.
    std::vector<uint8_t> rec(screenproto::kPictureHeader + (size_t)w * h * 3);
    rec[0] = screenproto::PICTURE;
    // Width and height are little-endian 16-bit values at offsets 4 and 6; every other header byte
    // stays 0.
    rec[4] = (uint8_t)w, rec[5] = (uint8_t)(w >> 8), rec[6] = (uint8_t)h, rec[7] = (uint8_t)(h >> 8);
    // Pixels are stored blue, green, red, so a Windows COLORREF is written in reverse order.
    for (size_t i = screenproto::kPictureHeader; i + 2 < rec.size(); i += 3)
        rec[i] = GetBValue(cr), rec[i + 1] = GetGValue(cr), rec[i + 2] = GetRValue(cr);
    return rec;
}

// Counts STREAM_PICTURE_SHOWN notices that reach the output window; they arrive while the test
// pumps messages on its own thread.
int g_nPictureMessages = 0;
LRESULT CALLBACK OutputProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_STREAM_PICTURE && wParam == STREAM_PICTURE_SHOWN)
        g_nPictureMessages++;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
} // namespace

TEST(FlumecastPlayerTest, ShowsRecordedPicturesAndDropsBrokenRecords)
{
    HMODULE h = LoadLibraryA("Flumecast.dll");
    ASSERT_NE(nullptr, h);
    auto pfnCreate = Ordinal<PFN_FlumecastCreatePlayer>(h, FLUMECAST_ORD_CREATE_PLAYER);
    auto pfnDestroy = Ordinal<PFN_FlumecastDestroyPlayer>(h, FLUMECAST_ORD_DESTROY_PLAYER);
    auto pfnPlay = Ordinal<PFN_FlumecastPlayData>(h, FLUMECAST_ORD_PLAYER_PLAY_DATA);
    auto pfnRefresh = Ordinal<PFN_FlumecastRefresh>(h, FLUMECAST_ORD_PLAYER_REFRESH);
    ASSERT_TRUE(pfnCreate && pfnDestroy && pfnPlay && pfnRefresh);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OutputProc;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "FlumecastPlayerTestOutput";
    RegisterClassA(&wc);
    HWND hOutput = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150,
                                   SharedTopWindow(), NULL, NULL, NULL);
    // Refreshing with no player returns 0 instead of failing.
    EXPECT_EQ(0, pfnRefresh(NULL));
    FLUMECAST_HANDLE hPlayer = pfnCreate(hOutput, 0);
    ASSERT_NE(nullptr, hPlayer);
    std::vector<uint8_t> good = Picture(16, 12, RGB(30, 160, 60));
    // Dropping the last pixel leaves the record shorter than its 16x12 header needs.
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<uint8_t> notPicture(good);
    // An unknown message type at byte 0, with a correct size.
    notPicture[0] = 99;
    for (const auto& rec : {std::vector<uint8_t>{}, std::vector<uint8_t>{5, 0, 0}, cut, notPicture})
        EXPECT_EQ(0, pfnPlay(hPlayer, 1, rec.data(), (uint32_t)rec.size()));
    // A null pointer with a nonzero length must also be refused.
    EXPECT_EQ(0, pfnPlay(hPlayer, 1, NULL, 50));
    // Pumping gives any posted notice time to arrive before the count is checked.
    PumpFor(100);
    EXPECT_EQ(0, g_nPictureMessages);

    EXPECT_EQ(1, pfnPlay(hPlayer, 1, good.data(), (uint32_t)good.size()));
    // A second good picture is accepted too, but it must not post a second notice.
    EXPECT_EQ(1, pfnPlay(hPlayer, 1, good.data(), (uint32_t)good.size()));
    EXPECT_EQ(1, pfnRefresh(hPlayer));
    // (100,75) is the middle of the 200x150 window; the 16x12 picture of one colour is stretched
    // over it, so its colour shows there.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hOutput, 100, 75) == RGB(30, 160, 60); }, 5000));
    EXPECT_EQ(1, g_nPictureMessages); // the first picture only
    EXPECT_EQ(1, pfnDestroy(&hPlayer));
    EXPECT_EQ(nullptr, hPlayer);
    // The first destroy set the handle to null, and destroying a null handle returns 0.
    EXPECT_EQ(0, pfnDestroy(&hPlayer));
    DestroyWindow(hOutput);
}
