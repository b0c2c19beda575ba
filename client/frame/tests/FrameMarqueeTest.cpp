// The chair's marquee command over two main frames in one room of the stand-in conference server: the text
// reaches the other client cut to what the parameter holds and scrolls on both info bars; clearing empties both.
#include <gtest/gtest.h>

#include <winsock2.h>

#include "DlgConfInfoBar.h"
#include "DlgMarquee.h"
#include "MarqueeCommand.h"
#include "MessagePump.h"
#include "TwoClientRoom.h"

namespace
{
// Whether the bar's notice moves within a while.
bool Scrolls(CDlgConfInfoBar& bar)
{
    const RECT rcStart = bar.m_notice.m_marquee.m_rcText;
    return PumpUntil([&] {
        const RECT rc = bar.m_notice.m_marquee.m_rcText;
        return rc.left != rcStart.left || rc.right != rcStart.right;
    });
}
} // namespace

TEST(FrameMarqueeTest, TheChairsMarqueeReachesTheOtherClientAndScrolls)
{
    // What the marquee dialog offers and what the test types into it (they outlive the room's prompt hook).
    CString strTyped;
    CString strOffered;
    TwoClientRoom room("framemarquee");
    ASSERT_TRUE(room.Started()) << room.Error();
    room.m_onModal = [&](CWnd* pDialog) {
        CDlgMarquee* pMarquee = dynamic_cast<CDlgMarquee*>(pDialog);
        if (pMarquee != nullptr)
        {
            strOffered = pMarquee->m_strText;
            pMarquee->m_strText = strTyped;
        }
    };
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL);
    LastMarqueeText().Empty();

    // An attendee's command does nothing.
    strTyped = "from alice";
    pAlice->SendMessage(WM_COMMAND, VDlgMain::ID_MARQUEE_COMMAND, 0);
    EXPECT_TRUE(LastMarqueeText().IsEmpty());

    // 300 bytes: the own bar shows them all at once, the parameter carries 241.
    const std::string str300 = std::string(150, 'A') + std::string(150, 'B');
    strTyped = str300.c_str();
    pChair->SendMessage(WM_COMMAND, VDlgMain::ID_MARQUEE_COMMAND, 0);
    EXPECT_STREQ(str300.c_str(), pChair->m_pInfoBar->m_strMarquee);
    EXPECT_STREQ(str300.c_str(), LastMarqueeText());
    ASSERT_TRUE(PumpUntil([&] { return pAlice->m_pInfoBar->m_strMarquee.GetLength() == 241; }));
    EXPECT_STREQ(str300.substr(0, 241).c_str(), pAlice->m_pInfoBar->m_strMarquee);
    EXPECT_TRUE(Scrolls(*pAlice->m_pInfoBar));
    EXPECT_TRUE(Scrolls(*pChair->m_pInfoBar));

    // Reopening offers the text sent last, whole; clearing and sending empties every bar.
    strTyped = "";
    pChair->SendMessage(WM_COMMAND, VDlgMain::ID_MARQUEE_COMMAND, 0);
    EXPECT_STREQ(str300.c_str(), strOffered);
    ASSERT_TRUE(PumpUntil([&] { return pAlice->m_pInfoBar->m_strMarquee.IsEmpty(); }));
    EXPECT_EQ(1, pAlice->m_pInfoBar->CountCalls("ClearMarquee"));
    EXPECT_TRUE(pChair->m_pInfoBar->m_strMarquee.IsEmpty());
}
