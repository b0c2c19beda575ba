// The co-browsing frame: Go and Enter, one page and one tab per opening, the page title on the tab, back and
// forward, the toolbar for operators and attendees, stopping, and the address kept from the login.
#include "CoBrowseFixture.h"

#include "MessagePump.h"

// Go skips an empty address edit, but Enter in that edit runs the opening path anyway and leaves
// one page.
TEST_F(CoBrowseTest, GoWithAnEmptyEditOpensNothingButEnterDoes)
{
    ASSERT_TRUE(CreateFrame());
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_GO, BN_CLICKED), 0);
    EXPECT_EQ(0u, m_pFrame->GetPageView()->GetPageCount());
    EXPECT_EQ(0, m_pFrame->m_wndTabs.GetTabCount());

    MSG msg = {};
    msg.hwnd = m_pFrame->m_wndAddress.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // The message is passed straight to PreTranslateMessage, as the message loop would do for a
    // key aimed at the edit.
    m_pFrame->PreTranslateMessage(&msg);
    EXPECT_EQ(1u, m_pFrame->GetPageView()->GetPageCount()) << "Enter replaces the page even without an address";
    EXPECT_TRUE(Page() != nullptr);

    // Enter elsewhere does nothing.
    MSG other = msg;
    // The same Enter key aimed at the frame itself must not replace the page, so the page id stays
    // the same.
    other.hwnd = m_pFrame->GetSafeHwnd();
    const uint32_t nPageId = Page()->m_nPageId;
    m_pFrame->PreTranslateMessage(&other);
    EXPECT_EQ(nPageId, Page()->m_nPageId);
}

TEST_F(CoBrowseTest, EachOpeningLeavesOnePageAndOneTabLabelledByTheTitle)
{
    ASSERT_TRUE(CreateFrame());
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    CWebView* pFirst = Page();
    const uint32_t nFirstId = pFirst->m_nPageId;
    ASSERT_TRUE(PumpUntil([&] { return m_pFrame->m_wndTabs.GetTabText(0) == "Page A"; }));

    ASSERT_TRUE(OpenAndWait(Url("b.html")));
    // Opening resets the open page into the spare list, and CreatePage takes it straight back,
    // which gives one open page and no spares.
    EXPECT_EQ(pFirst, Page()) << "the page is reused";
    EXPECT_NE(nFirstId, Page()->m_nPageId) << "with a fresh id";
    EXPECT_EQ(1u, m_pFrame->GetPageView()->GetPageCount());
    EXPECT_EQ(0u, m_pFrame->GetPageView()->GetSpareCount());
    EXPECT_EQ(1, m_pFrame->m_wndTabs.GetTabCount());
    EXPECT_EQ(0, m_pFrame->m_wndTabs.GetSelectedIndex());
    EXPECT_TRUE(PumpUntil([&] { return m_pFrame->m_wndTabs.GetTabText(0) == "Page B"; }));
    EXPECT_TRUE(Page()->IsWindowVisible());

    // The page fills the frame below the toolbar; the tab strip is kept out of sight.
    CRect rcPage, rcBar, rcTabs;
    Page()->GetWindowRect(&rcPage);
    m_pFrame->m_wndToolBar.GetWindowRect(&rcBar);
    m_pFrame->m_wndTabs.GetWindowRect(&rcTabs);
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    // A toolbar without side borders, 24 pixels high.
    EXPECT_EQ(0, m_pFrame->m_wndToolBar.GetBorders().left);
    EXPECT_EQ(0, m_pFrame->m_wndToolBar.GetBorders().right);
    EXPECT_EQ(24, rcBar.Height());
    // The page starts right at the toolbar's bottom edge, so the empty tab strip takes no height.
    EXPECT_EQ(rcBar.bottom, rcPage.top);
    EXPECT_EQ(rcClient.Width(), rcPage.Width());
    EXPECT_TRUE(rcTabs.IsRectEmpty());
    CRect rcEdit;
    m_pFrame->m_wndAddress.GetWindowRect(&rcEdit);
    EXPECT_GT(rcEdit.Width(), 300) << "the address edit takes the toolbar's width";
}

TEST_F(CoBrowseTest, APageThatCannotBeMadeOpensNothingAndTheNextOpeningDoes)
{
    ASSERT_TRUE(CreateFrame());
    {
        // No page engine: the page's window cannot be made.
        CScopedPageEngines none([]() -> IWebPageEngine* { return nullptr; });
        EXPECT_EQ(nullptr, m_pFrame->GetPageView()->CreatePage(1));
        m_pFrame->m_wndAddress.SetWindowText(Url("a.html").c_str());
        // Every toolbar command with no page open must do nothing: no page, no tab and no cleared
        // shared address.
        for (UINT nID : {CWebFrame::ID_WEB_GO, CWebFrame::ID_WEB_BACK, CWebFrame::ID_WEB_FORWARD,
                         CWebFrame::ID_WEB_REFRESH, CWebFrame::ID_WEB_STOP})
            m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
        EXPECT_EQ(0u, m_pFrame->GetPageView()->GetPageCount());
        EXPECT_EQ(0u, m_pFrame->GetPageView()->GetSpareCount());
        EXPECT_EQ(0, m_pFrame->m_wndTabs.GetTabCount()) << "no tab without its page";
        EXPECT_EQ(nullptr, Page());
        EXPECT_EQ(0, m_host.m_nClears);
    }
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    EXPECT_EQ(1u, m_pFrame->GetPageView()->GetPageCount());
    EXPECT_EQ(1, m_pFrame->m_wndTabs.GetTabCount());
}

TEST_F(CoBrowseTest, BackAndForwardShowTheAddressesAndThePresenterAnnouncesThem)
{
    ASSERT_TRUE(CreateFrame());
    m_host.m_bPresenter = TRUE;
    m_host.m_bOperator = TRUE;
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    ASSERT_TRUE(ClickText(L"Plain link to B"));
    ASSERT_TRUE(WaitShown(Url("b.html")));
    // Sharing is turned on only after page B is reached, so the two first navigations announce
    // nothing and only Back and Forward are recorded.
    m_host.m_bOn = TRUE;

    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_BACK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitShown(Url("a.html")));
    EXPECT_STREQ(Url("a.html").c_str(), AddressText());
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_FORWARD, BN_CLICKED), 0);
    ASSERT_TRUE(WaitShown(Url("b.html")));
    Settle();
    // Exactly two messages are expected, one for each completed Back and Forward navigation.
    EXPECT_EQ((std::vector<std::string>{Sent(Url("a.html")), Sent(Url("b.html"))}), m_command.m_sent);
}

TEST_F(CoBrowseTest, TheToolbarObeysTheOperatorAndTheAddressEditItsOwnSwitch)
{
    ASSERT_TRUE(CreateFrame());
    const UINT ids[] = {CWebFrame::ID_WEB_BACK, CWebFrame::ID_WEB_FORWARD, CWebFrame::ID_WEB_STOP,
                        CWebFrame::ID_WEB_REFRESH, CWebFrame::ID_WEB_GO};
    // Going FALSE, TRUE, FALSE checks that operator rights both turn the commands on and turn them
    // off again.
    for (BOOL bOperator : {FALSE, TRUE, FALSE})
    {
        // The toolbar's buttons and the commands themselves: an attendee's Go opens nothing.
        m_host.m_bOperator = bOperator;
        m_pFrame->m_wndAddress.SetWindowText(Url("b.html").c_str());
        const uint32_t nIdBefore = Page() != nullptr ? Page()->m_nPageId : 0;
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_GO, BN_CLICKED), 0);
        const bool bOpened = Page() != nullptr && Page()->m_nPageId != nIdBefore;
        EXPECT_EQ(bOperator != FALSE, bOpened) << "operator " << bOperator;

        m_host.m_bOperator = bOperator;
        // WM_IDLEUPDATECMDUI makes the toolbar run its update handlers now, instead of waiting for
        // idle time.
        m_pFrame->m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        for (UINT nID : ids)
            EXPECT_EQ(bOperator, (BOOL)m_pFrame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, nID, 0) != 0)
                << nID << " operator " << bOperator;
    }
    // The chair alone may steer the page but not type an address: the two switches are apart.
    m_host.m_bOperator = TRUE;
    // Turning off the address edit must not touch the toolbar buttons, which follow only the
    // operator flag.
    m_pFrame->EnableAddressBar(FALSE);
    m_pFrame->m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(m_pFrame->m_wndAddress.IsWindowEnabled());
    EXPECT_TRUE(m_pFrame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, CWebFrame::ID_WEB_BACK, 0) != 0);
    m_pFrame->EnableAddressBar(TRUE);
    EXPECT_TRUE(m_pFrame->m_wndAddress.IsWindowEnabled());
}

TEST_F(CoBrowseTest, ThePresentersStopSendsStopAndKeepsSharingOn)
{
    ASSERT_TRUE(CreateFrame());
    // Nothing open: stop does nothing.
    m_host.m_bOperator = TRUE;
    // With no page, Stop clears nothing in the conference.
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_STOP, BN_CLICKED), 0);
    EXPECT_EQ(0, m_host.m_nClears);

    m_host.m_bPresenter = TRUE;
    m_host.m_bOn = TRUE;
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    m_command.m_sent.clear();
    m_host.m_shared.clear();
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_STOP, BN_CLICKED), 0);
    // Stop leads to a blank page, which the presenter's completion announces as "stop" and stores
    // with the host.
    ASSERT_TRUE(WaitShown("about:blank"));
    Settle();
    // The address edit shows the blank page because the presenter branch sets it on every new
    // address.
    EXPECT_STREQ("about:blank", AddressText()) << "the presenter's blank page shows its address";
    EXPECT_EQ(std::vector<std::string>{Sent("stop")}, m_command.m_sent);
    EXPECT_EQ(std::vector<std::string>{"stop"}, m_host.m_shared);
    // Exactly one clear comes from the presenter's own stop, and the co-browse flag stays on, so
    // the next page is announced again.
    EXPECT_EQ(1, m_host.m_nClears);
    EXPECT_TRUE(m_host.m_bOn);

    // A later page of the presenter is announced again.
    ASSERT_TRUE(OpenAndWait(Url("b.html")));
    Settle();
    EXPECT_EQ(Sent(Url("b.html")), m_command.m_sent.back());
}

TEST_F(CoBrowseTest, AnAttendeesStopClearsNothingInTheConference)
{
    ASSERT_TRUE(CreateFrame());
    ASSERT_TRUE(OpenAndWait(Url("a.html")));
    m_host.m_bOperator = FALSE;
    m_pFrame->SetAddress(Url("a.html").c_str());
    // StopBrowsing is called directly, as a received stop would run it, with the user not an
    // operator.
    m_pFrame->StopBrowsing();
    ASSERT_TRUE(WaitShown("about:blank"));
    Settle();
    EXPECT_STREQ("", AddressText());
    // The edit is emptied but the frame's current address is kept.
    EXPECT_STREQ(Url("a.html").c_str(), m_pFrame->GetAddress()) << "the current address stays";
    EXPECT_EQ(0, m_host.m_nClears);
    EXPECT_TRUE(m_command.m_sent.empty());
}

// The shared address that later joiners open stays while the presenter browses: a follower's own stop (any
// operator's, in a free conference or as the chair) and a received stop blank only the own page.
TEST_F(CoBrowseTest, OnlyThePresentersOwnStopClearsTheSharedAddress)
{
    // Each case gives who stops, how the stop is started and how many clears the host should see.
    const struct
    {
        const char* pszWho;
        BOOL bPresenter;
        bool bOwnStop; // the stop button; else the stop that a received "stop" runs
        int nClears;
    } cases[] = {
        {"a following operator's stop button", FALSE, true, 0},
        {"a received stop at a following operator", FALSE, false, 0},
        {"the presenter's stop button", TRUE, true, 1},
    };
    ASSERT_TRUE(CreateFrame());
    m_host.m_bOperator = TRUE;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWho);
        m_host.m_bPresenter = c.bPresenter;
        ASSERT_TRUE(OpenAndWait(Url("a.html")));
        // The count is reset per case, after opening, so only clears caused by that case's stop
        // are counted.
        m_host.m_nClears = 0;
        if (c.bOwnStop)
            m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_STOP, BN_CLICKED), 0);
        else
            m_pFrame->StopBrowsing();
        ASSERT_TRUE(WaitShown("about:blank"));
        Settle();
        EXPECT_EQ(c.nClears, m_host.m_nClears);
    }
}

TEST_F(CoBrowseTest, TheLoginAddressOpensWhenTheFrameIsMade)
{
    struct Case
    {
        std::string strLogin;
        bool bOpens;
    } cases[] = {{Url("b.html"), true}, {"stop", false}, {"", false}};
    for (const Case& c : cases)
    {
        m_host.m_strLogin = c.strLogin.c_str();
        ASSERT_TRUE(CreateFrame()) << c.strLogin;
        if (c.bOpens)
        {
            EXPECT_TRUE(WaitShown(c.strLogin));
            EXPECT_STREQ(c.strLogin.c_str(), AddressText());
        }
        else
            EXPECT_EQ(0u, m_pFrame->GetPageView()->GetPageCount()) << c.strLogin;
        // The host's presenter flag keeps its default FALSE here, so opening the login address
        // must send nothing.
        EXPECT_TRUE(m_command.m_sent.empty()) << "a late arrival announces nothing";
        // Each case builds a new frame, so the old one is destroyed and deleted here, and the null
        // pointer keeps TearDown from deleting it again.
        m_pFrame->DestroyWindow();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
}
