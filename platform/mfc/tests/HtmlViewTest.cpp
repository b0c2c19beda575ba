// CHtmlView on the loopback web server: its events reach the virtual handlers in the control's order with
// ANSI texts, post data, headers and new-window requests; the page shows in a view of a frame in a dialog,
// whose toolbar follows its update handlers. With SUITE_SHOW_MS set, the frame stays that long on screen.
#include <winsock2.h>

#include "GuiTestHelpers.h"
#include "HostWnd.h"
#include "Pixels.h"
#include "ScriptedHttpPeer.h"
#include "TestWebServer.h"
#include "mfc_gui_tests_res.h"

#include <afxext.h>
#include <afxhtml.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <vector>

namespace
{

// Records the events as lines of text and, like a co-browsing page, opens new-window links in place.
class CLoggingHtmlView : public CHtmlView
{
    // Lets the frame create this view from RUNTIME_CLASS through the CCreateContext built in
    // SetUp.
    DECLARE_DYNCREATE(CLoggingHtmlView)
public:
    // One line per event, as a kind word, a space and the event's text; tests clear it before a
    // step and compare it whole through Joined.
    std::vector<CString> m_events;
    // Raw bytes of the last post body, copied by length rather than up to a NUL; empty when the
    // navigation posts nothing.
    std::string m_strLastPost;
    CString m_strLastHeaders;
    CString m_strLastTarget;
    DWORD m_dwLastFlags = 0;
    // Written into *pbCancel after the base handler runs, so it decides whether each navigation
    // proceeds.
    BOOL m_bCancelNavigate = FALSE;
    // When false, OnNewWindow2 leaves *pbCancel as it came.
    bool m_bNewWindowInPlace = true;

    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTarget, CByteArray& baPost, LPCTSTR lpszHeaders,
                           BOOL* pbCancel) override
    {
        // The event is logged before the base handler runs, so a cancelled navigation still leaves
        // this single line.
        m_events.push_back(CString("before ") + lpszURL);
        m_strLastPost.assign((const char*)baPost.GetData(), size_t(baPost.GetSize()));
        m_strLastHeaders = lpszHeaders;
        m_strLastTarget = lpszTarget;
        m_dwLastFlags = nFlags;
        // Set on each navigation; the first test checks GetSilent afterwards.
        SetSilent(TRUE);
        CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTarget, baPost, lpszHeaders, pbCancel);
        *pbCancel = m_bCancelNavigate;
    }
    void OnNavigateComplete2(LPCTSTR lpszURL) override { m_events.push_back(CString("complete ") + lpszURL); }
    void OnDocumentComplete(LPCTSTR lpszURL) override { m_events.push_back(CString("document ") + lpszURL); }
    void OnTitleChange(LPCTSTR lpszText) override { m_events.push_back(CString("title ") + lpszText); }
    void OnStatusTextChange(LPCTSTR lpszText) override { m_events.push_back(CString("status ") + lpszText); }
    // Expects no dispatch to be supplied, and takes the link from the active element's href, which
    // is the link that was clicked; "-" is logged when there is none.
    void OnNewWindow2(LPDISPATCH* ppDisp, BOOL* pbCancel) override
    {
        EXPECT_EQ(NULL, *ppDisp);
        CString strHref;
        BOOL bHref = GetActiveElementAttribute("href", strHref);
        m_events.push_back(CString("newwindow ") + (bHref ? (LPCTSTR)strHref : "-"));
        // Navigates this same view to the link and cancels the new window, so the log shows
        // newwindow followed by a full navigation; without an href the window is cancelled and
        // nothing loads.
        if (m_bNewWindowInPlace)
        {
            if (bHref)
                Navigate2(strHref);
            *pbCancel = TRUE;
        }
    }
};

IMPLEMENT_DYNCREATE(CLoggingHtmlView, CHtmlView)

// A browsing frame: back, forward and refresh (on the go button) in its toolbar, enabled for an operator;
// refresh waits while a page loads.
class CBrowserFrame : public CFrameWnd
{
public:
    CToolBar m_wndToolBar;
    BOOL m_bOperator = TRUE;
    // The frame gives the view it creates from the context the AFX_IDW_PANE_FIRST id; the cast is
    // unchecked, so this relies on that pane being a CLoggingHtmlView.
    CLoggingHtmlView* View() { return (CLoggingHtmlView*)GetDlgItem(AFX_IDW_PANE_FIRST); }

protected:
    // The base OnCreate creates the view from the context; a failed toolbar returns -1, so the
    // frame's Create fails and SetUp stops.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS) ||
            !m_wndToolBar.LoadToolBar(IDR_TEST_TOOLBAR))
            return -1;
        // Lays out the toolbar above the view; the frame test checks that the view's top is not
        // above the bar's bottom.
        RecalcLayout();
        return 0;
    }
    afx_msg void OnBack() { View()->GoBack(); }
    afx_msg void OnForward() { View()->GoForward(); }
    afx_msg void OnGo() { View()->Refresh(); }
    afx_msg void OnUpdateOperator(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOperator); }
    // Go is enabled only for an operator and only while no page is loading.
    afx_msg void OnUpdateGo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOperator && !View()->GetBusy()); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBrowserFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_TB_BACK, OnBack)
ON_COMMAND(ID_TB_FORWARD, OnForward)
ON_COMMAND(ID_TB_GO, OnGo)
ON_UPDATE_COMMAND_UI(ID_TB_BACK, OnUpdateOperator)
ON_UPDATE_COMMAND_UI(ID_TB_FORWARD, OnUpdateOperator)
ON_UPDATE_COMMAND_UI(ID_TB_GO, OnUpdateGo)
END_MESSAGE_MAP()

// A child dialog whose modal loop runs until it first goes idle (after the idle updates).
class CIdleDlg : public CDialog
{
public:
    // RunModalLoop exits at once unless WF_CONTINUEMODAL is set, because this dialog was created
    // modeless rather than by DoModal.
    int RunUntilIdle()
    {
        m_nFlags |= WF_CONTINUEMODAL;
        return RunModalLoop();
    }

protected:
    // The loop sends WM_KICKIDLE once its queue is empty; EndModalLoop clears the flag, so the
    // loop returns IDOK after the messages queued so far are handled.
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        EndModalLoop(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

std::string Joined(const std::vector<CString>& lines)
{
    // Each line gets a trailing newline, so an empty list gives "" and two lines give "a\nb\n",
    // the same form the tests build their expectations in.
    std::string out;
    for (const CString& s : lines)
        out += std::string((LPCTSTR)s) + "\n";
    return out;
}

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server and its files are set up before any page loads; each test navigates to these
        // files by Url.
        ASSERT_TRUE(m_server.StartOnFreePort());
        ASSERT_TRUE(m_server.AddFile(
            "index.html",
            u8"<html><head><meta charset=utf-8><title>Loopback page</title></head><body>"
            u8"<h1>Quenlori web server</h1><p>A page of the loopback server in a <b>CHtmlView</b>, drawn by our "
            u8"page engine. 中文也可以。</p><ul><li><a href='second.html'>The second page</a></li>"
            u8"<li><a href='second.html' target='_blank'>The second page in a new window</a></li></ul>"
            u8"<form method=post action='/echo'><p>Name: <input name=name value='user1'> "
            u8"<input type=submit value='Send'></p></form></body></html>"));
        ASSERT_TRUE(m_server.AddFile("second.html", "<title>Second page</title><p>Second</p>"));
        // The title bytes are stored exactly as written; TextsComeInTheAnsiCodePage expects the
        // same bytes back from GetLocationName.
        ASSERT_TRUE(m_server.AddFile("gbk.html", "<meta charset=gbk><title>\xbb\xe1\xd2\xe9</title><p>x</p>"));
        ASSERT_TRUE(m_host.CreateHost(560, 400));
        ASSERT_TRUE(m_dlg.Create(IDD_TEST_CHILD, &m_host));
        m_dlg.MoveWindow(0, 0, 560, 400);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CLoggingHtmlView);
        m_pFrame = new CBrowserFrame;
        // Passing the context makes the frame create a CLoggingHtmlView as its pane, inside the
        // dialog, inside the host window.
        ASSERT_TRUE(m_pFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 400), &m_dlg, NULL, 0, &context));
        // The HWND is kept because the frame object deletes itself when destroyed, so TearDown
        // checks the handle with IsWindow instead of using m_pFrame.
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->InitialUpdateFrame(NULL, TRUE);
        m_pView = m_pFrame->View();
        ASSERT_NE(nullptr, m_pView);
        // ClickText and the page-text checks call through the engine, so a missing engine stops
        // the test here.
        ASSERT_NE(nullptr, m_pView->GetPageEngine());
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame); // the frame and its view delete themselves
        // The frame goes first, then its parent dialog, then the host that holds the dialog.
        m_dlg.DestroyWindow();
        m_host.DestroyWindow();
    }
    bool WaitIdle()
    {
        // Waits up to 15000 ms for the view to stop being busy, then pumps 20 ms more so events
        // that arrive after busy clears, such as the final status, are logged.
        bool bIdle = PumpUntil([&] { return !m_pView->GetBusy(); }, 15000);
        PumpFor(20);
        return bIdle;
    }
    std::vector<CString> Navigate(const std::string& strUrl)
    {
        // Remembers how many events exist, so only this navigation's events are returned; with 5
        // logged before, the result starts at index 5.
        size_t nFirst = m_pView->m_events.size();
        m_pView->Navigate2(strUrl.c_str());
        EXPECT_TRUE(WaitIdle()) << strUrl;
        return std::vector<CString>(m_pView->m_events.begin() + long(nFirst), m_pView->m_events.end());
    }
    // Returns false without sending anything when the text is not on the page.
    bool ClickText(const wchar_t* pszText)
    {
        RECT rc;
        IWebPageEngine* pEngine = m_pView->GetPageEngine();
        if (!pEngine->FindText(pszText, &rc))
            return false;
        // Clicks the centre of the text's rectangle, e.g. (10,20)-(110,40) gives x 60 and y 30,
        // with x packed in the low word; both messages are sent synchronously to the engine's
        // window.
        LPARAM lParam = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::SendMessage(pEngine->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        ::SendMessage(pEngine->GetWindow(), WM_LBUTTONUP, 0, lParam);
        return true;
    }
    std::string Url(const char* pszPath) { return m_server.Url(pszPath); }
    // Has no trailing slash, so appending "/index.html" matches the URLs the events report.
    std::string Origin() { return "http://127.0.0.1:" + std::to_string(m_server.GetPort()); }

    CTestWebServer m_server;
    CHostWnd m_host;
    CIdleDlg m_dlg;
    CBrowserFrame* m_pFrame = NULL;
    HWND m_hFrame = NULL;
    CLoggingHtmlView* m_pView = NULL;
};

} // namespace

TEST_F(HtmlViewTest, EventsReachTheViewInTheControlsOrder)
{
    std::string o = Origin();
    struct Step
    {
        const char* pszName;
        std::function<void()> act;
        std::vector<std::string> expected;
    } steps[] = {
        {"navigate", [&] { Navigate(Url("index.html")); },
         {"before " + o + "/index.html", "status Connecting to " + o + "...", "complete " + o + "/index.html",
          "title Loopback page", "document " + o + "/index.html", "status Done"}},
        {"link", [&] { ASSERT_TRUE(ClickText(L"The second page")); WaitIdle(); },
         {"before " + o + "/second.html", "status Connecting to " + o + "...", "complete " + o + "/second.html",
          "title Second page", "document " + o + "/second.html", "status Done"}},
        {"back", [&] { m_pView->GoBack(); WaitIdle(); },
         {"before " + o + "/index.html", "status Connecting to " + o + "...", "complete " + o + "/index.html",
          "title Loopback page", "document " + o + "/index.html", "status Done"}},
        {"forward", [&] { m_pView->GoForward(); WaitIdle(); },
         {"before " + o + "/second.html", "status Connecting to " + o + "...", "complete " + o + "/second.html",
          "title Second page", "document " + o + "/second.html", "status Done"}},
        {"refresh", [&] { m_pView->Refresh(); WaitIdle(); },
         {"status Connecting to " + o + "...", "title Second page", "status Done"}},
        {"redirect", [&] { Navigate(Url("redirect/3/index.html")); },
         {"before " + o + "/redirect/3/index.html", "status Connecting to " + o + "...",
          "complete " + o + "/index.html", "title Loopback page", "document " + o + "/index.html", "status Done"}},
        {"new window in place", [&] { ASSERT_TRUE(ClickText(L"in a new window")); WaitIdle(); },
         {"newwindow " + o + "/second.html", "before " + o + "/second.html", "status Connecting to " + o + "...",
          "complete " + o + "/second.html", "title Second page", "document " + o + "/second.html", "status Done"}},
        {"refused", [&] { Navigate("res://ieframe.dll/navcancl.htm"); },
         {"before res://ieframe.dll/navcancl.htm",
          "status Cannot open res://ieframe.dll/navcancl.htm: addresses of the scheme \"res\" are not opened"}},
    };
    for (Step& step : steps)
    {
        // Each step is compared only with what it logged itself.
        m_pView->m_events.clear();
        step.act();
        std::string expected;
        for (const std::string& s : step.expected)
            expected += s + "\n";
        EXPECT_EQ(expected, Joined(m_pView->m_events)) << step.pszName;
    }
    // The refused last step leaves the location at the second page from the step before it.
    EXPECT_EQ(CString((Url("second.html")).c_str()), m_pView->GetLocationURL());
    EXPECT_EQ(CString("Second page"), m_pView->GetLocationName());
    EXPECT_TRUE(m_pView->GetSilent());
}

TEST_F(HtmlViewTest, PostDataHeadersTargetAndFlagsGoThrough)
{
    // 18 characters; sizeof counts 19, so subtracting 1 keeps the terminating NUL out of the post
    // body.
    const char szPost[] = "name=%E4%B8%AD&x=1";
    m_pView->Navigate2(Url("echo").c_str(), navNoHistory, "_self", "X-Extra: 1\r\n", (LPVOID)szPost,
                       DWORD(sizeof(szPost) - 1));
    ASSERT_TRUE(WaitIdle());
    // The body, headers, target and flags given to Navigate2 reach OnBeforeNavigate2 unchanged.
    EXPECT_EQ(std::string(szPost), m_pView->m_strLastPost);
    EXPECT_EQ(CString("X-Extra: 1\r\n"), m_pView->m_strLastHeaders);
    EXPECT_EQ(CString("_self"), m_pView->m_strLastTarget);
    EXPECT_EQ(DWORD(navNoHistory), m_pView->m_dwLastFlags);
    std::wstring text = m_pView->GetPageEngine()->GetPageText();
    EXPECT_NE(std::wstring::npos, text.find(L"POST /echo"));
    EXPECT_NE(std::wstring::npos, text.find(L"X-Extra: 1"));
    EXPECT_NE(std::wstring::npos, text.find(L"name = \u4e2d"));

    // The CByteArray form, and a form on the page.
    Navigate(Url("index.html"));
    CByteArray ba;
    ba.SetSize(3);
    memcpy(ba.GetData(), "a=b", 3);
    // The CByteArray overload with flags 0; the echo page must show the posted field.
    m_pView->Navigate2(Url("echo").c_str(), 0, ba);
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(std::wstring::npos, m_pView->GetPageEngine()->GetPageText().find(L"a = b"));
    Navigate(Url("index.html"));
    ASSERT_TRUE(ClickText(L"Send"));
    ASSERT_TRUE(WaitIdle());
    // Submitting the page's form posts the input's default value.
    EXPECT_EQ(std::string("name=user1"), m_pView->m_strLastPost);
    EXPECT_NE(std::wstring::npos, m_pView->GetPageEngine()->GetPageText().find(L"name = user1"));
}

TEST_F(HtmlViewTest, StopCancelAndRefusedSchemesCompleteNothing)
{
    Navigate(Url("index.html"));
    HttpPeerScript script;
    // The peer accepts the connection but never replies, so the navigation stays in flight until
    // stopped.
    script.bStall = true;
    CScriptedHttpPeer peer(script);
    m_pView->m_events.clear();
    m_pView->Navigate2(peer.Url().c_str());
    // Stop is called only once the request has reached the peer, so the view is busy at that
    // point.
    ASSERT_TRUE(PumpUntil([&] { return peer.Connections() > 0; }));
    EXPECT_TRUE(m_pView->GetBusy());
    m_pView->Stop();
    EXPECT_FALSE(m_pView->GetBusy());
    // Gives any late events time to arrive; the log must still hold no complete or document event.
    PumpFor(100);
    // The connecting status names the peer's URL without its last character.
    EXPECT_EQ("before " + peer.Url() + "\nstatus Connecting to " + peer.Url().substr(0, peer.Url().size() - 1) +
                  "...\nstatus Stopped\n",
              Joined(m_pView->m_events));

    m_pView->m_bCancelNavigate = TRUE;
    // A cancelled navigation logs only its "before" line.
    EXPECT_EQ(1u, Navigate(Url("second.html")).size());
    m_pView->m_bCancelNavigate = FALSE;

    for (const char* psz : {"file:///C:/windows/win.ini", "javascript:alert(1)", "res://ieframe.dll/x", "https://127.0.0.1/"})
    {
        std::vector<CString> events = Navigate(psz);
        ASSERT_EQ(2u, events.size()) << psz;
        // Every refused scheme logs exactly "before" and a status starting "Cannot open "; Find
        // returns 0 only when that prefix begins the line.
        EXPECT_EQ(0, events[1].Find("status Cannot open ")) << psz;
    }
    EXPECT_EQ(CString(Url("index.html").c_str()), m_pView->GetLocationURL());
    // Only the first index.html request reaches the server, because the cancelled and refused
    // navigations send none.
    EXPECT_EQ(1u, m_server.GetRequests().size());
}

TEST_F(HtmlViewTest, TextsComeInTheAnsiCodePage)
{
    // Stops the test on any ANSI code page other than 936, since the byte strings below assume it.
    ASSERT_EQ(936u, GetACP());
    Navigate(Url("gbk.html"));
    EXPECT_EQ(CString("\xbb\xe1\xd2\xe9"), m_pView->GetLocationName());
    // An address typed in the ANSI code page goes out as UTF-8.
    Navigate(Url("echo?q=") + "\xd6\xd0");
    EXPECT_NE(std::wstring::npos, m_pView->GetPageEngine()->GetPageText().find(L"GET /echo"));
    EXPECT_EQ("/echo?q=%E4%B8%AD", m_server.GetRequests().back().strTarget);
}

TEST_F(HtmlViewTest, AFrameShowsThePageAndItsToolbarFollowsTheUpdateHandlers)
{
    Navigate(Url("index.html"));
    CToolBarCtrl& bar = m_pFrame->m_wndToolBar.GetToolBarCtrl();
    // Lets the toolbar's update handlers run before its buttons are checked; each change of
    // m_bOperator needs another run.
    m_dlg.RunUntilIdle();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TB_BACK));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TB_GO));
    m_pFrame->m_bOperator = FALSE;
    m_dlg.RunUntilIdle();
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TB_BACK));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TB_FORWARD));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TB_GO));
    m_pFrame->m_bOperator = TRUE;
    m_dlg.RunUntilIdle();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TB_BACK));

    // The go button's command reaches the frame, which refreshes the page.
    size_t nRequests = m_server.GetRequests().size();
    // The id goes in wParam with notification code 0 and no control handle; the frame routes it to
    // OnGo, which refreshes, so exactly one more request reaches the server.
    m_pFrame->SendMessage(WM_COMMAND, ID_TB_GO, 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(nRequests + 1, m_server.GetRequests().size());

    // The view lies under the toolbar and the page fills it; its heading is drawn in dark pixels.
    CRect rcBar, rcView;
    m_pFrame->m_wndToolBar.GetWindowRect(&rcBar);
    m_pView->GetWindowRect(&rcView);
    EXPECT_GE(rcView.top, rcBar.bottom);
    HWND hPage = m_pView->GetPageEngine()->GetWindow();
    CRect rcPage;
    ::GetWindowRect(hPage, &rcPage);
    // The view's client edge takes 2 pixels on each side, so the page's window is 4 narrower than
    // the view.
    EXPECT_EQ(rcView.Width() - 4, rcPage.Width()); // the view's client edge
    ::RedrawWindow(m_hFrame, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(100);
    RECT rcHead;
    ASSERT_TRUE(m_pView->GetPageEngine()->FindText(L"Quenlori web server", &rcHead));
    int nDark = 0;
    for (int y = rcHead.top; y < rcHead.bottom; ++y)
        for (int x = rcHead.left; x < rcHead.right; ++x)
        {
            COLORREF cr = ScreenPixel(hPage, x, y);
            // A pixel counts as dark when all three channels are below 80.
            nDark += GetRValue(cr) < 80 && GetGValue(cr) < 80 && GetBValue(cr) < 80;
        }
    // More than a tenth of the heading's rectangle must be dark; a 200 by 20 rectangle needs more
    // than 400 dark pixels.
    EXPECT_GT(nDark, (rcHead.right - rcHead.left) * (rcHead.bottom - rcHead.top) / 10);

    const char* pszShow = getenv("SUITE_SHOW_MS");
    if (pszShow != NULL)
        PumpFor(DWORD(atoi(pszShow)));
}
