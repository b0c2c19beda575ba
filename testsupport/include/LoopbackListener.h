// A listening TCP socket on a free loopback port, for tests that play a peer by hand.
#pragma once

#include <winsock2.h>

class CLoopbackListener
{
public:
    // Starts the socket layer and listens on 127.0.0.1 at a port the system picks.
    CLoopbackListener();
    // Closes the accepted connection and the listener, and stops the socket layer.
    ~CLoopbackListener();
    CLoopbackListener(const CLoopbackListener&) = delete;
    CLoopbackListener& operator=(const CLoopbackListener&) = delete;

    unsigned short Port() const { return m_wPort; }
    // Accepts the next connection within the guard time (closing the previous one); INVALID_SOCKET when
    // none came. The connection's receives fail after dwReceiveTimeoutMs (0: they wait for ever).
    SOCKET Accept(DWORD dwGuardMs = 30000, DWORD dwReceiveTimeoutMs = 0);
    SOCKET Connection() const { return m_conn; }
    void CloseConnection();

private:
    SOCKET m_listen = INVALID_SOCKET;
    SOCKET m_conn = INVALID_SOCKET;
    unsigned short m_wPort = 0;
};
