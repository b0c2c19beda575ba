// The co-browsing test frame, its recording command and host, and the test pages.
#include "CoBrowseFixture.h"

#include <string.h>

#include "DataMessage.h"
#include "MessagePump.h"
#include "SharedTopWindow.h"

// Codes other than DM_COBROWSE are dropped. strnlen stops at the first zero within wLen, so the
// buffer's padding is cut off while the length field still shows the full wLen.
int CRecordingCommand::SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen)
{
    if (wCode != DM_COBROWSE)
        return 0;
    const char* p = (const char*)pData;
    m_sent.push_back(std::to_string(wTarget) + " " + std::to_string(wCode) + " " + std::to_string(wLen) + " " +
                     std::string(p, strnlen(p, wLen)));
    return 0;
}

// With no event sink attached nothing is raised. If the before-navigation handler cancels, the
// completion is skipped and the reported address is not set.
void CReportingEngine::Report(const WebNavigation& nav)
{
    if (m_pEvents == nullptr)
        return;
    bool bCancel = false;
    m_pEvents->OnBeforeNavigate(nav, bCancel);
    if (bCancel)
        return;
    // This is set before the completion is raised, so a page that reads its location while
    // handling the completion sees the reported address.
    m_strReported = nav.strUrl;
    m_pEvents->OnNavigateComplete(nav.strUrl);
}

std::string CoBrowseTest::Sent(const std::string& strText)
{
    // Mirrors CRecordingCommand's format for a broadcast to target 0 with the DM_COBROWSE code and
    // the full buffer length.
    return "0 291 1024 " + strText;
}

namespace
{
std::string PageHtml(const char* pszTitle, const char* pszColour, const std::string& strBody)
{
    return std::string("<html><head><title>") + pszTitle + "</title></head><body bgcolor=\"" + pszColour + "\">" +
           strBody + "</body></html>";
}
} // namespace

void CoBrowseTest::SetUp()
{
    ASSERT_TRUE(m_server.StartOnFreePort());
    // Page A's last three links open new windows: one with a web address, one with a script
    // address and one with a file address, to exercise the scheme filter on in-place opening.
    ASSERT_TRUE(m_server.AddFile("a.html", PageHtml("Page A", "#c03030",
                                                "<p>Page A</p><p><a href=\"b.html\">Plain link to B</a></p>"
                                                "<p><a href=\"c.html\" target=\"_blank\">New window to C</a></p>"
                                                "<p><a href=\"javascript:alert(1)\" target=\"_blank\">Script window</a></p>"
                                                "<p><a href=\"file:///c:/windows/win.ini\" target=\"_blank\">File window</a></p>")));
    ASSERT_TRUE(m_server.AddFile("b.html", PageHtml("Page B", "#30a030", "<p>Page B</p>")));
    ASSERT_TRUE(m_server.AddFile("c.html", PageHtml("Page C", "#3030c0", "<p>Page C</p>")));
}

void CoBrowseTest::TearDown()
{
    // The frame's PostNcDestroy does not delete it, so the window is destroyed first and then the
    // object is deleted here.
    if (m_pFrame != nullptr)
    {
        if (m_pFrame->GetSafeHwnd() != NULL)
            m_pFrame->DestroyWindow();
        delete m_pFrame;
    }
    m_server.Stop();
}

bool CoBrowseTest::CreateFrame()
{
    m_pFrame = new CWebFrame();
    m_pFrame->SetConfCommand(&m_command);
    m_pFrame->SetShareHost(&m_host);
    if (!m_pFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 420),
                          CWnd::FromHandle(SharedTopWindow())))
        return false;
    m_pFrame->MoveWindow(0, 0, 640, 420);
    return true;
}

bool CoBrowseTest::OpenAndWait(const std::string& strUrl)
{
    m_pFrame->m_wndAddress.SetWindowText(strUrl.c_str());
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(CWebFrame::ID_WEB_GO, BN_CLICKED), 0);
    return WaitShown(strUrl);
}

bool CoBrowseTest::WaitShown(const std::string& strUrl)
{
    return PumpUntil([&] {
        CWebView* pPage = Page();
        // The page must be idle as well as at the address; otherwise a location that matches while
        // the page is still loading could end the wait early.
        return pPage != nullptr && !pPage->GetBusy() && pPage->GetLocationURL() == strUrl.c_str();
    });
}

void CoBrowseTest::Settle()
{
    // A fixed wait for posted work that has no address to wait on.
    PumpFor(300);
}

bool CoBrowseTest::ClickText(const std::wstring& strText)
{
    CWebView* pPage = Page();
    if (pPage == nullptr || pPage->GetPageEngine() == nullptr)
        return false;
    RECT rc;
    if (!pPage->GetPageEngine()->FindText(strText, &rc))
        return false;
    const HWND hWnd = pPage->GetPageEngine()->GetWindow();
    // The centre of the found text's rectangle, packed as client coordinates; a down and an up
    // click follow it in the engine's window.
    const LPARAM lParam = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    ::SendMessageW(hWnd, WM_LBUTTONUP, 0, lParam);
    return true;
}

CString CoBrowseTest::AddressText()
{
    CString str;
    m_pFrame->m_wndAddress.GetWindowText(str);
    return str;
}
