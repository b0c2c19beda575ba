// CLoopbackServer: the socket plumbing of the thread-per-connection stand-in servers (file, web, whiteboard,
// screen and media servers): a listening socket on 127.0.0.1, an accept thread, a thread per connection, and
// a log. A server derives from it and keeps only its protocol, its per-connection state and its stats.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <list>
#include <string>

#include "ScopedGuards.h"

// How a server listens, accepts and logs.
struct LoopbackServerOptions
{
    // Opens each log line ("<name>: " or, with bLogPort, "<name>(<port>): ").
    const char* pszLogName = "";
    bool bLogPort = false;
    // How long the accept loop waits for a connection before it reaps finished connection threads and
    // calls OnPoll again.
    DWORD dwPollMs = 200;
    // Set on each accepted socket: TCP_NODELAY, and a send time-out (0: none), so that a client that stops
    // reading cannot hold a sender for ever.
    bool bNoDelay = false;
    DWORD dwSendTimeoutMs = 0;
    // SO_REUSEADDR on the listening socket when a port is given: a restart on the same port does not wait
    // for the old connections' TIME_WAIT.
    bool bReuseAddress = false;
    // Stop closes the listening socket before it waits for the accept thread, so that a client reconnecting
    // while the connections end is refused rather than taken into the backlog of a socket about to close.
    bool bCloseListenerFirst = false;
};

class CLoopbackServer
{
public:
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    unsigned short GetPort() const { return m_wPort; }
    // Closes the listening socket, shuts every connection down (both ways), joins every thread and ends the
    // socket layer's use. The server's own state stays.
    void Stop();
    // Where log lines go (stdout unless set; NULL silences them).
    void SetLog(FILE* pLog);

protected:
    // One connection; a server derives its own record from it for its per-connection state.
    struct Connection
    {
        explicit Connection(SOCKET sock) : s(sock) {}
        virtual ~Connection() = default;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        SOCKET s; // closed by its thread when it ends (under m_cs, which makes it INVALID_SOCKET)
        bool bDone = false;
        CScopedHandle hThread;
        CLoopbackServer* pServer = nullptr;
    };

    explicit CLoopbackServer(const LoopbackServerOptions& options);
    // A derived server's destructor must call Stop first: connection threads run the derived server's code.
    virtual ~CLoopbackServer();

    // Starts the socket layer and listens on 127.0.0.1:nPort (0 picks a free port); false when the port
    // cannot be had or the server already runs.
    BOOL Listen(int nPort);
    bool IsRunning() const { return m_hAccept.IsValid(); }

    // Serves one connection on its own thread until it ends; the socket closes afterwards. It must watch
    // Stopping() while it waits: under Wine the shutdown Stop gives a connection does not end a receive that
    // already waits on another thread.
    virtual void Serve(Connection& c) = 0;
    // Under m_cs, for each accepted socket: the record of its connection, or NULL to close it at once.
    virtual Connection* Accept(SOCKET s) { return new Connection(s); }
    // Under m_cs, on the connection's thread after Serve, before its socket closes.
    virtual void OnConnectionEnd(Connection&) {}
    // On the accept thread each time it wakes (at least every dwPollMs).
    virtual void OnPoll() {}

    // The flag Stop raises; loops of connection threads watch it.
    volatile long& StopFlag() { return m_lStop; }
    bool Stopping() const { return m_lStop != 0; }
    // Every connection, finished ones included until they are reaped, as the server's own record type T
    // (what its Accept made). Under m_cs.
    template <class T> class TConnections
    {
    public:
        typedef std::list<Connection*>::const_iterator Base;
        class Iterator
        {
        public:
            explicit Iterator(Base it) : m_it(it) {}
            T* operator*() const { return static_cast<T*>(*m_it); }
            Iterator& operator++()
            {
                ++m_it;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_it != other.m_it; }

        private:
            Base m_it;
        };
        explicit TConnections(const std::list<Connection*>& list) : m_list(list) {}
        Iterator begin() const { return Iterator(m_list.begin()); }
        Iterator end() const { return Iterator(m_list.end()); }

    private:
        const std::list<Connection*>& m_list;
    };
    template <class T> TConnections<T> ConnectionsAs() const { return TConnections<T>(m_connections); }
    // Connections whose thread still runs. Under m_cs.
    int LiveConnections() const;

    // A log line: formatted, every control character written as \xNN (so no text can split or forge a
    // line), after the log name.
    void Log(const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(ms_printf, 2, 3)))
#endif
        ;

    // The connections, and whatever else of its own state a server keeps under it.
    CRITICAL_SECTION m_cs;

private:
    static DWORD WINAPI AcceptThread(LPVOID p);
    static DWORD WINAPI ConnectionThread(LPVOID p);
    void AcceptLoop();
    // Joins the connection threads that have ended (all of them when bAll).
    void ReapFinished(bool bAll);

    const LoopbackServerOptions m_options;
    CScopedSocket m_listen;
    unsigned short m_wPort = 0;
    volatile long m_lStop = 0;
    CScopedHandle m_hAccept;
    std::list<Connection*> m_connections;
    FILE* m_pLog = stdout;
    CRITICAL_SECTION m_csLog;
};
