// The conference server under load, through raw sockets: many connections, and a client that stops reading.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>
#include "ConfServer.h"
#include "MoothubWire.h"

namespace
{
// One connection speaking the framed protocol with blocking calls.
class CWireClient
{
public:
    bool Connect(int nPort, int nRecvBuffer = 0)
    {
        m_s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (nRecvBuffer)
            setsockopt(m_s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&nRecvBuffer), sizeof(int));
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(nPort));
        DWORD dwTimeout = 20000; // a reply that never comes fails the test instead of hanging it
        setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&dwTimeout), sizeof(dwTimeout));
        return connect(m_s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    ~CWireClient()
    {
        if (m_s != INVALID_SOCKET)
            closesocket(m_s);
    }
    void SetReceiveTimeout(DWORD dwTimeout)
    {
        setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&dwTimeout), sizeof(dwTimeout));
    }
    template <class Msg> bool Send(const Msg& msg)
    {
        std::vector<uint8_t> frame = MwFrame(MwEncode(msg));
        size_t sent = 0;
        while (sent < frame.size())
        {
            int rc = send(m_s, reinterpret_cast<const char*>(frame.data() + sent), int(frame.size() - sent), 0);
            if (rc <= 0)
                return false;
            sent += size_t(rc);
        }
        return true;
    }
    // The next message (type first); empty when the connection ended or nothing came in time.
    std::vector<uint8_t> Next()
    {
        uint8_t head[4];
        if (!Read(head, 4))
            return {};
        std::vector<uint8_t> msg(MwFrameLength(head));
        if (msg.size() > MW_MAX_MESSAGE || !Read(msg.data(), msg.size()))
            return {};
        return msg;
    }
    // The next message of that type, skipping the others.
    template <class Msg> bool Expect(Msg& msg)
    {
        for (;;)
        {
            std::vector<uint8_t> bytes = Next();
            if (bytes.empty())
                return false;
            if (MwTypeOf(bytes) == Msg::kType)
                return MwDecode(bytes, msg);
        }
    }
    // Logs in as a guest; the user id, 0 on failure.
    uint16_t JoinAsGuest(uint32_t dwRoom, const std::string& strName)
    {
        MwLoginReply reply;
        if (!Send(MwLogin{dwRoom, strName, "", MH_KIND_GUEST}) || !Expect(reply) || reply.nResult != 0)
            return 0;
        return reply.login.wUserID;
    }

private:
    bool Read(uint8_t* p, size_t n)
    {
        while (n)
        {
            int rc = recv(m_s, reinterpret_cast<char*>(p), int(n), 0);
            if (rc <= 0)
                return false;
            p += rc;
            n -= size_t(rc);
        }
        return true;
    }
    SOCKET m_s = INVALID_SOCKET;
};

std::string WriteIni(const std::string& text)
{
    char szDir[MAX_PATH], szPath[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    GetTempFileNameA(szDir, "cfl", 0, szPath);
    FILE* f = fopen(szPath, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return szPath;
}
} // namespace

class ServerLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        std::string strIni = WriteIni("[Conference]\nPort=0\n[Room1]\nID=1\nName=Hall\nMaxUsers=200\nGuests=1\n"
                                      "Mode=free\n");
        std::string strError;
        ASSERT_TRUE(m_config.LoadFromIni(strIni.c_str(), strError)) << strError;
        DeleteFileA(strIni.c_str());
        m_server.SetLog(nullptr);
        ASSERT_TRUE(m_server.Start(m_config, 0));
        m_nPort = m_server.GetPort();
    }
    void TearDown() override
    {
        m_server.Stop();
        WSACleanup();
    }
    CConfServerConfig m_config;
    CConfServer m_server;
    int m_nPort = 0;
};

TEST_F(ServerLoadTest, EveryConnectionIsServedBeyondSixtyFour)
{
    const int kClients = 90;
    std::vector<std::unique_ptr<CWireClient>> clients;
    for (int i = 0; i < kClients; ++i)
    {
        clients.emplace_back(new CWireClient());
        ASSERT_TRUE(clients.back()->Connect(m_nPort)) << i;
    }
    // Asked in reverse order: the last connections are answered as the first.
    for (int i = kClients - 1; i >= 0; --i)
    {
        ASSERT_TRUE(clients[size_t(i)]->Send(MwHello{"2.0.0.1"}));
        MwHelloReply reply;
        ASSERT_TRUE(clients[size_t(i)]->Expect(reply)) << "connection " << i + 1 << " got no answer";
    }
    // The 90th joins the room and reaches the first.
    uint16_t wFirst = clients[0]->JoinAsGuest(1, "first");
    uint16_t wLast = clients[kClients - 1]->JoinAsGuest(1, "last");
    ASSERT_NE(0, wFirst);
    ASSERT_NE(0, wLast);
    ASSERT_TRUE(clients[kClients - 1]->Send(MwSendData{wFirst, 257, WireBytes{'h', 'i'}}));
    MwData data;
    ASSERT_TRUE(clients[0]->Expect(data));
    EXPECT_EQ(wLast, data.wSender);
    EXPECT_EQ(2u, data.data.size());
}

TEST_F(ServerLoadTest, ClientThatStopsReadingHoldsUpNobody)
{
    CWireClient sender, reader, sleeper;
    ASSERT_TRUE(sender.Connect(m_nPort));
    ASSERT_TRUE(reader.Connect(m_nPort));
    ASSERT_TRUE(sleeper.Connect(m_nPort, 4096));
    ASSERT_NE(0, sleeper.JoinAsGuest(1, "sleeper")); // then never reads again
    uint16_t wSender = sender.JoinAsGuest(1, "sender");
    uint16_t wReader = reader.JoinAsGuest(1, "reader");
    ASSERT_NE(0, wSender);
    ASSERT_NE(0, wReader);

    // 24 MB to everyone, one message at a time: far more than the sleeper's socket buffers and its queue on
    // the server hold.  Each message must reach the reader within the reader's receive time-out of 4 s: a
    // server that waited on the sleeper's full socket would hold everybody's messages longer than that.
    reader.SetReceiveTimeout(4000);
    const int kMessages = 400;
    const size_t kSize = 60000;
    WireBytes payload(kSize, 0x5A);
    int nGot = 0;
    bool bSleeperLeft = false;
    for (int i = 0; i < kMessages && nGot == i; ++i)
    {
        payload[0] = uint8_t(i);
        ASSERT_TRUE(sender.Send(MwSendData{0, 257, payload}));
        for (;;)
        {
            std::vector<uint8_t> bytes = reader.Next();
            if (bytes.empty())
                break;
            MwData data;
            MwUserLogout logout;
            if (MwDecode(bytes, logout))
            {
                bSleeperLeft = true;
                continue;
            }
            ASSERT_TRUE(MwDecode(bytes, data));
            EXPECT_EQ(wSender, data.wSender);
            EXPECT_EQ(uint8_t(i), data.data[0]);
            EXPECT_EQ(kSize, data.data.size());
            ++nGot;
            break;
        }
    }
    EXPECT_EQ(kMessages, nGot) << "message " << nGot << " did not arrive in time";
    if (!bSleeperLeft)
    {
        MwUserLogout logout;
        bSleeperLeft = reader.Expect(logout);
    }
    EXPECT_TRUE(bSleeperLeft) << "the client that stopped reading is dropped from the room";
}

// Clients that join one at a time and then pass one message around a ring: the server's threads are idle
// at every step, so each step needs the thread that serves the next client to be woken (a new connection,
// queued output).  A lost wake leaves a reply unsent and the client's receive time-out ends the test.
TEST_F(ServerLoadTest, IdleServerWakesForEveryJoinAndRelay)
{
    const int kClients = 3 * CConfServer::kWorkers + 1;
    std::vector<std::unique_ptr<CWireClient>> clients;
    std::vector<uint16_t> ids;
    for (int i = 0; i < kClients; ++i)
    {
        clients.emplace_back(new CWireClient());
        ASSERT_TRUE(clients.back()->Connect(m_nPort)) << i;
        clients.back()->SetReceiveTimeout(5000);
        ids.push_back(clients.back()->JoinAsGuest(1, "ring" + std::to_string(i)));
        ASSERT_NE(0, ids.back()) << "client " << i << " got no login reply";
    }
    for (int nStep = 0; nStep < 3 * kClients; ++nStep)
    {
        size_t from = size_t(nStep % kClients), to = size_t((nStep + 1) % kClients);
        ASSERT_TRUE(clients[from]->Send(MwSendData{ids[to], 257, WireBytes{uint8_t(nStep)}}));
        MwData data;
        ASSERT_TRUE(clients[to]->Expect(data)) << "step " << nStep << " did not arrive";
        EXPECT_EQ(ids[from], data.wSender);
        ASSERT_EQ(1u, data.data.size());
        EXPECT_EQ(uint8_t(nStep), data.data[0]);
    }
}
