// Fetches a page over http: connect, request, answer headers, body (by length, chunks or until closed),
// redirects; every wait is cut into short slices that look at the cancel flag.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "HttpFetch.h"

#include <stdlib.h>
#include <string.h>

#include "WebUrl.h"

namespace
{

// The length of each select wait, so a cancel is seen within about this time.
const DWORD kSliceMs = 50;

// Each byte becomes the character with the same value, so ASCII header values such as Location
// pass unchanged.
std::wstring Widen(const std::string& s)
{
    std::wstring out;
    for (char c : s)
        out += wchar_t((unsigned char)c);
    return out;
}

std::wstring DurationText(DWORD dwMs)
{
    // Below a second the text shows milliseconds, otherwise whole seconds rounded down: 2500 gives
    // "2 seconds".
    return dwMs < 1000 ? std::to_wstring(dwMs) + L" ms" : std::to_wstring(dwMs / 1000) + L" seconds";
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Owns a socket and the socket layer's start.
class CSocket
{
public:
    // Each CSocket starts the socket layer itself. Its destructor closes the socket first and then
    // undoes only a successful start. Connect checks m_bStarted before using it.
    CSocket()
    {
        WSADATA data;
        m_bStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~CSocket()
    {
        if (m_s != INVALID_SOCKET)
            closesocket(m_s);
        if (m_bStarted)
            WSACleanup();
    }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    SOCKET m_s = INVALID_SOCKET;
    bool m_bStarted = false;
};

enum WaitResult
{
    WAIT_READY,
    WAIT_TIMEOUT_PASSED,
    WAIT_CANCELLED,
    WAIT_ERROR,
};

// Waits until the socket can be read (or written), in slices that look at the cancel flag.
WaitResult WaitSocket(SOCKET s, bool bWrite, DWORD dwTimeoutMs, volatile LONG* plCancel)
{
    // The timeout is measured with GetTickCount from the first call, and the unsigned subtraction
    // survives the counter wrapping. It is checked once per slice, so a wait can run up to one
    // slice past the timeout.
    DWORD dwStart = GetTickCount();
    for (;;)
    {
        if (plCancel && *plCancel)
            return WAIT_CANCELLED;
        fd_set set, err;
        FD_ZERO(&set);
        FD_SET(s, &set);
        FD_ZERO(&err);
        FD_SET(s, &err);
        timeval tv = {0, long(kSliceMs * 1000)};
        // The socket is also in the exception set, where a failed non-blocking connect is
        // reported.
        int r = select(0, bWrite ? NULL : &set, bWrite ? &set : NULL, &err, &tv);
        if (r < 0 || FD_ISSET(s, &err))
            return WAIT_ERROR;
        if (r > 0)
            return WAIT_READY;
        if (GetTickCount() - dwStart >= dwTimeoutMs)
            return WAIT_TIMEOUT_PASSED;
    }
}

// Reads what the server sends, with the limits and the cancel flag; the failure's reason in m_strError.
class CAnswerReader
{
public:
    // Holds a reference to the limits, so they must outlive the reader. Bytes read ahead of the
    // headers stay in m_data for the body readers.
    CAnswerReader(SOCKET s, const WebFetchLimits& limits, volatile LONG* plCancel)
        : m_s(s), m_limits(limits), m_plCancel(plCancel)
    {
    }

    // More bytes into m_data; false at the end of the connection (m_bClosed) or on failure (m_strError).
    bool ReadMore()
    {
        // Each call waits at most the receive timeout and appends at most 16384 bytes.
        WaitResult w = WaitSocket(m_s, false, m_limits.dwReceiveTimeoutMs, m_plCancel);
        if (w != WAIT_READY)
        {
            Fail(w);
            return false;
        }
        char buf[16384];
        int n = recv(m_s, buf, sizeof(buf), 0);
        if (n < 0)
        {
            m_strError = L"the connection to the server broke";
            return false;
        }
        if (n == 0)
        {
            m_bClosed = true;
            return false;
        }
        m_data.append(buf, size_t(n));
        return true;
    }

    void Fail(WaitResult w)
    {
        if (w == WAIT_CANCELLED)
            m_strError = L"stopped";
        else if (w == WAIT_TIMEOUT_PASSED)
            m_strError = L"the server did not answer within " + DurationText(m_limits.dwReceiveTimeoutMs);
        else
            m_strError = L"the connection to the server broke";
    }

    // The answer's header block (up to the blank line), taken out of m_data; false on failure.
    bool ReadHead(std::string& strHead)
    {
        for (;;)
        {
            // This is checked as soon as five bytes have come, so a non-HTTP answer fails before
            // the wait for the full headers.
            if (m_data.size() >= 5 && m_data.compare(0, 5, "HTTP/") != 0)
            {
                m_strError = L"the server's answer is not HTTP";
                return false;
            }
            // Either CRLF CRLF or a bare LF LF ends the header block, whichever comes first. The
            // body starts right after it.
            size_t end = m_data.find("\r\n\r\n");
            size_t endLen = 4;
            size_t lf = m_data.find("\n\n");
            if (lf != std::string::npos && (end == std::string::npos || lf < end))
            {
                end = lf;
                endLen = 2;
            }
            if (end != std::string::npos)
            {
                // Headers longer than the limit fail even when their end has already arrived.
                if (end > m_limits.dwMaxHeaderBytes)
                    break;
                strHead = m_data.substr(0, end);
                m_data.erase(0, end + endLen);
                return true;
            }
            if (m_data.size() > m_limits.dwMaxHeaderBytes)
                break;
            if (!ReadMore())
            {
                // On a closed connection, the reason depends on what came: nothing at all, five or
                // more bytes that passed the "HTTP/" check, or fewer than five bytes.
                if (m_bClosed)
                    m_strError = m_data.empty() ? L"the server closed the connection without an answer"
                                                : (m_data.size() >= 5 ? L"the server's answer ended within its headers"
                                                                      : L"the server's answer is not HTTP");
                return false;
            }
        }
        m_strError = L"the headers of the server's answer are longer than " +
                     std::to_wstring(m_limits.dwMaxHeaderBytes / 1024) + L" KiB";
        return false;
    }

    bool TooLarge(size_t n)
    {
        if (n <= m_limits.dwMaxBodyBytes)
            return false;
        m_strError = L"the page is larger than " + std::to_wstring(m_limits.dwMaxBodyBytes / 1024) + L" KiB";
        return true;
    }

    bool ReadLength(unsigned long long nLength, std::string& strBody)
    {
        // The declared length is checked against the limit before reading. Lengths above 4 GiB are
        // clamped, so the size_t cast cannot wrap to a small number.
        if (TooLarge(size_t(nLength > 0xFFFFFFFFull ? 0xFFFFFFFFull : nLength)))
            return false;
        while (m_data.size() < nLength)
            if (!ReadMore())
            {
                if (m_bClosed)
                    m_strError = L"the connection closed before the whole page came";
                return false;
            }
        strBody = m_data.substr(0, size_t(nLength));
        return true;
    }

    bool ReadToEnd(std::string& strBody)
    {
        // Without a length or chunks, the body is everything up to the server's close. Any other
        // read failure, or growing past the limit, fails the fetch.
        while (!TooLarge(m_data.size()))
            if (!ReadMore())
            {
                if (!m_bClosed)
                    return false;
                strBody = m_data;
                return true;
            }
        return false;
    }

    // A line of the chunked form (without its CRLF); false on failure.
    bool ReadLine(std::string& strLine)
    {
        for (;;)
        {
            size_t nl = m_data.find('\n');
            if (nl != std::string::npos)
            {
                strLine = m_data.substr(0, nl);
                if (!strLine.empty() && strLine.back() == '\r')
                    strLine.pop_back();
                m_data.erase(0, nl + 1);
                return true;
            }
            // A line longer than 4096 bytes without a newline counts as broken.
            if (m_data.size() > 4096)
            {
                m_strError = L"the server's answer is broken";
                return false;
            }
            if (!ReadMore())
            {
                if (m_bClosed)
                    m_strError = L"the connection closed before the whole page came";
                return false;
            }
        }
    }

    // Each chunk is a hex size line, then that many bytes, then a CRLF. For example "1a\r\n" is
    // followed by 26 bytes and two more that are dropped unchecked. A size of 0 ends the body.
    bool ReadChunked(std::string& strBody)
    {
        for (;;)
        {
            std::string line;
            if (!ReadLine(line))
                return false;
            char* pEnd = NULL;
            unsigned long long n = strtoull(line.c_str(), &pEnd, 16);
            // The size line fails when it has no hex number, or when the number is followed by
            // anything other than ';' or a blank.
            if (pEnd == line.c_str() || (*pEnd && *pEnd != ';' && *pEnd != ' '))
            {
                m_strError = L"the server's answer is broken";
                return false;
            }
            if (n == 0)
                return true; // trailers, if any, are left unread
            // The body so far plus the new chunk is checked against the limit before the chunk is
            // read.
            if (TooLarge(size_t(strBody.size() + (n > 0xFFFFFFFFull ? 0xFFFFFFFFull : n))))
                return false;
            while (m_data.size() < n + 2)
                if (!ReadMore())
                {
                    if (m_bClosed)
                        m_strError = L"the connection closed before the whole page came";
                    return false;
                }
            strBody.append(m_data, 0, size_t(n));
            m_data.erase(0, size_t(n) + 2);
        }
    }

    // Public so that FetchOnce and ParseHead can read and set the reason for a failure.
    std::wstring m_strError;
    bool m_bClosed = false;

private:
    SOCKET m_s;
    const WebFetchLimits& m_limits;
    volatile LONG* m_plCancel;
    std::string m_data;
};

struct AnswerHead
{
    int nStatus = 0;
    std::string strContentType;
    std::string strLocation;
    bool bChunked = false;
    bool bHasLength = false;
    unsigned long long nLength = 0;
};

bool ParseHead(const std::string& strHead, AnswerHead& head, std::wstring& strError)
{
    size_t eol = strHead.find('\n');
    std::string status = strHead.substr(0, eol);
    if (!status.empty() && status.back() == '\r')
        status.pop_back();
    // The status line needs a space followed by at least three characters, and the status must be
    // 100 to 999. For example, "HTTP/1.1 200 OK" gives 200.
    size_t sp = status.find(' ');
    if (sp == std::string::npos || status.size() < sp + 4)
    {
        strError = L"the server's answer is broken";
        return false;
    }
    head.nStatus = atoi(status.c_str() + sp + 1);
    if (head.nStatus < 100 || head.nStatus > 999)
    {
        strError = L"the server's answer is broken";
        return false;
    }
    size_t pos = eol == std::string::npos ? strHead.size() : eol + 1;
    // Lines without a colon are skipped. Header names match in any case, and for a repeated
    // Content-Type or Location the last one wins.
    while (pos < strHead.size())
    {
        size_t end = strHead.find('\n', pos);
        if (end == std::string::npos)
            end = strHead.size();
        std::string line = strHead.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        pos = end + 1;
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = Lower(Trim(line.substr(0, colon))), value = Trim(line.substr(colon + 1));
        if (name == "content-type")
            head.strContentType = value;
        else if (name == "location")
            head.strLocation = value;
        else if (name == "transfer-encoding")
            head.bChunked = Lower(value).find("chunked") != std::string::npos;
        else if (name == "content-length")
        {
            char* pEnd = NULL;
            unsigned long long n = strtoull(value.c_str(), &pEnd, 10);
            // Content-Length must be all digits, and repeated ones must agree: 10 and 10 pass, 10
            // and 12 fail.
            if (value.empty() || value[0] < '0' || value[0] > '9' || *pEnd || (head.bHasLength && n != head.nLength))
            {
                strError = L"the server's answer has a broken length";
                return false;
            }
            head.bHasLength = true;
            head.nLength = n;
        }
    }
    return true;
}

bool IsRedirect(int nStatus)
{
    return nStatus == 301 || nStatus == 302 || nStatus == 303 || nStatus == 307 || nStatus == 308;
}

// The caller's extra header lines that may go out: "Name: value" lines, none the fetch sets itself.
std::string ExtraHeaders(const std::wstring& strHeaders, bool& bHasType)
{
    // Headers the fetch writes or controls itself. A caller's line with one of these names is
    // dropped.
    static const char* const kOwn[] = {"host", "content-length", "connection", "transfer-encoding"};
    std::string out;
    size_t pos = 0;
    while (pos < strHeaders.size())
    {
        // Lines are split at CR or LF. The empty piece between a CR and its LF has no colon and is
        // skipped.
        size_t end = strHeaders.find_first_of(L"\r\n", pos);
        if (end == std::wstring::npos)
            end = strHeaders.size();
        std::wstring wline = strHeaders.substr(pos, end - pos);
        pos = end + 1;
        std::string line;
        bool bAscii = true;
        for (wchar_t c : wline)
        {
            if (c < 0x20 || c > 0x7e)
                bAscii = c == L'\t';
            line += char(c);
        }
        size_t colon = line.find(':');
        if (!bAscii || colon == std::string::npos || colon == 0)
            continue;
        std::string name = Lower(Trim(line.substr(0, colon)));
        // A name with blanks inside it is skipped.
        if (name.find_first_of(" \t") != std::string::npos)
            continue;
        bool bOwn = false;
        for (const char* p : kOwn)
            bOwn = bOwn || name == p;
        if (bOwn)
            continue;
        // Reports whether the caller set its own Content-Type, so that FetchOnce does not add the
        // form default.
        bHasType = bHasType || name == "content-type";
        out += line + "\r\n";
    }
    return out;
}

bool Connect(CSocket& sock, const WebUrl& url, const WebFetchLimits& limits, volatile LONG* plCancel,
             std::wstring& strError)
{
    std::string host;
    for (wchar_t c : url.strHost)
        host += char(c);
    addrinfo hints = {};
    // Only IPv4 is used, taking the first address found. The host is narrowed one character at a
    // time.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = NULL;
    if (!sock.m_bStarted || getaddrinfo(host.c_str(), NULL, &hints, &pResult) != 0 || !pResult)
    {
        strError = L"the server " + url.strHost + L" is not known";
        return false;
    }
    sockaddr_in sa = *reinterpret_cast<sockaddr_in*>(pResult->ai_addr);
    freeaddrinfo(pResult);
    sa.sin_port = htons(url.wPort);
    sock.m_s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Non-blocking, so connect returns at once with WSAEWOULDBLOCK and the wait below can be
    // cancelled or time out in slices.
    u_long nonBlocking = 1;
    if (sock.m_s == INVALID_SOCKET || ioctlsocket(sock.m_s, FIONBIO, &nonBlocking) != 0)
    {
        strError = L"no socket";
        return false;
    }
    if (connect(sock.m_s, (sockaddr*)&sa, sizeof(sa)) != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
    {
        strError = L"the server " + OriginOf(url) + L" cannot be reached";
        return false;
    }
    WaitResult w = WaitSocket(sock.m_s, true, limits.dwConnectTimeoutMs, plCancel);
    int nErr = 0;
    int nLen = sizeof(nErr);
    // After a non-blocking connect the socket becomes writable either way. SO_ERROR tells whether
    // the connection succeeded.
    if (w == WAIT_READY)
        getsockopt(sock.m_s, SOL_SOCKET, SO_ERROR, (char*)&nErr, &nLen);
    if (w == WAIT_CANCELLED)
        strError = L"stopped";
    else if (w == WAIT_TIMEOUT_PASSED)
        strError = L"the server " + OriginOf(url) + L" did not answer within " +
                   DurationText(limits.dwConnectTimeoutMs);
    else if (w == WAIT_ERROR || nErr != 0)
        strError = L"the server " + OriginOf(url) + L" cannot be reached";
    // Success means no message was set, so strError must be empty on entry.
    return strError.empty();
}

bool SendAll(SOCKET s, const std::string& data, const WebFetchLimits& limits, volatile LONG* plCancel,
             std::wstring& strError)
{
    size_t sent = 0;
    while (sent < data.size())
    {
        // Each send waits for writability up to the receive timeout. A send that would block is
        // tried again.
        WaitResult w = WaitSocket(s, true, limits.dwReceiveTimeoutMs, plCancel);
        if (w != WAIT_READY)
        {
            strError = w == WAIT_CANCELLED ? L"stopped" : L"the request could not be sent";
            return false;
        }
        int n = send(s, data.data() + sent, int(data.size() - sent), 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        if (n <= 0)
        {
            strError = L"the request could not be sent";
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

// One request and its answer, without following redirects.
bool FetchOnce(const WebUrl& url, const HttpRequest& request, bool bPost, const WebFetchLimits& limits,
               volatile LONG* plCancel, AnswerHead& head, std::string& strBody, std::wstring& strError)
{
    // Each request opens its own connection and asks the server to close it, which lets ReadToEnd
    // read a body up to that close.
    CSocket sock;
    if (!Connect(sock, url, limits, plCancel, strError))
        return false;
    std::string host;
    for (wchar_t c : url.strHost)
        host += char(c);
    // Host carries the port only when it is not 80.
    if (url.wPort != 80)
        host += ":" + std::to_string(url.wPort);
    bool bHasType = false;
    std::string extra = ExtraHeaders(request.strHeaders, bHasType);
    // The request is the method, the target from the URL path, Host, fixed headers and the
    // caller's extra lines. A post adds its content type unless one was given, then its length. A
    // blank line and the post body follow.
    std::string req = std::string(bPost ? "POST " : "GET ") + RequestTarget(url.strPath) + " HTTP/1.1\r\nHost: " +
                      host + "\r\nUser-Agent: Quenlori-Page/1.0\r\nAccept: */*\r\nConnection: close\r\n" + extra;
    if (bPost)
    {
        if (!bHasType)
            req += "Content-Type: application/x-www-form-urlencoded\r\n";
        req += "Content-Length: " + std::to_string(request.postData.size()) + "\r\n";
    }
    req += "\r\n";
    if (bPost)
        req.append(request.postData.begin(), request.postData.end());
    if (!SendAll(sock.m_s, req, limits, plCancel, strError))
        return false;
    CAnswerReader reader(sock.m_s, limits, plCancel);
    std::string strHead;
    // 1xx interim answers are skipped, and the next header block is read from the same stream.
    do
    {
        if (!reader.ReadHead(strHead) || !ParseHead(strHead, head, reader.m_strError))
        {
            strError = reader.m_strError;
            return false;
        }
    } while (head.nStatus >= 100 && head.nStatus < 200);
    // A redirect with a Location returns before any body is read, and the socket closes with
    // CSocket.
    if (IsRedirect(head.nStatus) && !head.strLocation.empty())
        return true;
    bool bOk;
    // 204 and 304 answers have no body.
    if (head.nStatus == 204 || head.nStatus == 304)
        bOk = true;
    else if (head.bChunked)
        bOk = reader.ReadChunked(strBody);
    else if (head.bHasLength)
        bOk = reader.ReadLength(head.nLength, strBody);
    else
        bOk = reader.ReadToEnd(strBody);
    // After a successful read the reader's error is empty, so strError ends up empty.
    strError = reader.m_strError;
    return bOk;
}

} // namespace

HttpResult FetchHttp(const HttpRequest& request, const WebFetchLimits& limits, volatile LONG* plCancel)
{
    HttpResult result;
    std::wstring strUrl = request.strUrl;
    bool bPost = request.bPost;
    // Redirects are followed up to nMaxRedirects times. With a limit of 5, the sixth redirect
    // answer fails.
    for (int nRedirects = 0;; ++nRedirects)
    {
        WebUrl url;
        if (!ParseHttpUrl(strUrl, url, result.strError))
            return result;
        AnswerHead head;
        std::string strBody;
        if (!FetchOnce(url, request, bPost, limits, plCancel, head, strBody, result.strError))
            return result;
        if (IsRedirect(head.nStatus) && !head.strLocation.empty())
        {
            if (nRedirects >= limits.nMaxRedirects)
            {
                result.strError = L"the server redirected more than " + std::to_wstring(limits.nMaxRedirects) +
                                  L" times";
                return result;
            }
            // After 301, 302 and 303 a form's post becomes a plain request, as browsers do; 307 and 308 keep it.
            if (head.nStatus != 307 && head.nStatus != 308)
                bPost = false;
            // A relative Location is resolved against the URL just fetched.
            strUrl = ResolveUrl(strUrl, Widen(head.strLocation));
            continue;
        }
        // Any status other than a followed redirect counts as a fetched page, 404 included. The
        // final URL and method go with it.
        result.bOk = true;
        result.strFinalUrl = strUrl;
        result.bFinalPost = bPost;
        result.nStatus = head.nStatus;
        result.strContentType = head.strContentType;
        result.strBody.swap(strBody);
        return result;
    }
}
