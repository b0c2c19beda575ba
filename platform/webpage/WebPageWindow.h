// CWebPageWindow: the page engine's window: navigation with history and events (WebPageNavigation.cpp),
// painting, scrolling, link clicks and form fields (WebPageWindow.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FetchJob.h"
#include "PageLayout.h"
#include "WebPageEngine.h"

// The page window's message for a finished fetch (wParam serial, lParam PageResult*).
const UINT WM_PAGE_FETCHED = WM_APP + 0x51;

class CWebPageWindow : public IWebPageEngine
{
public:
    CWebPageWindow();
    ~CWebPageWindow() override;
    CWebPageWindow(const CWebPageWindow&) = delete;
    CWebPageWindow& operator=(const CWebPageWindow&) = delete;

    bool Create(HWND hParent, const RECT& rc, UINT nId, IWebPageEvents* pEvents) override;
    HWND GetWindow() const override { return m_hWnd; }
    void Navigate(const WebNavigation& nav) override;
    std::wstring GetLocationUrl() const override { return m_strLocation; }
    std::wstring GetTitle() const override { return m_strTitle; }
    bool IsBusy() const override { return m_pending.bActive; }
    bool GoBack() override;
    bool GoForward() override;
    void Refresh() override;
    void Stop() override;
    void SetSilent(bool bSilent) override { m_bSilent = bSilent; }
    bool GetSilent() const override { return m_bSilent; }
    bool GetActiveElementAttribute(const std::wstring& strName, std::wstring& strValue) const override;
    bool SetErrorHandler(IDispatch* pHandler) override;
    void SetLimits(const WebFetchLimits& limits) override { m_limits = limits; }
    WebFetchLimits GetLimits() const override { return m_limits; }
    std::wstring GetPageText() const override;
    bool FindText(const std::wstring& strText, RECT* pRect) const override;

private:
    enum Kind
    {
        NavNew,
        NavBack,
        NavForward,
        NavRefresh,
    };
    struct Pending
    {
        bool bActive = false;
        unsigned nSerial = 0;
        Kind kind = NavNew;
        int nHistoryTarget = -1;
        WebNavigation nav;
    };

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // WebPageNavigation.cpp
    bool StartNavigation(Kind kind, const WebNavigation& nav, int nHistoryTarget);
    void PostResult(std::unique_ptr<PageResult> result);
    void OnFetched(unsigned nSerial, PageResult* pResult);
    void ShowDocument(std::unique_ptr<WebDocument> doc);
    void ShowErrorPage(const std::wstring& strUrl, const std::wstring& strWhy);
    void CancelPending();
    void EndJobs(bool bAll);
    void ReleaseErrorHandler();
    // Each raises one event; false when the window's object went away inside the handler.
    bool RaiseStatus(const std::wstring& strText);
    template <class F> bool Raise(F fn);

    // WebPageWindow.cpp
    void OnPaint();
    void Relayout();
    void UpdateScrollBar();
    void ScrollTo(int nY);
    void OnVScroll(int nCode);
    void OnButtonUp(POINT pt);
    void OnMouseMove(POINT pt);
    bool OnSetCursor();
    void OnChar(wchar_t c);
    void OnKeyDown(UINT nKey);
    void ClickLink(int nLink);
    void SubmitForm(int nForm, int nSubmitField);
    int BoxAt(POINT ptClient) const;

    HWND m_hWnd = NULL;
    IWebPageEvents* m_pEvents = nullptr;
    std::shared_ptr<bool> m_alive;

    std::unique_ptr<WebDocument> m_doc;
    bool m_bErrorPage = false;
    mutable CPageFonts m_fonts;
    WebLayout m_layout;
    int m_nScrollY = 0;
    int m_nPressedBox = -1;
    int m_nHoverLink = -1;
    int m_nActiveLink = -1;  // the active element: the link or the field last clicked
    int m_nActiveField = -1;
    int m_nFocusField = -1;  // the text field that takes typed characters

    std::wstring m_strLocation;
    std::wstring m_strTitle;
    std::vector<WebNavigation> m_history; // each entry's address is where its page came from
    int m_nHistory = -1;
    Pending m_pending;
    unsigned m_nSerial = 0;
    std::vector<std::shared_ptr<CFetchJob>> m_jobs;

    bool m_bSilent = false;
    IDispatch* m_pErrorHandler = nullptr;
    WebFetchLimits m_limits;
};
