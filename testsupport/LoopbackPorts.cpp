// Loopback ports for tests that start a server in another process.
#include "LoopbackPorts.h"

#include <winsock2.h>

#include <set>

namespace
{
sockaddr_in Loopback(int nPort)
{
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons((u_short)nPort);
    return addr;
}
} // namespace

int FreeLoopbackPort()
{
    static const bool s_bStarted = [] {
        WSADATA wsa;
        return WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    }();
    (void)s_bStarted;
    // The system may give a closed port out again at once: a test asking for a server's several ports one
    // after the other once got the same port twice, and the server could not start.
    static std::set<int> s_given;
    int nPort = 0;
    for (int nTry = 0; nTry < 100; ++nTry)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = Loopback(0);
        bind(s, (sockaddr*)&addr, sizeof(addr));
        int nLen = sizeof(addr);
        getsockname(s, (sockaddr*)&addr, &nLen);
        closesocket(s);
        nPort = ntohs(addr.sin_port);
        if (s_given.insert(nPort).second)
            break;
    }
    return nPort;
}

bool LoopbackAccepts(int nPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = Loopback(nPort);
    bool bOk = connect(s, (sockaddr*)&addr, sizeof(addr)) == 0;
    closesocket(s);
    return bOk;
}
