// CNetLink: the conference object's TCP connection to the conference server.
#include "NetLink.h"

#include <ws2tcpip.h>
#include <stdio.h>
#include "MoothubWire.h"

CNetLink::CNetLink() {}

CNetLink::~CNetLink()
{
    Close();
}

// Drops any earlier connection first. It then resolves the name to an IPv4 address and connects
// without blocking, waiting up to m_dwTimeout for the connection. Returns 0 on success or -1.
int CNetLink::Open(const char* pszAddress, int nPort)
{
    Close();
    if (!pszAddress || !*pszAddress || nPort <= 0 || nPort > 65535)
        return -1;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    char szPort[16];
    snprintf(szPort, sizeof(szPort), "%d", nPort);
    addrinfo* pInfo = NULL;
    if (getaddrinfo(pszAddress, szPort, &hints, &pInfo) != 0 || !pInfo)
        return -1;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
    {
        freeaddrinfo(pInfo);
        return -1;
    }
    u_long nb = 1;
    // The socket stays non-blocking for its whole life. connect therefore returns WSAEWOULDBLOCK
    // instead of stalling, and ReadSome's recv loop stops at WSAEWOULDBLOCK once the socket is
    // drained.
    ioctlsocket(s, FIONBIO, &nb);
    int rc = connect(s, pInfo->ai_addr, int(pInfo->ai_addrlen));
    freeaddrinfo(pInfo);
    if (rc != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
    {
        closesocket(s);
        return -1;
    }
    if (rc != 0)
    {
        fd_set wr, ex;
        FD_ZERO(&wr);
        FD_ZERO(&ex);
        FD_SET(s, &wr);
        FD_SET(s, &ex);
        // Milliseconds are split into seconds and microseconds: 10000 gives {10, 0}, and 1500
        // gives {1, 500000}.
        timeval tv = {LONG(m_dwTimeout / 1000), LONG(m_dwTimeout % 1000) * 1000};
        int err = 0;
        int len = sizeof(err);
        // The connection counts only if select reports one ready socket, that socket is writable,
        // and SO_ERROR reads 0. A refused connection shows up in the exception set or as a
        // non-zero SO_ERROR.
        if (select(0, NULL, &wr, &ex, &tv) != 1 || !FD_ISSET(s, &wr) ||
            getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0 || err != 0)
        {
            closesocket(s);
            return -1;
        }
    }
    BOOL bNoDelay = TRUE;
    // Turns off Nagle's algorithm so short command frames go out at once.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay), sizeof(bNoDelay));
    m_sock = s;
    // Bytes left over from an earlier connection must not be parsed as the start of this one.
    m_in.clear();
    return 0;
}

void CNetLink::Close()
{
    if (m_sock != INVALID_SOCKET)
    {
        closesocket(m_sock);
        m_sock = INVALID_SOCKET;
    }
    m_in.clear();
}

void CNetLink::Fail()
{
    Close();
}

bool CNetLink::Send(const std::vector<uint8_t>& msg)
{
    if (m_sock == INVALID_SOCKET)
        return false;
    std::vector<uint8_t> frame = MwFrame(msg);
    size_t sent = 0;
    DWORD dwStart = GetTickCount();
    while (sent < frame.size())
    {
        int rc =
            send(m_sock, reinterpret_cast<const char*>(frame.data() + sent), int(frame.size() - sent), 0);
        if (rc > 0)
        {
            sent += size_t(rc);
            continue;
        }
        // A full send buffer is retried, waiting up to 100 ms each time, until m_dwTimeout has
        // passed since the first try. The unsigned tick subtraction stays correct when the tick
        // count wraps. Any other error, a zero return or a timeout closes the link.
        if (rc < 0 && WSAGetLastError() == WSAEWOULDBLOCK && GetTickCount() - dwStart < m_dwTimeout)
        {
            fd_set wr;
            FD_ZERO(&wr);
            FD_SET(m_sock, &wr);
            timeval tv = {0, 100000};
            select(0, NULL, &wr, NULL, &tv);
            continue;
        }
        Fail();
        return false;
    }
    return true;
}

bool CNetLink::ReadSome(DWORD dwWait)
{
    fd_set rd;
    FD_ZERO(&rd);
    FD_SET(m_sock, &rd);
    timeval tv = {LONG(dwWait / 1000), LONG(dwWait % 1000) * 1000};
    int rc = select(0, &rd, NULL, NULL, &tv);
    // A select error counts as a lost link. Nothing readable within dwWait leaves the link alive.
    if (rc < 0)
        return false;
    if (rc == 0)
        return true;
    // Drains everything the socket holds. recv returning 0 means the peer closed the connection.
    for (;;)
    {
        char buf[16384];
        int got = recv(m_sock, buf, sizeof(buf), 0);
        if (got > 0)
        {
            m_in.insert(m_in.end(), buf, buf + got);
            continue;
        }
        if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            return true;
        return false; // closed by the peer, or failed
    }
}

// Each frame is a 4-byte length followed by that many bytes. With 13 buffered bytes whose first
// length is 6, one 6-byte message is queued and 3 bytes stay for the next call.
bool CNetLink::TakeFrames(MessageQueue& queue)
{
    size_t pos = 0;
    while (m_in.size() - pos >= 4)
    {
        uint32_t n = MwFrameLength(m_in.data() + pos);
        // A length below 2 or above MW_MAX_MESSAGE leaves no way to find the next frame boundary,
        // so the caller drops the connection.
        if (n < 2 || n > MW_MAX_MESSAGE)
            return false;
        if (m_in.size() - pos - 4 < n)
            break;
        queue.emplace_back(m_in.begin() + pos + 4, m_in.begin() + pos + 4 + n);
        pos += 4 + n;
    }
    // Consumed bytes are removed once, after the loop, rather than per frame.
    m_in.erase(m_in.begin(), m_in.begin() + pos);
    return true;
}

// Sends the request, then reads until a message of wReplyType arrives. Every message before it is
// moved to queue in arrival order, so Poll can dispatch those events later.
bool CNetLink::Request(const char*, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                       std::vector<uint8_t>& reply, MessageQueue& queue)
{
    if (!Send(msg))
        return false;
    DWORD dwStart = GetTickCount();
    MessageQueue arrived;
    bool bAlive = true;
    for (;;)
    {
        // Frames are parsed before the first read because m_in may already hold bytes that an
        // earlier Pump read.
        if (!TakeFrames(arrived))
        {
            Fail();
            return false;
        }
        while (!arrived.empty())
        {
            std::vector<uint8_t> m = std::move(arrived.front());
            arrived.pop_front();
            if (MwTypeOf(m) == wReplyType)
            {
                reply = std::move(m);
                // Whatever came after the reply stays in order behind the earlier events.
                for (auto& rest : arrived)
                    queue.push_back(std::move(rest));
                // If the peer closed right after sending the reply, the reply is still returned,
                // but the link is closed afterwards.
                if (!bAlive)
                    Fail();
                return true;
            }
            queue.push_back(std::move(m));
        }
        DWORD dwElapsed = GetTickCount() - dwStart;
        // A peer that closed without sending the reply, or a timeout, fails the request and closes
        // the link.
        if (!bAlive || dwElapsed >= m_dwTimeout)
        {
            Fail();
            return false;
        }
        DWORD dwLeft = m_dwTimeout - dwElapsed;
        // Reads in slices of at most 200 ms, so the deadline is checked often: with 150 ms left it
        // waits 150.
        bAlive = ReadSome(dwLeft < 200 ? dwLeft : 200);
    }
}

bool CNetLink::Pump(MessageQueue& queue)
{
    if (m_sock == INVALID_SOCKET)
        return false;
    // Does not wait. The frames are taken before the alive flag is checked, so messages that
    // arrived just before the peer closed still reach the queue.
    bool bAlive = ReadSome(0);
    if (!TakeFrames(queue) || !bAlive)
    {
        Fail();
        return false;
    }
    return true;
}
