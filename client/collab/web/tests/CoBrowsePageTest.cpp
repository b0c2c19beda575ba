// The co-browsing page's announcements: only the presenter's new web addresses that fit the message while
// co-browsing is on, "about:blank" as "stop", post pages sent but not stored, a page back from the spare list
// remembering its last address; links that ask for a new window open in place when they are web addresses and
// nowhere otherwise.
#include "CoBrowseFixture.h"

#include "MessagePump.h"

namespace
{
// The ways a step reaches the page; every action but OPEN goes straight to Page(), so it needs a
// page already showing.
enum Action
{
    OPEN,        // the address edit and Go
    POST,        // the page posts a form to the address
    BLANK,       // the page goes to about:blank
    REPORT,      // the engine reports the page complete at the address (one our engine never opens itself)
    REPORT_POST, // the same, reached with post data
};

// The test server's page under the path, its address padded by a query to exactly nBytes.
std::string Sized(const std::string& strUrl, size_t nBytes)
{
    // nBytes must exceed the length of strUrl plus the "?", because the padding count is a size_t
    // and would wrap. For example, a 30-byte address with nBytes 1023 gets "?" and 992 'x'
    // characters, 1023 bytes in all.
    std::string s = strUrl + "?";
    s.append(nBytes - s.size(), 'x');
    return s;
}
} // namespace

TEST_F(CoBrowseTest, OnlyThePresenterAnnouncesNewAddressesWhileSharing)
{
    // Every page engine created while engines lives is a CReportingEngine. That is what lets the
    // REPORT and REPORT_POST steps call Report on the page's engine below.
    CScopedPageEngines engines([]() -> IWebPageEngine* { return new CReportingEngine; });
    ASSERT_TRUE(CreateFrame());
    const std::string a = Url("a.html"), b = Url("b.html"), echo = Url("echo");
    const std::string https = "https://co.example/page", ftp = "ftp://co.example/file";
    const std::string long1023 = Sized(b, 1023), long1024 = Sized(a, 1024);
    const std::string post1023 = Sized(echo, 1023), post1024 = Sized(echo, 1024);
    // The steps run in order on one page, and some depend on the step before: the third reopens
    // the address the second sent, and the last follows the "about:blank" stop.
    struct Step
    {
        const char* pszWhat;
        BOOL bPresenter;
        BOOL bOn;
        Action action;
        std::string strUrl;
        std::vector<std::string> sent;   // DM_COBROWSE texts
        std::vector<std::string> shared; // the conference's address parameter
    } steps[] = {
        {"presenter, co-browsing off", TRUE, FALSE, OPEN, a, {}, {}},
        {"presenter, co-browsing on", TRUE, TRUE, OPEN, b, {Sent(b)}, {b}},
        {"the same address again, on a page from the spare list", TRUE, TRUE, OPEN, b, {}, {}},
        {"not the presenter", FALSE, TRUE, OPEN, a, {}, {}},
        {"an https address", TRUE, TRUE, REPORT, https, {Sent(https)}, {https}},
        {"an ftp address: kept to the page", TRUE, TRUE, REPORT, ftp, {}, {}},
        {"a file address", TRUE, TRUE, REPORT, "file:///c:/windows/win.ini", {}, {}},
        {"a script address", TRUE, TRUE, REPORT, "javascript:alert(1)", {}, {}},
        {"a post page of another scheme: not sent", TRUE, TRUE, REPORT_POST, "ftp://co.example/form", {}, {}},
        {"an address of 1023 bytes", TRUE, TRUE, OPEN, long1023, {Sent(long1023)}, {long1023}},
        {"an address of 1024 bytes: too long to send whole", TRUE, TRUE, OPEN, long1024, {}, {}},
        {"a post page of 1023 bytes", TRUE, TRUE, POST, post1023, {Sent(post1023)}, {}},
        {"a post page of 1024 bytes: not sent", TRUE, TRUE, POST, post1024, {}, {}},
        {"a post page: sent, not stored", TRUE, TRUE, POST, echo, {Sent(echo)}, {}},
        {"a blank page: stop", TRUE, TRUE, BLANK, "about:blank", {Sent("stop")}, {"stop"}},
        {"presenter after the stop", TRUE, TRUE, OPEN, a, {Sent(a)}, {a}},
    };
    for (const Step& s : steps)
    {
        m_host.m_bPresenter = s.bPresenter;
        m_host.m_bOn = s.bOn;
        // Both records are cleared for each step, so each step's lists hold only what that step
        // caused.
        m_command.m_sent.clear();
        m_host.m_shared.clear();
        // One form body serves both the POST steps and the REPORT_POST reports; its text is
        // checked again after the loop.
        static char post[] = "name=user1&room=1";
        if (s.action == OPEN)
            ASSERT_TRUE(OpenAndWait(s.strUrl)) << s.pszWhat;
        else
        {
            ASSERT_TRUE(Page() != nullptr) << s.pszWhat;
            if (s.action == POST)
                Page()->Navigate2(s.strUrl.c_str(), 0, NULL, "Content-Type: application/x-www-form-urlencoded\r\n",
                                  post, (DWORD)strlen(post));
            else if (s.action == BLANK)
                Page()->Navigate2("about:blank");
            else
            {
                // The cast, and the step with it, fails unless the page's engine is one made by
                // the factory installed above.
                CReportingEngine* pEngine = dynamic_cast<CReportingEngine*>(Page()->GetPageEngine());
                ASSERT_TRUE(pEngine != nullptr) << s.pszWhat;
                WebNavigation nav;
                nav.strUrl.assign(s.strUrl.begin(), s.strUrl.end());
                if (s.action == REPORT_POST)
                    nav.postData.assign(post, post + strlen(post));
                pEngine->Report(nav);
            }
            // Navigations other than OPEN are only started here, so the step waits until the page
            // shows the address before checking.
            ASSERT_TRUE(WaitShown(s.strUrl)) << s.pszWhat;
        }
        Settle();
        EXPECT_EQ(s.sent, m_command.m_sent) << s.pszWhat;
        EXPECT_EQ(s.shared, m_host.m_shared) << s.pszWhat;
        // No announcement, stop or post may add a page: the view keeps exactly one.
        EXPECT_EQ(1u, m_pFrame->GetPageView()->GetPageCount()) << s.pszWhat;
    }
    // The last POST step used the bare echo address, so the post record holds that address and the
    // shared body even after later steps.
    EXPECT_STREQ(Url("echo").c_str(), Page()->m_post.strUrl) << "the post record stays";
    EXPECT_EQ("name=user1&room=1", std::string(Page()->m_post.postData.begin(), Page()->m_post.postData.end()));
}

TEST_F(CoBrowseTest, TheAddressEditFollowsThePresenterAndEveryPostPage)
{
    ASSERT_TRUE(CreateFrame());
    // As a follower, the address edit keeps what was typed while a link is followed.
    m_host.m_bPresenter = FALSE;
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    m_pFrame->SetAddress("typed by hand");
    ASSERT_TRUE(ClickText(L"Plain link to B"));
    ASSERT_TRUE(WaitShown(Url("b.html")));
    EXPECT_STREQ("typed by hand", AddressText()) << "a follower's own navigation leaves the edit alone";

    static char post[] = "x=1";
    // Three bytes is the length of "x=1". This post makes the edit show its address even though
    // the page belongs to a follower.
    Page()->Navigate2(Url("echo").c_str(), 0, NULL, NULL, post, 3);
    ASSERT_TRUE(WaitShown(Url("echo")));
    EXPECT_STREQ(Url("echo").c_str(), AddressText()) << "a post page shows its address to everybody";
    // This test never sets m_bOn, so neither this post nor the presenter's navigation below sends
    // anything.
    EXPECT_TRUE(m_command.m_sent.empty());

    // Once this side is the presenter, the edit follows the page's own navigation.
    m_host.m_bPresenter = TRUE;
    Page()->Navigate2(Url("a.html").c_str());
    ASSERT_TRUE(WaitShown(Url("a.html")));
    EXPECT_STREQ(Url("a.html").c_str(), AddressText());
    EXPECT_TRUE(m_command.m_sent.empty()) << "co-browsing is off";
}

TEST_F(CoBrowseTest, NewWindowLinksOpenInPlaceOnlyForWebAddresses)
{
    ASSERT_TRUE(CreateFrame());
    m_host.m_bPresenter = TRUE;
    m_host.m_bOn = TRUE;
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    // Links that ask for a new window with a script or file address go nowhere: the page stays,
    // nothing is sent and the edit is unchanged.
    for (const wchar_t* pszLink : {L"Script window", L"File window"})
    {
        m_command.m_sent.clear();
        ASSERT_TRUE(ClickText(pszLink));
        Settle();
        EXPECT_STREQ(Url("a.html").c_str(), Page()->GetLocationURL()) << pszLink;
        EXPECT_TRUE(m_command.m_sent.empty());
        EXPECT_STREQ(Url("a.html").c_str(), AddressText());
    }

    // A web address asked for in a new window loads in the same page instead. m_strNewWindowUrl
    // records it, the address is announced and the page count stays at one.
    ASSERT_TRUE(ClickText(L"New window to C"));
    ASSERT_TRUE(WaitShown(Url("c.html")));
    Settle();
    EXPECT_STREQ(Url("c.html").c_str(), Page()->m_strNewWindowUrl);
    EXPECT_STREQ(Url("c.html").c_str(), AddressText());
    EXPECT_EQ(std::vector<std::string>{Sent(Url("c.html"))}, m_command.m_sent);
    EXPECT_EQ(1u, m_pFrame->GetPageView()->GetPageCount()) << "no second page";
}
