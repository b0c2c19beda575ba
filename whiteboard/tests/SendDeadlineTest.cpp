// Sends against a server that keeps the connection open and stops reading: a send waits for room at most
// until its deadline, then fails, and the connection counts as lost.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ChannelFixture.h"
#include "FinishesWithin.h"
#include "LoopbackListener.h"
#include "WBProtocol.h"
#include "WirelatchFrame.h"

namespace
{
// What the sending thread saw; shared, so that a sender left behind by a hang never writes to a freed
// test frame.
struct SendLog
{
    volatile LONG nSent = 0;
    volatile LONG bFailed = 0;
    volatile DWORD dwLongest = 0;
};
} // namespace

TEST(SendDeadline, AServerThatStopsReadingCostsOneDeadlineThenCountsAsLost)
{
    const DWORD kDeadline = 500;
    CLoopbackListener server;
    TestChannel ch;
    ch.cmd.m_dwSendDeadline = kDeadline;
    ASSERT_TRUE(ch.cmd.Connect("127.0.0.1", server.Port()));
    ch.cmd.SetLoginInfo(5, 8, 0);
    SOCKET s = server.Accept();
    ASSERT_NE(s, INVALID_SOCKET);
    // The server reads the login, accepts it, and then reads nothing more.
    wirelatch::FrameReader reader(s);
    std::vector<char> login;
    ASSERT_TRUE(reader.Read(login));
    BYTE reply[WB_HEADER_SIZE];
    size_t n = WBEncodeLoginResult(reply, sizeof(reply), 0);
    ASSERT_TRUE(wirelatch::SendFrame(s, reply, (uint32_t)n));
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_LOGIN_OK, 0));

    // The user draws on: each stroke is a send from this thread, as from the user-interface thread.
    auto log = std::make_shared<SendLog>();
    auto run = std::make_shared<std::string>(ViewDataRecord(1, 60000, 'r'));
    CCmdMgr* pCmd = &ch.cmd;
    EXPECT_TRUE(FinishesWithin(60000,
                               [log, run, pCmd] {
                                   while (!log->bFailed)
                                   {
                                       DWORD dwStart = GetTickCount();
                                       BOOL bSent = pCmd->SendWBData(run->data(), (DWORD)run->size());
                                       log->dwLongest =
                                           std::max((DWORD)log->dwLongest, GetTickCount() - dwStart);
                                       if (bSent)
                                           InterlockedIncrement(&log->nSent);
                                       else
                                           InterlockedExchange(&log->bFailed, 1);
                                   }
                               }))
        << "a send waited for ever; " << log->nSent << " runs went out first";
    EXPECT_TRUE(log->bFailed);
    EXPECT_GT(log->nSent, 0) << "the socket buffers took some runs before the server's silence showed";
    EXPECT_GE(log->dwLongest, kDeadline - 100) << "the failing send waited for room first";
    EXPECT_LT(log->dwLongest, kDeadline + 3000) << "and gave up at its deadline";
    EXPECT_TRUE(ch.sink.WaitFor(WB_STATUS_LOST, 0)) << "the connection counts as lost";
    EXPECT_EQ(ch.sink.Count(WB_STATUS_LOST, 0), 1);
    if (!log->bFailed)
        server.CloseConnection(); // ends a send still waiting, so that the channel can stop
    ch.cmd.Logout();
}
