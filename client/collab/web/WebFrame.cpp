// CWebFrame: the co-browsing frame's window content, opening and stopping pages, and its toolbar commands.
#include "WebFrame.h"

#include <commctrl.h>

#include "LangText.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "UIFont.h"
#include "WebShareHost.h"
#include "WebView.h"
#include "WebViewManView.h"

IMPLEMENT_DYNCREATE(CWebFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CWebFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(CWebFrame::ID_WEB_BACK, OnGoBack)
ON_COMMAND(CWebFrame::ID_WEB_FORWARD, OnGoForward)
ON_COMMAND(CWebFrame::ID_WEB_STOP, OnStopBrowsing)
ON_COMMAND(CWebFrame::ID_WEB_REFRESH, OnRefresh)
ON_COMMAND(CWebFrame::ID_WEB_GO, OnGo)
ON_UPDATE_COMMAND_UI(CWebFrame::ID_WEB_BACK, OnUpdateOperatorCommand)
ON_UPDATE_COMMAND_UI(CWebFrame::ID_WEB_FORWARD, OnUpdateOperatorCommand)
ON_UPDATE_COMMAND_UI(CWebFrame::ID_WEB_STOP, OnUpdateOperatorCommand)
ON_UPDATE_COMMAND_UI(CWebFrame::ID_WEB_REFRESH, OnUpdateOperatorCommand)
ON_UPDATE_COMMAND_UI(CWebFrame::ID_WEB_GO, OnUpdateOperatorCommand)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace
{
const int kToolBarHeight = 24;
const int kImageWidth = 16;
// The toolbar position that holds the address edit; OnSize resizes the separator at this index.
const int kAddressIndex = 4;
const int kAddressWidth = 100;
// Pixels left free to the right of the address edit for the Go button.
const int kGoRoom = 25;

// The tip of each toolbar button, from the language file.
const struct
{
    UINT nID;
    const char* pszKey;
} kTips[] = {
    {CWebFrame::ID_WEB_BACK, "IDS_WEB_BACK"},       {CWebFrame::ID_WEB_FORWARD, "IDS_WEB_FORWARD"},
    {CWebFrame::ID_WEB_STOP, "IDS_WEB_STOP"},       {CWebFrame::ID_WEB_REFRESH, "IDS_WEB_REFRESH"},
    {CWebFrame::ID_WEB_GO, "IDS_WEB_GO"},
};
} // namespace

// While m_pHost stays NULL, IsOperator is false and every toolbar command is disabled.
CWebFrame::CWebFrame()
    : m_pPageView(NULL), m_nPageCounter(0), m_pConfCommand(NULL), m_pHost(NULL)
{
}

CWebFrame::~CWebFrame()
{
}

void CWebFrame::SetConfCommand(IConfCommand* pCommand)
{
    m_pConfCommand = pCommand;
}

BOOL CWebFrame::IsOperator() const
{
    return m_pHost != NULL && m_pHost->IsOperator();
}

uint32_t CWebFrame::NewPageId()
{
    // Page id from the tick count shifted 16 bits, the thread id shifted 8 bits and a counter,
    // wrapping in 32 bits: tick 0x1234, thread 0x10 and counter 2 give 0x12340000 + 0x1000 + 2 =
    // 0x12341002. The counter keeps ids made within one tick on one thread apart.
    const uint32_t nId = (uint32_t)(::GetTickCount() << 16) + (uint32_t)(::GetCurrentThreadId() << 8) + m_nPageCounter;
    m_nPageCounter++;
    return nId;
}

int CWebFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    // The navigation toolbar with the skin's images. The rectangle CreateEx takes is the bar's borders: 0 on
    // every side; the height then sets the top and bottom ones so that the buttons sit in the middle.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, CRect(0, 0, 0, 0)) ||
        !m_wndToolBar.LoadToolBar(IDR_WEB_TOOLBAR))
        return -1;
    m_wndToolBar.SetHeight(kToolBarHeight);
    m_wndToolBar.ModifyStyle(0, TBSTYLE_FLAT);
    m_wndToolBar.LoadImageLists(kImageWidth, IDB_WEB_TOOLBAR_NORMAL, IDB_WEB_TOOLBAR_HOT, IDB_WEB_TOOLBAR_DISABLED);

    // The address edit lies over a separator in the place of its button.
    const int nIndex = m_wndToolBar.CommandToIndex(ID_WEB_ADDRESS);
    // If the loaded toolbar has no ID_WEB_ADDRESS button, no edit is created; later code checks
    // the edit's handle before using it.
    if (nIndex >= 0)
    {
        // The button becomes a 100-pixel separator, and the edit is created over exactly that
        // separator's rectangle as a child of the toolbar.
        m_wndToolBar.SetButtonInfo(nIndex, ID_WEB_ADDRESS, TBBS_SEPARATOR, kAddressWidth);
        CRect rc;
        m_wndToolBar.GetItemRect(nIndex, &rc);
        if (!m_wndAddress.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, rc, &m_wndToolBar,
                                 ID_WEB_ADDRESS))
            return -1;
        m_wndAddress.SetBorderColor(g_crLineCol);
        if (g_fontUI.GetSafeHandle() != NULL)
            m_wndAddress.SetFont(&g_fontUI);
    }

    // The tab strip is kept, hidden at zero size, for the list of open pages.
    if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_WEB_TABS))
        return -1;
    m_wndTabs.ShowWindow(SW_HIDE);

    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CWebViewManView);
    context.m_pCurrentFrame = this;
    // The view is made as AFX_IDW_PANE_FIRST so that RecalcLayout and RepositionBars give it the
    // area the toolbar leaves.
    m_pPageView = (CWebViewManView*)CreateView(&context, AFX_IDW_PANE_FIRST);
    if (m_pPageView == NULL)
        TraceLog("CoBrowse: the page view could not be created; the frame opens no pages\n");
    else
        m_pPageView->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    RecalcLayout();

    // A participant who joins while co-browsing runs opens the shared address at once.
    const CString strLogin = m_pHost != NULL ? m_pHost->GetLoginWebShareUrl() : CString();
    // An empty address or the value "stop" opens nothing.
    if (!strLogin.IsEmpty() && strLogin != "stop")
    {
        // OpenAddress reads the address back from the edit, so the text has to be set before the
        // call.
        m_wndAddress.SetWindowText(strLogin);
        OpenAddress();
    }
    return 0;
}

void CWebFrame::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    if (m_wndTabs.GetSafeHwnd() != NULL)
    {
        CRect rcLeft;
        // reposQuery only computes the area left after the bars, without moving them; the page
        // view is then placed there while the tab strip stays at zero size.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rcLeft);
        m_wndTabs.MoveWindow(0, 0, 0, 0);
        if (m_pPageView != NULL && m_pPageView->GetSafeHwnd() != NULL)
            m_pPageView->MoveWindow(&rcLeft);
    }
    if (m_wndAddress.GetSafeHwnd() != NULL)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcItem;
        m_wndToolBar.GetItemRect(kAddressIndex, &rcItem);
        // Address width is the client width minus the separator's left edge and kGoRoom, never
        // below 0: a 600-pixel client with the separator at 92 gives 600 - 92 - 25 = 483.
        int nWidth = rcClient.Width() - rcItem.left - kGoRoom;
        if (nWidth < 0)
            nWidth = 0;
        m_wndToolBar.SetButtonInfo(kAddressIndex, 0, TBBS_SEPARATOR, nWidth);
        m_wndToolBar.GetItemRect(kAddressIndex, &rcItem);
        // The edit sits inside the resized separator, 2 pixels in from the left, top and bottom
        // and 4 from the right.
        rcItem.DeflateRect(2, 2, 4, 2);
        m_wndAddress.MoveWindow(&rcItem);
    }
}

CWebView* CWebFrame::GetActivePage() const
{
    if (m_pPageView == NULL)
        return NULL;
    CWebView* pPage = m_pPageView->GetActivePage();
    // A page is returned only while its window still exists, so callers never drive a destroyed
    // view.
    return pPage != NULL && ::IsWindow(pPage->GetSafeHwnd()) ? pPage : NULL;
}

// Every open page and tab is discarded, then one page is made with a new id and taken to the
// address in the edit. Its tab starts with an empty label that SetPageTitle fills in later by the
// same id. If page creation fails, nothing is left open.
void CWebFrame::OpenAddress()
{
    if (m_pPageView == NULL)
        return;
    m_wndTabs.RemoveAllTabs();
    m_pPageView->RemoveAllPages();
    const uint32_t nId = NewPageId();
    CWebView* pPage = m_pPageView->CreatePage(nId);
    if (pPage == NULL || !::IsWindow(pPage->GetSafeHwnd()))
        return;
    pPage->m_pConfCommand = m_pConfCommand;
    CString strText;
    if (m_wndAddress.GetSafeHwnd() != NULL)
        m_wndAddress.GetWindowText(strText);
    m_wndTabs.AddTab("", nId);
    m_wndTabs.SelectTabByKey(nId);
    m_pPageView->ActivatePage(nId);
    pPage->Navigate2(strText);
}

void CWebFrame::SetAddress(const CString& strAddress)
{
    if (m_wndAddress.GetSafeHwnd() != NULL)
        m_wndAddress.SetWindowText(strAddress);
    // The address is stored even when the edit does not exist.
    m_strAddress = strAddress;
}

void CWebFrame::RefreshPage()
{
    CWebView* pPage = GetActivePage();
    if (pPage != NULL)
        pPage->Refresh();
}

// Returns FALSE when there is no live page; otherwise it clears the address, stops loading and
// shows a blank page. OnStopBrowsing uses the TRUE result to decide whether to clear the shared
// address.
BOOL CWebFrame::StopBrowsing()
{
    CWebView* pPage = GetActivePage();
    if (pPage == NULL)
        return FALSE;
    if (m_wndAddress.GetSafeHwnd() != NULL)
        m_wndAddress.SetWindowText("");
    pPage->Stop();
    pPage->Navigate2("about:blank");
    return TRUE;
}

void CWebFrame::EnableAddressBar(BOOL bEnable)
{
    if (m_wndAddress.GetSafeHwnd() != NULL)
        m_wndAddress.EnableWindow(bEnable);
}

void CWebFrame::SetPageTitle(uint32_t nPageId, LPCTSTR lpszTitle)
{
    m_wndTabs.SetTabText(nPageId, lpszTitle);
}

void CWebFrame::ReloadSkin()
{
    if (m_wndAddress.GetSafeHwnd() != NULL)
        m_wndAddress.SetBorderColor(g_crLineCol);
    if (m_wndToolBar.GetSafeHwnd() != NULL)
        m_wndToolBar.LoadImageLists(kImageWidth, IDB_WEB_TOOLBAR_NORMAL, IDB_WEB_TOOLBAR_HOT,
                                    IDB_WEB_TOOLBAR_DISABLED);
    if (m_hWnd != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CWebFrame::PreTranslateMessage(MSG* pMsg)
{
    // Enter in the address edit opens the address even when it is empty; the message still goes on
    // to the base class.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_wndAddress.GetSafeHwnd() != NULL &&
        pMsg->hwnd == m_wndAddress.GetSafeHwnd())
        OpenAddress();
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CWebFrame::OnGoBack()
{
    CWebView* pPage = GetActivePage();
    if (pPage == NULL)
        return;
    // The address shown is the location before the step back, not the page it leads to.
    SetAddress(pPage->GetLocationURL());
    pPage->GoBack();
}

void CWebFrame::OnGoForward()
{
    CWebView* pPage = GetActivePage();
    if (pPage == NULL)
        return;
    SetAddress(pPage->GetLocationURL());
    pPage->GoForward();
}

void CWebFrame::OnRefresh()
{
    RefreshPage();
}

void CWebFrame::OnGo()
{
    CString strText;
    if (m_wndAddress.GetSafeHwnd() != NULL)
        m_wndAddress.GetWindowText(strText);
    // Go with an empty address does nothing.
    if (!strText.IsEmpty())
        OpenAddress();
}

void CWebFrame::OnStopBrowsing()
{
    // Only the presenter's own stop ends the page that later joiners open; another operator's stop (a
    // follower in a free conference, a chair) blanks only its own view.
    if (StopBrowsing() && m_pHost != NULL && m_pHost->IsPresenter())
        m_pHost->ClearWebShareUrl();
}

void CWebFrame::OnUpdateOperatorCommand(CCmdUI* pCmdUI)
{
    // Attendees of a chair-controlled conference cannot steer the page.
    if (!IsOperator())
        pCmdUI->Enable(FALSE);
    else
        pCmdUI->Enable(TRUE);
}

BOOL CWebFrame::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    TOOLTIPTEXTA* pTip = (TOOLTIPTEXTA*)pNMHDR;
    UINT_PTR nID = pNMHDR->idFrom;
    if (pTip->uFlags & TTF_IDISHWND)
        nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);
    for (const auto& tip : kTips)
        if (tip.nID == nID)
        {
            // The text is kept in the member m_strTip so the pointer given to the tooltip stays
            // valid after this handler returns.
            m_strTip = GetLangString(tip.pszKey);
            pTip->lpszText = (LPSTR)(LPCSTR)m_strTip;
            pTip->hinst = NULL;
            *pResult = 0;
            return TRUE;
        }
    // FALSE for IDs not in kTips lets other handlers supply the tip.
    return FALSE;
}
