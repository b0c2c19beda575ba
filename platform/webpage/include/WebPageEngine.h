// The page engine behind CHtmlView: an HTML page in a child window, fetched over http on a worker thread,
// parsed, laid out and drawn with GDI; events are raised on the window's thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct IDispatch;

// Navigation flags, with the browser control's values.
enum WebNavigateFlags : DWORD
{
    WEBNAV_OPEN_IN_NEW_WINDOW = 0x1, // asks for a new window first (OnNewWindow)
    WEBNAV_NO_HISTORY = 0x2,         // the page replaces the current history entry
};

// One navigation as it is asked for and as OnBeforeNavigate reports it.
struct WebNavigation
{
    std::wstring strUrl;
    DWORD dwFlags = 0;
    std::wstring strTarget;  // target frame name; "_blank" asks for a new window
    std::wstring strHeaders; // extra request header lines, CRLF-separated
    std::vector<unsigned char> postData; // not empty: the page is asked for with POST
};

// What a page fetch may take. Longer or slower answers end the navigation with an error page.
struct WebFetchLimits
{
    DWORD dwMaxHeaderBytes = 64 * 1024;
    DWORD dwMaxBodyBytes = 4 * 1024 * 1024;
    int nMaxRedirects = 5;
    DWORD dwConnectTimeoutMs = 10000;
    DWORD dwReceiveTimeoutMs = 30000; // the longest silence of the server within one answer
};

// The engine's events, raised on the window's thread. A navigation that completes raises, in this order:
// OnBeforeNavigate (inside Navigate, GoBack or GoForward; setting bCancel ends it there), OnStatusTextChange
// ("Connecting to ..."), then later OnNavigateComplete, OnTitleChange, OnDocumentComplete and
// OnStatusTextChange ("Done"). A navigation that fails (a refused scheme, an unreachable server, a broken
// or oversized answer) raises OnStatusTextChange ("Cannot open ...") and shows an error page instead; the
// location and the history stay as they were. Refresh raises only OnTitleChange and the status texts.
class IWebPageEvents
{
public:
    virtual void OnBeforeNavigate(const WebNavigation& nav, bool& bCancel) = 0;
    virtual void OnNavigateComplete(const std::wstring& strUrl) = 0;
    virtual void OnDocumentComplete(const std::wstring& strUrl) = 0;
    virtual void OnTitleChange(const std::wstring& strTitle) = 0;
    // A link with target "_blank" (or a navigation asking for a new window). Not cancelled, the page opens
    // in this window.
    virtual void OnNewWindow(const std::wstring& strUrl, bool& bCancel) = 0;
    virtual void OnStatusTextChange(const std::wstring& strText) = 0;

protected:
    ~IWebPageEvents() {}
};

class IWebPageEngine
{
public:
    virtual ~IWebPageEngine() {}

    // Creates the page window as a child of hParent; events go to pEvents (which outlives the window).
    virtual bool Create(HWND hParent, const RECT& rc, UINT nId, IWebPageEvents* pEvents) = 0;
    virtual HWND GetWindow() const = 0;

    // Only http addresses and about:blank are opened; every other scheme gets an error page.
    virtual void Navigate(const WebNavigation& nav) = 0;
    // The address of the last completed navigation (empty before the first).
    virtual std::wstring GetLocationUrl() const = 0;
    virtual std::wstring GetTitle() const = 0;
    virtual bool IsBusy() const = 0;
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    // The engine shows no dialog boxes of its own either way; the setting is kept for its callers.
    virtual void SetSilent(bool bSilent) = 0;
    virtual bool GetSilent() const = 0;

    // An attribute of the element the user last clicked (a link or a form field; "href" resolved to a
    // full address); false when there is no such element or attribute.
    virtual bool GetActiveElementAttribute(const std::wstring& strName, std::wstring& strValue) const = 0;
    // The handler of the page's script errors: kept (with a reference) until the next page or the
    // window's end. No script runs, so it is never called. False before the first page.
    virtual bool SetErrorHandler(IDispatch* pHandler) = 0;

    virtual void SetLimits(const WebFetchLimits& limits) = 0;
    virtual WebFetchLimits GetLimits() const = 0;

    // The page's text as shown (blocks on lines of their own), and where a text is drawn in the window's
    // client area (false when it is not on the page).
    virtual std::wstring GetPageText() const = 0;
    virtual bool FindText(const std::wstring& strText, RECT* pRect) const = 0;
};

// Makes the engine of this library (our own HTML page).
IWebPageEngine* CreateWebPageEngine();
