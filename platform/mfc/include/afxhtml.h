// CHtmlView: a view that shows a web page. The page comes from a page engine (IWebPageEngine, by default our
// own of platform/webpage: http and about:blank only, no scripts); its events reach the virtual handlers
// below on the view's thread.
#pragma once

#include "afxcoll.h"
#include "afxwin.h"

#include "WebPageEngine.h"

// Navigation flags of Navigate2, as the browser control's.
#ifndef navOpenInNewWindow
enum
{
    navOpenInNewWindow = 0x1,
    navNoHistory = 0x2,
    navNoReadFromCache = 0x4,
    navNoWriteToCache = 0x8,
};
#endif

class CHtmlView : public CView
{
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView();
    virtual ~CHtmlView();

    // lpszURL: an http address or about:blank (other schemes get an error page); post data makes a POST.
    void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = NULL, LPCTSTR lpszHeaders = NULL,
                   LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);
    void Navigate2(LPCTSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData, LPCTSTR lpszTargetFrameName = NULL,
                   LPCTSTR lpszHeader = NULL);
    void Navigate(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = NULL, LPCTSTR lpszHeaders = NULL,
                  LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0)
    {
        Navigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
    }
    CString GetLocationURL() const;
    CString GetLocationName() const; // the page's title
    BOOL GetBusy() const;
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    void SetSilent(BOOL bSilent);
    BOOL GetSilent() const;

    // Additions for what the browser control's HTML document gives elsewhere:
    // an attribute of the document's active element (the link or form field last clicked; "href" as a full
    // address); FALSE when there is none.
    BOOL GetActiveElementAttribute(LPCTSTR lpszName, CString& strValue) const;
    // The handler of the document's script errors (held with a reference until the next page); FALSE before
    // the first page. No script runs, so it is never called.
    BOOL SetErrorHandler(LPDISPATCH pHandler);
    // The page engine (NULL before the window exists), for its limits and for tests.
    IWebPageEngine* GetPageEngine() const { return m_pEngine; }
    // The engine views made from now on use; NULL for our own. Returns the one before.
    typedef IWebPageEngine* (*PageEngineFactory)();
    static PageEngineFactory SetPageEngineFactory(PageEngineFactory pfnFactory);

    // Events, on the view's thread, in the order IWebPageEvents tells. The defaults do nothing.
    virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                   CByteArray& baPostedData, LPCTSTR lpszHeaders, BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCTSTR strURL);
    virtual void OnDocumentComplete(LPCTSTR lpszURL);
    virtual void OnTitleChange(LPCTSTR lpszText);
    // A link with target "_blank": *ppDisp stays NULL (no second window); not cancelled, the page opens here.
    virtual void OnNewWindow2(LPDISPATCH* ppDisp, BOOL* Cancel);
    virtual void OnStatusTextChange(LPCTSTR lpszText);

    virtual void OnDraw(CDC* pDC);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    class CEventSink;
    CEventSink* m_pSink;
    IWebPageEngine* m_pEngine;
};
