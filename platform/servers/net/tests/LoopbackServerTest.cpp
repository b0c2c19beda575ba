// The shared plumbing of the thread-per-connection servers: Stop ends the connections still open, and their
// clients read the end of the stream; a port another socket holds is refused without leaving the server half
// started. Each case runs with the file and web servers' options and with
// the whiteboard and screen servers'.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FinishesWithin.h"
#include "LoopbackListener.h"
#include "LoopbackServer.h"

namespace
{

// Echoes what it receives, byte by byte; waits for bytes as the servers do, in short steps that watch the
// stop flag.
class CEchoServer : public CLoopbackServer
{
public:
    explicit CEchoServer(const LoopbackServerOptions& options) : CLoopbackServer(options) {}
    ~CEchoServer() override { Stop(); }

    using CLoopbackServer::IsRunning;
    using CLoopbackServer::Listen;

    int Ended()
    {
        CScopedLock lock(m_cs);
        return m_nEnded;
    }

private:
    void Serve(Connection& c) override
    {
        char b;
        while (!Stopping())
        {
            fd_set rd;
            FD_ZERO(&rd);
            FD_SET(c.s, &rd);
            timeval tv = {0, 50 * 1000};
            int r = select(0, &rd, NULL, NULL, &tv);
            if (r < 0 || (r > 0 && recv(c.s, &b, 1, 0) != 1))
                return;
            if (r > 0)
                send(c.s, &b, 1, 0);
        }
    }
    void OnConnectionEnd(Connection&) override { ++m_nEnded; }

    int m_nEnded = 0; // under m_cs
};

struct OptionsCase
{
    const char* pszServers;
    LoopbackServerOptions options;
};

std::vector<OptionsCase> OptionCases()
{
    LoopbackServerOptions fileAndWeb;
    fileAndWeb.dwPollMs = 200;
    LoopbackServerOptions boardAndScreen;
    boardAndScreen.dwPollMs = 100;
    boardAndScreen.bNoDelay = true;
    boardAndScreen.dwSendTimeoutMs = 5000;
    boardAndScreen.bReuseAddress = true;
    boardAndScreen.bCloseListenerFirst = true;
    return {{"file and web servers", fileAndWeb}, {"whiteboard and screen servers", boardAndScreen}};
}

// A client socket connected to 127.0.0.1:wPort whose receives give up after 10 s; INVALID_SOCKET when the
// connection fails.
SOCKET Connect(unsigned short wPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(wPort);
    if (connect(s, (sockaddr*)&sa, sizeof(sa)) != 0)
    {
        closesocket(s);
        return INVALID_SOCKET;
    }
    DWORD dwTimeout = 10000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&dwTimeout, sizeof(dwTimeout));
    return s;
}

// One byte there and back: the server's thread for this connection serves it.
bool EchoesOneByte(SOCKET s)
{
    char out = 'x', in = 0;
    return send(s, &out, 1, 0) == 1 && recv(s, &in, 1, 0) == 1 && in == out;
}

} // namespace

TEST(LoopbackServer, StopEndsEveryConnectionStillOpenAndTheServerStartsAgain)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    for (const OptionsCase& oc : OptionCases())
    {
        SCOPED_TRACE(oc.pszServers);
        auto server = std::make_shared<CEchoServer>(oc.options);
        ASSERT_TRUE(server->Listen(0));
        const unsigned short wPort = server->GetPort();
        std::vector<SOCKET> clients;
        for (int i = 0; i < 3; ++i)
        {
            clients.push_back(Connect(wPort));
            ASSERT_NE(clients.back(), INVALID_SOCKET);
            ASSERT_TRUE(EchoesOneByte(clients.back()));
        }
        // A client that closed its end before the stop: its thread may have ended already.
        closesocket(clients.back());
        clients.pop_back();

        ASSERT_TRUE(FinishesWithin(20000, [server] { server->Stop(); })) << "Stop waited for an open connection";
        EXPECT_FALSE(server->IsRunning());
        EXPECT_EQ(server->GetPort(), 0);
        EXPECT_EQ(server->Ended(), 3);
        for (SOCKET s : clients)
        {
            // Shut down both ways: the client reads the end of the stream (or a reset), not its time-out.
            char b;
            int n = recv(s, &b, 1, 0);
            EXPECT_TRUE(n == 0 || (n < 0 && WSAGetLastError() != WSAETIMEDOUT)) << n;
            closesocket(s);
        }

        // Started again it serves as before: on the port it had when it asks for the address's reuse
        // (without, the ended connections' TIME_WAIT holds that port for a while).
        ASSERT_TRUE(server->Listen(oc.options.bReuseAddress ? wPort : 0));
        if (oc.options.bReuseAddress)
        {
            EXPECT_EQ(server->GetPort(), wPort);
        }
        SOCKET s = Connect(server->GetPort());
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_TRUE(EchoesOneByte(s));
        closesocket(s);
        ASSERT_TRUE(FinishesWithin(20000, [server] { server->Stop(); }));
    }
    WSACleanup();
}

TEST(LoopbackServer, APortAnotherSocketHoldsIsRefusedAndTheServerStaysStartable)
{
    for (const OptionsCase& oc : OptionCases())
    {
        SCOPED_TRACE(oc.pszServers);
        CLoopbackListener other;
        ASSERT_NE(other.Port(), 0);
        CEchoServer server(oc.options);
        EXPECT_FALSE(server.Listen(other.Port()));
        EXPECT_FALSE(server.IsRunning());
        EXPECT_EQ(server.GetPort(), 0);

        // A client of that port still reaches the socket that holds it.
        SOCKET s = Connect(other.Port());
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_NE(other.Accept(5000), INVALID_SOCKET);
        closesocket(s);

        // The failed start left nothing behind: the server starts on a free port and serves.
        ASSERT_TRUE(server.Listen(0));
        s = Connect(server.GetPort());
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_TRUE(EchoesOneByte(s));
        closesocket(s);
        server.Stop();
    }
}
