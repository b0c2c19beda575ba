// CWebView: one co-browsing page: announces the presenter's completed navigations to the conference and opens
// new-window links in place.
#pragma once

#include <afxhtml.h>
#include <stdint.h>

#include <vector>

class CWebFrame;
class IConfCommand;
class IWebShareHost;

// The last navigation that carried post data.
struct WebPostRecord
{
    DWORD dwFlags = 0;
    CString strUrl;
    CString strTarget;
    CString strHeaders;
    std::vector<uint8_t> postData;
};

class CWebView : public CHtmlView
{
    DECLARE_DYNCREATE(CWebView)
public:
    CWebView();
    virtual ~CWebView();

    // Stops loading, goes to "about:blank" and hides; the post record and the last address stay.
    void ResetPage();

    void OnNavigateComplete2(LPCTSTR strURL) override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCTSTR lpszHeaders, BOOL* pbCancel) override;
    void OnTitleChange(LPCTSTR lpszText) override;
    void OnNewWindow2(LPDISPATCH* ppDisp, BOOL* Cancel) override;

    WebPostRecord m_post;
    CString m_strLastUrl;
    uint32_t m_nPageId;
    CString m_strNewWindowUrl;
    IConfCommand* m_pConfCommand;

protected:
    // The co-browsing frame around the page, or NULL.
    CWebFrame* GetWebFrame();
    IWebShareHost* GetHost();
    // DM_COBROWSE with the text to everybody; FALSE when there is no command interface.
    BOOL SendAddress(const CString& strText);
    void AttachErrorSink();
    DECLARE_MESSAGE_MAP()
};
