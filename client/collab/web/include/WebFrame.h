// CWebFrame: the co-browsing frame: a navigation toolbar with an address edit above one web page.
#pragma once

#include <afxext.h>
#include <afxwin.h>
#include <stdint.h>

#include "SkinEdit.h"
#include "TrueColorToolBar.h"
#include "WebTabCtrl.h"

class CWebView;
class CWebViewManView;
class IConfCommand;
class IWebShareHost;

class CWebFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CWebFrame)
public:
    enum
    {
        IDR_WEB_TOOLBAR = 449,
        ID_WEB_BACK = 32881,
        ID_WEB_FORWARD = 32882,
        ID_WEB_STOP = 32883,
        ID_WEB_REFRESH = 32884,
        ID_WEB_ADDRESS = 32885,
        ID_WEB_GO = 32886,
        IDC_WEB_TABS = 12345,
        IDB_WEB_TOOLBAR_NORMAL = 800,
        IDB_WEB_TOOLBAR_HOT = 801,
        IDB_WEB_TOOLBAR_DISABLED = 802,
    };

    CWebFrame();
    virtual ~CWebFrame();

    // Before the window is created: the pages send through this, and ask the host for roles and the flag.
    void SetConfCommand(IConfCommand* pCommand);
    void SetShareHost(IWebShareHost* pHost) { m_pHost = pHost; }
    IWebShareHost* GetShareHost() const { return m_pHost; }

    // Opens the address edit's text in one new page (the open pages are reset for reuse).
    void OpenAddress();
    // The text into the address edit and the current address.
    void SetAddress(const CString& strAddress);
    CString GetAddress() const { return m_strAddress; }
    void RefreshPage();
    // Blanks the active page and empties the address edit (FALSE when there is no page). The conference's
    // shared address stays: followers and received stops leave it to the presenter.
    BOOL StopBrowsing();
    void EnableAddressBar(BOOL bEnable);
    void SetPageTitle(uint32_t nPageId, LPCTSTR lpszTitle);
    void ReloadSkin();
    uint32_t NewPageId();

    CWebViewManView* GetPageView() const { return m_pPageView; }
    // The active page when it is a window, else NULL.
    CWebView* GetActivePage() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CTrueColorToolBar m_wndToolBar;
    CSkinEdit m_wndAddress;
    CWebViewManView* m_pPageView;
    CWebTabCtrl m_wndTabs;
    uint32_t m_nPageCounter;
    IConfCommand* m_pConfCommand;
    CString m_strAddress;

protected:
    // The main dialog owns the object; the window's end does not delete it.
    void PostNcDestroy() override {}
    BOOL IsOperator() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGoBack();
    afx_msg void OnGoForward();
    afx_msg void OnRefresh();
    afx_msg void OnGo();
    afx_msg void OnStopBrowsing();
    afx_msg void OnUpdateOperatorCommand(CCmdUI* pCmdUI);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    IWebShareHost* m_pHost;
    CString m_strTip; // the text a tip shows, kept while the tip reads it
};
