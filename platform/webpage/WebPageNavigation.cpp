// CWebPageWindow's navigation: requests started and answered, history, the error page and the events in
// the order the browser control raises them.
#include "WebPageWindow.h"

#include <oaidl.h>

#include "WebUrl.h"

namespace
{

// The comparison ignores case, so about:BLANK also gets the empty page without any request.
bool IsBlank(const std::wstring& strUrl)
{
    return _wcsicmp(strUrl.c_str(), L"about:blank") == 0;
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return s;
}

} // namespace

// The handler may delete this object. m_alive is copied first, so the flag that the destructor
// sets to false can still be read afterwards. A false result means members must not be touched.
// With no event sink the result is true.
template <class F> bool CWebPageWindow::Raise(F fn)
{
    if (!m_pEvents)
        return true;
    std::shared_ptr<bool> alive = m_alive;
    fn(*m_pEvents);
    return *alive;
}

bool CWebPageWindow::RaiseStatus(const std::wstring& strText)
{
    return Raise([&](IWebPageEvents& e) { e.OnStatusTextChange(strText); });
}

void CWebPageWindow::Navigate(const WebNavigation& navIn)
{
    if (!m_hWnd)
        return;
    // Only the address is normalised. A new-window request becomes a same-window one after
    // OnNewWindow, with its flag and target cleared, so StartNavigation sees a plain navigation.
    WebNavigation nav = navIn;
    nav.strUrl = NormalizeAddress(navIn.strUrl);
    if ((nav.dwFlags & WEBNAV_OPEN_IN_NEW_WINDOW) || Lower(nav.strTarget) == L"_blank")
    {
        // No second window here: a request not cancelled opens in this one.
        bool bCancel = false;
        if (!Raise([&](IWebPageEvents& e) { e.OnNewWindow(nav.strUrl, bCancel); }) || bCancel)
            return;
        nav.dwFlags &= ~DWORD(WEBNAV_OPEN_IN_NEW_WINDOW);
        nav.strTarget.clear();
    }
    StartNavigation(NavNew, nav, -1);
}

bool CWebPageWindow::GoBack()
{
    // m_nHistory is the index of the current entry in m_history, or -1 when there is none yet. The
    // target index becomes current only when the page arrives in OnFetched.
    if (!m_hWnd || m_nHistory <= 0)
        return false;
    return StartNavigation(NavBack, m_history[size_t(m_nHistory - 1)], m_nHistory - 1);
}

bool CWebPageWindow::GoForward()
{
    // Needs an entry after the current one. For example, with 3 entries and m_nHistory 1, entry 2
    // is loaded.
    if (!m_hWnd || m_nHistory < 0 || m_nHistory + 1 >= int(m_history.size()))
        return false;
    return StartNavigation(NavForward, m_history[size_t(m_nHistory + 1)], m_nHistory + 1);
}

void CWebPageWindow::Refresh()
{
    // A navigation under way already brings a fresh page.
    if (!m_hWnd || m_pending.bActive || m_nHistory < 0)
        return;
    StartNavigation(NavRefresh, m_history[size_t(m_nHistory)], m_nHistory);
}

void CWebPageWindow::Stop()
{
    if (!m_pending.bActive)
        return;
    CancelPending();
    RaiseStatus(L"Stopped");
}

void CWebPageWindow::CancelPending()
{
    // Clearing bActive makes OnFetched drop any result still to come. The jobs are only asked to
    // cancel; nothing waits for them here.
    m_pending.bActive = false;
    for (auto& job : m_jobs)
        job->Cancel();
}

bool CWebPageWindow::StartNavigation(Kind kind, const WebNavigation& nav, int nHistoryTarget)
{
    // A refresh raises no OnBeforeNavigate. A handler may cancel the navigation or destroy the
    // window, hence the m_hWnd check afterwards.
    if (kind != NavRefresh)
    {
        bool bCancel = false;
        if (!Raise([&](IWebPageEvents& e) { e.OnBeforeNavigate(nav, bCancel); }) || bCancel || !m_hWnd)
            return false;
    }
    // The old request is cancelled before the new serial is taken, so a late answer to it carries
    // an older serial and OnFetched ignores it.
    CancelPending();
    EndJobs(false);
    m_pending.bActive = true;
    m_pending.nSerial = ++m_nSerial;
    m_pending.kind = kind;
    m_pending.nHistoryTarget = nHistoryTarget;
    m_pending.nav = nav;
    m_pending.nav.dwFlags &= ~DWORD(WEBNAV_OPEN_IN_NEW_WINDOW);

    std::unique_ptr<PageResult> result(new PageResult);
    result->nSerial = m_pending.nSerial;
    // about:blank, bad addresses and a failed job start do not fetch, but they still post a
    // result. Every navigation therefore ends in OnFetched from the message loop, after this
    // method has returned.
    if (IsBlank(nav.strUrl))
    {
        result->bOk = true;
        result->strFinalUrl = L"about:blank";
        result->doc.reset(new WebDocument);
        PostResult(std::move(result));
        return true;
    }
    WebUrl url;
    // On a parse failure bOk stays false and strError is filled, so OnFetched shows the error
    // page.
    if (!ParseHttpUrl(nav.strUrl, url, result->strError))
    {
        PostResult(std::move(result));
        return true;
    }
    HttpRequest request;
    request.strUrl = nav.strUrl;
    request.strHeaders = nav.strHeaders;
    request.postData = nav.postData;
    request.bPost = !nav.postData.empty();
    // When the job is done it posts WM_PAGE_FETCHED with this serial to m_hWnd.
    std::shared_ptr<CFetchJob> job = CFetchJob::Start(m_hWnd, WM_PAGE_FETCHED, m_pending.nSerial, request, m_limits);
    if (!job)
    {
        result->strError = L"no worker thread";
        PostResult(std::move(result));
        return true;
    }
    m_jobs.push_back(job);
    RaiseStatus(L"Connecting to " + OriginOf(url) + L"...");
    return true;
}

void CWebPageWindow::PostResult(std::unique_ptr<PageResult> result)
{
    unsigned nSerial = result->nSerial;
    PageResult* pRaw = result.release();
    // The message takes ownership. If posting fails nothing else would free the result, so it is
    // deleted here.
    if (!PostMessageW(m_hWnd, WM_PAGE_FETCHED, nSerial, (LPARAM)pRaw))
        delete pRaw;
}

void CWebPageWindow::EndJobs(bool bAll)
{
    // With bAll false only finished jobs are removed. With bAll true every job is cancelled and
    // waited for, then results already posted are pulled from the queue and freed, since OnFetched
    // will not see them.
    for (size_t i = 0; i < m_jobs.size();)
    {
        if (bAll)
        {
            m_jobs[i]->Cancel();
            m_jobs[i]->Wait(INFINITE); // every wait of a worker is cut into short slices
        }
        if (m_jobs[i]->IsFinished())
            m_jobs.erase(m_jobs.begin() + long(i));
        else
            ++i;
    }
    if (!bAll || !m_hWnd)
        return;
    // Results posted before the workers ended.
    MSG msg;
    while (PeekMessageW(&msg, m_hWnd, WM_PAGE_FETCHED, WM_PAGE_FETCHED, PM_REMOVE))
        delete reinterpret_cast<PageResult*>(msg.lParam);
}

void CWebPageWindow::OnFetched(unsigned nSerial, PageResult* pResult)
{
    std::unique_ptr<PageResult> result(pResult);
    EndJobs(false);
    // A result with an older serial is simply freed by the unique_ptr.
    if (!m_pending.bActive || nSerial != m_pending.nSerial)
        return; // stopped, or overtaken by a newer navigation
    // A copy is taken because handlers raised below may start a new navigation and overwrite
    // m_pending.
    Pending pending = m_pending;
    m_pending.bActive = false;
    if (!result->bOk)
    {
        ShowErrorPage(pending.nav.strUrl, result->strError);
        RaiseStatus(L"Cannot open " + pending.nav.strUrl + L": " + result->strError);
        return;
    }
    const WebDocument& doc = *result->doc;
    // When the page has no title, its final address is used as the title.
    m_strTitle = doc.bHasTitle && !doc.strTitle.empty() ? doc.strTitle : result->strFinalUrl;
    m_strLocation = result->strFinalUrl;
    ShowDocument(std::move(result->doc));

    WebNavigation entry = pending.nav;
    entry.strUrl = result->strFinalUrl;
    entry.dwFlags = 0;
    // Post data and headers are kept only when the result reports the final request as a post.
    // Otherwise back, forward and refresh replay a plain request.
    if (!result->bFinalPost)
    {
        entry.postData.clear();
        entry.strHeaders.clear();
    }
    // A new page drops the forward entries and appends, e.g. 4 entries at index 1 become 2 plus
    // the new one at index 2. WEBNAV_NO_HISTORY instead overwrites the current entry, unless there
    // is none yet.
    if (pending.kind == NavNew && (!(pending.nav.dwFlags & WEBNAV_NO_HISTORY) || m_nHistory < 0))
    {
        m_history.resize(size_t(m_nHistory + 1));
        m_history.push_back(entry);
        m_nHistory = int(m_history.size()) - 1;
    }
    else
    {
        // Back, forward and refresh make their target current and overwrite it with the final
        // address.
        if (pending.kind != NavNew)
            m_nHistory = pending.nHistoryTarget;
        m_history[size_t(m_nHistory)] = entry;
    }

    // A handler that starts another navigation ends this one's events.
    std::wstring strUrl = m_strLocation, strTitle = m_strTitle;
    // After each event the object must still be alive and m_nSerial unchanged, otherwise the rest
    // is skipped. A refresh raises only the title change and the status.
    if (pending.kind != NavRefresh &&
        (!Raise([&](IWebPageEvents& e) { e.OnNavigateComplete(strUrl); }) || m_nSerial != nSerial))
        return;
    if (!Raise([&](IWebPageEvents& e) { e.OnTitleChange(strTitle); }) || m_nSerial != nSerial)
        return;
    if (pending.kind != NavRefresh &&
        (!Raise([&](IWebPageEvents& e) { e.OnDocumentComplete(strUrl); }) || m_nSerial != nSerial))
        return;
    RaiseStatus(L"Done");
}

void CWebPageWindow::ShowDocument(std::unique_ptr<WebDocument> doc)
{
    // Any handler set for the previous document is released with it.
    ReleaseErrorHandler();
    m_doc = std::move(doc);
    m_bErrorPage = false;
    m_nScrollY = 0;
    // Indices into the old document's boxes, links and fields are reset, since they would not
    // match the new one.
    m_nPressedBox = m_nHoverLink = m_nActiveLink = m_nActiveField = m_nFocusField = -1;
    Relayout();
    InvalidateRect(m_hWnd, NULL, FALSE);
}

void CWebPageWindow::ShowErrorPage(const std::wstring& strUrl, const std::wstring& strWhy)
{
    std::unique_ptr<WebDocument> doc(new WebDocument);
    doc->strTitle = L"Cannot show the page";
    doc->bHasTitle = true;
    auto addBlock = [&](int nHeading, const std::wstring& text) {
        WebBlock block;
        block.nHeading = nHeading;
        WebPiece piece;
        piece.strText = text;
        block.pieces.push_back(piece);
        doc->blocks.push_back(block);
    };
    addBlock(1, L"This page cannot be shown");
    addBlock(0, strUrl.empty() ? L"(no address)" : strUrl);
    addBlock(0, L"Reason: " + strWhy + L".");
    ShowDocument(std::move(doc));
    // Set after ShowDocument, which clears it.
    m_bErrorPage = true;
}

void CWebPageWindow::ReleaseErrorHandler()
{
    if (m_pErrorHandler)
        m_pErrorHandler->Release();
    m_pErrorHandler = nullptr;
}

bool CWebPageWindow::SetErrorHandler(IDispatch* pHandler)
{
    // A document is required. The new handler gets AddRef before the old one is released, so
    // passing the current handler again keeps it alive.
    if (!m_doc)
        return false;
    if (pHandler)
        pHandler->AddRef();
    ReleaseErrorHandler();
    m_pErrorHandler = pHandler;
    return true;
}
