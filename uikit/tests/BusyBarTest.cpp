// Tests of the busy bar window class: its messages, its record, the head's steps and the drawn blocks.
#include "BusyBar.h"
#include "ThemeFunctions.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class BusyBarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterBusyBarClass(); }

    void TearDown() override
    {
        for (HWND h : m_windows)
            DestroyWindow(h);
        if (m_hParent != NULL)
            DestroyWindow(m_hParent);
    }

    // A classic busy bar of the given client size inside a visible top-level window.
    HWND Create(int cx, int cy, DWORD dwStyle = BBS_CLASSIC)
    {
        if (m_hParent == NULL)
        {
            m_hParent = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100,
                                        SharedTopWindow(), NULL, NULL, NULL);
        }
        HWND h = CreateWindowExA(0, BUSYBAR_CLASSNAME, "", WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, cx, cy,
                                 m_hParent, NULL, NULL, NULL);
        m_windows.push_back(h);
        return h;
    }

    // Stops the timer and puts the step counter at nSteps by timer messages; repainted at once.
    static void StepTo(HWND h, UINT nSteps)
    {
        EnableWindow(h, TRUE);
        EnableWindow(h, FALSE);
        for (UINT i = 0; i < nSteps; i++)
            SendMessageA(h, WM_TIMER, 0, 0);
    }

    // The columns of the bar's middle row drawn in the highlight colour.
    static std::vector<int> BlockColumns(HWND h)
    {
        RECT rc;
        GetClientRect(h, &rc);
        std::vector<int> cols;
        HDC hDC = GetDC(h);
        for (int x = 0; x < rc.right; x++)
            if (GetPixel(hDC, x, rc.bottom / 2) == GetSysColor(COLOR_HIGHLIGHT))
                cols.push_back(x);
        ReleaseDC(h, hDC);
        return cols;
    }

    HWND m_hParent = NULL;
    std::vector<HWND> m_windows;
};

TEST_F(BusyBarTest, RecordAndMessages)
{
    HWND h = Create(100, 20);
    ASSERT_NE(h, (HWND)NULL);
    const BusyBarData* pData = reinterpret_cast<const BusyBarData*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->nBlocks, 15u);
    EXPECT_EQ(pData->nInterval, 30u);
    EXPECT_EQ(SendMessageA(h, BBM_GETINTERVAL, 0, 0), 30);
    EXPECT_EQ(SendMessageA(h, BBM_GETBLOCKS, 0, 0), 15);

    struct Case
    {
        WPARAM nBlocks;
        LRESULT lResult;
        LRESULT lAfter;
    } cases[] = {{0, 0, 15}, {21, 0, 15}, {20, 1, 20}, {1, 1, 1}, {1000, 0, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(SendMessageA(h, BBM_SETBLOCKS, c.nBlocks, 0), c.lResult) << c.nBlocks;
        EXPECT_EQ(SendMessageA(h, BBM_GETBLOCKS, 0, 0), c.lAfter) << c.nBlocks;
    }
    EXPECT_EQ(SendMessageA(h, BBM_SETINTERVAL, 55, 0), 1);
    EXPECT_EQ(SendMessageA(h, BBM_GETINTERVAL, 0, 0), 55);

    // The record goes with the window.
    DestroyWindow(h);
    m_windows.clear();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(BusyBarTest, SecondRegistrationFails)
{
    EXPECT_FALSE(RegisterBusyBarClass());
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(NULL), BUSYBAR_CLASSNAME, &wc));
    EXPECT_EQ(wc.lpfnWndProc, &BusyBarWndProc);
    EXPECT_EQ(wc.style, (UINT)(CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW));
}

TEST(BusyBarHead, CrossesTheInnerRectangleEveryHundredSteps)
{
    // 100 x 20 classic: inner rectangle 2..98 (96 wide), blocks 12 wide, 8 cells: 14 pixels every 12.5 steps.
    std::vector<int> advances;
    int nLast = BusyBarHeadPos(2, 96, 12, 1);
    EXPECT_EQ(nLast, 2);
    int nSince = 0;
    for (UINT nStep = 2; nStep <= 101; nStep++)
    {
        int nHead = BusyBarHeadPos(2, 96, 12, nStep);
        nSince++;
        if (nHead != nLast)
        {
            EXPECT_EQ(nHead - nLast, 14) << nStep;
            advances.push_back(nSince);
            nSince = 0;
            nLast = nHead;
        }
    }
    ASSERT_EQ(advances.size(), 8u);
    for (int n : advances)
        EXPECT_TRUE(n == 12 || n == 13) << n;
    EXPECT_EQ(BusyBarHeadPos(2, 96, 12, 101), 2 + 8 * 14);
    // A run restarts once its last block is far beyond the right edge.
    EXPECT_FALSE(BusyBarRunEnded(2 + 8 * 14, 98, 12, 15));
    EXPECT_TRUE(BusyBarRunEnded(98 + 14 * 40 + 15 * 14 + 1, 98, 12, 15));
    EXPECT_FALSE(BusyBarRunEnded(98 + 14 * 40 + 15 * 14, 98, 12, 15));
}

TEST_F(BusyBarTest, DrawsTheRunFromTheHeadLeftwards)
{
    HWND h = Create(100, 20);
    SendMessageA(h, BBM_SETBLOCKS, 3, 0);
    // A disabled bar is empty.
    StepTo(h, 0);
    EXPECT_TRUE(BlockColumns(h).empty());

    // Step 1: the head at the inner left edge; the two blocks behind it lie outside and are not drawn.
    StepTo(h, 1);
    std::vector<int> cols = BlockColumns(h);
    ASSERT_EQ(cols.size(), 12u);
    EXPECT_EQ(cols.front(), 2);
    EXPECT_EQ(cols.back(), 13);

    // Step 39: head = 2 + 14 * (8 * 38 / 100) = 44; blocks at 44, 30 and 16, 12 wide each.
    StepTo(h, 39);
    cols = BlockColumns(h);
    std::vector<int> expected;
    for (int nLeft : {16, 30, 44})
        for (int x = nLeft; x < nLeft + 12; x++)
            expected.push_back(x);
    EXPECT_EQ(cols, expected);

    // Step 88: head = 2 + 14 * 6 = 86; the head block is cut at the inner right edge (98).
    StepTo(h, 88);
    cols = BlockColumns(h);
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols.back(), 97);
    // The sunken frame's corner is never painted as a block.
    HDC hDC = GetDC(h);
    EXPECT_NE(GetPixel(hDC, 0, 0), GetSysColor(COLOR_HIGHLIGHT));
    ReleaseDC(h, hDC);
}

TEST_F(BusyBarTest, EnablingAnimatesAndDisablingClears)
{
    HWND h = Create(100, 20);
    SendMessageA(h, BBM_SETINTERVAL, 5, 0);
    EnableWindow(h, TRUE);
    const BusyBarData* pData = reinterpret_cast<const BusyBarData*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    PumpUntil([&] { return pData->nStep >= 3; });
    EXPECT_GE(pData->nStep, 3u);
    EnableWindow(h, FALSE);
    EXPECT_EQ(pData->nStep, 0u);
    EXPECT_TRUE(BlockColumns(h).empty());
}

TEST(ThemeFunctions, MissingLibraryGivesTheClassicAnswers)
{
    SetThemeLibraryName("NoSuchThemeLibrary.dll");
    EXPECT_FALSE(ThemeIsAppThemed());
    EXPECT_EQ(ThemeOpenThemeData(NULL, L"Progress"), (HTHEME)NULL);
    SIZE size = {};
    EXPECT_TRUE(FAILED(ThemeGetThemePartSize(NULL, NULL, PP_CHUNK, 1, NULL, TS_MIN, &size)));
    RECT rc = {0, 0, 10, 10}, rcOut;
    EXPECT_TRUE(FAILED(ThemeGetThemeBackgroundContentRect(NULL, NULL, PP_BAR, 1, &rc, &rcOut)));
    EXPECT_TRUE(FAILED(ThemeDrawThemeBackground(NULL, NULL, PP_BAR, 1, &rc, NULL)));
    SetThemeLibraryName("UxTheme.dll");
}

} // namespace
