// CWebServer: the loopback stand-in web server: files under a web root, a form echo and redirects.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>
#include "LoopbackServer.h"

// One request as the server read it, for tests.
struct WebServerRequest
{
    std::string strMethod;
    std::string strTarget;  // as sent: path and query
    std::string strHeaders; // the header lines, CRLF-separated
    std::string strBody;
};

// What the server answers:
//   GET /path           the file under the web root (a folder gives its index.html); 404 when missing,
//                       403 for paths that leave the root
//   POST any path,      an HTML page titled "Echo" listing the method, the path, the request headers
//   GET /echo?query     and the form fields (URL-decoded)
//   /redirect/N/rest    302 to /redirect/N-1/rest, and /redirect/1/rest to /rest (303 after a POST)
// Every answer closes its connection.
class CWebServer : protected CLoopbackServer
{
public:
    CWebServer();
    ~CWebServer();

    // Listens on 127.0.0.1:nPort (0 picks a free port), serving files under pszRoot.
    BOOL Start(int nPort, const char* pszRoot);
    using CLoopbackServer::GetPort;
    // Cuts every connection and joins every thread.
    using CLoopbackServer::Stop;

    // Limits of a request: its header lines and its body; a peer silent for dwReceiveTimeoutMs is cut.
    DWORD m_dwMaxHeaderBytes = 64 * 1024;
    DWORD m_dwMaxBodyBytes = 4 * 1024 * 1024;
    DWORD m_dwReceiveTimeoutMs = 30000;

    // The requests served so far, oldest first.
    std::vector<WebServerRequest> GetRequests();

private:
    void Serve(Connection& c) override;
    // Reads one request; false (with the status to answer, 0 for none) when it is refused.
    bool ReadRequest(SOCKET s, WebServerRequest& req, int& nStatus);
    // The answer to a request: status, content type, body, extra header lines.
    void Answer(const WebServerRequest& req, int& nStatus, std::string& strType, std::string& strBody,
                std::string& strExtra);
    bool ServeFile(const std::string& strPath, int& nStatus, std::string& strType, std::string& strBody);

    std::string m_strRoot;
    std::vector<WebServerRequest> m_requests; // under m_cs
};
