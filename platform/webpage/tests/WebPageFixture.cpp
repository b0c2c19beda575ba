// The page window fixture: pages on the stand-in web server, the window on the shared test window.
#include "WebPageFixture.h"

#include "MessagePump.h"
#include "SharedTopWindow.h"

// Converts UTF-8 to UTF-16 in two calls. The first call, with a null buffer, returns the length in
// wide characters, and the second fills the resized string. A count of 0, as for empty input,
// leaves the result empty and skips the second call, where &out[0] would index an empty string.
std::wstring Wide(const std::string& s)
{
    std::wstring out;
    int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), int(s.size()), NULL, 0);
    out.resize(size_t(n));
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), int(s.size()), &out[0], n);
    return out;
}

// Uses the same two calls in the other direction, UTF-16 to UTF-8; here the count is in bytes
// rather than characters.
std::string Narrow(const std::wstring& s)
{
    std::string out;
    int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), NULL, 0, NULL, NULL);
    out.resize(size_t(n));
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), &out[0], n, NULL, NULL);
    return out;
}

void CEventLog::OnBeforeNavigate(const WebNavigation& nav, bool& bCancel)
{
    Add(L"before " + nav.strUrl);
    m_navigations.push_back(nav);
    // The answer is the flag as it stands at the moment of the call, so a test sets
    // m_bCancelNavigate before it navigates and clears it afterwards.
    bCancel = m_bCancelNavigate;
}

void CEventLog::OnNewWindow(const std::wstring& strUrl, bool& bCancel)
{
    Add(L"newwindow " + strUrl);
    bCancel = m_bCancelNewWindow;
}

void WebPageTest::SetUp()
{
    ASSERT_TRUE(m_server.StartOnFreePort());
    // one.html holds the three links the window tests click: one in the same window, one with
    // target _blank and one with the javascript scheme.
    ASSERT_TRUE(m_server.AddFile("one.html", "<html><head><title>Page one</title></head><body><h1>One</h1>"
                                             "<p><a href='two.html'>Go to two</a> or "
                                             "<a href='two.html' target='_blank'>two in a new window</a> or "
                                             "<a href='javascript:alert(1)'>a script</a></p></body></html>"));
    ASSERT_TRUE(m_server.AddFile("two.html", "<html><head><title>Page two</title></head><body><p>Two</p></body></html>"));
    ASSERT_TRUE(m_server.AddFile("untitled.html", "<p>No title here</p>"));
    m_page.reset(CreateWebPageEngine());
    RECT rc = {0, 0, 480, 360};
    // The page reports its events to m_log, which is declared before m_page and so outlives it.
    ASSERT_TRUE(m_page->Create(SharedTopWindow(), rc, 1, &m_log));
}

void WebPageTest::TearDown()
{
    m_page.reset();
}

std::vector<std::wstring> WebPageTest::NavigateAndWait(const std::string& strUrl, DWORD dwFlags,
                                                       const std::string& strPost)
{
    // Only events logged after this count are returned: with 4 logged before and 10 after, the
    // last 6 come back. A failed wait is reported along with the URL, and the events are returned
    // anyway.
    size_t nFirst = m_log.m_events.size();
    WebNavigation nav;
    nav.strUrl = Wide(strUrl);
    nav.dwFlags = dwFlags;
    nav.postData.assign(strPost.begin(), strPost.end());
    m_page->Navigate(nav);
    EXPECT_TRUE(WaitIdle()) << strUrl;
    return std::vector<std::wstring>(m_log.m_events.begin() + long(nFirst), m_log.m_events.end());
}

bool WebPageTest::WaitIdle(DWORD dwMs)
{
    // Results come as posted messages: one more round after the last lets a posted result in.
    bool bIdle = PumpUntil([&] { return !m_page->IsBusy(); }, dwMs);
    PumpFor(20);
    return bIdle;
}

bool WebPageTest::ClickText(const std::wstring& strText)
{
    RECT rc;
    if (!m_page->FindText(strText, &rc))
        return false;
    // These are sent, not posted, so the press and the release are handled before ClickText
    // returns; a navigation they start still needs WaitIdle.
    LPARAM lParam = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    SendMessageW(m_page->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    SendMessageW(m_page->GetWindow(), WM_LBUTTONUP, 0, lParam);
    return true;
}

std::wstring WebPageTest::Origin() const
{
    // Has no trailing slash, to match the {O} placeholder in expected event lines such as "status
    // Connecting to {O}...".
    return L"http://127.0.0.1:" + std::to_wstring(m_server.GetPort());
}
