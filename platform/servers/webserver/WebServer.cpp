// CWebServer: accepts loopback connections and answers one HTTP request on each, one thread per connection.
#include "WebServer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{

// Pairs a file-name extension, dot included, with the Content-Type sent for it.
struct TypeOfExtension
{
    const char* pszExt;
    const char* pszType;
};
const TypeOfExtension kTypes[] = {
    {".html", "text/html"}, {".htm", "text/html"},  {".txt", "text/plain"}, {".css", "text/css"},
    {".png", "image/png"},  {".gif", "image/gif"},  {".jpg", "image/jpeg"}, {".ico", "image/x-icon"},
};

// Compares everything after the last dot of the path with each table entry, ignoring case, so
// "INDEX.HTM" gives "text/html". A name with no dot, or whose suffix is not listed (".gz" of
// "a.tar.gz"), falls back to "application/octet-stream".
const char* ContentTypeOf(const std::string& strPath)
{
    size_t dot = strPath.find_last_of('.');
    if (dot != std::string::npos)
        for (const TypeOfExtension& t : kTypes)
            if (_stricmp(strPath.c_str() + dot, t.pszExt) == 0)
                return t.pszType;
    return "application/octet-stream";
}

struct ReasonOfStatus
{
    int nStatus;
    const char* pszReason;
};
const ReasonOfStatus kReasons[] = {
    {200, "OK"},          {302, "Found"},     {303, "See Other"}, {400, "Bad Request"},
    {403, "Forbidden"},   {404, "Not Found"}, {405, "Method Not Allowed"},
    {413, "Payload Too Large"}, {431, "Request Header Fields Too Large"},
};

// Linear search of kReasons; a status that is not listed still gets a reason phrase, "Error", so
// the status line is never empty.
const char* ReasonOf(int nStatus)
{
    for (const ReasonOfStatus& r : kReasons)
        if (r.nStatus == nStatus)
            return r.pszReason;
    return "Error";
}

// Value of one hex digit in either case, or -1, which lets UrlDecode leave a malformed escape as
// it stands.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX decoded; '+' becomes a blank when bPlus (form fields).
std::string UrlDecode(const std::string& s, bool bPlus)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // An escape is decoded only when two valid hex digits follow, so "%4" or "%zz" are copied
        // literally; "%41" becomes 'A' and the index skips both digits.
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0)
        {
            out += char(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        }
        else
            out += (bPlus && s[i] == '+') ? ' ' : s[i];
    }
    return out;
}

std::string HtmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        switch (c)
        {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The value of a header (case-insensitive name) in CRLF-separated header lines; empty when absent.
std::string HeaderValue(const std::string& strHeaders, const char* pszName)
{
    size_t nName = strlen(pszName);
    size_t pos = 0;
    while (pos < strHeaders.size())
    {
        size_t end = strHeaders.find("\r\n", pos);
        if (end == std::string::npos)
            end = strHeaders.size();
        std::string line = strHeaders.substr(pos, end - pos);
        // The name must be followed directly by a colon, so "Content-Length-X:" or "Content-Length
        // :" do not match; only the first matching line counts.
        if (line.size() > nName && line[nName] == ':' && _strnicmp(line.c_str(), pszName, nName) == 0)
        {
            size_t v = line.find_first_not_of(" \t", nName + 1);
            return v == std::string::npos ? std::string() : line.substr(v);
        }
        // Stepping past the CRLF may overshoot the string's end on the last line, which simply
        // ends the loop.
        pos = end + 2;
    }
    return std::string();
}

// Waits until the socket has data or the time passes; false on time-out, error or stop.
bool WaitReadable(SOCKET s, DWORD dwTimeoutMs, volatile long& lStop)
{
    DWORD dwStart = GetTickCount();
    while (!lStop)
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(s, &rd);
        timeval tv = {0, 100 * 1000};
        int r = select(0, &rd, NULL, NULL, &tv);
        if (r > 0)
            return true;
        if (r < 0 || GetTickCount() - dwStart >= dwTimeoutMs)
            return false;
    }
    return false;
}

// send may accept only part of the buffer, so it is called again for the rest until all bytes are
// out or a call fails.
bool SendAll(SOCKET s, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size())
    {
        int n = send(s, data.data() + sent, int(data.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// The form fields of a query or of a URL-encoded body as "name = value" lines of HTML.
std::string FieldsAsHtml(const std::string& strFields)
{
    std::string out;
    size_t pos = 0;
    // The empty check keeps an empty string from yielding one blank field. For "a=1&&b" the output
    // is "a = 1" and "b = ": the empty pair between the two '&' is skipped, and a pair with no '='
    // gets an empty value.
    while (pos <= strFields.size() && !strFields.empty())
    {
        size_t amp = strFields.find('&', pos);
        if (amp == std::string::npos)
            amp = strFields.size();
        std::string pair = strFields.substr(pos, amp - pos);
        if (!pair.empty())
        {
            size_t eq = pair.find('=');
            std::string name = UrlDecode(pair.substr(0, eq), true);
            std::string value = eq == std::string::npos ? std::string() : UrlDecode(pair.substr(eq + 1), true);
            out += "<li>" + HtmlEscape(name) + " = " + HtmlEscape(value) + "</li>\r\n";
        }
        pos = amp + 1;
    }
    return out;
}

// The accept loop wakes every 200 ms; the socket options stay the system's.
LoopbackServerOptions WebServerOptions()
{
    LoopbackServerOptions options;
    options.dwPollMs = 200;
    return options;
}

} // namespace

CWebServer::CWebServer() : CLoopbackServer(WebServerOptions())
{
}

CWebServer::~CWebServer()
{
    Stop();
}

// Refuses to start twice or with no root. Trailing separators are stripped so ServeFile can join
// the root and a path that starts with '/': "C:\www\" becomes "C:\www".
BOOL CWebServer::Start(int nPort, const char* pszRoot)
{
    if (IsRunning() || !pszRoot || !*pszRoot)
        return FALSE;
    m_strRoot = pszRoot;
    while (!m_strRoot.empty() && (m_strRoot.back() == '\\' || m_strRoot.back() == '/'))
        m_strRoot.pop_back();
    return Listen(nPort);
}

std::vector<WebServerRequest> CWebServer::GetRequests()
{
    // Returns a copy taken under the lock, so the caller can read it while connection threads keep
    // appending.
    CScopedLock lock(m_cs);
    return m_requests;
}

// Returns false with nStatus 0 when the peer closes, a wait times out or the server stops; Serve
// then closes without answering. A nonzero nStatus asks Serve to send that error.
bool CWebServer::ReadRequest(SOCKET s, WebServerRequest& req, int& nStatus)
{
    nStatus = 0;
    std::string data;
    size_t headEnd = std::string::npos;
    char buf[4096];
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        // The limit is checked before each read, so up to one buffer beyond it may arrive before
        // the request is refused; the check after the loop catches a header end that lies past the
        // limit.
        if (data.size() > m_dwMaxHeaderBytes)
        {
            nStatus = 431;
            return false;
        }
        if (!WaitReadable(s, m_dwReceiveTimeoutMs, StopFlag()))
            return false;
        int n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0)
            return false;
        data.append(buf, size_t(n));
    }
    if (headEnd > m_dwMaxHeaderBytes)
    {
        nStatus = 431;
        return false;
    }
    size_t lineEnd = data.find("\r\n");
    std::string line = data.substr(0, lineEnd);
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    // A request line needs two blanks, with "HTTP/" right after the second; "GET /" alone is a
    // 400.
    if (sp2 == std::string::npos || line.compare(sp2 + 1, 5, "HTTP/") != 0)
    {
        nStatus = 400;
        return false;
    }
    req.strMethod = line.substr(0, sp1);
    req.strTarget = line.substr(sp1 + 1, sp2 - sp1 - 1);
    req.strHeaders = lineEnd < headEnd ? data.substr(lineEnd + 2, headEnd - lineEnd - 2) : std::string();
    std::string strLength = HeaderValue(req.strHeaders, "Content-Length");
    unsigned long long nLength = 0;
    if (!strLength.empty())
    {
        char* pEnd = NULL;
        nLength = strtoull(strLength.c_str(), &pEnd, 10);
        // strtoull would accept a minus sign and wrap it to a huge value, hence the explicit
        // check; trailing characters such as "12x" also give 400.
        if (*pEnd || strLength[0] == '-')
        {
            nStatus = 400;
            return false;
        }
    }
    if (nLength > m_dwMaxBodyBytes)
    {
        nStatus = 413;
        return false;
    }
    req.strBody = data.substr(headEnd + 4);
    while (req.strBody.size() < nLength)
    {
        if (!WaitReadable(s, m_dwReceiveTimeoutMs, StopFlag()))
            return false;
        int n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0)
            return false;
        req.strBody.append(buf, size_t(n));
    }
    // Bytes read past the declared length (a pipelined request) are dropped; without a
    // Content-Length the body is empty.
    req.strBody.resize(size_t(nLength));
    return true;
}

void CWebServer::Serve(Connection& c)
{
    const SOCKET s = c.s;
    WebServerRequest req;
    int nStatus = 0;
    std::string strType = "text/html", strBody, strExtra;
    // Only requests that parsed are recorded for GetRequests; an error status from ReadRequest
    // skips straight to the generated error page.
    if (ReadRequest(s, req, nStatus))
    {
        {
            CScopedLock lock(m_cs);
            m_requests.push_back(req);
        }
        Answer(req, nStatus, strType, strBody, strExtra);
    }
    else if (nStatus == 0)
        return;
    // Every status other than 200 that left no body gets a small HTML page naming the status, so
    // 302, 303 and 405 answers carry one too.
    if (strBody.empty() && nStatus != 200)
        strBody = "<html><head><title>" + std::to_string(nStatus) + " " + ReasonOf(nStatus) +
                  "</title></head><body><h1>" + std::to_string(nStatus) + " " + ReasonOf(nStatus) +
                  "</h1></body></html>\r\n";
    char szHead[256];
    snprintf(szHead, sizeof(szHead),
             "HTTP/1.1 %d %s\r\nServer: Quenlori-Web\r\nContent-Type: %s\r\nContent-Length: %u\r\n"
             "Connection: close\r\n",
             nStatus, ReasonOf(nStatus), strType.c_str(), unsigned(strBody.size()));
    // strExtra holds complete header lines (such as Location) and goes before the blank line that
    // ends the head.
    std::string strAnswer = szHead + strExtra + "\r\n";
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    if (req.strMethod != "HEAD")
        strAnswer += strBody;
    // After a full send the write side is shut down so the client sees the end of the answer;
    // Connection: close announces this.
    if (SendAll(s, strAnswer))
        shutdown(s, SD_SEND);
}

// Order decides: a redirect path wins, then any POST or a GET of /echo is echoed, other methods
// but GET and HEAD get 405, the rest is a file.
void CWebServer::Answer(const WebServerRequest& req, int& nStatus, std::string& strType, std::string& strBody,
                        std::string& strExtra)
{
    std::string strPath = req.strTarget, strQuery;
    size_t q = strPath.find('?');
    if (q != std::string::npos)
    {
        strQuery = strPath.substr(q + 1);
        strPath.resize(q);
    }
    bool bPost = req.strMethod == "POST";
    if (strPath.compare(0, 10, "/redirect/") == 0)
    {
        // /redirect/N/rest: one step of a chain of N redirects ending at /rest.
        char* pEnd = NULL;
        long n = strtol(strPath.c_str() + 10, &pEnd, 10);
        if (n >= 1 && *pEnd == '/')
        {
            // For "/redirect/3/a?x=1" the answer is a 302 to "/redirect/2/a?x=1"; at N of 1 it
            // points at "/a". A count below 1 or one not followed by '/' falls through to the
            // other cases.
            std::string strNext = n > 1 ? "/redirect/" + std::to_string(n - 1) + pEnd : std::string(pEnd);
            if (q != std::string::npos)
                strNext += "?" + strQuery;
            // A POST is redirected with 303 so the client follows with a GET.
            nStatus = bPost ? 303 : 302;
            strExtra = "Location: " + strNext + "\r\n";
            return;
        }
    }
    if (bPost || strPath == "/echo")
    {
        nStatus = 200;
        std::string strFields = bPost ? req.strBody : strQuery;
        strBody = "<html><head><title>Echo</title></head><body>\r\n<h1>Echo</h1>\r\n<p>" +
                  HtmlEscape(req.strMethod) + " " + HtmlEscape(strPath) + "</p>\r\n<p>Headers:</p>\r\n<ul>\r\n";
        size_t pos = 0;
        while (pos < req.strHeaders.size())
        {
            size_t end = req.strHeaders.find("\r\n", pos);
            if (end == std::string::npos)
                end = req.strHeaders.size();
            strBody += "<li>" + HtmlEscape(req.strHeaders.substr(pos, end - pos)) + "</li>\r\n";
            pos = end + 2;
        }
        strBody += "</ul>\r\n<p>Fields:</p>\r\n<ul>\r\n" + FieldsAsHtml(strFields) + "</ul>\r\n</body></html>\r\n";
        return;
    }
    if (req.strMethod != "GET" && req.strMethod != "HEAD")
    {
        nStatus = 405;
        return;
    }
    // The path is percent-decoded before ServeFile's checks, so an encoded "%2e%2e" is refused
    // just like "..".
    ServeFile(UrlDecode(strPath, false), nStatus, strType, strBody);
}

bool CWebServer::ServeFile(const std::string& strPath, int& nStatus, std::string& strType, std::string& strBody)
{
    // Only plain names under the root: no parent steps, drive letters, streams, backslashes or controls.
    if (strPath.empty() || strPath[0] != '/' || strPath.find("..") != std::string::npos ||
        strPath.find_first_of(":\\") != std::string::npos)
    {
        nStatus = 403;
        return false;
    }
    for (unsigned char c : strPath)
        if (c < 0x20 || c == 0x7f)
        {
            nStatus = 403;
            return false;
        }
    std::string strFile = m_strRoot;
    for (char c : strPath)
        strFile += c == '/' ? '\\' : c;
    DWORD dwAttr = GetFileAttributesA(strFile.c_str());
    // A directory is served through its index.html; the content type then comes from that name.
    if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY))
    {
        if (strFile.back() != '\\')
            strFile += '\\';
        strFile += "index.html";
    }
    CScopedHandle hFile(CreateFileA(strFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    LARGE_INTEGER size;
    // A missing file, an unreadable size or a file above 64 MiB all answer 404.
    if (!hFile || !GetFileSizeEx(hFile.Get(), &size) || size.QuadPart > 64 * 1024 * 1024)
    {
        nStatus = 404;
        return false;
    }
    strBody.resize(size_t(size.QuadPart));
    DWORD dwRead = 0;
    // An empty file skips the read and is served as a 200 with no body; a short read counts as a
    // failure.
    if (!strBody.empty() && (!ReadFile(hFile.Get(), &strBody[0], DWORD(strBody.size()), &dwRead, NULL) ||
                             dwRead != strBody.size()))
    {
        strBody.clear();
        nStatus = 404;
        return false;
    }
    nStatus = 200;
    strType = ContentTypeOf(strFile);
    return true;
}
