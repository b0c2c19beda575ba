// Tests of the skin scroll bars on a list box: attaching, the bars' state, arrows, repeat, drag and pixels.
#include "SkinScrollFrame.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

const UINT kListId = 1234;

SCROLLINFO Info(UINT fMask, int nPos = 0)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = fMask;
    si.nPos = nPos;
    return si;
}

class SkinScrollBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseShippedSkin();
        m_hBitmap = LoadSkinBitmap(133);
        ASSERT_NE(m_hBitmap, (HBITMAP)NULL);
        ASSERT_TRUE(m_host.CreateHost(300, 260));
        m_hList = CreateWindowExA(0, "LISTBOX", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY |
                                      LBS_NOINTEGRALHEIGHT,
                                  20, 20, 150, 200, m_host.m_hWnd, (HMENU)(UINT_PTR)kListId, NULL, NULL);
        for (int i = 0; i < 60; i++)
        {
            CString str;
            str.Format("Line %d", i);
            SendMessageA(m_hList, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)str);
        }
        s_pTest = this;
    }

    void TearDown() override
    {
        s_pTest = NULL;
        if (m_host.m_hWnd != NULL)
            m_host.DestroyWindow();
        DeleteObject(m_hBitmap);
    }

    CSkinScrollFrame* AttachAndShow()
    {
        CSkinScrollFrame* pFrame = AttachSkinScrollBars(m_hList, m_hBitmap);
        if (pFrame != NULL)
        {
            m_host.UpdateWindow();
            PumpFor(50);
        }
        return pFrame;
    }

    int TopIndex() const { return (int)SendMessageA(m_hList, LB_GETTOPINDEX, 0, 0); }

    // Records the scroll messages the target receives (through a second subclass on top of the skin one).
    void RecordScrolls()
    {
        m_pfnRecordOld = (WNDPROC)SetWindowLongPtrA(m_hList, GWLP_WNDPROC, (LONG_PTR)&RecordProc);
    }
    void StopRecording() { SetWindowLongPtrA(m_hList, GWLP_WNDPROC, (LONG_PTR)m_pfnRecordOld); }
    static LRESULT CALLBACK RecordProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_VSCROLL)
        {
            s_pTest->m_scrolls.push_back({LOWORD(wParam), HIWORD(wParam), GetTickCount(), lParam});
        }
        return CallWindowProcA(s_pTest->m_pfnRecordOld, hWnd, message, wParam, lParam);
    }

    struct Scroll
    {
        UINT nCode, nPos;
        DWORD dwTick;
        LPARAM lParam;
    };

    CHostWnd m_host;
    HWND m_hList = NULL;
    HBITMAP m_hBitmap = NULL;
    WNDPROC m_pfnRecordOld = NULL;
    std::vector<Scroll> m_scrolls;
    static SkinScrollBarTest* s_pTest;
};

SkinScrollBarTest* SkinScrollBarTest::s_pTest = NULL;

TEST_F(SkinScrollBarTest, AttachTakesThePlaceOfTheTarget)
{
    CRect rcBefore;
    GetWindowRect(m_hList, &rcBefore);
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(m_hList, GWLP_USERDATA), (LONG_PTR)pFrame);
    EXPECT_EQ(AttachSkinScrollBars(m_hList, m_hBitmap), pFrame);

    // The frame has the target's id, rectangle, visibility and border; the target sits inside "LIMIT".
    EXPECT_EQ(pFrame->GetDlgCtrlID(), (int)kListId);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    EXPECT_EQ(rcFrame, rcBefore);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_TRUE(pFrame->GetStyle() & WS_BORDER);
    EXPECT_FALSE(GetWindowLongA(m_hList, GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(GetParent(m_hList), pFrame->GetLimit()->m_hWnd);
    char szText[32];
    pFrame->GetLimit()->GetWindowText(szText, sizeof szText);
    EXPECT_STREQ(szText, "LIMIT");
    EXPECT_EQ(pFrame->GetLimit()->GetDlgCtrlID(), 200);

    // The vertical skin bar stands beside the list's client area, one part (126 / 9 = 14) wide.
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    EXPECT_EQ(pBar->GetDlgCtrlID(), 101);
    EXPECT_EQ(pFrame->GetBar(FALSE)->GetDlgCtrlID(), 100);
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_FALSE(pFrame->GetBar(FALSE)->IsWindowVisible());
    CRect rcBar, rcClient;
    pBar->GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.Width(), 14);
    EXPECT_EQ(rcBar.right, rcFrame.right - 1); // inside the frame's one-pixel border
    GetClientRect(m_hList, &rcClient);
    EXPECT_EQ(rcClient.right, rcFrame.Width() - 2 - 14);

    // The skin bar carries the list's scroll state.
    SCROLLINFO si = Info(SIF_ALL);
    ASSERT_TRUE(::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si));
    SCROLLINFO target = Info(SIF_ALL);
    ::GetScrollInfo(m_hList, SB_VERT, &target);
    EXPECT_EQ(si.nMax, target.nMax);
    EXPECT_EQ(si.nPage, target.nPage);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(si.nTrackPos, -1);
    EXPECT_TRUE(pBar->IsWindowEnabled());
}

TEST_F(SkinScrollBarTest, ArrowsScrollOnceAndDoubleClickIsNoPress)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    CRect rc;
    pBar->GetClientRect(&rc);
    RecordScrolls();
    LPARAM lDown = MAKELPARAM(5, rc.bottom - 5);
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lDown);
    pBar->SendMessage(WM_LBUTTONUP, 0, lDown);
    pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lDown);
    pBar->SendMessage(WM_LBUTTONUP, 0, lDown);
    StopRecording();
    ASSERT_EQ(m_scrolls.size(), 1u);
    EXPECT_EQ(m_scrolls[0].nCode, (UINT)SB_LINEDOWN);
    EXPECT_EQ(m_scrolls[0].lParam, 0); // the frame forwards with lParam 0
    EXPECT_EQ(TopIndex(), 1);
    SCROLLINFO si = Info(SIF_POS);
    ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
    EXPECT_EQ(si.nPos, 1); // written back after the scroll

    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 3));
    EXPECT_EQ(TopIndex(), 0);
}

TEST_F(SkinScrollBarTest, HoldingAnArrowRepeatsAfterHalfASecondThenEveryTenth)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    CRect rc;
    pBar->GetClientRect(&rc);
    RecordScrolls();
    LPARAM lDown = MAKELPARAM(5, rc.bottom - 5);
    DWORD dwPress = GetTickCount();
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lDown);
    EXPECT_EQ(m_scrolls.size(), 1u); // one step at once
    ASSERT_TRUE(PumpUntil([&] { return m_scrolls.size() >= 4; }));
    pBar->SendMessage(WM_LBUTTONUP, 0, lDown);
    StopRecording();
    size_t nAfterRelease = m_scrolls.size();
    // Timers never fire early: the second step comes no sooner than 500 ms, the next ones on a 100 ms
    // period after it. A late tick does not move the period, so one gap may be shorter when the machine
    // is busy; step i is still no sooner than (i - 1) periods after the second.
    EXPECT_GE(m_scrolls[1].dwTick - dwPress, 480u);
    for (size_t i = 2; i < m_scrolls.size(); i++)
        EXPECT_GE(m_scrolls[i].dwTick - m_scrolls[1].dwTick, (DWORD)(100 * (i - 1) - 20)) << i;
    for (const Scroll& s : m_scrolls)
        EXPECT_EQ(s.nCode, (UINT)SB_LINEDOWN);
    // Released: no more steps.
    PumpFor(300);
    EXPECT_EQ(m_scrolls.size(), nAfterRelease);
    EXPECT_EQ(TopIndex(), (int)nAfterRelease);
}

TEST_F(SkinScrollBarTest, MovingOffAHeldArrowPausesTheRepeat)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    CRect rc;
    pBar->GetClientRect(&rc);
    RecordScrolls();
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, rc.bottom - 5));
    pBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, rc.bottom / 2)); // off the arrow
    PumpFor(800);
    EXPECT_EQ(m_scrolls.size(), 1u);
    pBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, rc.bottom - 5)); // back on it
    ASSERT_TRUE(PumpUntil([&] { return m_scrolls.size() >= 2; }));
    pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, rc.bottom - 5));
    StopRecording();
}

TEST_F(SkinScrollBarTest, DraggingTheThumbTracksAndClamps)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    CRect rcThumb = pBar->GetPartRect(SB_THUMBTRACK);
    ASSERT_FALSE(rcThumb.IsRectEmpty());
    SCROLLINFO si = Info(SIF_ALL);
    ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
    int nSpan = si.nMax - si.nMin - (int)si.nPage + 1;
    ASSERT_GT(nSpan, 0);

    RecordScrolls();
    CPoint pt = rcThumb.CenterPoint();
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(m_scrolls.empty());                                      // nothing is sent on the press
    pBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); // no change: nothing sent
    EXPECT_TRUE(m_scrolls.empty());
    pBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y + 1000));
    ASSERT_EQ(m_scrolls.size(), 1u);
    EXPECT_EQ(m_scrolls[0].nCode, (UINT)SB_THUMBTRACK);
    EXPECT_EQ((int)m_scrolls[0].nPos, nSpan); // clamped at S
    ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
    EXPECT_EQ(si.nTrackPos, nSpan);
    pBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y + 2000)); // same position: nothing
    EXPECT_EQ(m_scrolls.size(), 1u);
    pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y + 2000));
    StopRecording();
    ASSERT_EQ(m_scrolls.size(), 2u);
    EXPECT_EQ(m_scrolls[1].nCode, (UINT)SB_THUMBPOSITION);
    EXPECT_EQ((int)m_scrolls[1].nPos, nSpan);
    EXPECT_EQ(TopIndex(), nSpan);
    ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
    EXPECT_EQ(si.nPos, nSpan);
    EXPECT_EQ(si.nTrackPos, -1);
}

TEST_F(SkinScrollBarTest, BarsFollowChangesMadeWithoutErasing)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    // Change the position behind the bar's back, without any painting.
    SCROLLINFO si = Info(SIF_POS, 7);
    ::SetScrollInfo(m_hList, SB_VERT, &si, FALSE);
    SCROLLINFO bar = Info(SIF_POS);
    EXPECT_TRUE(PumpUntil(
        [&] {
            ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &bar);
            return bar.nPos == 7;
        },
        5000));
}

TEST_F(SkinScrollBarTest, PaintsTheSkinCells)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    CSkinScrollBar* pBar = pFrame->GetBar(TRUE);
    pBar->RedrawWindow();
    PumpFor(50);
    CRect rc;
    pBar->GetClientRect(&rc);
    const int s = 14;
    // Arrows: cells (0, 0) and (1, 0) copied 1:1; the thumb's middle and the track from their cells.
    for (int y = 0; y < s; y += 3)
        for (int x = 0; x < s; x += 3)
        {
            EXPECT_EQ(ScreenPixel(pBar->m_hWnd, x, y), BitmapPixel(m_hBitmap, x, y)) << x << "," << y;
            EXPECT_EQ(ScreenPixel(pBar->m_hWnd, x, rc.bottom - s + y), BitmapPixel(m_hBitmap, s + x, y));
        }
    CRect rcThumb = pBar->GetPartRect(SB_THUMBTRACK);
    EXPECT_EQ(ScreenPixel(pBar->m_hWnd, s / 2, rcThumb.top + rcThumb.Height() / 2),
              BitmapPixel(m_hBitmap, 2 * s + s / 2, 5));
    EXPECT_EQ(ScreenPixel(pBar->m_hWnd, s / 2, rcThumb.top), BitmapPixel(m_hBitmap, 2 * s + s / 2, 0));
    CRect rcTrack = pBar->GetPartRect(SB_PAGEDOWN);
    ASSERT_GT(rcTrack.Height(), s + 2);
    EXPECT_EQ(ScreenPixel(pBar->m_hWnd, 3, rcTrack.top + s + 1), BitmapPixel(m_hBitmap, 3 * s + 3, 1));
}

TEST_F(SkinScrollBarTest, GoesWithTheTargetAndWithItsDialog)
{
    CSkinScrollFrame* pFrame = AttachAndShow();
    ASSERT_NE(pFrame, nullptr);
    HWND hFrame = pFrame->m_hWnd;
    // The target alone: it goes back to its old parent and the frame goes.
    DestroyWindow(m_hList);
    EXPECT_FALSE(IsWindow(hFrame));

    // A second target: the whole host goes at once (frame first, then the target inside it).
    HWND hList = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 100, 80,
                                 m_host.m_hWnd, (HMENU)77, NULL, NULL);
    ASSERT_NE(AttachSkinScrollBars(hList, m_hBitmap), nullptr);
    m_host.DestroyWindow();
    EXPECT_FALSE(IsWindow(hList));
}

} // namespace
