// CScreenServer: accepts loopback connections, one thread each, and relays pictures and keys.
#include "ScreenServer.h"

#include <stdarg.h>
#include <string.h>
#include "ScreenProtocol.h"
#include "WirelatchFrame.h"

using namespace screenproto;

namespace
{
// A send to a client that stops reading gives up after this long.
const DWORD kSendTimeoutMs = 5000;

class Lock
{
public:
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~Lock() { LeaveCriticalSection(&m_cs); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};
} // namespace

CScreenServer::CScreenServer(const char* pszName)
    : m_listen(INVALID_SOCKET), m_wPort(0), m_lStop(0), m_hAccept(NULL), m_pLog(stdout), m_pszName(pszName)
{
    InitializeCriticalSection(&m_cs);
    InitializeCriticalSection(&m_csLog);
}

CScreenServer::~CScreenServer()
{
    Stop();
    DeleteCriticalSection(&m_csLog);
    DeleteCriticalSection(&m_cs);
}

void CScreenServer::SetLog(FILE* pLog)
{
    Lock lock(m_csLog);
    m_pLog = pLog;
}

void CScreenServer::Log(const char* pszFormat, ...)
{
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    szLine[sizeof(szLine) - 1] = 0;
    Lock lock(m_csLog);
    if (m_pLog)
    {
        fprintf(m_pLog, "%s(%u): %s\n", m_pszName, m_wPort, szLine);
        fflush(m_pLog);
    }
}

BOOL CScreenServer::Start(int nPort)
{
    if (m_hAccept)
        return FALSE;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL bReuse = TRUE;
    if (m_listen != INVALID_SOCKET && nPort)
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, (const char*)&bReuse, sizeof(bReuse));
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons((unsigned short)nPort);
    int len = sizeof(sa);
    if (m_listen == INVALID_SOCKET || bind(m_listen, (sockaddr*)&sa, sizeof(sa)) != 0 ||
        listen(m_listen, SOMAXCONN) != 0 || getsockname(m_listen, (sockaddr*)&sa, &len) != 0)
    {
        if (m_listen != INVALID_SOCKET)
            closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        WSACleanup();
        return FALSE;
    }
    m_wPort = ntohs(sa.sin_port);
    m_lStop = 0;
    m_hAccept = CreateThread(NULL, 0, AcceptThread, this, 0, NULL);
    if (!m_hAccept)
    {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        WSACleanup();
        return FALSE;
    }
    return TRUE;
}

void CScreenServer::Stop()
{
    if (!m_hAccept)
        return;
    InterlockedExchange(&m_lStop, 1);
    closesocket(m_listen);
    WaitForSingleObject(m_hAccept, INFINITE);
    CloseHandle(m_hAccept);
    m_hAccept = NULL;
    m_listen = INVALID_SOCKET;
    {
        Lock lock(m_cs);
        for (Connection* c : m_connections)
            shutdown(c->s, SD_BOTH);
    }
    ReapFinished(true);
    m_wPort = 0;
    WSACleanup();
}

ScreenServerStats CScreenServer::GetStats()
{
    Lock lock(m_cs);
    return m_stats;
}

DWORD WINAPI CScreenServer::AcceptThread(LPVOID p)
{
    static_cast<CScreenServer*>(p)->AcceptLoop();
    return 0;
}

void CScreenServer::AcceptLoop()
{
    while (!m_lStop)
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(m_listen, &rd);
        timeval tv = {0, 100 * 1000};
        int r = select(0, &rd, NULL, NULL, &tv);
        ReapFinished(false);
        if (r <= 0)
            continue;
        SOCKET s = accept(m_listen, NULL, NULL);
        if (s == INVALID_SOCKET)
            continue;
        BOOL noDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char*)&noDelay, sizeof(noDelay));
        DWORD dwTimeout = kSendTimeoutMs;
        setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, (const char*)&dwTimeout, sizeof(dwTimeout));
        Connection* c = new Connection{this, s, NULL, false, false, 0, 0, false, false, 0, 0};
        Lock lock(m_cs);
        ++m_stats.nConnections;
        m_connections.push_back(c);
        c->hThread = CreateThread(NULL, 0, ConnectionThread, c, 0, NULL);
        if (!c->hThread)
        {
            m_connections.pop_back();
            closesocket(s);
            delete c;
        }
    }
}

void CScreenServer::ReapFinished(bool bAll)
{
    for (;;)
    {
        Connection* done = NULL;
        {
            Lock lock(m_cs);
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
        WaitForSingleObject(done->hThread, INFINITE);
        CloseHandle(done->hThread);
        delete done;
    }
}

DWORD WINAPI CScreenServer::ConnectionThread(LPVOID p)
{
    Connection* c = static_cast<Connection*>(p);
    CScreenServer* pServer = c->pServer;
    pServer->Serve(c);
    Lock lock(pServer->m_cs);
    if (c->bSending)
        pServer->NotifyStopped(c);
    c->bSending = false;
    c->bViewing = false;
    closesocket(c->s);
    c->bDone = true;
    return 0;
}

void CScreenServer::Serve(Connection* c)
{
    wirelatch::FrameReader reader(c->s, &m_lStop);
    std::vector<char> msg;
    while (!m_lStop && reader.Read(msg))
        Handle(c, reinterpret_cast<const uint8_t*>(msg.data()), msg.size());
}

bool CScreenServer::Send(Connection* c, const void* p, size_t n)
{
    if (c->bDone)
        return false;
    if (!wirelatch::SendFrame(c->s, p, (uint32_t)n))
    {
        shutdown(c->s, SD_BOTH);
        return false;
    }
    return true;
}

bool CScreenServer::Admitted(const Connection* pViewer, const Connection* pSender)
{
    return pViewer != pSender && !pViewer->bDone && pViewer->bViewing && pSender->bLoggedIn &&
           pViewer->wViewed == pSender->wUserID && pViewer->dwViewAccess == pSender->dwAccess;
}

void CScreenServer::NotifyStopped(Connection* pSender)
{
    uint8_t stopped[4] = {SENDER_STOPPED, 0};
    Put16(stopped + 2, pSender->wUserID);
    for (Connection* v : m_connections)
        if (Admitted(v, pSender))
            Send(v, stopped, sizeof(stopped));
}

void CScreenServer::Handle(Connection* c, const uint8_t* p, size_t n)
{
    Lock lock(m_cs);
    if (!WellFormed(p, n) || (!c->bLoggedIn && p[0] != LOGIN) || p[0] == LOGIN_REPLY || p[0] == SENDER_STOPPED)
    {
        ++m_stats.nDropped;
        Log("dropped a message of %u bytes", (unsigned)n);
        return;
    }
    switch (p[0])
    {
    case LOGIN:
    {
        if (c->bSending)
            NotifyStopped(c);
        c->bLoggedIn = true;
        c->wUserID = Get16(p + 2);
        c->dwAccess = Get32(p + 4);
        c->bSending = false;
        c->bViewing = false;
        ++m_stats.nLogins;
        Log("user %u logged in", c->wUserID);
        uint8_t reply[8] = {LOGIN_REPLY, 0};
        Send(c, reply, sizeof(reply));
        break;
    }
    case SEND_START:
        c->bSending = true;
        Log("user %u sends", c->wUserID);
        break;
    case SEND_STOP:
        if (c->bSending)
            NotifyStopped(c);
        c->bSending = false;
        Log("user %u stopped sending", c->wUserID);
        break;
    case VIEW:
        c->bViewing = true;
        c->wViewed = Get16(p + 2);
        c->dwViewAccess = Get32(p + 4);
        Log("user %u views user %u", c->wUserID, c->wViewed);
        break;
    case VIEW_STOP:
        c->bViewing = false;
        break;
    case PICTURE:
    {
        if (!c->bSending)
        {
            ++m_stats.nDropped;
            break;
        }
        ++m_stats.nPictures;
        std::vector<uint8_t> out(p, p + n);
        Put16(&out[2], c->wUserID);
        for (Connection* v : m_connections)
            if (Admitted(v, c) && Send(v, out.data(), out.size()))
                ++m_stats.nPicturesRelayed;
        break;
    }
    case KEY:
    {
        if (!c->bViewing)
            break;
        std::vector<uint8_t> out(p, p + n);
        Put16(&out[2], c->wUserID);
        for (Connection* s : m_connections)
            if (s->bSending && Admitted(c, s) && Send(s, out.data(), out.size()))
            {
                ++m_stats.nKeysRelayed;
                Log("key from user %u to user %u", c->wUserID, s->wUserID);
            }
        break;
    }
    default:
        break;
    }
}
