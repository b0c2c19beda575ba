// A listening TCP socket on a free loopback port.
#include "LoopbackListener.h"

CLoopbackListener::CLoopbackListener()
{
    WSADATA data;
    // Paired with the WSACleanup in the destructor.
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    // The port stays 0, so bind picks a free one, which getsockname reads back below.
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_listen == INVALID_SOCKET || bind(m_listen, (sockaddr*)&sa, sizeof(sa)) != 0 || listen(m_listen, 4) != 0)
        return;
    int nLen = sizeof(sa);
    if (getsockname(m_listen, (sockaddr*)&sa, &nLen) == 0)
        m_wPort = ntohs(sa.sin_port);
}

CLoopbackListener::~CLoopbackListener()
{
    CloseConnection();
    if (m_listen != INVALID_SOCKET)
        closesocket(m_listen);
    WSACleanup();
}

SOCKET CLoopbackListener::Accept(DWORD dwGuardMs, DWORD dwReceiveTimeoutMs)
{
    // Only one accepted connection is held; each Accept closes the previous one first.
    CloseConnection();
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(m_listen, &rd);
    // The guard time is split into seconds and microseconds: 2500 ms gives 2 s and 500000 µs.
    timeval tv = {(long)(dwGuardMs / 1000), (long)(dwGuardMs % 1000) * 1000};
    // Select returns 1 only when a connection is pending; a timeout gives 0.
    if (select(0, &rd, NULL, NULL, &tv) != 1)
        return INVALID_SOCKET;
    m_conn = accept(m_listen, NULL, NULL);
    // A zero receive timeout leaves the socket's default in place.
    if (m_conn != INVALID_SOCKET && dwReceiveTimeoutMs != 0)
        setsockopt(m_conn, SOL_SOCKET, SO_RCVTIMEO, (const char*)&dwReceiveTimeoutMs, sizeof(dwReceiveTimeoutMs));
    return m_conn;
}

void CLoopbackListener::CloseConnection()
{
    if (m_conn != INVALID_SOCKET)
        closesocket(m_conn);
    m_conn = INVALID_SOCKET;
}
