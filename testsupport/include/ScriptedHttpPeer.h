// A web server that plays a script on every connection, for tests of clients facing broken or hostile
// servers: reads the request's head, sends the scripted bytes, then closes or keeps silent.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

struct HttpPeerScript
{
    std::string strAnswer;  // sent first, as it is
    size_t nFillBytes = 0;  // then this many filler bytes
    bool bStall = false;    // then the connection stays open and silent until the peer ends
    bool bSkipRequest = false; // answers (or stalls) without waiting for the request
};

class CScriptedHttpPeer
{
public:
    explicit CScriptedHttpPeer(const HttpPeerScript& script);
    ~CScriptedHttpPeer();
    CScriptedHttpPeer(const CScriptedHttpPeer&) = delete;
    CScriptedHttpPeer& operator=(const CScriptedHttpPeer&) = delete;

    unsigned short Port() const { return m_wPort; }
    // http://127.0.0.1:port/ followed by the path.
    std::string Url(const std::string& strPath = std::string()) const;
    // Connections accepted so far.
    long Connections() const { return m_lConnections; }

private:
    static DWORD WINAPI Run(LPVOID p);
    void Serve(SOCKET s);

    HttpPeerScript m_script;
    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_wPort = 0;
    HANDLE m_hStop = NULL;
    HANDLE m_hThread = NULL;
    volatile long m_lConnections = 0;
};
