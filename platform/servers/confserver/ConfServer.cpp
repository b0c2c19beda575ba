// CConfServer: the stand-in conference server: its worker threads, connections and message transport.
#include "ConfServer.h"

#include <stdarg.h>
#include <string.h>
#include <algorithm>

CConfServer::CConfServer()
{
    InitializeCriticalSection(&m_cs);
    for (int i = 0; i < kWorkers; ++i)
    {
        // Each worker learns its server and index; ThreadProc receives the worker itself as its
        // parameter.
        m_workers[i].pServer = this;
        m_workers[i].nIndex = i;
    }
}

CConfServer::~CConfServer()
{
    // Stop joins the threads and frees every session before the lock they share is deleted.
    Stop();
    DeleteCriticalSection(&m_cs);
}

void CConfServer::Log(const char* pszFormat, ...)
{
    // Logging is off while m_pLog is null; lines longer than the buffer are cut.
    if (!m_pLog)
        return;
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    fprintf(m_pLog, "confserver: %s\n", szLine);
    fflush(m_pLog);
}

namespace
{
// A connected pair of loopback sockets: a byte written to one ends the poll that includes the other.
bool OpenWakePair(CScopedSocket& reader, CScopedSocket& writer)
{
    // The listener binds to port 0 on loopback; getsockname reads back the port the system chose
    // so the writer can connect, and the listener closes when the function returns.
    CScopedSocket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    writer.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!listener || !writer)
        return false;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof(addr);
    if (bind(listener.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(listener.Get(), 1) != 0 ||
        getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        connect(writer.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
        return false;
    reader.Reset(accept(listener.Get(), NULL, NULL));
    u_long nNonBlocking = 1;
    BOOL bNoDelay = TRUE;
    // Both ends are non-blocking, so the reader drains without stalling and a send into a full
    // pipe fails instead of blocking; TCP_NODELAY sends the single byte at once.
    return reader && ioctlsocket(reader.Get(), FIONBIO, &nNonBlocking) == 0 &&
           ioctlsocket(writer.Get(), FIONBIO, &nNonBlocking) == 0 &&
           setsockopt(writer.Get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay),
                      sizeof(bNoDelay)) == 0;
}

// A full pipe (WSAEWOULDBLOCK) already holds a wake byte.
void SendWake(const CScopedSocket& sock)
{
    char c = 0;
    send(sock.Get(), &c, 1, 0);
}
} // namespace

bool CConfServer::Start(const CConfServerConfig& config, uint16_t wPort)
{
    // Start on a running server tears it down first, so rooms, sessions and sockets restart from
    // the new configuration.
    Stop();
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    m_bWsa = true;
    m_config = config;
    m_rooms.clear();
    for (const ConfServerRoom& room : m_config.m_rooms)
    {
        RoomState state;
        state.config = room;
        state.bLocked = room.bLocked;
        // Only CONF_MODE_CHAIR becomes mode 1; every other configured mode becomes 0.
        state.nMode = room.nMode == CONF_MODE_CHAIR ? 1 : 0;
        memset(state.abyParams, 0, sizeof(state.abyParams));
        m_rooms.push_back(state);
    }
    m_listen.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!m_listen)
    {
        Stop();
        return false;
    }
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(wPort);
    int len = sizeof(addr);
    if (bind(m_listen.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(m_listen.Get(), SOMAXCONN) != 0 ||
        getsockname(m_listen.Get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    {
        Log("cannot listen on port %u (error %d)", wPort, WSAGetLastError());
        Stop();
        return false;
    }
    // With wPort 0 the system picks the port; m_wPort holds the one actually bound.
    m_wPort = ntohs(addr.sin_port);
    u_long nNonBlocking = 1; // Accept takes connections until none waits
    ioctlsocket(m_listen.Get(), FIONBIO, &nNonBlocking);
    InterlockedExchange(&m_bStop, 0);
    // Set before the wake pairs and threads, so a Stop on any failure below joins the threads
    // already started.
    m_bRunning = true;
    // Every wake pair exists before the first thread starts, since a worker may send to any
    // other's writer.
    for (Worker& w : m_workers)
    {
        w.bSleeping = false;
        if (!OpenWakePair(w.wake, w.wakeWriter))
        {
            Log("cannot open a wake socket (error %d)", WSAGetLastError());
            Stop();
            return false;
        }
    }
    for (Worker& w : m_workers)
    {
        w.hThread.Reset(CreateThread(NULL, 0, ThreadProc, &w, 0, NULL));
        if (!w.hThread)
        {
            Stop();
            return false;
        }
    }
    Log("listening on 127.0.0.1:%u with %u rooms and %u users", m_wPort, unsigned(m_rooms.size()),
        unsigned(m_config.m_users.size()));
    return true;
}

void CConfServer::Stop()
{
    if (m_bRunning)
    {
        // The flag alone cannot end a poll without timeout; the wake byte makes each poll return
        // and see it.
        InterlockedExchange(&m_bStop, 1);
        for (Worker& w : m_workers)
            if (w.hThread)
                SendWake(w.wakeWriter);
        for (Worker& w : m_workers)
            if (w.hThread)
            {
                WaitForSingleObject(w.hThread.Get(), INFINITE);
                w.hThread.Reset();
            }
        m_bRunning = false;
    }
    // Runs after the join, since while running only the workers touch their session lists and
    // sockets.
    for (Worker& w : m_workers)
    {
        w.sessions.clear();
        w.wake.Reset();
        w.wakeWriter.Reset();
    }
    for (Session* p : m_sessions)
        delete p; // closes its socket
    m_sessions.clear();
    m_drops.clear();
    m_repeats.clear();
    m_toWake.clear();
    m_listen.Reset();
    if (m_bWsa)
    {
        WSACleanup();
        m_bWsa = false;
    }
}

DWORD WINAPI CConfServer::ThreadProc(LPVOID pParam)
{
    Worker* w = static_cast<Worker*>(pParam);
    w->pServer->Run(*w);
    return 0;
}

CConfServer::CallCounts CConfServer::GetCallCounts() const
{
    // Each worker only adds to its own counters; this sums the five fields over all workers.
    CallCounts sum;
    for (const Worker& w : m_workers)
    {
        sum.nRounds += w.calls.nRounds;
        sum.nPolls += w.calls.nPolls;
        sum.nReads += w.calls.nReads;
        sum.nWrites += w.calls.nWrites;
        sum.nWakes += w.calls.nWakes;
    }
    return sum;
}

// Each round: under the lock, queued output moves to the send buffer and closed sessions go;
// outside it, wakes are sent and sockets flushed; under the lock again the sleep is decided; then
// poll, read outside the lock, and handle input under it.
void CConfServer::Run(Worker& w)
{
    std::vector<Session*> polled; // this thread's sessions; only this thread deletes them
    std::vector<Worker*> wake;
    std::vector<WSAPOLLFD> fds;
    std::vector<Session*> fresh; // sessions with new input
    // Worker 0 with three sessions polls five sockets, its sessions at fds[2..4]; the others place
    // their sessions from fds[1].
    const size_t nFirst = w.nIndex == 0 ? 2 : 1; // the wake socket, and worker 0 also accepts
    while (!InterlockedCompareExchange(&m_bStop, 0, 0))
    {
        // Take the output the handlers queued and remove the closed connections.
        {
            CScopedLock lock(m_cs);
            w.bSleeping = false;
            if (w.nIndex == 0)
                DropRequested();
            Reap(w);
            for (Session* p : w.sessions)
            {
                if (p->out.empty())
                    continue;
                // When everything earlier has been sent a swap avoids a copy; otherwise new output
                // goes behind the unsent bytes, keeping their order.
                if (p->sendPos == p->sending.size())
                {
                    p->sending.swap(p->out);
                    p->sendPos = 0;
                }
                else
                    p->sending.insert(p->sending.end(), p->out.begin(), p->out.end());
                p->out.clear();
                // Send checks nSendingLeft plus out against kMaxQueued, so it is refreshed
                // whenever sending changes.
                p->nSendingLeft = p->sending.size() - p->sendPos;
            }
            polled = w.sessions;
            // Takes every wake queued so far; the bytes are sent after the lock is released.
            wake.swap(m_toWake);
        }
        ++w.calls.nRounds;
        w.calls.nWakes += (long long)wake.size();
        for (Worker* t : wake)
            SendWake(t->wakeWriter);
        wake.clear();
        // Flush runs without the lock because sending and sendPos are used only by this worker.
        for (Session* p : polled)
            w.calls.nWrites += Flush(p);

        // Sleep in the poll unless a handler queued output or closed a connection meanwhile: from here on
        // any thread that does wakes this one.
        int nTimeout = -1;
        {
            CScopedLock lock(m_cs);
            for (Session* p : polled)
            {
                p->nSendingLeft = p->sending.size() - p->sendPos;
                // Output queued or a session closed between the locked sections would otherwise
                // wait for a later wake; timeout 0 starts the next round at once.
                if (!p->out.empty() || p->bClose || p->bFailed)
                    nTimeout = 0;
            }
            // Connections are only added by other threads (Accept), removed only by this one.
            if (w.sessions.size() != polled.size() || (w.nIndex == 0 && !m_drops.empty()))
                nTimeout = 0;
            // bSleeping is set only when the poll will block, so Wake queues a wake byte for this
            // worker just then.
            w.bSleeping = nTimeout != 0;
        }
        fds.resize(nFirst + polled.size());
        fds[0].fd = w.wake.Get();
        fds[0].events = POLLRDNORM;
        if (w.nIndex == 0)
        {
            fds[1].fd = m_listen.Get();
            fds[1].events = POLLRDNORM;
        }
        for (size_t i = 0; i < polled.size(); ++i)
        {
            Session* p = polled[i];
            fds[nFirst + i].fd = p->sock.Get();
            // Write readiness is asked only for sessions whose last send blocked.
            fds[nFirst + i].events = short(POLLRDNORM | (p->bBlocked ? POLLWRNORM : 0));
        }
        for (WSAPOLLFD& fd : fds)
            fd.revents = 0;
        ++w.calls.nPolls;
        // A failed poll backs off 10 ms and starts a new round.
        if (WSAPoll(fds.data(), ULONG(fds.size()), nTimeout) < 0)
        {
            Sleep(10);
            continue;
        }
        if (fds[0].revents & POLLRDNORM)
        {
            char buf[64];
            // Drains up to 64 wake bytes; only the poll's return matters, not their content.
            recv(w.wake.Get(), buf, sizeof(buf), 0);
        }
        if (w.nIndex == 0 && (fds[1].revents & POLLRDNORM))
            Accept();
        // One read per ready connection and round keeps a busy client from starving the others.
        fresh.clear();
        for (size_t i = 0; i < polled.size(); ++i)
        {
            Session* p = polled[i];
            short ev = fds[nFirst + i].revents;
            if (ev & POLLWRNORM)
                p->bBlocked = false;
            // Hangups and errors go to ReadSession too, whose recv then fails or returns 0 and
            // marks the session failed.
            if (!p->bFailed && (ev & (POLLRDNORM | POLLHUP | POLLERR | POLLNVAL)))
            {
                ReadSession(p);
                ++w.calls.nReads;
                fresh.push_back(p);
            }
        }
        if (fresh.empty())
            continue;
        {
            CScopedLock lock(m_cs);
            // Handlers may queue output for any worker's sessions; the wakes they collect are sent
            // after unlocking.
            for (Session* p : fresh)
                HandleInput(p);
            wake.swap(m_toWake);
        }
        w.calls.nWakes += (long long)wake.size();
        for (Worker* t : wake)
            SendWake(t->wakeWriter);
        wake.clear();
    }
}

void CConfServer::Reap(Worker& w)
{
    // Leaving a room sends events to the others, which may mark more sessions closed: loop until none of
    // this thread's is.  Other threads' sessions closed on the way are theirs to remove (Send wakes them).
    for (bool bAgain = true; bAgain;)
    {
        bAgain = false;
        for (size_t i = 0; i < w.sessions.size();)
        {
            Session* p = w.sessions[i];
            if (p->bFailed)
                p->bClose = true;
            if (!p->bClose)
            {
                ++i;
                continue;
            }
            if (p->nRoom >= 0)
            {
                // A lost connection, not a logout: the member may come back even to a locked room.
                m_rooms[size_t(p->nRoom)].lost[p->strName] = GetTickCount();
                LeaveRoom(p, true);
                bAgain = true;
            }
            // Taken out of both lists before the delete, so neither keeps a dangling pointer.
            w.sessions.erase(w.sessions.begin() + long(i));
            m_sessions.erase(std::find(m_sessions.begin(), m_sessions.end(), p));
            delete p;
        }
    }
}

void CConfServer::Touch(Session* p)
{
    // Wakes the worker that owns the session, which then flushes, reaps or polls it anew.
    Wake(m_workers[p->nWorker]);
}

void CConfServer::Wake(Worker& w)
{
    // Once per sleep: the thread clears the flag itself when it next takes the lock.
    if (!w.bSleeping)
        return;
    w.bSleeping = false;
    // Callers hold m_cs and send the queued bytes after releasing it.
    m_toWake.push_back(&w);
}

void CConfServer::DropClient(const std::string& strName)
{
    std::vector<Worker*> wake;
    {
        CScopedLock lock(m_cs);
        // Only worker 0 runs DropRequested, so the name is queued and worker 0 woken; the drop
        // happens in its next round.
        m_drops.push_back(strName);
        Wake(m_workers[0]);
        wake.swap(m_toWake);
    }
    for (Worker* t : wake)
        SendWake(t->wakeWriter);
}

void CConfServer::RepeatNextData(const std::string& strName, int nTimes)
{
    CScopedLock lock(m_cs);
    // A later call for the same name replaces its count.
    m_repeats[strName] = nTimes;
}

void CConfServer::DropRequested()
{
    std::vector<std::string> names;
    names.swap(m_drops);
    // Drops every matching room member not already closing; sessions outside a room are never
    // dropped, and a name with no match is discarded.
    for (const std::string& strName : names)
        for (Session* p : m_sessions)
            if (p->nRoom >= 0 && p->strName == strName && !p->bClose)
            {
                Log("dropping the connection of %s (%u) on request", strName.c_str(), p->info.wUserID);
                // An abortive close: the client sees the connection reset, as on a network failure.
                LINGER linger = {1, 0};
                setsockopt(p->sock.Get(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&linger),
                           sizeof(linger));
                // The owner's Reap then records the loss and leaves the room; Touch wakes that
                // owner.
                p->bClose = true;
                Touch(p);
            }
}

void CConfServer::Accept()
{
    // Take every connection waiting, not only one per round.
    std::vector<SOCKET> accepted;
    for (;;)
    {
        // The listener is non-blocking, so accept answers INVALID_SOCKET once the backlog is
        // empty.
        SOCKET s = accept(m_listen.Get(), NULL, NULL);
        if (s == INVALID_SOCKET)
            break;
        BOOL bNoDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay), sizeof(bNoDelay));
        u_long nNonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nNonBlocking);
        accepted.push_back(s);
    }
    if (accepted.empty())
        return;
    std::vector<Worker*> wake;
    {
        CScopedLock lock(m_cs);
        for (SOCKET s : accepted)
        {
            Worker* pTarget = &m_workers[0];
            // Each connection goes to the worker with fewest sessions, the lowest index on ties:
            // with counts 2,1,1 it goes to worker 1, so a second one goes to worker 2.
            for (Worker& w : m_workers)
                if (w.sessions.size() < pTarget->sessions.size())
                    pTarget = &w;
            Session* p = new Session;
            p->sock.Reset(s);
            p->nWorker = pTarget->nIndex;
            memset(&p->info, 0, sizeof(p->info));
            m_sessions.push_back(p);
            pTarget->sessions.push_back(p);
            Wake(*pTarget);
        }
        wake.swap(m_toWake);
    }
    for (Worker* t : wake)
        SendWake(t->wakeWriter);
}

void CConfServer::ReadSession(Session* p)
{
    char buf[65536];
    // At most 64 KiB per call; the rest is read in a later round.
    int got = recv(p->sock.Get(), buf, sizeof(buf), 0);
    // Readiness without data leaves the session untouched.
    if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
        return;
    // 0 means the peer closed; a failed session is closed and removed by its worker's next Reap.
    if (got <= 0)
    {
        p->bFailed = true;
        return;
    }
    p->in.insert(p->in.end(), buf, buf + got);
}

void CConfServer::HandleInput(Session* p)
{
    if (p->bFailed)
        p->bClose = true;
    size_t pos = 0;
    // A frame is a 4-byte length then that many bytes: 10 buffered bytes holding a 4-byte frame
    // consume 8 and keep 2 for later.
    while (!p->bClose && p->in.size() - pos >= 4)
    {
        uint32_t n = MwFrameLength(p->in.data() + pos);
        if (n < 2 || n > MW_MAX_MESSAGE)
        {
            Log("malformed message length %u from %s: connection closed", n, p->strName.c_str());
            p->bClose = true;
            break;
        }
        // A partial frame waits in in for more input.
        if (p->in.size() - pos - 4 < n)
            break;
        std::vector<uint8_t> msg(p->in.begin() + long(pos) + 4, p->in.begin() + long(pos) + 4 + long(n));
        pos += 4 + n;
        Handle(p, msg);
    }
    // Consumed bytes are erased once after the loop rather than per frame.
    p->in.erase(p->in.begin(), p->in.begin() + long(pos));
}

void CConfServer::Send(Session* p, const std::vector<uint8_t>& msg)
{
    if (p->bClose)
        return;
    // Counts output not yet moved plus bytes still unsent; a client over kMaxQueued is closed
    // instead of its queue growing further.
    if (p->out.size() + p->nSendingLeft + 4 + msg.size() > kMaxQueued)
    {
        Log("%s (%u) does not read its messages: connection dropped", p->strName.c_str(), p->info.wUserID);
        p->bClose = true;
        Touch(p);
        return;
    }
    uint32_t n = uint32_t(msg.size());
    // The length prefix is little-endian, lowest byte first.
    const uint8_t prefix[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    p->out.insert(p->out.end(), prefix, prefix + 4);
    p->out.insert(p->out.end(), msg.begin(), msg.end());
    Touch(p);
}

int CConfServer::Flush(Session* p)
{
    int nCalls = 0;
    while (!p->bFailed && !p->bBlocked && p->sendPos < p->sending.size())
    {
        // At most 1 MiB per send call; the loop continues until all is sent or the socket blocks
        // or fails.
        size_t nLeft = std::min<size_t>(p->sending.size() - p->sendPos, 1u << 20);
        int rc = send(p->sock.Get(), reinterpret_cast<const char*>(p->sending.data() + p->sendPos), int(nLeft), 0);
        ++nCalls;
        if (rc < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
        {
            p->bBlocked = true; // until the poll finds it writable
            break;
        }
        if (rc <= 0)
        {
            p->bFailed = true;
            break;
        }
        p->sendPos += size_t(rc);
    }
    if (p->sendPos == p->sending.size())
    {
        p->sending.clear();
        p->sendPos = 0;
    }
    else if (p->sendPos > (64u << 10) && p->sendPos * 2 > p->sending.size())
    {
        // Compacts only after more than 64 KiB and more than half are sent: with 200 KiB buffered
        // and 120 KiB sent, the remaining 80 KiB move to the front.
        p->sending.erase(p->sending.begin(), p->sending.begin() + long(p->sendPos));
        p->sendPos = 0;
    }
    return nCalls;
}

std::vector<CConfServer::Session*> CConfServer::Members(int nRoom)
{
    std::vector<Session*> v;
    for (Session* p : m_sessions)
        if (p->nRoom == nRoom && nRoom >= 0)
            v.push_back(p);
    return v;
}

void CConfServer::SendRoom(int nRoom, const std::vector<uint8_t>& msg, Session* pExcept)
{
    for (Session* p : Members(nRoom))
        if (p != pExcept)
            Send(p, msg);
}

CConfServer::Session* CConfServer::FindMember(int nRoom, uint16_t wUserID)
{
    // The first member with that user id; null when none has it or the room is negative.
    for (Session* p : Members(nRoom))
        if (p->info.wUserID == wUserID)
            return p;
    return nullptr;
}

int CConfServer::FindRoom(uint32_t dwID) const
{
    // Answers the index into m_rooms, not the configured id; -1 when no room has it.
    for (size_t i = 0; i < m_rooms.size(); ++i)
        if (m_rooms[i].config.dwID == dwID)
            return int(i);
    return -1;
}

int CConfServer::FindUser(const std::string& strName) const
{
    // Index into the configured users by exact name; -1 when absent.
    for (size_t i = 0; i < m_config.m_users.size(); ++i)
        if (m_config.m_users[i].strName == strName)
            return int(i);
    return -1;
}
