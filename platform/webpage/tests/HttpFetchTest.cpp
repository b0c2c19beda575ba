// Fetching from the stand-in web server (files, form echo, redirects) and from peers that break the rules:
// every broken answer ends in an error within the limits, never in a hang or a page shown as fine.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "FetchJob.h"
#include "LoopbackPorts.h"
#include "TestFiles.h"
#include "TestProcesses.h"
#include "HttpFetch.h"
#include "ScriptedHttpPeer.h"
#include "TestWebServer.h"

namespace
{

// Each wide character is cut to one byte. This is exact only for ASCII, which is enough for the
// error texts printed in assertion messages.
std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// Each byte is widened on its own, without decoding. It is meant for ASCII addresses built from
// the server's and peer's ports.
std::wstring W(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Default limits unless given, and no cancel flag (nullptr), so only the limits can end a fetch
// early.
HttpResult Get(const std::string& strUrl, const WebFetchLimits& limits = WebFetchLimits())
{
    HttpRequest request;
    request.strUrl = W(strUrl);
    return FetchHttp(request, limits, nullptr);
}

// Setting bPost makes FetchHttp send postData as the body; strHeaders adds the caller's own header
// lines.
HttpResult Post(const std::string& strUrl, const std::string& strData, const std::wstring& strHeaders = L"")
{
    HttpRequest request;
    request.strUrl = W(strUrl);
    request.bPost = true;
    request.postData.assign(strData.begin(), strData.end());
    request.strHeaders = strHeaders;
    return FetchHttp(request, WebFetchLimits(), nullptr);
}

class WebServerFetch : public ::testing::Test
{
protected:
    // An ASSERT failing inside SetUp ends only SetUp; gtest then skips the test body. The "sub"
    // folder with its index.html serves both "sub/" and "sub" in the cases below.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.StartOnFreePort());
        ASSERT_TRUE(m_server.AddFile("page.html", "<html><title>Page</title><p>Hello</p></html>"));
        ASSERT_TRUE(m_server.AddFile("notes.txt", "plain"));
        ASSERT_TRUE(CreateDirectoryA(m_server.Root().File("sub").c_str(), NULL));
        ASSERT_TRUE(m_server.AddFile("sub\\index.html", "<p>index of sub</p>"));
    }
    CTestWebServer m_server;
};

} // namespace

TEST_F(WebServerFetch, FilesWithTheirTypesAndMissingOnes)
{
    struct Case
    {
        const char* pszPath;
        int nStatus;
        const char* pszType;
        const char* pszBody; // NULL: not compared
    } cases[] = {
        {"page.html", 200, "text/html", "<html><title>Page</title><p>Hello</p></html>"},
        {"notes.txt", 200, "text/plain", "plain"},
        {"sub/", 200, "text/html", "<p>index of sub</p>"},
        {"sub", 200, "text/html", "<p>index of sub</p>"},
        {"missing.html", 404, "text/html", NULL},
        {"../outside.html", 403, "text/html", NULL},
        {"%2e%2e/outside.html", 403, "text/html", NULL},
        {"sub%5c..%5cpage.html", 403, "text/html", NULL},
        {"C:/Windows/win.ini", 403, "text/html", NULL},
    };
    // bOk means an HTTP answer arrived, not that it was a 2xx status. The 404 and 403 cases must
    // still pass the ASSERT and are told apart by nStatus, with a text/html error page. The 403
    // cases try to leave the server's root in several ways: a plain "..", an escaped "..", escaped
    // backslashes, or a drive path.
    for (const Case& c : cases)
    {
        HttpResult r = Get(m_server.Url(c.pszPath));
        ASSERT_TRUE(r.bOk) << c.pszPath << ": " << std::string(r.strError.begin(), r.strError.end());
        EXPECT_EQ(c.nStatus, r.nStatus) << c.pszPath;
        EXPECT_EQ(std::string(c.pszType), r.strContentType) << c.pszPath;
        if (c.pszBody)
        {
            EXPECT_EQ(std::string(c.pszBody), r.strBody) << c.pszPath;
        }
    }
}

TEST_F(WebServerFetch, PostsAreEchoedWithTheirFieldsAndHeaders)
{
    // The extra header text holds one good line, one Host line and one line without a colon. The
    // checks below expect only "X-Test" to reach the server, and the form type header to be added
    // for a POST.
    HttpResult r = Post(m_server.Url("echo"), "name=user+1&room=%E4%B8%AD", L"X-Test: yes\r\nHost: evil\r\nbad line\r\n");
    ASSERT_TRUE(r.bOk);
    EXPECT_NE(std::string::npos, r.strBody.find("<title>Echo</title>"));
    EXPECT_NE(std::string::npos, r.strBody.find("POST /echo"));
    EXPECT_NE(std::string::npos, r.strBody.find("<li>name = user 1</li>"));
    EXPECT_NE(std::string::npos, r.strBody.find(u8"<li>room = 中</li>"));
    EXPECT_NE(std::string::npos, r.strBody.find("<li>X-Test: yes</li>"));
    EXPECT_NE(std::string::npos, r.strBody.find("<li>Content-Type: application/x-www-form-urlencoded</li>"));
    EXPECT_EQ(std::string::npos, r.strBody.find("evil"));
    EXPECT_EQ(std::string::npos, r.strBody.find("bad line"));
    std::vector<WebServerRequest> requests = m_server.GetRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].strMethod);
    // The server receives the body exactly as the bytes given; decoding of '+' and %XX is done
    // only by the echo page.
    EXPECT_EQ("name=user+1&room=%E4%B8%AD", requests[0].strBody);
}

TEST_F(WebServerFetch, RedirectsAreFollowedUpToTheLimit)
{
    // "redirect/5/page.html" answers with a redirect five times before the file itself. That makes
    // 6 requests in all and just fits the default nMaxRedirects of 5. Six redirects exceed it, and
    // the error names the limit.
    HttpResult r = Get(m_server.Url("redirect/5/page.html"));
    ASSERT_TRUE(r.bOk);
    EXPECT_EQ(W(m_server.Url("page.html")), r.strFinalUrl);
    EXPECT_NE(std::string::npos, r.strBody.find("Hello"));
    EXPECT_EQ(6u, m_server.GetRequests().size());

    r = Get(m_server.Url("redirect/6/page.html"));
    EXPECT_FALSE(r.bOk);
    EXPECT_NE(std::wstring::npos, r.strError.find(L"redirected more than 5 times"));

    // With nMaxRedirects = 1, one redirect is still followed and a second one fails, so the limit
    // is read from the given limits.
    WebFetchLimits limits;
    limits.nMaxRedirects = 1;
    EXPECT_FALSE(Get(m_server.Url("redirect/2/page.html"), limits).bOk);
    EXPECT_TRUE(Get(m_server.Url("redirect/1/page.html"), limits).bOk);
}

TEST_F(WebServerFetch, APostRedirectedBecomesAPlainRequest)
{
    // The POST is sent once; the request after the redirect is a GET without the body, and
    // bFinalPost reports it.
    HttpResult r = Post(m_server.Url("redirect/1/echo"), "a=1");
    ASSERT_TRUE(r.bOk);
    EXPECT_FALSE(r.bFinalPost);
    EXPECT_NE(std::string::npos, r.strBody.find("GET /echo"));
    std::vector<WebServerRequest> requests = m_server.GetRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("POST", requests[0].strMethod);
    EXPECT_EQ("GET", requests[1].strMethod);
}

TEST_F(WebServerFetch, OversizedRequestsAreRefusedByTheServer)
{
    // With a server limit of 10 bytes, an 11-byte body gets 413. That answer still counts as a
    // fetch with bOk set. The refused request is not recorded, so GetRequests stays empty.
    m_server.m_dwMaxBodyBytes = 10;
    HttpResult r = Post(m_server.Url("echo"), std::string(11, 'a'));
    ASSERT_TRUE(r.bOk);
    EXPECT_EQ(413, r.nStatus);
    EXPECT_EQ(0u, m_server.GetRequests().size());
}

TEST(HttpFetch, UnreachableServersAndRefusedSchemes)
{
    CScriptedHttpPeer peer(HttpPeerScript{});
    std::string strClosed = "http://127.0.0.1:1/";
    // Port 1 on the loopback address is expected to have no listener, so the connection is refused
    // and the error says the server cannot be reached.
    HttpResult r = Get(strClosed);
    EXPECT_FALSE(r.bOk);
    EXPECT_NE(std::wstring::npos, r.strError.find(L"cannot be reached"));
    // Each of these schemes is refused by ParseHttpUrl before any connection is made; its reason
    // text contains "are not opened".
    for (const char* psz : {"https://127.0.0.1/", "file:///C:/x", "javascript:alert(1)", "res://x.dll/y"})
    {
        r = Get(psz);
        EXPECT_FALSE(r.bOk) << psz;
        EXPECT_NE(std::wstring::npos, r.strError.find(L"are not opened")) << psz;
    }
}

namespace
{

struct HostileCase
{
    const char* pszName;
    HttpPeerScript script;
    bool bOk;
    // Only checked when bOk is false; it must appear somewhere within strError, not match it
    // whole.
    const wchar_t* pszError; // part of the reason when it fails
    // Only checked when bOk is true; the length of strBody in bytes.
    size_t nBodySize;        // when it succeeds
};

} // namespace

TEST(HttpFetch, HostileServersEndInErrorsWithinTheLimits)
{
    // Most cases append their header lines to this shared status line. The endless case starts a
    // header that is never finished.
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
    std::string endless = "HTTP/1.1 200 OK\r\nX-Long: ";
    HostileCase cases[] = {
        {"no status line", {"<html><body>hi</body></html>"}, false, L"not HTTP", 0},
        {"closed at once", {""}, false, L"without an answer", 0},
        {"status line without headers", {"HTTP/1.0 200 OK\r\n\r\n<p>hi</p>"}, true, L"", 9},
        {"bare line feeds", {"HTTP/1.0 200 OK\nContent-Length: 2\n\nhi"}, true, L"", 2},
        {"endless header", {endless, 200 * 1024, true}, false, L"longer than 64 KiB", 0},
        {"header cut off", {"HTTP/1.1 200 OK\r\nContent-Len"}, false, L"within its headers", 0},
        {"length longer than the body", {ok + "Content-Length: 1000\r\n\r\nshort"}, false, L"before the whole page", 0},
        {"length shorter than the body", {ok + "Content-Length: 5\r\n\r\nHello world"}, true, L"", 5},
        {"negative length", {ok + "Content-Length: -1\r\n\r\nx"}, false, L"broken length", 0},
        {"two lengths", {ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nxy"}, false, L"broken length", 0},
        {"10 MB announced", {ok + "Content-Length: 10485760\r\n\r\n", 10485760}, false, L"larger than 4096 KiB", 0},
        {"10 MB until closed", {ok + "\r\n", 10485760}, false, L"larger than 4096 KiB", 0},
        {"10 MB in one chunk", {ok + "Transfer-Encoding: chunked\r\n\r\nA00000\r\n", 10485760}, false,
         L"larger than 4096 KiB", 0},
        {"chunks", {ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=1\r\nde\r\n0\r\n\r\n"}, true, L"", 5},
        {"broken chunk size", {ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc"}, false, L"broken", 0},
        {"silent peer", {"", 0, true, true}, false, L"did not answer", 0},
        {"stalled within the body", {ok + "Content-Length: 100\r\n\r\nabc", 0, true}, false, L"did not answer", 0},
        {"status out of range", {"HTTP/1.1 2 OK\r\n\r\n"}, false, L"broken", 0},
        {"redirect to another scheme", {"HTTP/1.1 302 Found\r\nLocation: file:///C:/x\r\n\r\n"}, false,
         L"are not opened", 0},
    };
    // Long enough for a busy machine to schedule the peer; only the stalled cases wait it out.
    WebFetchLimits limits;
    // A receive timeout of 3 seconds lets the stalled cases end quickly. The 20-second bound below
    // catches any case that hangs instead of failing.
    limits.dwReceiveTimeoutMs = 3000;
    for (const HostileCase& c : cases)
    {
        CScriptedHttpPeer peer(c.script);
        DWORD dwStart = GetTickCount();
        HttpResult r = Get(peer.Url("x"), limits);
        // GetTickCount differences are taken as unsigned values, so a wrap of the tick counter
        // between the two calls still gives the right elapsed time.
        EXPECT_LT(GetTickCount() - dwStart, 20000u) << c.pszName;
        EXPECT_EQ(c.bOk, r.bOk) << c.pszName << ": " << std::string(r.strError.begin(), r.strError.end());
        if (c.bOk)
        {
            // Examples of the byte counts expected: "status line without headers" reads
            // "<p>hi</p>" until the close, 9 bytes. "length shorter than the body" keeps 5 of
            // "Hello world". "chunks" joins "abc" and "de", so 5, ignoring the ";x=1" extension.
            EXPECT_EQ(c.nBodySize, r.strBody.size()) << c.pszName;
        }
        else
            EXPECT_NE(std::wstring::npos, r.strError.find(c.pszError))
                << c.pszName << ": " << std::string(r.strError.begin(), r.strError.end());
    }
}

TEST(HttpFetch, ACancelEndsAWaitingFetchAtOnce)
{
    HttpPeerScript script;
    script.bStall = true;
    script.bSkipRequest = true;
    // The peer is scripted with bStall and bSkipRequest, so the fetch keeps waiting on it and only
    // the cancel flag can end it.
    CScriptedHttpPeer peer(script);
    volatile LONG lCancel = 0;
    HANDLE hTimer = NULL;
    struct Arg
    {
        volatile LONG* p;
    } arg = {&lCancel};
    // The timer callback runs on a thread-pool thread after 200 ms and sets the flag through Arg.
    // A lambda without captures converts to the callback's function pointer type.
    CreateTimerQueueTimer(&hTimer, NULL, [](PVOID p, BOOLEAN) { InterlockedExchange(static_cast<Arg*>(p)->p, 1); },
                          &arg, 200, 0, WT_EXECUTEONLYONCE);
    HttpRequest request;
    request.strUrl = W(peer.Url());
    DWORD dwStart = GetTickCount();
    HttpResult r = FetchHttp(request, WebFetchLimits(), &lCancel);
    // A 5-second bound is well under the default 10-second connect and 30-second receive timeouts.
    // A result within it must come from the cancel, reported as "stopped".
    EXPECT_LT(GetTickCount() - dwStart, 5000u);
    EXPECT_FALSE(r.bOk);
    EXPECT_EQ(std::wstring(L"stopped"), r.strError);
    // INVALID_HANDLE_VALUE makes the delete wait for a running callback to finish before arg and
    // lCancel, which live on this stack, go away.
    DeleteTimerQueueTimer(NULL, hTimer, INVALID_HANDLE_VALUE);
}

TEST(FetchJob, OnlyTextPagesAreShown)
{
    struct Case
    {
        const char* pszType;
        bool bShown;
    } cases[] = {
        {"text/html", true},  {"TEXT/HTML; charset=gbk", true}, {"", true},          {"text/plain", true},
        {"application/octet-stream", false}, {"image/png", false}, {"application/x-msdownload", false},
    };
    for (const Case& c : cases)
    {
        HttpResult answer;
        answer.bOk = true;
        answer.strFinalUrl = L"http://h/";
        answer.strContentType = c.pszType;
        // The length 12 is given explicitly, so the embedded NUL and the bytes after it stay in
        // the body. The same bytes are used for every type, so only strContentType decides whether
        // a page is shown.
        answer.strBody = std::string("MZ\0\x90\xff\xfe<p>bin", 12);
        std::unique_ptr<PageResult> page = BuildPage(answer);
        // The type test ignores case and parameters and accepts an empty type. With a type that is
        // not shown, BuildPage gives bOk false and no doc.
        EXPECT_EQ(c.bShown, page->bOk) << c.pszType;
        EXPECT_EQ(c.bShown, page->doc != nullptr) << c.pszType;
    }
}

// Servers.exe serves the sample pages of WebRoot beside it on the port of [Web] in its INI.
TEST(ServersProgram, ServesTheSamplePagesOnItsWebPort)
{
    TempDir dir("servers");
    std::string strIni = dir.File("Servers.ini");
    // The program's INI is copied into a temporary folder, and all four ports are rewritten there.
    // Each port comes from FreeLoopbackPort, so the test touches neither the installed INI nor
    // ports already in use.
    ASSERT_TRUE(CopyFileA((ProgramDir() + "Servers.ini").c_str(), strIni.c_str(), FALSE));
    int nWebPort = FreeLoopbackPort();
    std::string strFilePort = std::to_string(FreeLoopbackPort());
    WritePrivateProfileStringA("Conference", "Port", std::to_string(FreeLoopbackPort()).c_str(), strIni.c_str());
    WritePrivateProfileStringA("Conference", "WBServer", ("127.0.0.1:" + std::to_string(FreeLoopbackPort())).c_str(),
                               strIni.c_str());
    WritePrivateProfileStringA("FileServer", "Port", strFilePort.c_str(), strIni.c_str());
    WritePrivateProfileStringA("Web", "Port", std::to_string(nWebPort).c_str(), strIni.c_str());
    std::string strCmd = "\"" + ProgramDir() + "Servers.exe\" \"" + strIni + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA((ProgramDir() + "Servers.exe").c_str(), &strCmd[0], NULL, NULL, FALSE,
                               CREATE_NO_WINDOW, NULL, NULL, &si, &pi));
    CloseHandle(pi.hThread);
    // Waits at most 200 times 50 ms, 10 seconds, for the web port to accept. The fetches below
    // report a failure if it never does.
    for (int i = 0; i < 200 && !LoopbackAccepts(nWebPort); ++i)
        Sleep(50);
    std::string strBase = "http://127.0.0.1:" + std::to_string(nWebPort) + "/";
    HttpResult index = Get(strBase);
    HttpResult gbk = Get(strBase + "gbk.html");
    // The process is ended before any ASSERT. A failing assertion returns from the test and would
    // otherwise leave Servers.exe running.
    EndProcess(pi.dwProcessId);
    CloseHandle(pi.hProcess);
    ASSERT_TRUE(index.bOk) << Narrow(index.strError);
    EXPECT_NE(std::string::npos, index.strBody.find("<title>Quenlori web server</title>"));
    ASSERT_TRUE(gbk.bOk);
    // BuildPage detects the page's code page and decodes the title; the expected text is compared
    // as wide characters.
    std::unique_ptr<PageResult> page = BuildPage(gbk);
    ASSERT_TRUE(page->bOk);
    EXPECT_EQ(std::wstring(L"\u4f1a\u8bae\u5ba4"), page->doc->strTitle); // 会议室, from GBK
}
