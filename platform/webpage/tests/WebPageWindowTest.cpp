// The page window: events in order, history, refresh, stop, forms, links, refused schemes, hostile servers
// seen through the window, the error handler's reference, and text drawn where the layout says.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <oaidl.h>

#include <functional>

#include "MessagePump.h"
#include "Pixels.h"
#include "ScriptedHttpPeer.h"
#include "WebPageFixture.h"

namespace
{

// Replaces {O} by the server's origin in expected events.
std::vector<std::wstring> Expand(const std::vector<std::wstring>& lines, const std::wstring& strOrigin)
{
    // Each line is copied, so the input stays as it is, and every {O} in it is replaced: "before
    // {O}/one.html" becomes the origin followed by "/one.html".
    std::vector<std::wstring> out;
    for (std::wstring s : lines)
    {
        size_t pos;
        while ((pos = s.find(L"{O}")) != std::wstring::npos)
            s.replace(pos, 3, strOrigin);
        out.push_back(s);
    }
    return out;
}

// Puts one event per line so that a failed EXPECT_EQ prints both lists readably, and a difference
// in order, count or text all show.
std::string Joined(const std::vector<std::wstring>& lines)
{
    std::string out;
    for (const std::wstring& s : lines)
        out += Narrow(s) + "\n";
    return out;
}

} // namespace

// The steps run in sequence on one window and build on each other. The link is clicked on page
// one, and back and forward use the history that the first two steps made.
TEST_F(WebPageTest, EventsComeInTheControlsOrder)
{
    struct Step
    {
        const char* pszName;
        std::function<void()> act;
        std::vector<std::wstring> expected;
    };
    std::wstring o = Origin();
    // A refresh gives no before, complete or document events. A redirect reports the requested URL
    // in before and the final URL in complete. A page without a title takes its URL as its title.
    // A refused scheme gets no Connecting status, and a cancelled navigation gives only its before
    // event.
    Step steps[] = {
        {"navigate", [&] { NavigateAndWait(Url("one.html")); },
         {L"before {O}/one.html", L"status Connecting to {O}...", L"complete {O}/one.html", L"title Page one",
          L"document {O}/one.html", L"status Done"}},
        {"link", [&] { ClickText(L"Go to two"); WaitIdle(); },
         {L"before {O}/two.html", L"status Connecting to {O}...", L"complete {O}/two.html", L"title Page two",
          L"document {O}/two.html", L"status Done"}},
        {"back", [&] { EXPECT_TRUE(m_page->GoBack()); WaitIdle(); },
         {L"before {O}/one.html", L"status Connecting to {O}...", L"complete {O}/one.html", L"title Page one",
          L"document {O}/one.html", L"status Done"}},
        {"forward", [&] { EXPECT_TRUE(m_page->GoForward()); WaitIdle(); },
         {L"before {O}/two.html", L"status Connecting to {O}...", L"complete {O}/two.html", L"title Page two",
          L"document {O}/two.html", L"status Done"}},
        {"refresh", [&] { m_page->Refresh(); WaitIdle(); },
         {L"status Connecting to {O}...", L"title Page two", L"status Done"}},
        {"redirect", [&] { NavigateAndWait(Url("redirect/2/untitled.html")); },
         {L"before {O}/redirect/2/untitled.html", L"status Connecting to {O}...", L"complete {O}/untitled.html",
          L"title {O}/untitled.html", L"document {O}/untitled.html", L"status Done"}},
        {"blank", [&] { NavigateAndWait("about:blank"); },
         {L"before about:blank", L"complete about:blank", L"title about:blank", L"document about:blank",
          L"status Done"}},
        {"refused", [&] { NavigateAndWait("file:///C:/windows/win.ini"); },
         {L"before file:///C:/windows/win.ini",
          L"status Cannot open file:///C:/windows/win.ini: addresses of the scheme \"file\" are not opened"}},
        {"cancelled", [&] { m_log.m_bCancelNavigate = true; NavigateAndWait(Url("one.html")); m_log.m_bCancelNavigate = false; },
         {L"before {O}/one.html"}},
        {"unreachable", [&] { NavigateAndWait("http://127.0.0.1:1/"); },
         {L"before http://127.0.0.1:1/", L"status Connecting to http://127.0.0.1:1...",
          L"status Cannot open http://127.0.0.1:1/: the server http://127.0.0.1:1 cannot be reached"}},
    };
    for (Step& step : steps)
    {
        // Clearing the log first makes the expected list exactly what this step produced.
        m_log.m_events.clear();
        step.act();
        EXPECT_EQ(Joined(Expand(step.expected, o)), Joined(m_log.m_events)) << step.pszName;
    }
    // The failed and cancelled navigations left the last completed page's address.
    EXPECT_EQ(std::wstring(L"about:blank"), m_page->GetLocationUrl());
}

TEST_F(WebPageTest, HistoryGoesBackAndForwardAndANewPageCutsTheForwardPart)
{
    // A fresh window has no history in either direction.
    EXPECT_FALSE(m_page->GoBack());
    EXPECT_FALSE(m_page->GoForward());
    NavigateAndWait(Url("one.html"));
    NavigateAndWait(Url("two.html"));
    NavigateAndWait(Url("untitled.html"));
    EXPECT_TRUE(m_page->GoBack());
    WaitIdle();
    EXPECT_TRUE(m_page->GoBack());
    WaitIdle();
    EXPECT_EQ(WUrl("one.html"), m_page->GetLocationUrl());
    EXPECT_EQ(std::wstring(L"Page one"), m_page->GetTitle());
    // one.html is the first entry, so there is nothing further back.
    EXPECT_FALSE(m_page->GoBack());
    NavigateAndWait("about:blank");
    // Navigating to about:blank from one.html dropped two.html and untitled.html from the forward
    // part.
    EXPECT_FALSE(m_page->GoForward());
    EXPECT_TRUE(m_page->GoBack());
    WaitIdle();
    EXPECT_EQ(WUrl("one.html"), m_page->GetLocationUrl());

    // A page opened without a history entry takes the place of the current one.
    NavigateAndWait(Url("two.html"), WEBNAV_NO_HISTORY);
    // Here history was [one.html, about:blank] at one.html. The no-history load replaced one.html
    // with two.html without cutting the forward part, so forward still reaches about:blank, and
    // back stops at two.html.
    EXPECT_TRUE(m_page->GoForward());
    WaitIdle();
    EXPECT_EQ(std::wstring(L"about:blank"), m_page->GetLocationUrl());
    EXPECT_TRUE(m_page->GoBack());
    WaitIdle();
    EXPECT_EQ(WUrl("two.html"), m_page->GetLocationUrl());
    EXPECT_FALSE(m_page->GoBack());
}

TEST_F(WebPageTest, RefreshFetchesThePageAgain)
{
    NavigateAndWait(Url("two.html"));
    EXPECT_NE(std::wstring::npos, m_page->GetPageText().find(L"Two"));
    // The changed file must come from a new request, not from the first load.
    ASSERT_TRUE(m_server.AddFile("two.html", "<title>Page two, changed</title><p>Changed</p>"));
    m_page->Refresh();
    WaitIdle();
    EXPECT_NE(std::wstring::npos, m_page->GetPageText().find(L"Changed"));
    EXPECT_EQ(std::wstring(L"Page two, changed"), m_page->GetTitle());
    // There is one request for the first load and one for the refresh.
    EXPECT_EQ(2u, m_server.GetRequests().size());
}

TEST_F(WebPageTest, StopEndsALoadAndKeepsThePage)
{
    NavigateAndWait(Url("one.html"));
    HttpPeerScript script;
    // The stalled peer accepts the connection but never answers, so the load stays under way until
    // it is stopped.
    script.bStall = true;
    CScriptedHttpPeer peer(script);
    WebNavigation nav;
    nav.strUrl = Wide(peer.Url("slow"));
    m_log.m_events.clear();
    m_page->Navigate(nav);
    // Waiting for the connection ensures the request is in flight when Stop is called.
    ASSERT_TRUE(PumpUntil([&] { return peer.Connections() > 0; }));
    EXPECT_TRUE(m_page->IsBusy());
    m_page->Stop();
    // Stop takes effect at once, without pumping.
    EXPECT_FALSE(m_page->IsBusy());
    // This gives any posted late results a chance to arrive before the log is checked.
    PumpFor(100);
    ASSERT_FALSE(m_log.m_events.empty());
    EXPECT_EQ(std::wstring(L"status Stopped"), m_log.m_events.back());
    for (const std::wstring& e : m_log.m_events)
        EXPECT_NE(0u, e.find(L"complete")) << Narrow(e);
    EXPECT_EQ(WUrl("one.html"), m_page->GetLocationUrl());
    EXPECT_NE(std::wstring::npos, m_page->GetPageText().find(L"Go to two"));

    // Refresh during a load leaves the load alone; the next page after a stop comes as usual.
    m_page->Navigate(nav);
    m_page->Refresh();
    m_page->Stop();
    // The stalled load from the second Navigate must not get in the way of this one.
    NavigateAndWait(Url("two.html"));
    EXPECT_EQ(WUrl("two.html"), m_page->GetLocationUrl());
}

TEST_F(WebPageTest, FormsPostTheirFieldsWithWhatWasTyped)
{
    // The form posts to echo, and the test server answers that with the request line and the
    // decoded fields, which the page then shows as text.
    ASSERT_TRUE(m_server.AddFile("form.html", u8"<meta charset=utf-8><form method=post action='echo'>"
                                              u8"<input name=name value='user1'><input type=hidden name=h value='中'>"
                                              u8"<input type=submit name=send value=Send></form>"));
    NavigateAndWait(Url("form.html"));
    ASSERT_TRUE(ClickText(L"user1"));
    HWND hWnd = m_page->GetWindow();
    // The backspace removes the 1 and the keys add "2 x", making "user2 x"; this holds only if the
    // click leaves the caret at the end of the value.
    SendMessageW(hWnd, WM_CHAR, L'\b', 0);
    SendMessageW(hWnd, WM_CHAR, L'2', 0);
    SendMessageW(hWnd, WM_CHAR, L' ', 0);
    SendMessageW(hWnd, WM_CHAR, L'x', 0);
    // Cleared so that the only saved navigation is the one the submit starts.
    m_log.m_navigations.clear();
    ASSERT_TRUE(ClickText(L"Send"));
    WaitIdle();
    ASSERT_EQ(1u, m_log.m_navigations.size());
    const WebNavigation& nav = m_log.m_navigations[0];
    EXPECT_EQ(WUrl("echo"), nav.strUrl);
    // The space is encoded as +, the hidden field's character as its three UTF-8 bytes, and the
    // clicked button adds its own name=value.
    EXPECT_EQ(std::string("name=user2+x&h=%E4%B8%AD&send=Send"), std::string(nav.postData.begin(), nav.postData.end()));
    EXPECT_EQ(std::wstring(L"Content-Type: application/x-www-form-urlencoded\r\n"), nav.strHeaders);
    std::wstring text = m_page->GetPageText();
    EXPECT_NE(std::wstring::npos, text.find(L"POST /echo")) << Narrow(text);
    EXPECT_NE(std::wstring::npos, text.find(L"name = user2 x")) << Narrow(text);
    EXPECT_NE(std::wstring::npos, text.find(L"h = \u4e2d")) << Narrow(text);
    std::wstring strValue;
    // Once the echo page has loaded, the active element is not a link.
    EXPECT_FALSE(m_page->GetActiveElementAttribute(L"href", strValue));

    // Enter in a field sends its form too, without the button's name; post data given to Navigate goes out.
    NavigateAndWait(Url("form.html"));
    ASSERT_TRUE(ClickText(L"user1"));
    SendMessageW(hWnd, WM_CHAR, L'\r', 0);
    WaitIdle();
    EXPECT_NE(std::wstring::npos, m_page->GetPageText().find(L"name = user1"));
    // A submit by Enter leaves out the button's name=value.
    EXPECT_EQ(std::wstring::npos, m_page->GetPageText().find(L"send = Send"));
    NavigateAndWait(Url("echo"), 0, "direct=1");
    // The third argument becomes the POST body, which the echo page shows.
    EXPECT_NE(std::wstring::npos, m_page->GetPageText().find(L"direct = 1"));
}

TEST_F(WebPageTest, LinksAndNewWindowRequests)
{
    NavigateAndWait(Url("one.html"));
    std::wstring strHref;
    // Nothing on a freshly loaded page is an active link.
    EXPECT_FALSE(m_page->GetActiveElementAttribute(L"href", strHref));

    // Cancelled: nothing opens, and the link is the active element.
    m_log.m_bCancelNewWindow = true;
    m_log.m_events.clear();
    ASSERT_TRUE(ClickText(L"two in a new window"));
    WaitIdle();
    // When the new window is cancelled, only the newwindow event is logged: no before event
    // follows and the location stays on one.html.
    EXPECT_EQ(Joined({L"newwindow " + WUrl("two.html")}), Joined(m_log.m_events));
    ASSERT_TRUE(m_page->GetActiveElementAttribute(L"href", strHref));
    // The relative href two.html comes back as an absolute URL.
    EXPECT_EQ(WUrl("two.html"), strHref);
    std::wstring strTarget;
    // The upper-case name still finds the target attribute.
    ASSERT_TRUE(m_page->GetActiveElementAttribute(L"TARGET", strTarget));
    EXPECT_EQ(std::wstring(L"_blank"), strTarget);
    EXPECT_EQ(WUrl("one.html"), m_page->GetLocationUrl());

    // Not cancelled: it opens here.
    m_log.m_bCancelNewWindow = false;
    m_log.m_events.clear();
    ASSERT_TRUE(ClickText(L"two in a new window"));
    WaitIdle();
    // This guards the two indexings that follow.
    ASSERT_GE(m_log.m_events.size(), 2u);
    EXPECT_EQ(L"newwindow " + WUrl("two.html"), m_log.m_events[0]);
    // When the request is not cancelled, the newwindow event is followed by an ordinary navigation
    // in this window.
    EXPECT_EQ(L"before " + WUrl("two.html"), m_log.m_events[1]);
    EXPECT_EQ(WUrl("two.html"), m_page->GetLocationUrl());

    // A script link is refused like any other scheme.
    m_page->GoBack();
    WaitIdle();
    m_log.m_events.clear();
    ASSERT_TRUE(ClickText(L"a script"));
    WaitIdle();
    ASSERT_EQ(2u, m_log.m_events.size());
    EXPECT_EQ(std::wstring(L"before javascript:alert(1)"), m_log.m_events[0]);
    // The refusal gives exactly two events: the before event and a Cannot open status.
    EXPECT_EQ(0u, m_log.m_events[1].find(L"status Cannot open javascript:alert(1)"));
    EXPECT_EQ(WUrl("one.html"), m_page->GetLocationUrl());
}

TEST_F(WebPageTest, RefusedSchemesShowAnErrorPageAndCompleteNothing)
{
    NavigateAndWait(Url("one.html"));
    // The list covers https, file URLs, a bare drive path, a UNC path, javascript, res, ftp,
    // mailto, about:config and an empty entry, all of which must be refused.
    const char* refused[] = {"https://127.0.0.1/", "file:///C:/windows/win.ini", "C:\\windows\\win.ini",
                             "javascript:alert(1)", "res://ieframe.dll/navcancl.htm", "ftp://127.0.0.1/",
                             "mailto:a@b", "about:config", "", "\\\\server\\share\\x.html"};
    for (const char* psz : refused)
    {
        std::vector<std::wstring> events = NavigateAndWait(psz);
        ASSERT_EQ(2u, events.size()) << psz;
        EXPECT_EQ(0u, events[1].find(L"status Cannot open ")) << psz;
        // The error page is shown as text, while the location and title below stay those of page
        // one.
        EXPECT_NE(std::wstring::npos, m_page->GetPageText().find(L"This page cannot be shown")) << psz;
        EXPECT_EQ(WUrl("one.html"), m_page->GetLocationUrl()) << psz;
        EXPECT_EQ(std::wstring(L"Page one"), m_page->GetTitle()) << psz;
    }
    // Only the first navigation reached the test server.
    EXPECT_EQ(1u, m_server.GetRequests().size());
}

TEST_F(WebPageTest, HostileServersThroughTheWindow)
{
    WebFetchLimits limits = m_page->GetLimits();
    // These are the defaults: 64 KiB of headers, 4 MiB of body and 5 redirects.
    EXPECT_EQ(64u * 1024, limits.dwMaxHeaderBytes);
    EXPECT_EQ(4u * 1024 * 1024, limits.dwMaxBodyBytes);
    EXPECT_EQ(5, limits.nMaxRedirects);
    limits.dwReceiveTimeoutMs = 2000; // long enough for a busy machine to schedule the peer
    m_page->SetLimits(limits);
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
    struct Case
    {
        const char* pszName;
        HttpPeerScript script;
        bool bShown;
        const wchar_t* pszText;
    } cases[] = {
        {"10 MB", {ok, 10 * 1024 * 1024}, false, L"larger than 4096 KiB"},
        {"stalled", {"", 0, true, true}, false, L"did not answer within 2 seconds"},
        {"binary", {"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\nMZ\x90"}, false,
         L"application/octet-stream"},
        {"binary as html", {ok + std::string("MZ\0\x90\xff\xfe\x01<b>bold", 14)}, true, L"bold"},
        {"unclosed tags", {ok + "<title>Broken</title><p><b>bold <i>both <a href='x'>link <table><tr><td>cell"},
         true, L"bold both link\ncell"},
        {"no status line", {"<html><body>not http</body></html>"}, false, L"not HTTP"},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own peer, which is gone before the next case starts.
        CScriptedHttpPeer peer(c.script);
        std::vector<std::wstring> events = NavigateAndWait(peer.Url("x"));
        bool bCompleted = false;
        for (const std::wstring& e : events)
            bCompleted = bCompleted || e.find(L"complete ") == 0;
        EXPECT_EQ(c.bShown, bCompleted) << c.pszName;
        std::wstring text = m_page->GetPageText();
        EXPECT_NE(std::wstring::npos, text.find(c.pszText)) << c.pszName << ": " << Narrow(text);
        // A completion event and the absence of the error page must agree with bShown.
        EXPECT_EQ(c.bShown, text.find(L"This page cannot be shown") == std::wstring::npos) << c.pszName;
    }
}

TEST_F(WebPageTest, PagesInGbkAndUtf8)
{
    ASSERT_TRUE(m_server.AddFile("gbk.html", "<meta charset=gbk><title>\xbb\xe1\xd2\xe9</title><p>\xc4\xac\xc8\xcf</p>"));
    ASSERT_TRUE(m_server.AddFile("utf8.html", u8"<title>会议</title><p>默认</p>"));
    // The GBK page declares its charset and the UTF-8 page declares none; both must give the same
    // title and text.
    for (const char* psz : {"gbk.html", "utf8.html"})
    {
        NavigateAndWait(Url(psz));
        EXPECT_EQ(std::wstring(L"\u4f1a\u8bae"), m_page->GetTitle()) << psz;
        // The page text holds the paragraph only, not the title.
        EXPECT_EQ(std::wstring(L"\u9ed8\u8ba4"), m_page->GetPageText()) << psz;
    }
}

namespace
{

// Counts its references, for the error handler's.
class CCountedDispatch : public IDispatch
{
public:
    // Every interface is refused, so the page can hold the handler only through the IDispatch
    // pointer it was given.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // AddRef and Release only count and never delete, because the test's objects live on the
    // stack; m_nRefs is the number of references the page holds.
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_nRefs); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--m_nRefs); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Invoke counts calls, and the test expects none.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ++m_nCalls;
        return S_OK;
    }
    int m_nRefs = 0;
    int m_nCalls = 0;
};

} // namespace

TEST_F(WebPageTest, TheErrorHandlerIsHeldUntilTheNextPage)
{
    CCountedDispatch handler, second;
    // Before any page has loaded, the call fails and takes no reference.
    EXPECT_FALSE(m_page->SetErrorHandler(&handler));
    EXPECT_EQ(0, handler.m_nRefs);
    ASSERT_TRUE(m_server.AddFile("script.html", "<script>throw new Error('x')</script><p onload='x()'>text</p>"));
    NavigateAndWait(Url("script.html"));
    EXPECT_TRUE(m_page->SetErrorHandler(&handler));
    EXPECT_EQ(1, handler.m_nRefs);
    EXPECT_TRUE(m_page->SetErrorHandler(&second));
    // Replacing the handler releases the old one and holds the new one.
    EXPECT_EQ(0, handler.m_nRefs);
    EXPECT_EQ(1, second.m_nRefs);
    NavigateAndWait(Url("one.html"));
    // The next navigation releases the handler.
    EXPECT_EQ(0, second.m_nRefs);
    EXPECT_TRUE(m_page->SetErrorHandler(&handler));
    m_page.reset();
    // Destroying the page releases the handler it still held.
    EXPECT_EQ(0, handler.m_nRefs);
    EXPECT_EQ(0, handler.m_nCalls + second.m_nCalls);
}

TEST_F(WebPageTest, TheWindowEndsWhileAPageIsLoading)
{
    HttpPeerScript script;
    script.bStall = true;
    CScriptedHttpPeer peer(script);
    // The silent peer never answers and the fetch has no time limit: the window's end returns only because
    // it cancels the fetch (waiting for it instead would hang here).
    WebFetchLimits limits = m_page->GetLimits();
    limits.dwReceiveTimeoutMs = INFINITE;
    m_page->SetLimits(limits);
    WebNavigation nav;
    nav.strUrl = Wide(peer.Url());
    m_page->Navigate(nav);
    // The request is in flight once the peer has a connection.
    ASSERT_TRUE(PumpUntil([&] { return peer.Connections() > 0; }));
    HWND hWnd = m_page->GetWindow();
    m_page.reset();
    // The window is gone as soon as reset returns.
    EXPECT_FALSE(IsWindow(hWnd));
    // Pumping afterwards lets any messages still posted for the destroyed window be handled.
    PumpFor(50);
}

TEST_F(WebPageTest, TextIsDrawnWhereTheLayoutPutsIt)
{
    ASSERT_TRUE(m_server.AddFile("big.html", "<h1>MMMM</h1><p>small <a href='x'>LINK</a></p>"));
    NavigateAndWait(Url("big.html"));
    HWND hWnd = m_page->GetWindow();
    // This paints at once, so the screen pixels read below show the loaded page.
    RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(100);
    RECT rcHead, rcLink;
    ASSERT_TRUE(m_page->FindText(L"MMMM", &rcHead));
    ASSERT_TRUE(m_page->FindText(L"LINK", &rcLink));
    EXPECT_GT(rcHead.bottom - rcHead.top, rcLink.bottom - rcLink.top); // the heading is larger
    // The link's top is at or below the heading's bottom.
    EXPECT_GT(rcLink.top, rcHead.bottom - 1);
    int nDark = 0, nBlue = 0, nOther = 0;
    for (int y = rcHead.top; y < rcHead.bottom; ++y)
        for (int x = rcHead.left; x < rcHead.right; ++x)
        {
            COLORREF cr = ScreenPixel(hWnd, x, y);
            // A pixel counts as dark when all three channels are below 80.
            nDark += GetRValue(cr) < 80 && GetGValue(cr) < 80 && GetBValue(cr) < 80;
        }
    for (int y = rcLink.top; y < rcLink.bottom; ++y)
        for (int x = rcLink.left; x < rcLink.right; ++x)
        {
            COLORREF cr = ScreenPixel(hWnd, x, y);
            // A pixel counts as blue when blue is above 150 and red below 100.
            nBlue += GetBValue(cr) > 150 && GetRValue(cr) < 100;
            nOther += cr != RGB(255, 255, 255) && !(GetBValue(cr) > 150 && GetRValue(cr) < 100);
        }
    // More than a tenth of the heading box must be dark; for a 100 by 30 box that is over 300
    // pixels.
    EXPECT_GT(nDark, (rcHead.right - rcHead.left) * (rcHead.bottom - rcHead.top) / 10);
    EXPECT_GT(nBlue, 10);
    // Right of the text the page is white.
    for (int y = rcHead.top; y < rcHead.bottom; ++y)
        EXPECT_EQ(RGB(255, 255, 255), ScreenPixel(hWnd, rcHead.right + 40, y));
}

TEST_F(WebPageTest, LongPagesScroll)
{
    std::string strPage = "<title>Long</title>";
    // Two hundred paragraphs make the page far taller than the 360-pixel window made in SetUp.
    for (int i = 0; i < 200; ++i)
        strPage += "<p>Line " + std::to_string(i) + "</p>";
    ASSERT_TRUE(m_server.AddFile("long.html", strPage));
    NavigateAndWait(Url("long.html"));
    RECT rcFirst, rcLast;
    ASSERT_TRUE(m_page->FindText(L"Line 0", &rcFirst));
    ASSERT_TRUE(m_page->FindText(L"Line 199", &rcLast));
    // Before scrolling, the last line lies below the window.
    EXPECT_GT(rcLast.top, 360);
    SendMessageW(m_page->GetWindow(), WM_VSCROLL, SB_BOTTOM, 0);
    RECT rcAfter;
    ASSERT_TRUE(m_page->FindText(L"Line 199", &rcAfter));
    // After SB_BOTTOM, the last line sits fully inside the window, near its bottom edge.
    EXPECT_LT(rcAfter.bottom, 361);
    EXPECT_GT(rcAfter.top, 300);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(m_page->GetWindow(), SB_VERT, &si);
    // The scroll position equals the distance the line moved, so nPos is in pixels and FindText
    // reports positions after scrolling.
    EXPECT_EQ(rcLast.top - rcAfter.top, si.nPos);
}
