// The page window on the shared test window, a recorder of its events, and the stand-in web server with a
// few pages.
#pragma once

#include <winsock2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWebServer.h"
#include "WebPageEngine.h"

std::wstring Wide(const std::string& s);
std::string Narrow(const std::wstring& s);

// Records each event as one line ("before URL", "complete URL", "title TEXT", "document URL",
// "newwindow URL", "status TEXT") and answers the cancellable ones as told.
class CEventLog : public IWebPageEvents
{
public:
    void OnBeforeNavigate(const WebNavigation& nav, bool& bCancel) override;
    void OnNavigateComplete(const std::wstring& strUrl) override { Add(L"complete " + strUrl); }
    void OnDocumentComplete(const std::wstring& strUrl) override { Add(L"document " + strUrl); }
    void OnTitleChange(const std::wstring& strTitle) override { Add(L"title " + strTitle); }
    void OnNewWindow(const std::wstring& strUrl, bool& bCancel) override;
    void OnStatusTextChange(const std::wstring& strText) override { Add(L"status " + strText); }

    void Add(const std::wstring& s) { m_events.push_back(s); }
    std::vector<std::wstring> m_events;
    std::vector<WebNavigation> m_navigations; // as OnBeforeNavigate saw them
    bool m_bCancelNavigate = false;
    bool m_bCancelNewWindow = false;
};

class WebPageTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Navigates and pumps messages until the navigation has ended; the events from this call on.
    std::vector<std::wstring> NavigateAndWait(const std::string& strUrl, DWORD dwFlags = 0,
                                              const std::string& strPost = std::string());
    // Pumps until no navigation is under way.
    bool WaitIdle(DWORD dwMs = 15000);
    // Clicks the middle of a text on the page (false when it is not there).
    bool ClickText(const std::wstring& strText);
    std::string Url(const std::string& strPath) const { return m_server.Url(strPath); }
    std::wstring WUrl(const std::string& strPath) const { return Wide(m_server.Url(strPath)); }
    std::wstring Origin() const;

    CTestWebServer m_server;
    CEventLog m_log;
    std::unique_ptr<IWebPageEngine> m_page;
};
