// The TAC request-reply transaction: the reply poll of up to 200 ms and what counts as an answer.
#include "CameraFactory.h"
#include "CameraTac.h"
#include "FakeSerialPort.h"
#include "TickSource.h"

#include <gtest/gtest.h>

namespace
{
const char PAN_LEFT[] = "2A 30 30 36 03 30 30 32 00 35 35";

class CameraTacReply : public ::testing::Test
{
protected:
    CameraTacReply() : m_scope(&m_line)
    {
        // CreateCameraCtrl model 3 is expected to give the TAC controller. The dynamic_cast turns
        // any other controller into null, which the EXPECT_NE reports.
        m_pTac = dynamic_cast<CCameraTac*>(CreateCameraCtrl(3, 0, NULL));
        EXPECT_NE(nullptr, m_pTac);
        // The controller's waits advance the fake clock instead of sleeping, so a full 200 ms poll
        // takes no real time. Replies that CFakeSerialPort::Write scheduled fall due as this fake
        // time passes.
        m_pTac->SetWait([](DWORD dwMs) { FakeAdvance(dwMs); });
    }
    // DestroyCameraCtrl takes a CCameraCtrl**, so the derived pointer is first copied into a
    // base-typed variable.
    ~CameraTacReply() override
    {
        CCameraCtrl* pCtrl = m_pTac;
        DestroyCameraCtrl(&pCtrl);
    }

    FakeSerialLine m_line;
    CFakeSerialScope m_scope;
    CCameraTac* m_pTac;
};

TEST_F(CameraTacReply, ReplyTable)
{
    const struct
    {
        const char* pszCase;
        DWORD dwDelay; // after the request; 0xFFFFFFFF = no reply
        const char* pszReply;
        BOOL bResult;
    } cases[] = {
        {"11 bytes with a good check", 0, "2A 30 30 36 03 30 30 32 00 35 35", TRUE},
        {"12 bytes count without a check", 0, "2A 30 30 36 03 30 30 32 00 30 30 30", TRUE},
        {"11 bytes with a bad check", 0, "2A 30 30 36 03 30 30 32 00 35 36", FALSE},
        {"check digits in lower case", 0, "2A 30 30 37 35 30 39 30 30 62 66", FALSE},
        {"a short reply", 0, "2A 30 30 36 03", FALSE},
        {"nothing", 0xFFFFFFFF, "", FALSE},
        {"late in the wait", 150, "2A 30 30 37 35 30 39 30 30 42 46", TRUE},
        {"after the wait", 260, "2A 30 30 37 35 30 39 30 30 42 46", FALSE},
    };
    ASSERT_TRUE(m_pTac->OpenPort(1));
    for (const auto& c : cases)
    {
        // Bytes left from an earlier case, or a reply that case did not consume, would be read as
        // this case's answer. The writes are not cleared, so back() is always this case's request.
        m_line.waiting.clear();
        m_line.replies.clear();
        // A case with the no-reply delay scripts nothing, so the write takes no reply and the poll
        // finds nothing waiting.
        if (c.dwDelay != 0xFFFFFFFF)
            m_line.replies.push_back({c.dwDelay, BytesOf(c.pszReply)});
        EXPECT_EQ(c.bResult, m_pTac->PanLeft()) << c.pszCase;
        EXPECT_EQ(PAN_LEFT, HexOf(m_line.writes.back())) << c.pszCase;
    }
}

TEST_F(CameraTacReply, ReplyIsKeptAndLongerRepliesAreCutToOneFrame)
{
    ASSERT_TRUE(m_pTac->OpenPort(1));
    m_line.replies.push_back({0, BytesOf("2A 30 30 36 03 30 30 32 00 35 35 41 42")});
    EXPECT_TRUE(m_pTac->ZoomTele());
    // GetReply is read for 11 bytes. The 13 bytes that arrived are cut to those 11, yet the check
    // below shows the two extra bytes were consumed too.
    EXPECT_EQ("2A 30 30 36 03 30 30 32 00 35 35", HexOf(Bytes(m_pTac->GetReply(), m_pTac->GetReply() + 11)));
    EXPECT_TRUE(m_line.waiting.empty()); // everything waiting was read

    m_line.replies.push_back({0, BytesOf("2A 30 30")});
    EXPECT_FALSE(m_pTac->ZoomTele());
    // After a 3-byte reply, the rest of the 11-byte reply buffer reads as zero rather than keeping
    // the previous frame.
    EXPECT_EQ("2A 30 30 00 00 00 00 00 00 00 00", HexOf(Bytes(m_pTac->GetReply(), m_pTac->GetReply() + 11)));
}

TEST_F(CameraTacReply, NoReplyEndsAfterTwoHundredMilliseconds)
{
    ASSERT_TRUE(m_pTac->OpenPort(1));
    DWORD dwStart = FakeNow();
    EXPECT_FALSE(m_pTac->TiltUp());
    DWORD dwElapsed = FakeNow() - dwStart;
    // The upper bound lets the last wait step overshoot the 200 ms limit by a few milliseconds.
    EXPECT_GE(dwElapsed, 200u);
    EXPECT_LE(dwElapsed, 206u);
    // Nothing was waiting, so nothing was read.
    EXPECT_TRUE(m_line.JournalOf("read").empty());
}

TEST_F(CameraTacReply, PollStopsOnceAFrameIsWaiting)
{
    ASSERT_TRUE(m_pTac->OpenPort(1));
    m_line.replies.push_back({40, BytesOf("2A 30 30 37 35 30 39 30 30 42 46")});
    DWORD dwStart = FakeNow();
    EXPECT_TRUE(m_pTac->TiltDown());
    // The reply falls due 40 ms after the write. A limit of 46 shows the poll ends shortly after
    // the frame is waiting instead of running the full 200 ms.
    EXPECT_LE(FakeNow() - dwStart, 46u);
}

TEST_F(CameraTacReply, WithoutAnOpenPortNothingIsAwaited)
{
    DWORD dwStart = FakeNow();
    EXPECT_FALSE(m_pTac->PanRight());
    // A closed port fails before any write and before any wait, so the fake clock does not move.
    EXPECT_EQ(dwStart, FakeNow());
    EXPECT_TRUE(m_line.writes.empty());

    ASSERT_TRUE(m_pTac->OpenPort(1));
    m_line.bWritesFail = true;
    EXPECT_FALSE(m_pTac->PanRight());
    // A failed write also ends the request at once, with no wait for a reply.
    EXPECT_EQ(dwStart, FakeNow());
}

TEST(CameraTacClock, RealClockWaitsAboutTwoHundredMilliseconds)
{
    FakeSerialLine line;
    CFakeSerialScope scope(&line);
    // The scope installed the fake tick. NULL is passed so the controller runs on the real clock,
    // as the GetTickCount measurement below assumes.
    BaseSetTickSource(NULL);
    CCameraCtrl* pCtrl = CreateCameraCtrl(3, 0, NULL);
    ASSERT_NE(nullptr, pCtrl);
    ASSERT_TRUE(pCtrl->OpenPort(1));
    DWORD dwStart = GetTickCount();
    EXPECT_FALSE(pCtrl->ZoomWide());
    DWORD dwElapsed = GetTickCount() - dwStart;
    EXPECT_GE(dwElapsed, 195u);
    // The loose upper bound only guards against a wait far beyond the limit, allowing for
    // scheduling delays.
    EXPECT_LT(dwElapsed, 2000u);
    line.replies.push_back({0, BytesOf("2A 30 30 37 35 30 39 30 30 42 46")});
    DestroyCameraCtrl(&pCtrl); // its Stop is answered at once
}
} // namespace
