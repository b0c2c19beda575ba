// CScreenServer: accepts loopback connections, one thread each, and relays pictures and keys.
#include "ScreenServer.h"

#include <string.h>
#include "ScreenProtocol.h"
#include "WirelatchFrame.h"

using namespace screenproto;

namespace
{
// A send to a client that stops reading gives up after this long.
const DWORD kSendTimeoutMs = 5000;

// Builds the base server's settings. Only the log name varies between instances; the rest,
// including the send timeout above, is the same for every screen server.
LoopbackServerOptions ScreenServerOptions(const char* pszName)
{
    LoopbackServerOptions options;
    options.pszLogName = pszName;
    options.bLogPort = true;
    options.dwPollMs = 100;
    options.bNoDelay = true;
    options.dwSendTimeoutMs = kSendTimeoutMs;
    options.bReuseAddress = true;
    options.bCloseListenerFirst = true;
    return options;
}
} // namespace

CScreenServer::CScreenServer(const char* pszName) : CLoopbackServer(ScreenServerOptions(pszName))
{
}

CScreenServer::~CScreenServer()
{
    // Stop is called here as well as wherever the base does it, so connections wind down while
    // this class's overrides and m_stats still exist.
    Stop();
}

ScreenServerStats CScreenServer::GetStats()
{
    CScopedLock lock(m_cs);
    return m_stats;
}

CLoopbackServer::Connection* CScreenServer::Accept(SOCKET s)
{
    ++m_stats.nConnections;
    return new Connection(s);
}

void CScreenServer::OnConnectionEnd(CLoopbackServer::Connection& conn)
{
    // The cast holds because Accept creates every record as this class's Connection. Viewers are
    // told only when the connection was sending. Clearing both flags means later passes over
    // Connections() no longer admit it as a viewer or a sender.
    Connection* c = static_cast<Connection*>(&conn);
    if (c->bSending)
        NotifyStopped(c);
    c->bSending = false;
    c->bViewing = false;
}

void CScreenServer::Serve(CLoopbackServer::Connection& conn)
{
    Connection* c = static_cast<Connection*>(&conn);
    // The reader shares the server's stop flag. Each whole frame becomes one message for Handle,
    // and the loop ends when the server stops or a read fails.
    wirelatch::FrameReader reader(c->s, &StopFlag());
    std::vector<char> msg;
    while (!Stopping() && reader.Read(msg))
        Handle(c, reinterpret_cast<const uint8_t*>(msg.data()), msg.size());
}

bool CScreenServer::Send(Connection* c, const void* p, size_t n)
{
    // A connection marked done gets nothing. After a failed send the socket is shut down both
    // ways, so nothing more follows a partly written frame on that stream.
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
    // Every condition must hold. Example: a sender logged in as user 7 with access 1234 admits a
    // viewer whose VIEW gave 7 and 1234, but not one that gave 7 and 1235. Whether the sender is
    // sending is checked by the callers, not here.
    return pViewer != pSender && !pViewer->bDone && pViewer->bViewing && pSender->bLoggedIn &&
           pViewer->wViewed == pSender->wUserID && pViewer->dwViewAccess == pSender->dwAccess;
}

void CScreenServer::NotifyStopped(Connection* pSender)
{
    // Four bytes: the type, a zero byte, then the sender's user id at offset 2.
    uint8_t stopped[4] = {SENDER_STOPPED, 0};
    Put16(stopped + 2, pSender->wUserID);
    for (Connection* v : Connections())
        if (Admitted(v, pSender))
            Send(v, stopped, sizeof(stopped));
}

void CScreenServer::Handle(Connection* c, const uint8_t* p, size_t n)
{
    CScopedLock lock(m_cs);
    // One lock covers the whole message, so state changes and relays from different connection
    // threads don't interleave. Clients may not send LOGIN_REPLY or SENDER_STOPPED, since those
    // types only go from server to client.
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
        // A re-login while sending tells the old viewers under the old user id before that id
        // changes. Sending and viewing then both reset, so the client must announce them again.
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
        // A picture from a connection that never sent SEND_START is counted as dropped.
        if (!c->bSending)
        {
            ++m_stats.nDropped;
            break;
        }
        ++m_stats.nPictures;
        // The copy lets offset 2 carry the logged-in user id, whatever the client wrote there.
        // nPicturesRelayed counts only sends that succeeded.
        std::vector<uint8_t> out(p, p + n);
        Put16(&out[2], c->wUserID);
        for (Connection* v : Connections())
            if (Admitted(v, c) && Send(v, out.data(), out.size()))
                ++m_stats.nPicturesRelayed;
        break;
    }
    case KEY:
    {
        // A key from a connection that isn't viewing is ignored without being counted. Every
        // sending connection that admits this viewer gets the key.
        if (!c->bViewing)
            break;
        std::vector<uint8_t> out(p, p + n);
        Put16(&out[2], c->wUserID);
        for (Connection* s : Connections())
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
