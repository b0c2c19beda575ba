// CLoopbackServer: the listening socket, the accept thread, a thread per connection and the log of the
// thread-per-connection stand-in servers.
#include "LoopbackServer.h"

#include <stdarg.h>

namespace
{

// Copies psz with each byte below 0x20 and the DEL byte written as a four-character escape, so a
// newline (0x0A) becomes \x0A and one Log call always writes exactly one line; bytes from 0x80 up
// pass through unchanged.
std::string EscapeControls(const char* psz)
{
    std::string out;
    for (const unsigned char* p = (const unsigned char*)psz; *p; ++p)
    {
        if (*p < 0x20 || *p == 0x7F)
        {
            char sz[8];
            snprintf(sz, sizeof(sz), "\\x%02X", *p);
            out += sz;
        }
        else
            out += (char)*p;
    }
    return out;
}

// Takes a DWORD so the same helper sets both on/off flags (TRUE) and millisecond time-outs; the
// result is ignored, so an option that fails leaves the socket's default.
void SetSocketOption(SOCKET s, int nLevel, int nName, DWORD dwValue)
{
    setsockopt(s, nLevel, nName, (const char*)&dwValue, sizeof(dwValue));
}

} // namespace

CLoopbackServer::CLoopbackServer(const LoopbackServerOptions& options) : m_options(options)
{
    InitializeCriticalSection(&m_cs);
    InitializeCriticalSection(&m_csLog);
}

CLoopbackServer::~CLoopbackServer()
{
    Stop();
    DeleteCriticalSection(&m_csLog);
    DeleteCriticalSection(&m_cs);
}

void CLoopbackServer::SetLog(FILE* pLog)
{
    CScopedLock lock(m_csLog);
    m_pLog = pLog;
}

void CLoopbackServer::Log(const char* pszFormat, ...)
{
    // The line is formatted before the log lock is taken, and text past 1023 characters is cut
    // off.
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    szLine[sizeof(szLine) - 1] = 0;
    CScopedLock lock(m_csLog);
    if (!m_pLog)
        return;
    if (m_options.bLogPort)
        fprintf(m_pLog, "%s(%u): %s\n", m_options.pszLogName, m_wPort, EscapeControls(szLine).c_str());
    else
        fprintf(m_pLog, "%s: %s\n", m_options.pszLogName, EscapeControls(szLine).c_str());
    fflush(m_pLog);
}

BOOL CLoopbackServer::Listen(int nPort)
{
    // A second Listen while the accept thread runs fails and leaves the running socket alone.
    if (m_hAccept)
        return FALSE;
    WSADATA data;
    // Every failure path below and Stop call WSACleanup, which keeps the socket layer's start and
    // cleanup calls paired.
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listen.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (m_listen && nPort && m_options.bReuseAddress)
        SetSocketOption(m_listen.Get(), SOL_SOCKET, SO_REUSEADDR, TRUE);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons((unsigned short)nPort);
    // getsockname reads back the bound address, so with nPort 0 m_wPort becomes the port the
    // system picked.
    int len = sizeof(sa);
    if (!m_listen || bind(m_listen.Get(), (sockaddr*)&sa, sizeof(sa)) != 0 ||
        listen(m_listen.Get(), SOMAXCONN) != 0 || getsockname(m_listen.Get(), (sockaddr*)&sa, &len) != 0)
    {
        m_listen.Reset();
        WSACleanup();
        return FALSE;
    }
    m_wPort = ntohs(sa.sin_port);
    // Cleared before the thread starts, so a restart after Stop loops again instead of ending at
    // once.
    m_lStop = 0;
    m_hAccept.Reset(CreateThread(NULL, 0, AcceptThread, this, 0, NULL));
    if (!m_hAccept)
    {
        m_listen.Reset();
        m_wPort = 0;
        WSACleanup();
        return FALSE;
    }
    return TRUE;
}

void CLoopbackServer::Stop()
{
    if (!m_hAccept)
        return;
    // The flag ends AcceptLoop within one dwPollMs wait and makes the connection loops that watch
    // Stopping() return.
    InterlockedExchange(&m_lStop, 1);
    // The accept thread still reads the socket's value, so it is only forgotten once that thread ended.
    if (m_options.bCloseListenerFirst)
        closesocket(m_listen.Get());
    WaitForSingleObject(m_hAccept.Get(), INFINITE);
    m_hAccept.Reset();
    // With bCloseListenerFirst the socket is already closed, so Release only forgets the handle
    // instead of closing it twice.
    if (m_options.bCloseListenerFirst)
        m_listen.Release();
    else
        m_listen.Reset();
    {
        // A connection's socket is closed under this lock once its thread is done, so no handle shut down
        // here can already belong to another socket.
        CScopedLock lock(m_cs);
        for (Connection* c : m_connections)
            if (c->s != INVALID_SOCKET)
                shutdown(c->s, SD_BOTH);
    }
    // Joins every connection thread, finished or not; it runs after m_cs is released because each
    // thread takes m_cs before it ends.
    ReapFinished(true);
    m_wPort = 0;
    WSACleanup();
}

int CLoopbackServer::LiveConnections() const
{
    int nLive = 0;
    for (const Connection* c : m_connections)
        nLive += c->bDone ? 0 : 1;
    return nLive;
}

DWORD WINAPI CLoopbackServer::AcceptThread(LPVOID p)
{
    static_cast<CLoopbackServer*>(p)->AcceptLoop();
    return 0;
}

void CLoopbackServer::AcceptLoop()
{
    while (!m_lStop)
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(m_listen.Get(), &rd);
        // dwPollMs is in milliseconds and tv_usec is in microseconds, so 200 ms becomes 200000.
        timeval tv = {0, long(m_options.dwPollMs * 1000)};
        int r = select(0, &rd, NULL, NULL, &tv);
        // Reaping and OnPoll run on every wake, whether a client arrived, the wait timed out or
        // select failed.
        ReapFinished(false);
        OnPoll();
        if (r <= 0)
            continue;
        SOCKET s = accept(m_listen.Get(), NULL, NULL);
        if (s == INVALID_SOCKET)
            continue;
        if (m_options.bNoDelay)
            SetSocketOption(s, IPPROTO_TCP, TCP_NODELAY, TRUE);
        if (m_options.dwSendTimeoutMs)
            SetSocketOption(s, SOL_SOCKET, SO_SNDTIMEO, m_options.dwSendTimeoutMs);
        // The lock covers Accept, the list insert and the thread start, so no reaper sees a
        // half-added record and the thread's final lock waits until the record is listed.
        CScopedLock lock(m_cs);
        Connection* c = Accept(s);
        if (!c)
        {
            closesocket(s);
            continue;
        }
        c->pServer = this;
        m_connections.push_back(c);
        c->hThread.Reset(CreateThread(NULL, 0, ConnectionThread, c, 0, NULL));
        if (!c->hThread)
        {
            // While the lock is held the new record is still the last one, so pop_back removes
            // exactly it.
            m_connections.pop_back();
            closesocket(s);
            delete c;
        }
    }
}

void CLoopbackServer::ReapFinished(bool bAll)
{
    // Removes one matching record at a time under m_cs, then waits for its thread outside the
    // lock, because an ending thread needs m_cs; it repeats until no record matches.
    for (;;)
    {
        Connection* done = NULL;
        {
            CScopedLock lock(m_cs);
            for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
            {
                if (bAll || (*it)->bDone)
                {
                    done = *it;
                    m_connections.erase(it);
                    break;
                }
            }
        }
        if (!done)
            return;
        WaitForSingleObject(done->hThread.Get(), INFINITE);
        delete done; // closes the thread handle
    }
}

DWORD WINAPI CLoopbackServer::ConnectionThread(LPVOID p)
{
    // pServer was set in AcceptLoop before this thread was created.
    Connection* c = static_cast<Connection*>(p);
    CLoopbackServer* pServer = c->pServer;
    pServer->Serve(*c);
    // Closed under the lock that Stop shuts sockets down under, so that Stop never reaches a handle that
    // may already belong to another socket.
    CScopedLock lock(pServer->m_cs);
    pServer->OnConnectionEnd(*c);
    closesocket(c->s);
    c->s = INVALID_SOCKET;
    // bDone is set last, under m_cs, so a reaper that sees it waits only for the thread's return.
    c->bDone = true;
    return 0;
}
