// The command channel against the stand-in whiteboard server on a free port: login states, relay and
// history, reconnection, the record queue, the file store and uploads.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChannelFixture.h"
#include "WBLog.h"
#include "WBProtocol.h"
#include "WBServer.h"
#include "WirelatchFrame.h"

namespace
{

const DWORD kMeeting = 5;

class CmdMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start(0));
        m_wPort = m_server.GetPort();
    }
    void TearDown() override { m_server.Stop(); }

    CWBServer m_server;
    WORD m_wPort = 0;
};

// Concatenated runs until nBytes arrived or nothing more comes.
std::string TakeBytes(TestChannel& ch, size_t nBytes)
{
    std::string all;
    while (all.size() < nBytes)
    {
        std::string run = ch.TakeRun();
        if (run.empty())
            break;
        EXPECT_LE(run.size(), WB_MAX_RUN);
        all += run;
    }
    return all;
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}

// A client on a raw socket that logs in and then sends packets the command channel never would.
class RawClient
{
public:
    RawClient() : m_s(INVALID_SOCKET) {}
    ~RawClient()
    {
        if (m_s != INVALID_SOCKET)
            closesocket(m_s);
    }
    bool Login(WORD wPort, DWORD dwMeetingId, DWORD dwUserId)
    {
        m_s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(wPort);
        if (m_s == INVALID_SOCKET || connect(m_s, (sockaddr*)&sa, sizeof(sa)) != 0)
            return false;
        BYTE login[WB_HEADER_SIZE + sizeof(WBLoginIn)];
        size_t n = WBEncodeLogin(login, sizeof(login), dwMeetingId, dwUserId, 0);
        if (!Send(login, n))
            return false;
        wirelatch::FrameReader reader(m_s);
        std::vector<char> reply;
        WBPacketHeader h;
        return reader.Read(reply) && WBParseHeader(reply.data(), reply.size(), &h) &&
               h.wCmd == CMD_STOC_LOGININ && h.wResult == 0;
    }
    bool Send(const void* pPacket, size_t n) { return wirelatch::SendFrame(m_s, pPacket, (uint32_t)n); }
    // A board data packet whatever the size of the run (up to what its header can announce).
    bool SendRun(const std::string& run)
    {
        std::string packet(WB_HEADER_SIZE + 2, 0);
        WBPacketHeader h = {CMD_HEADER_MAGIC, CMD_CTOS_WBDATA, 0, (uint16_t)(run.size() + 2)};
        memcpy(&packet[0], &h, sizeof(h));
        uint16_t n = (uint16_t)run.size();
        memcpy(&packet[WB_HEADER_SIZE], &n, 2);
        packet += run;
        return Send(packet.data(), packet.size());
    }

private:
    SOCKET m_s;
};

// A free loopback port nobody listens on.
WORD DeadPort()
{
    CWBServer server;
    server.Start(0);
    WORD wPort = server.GetPort();
    server.Stop();
    return wPort;
}

} // namespace

TEST_F(CmdMgrTest, TwoChannelsInOneMeetingExchangeRecordsWithoutEcho)
{
    TestChannel a, b, other;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    ASSERT_TRUE(other.Login(m_wPort, kMeeting + 1, 24));
    EXPECT_TRUE(WaitUntil([&] { return a.frame.LoginsPosted() == 1; }));

    std::string rec = CloseViewRecord(0x1234);
    ASSERT_TRUE(a.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
    EXPECT_EQ(b.TakeRun(), rec);
    std::string back = ViewDataRecord(7, 3, 'x') + CloseViewRecord(7);
    ASSERT_TRUE(b.cmd.SendWBData(back.data(), (DWORD)back.size()));
    EXPECT_EQ(a.TakeRun(), back);

    EXPECT_EQ(a.TakeRun(200), "") << "a run never returns to its sender";
    EXPECT_EQ(other.TakeRun(200), "") << "another meeting gets nothing";
    EXPECT_EQ(a.sink.Count(WB_STATUS_LOGIN_OK, 0), 1);
    EXPECT_EQ(a.sink.Count(WB_STATUS_LOST, 0), 0);
}

TEST_F(CmdMgrTest, ExtendedRelayFormArrivesAsTheSameRun)
{
    m_server.SetExtendedRelay(true);
    TestChannel a, b;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    std::string rec = CloseViewRecord(99);
    ASSERT_TRUE(a.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
    EXPECT_EQ(b.TakeRun(), rec);
}

// The client clears its boards at each login and rebuilds them from the history the server replays.
TEST_F(CmdMgrTest, ALateChannelReceivesTheMeetingHistory)
{
    TestChannel a;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    std::string history;
    for (int i = 0; i < 20; ++i)
    {
        // Large records, so the history needs more than one packet.
        std::string rec = ViewDataRecord(i, 5000, (char)('a' + i));
        ASSERT_TRUE(a.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
        history += rec;
    }
    ASSERT_TRUE(WaitUntil([&] { return m_server.HistorySize(kMeeting) == history.size(); }));

    TestChannel late;
    ASSERT_TRUE(late.Login(m_wPort, kMeeting, 16));
    EXPECT_EQ(TakeBytes(late, history.size()), history);
    EXPECT_EQ(late.frame.LoginsPosted(), 1);

    // A second login of the same channel gets the history again.
    ASSERT_TRUE(late.Login(m_wPort, kMeeting, 16));
    EXPECT_EQ(TakeBytes(late, history.size()), history);
}

TEST_F(CmdMgrTest, ServerLossReportsOnceThenReconnectsAndLogsInAgain)
{
    TestChannel ch;
    ASSERT_TRUE(ch.Login(m_wPort, kMeeting, 8));
    m_server.Stop();
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_CONNECTING, 2, 2));
    ASSERT_TRUE(m_server.Start(m_wPort));
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_RELOGIN_OK, 0));

    // From the login on (a slow first connection may add (6, 1) reports before it).
    std::vector<std::pair<int, int>> events = ch.sink.Events();
    while (!events.empty() && events.front() == std::make_pair((int)WB_STATUS_CONNECTING, 1))
        events.erase(events.begin());
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0], std::make_pair((int)WB_STATUS_LOGIN_OK, 0));
    EXPECT_EQ(events[1], std::make_pair((int)WB_STATUS_LOST, 0));
    for (size_t i = 2; i + 1 < events.size(); ++i)
        EXPECT_EQ(events[i], std::make_pair((int)WB_STATUS_CONNECTING, 2)) << i;
    EXPECT_EQ(events.back(), std::make_pair((int)WB_STATUS_RELOGIN_OK, 0));
    EXPECT_EQ(ch.sink.Count(WB_STATUS_LOST, 0), 1);
    EXPECT_TRUE(WaitUntil([&] { return ch.frame.LoginsPosted() == 2; }));

    // The channel works again.
    TestChannel peer;
    ASSERT_TRUE(peer.Login(m_wPort, kMeeting, 16));
    std::string rec = CloseViewRecord(3);
    ASSERT_TRUE(ch.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
    EXPECT_EQ(peer.TakeRun(), rec);
}

// A channel stopped within the grace after a lost-server marker reports nothing and does not reconnect.
TEST_F(CmdMgrTest, LogoutRightAfterALossReportsNoLoss)
{
    TestChannel ch;
    ch.cmd.m_dwLossGrace = 60000; // the test stops the channel inside it; a logout that waited it out fails
    ASSERT_TRUE(ch.Login(m_wPort, kMeeting, 8));
    m_server.Stop();
    Sleep(500);
    DWORD dwStart = GetTickCount();
    ch.cmd.Logout();
    EXPECT_LT(GetTickCount() - dwStart, 20000u);
    EXPECT_EQ(ch.sink.Count(WB_STATUS_LOST, 0), 0);
    EXPECT_EQ(ch.sink.Count(WB_STATUS_CONNECTING, 2), 0);
}

TEST_F(CmdMgrTest, ConnectWithoutPortOrAddressFailsAndLeavesTheChannelRunning)
{
    TestChannel a, b;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    EXPECT_FALSE(a.cmd.Connect("127.0.0.1", 0));
    EXPECT_FALSE(a.cmd.Connect(NULL, m_wPort));
    std::string rec = CloseViewRecord(11);
    ASSERT_TRUE(a.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
    EXPECT_EQ(b.TakeRun(), rec);
    size_t nEvents = a.sink.Events().size();
    Sleep(100);
    EXPECT_EQ(a.sink.Events().size(), nEvents);
    EXPECT_EQ(a.sink.Count(WB_STATUS_LOST, 0), 0);
    EXPECT_EQ(m_server.CountLoggedIn(kMeeting), 2);
}

TEST_F(CmdMgrTest, RefusedLoginSendsNoFurtherLoginUntilNewLoginInfo)
{
    WBServerFaults faults;
    faults.nRefuseLogins = 1;
    m_server.SetFaults(faults);
    TestChannel ch;
    ASSERT_TRUE(ch.cmd.Connect("127.0.0.1", m_wPort));
    ch.cmd.SetLoginInfo(kMeeting, 8, 0);
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_LOGIN_REFUSED, 1));
    Sleep(300);
    EXPECT_EQ(m_server.GetStats().nLogins, 1);
    EXPECT_EQ(ch.frame.LoginsPosted(), 0);

    ch.cmd.SetLoginInfo(kMeeting, 8, 0);
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_LOGIN_OK, 0));
    EXPECT_EQ(m_server.GetStats().nLogins, 2);
    // A meeting id of 0 is refused by this server with result 2.
    TestChannel zero;
    ASSERT_TRUE(zero.cmd.Connect("127.0.0.1", m_wPort));
    zero.cmd.SetLoginInfo(0, 8, 0);
    EXPECT_TRUE(zero.sink.WaitFor(WB_STATUS_LOGIN_REFUSED, 2));
}

TEST_F(CmdMgrTest, FirstConnectionPendingIsReportedAndLogoutReturnsAtOnceDuringTheRetryWait)
{
    TestChannel ch;
    ch.cmd.m_dwConnectRetry = 60000; // far longer than a logout that does not wait it out takes on a busy machine
    ASSERT_TRUE(ch.cmd.Connect("127.0.0.1", DeadPort()));
    ch.cmd.SetLoginInfo(kMeeting, 8, 0);
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_CONNECTING, 1, 2));
    DWORD dwStart = GetTickCount();
    EXPECT_EQ(ch.cmd.Logout(), 1);
    EXPECT_LT(GetTickCount() - dwStart, 20000u);
    EXPECT_EQ(ch.sink.Count(WB_STATUS_LOGIN_OK, 0), 0);
}

TEST_F(CmdMgrTest, LoginInfoBeforeTheServerExistsLogsInOnceItListens)
{
    WORD wPort = DeadPort();
    TestChannel ch;
    ASSERT_TRUE(ch.cmd.Connect("127.0.0.1", wPort));
    ch.cmd.SetLoginInfo(kMeeting, 8, 0);
    ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_CONNECTING, 1));
    CWBServer late;
    ASSERT_TRUE(late.Start(wPort));
    EXPECT_TRUE(ch.sink.WaitFor(WB_STATUS_LOGIN_OK, 0));
    EXPECT_EQ(late.GetStats().nLogins, 1);
    ch.cmd.Logout();
    late.Stop();
}

// A frame that takes login markers finds an empty run where each login stands in the stream: before the
// history the server replays, so clearing its boards there never wipes the replayed boards.
TEST_F(CmdMgrTest, TheLoginMarkerComesAheadOfTheReplayedHistory)
{
    TestChannel a;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    std::string history = ViewDataRecord(1, 40, 'a') + CloseViewRecord(1);
    ASSERT_TRUE(a.cmd.SendWBData(history.data(), 47));
    ASSERT_TRUE(a.cmd.SendWBData(history.data() + 47, (DWORD)history.size() - 47));
    ASSERT_TRUE(WaitUntil([&] { return m_server.HistorySize(kMeeting) == history.size(); }));

    TestChannel late;
    late.frame.m_bMarkers = TRUE;
    for (int nLogin = 0; nLogin < 2; nLogin++)
    {
        ASSERT_TRUE(late.Login(m_wPort, kMeeting, 16));
        CBuffer* pMarker = late.cmd.GetRecordQueue()->GetFilled(2000);
        ASSERT_NE(pMarker, nullptr) << nLogin;
        EXPECT_EQ(pMarker->GetLength(), 0u) << nLogin;
        late.cmd.GetRecordQueue()->PutFree(pMarker);
        EXPECT_EQ(TakeBytes(late, history.size()), history) << nLogin;
    }
}

// The frame takes runs on its timer; while it holds all ten queue buffers the command thread waits.
TEST_F(CmdMgrTest, TenPendingRunsBlockTheQueueUntilTheFrameTakesOne)
{
    TestChannel a, b;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    for (DWORD i = 0; i < 12; ++i)
    {
        std::string rec = CloseViewRecord(i);
        ASSERT_TRUE(a.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
    }
    CBufferPool* pQueue = b.cmd.GetRecordQueue();
    std::vector<CBuffer*> held;
    for (int i = 0; i < 10; ++i)
    {
        CBuffer* p = pQueue->GetFilled(2000);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(std::string((const char*)p->GetData(), p->GetLength()), CloseViewRecord(i));
        held.push_back(p);
    }
    EXPECT_EQ(pQueue->GetFilled(300), nullptr) << "an eleventh run while all ten buffers are taken";
    pQueue->PutFree(held[0]);
    CBuffer* p = pQueue->GetFilled(2000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string((const char*)p->GetData(), p->GetLength()), CloseViewRecord(10));
    held[0] = p;
    EXPECT_EQ(pQueue->GetFilled(300), nullptr);

    // Logout ends the wait of the blocked command thread.
    DWORD dwStart = GetTickCount();
    b.cmd.Logout();
    EXPECT_LT(GetTickCount() - dwStart, 20000u);
    for (CBuffer* q : held)
        pQueue->PutFree(q);
}

TEST_F(CmdMgrTest, ARunLargerThanThePacketIsRefusedWithALogLine)
{
    char szDir[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    std::string strLog = std::string(szDir) + "wbchannel_test.log";
    ASSERT_TRUE(WBLog().Open(strLog.c_str(), FALSE));

    TestChannel a, b;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    std::string tooBig = ViewDataRecord(1, WB_MAX_RUN - 7 + 1, 'z');
    ASSERT_EQ(tooBig.size(), WB_MAX_RUN + 1);
    EXPECT_FALSE(a.cmd.SendWBData(tooBig.data(), (DWORD)tooBig.size()));
    std::string largest = ViewDataRecord(1, WB_MAX_RUN - 7, 'y');
    EXPECT_TRUE(a.cmd.SendWBData(largest.data(), (DWORD)largest.size()));
    EXPECT_EQ(b.TakeRun(), largest);
    WBLog().Close();
    EXPECT_NE(ReadFile(strLog).find("CCmdMgr::SendWBData() a run of 65525 bytes is refused"),
              std::string::npos);
    DeleteFileA(strLog.c_str());
}

TEST_F(CmdMgrTest, SendsFailWithoutAConnectionOrArguments)
{
    TestChannel ch;
    const BYTE id[16] = {1};
    std::string rec = CloseViewRecord(1);
    EXPECT_FALSE(ch.cmd.SendWBData(rec.data(), (DWORD)rec.size()));
    EXPECT_FALSE(ch.cmd.SendRename(id, "x"));
    EXPECT_FALSE(ch.cmd.SendRefreshList());
    ASSERT_TRUE(ch.Login(m_wPort, kMeeting, 8));
    EXPECT_FALSE(ch.cmd.SendWBData(NULL, 5));
    EXPECT_FALSE(ch.cmd.SendWBData(rec.data(), 0));
    EXPECT_FALSE(ch.cmd.SendRename(NULL, "x"));
    EXPECT_FALSE(ch.cmd.SendRename(id, NULL));
    EXPECT_FALSE(ch.cmd.SendRename(id, std::string(256, 'n').c_str()));
    EXPECT_FALSE(ch.cmd.SendNewFolder(id, std::string(300, 'n').c_str()));
    EXPECT_FALSE(ch.cmd.SendMove(id, NULL, id));
    EXPECT_FALSE(ch.cmd.SendUploadReq(1, id, 0, 1, 0, 0, 10, 10, NULL));
    EXPECT_TRUE(ch.cmd.SendRename(id, std::string(255, 'n').c_str()));
}

TEST_F(CmdMgrTest, FileStoreRequestsReachEveryTreeOfTheMeeting)
{
    m_server.SetListChunk(20);
    TestChannel a, b;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    const BYTE root[16] = {};

    ASSERT_TRUE(a.cmd.SendNewFolder(root, "Docs"));
    ASSERT_TRUE(a.files.WaitForCalls(1));
    ASSERT_TRUE(b.files.WaitForCalls(1));
    EXPECT_EQ(a.files.Calls()[0], "added 1 Docs");
    EXPECT_EQ(b.files.Calls()[0], "added 1 Docs");
    std::string folder = a.files.LastId();

    ASSERT_TRUE(a.cmd.SendNewFolder((const BYTE*)folder.data(), "Sub"));
    ASSERT_TRUE(a.files.WaitForCalls(2));
    std::string sub = a.files.LastId();
    ASSERT_TRUE(b.cmd.SendRename((const BYTE*)sub.data(), "Renamed"));
    ASSERT_TRUE(a.files.WaitForCalls(3));
    EXPECT_EQ(a.files.Calls()[2], "renamed Renamed");

    // The list, in chunks of 20 bytes: parents first, 48-byte heads with the text lengths at 46 and 47.
    ASSERT_TRUE(a.cmd.SendRefreshList());
    ASSERT_TRUE(a.files.WaitForCalls(4));
    EXPECT_EQ(a.files.Calls()[3], "list " + std::to_string(48 + 4 + 48 + 7));
    std::string list = a.files.LastList();
    ASSERT_EQ(list.size(), 48u + 4 + 48 + 7);
    EXPECT_EQ(list.substr(0, 16), folder);
    EXPECT_EQ(list[16], 1);
    EXPECT_EQ(list.substr(21, 16), std::string(16, '\0'));
    EXPECT_EQ(list[46], 4);
    EXPECT_EQ(list[47], 0);
    EXPECT_EQ(list.substr(37, 5), std::string(5, '\0')) << "a folder has no attributes";
    EXPECT_EQ(list.substr(48, 4), "Docs");
    EXPECT_EQ(list.substr(52, 16), sub);
    EXPECT_EQ(list.substr(52 + 21, 16), folder);
    EXPECT_EQ(list.substr(52 + 48, 7), "Renamed");
    ASSERT_TRUE(b.files.WaitForCalls(3));
    Sleep(100);
    EXPECT_EQ(b.files.Calls().size(), 3u) << "the list goes to the requester only";

    // Moving the folder below its own child is refused, to the requester only.
    ASSERT_TRUE(b.cmd.SendMove((const BYTE*)folder.data(), root, (const BYTE*)sub.data()));
    ASSERT_TRUE(b.files.WaitForCalls(4));
    EXPECT_EQ(b.files.Calls()[3], "moved NULL");
    ASSERT_TRUE(b.cmd.SendMove((const BYTE*)sub.data(), (const BYTE*)folder.data(), root));
    ASSERT_TRUE(a.files.WaitForCalls(5));
    EXPECT_EQ(a.files.Calls()[4], "moved");

    ASSERT_TRUE(a.cmd.SendDelete((const BYTE*)folder.data()));
    ASSERT_TRUE(b.files.WaitForCalls(6));
    EXPECT_EQ(b.files.Calls()[5], "deleted");
    ASSERT_TRUE(a.cmd.SendDelete((const BYTE*)folder.data()));
    ASSERT_TRUE(a.files.WaitForCalls(7));
    EXPECT_EQ(a.files.Calls()[6], "deleted NULL");
    ASSERT_TRUE(a.cmd.SendRename((const BYTE*)folder.data(), "gone"));
    ASSERT_TRUE(a.files.WaitForCalls(8));
    EXPECT_EQ(a.files.Calls()[7], "renamed NULL");

    // One item left: the renamed folder at the root.
    ASSERT_TRUE(a.cmd.SendRefreshList());
    ASSERT_TRUE(a.files.WaitForCalls(9));
    EXPECT_EQ(a.files.Calls()[8], "list " + std::to_string(48 + 7));
}

// Requests the store cannot carry out are refused to the requester with the protocol's NULL replies.
TEST_F(CmdMgrTest, StoreRefusesRequestsItCannotCarryOut)
{
    TestChannel a;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    const BYTE root[16] = {};
    const BYTE unknown[16] = {0x42};
    const struct
    {
        const char* name;
        std::function<BOOL()> send;
        const char* call;
    } cases[] = {
        {"folder under an unknown parent", [&] { return a.cmd.SendNewFolder(unknown, "x"); }, "added NULL"},
        {"folder without a name", [&] { return a.cmd.SendNewFolder(root, ""); }, "added NULL"},
        {"rename of an unknown item", [&] { return a.cmd.SendRename(unknown, "x"); }, "renamed NULL"},
        {"delete of the root", [&] { return a.cmd.SendDelete(root); }, "deleted NULL"},
        {"move of an unknown item", [&] { return a.cmd.SendMove(unknown, root, root); }, "moved NULL"},
    };
    size_t n = 0;
    for (auto& c : cases)
    {
        ASSERT_TRUE(c.send()) << c.name;
        ASSERT_TRUE(a.files.WaitForCalls(++n)) << c.name;
        EXPECT_EQ(a.files.Calls().back(), c.call) << c.name;
    }
    // A folder named in the request but not in the store: the upload lands at the root.
    ASSERT_TRUE(a.cmd.SendUploadReq(1, unknown, 0, 1, 0, 0, 640, 480, "Doc"));
    ASSERT_TRUE(a.files.WaitForCalls(++n));
    ASSERT_TRUE(a.cmd.SendRefreshList());
    ASSERT_TRUE(a.files.WaitForCalls(++n));
    std::string list = a.files.LastList();
    ASSERT_EQ(list.size(), 48u + 3 + (size_t)(unsigned char)list[47]);
    EXPECT_EQ(list.substr(21, 16), std::string(16, '\0'));
}

TEST_F(CmdMgrTest, EmptyStoreGivesAnEmptyList)
{
    TestChannel a;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(a.cmd.SendRefreshList());
    ASSERT_TRUE(a.files.WaitForCalls(1));
    EXPECT_EQ(a.files.Calls()[0], "list 0");
}

TEST_F(CmdMgrTest, UploadsAreGrantedOrRefused)
{
    TestChannel a;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    const BYTE root[16] = {};
    ASSERT_TRUE(a.cmd.SendUploadReq(7, root, 0, 3, 0, 0, 800, 600, "Slides"));
    ASSERT_TRUE(a.files.WaitForCalls(1));
    std::string call = a.files.Calls()[0];
    EXPECT_EQ(call.substr(0, 15), "accepted 7 wb\\5");
    EXPECT_NE(call.find(" access"), std::string::npos);
    EXPECT_TRUE(a.frame.m_bUploading);
    std::string fileId = a.files.LastId();

    ASSERT_TRUE(a.cmd.SendRefreshList());
    ASSERT_TRUE(a.files.WaitForCalls(2));
    std::string list = a.files.LastList();
    ASSERT_GE(list.size(), 48u);
    EXPECT_EQ(list.substr(0, 16), fileId);
    EXPECT_EQ(list[16], 2);
    EXPECT_EQ(list[17], 3);
    // The stored pages' compress flag (none) and size as the attribute byte and words.
    EXPECT_EQ(list.substr(37, 5), std::string("\x00\x20\x03\x58\x02", 5));
    EXPECT_EQ(list.substr(48, 6), "Slides");

    // A failed upload leaves the store.
    ASSERT_TRUE(a.cmd.SendUploadResult((const BYTE*)fileId.data(), 0));
    ASSERT_TRUE(WaitUntil([&] { return m_server.GetStats().nUploadResults == 1; }));
    ASSERT_TRUE(a.cmd.SendRefreshList());
    ASSERT_TRUE(a.files.WaitForCalls(3));
    EXPECT_EQ(a.files.Calls()[2], "list 0");

    WBServerFaults faults;
    faults.nRefuseUploads = 1;
    m_server.SetFaults(faults);
    ASSERT_TRUE(a.cmd.SendUploadReq(8, root, 0, 3, 0, 0, 800, 600, "Slides"));
    ASSERT_TRUE(a.files.WaitForCalls(4));
    EXPECT_EQ(a.files.Calls()[3], "refused 8");
    ASSERT_TRUE(a.cmd.SendUploadReq(9, root, 0, 0, 0, 0, 800, 600, "No files"));
    ASSERT_TRUE(a.files.WaitForCalls(5));
    EXPECT_EQ(a.files.Calls()[4], "refused 9");
}

TEST_F(CmdMgrTest, HeartbeatsFlowBothWays)
{
    m_server.SetHeartbeatInterval(30);
    TestChannel a;
    a.cmd.m_dwHeartbeat = 30;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    EXPECT_TRUE(WaitUntil([&] { return m_server.GetStats().nHeartbeats >= 3; }));
    size_t nEvents = a.sink.Events().size();
    Sleep(200); // the server's heartbeats are accepted without effect
    EXPECT_EQ(a.sink.Events().size(), nEvents);
    EXPECT_EQ(m_server.GetStats().nDropped, 0);
}

// Sends from the user-interface thread while the command thread replaces the connection after losses.
TEST_F(CmdMgrTest, SendsDuringReconnectionNeverUseAFreedConnection)
{
    TestChannel ch;
    ASSERT_TRUE(ch.Login(m_wPort, kMeeting, 8));
    volatile LONG bStop = 0;
    std::thread sender([&] {
        // A run of an unknown record type: the server drops it, so no history builds up for the replays.
        std::string rec = "\x99" + CloseViewRecord(1);
        const BYTE id[16] = {1};
        while (!bStop)
        {
            ch.cmd.SendWBData(rec.data(), (DWORD)rec.size());
            ch.cmd.SendRename(id, "n");
            ch.cmd.SendRefreshList();
        }
    });
    for (int i = 0; i < 4; ++i)
    {
        m_server.Stop();
        ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_LOST, 0, i + 1));
        ASSERT_TRUE(m_server.Start(m_wPort));
        ASSERT_TRUE(ch.sink.WaitFor(WB_STATUS_RELOGIN_OK, 0, i + 1));
    }
    InterlockedExchange(&bStop, 1);
    sender.join();
    EXPECT_EQ(ch.sink.Count(WB_STATUS_LOST, 0), 4);
}

// The largest runs a client sends, relayed in the extended form (20 bytes of heads): packets of up to
// 65,544 bytes reach the receiver whole, and it does not take them for a lost server.
TEST_F(CmdMgrTest, TheLargestRunsArriveWholeInTheExtendedForm)
{
    m_server.SetExtendedRelay(true);
    TestChannel a, b;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(b.Login(m_wPort, kMeeting, 16));
    for (size_t nRun : {(size_t)65516, (size_t)65517, (size_t)65520, WB_MAX_RUN})
    {
        SCOPED_TRACE(nRun);
        std::string run = ViewDataRecord((DWORD)nRun, nRun - 7, (char)('a' + nRun % 26));
        ASSERT_EQ(run.size(), nRun);
        ASSERT_TRUE(a.cmd.SendWBData(run.data(), (DWORD)run.size()));
        EXPECT_EQ(b.TakeRun(), run);
    }
    EXPECT_EQ(b.sink.Count(WB_STATUS_LOST, 0), 0);
    EXPECT_EQ(b.frame.LoginsPosted(), 1);
}

// A client that sends a run larger than any relayed packet may carry: the server refuses it with a log
// line, relays and keeps nothing of it, and a later joiner still gets every record before and after it.
TEST_F(CmdMgrTest, AnOversizedRunIsRefusedAndLaterJoinersGetEveryOtherRecord)
{
    char szDir[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    std::string strLog = std::string(szDir) + "wbserver_oversized_test.log";
    FILE* pLog = fopen(strLog.c_str(), "w");
    ASSERT_NE(pLog, nullptr);
    m_server.SetLog(pLog);

    TestChannel a, watcher;
    ASSERT_TRUE(a.Login(m_wPort, kMeeting, 8));
    ASSERT_TRUE(watcher.Login(m_wPort, kMeeting, 16));
    std::string before = ViewDataRecord(1, 100, 'b');
    ASSERT_TRUE(a.cmd.SendWBData(before.data(), (DWORD)before.size()));
    EXPECT_EQ(watcher.TakeRun(), before);

    RawClient raw;
    ASSERT_TRUE(raw.Login(m_wPort, kMeeting, 24));
    for (size_t nRun : {(size_t)65533, WB_MAX_RUN + 1})
    {
        std::string oversized = ViewDataRecord(2, nRun - 7, 'o');
        ASSERT_EQ(oversized.size(), nRun);
        ASSERT_TRUE(raw.SendRun(oversized));
    }
    ASSERT_TRUE(WaitUntil([&] { return m_server.GetStats().nRefusedRuns == 2; }));

    std::string after = ViewDataRecord(3, 200, 'a');
    ASSERT_TRUE(a.cmd.SendWBData(after.data(), (DWORD)after.size()));
    EXPECT_EQ(watcher.TakeRun(), after) << "nothing of the refused runs is relayed";
    EXPECT_EQ(watcher.sink.Count(WB_STATUS_LOST, 0), 0);
    EXPECT_EQ(m_server.HistorySize(kMeeting), before.size() + after.size());

    TestChannel late;
    ASSERT_TRUE(late.Login(m_wPort, kMeeting, 32));
    EXPECT_EQ(TakeBytes(late, before.size() + after.size()), before + after);
    EXPECT_EQ(late.TakeRun(200), "");

    m_server.SetLog(NULL);
    fclose(pLog);
    std::string text = ReadFile(strLog);
    EXPECT_NE(text.find("wbserver: meeting 5, user 24: a run of 65533 record bytes refused (at most 65524)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("a run of 65525 record bytes refused"), std::string::npos) << text;
    DeleteFileA(strLog.c_str());
}

// Receivers read a file id whose first byte is 0 as "no file": ids of stored files and folders never
// start with one, whatever the meeting id.
TEST_F(CmdMgrTest, FileIdsNeverStartWithAZeroByte)
{
    const BYTE root[16] = {};
    for (DWORD dwMeeting : {256u, 512u, 0x10000u, 0x1000000u, 0x12345600u, 7u})
    {
        SCOPED_TRACE(dwMeeting);
        TestChannel a;
        ASSERT_TRUE(a.Login(m_wPort, dwMeeting, 8));
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(a.cmd.SendUploadReq((WORD)i, root, 0, 1, 0, 0, 800, 600, "Doc"));
            ASSERT_TRUE(a.files.WaitForCalls(2 * i + 1));
            EXPECT_NE(a.files.LastId()[0], 0) << a.files.Calls().back();
            ASSERT_TRUE(a.cmd.SendNewFolder(root, "Folder"));
            ASSERT_TRUE(a.files.WaitForCalls(2 * i + 2));
            EXPECT_EQ(a.files.Calls().back(), "added 1 Folder");
            EXPECT_NE(a.files.LastId()[0], 0);
        }
    }
}
