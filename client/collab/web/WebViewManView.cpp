// CWebViewManView: page creation and reuse, activation and sizing of the co-browsing pages.
#include "WebViewManView.h"

#include "WebView.h"

IMPLEMENT_DYNCREATE(CWebViewManView, CView)

BEGIN_MESSAGE_MAP(CWebViewManView, CView)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
BOOL IsPageWindow(CWebView* pPage)
{
    return pPage != NULL && ::IsWindow(pPage->GetSafeHwnd());
}
} // namespace

CWebViewManView::CWebViewManView() : m_pActivePage(NULL)
{
}

CWebViewManView::~CWebViewManView()
{
}

void CWebViewManView::OnDraw(CDC*)
{
}

CWebView* CWebViewManView::CreatePage(uint32_t nPageId)
{
    CWebView* pPage = NULL;
    if (!m_spares.empty())
    {
        pPage = m_spares.front();
        m_spares.erase(m_spares.begin());
    }
    else
    {
        CRect rc;
        GetClientRect(&rc);
        // The page window goes with the container's window. A page whose window cannot be made has already
        // deleted itself (a view ends with its window, and a failed creation ends it too): it is not deleted
        // here again.
        pPage = new CWebView;
        if (!pPage->Create(NULL, NULL, WS_CHILD, rc, this, 0, NULL))
            return NULL;
        pPage->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    }
    pPage->m_nPageId = nPageId;
    pPage->ShowWindow(SW_HIDE);
    pPage->OnInitialUpdate();
    m_pages.push_back(pPage);
    return pPage;
}

void CWebViewManView::RemoveAllPages()
{
    m_pActivePage = NULL;
    std::vector<CWebView*> pages;
    pages.swap(m_pages);
    for (CWebView* pPage : pages)
    {
        if (IsPageWindow(pPage))
            pPage->ResetPage();
        m_spares.push_back(pPage);
    }
}

CWebView* CWebViewManView::FindPage(uint32_t nPageId)
{
    for (CWebView* pPage : m_pages)
        if (pPage->m_nPageId == nPageId)
            return pPage;
    return NULL;
}

BOOL CWebViewManView::ActivatePage(uint32_t nPageId)
{
    CWebView* pPage = FindPage(nPageId);
    if (pPage != NULL && pPage == m_pActivePage)
        return FALSE;
    if (IsPageWindow(m_pActivePage))
        m_pActivePage->ShowWindow(SW_HIDE);
    m_pActivePage = NULL;
    if (IsPageWindow(pPage))
    {
        m_pActivePage = pPage;
        CRect rc;
        GetClientRect(&rc);
        pPage->MoveWindow(&rc);
        pPage->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CWebViewManView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (IsPageWindow(m_pActivePage))
    {
        CRect rc;
        GetClientRect(&rc);
        m_pActivePage->MoveWindow(&rc);
    }
}
