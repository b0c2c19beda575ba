// CWebView: the co-browsing page: the presenter's announcements, post records, titles and in-place new windows.
#include "WebView.h"

#include "ConfCommand.h"
#include "DataMessage.h"
#include "DataPayloads.h"
#include "TraceLog.h"
#include "WebEventSink.h"
#include "WebFrame.h"
#include "WebShareHost.h"

// Mirrors the presenter's page into the conference and keeps the frame's address edit in step with
// each page. Before each navigation the page saves any post data into m_post and sets itself
// silent. When a navigation completes at an address that differs from m_strLastUrl, the page
// updates the frame's address edit. If the user is the presenter and sharing is on, the address
// also goes out as DM_COBROWSE, and for non-post pages it is stored with the host. The frame and
// host are looked up on each call, so a page outside a CWebFrame only loads and does nothing more.
IMPLEMENT_DYNCREATE(CWebView, CHtmlView)

BEGIN_MESSAGE_MAP(CWebView, CHtmlView)
END_MESSAGE_MAP()

CWebView::CWebView() : m_nPageId(0), m_pConfCommand(NULL)
{
}

CWebView::~CWebView()
{
}

CWebFrame* CWebView::GetWebFrame()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == NULL || !pFrame->IsKindOf(RUNTIME_CLASS(CWebFrame)))
        return NULL;
    return static_cast<CWebFrame*>(pFrame);
}

IWebShareHost* CWebView::GetHost()
{
    CWebFrame* pFrame = GetWebFrame();
    return pFrame != NULL ? pFrame->GetShareHost() : NULL;
}

void CWebView::ResetPage()
{
    Stop();
    Navigate2("about:blank");
    ShowWindow(SW_HIDE);
}

BOOL CWebView::SendAddress(const CString& strText)
{
    if (m_pConfCommand == NULL)
        return FALSE;
    // The whole fixed buffer is sent whatever the text's length, so every announcement has the
    // same size (the tests expect 1024 bytes to target 0).
    uint8_t text[COBROWSE_BYTES];
    BuildCoBrowseText(strText, text);
    m_pConfCommand->SendData(0, DM_COBROWSE, text, sizeof(text));
    return TRUE;
}

void CWebView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                                 LPCTSTR lpszHeaders, BOOL* pbCancel)
{
    // Only navigations that carry post data overwrite the record; a plain navigation leaves the
    // old one, so a later completion at that same address still takes the post branch.
    if (baPostedData.GetSize() > 0)
    {
        m_post.strUrl = lpszURL;
        m_post.dwFlags = nFlags;
        m_post.strTarget = lpszTargetFrameName != NULL ? lpszTargetFrameName : "";
        m_post.strHeaders = lpszHeaders != NULL ? lpszHeaders : "";
        const uint8_t* pData = (const uint8_t*)baPostedData.GetData();
        m_post.postData.assign(pData, pData + baPostedData.GetSize());
    }
    SetSilent(TRUE);
    CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

void CWebView::OnNavigateComplete2(LPCTSTR strURL)
{
    const CString strUrl = GetLocationURL();
    // A repeated completion at the same address (a refresh, frames finishing) announces nothing;
    // ResetPage does not clear m_strLastUrl.
    if (strUrl != m_strLastUrl)
    {
        m_strLastUrl = strUrl;
        CWebFrame* pFrame = GetWebFrame();
        IWebShareHost* pHost = GetHost();
        const BOOL bPresenter = pHost != NULL && pHost->IsPresenter();
        const BOOL bSharing = bPresenter && pHost->IsWebShareOn();
        // An empty record never matches, so until some post happens every completion goes to the
        // presenter branch below.
        if (!m_post.strUrl.IsEmpty() && m_strLastUrl == m_post.strUrl)
        {
            // A page reached with post data: shown to everybody's address edit, never stored in the conference.
            if (pFrame != NULL)
            {
                pFrame->SetAddress(m_strLastUrl);
                if (bSharing && IsWebAddressAllowed((LPCTSTR)m_strLastUrl) &&
                    m_strLastUrl.GetLength() < COBROWSE_BYTES)
                    SendAddress(m_strLastUrl);
            }
        }
        else if (pFrame != NULL && bPresenter)
        {
            // Pages of non-presenters leave the address edit alone here; only the post branch
            // above updates it for everybody.
            pFrame->SetAddress(m_strLastUrl);
            if (bSharing)
            {
                CString strShared = m_strLastUrl;
                // A blank page (after ResetPage or a stop) is announced as "stop", which passes
                // the filter below without the scheme and length checks.
                if (strShared.CompareNoCase("about:blank") == 0)
                    strShared = "stop";
                // Only web addresses that fit the message whole are shared; anything else stays local.
                if (strShared == "stop" ||
                    (IsWebAddressAllowed((LPCTSTR)strShared) && strShared.GetLength() < COBROWSE_BYTES))
                {
                    SendAddress(strShared);
                    // The host's stored address is written only on this branch, so a page reached
                    // by post is sent but never kept for later joiners.
                    pHost->SetWebShareUrl(strShared);
                }
                else
                    TraceLog("CoBrowse: %d-byte address of another scheme or too long, not shared\n",
                             strShared.GetLength());
            }
        }
    }
    // Done after every completion, repeats included, so each newly loaded document gets the sink.
    AttachErrorSink();
    CHtmlView::OnNavigateComplete2(strURL);
    // The 3D edge styles are stripped again after every completion; SWP_FRAMECHANGED makes Windows
    // recompute the non-client frame so the change shows.
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0);
    SetWindowPos(NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CWebView::AttachErrorSink()
{
    // A page's script errors reach this handler and stop there: no dialog is shown.
    CWebEventSink* pSink = CreateWebEventSink(NULL, NULL, 0);
    // If the sink cannot be made, the page keeps the engine's default error handling.
    if (pSink == NULL)
        return;
    // The sink starts with no references; holding one across SetErrorHandler keeps it alive during
    // the call, and Release then leaves it to whatever reference the engine took, or deletes it if
    // none was taken.
    pSink->AddRef();
    SetErrorHandler(pSink);
    pSink->Release();
}

void CWebView::OnTitleChange(LPCTSTR lpszText)
{
    CWebFrame* pFrame = GetWebFrame();
    // The title is keyed by this page's id so the frame can label the matching tab.
    if (pFrame != NULL)
        pFrame->SetPageTitle(m_nPageId, lpszText);
    CHtmlView::OnTitleChange(lpszText);
}

void CWebView::OnNewWindow2(LPDISPATCH* ppDisp, BOOL* Cancel)
{
    CString strHref;
    // The href of the focused element is used rather than the address the engine asked for; with
    // no such attribute nothing opens.
    if (GetActiveElementAttribute("href", strHref))
    {
        strHref.Trim();
        // Only web addresses open in place; a link of any other scheme opens nothing.
        if (!strHref.IsEmpty() && IsWebAddressAllowed((LPCTSTR)strHref))
        {
            m_strNewWindowUrl = strHref;
            Navigate2(strHref);
            CWebFrame* pFrame = GetWebFrame();
            if (pFrame != NULL)
                pFrame->SetAddress(strHref);
        }
    }
    *Cancel = TRUE;
    // Cancel is already TRUE before the base call, so no separate window ever opens, whether or
    // not the link was followed in place.
    CHtmlView::OnNewWindow2(ppDisp, Cancel);
}
