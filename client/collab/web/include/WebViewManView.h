// CWebViewManView: the container of the co-browsing pages: creates, shows and recycles them.
#pragma once

#include <afxwin.h>
#include <stdint.h>

#include <vector>

class CWebView;

class CWebViewManView : public CView
{
    DECLARE_DYNCREATE(CWebViewManView)
public:
    CWebViewManView();
    virtual ~CWebViewManView();

    // A page from the spare list, or a new one; NULL when no page window can be made.
    CWebView* CreatePage(uint32_t nPageId);
    // Resets every open page into the spare list; no page is active afterwards.
    void RemoveAllPages();
    CWebView* FindPage(uint32_t nPageId);
    CWebView* GetActivePage() const { return m_pActivePage; }
    // Shows the page in the whole container; FALSE when it is the active page already.
    BOOL ActivatePage(uint32_t nPageId);
    size_t GetPageCount() const { return m_pages.size(); }
    size_t GetSpareCount() const { return m_spares.size(); }

    void OnDraw(CDC* pDC) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CWebView*> m_pages;  // open, in creation order
    std::vector<CWebView*> m_spares; // reset, kept for reuse
    CWebView* m_pActivePage;
};
