// The chat splitter: the drag limits as plain rules, and in the real main window an operator's drag of the
// chat panel's top edge (cursor over the band, button down, moves, button up) moving the data area's bottom
// and the chat panel's top, with the splitter's place in the layout block; others get no splitter.
#include <gtest/gtest.h>

#include <string>
#include "ChildPlace.h"
#include "DlgChat.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "SplitterRules.h"
#include "VideoLayout.h"

using namespace SplitterRules;

TEST(SplitterRulesTest, ABandMayGoFromTenBelowTheDataTopToSeventyAboveTheChatBottom)
{
    const RECT rcData = {205, 81, 900, 400}, rcChat = {205, 404, 900, 700};
    const Limits l = DragLimits(rcData, rcChat);
    EXPECT_EQ(91, l.nTop);
    EXPECT_EQ(690, l.nBottom);
    const struct
    {
        int y;
        bool bMay;
    } cases[] = {{90, false}, {91, true}, {400, true}, {630, true}, {631, false}, {700, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.bMay, MayDragTo(c.y, l)) << c.y;
    const RECT rcBand = BandAbove(rcChat, DRAG_BAND);
    EXPECT_EQ(400, rcBand.top);
    EXPECT_EQ(404, rcBand.bottom);
    const RECT rcMoved = MovedBand(rcBand, -30);
    EXPECT_EQ(370, rcMoved.top);
    EXPECT_EQ(374, rcMoved.bottom);
    EXPECT_EQ(rcBand.left, rcMoved.left);
}

namespace
{
class ChatSplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_room.Open());
        m_pFrame = m_room.m_pFrame.get();
        m_pFrame->ShowWindow(SW_SHOW);
        PumpFor(50);
        ASSERT_NE(nullptr, m_pFrame->m_pChat);
        ASSERT_NE(nullptr, m_pFrame->m_pDataAreaWnd);
    }

    // The cursor put over the band above the chat panel (screen y = chat top - nAbove) and the dialog asked
    // for its cursor, as the system does when the mouse moves there.
    BOOL HoverAt(int nAbove)
    {
        CRect rcChat;
        m_pFrame->m_pChat->GetWindowRect(&rcChat);
        EXPECT_TRUE(SetCursorPos(rcChat.left + 40, rcChat.top - nAbove));
        m_pFrame->SendMessage(WM_SETCURSOR, (WPARAM)m_pFrame->GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return m_pFrame->GetSplitter().IsHovering();
    }

    // A drag from the chat panel's top to dy below it (client coordinates), each move on the way sent.
    void Drag(int dy)
    {
        const int y0 = RectInParent(m_pFrame->m_pChat).top - 2;
        m_pFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, y0));
        const int nSteps = 4;
        for (int i = 1; i <= nSteps; i++)
            m_pFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y0 + dy * i / nSteps));
        m_pFrame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, y0 + dy));
    }

    FrameRoom m_room{"", kRoomScript};
    CTestFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(ChatSplitterTest, AnOperatorsDragMovesTheChatTopAndTheDataBottomTogether)
{
    m_pFrame->m_nOperator = TRUE;
    const RECT rcChat0 = RectInParent(m_pFrame->m_pChat);
    const RECT rcData0 = RectInParent(m_pFrame->m_pDataAreaWnd);

    EXPECT_FALSE(HoverAt(20)) << "above the band";
    EXPECT_FALSE(HoverAt(-5)) << "inside the chat panel";
    ASSERT_TRUE(HoverAt(3));
    EXPECT_EQ(::LoadCursor(NULL, IDC_SIZENS), ::GetCursor());
    Drag(-40);
    EXPECT_FALSE(m_pFrame->GetSplitter().IsDragging());
    EXPECT_NE(m_pFrame->GetSafeHwnd(), ::GetCapture());

    const RECT rcChat = RectInParent(m_pFrame->m_pChat);
    const RECT rcData = RectInParent(m_pFrame->m_pDataAreaWnd);
    EXPECT_EQ(rcChat0.top - 40, rcChat.top);
    EXPECT_EQ(rcChat0.bottom, rcChat.bottom);
    EXPECT_EQ(rcData0.bottom - 40, rcData.bottom);
    EXPECT_EQ(rcData0.top, rcData.top);
    EXPECT_EQ(rcChat.top, m_pFrame->GetLayoutBlock().wSplitter);
    RECT rcWork;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0));
    EXPECT_EQ(rcWork.bottom - rcWork.top, m_pFrame->GetLayoutBlock().wRefHeight);
    EXPECT_EQ(rcChat.top, m_pFrame->GetLayoutRect(VideoLayout::RECT_CHAT).top);
}

TEST_F(ChatSplitterTest, ADragPastALimitStopsWhereTheLastAllowedMoveLeftTheBand)
{
    m_pFrame->m_nOperator = TRUE;
    const RECT rcChat0 = RectInParent(m_pFrame->m_pChat);
    ASSERT_TRUE(HoverAt(3));
    // Down towards the chat bottom: the moves past 70 above it are not taken; the last allowed one stays.
    const int y0 = rcChat0.top - 2;
    m_pFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, y0));
    m_pFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y0 + 20));
    m_pFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, rcChat0.bottom - 20));
    m_pFrame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, rcChat0.bottom - 20));
    EXPECT_EQ(rcChat0.top + 20, RectInParent(m_pFrame->m_pChat).top);
}

TEST_F(ChatSplitterTest, AttendeesAndAHiddenChatGetNoSplitter)
{
    const RECT rcChat0 = RectInParent(m_pFrame->m_pChat);
    m_pFrame->m_nOperator = FALSE;
    EXPECT_FALSE(HoverAt(3));
    Drag(-40);
    EXPECT_EQ(rcChat0.top, RectInParent(m_pFrame->m_pChat).top);

    m_pFrame->m_nOperator = TRUE;
    m_pFrame->SetChatHidden(TRUE);
    EXPECT_FALSE(HoverAt(3));
}
