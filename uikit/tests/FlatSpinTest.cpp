// Tests of the flat spin control: typed numbers, refused steps at the ends, repeat, the buddy table and hook,
// looks.
#include "FlatSpinCtrl.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A host that records the UDN_DELTAPOS notifications that reach it (after reflection to the spin).
class CSpinHost : public CHostWnd
{
public:
    struct Delta
    {
        int iPos, iDelta;
    };
    std::vector<Delta> m_deltas;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        BOOL bHandled = CHostWnd::OnNotify(wParam, lParam, pResult);
        const NMUPDOWN* pUD = (const NMUPDOWN*)lParam;
        if (!bHandled && pUD->hdr.code == UDN_DELTAPOS)
            m_deltas.push_back({pUD->iPos, pUD->iDelta});
        return bHandled;
    }
};

class FlatSpinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateHost(300, 120));
        ASSERT_TRUE(
            m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, CRect(10, 10, 80, 30), &m_host, 10));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    void CreateSpin(CFlatSpinCtrl& spin, int nLow, int nHigh, int nPos, DWORD dwExtra = 0, UINT nID = 11)
    {
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | dwExtra,
                                CRect(0, 0, 18, 20), &m_host, nID));
        spin.SetBuddy(&m_edit);
        spin.SetRange32(nLow, nHigh);
        spin.SendMessage(UDM_SETPOS32, 0, nPos);
        spin.SetRange32(nLow, nHigh); // the control reads its position again
        m_host.m_deltas.clear();
    }

    void Type(const char* pszText) { m_edit.SetWindowText(pszText); }

    CSpinHost m_host;
    CEdit m_edit;
};

TEST_F(FlatSpinTest, TypedNumbersAreReportedAsPositions)
{
    CFlatSpinCtrl spin;
    CreateSpin(spin, 0, 100, 50);
    EXPECT_EQ(CFlatSpinCtrl::SpinOfBuddy(m_edit.m_hWnd), spin.m_hWnd);
    EXPECT_TRUE(CFlatSpinCtrl::IsHookInstalled());

    // A number beyond the range: the dialog hears it and the stored position goes to the nearest end.
    Type("1000");
    ASSERT_EQ(m_host.m_deltas.size(), 1u);
    EXPECT_EQ(m_host.m_deltas[0].iPos, 1000);
    EXPECT_EQ(m_host.m_deltas[0].iDelta, 0);
    EXPECT_EQ(spin.GetStoredPos(), 100);
    EXPECT_EQ(spin.GetLimit(), 1);

    // The number that is already the position reports nothing.
    Type("100");
    EXPECT_EQ(m_host.m_deltas.size(), 1u);
    Type("7");
    ASSERT_EQ(m_host.m_deltas.size(), 2u);
    EXPECT_EQ(m_host.m_deltas[1].iPos, 7);
    EXPECT_EQ(spin.GetLimit(), 0);
    Type("x");
    ASSERT_EQ(m_host.m_deltas.size(), 3u);
    EXPECT_EQ(m_host.m_deltas[2].iPos, 0);
    EXPECT_EQ(spin.GetLimit(), 2);
}

TEST(SpinBuddyNumber, SeparatorBytesAreDroppedBeforeReading)
{
    // (An edit in code page 936 cannot hold a lone 0xA0 byte, so the reading is tested on its own.)
    struct Case
    {
        const char* pszText;
        int nNumber;
    } cases[] = {{"1\xA0"
                  "000",
                  1000},
                 {"42", 42},
                 {"-7", -7},
                 {"", 0},
                 {"abc", 0},
                 {"12ab", 12},
                 {"\xA0"
                  "5",
                  5}};
    for (const Case& c : cases)
        EXPECT_EQ(SpinBuddyNumber(c.pszText), c.nNumber) << c.pszText;
}

TEST_F(FlatSpinTest, ArrowAtTheEndIsRefusedAndHoldingRepeatsToTheEnd)
{
    CFlatSpinCtrl spin;
    CreateSpin(spin, 0, 100, 100);
    EXPECT_EQ(spin.GetLimit(), 1);
    CRect rc;
    spin.GetClientRect(&rc);
    LPARAM lUp = MAKELPARAM(rc.Width() / 2, 2), lDown = MAKELPARAM(rc.Width() / 2, rc.bottom - 3);
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lUp);
    spin.SendMessage(WM_LBUTTONUP, 0, lUp);
    EXPECT_TRUE(m_host.m_deltas.empty()); // the dialog hears nothing
    EXPECT_EQ(spin.GetStoredPos(), 100);

    // From 3, holding the down arrow steps 2, 1, 0 by the control's repeat, then every step is refused.
    spin.SendMessage(UDM_SETPOS32, 0, 3);
    spin.SetRange32(0, 100);
    m_host.m_deltas.clear();
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lDown);
    EXPECT_TRUE(PumpUntil([&] { return spin.GetLimit() == 2; }));
    PumpFor(700); // repeats keep coming and are refused
    spin.SendMessage(WM_LBUTTONUP, 0, lDown);
    ASSERT_EQ(m_host.m_deltas.size(), 3u);
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(m_host.m_deltas[i].iPos, 3 - (int)i);
        EXPECT_EQ(m_host.m_deltas[i].iDelta, -1);
    }
    EXPECT_EQ(spin.GetStoredPos(), 0);
}

TEST_F(FlatSpinTest, BuddyTableAndHookLiveWithTheControls)
{
    {
        CFlatSpinCtrl first, second;
        CreateSpin(first, 0, 10, 5, 0, 11);
        CreateSpin(second, 0, 10, 5, 0, 12);
        // The later spin owns the buddy.
        EXPECT_EQ(CFlatSpinCtrl::SpinOfBuddy(m_edit.m_hWnd), second.m_hWnd);
        Type("6");
        ASSERT_EQ(m_host.m_deltas.size(), 1u);
        EXPECT_EQ(second.GetStoredPos(), 6);
        EXPECT_EQ(first.GetStoredPos(), 5);
        // The first going leaves the second's entry; the second going removes the hook.
        first.DestroyWindow();
        EXPECT_EQ(CFlatSpinCtrl::SpinOfBuddy(m_edit.m_hWnd), second.m_hWnd);
        EXPECT_TRUE(CFlatSpinCtrl::IsHookInstalled());
    }
    EXPECT_EQ(CFlatSpinCtrl::SpinOfBuddy(m_edit.m_hWnd), (HWND)NULL);
    EXPECT_FALSE(CFlatSpinCtrl::IsHookInstalled());
}

TEST_F(FlatSpinTest, WrappingSpinKeepsTheSystemLookAndReportsNoTyping)
{
    CFlatSpinCtrl spin;
    CreateSpin(spin, 0, 10, 5, UDS_WRAP);
    EXPECT_FALSE(spin.HasOwnPaint());
    EXPECT_EQ(CFlatSpinCtrl::SpinOfBuddy(m_edit.m_hWnd), (HWND)NULL);
    Type("8");
    EXPECT_TRUE(m_host.m_deltas.empty());
}

TEST_F(FlatSpinTest, LimitHalfIsEmbossedAndOneValueRangeGreysNeither)
{
    CFlatSpinCtrl spin;
    CreateSpin(spin, 0, 100, 100);
    spin.SetBuddy(NULL); // no buddy edge: the arrows stand at their fixed places
    spin.MoveWindow(100, 10, 18, 20);
    spin.RedrawWindow();
    PumpFor(30);
    // At the high end the up arrow is embossed (no black left), the down arrow stays black.
    EXPECT_EQ(ScreenPixel(spin.m_hWnd, 9, 5), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenPixel(spin.m_hWnd, 9, 15), RGB(0, 0, 0));

    spin.SetRange32(4, 4);
    EXPECT_EQ(spin.GetLimit(), 3);
    spin.RedrawWindow();
    PumpFor(30);
    EXPECT_EQ(ScreenPixel(spin.m_hWnd, 9, 5), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(spin.m_hWnd, 9, 15), RGB(0, 0, 0));
}

} // namespace
