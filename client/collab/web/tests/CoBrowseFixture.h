// A co-browsing frame on the shared test window, with a recording conference command, a host whose roles a
// test sets, and the stand-in web server with pages of their own titles and links.
#pragma once

#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NullConfCommand.h"
#include "TestWebServer.h"
#include "WebFrame.h"
#include "WebShareHost.h"
#include "WebView.h"
#include "WebViewManView.h"

// Keeps every DM_COBROWSE as "target code length text".
class CRecordingCommand : public CNullConfCommand
{
public:
    int SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen) override;
    std::vector<std::string> m_sent;
};

class CFakeShareHost : public IWebShareHost
{
public:
    BOOL IsPresenter() override { return m_bPresenter; }
    BOOL IsOperator() override { return m_bOperator; }
    BOOL IsWebShareOn() override { return m_bOn; }
    void SetWebShareUrl(const CString& strAddress) override { m_shared.push_back((LPCSTR)strAddress); }
    void ClearWebShareUrl() override { m_nClears++; }
    CString GetLoginWebShareUrl() override { return m_strLogin; }

    BOOL m_bPresenter = FALSE;
    BOOL m_bOperator = TRUE; // the toolbar's commands run for operators only
    BOOL m_bOn = FALSE;
    CString m_strLogin;
    std::vector<std::string> m_shared; // what went into the conference's address parameter
    int m_nClears = 0;
};

class CoBrowseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the frame (the login address as the host has it).
    bool CreateFrame();
    // The address edit's text, Go or Enter as a user would, then waits for the page to show the address.
    bool OpenAndWait(const std::string& strUrl);
    // Waits until the active page shows the address and nothing loads.
    bool WaitShown(const std::string& strUrl);
    // Lets posted completions (a page blanked or reset) arrive.
    void Settle();
    bool ClickText(const std::wstring& strText);
    CString AddressText();
    CWebView* Page() { return m_pFrame->GetActivePage(); }
    std::string Url(const std::string& strPath) const { return m_server.Url(strPath); }
    // "0 291 1024 text", as CRecordingCommand keeps it.
    static std::string Sent(const std::string& strText);

    CTestWebServer m_server;
    CRecordingCommand m_command;
    CFakeShareHost m_host;
    CWebFrame* m_pFrame = nullptr;
};
