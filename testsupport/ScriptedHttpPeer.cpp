// A scripted web peer on a free loopback port; one connection at a time, on its own thread.
#include "ScriptedHttpPeer.h"

// Each construction starts the socket layer and the destructor stops it once. Binding to port 0
// lets the system pick a port, and getsockname then reads it. When any step fails, no thread
// starts and the port is left as it was.
CScriptedHttpPeer::CScriptedHttpPeer(const HttpPeerScript& script) : m_script(script)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int nLen = sizeof(sa);
    if (m_listen == INVALID_SOCKET || bind(m_listen, (sockaddr*)&sa, sizeof(sa)) != 0 || listen(m_listen, 8) != 0 ||
        getsockname(m_listen, (sockaddr*)&sa, &nLen) != 0)
        return;
    m_wPort = ntohs(sa.sin_port);
    m_hThread = CreateThread(NULL, 0, Run, this, 0, NULL);
}

// The stop event is set first so that Run and Serve leave their loops. The thread is joined before
// the listener closes, so the socket is never closed under it.
CScriptedHttpPeer::~CScriptedHttpPeer()
{
    SetEvent(m_hStop);
    if (m_hThread)
    {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    if (m_listen != INVALID_SOCKET)
        closesocket(m_listen);
    CloseHandle(m_hStop);
    WSACleanup();
}

std::string CScriptedHttpPeer::Url(const std::string& strPath) const
{
    return "http://127.0.0.1:" + std::to_string(m_wPort) + "/" + strPath;
}

// Checks the stop event at least every 50 ms through the select timeout, and serves one accepted
// connection at a time on this thread.
DWORD WINAPI CScriptedHttpPeer::Run(LPVOID p)
{
    CScriptedHttpPeer* self = static_cast<CScriptedHttpPeer*>(p);
    while (WaitForSingleObject(self->m_hStop, 0) != WAIT_OBJECT_0)
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(self->m_listen, &rd);
        timeval tv = {0, 50 * 1000};
        if (select(0, &rd, NULL, NULL, &tv) != 1)
            continue;
        SOCKET s = accept(self->m_listen, NULL, NULL);
        if (s == INVALID_SOCKET)
            continue;
        // The count rises before the answer is sent, so a test can see the connection while it is
        // being served.
        InterlockedIncrement(&self->m_lConnections);
        self->Serve(s);
        closesocket(s);
    }
    return 0;
}

void CScriptedHttpPeer::Serve(SOCKET s)
{
    // The request's head, within a guard time.
    std::string request;
    DWORD dwStart = GetTickCount();
    // Reads only the request's head, stopping at the blank line, 64 KiB, five seconds, a closed
    // peer or the stop event; with bSkipRequest nothing is read. Any body is left unread.
    while (!m_script.bSkipRequest && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           GetTickCount() - dwStart < 5000 && WaitForSingleObject(m_hStop, 0) != WAIT_OBJECT_0)
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(s, &rd);
        timeval tv = {0, 50 * 1000};
        if (select(0, &rd, NULL, NULL, &tv) != 1)
            continue;
        char buf[4096];
        int n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        request.append(buf, size_t(n));
    }
    // Sends at most 64 KiB per call until all bytes are gone; returns false when a send fails or
    // sends nothing.
    auto sendAll = [&](const char* p, size_t n) {
        while (n > 0)
        {
            int k = send(s, p, int(n > 65536 ? 65536 : n), 0);
            if (k <= 0)
                return false;
            p += k;
            n -= size_t(k);
        }
        return true;
    };
    bool bOk = sendAll(m_script.strAnswer.data(), m_script.strAnswer.size());
    std::string fill(65536, 'x');
    // After the answer come nFillBytes of 'x' in 64 KiB pieces: 150000 bytes go as 65536, 65536
    // and 18928.
    for (size_t left = m_script.nFillBytes; bOk && left > 0;)
    {
        size_t n = left < fill.size() ? left : fill.size();
        bOk = sendAll(fill.data(), n);
        left -= n;
    }
    // bStall holds the connection open until the destructor sets the stop event. Otherwise, after
    // a complete send, the sending side is shut so the client sees the answer end; Run closes the
    // socket.
    if (m_script.bStall)
        WaitForSingleObject(m_hStop, INFINITE);
    else if (bOk)
        shutdown(s, SD_SEND);
}
