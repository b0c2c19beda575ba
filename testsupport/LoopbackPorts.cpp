// Loopback ports for tests that start a server in another process.
#include "LoopbackPorts.h"

#include <winsock2.h>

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
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = Loopback(0);
    bind(s, (sockaddr*)&addr, sizeof(addr));
    int nLen = sizeof(addr);
    getsockname(s, (sockaddr*)&addr, &nLen);
    closesocket(s);
    return ntohs(addr.sin_port);
}

bool LoopbackAccepts(int nPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = Loopback(nPort);
    bool bOk = connect(s, (sockaddr*)&addr, sizeof(addr)) == 0;
    closesocket(s);
    return bOk;
}
