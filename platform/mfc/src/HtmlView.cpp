// CHtmlView: the page engine's window over the view's client area, its events turned into the view's
// virtual handlers (texts in the ANSI code page).
#include "afxhtml.h"

#include "WinState.h"

namespace
{

// Factory for the engines of views created later, read only in OnCreate; NULL means
// CreateWebPageEngine.
CHtmlView::PageEngineFactory g_pfnFactory = NULL;

// Converts ANSI-code-page text to UTF-16; both NULL and a zero-length string give an empty result.
std::wstring Wide(LPCTSTR psz)
{
    std::wstring out;
    if (psz == NULL || *psz == 0)
        return out;
    // n counts the terminator: "abc" gives 4, so the string is sized to 3 characters.
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, NULL, 0);
    if (n <= 1)
        return out;
    out.resize(size_t(n - 1));
    MultiByteToWideChar(CP_ACP, 0, psz, -1, &out[0], n);
    return out;
}

CString Ansi(const std::wstring& s)
{
    return CString(s.c_str());
}

} // namespace

// Hands the engine's events to the view's virtual handlers.
class CHtmlView::CEventSink final : public IWebPageEvents
{
public:
    // The view owns the sink and deletes the engine before it, so the plain pointer is never used
    // after the view is gone.
    explicit CEventSink(CHtmlView* pView) : m_pView(pView) {}

    void OnBeforeNavigate(const WebNavigation& nav, bool& bCancel) override
    {
        // The handler takes a CByteArray, so the post data is copied into one; with no body the
        // array stays empty.
        CByteArray baPost;
        baPost.SetSize(INT_PTR(nav.postData.size()));
        if (!nav.postData.empty())
            memcpy(baPost.GetData(), nav.postData.data(), nav.postData.size());
        BOOL bCancelView = FALSE;
        m_pView->OnBeforeNavigate2(Ansi(nav.strUrl), nav.dwFlags, Ansi(nav.strTarget), baPost, Ansi(nav.strHeaders),
                                   &bCancelView);
        // The default handler leaves FALSE, which lets the navigation go on.
        bCancel = bCancelView != FALSE;
    }
    void OnNavigateComplete(const std::wstring& strUrl) override { m_pView->OnNavigateComplete2(Ansi(strUrl)); }
    void OnDocumentComplete(const std::wstring& strUrl) override { m_pView->OnDocumentComplete(Ansi(strUrl)); }
    void OnTitleChange(const std::wstring& strTitle) override { m_pView->OnTitleChange(Ansi(strTitle)); }
    void OnNewWindow(const std::wstring&, bool& bCancel) override
    {
        LPDISPATCH pDisp = NULL;
        BOOL bCancelView = FALSE;
        m_pView->OnNewWindow2(&pDisp, &bCancelView);
        if (pDisp != NULL)
            pDisp->Release(); // no second window to put it in
        bCancel = bCancelView != FALSE;
    }
    void OnStatusTextChange(const std::wstring& strText) override { m_pView->OnStatusTextChange(Ansi(strText)); }

private:
    CHtmlView* m_pView;
};

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pSink(new CEventSink(this)), m_pEngine(NULL) {}

// The engine goes first: Create gave it m_pSink, and the engine is deleted before the sink is.
CHtmlView::~CHtmlView()
{
    delete m_pEngine;
    delete m_pSink;
}

// Returns the factory set before, so a caller can restore it; views that already have an engine
// keep it.
CHtmlView::PageEngineFactory CHtmlView::SetPageEngineFactory(PageEngineFactory pfnFactory)
{
    PageEngineFactory pfnOld = g_pfnFactory;
    g_pfnFactory = pfnFactory;
    return pfnOld;
}

int CHtmlView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pEngine = g_pfnFactory != NULL ? g_pfnFactory() : CreateWebPageEngine();
    CRect rc;
    GetClientRect(&rc);
    // Returning -1 from WM_CREATE makes creation of the view's window fail. m_pEngine stays NULL,
    // so every other method does nothing.
    if (m_pEngine == NULL || !m_pEngine->Create(m_hWnd, rc, AFX_IDW_PANE_FIRST, m_pSink))
    {
        delete m_pEngine;
        m_pEngine = NULL;
        return -1;
    }
    return 0;
}

void CHtmlView::OnDestroy()
{
    // The engine's window and its workers end before the view's window.
    delete m_pEngine;
    m_pEngine = NULL;
    // From here every method finds m_pEngine NULL and does nothing, and the destructor deletes
    // NULL.
    CView::OnDestroy();
}

void CHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The engine's window fills the client area from (0, 0) whenever the view's size changes.
    if (m_pEngine != NULL && m_pEngine->GetWindow() != NULL)
        ::MoveWindow(m_pEngine->GetWindow(), 0, 0, cx, cy, TRUE);
}

BOOL CHtmlView::OnEraseBkgnd(CDC*)
{
    return TRUE; // the page covers the whole client area
}

void CHtmlView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // Focus is handed on to the page's window so that keystrokes reach the page.
    if (m_pEngine != NULL && m_pEngine->GetWindow() != NULL)
        ::SetFocus(m_pEngine->GetWindow());
}

// Draws nothing: the engine's window covers the client area and paints the page.
void CHtmlView::OnDraw(CDC*)
{
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                          LPVOID lpvPostData, DWORD dwPostDataLen)
{
    if (m_pEngine == NULL)
        return;
    WebNavigation nav;
    // A NULL string becomes an empty wide string; post data is copied only when both the pointer
    // and the length are given.
    nav.strUrl = Wide(lpszURL);
    nav.dwFlags = dwFlags;
    nav.strTarget = Wide(lpszTargetFrameName);
    nav.strHeaders = Wide(lpszHeaders);
    if (lpvPostData != NULL && dwPostDataLen > 0)
        nav.postData.assign((const unsigned char*)lpvPostData, (const unsigned char*)lpvPostData + dwPostDataLen);
    m_pEngine->Navigate(nav);
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData, LPCTSTR lpszTargetFrameName,
                          LPCTSTR lpszHeader)
{
    // An empty array passes length 0, so no post data is sent.
    Navigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeader, baPostedData.GetData(),
              DWORD(baPostedData.GetSize()));
}

CString CHtmlView::GetLocationURL() const
{
    // Without an engine, an empty string.
    return m_pEngine != NULL ? Ansi(m_pEngine->GetLocationUrl()) : CString();
}

CString CHtmlView::GetLocationName() const
{
    return m_pEngine != NULL ? Ansi(m_pEngine->GetTitle()) : CString();
}

BOOL CHtmlView::GetBusy() const
{
    return m_pEngine != NULL && m_pEngine->IsBusy();
}

void CHtmlView::GoBack()
{
    if (m_pEngine != NULL)
        m_pEngine->GoBack();
}

void CHtmlView::GoForward()
{
    if (m_pEngine != NULL)
        m_pEngine->GoForward();
}

void CHtmlView::Refresh()
{
    if (m_pEngine != NULL)
        m_pEngine->Refresh();
}

void CHtmlView::Stop()
{
    if (m_pEngine != NULL)
        m_pEngine->Stop();
}

void CHtmlView::SetSilent(BOOL bSilent)
{
    if (m_pEngine != NULL)
        m_pEngine->SetSilent(bSilent != FALSE);
}

BOOL CHtmlView::GetSilent() const
{
    return m_pEngine != NULL && m_pEngine->GetSilent();
}

BOOL CHtmlView::GetActiveElementAttribute(LPCTSTR lpszName, CString& strValue) const
{
    std::wstring value;
    // On FALSE, strValue keeps what it held.
    if (m_pEngine == NULL || lpszName == NULL || !m_pEngine->GetActiveElementAttribute(Wide(lpszName), value))
        return FALSE;
    strValue = Ansi(value);
    return TRUE;
}

BOOL CHtmlView::SetErrorHandler(LPDISPATCH pHandler)
{
    return m_pEngine != NULL && m_pEngine->SetErrorHandler(pHandler);
}

// The default handlers do nothing; the cancel flags stay FALSE, so navigations and new windows go
// ahead.
void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL*) {}
void CHtmlView::OnNavigateComplete2(LPCTSTR) {}
void CHtmlView::OnDocumentComplete(LPCTSTR) {}
void CHtmlView::OnTitleChange(LPCTSTR) {}
void CHtmlView::OnNewWindow2(LPDISPATCH*, BOOL*) {}
void CHtmlView::OnStatusTextChange(LPCTSTR) {}
