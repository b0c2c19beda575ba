// A co-browsing frame on the shared test window, with a recording conference command, a host whose roles a
// test sets, and the stand-in web server with pages of their own titles and links.
#pragma once

#include <winsock2.h>

#include <gtest/gtest.h>

#include <memory>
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

// Our page engine with one addition: it reports a completed page at an address it never opens itself (https,
// another scheme), as a browser that opens them would; the page's address is then that one until the next
// navigation.
class CReportingEngine : public IWebPageEngine
{
public:
    CReportingEngine() : m_pEngine(CreateWebPageEngine()) {}
    // Raises the navigation's start, then its completion at its address.
    void Report(const WebNavigation& nav);

    bool Create(HWND hParent, const RECT& rc, UINT nId, IWebPageEvents* pEvents) override
    {
        m_pEvents = pEvents;
        return m_pEngine->Create(hParent, rc, nId, pEvents);
    }
    HWND GetWindow() const override { return m_pEngine->GetWindow(); }
    void Navigate(const WebNavigation& nav) override
    {
        m_strReported.clear();
        m_pEngine->Navigate(nav);
    }
    std::wstring GetLocationUrl() const override
    {
        return m_strReported.empty() ? m_pEngine->GetLocationUrl() : m_strReported;
    }
    std::wstring GetTitle() const override { return m_pEngine->GetTitle(); }
    bool IsBusy() const override { return m_pEngine->IsBusy(); }
    bool GoBack() override
    {
        m_strReported.clear();
        return m_pEngine->GoBack();
    }
    bool GoForward() override
    {
        m_strReported.clear();
        return m_pEngine->GoForward();
    }
    void Refresh() override { m_pEngine->Refresh(); }
    void Stop() override { m_pEngine->Stop(); }
    void SetSilent(bool bSilent) override { m_pEngine->SetSilent(bSilent); }
    bool GetSilent() const override { return m_pEngine->GetSilent(); }
    bool GetActiveElementAttribute(const std::wstring& strName, std::wstring& strValue) const override
    {
        return m_pEngine->GetActiveElementAttribute(strName, strValue);
    }
    bool SetErrorHandler(IDispatch* pHandler) override { return m_pEngine->SetErrorHandler(pHandler); }
    void SetLimits(const WebFetchLimits& limits) override { m_pEngine->SetLimits(limits); }
    WebFetchLimits GetLimits() const override { return m_pEngine->GetLimits(); }
    std::wstring GetPageText() const override { return m_pEngine->GetPageText(); }
    bool FindText(const std::wstring& strText, RECT* pRect) const override
    {
        return m_pEngine->FindText(strText, pRect);
    }

private:
    std::unique_ptr<IWebPageEngine> m_pEngine;
    IWebPageEvents* m_pEvents = nullptr;
    std::wstring m_strReported;
};

// The pages made while it lives get their engines from the factory.
class CScopedPageEngines
{
public:
    explicit CScopedPageEngines(CHtmlView::PageEngineFactory pfnFactory)
        : m_pfnBefore(CHtmlView::SetPageEngineFactory(pfnFactory))
    {
    }
    ~CScopedPageEngines() { CHtmlView::SetPageEngineFactory(m_pfnBefore); }

private:
    CHtmlView::PageEngineFactory m_pfnBefore;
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
