// A page fetched and parsed on a worker thread; the result is posted to the page window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "HttpFetch.h"
#include "PageModel.h"

// What a navigation ends with, posted with the navigation's serial number.
struct PageResult
{
    unsigned nSerial = 0;
    bool bOk = false;
    std::wstring strError;
    std::wstring strFinalUrl;
    bool bFinalPost = false;
    std::unique_ptr<WebDocument> doc;
};

// The page a fetched answer shows: HTML, plain text, or an error for other types.
std::unique_ptr<PageResult> BuildPage(const HttpResult& answer);

class CFetchJob
{
public:
    ~CFetchJob();
    CFetchJob(const CFetchJob&) = delete;
    CFetchJob& operator=(const CFetchJob&) = delete;

    // Starts the worker; its result (a PageResult* it gives up) is posted to hNotify as nMsg with the
    // serial number as wParam. NULL when no thread could be started.
    static std::shared_ptr<CFetchJob> Start(HWND hNotify, UINT nMsg, unsigned nSerial, const HttpRequest& request,
                                            const WebFetchLimits& limits);

    // Asks the worker to stop; a result it has not posted yet is dropped.
    void Cancel() { InterlockedExchange(&m_lCancel, 1); }
    // Waits for the worker's end; false when it has not ended within the time.
    bool Wait(DWORD dwMs) { return WaitForSingleObject(m_hThread, dwMs) == WAIT_OBJECT_0; }
    bool IsFinished() { return Wait(0); }

private:
    CFetchJob() = default;
    static DWORD WINAPI Run(LPVOID p);

    HANDLE m_hThread = NULL;
    volatile LONG m_lCancel = 0;
    HWND m_hNotify = NULL;
    UINT m_nMsg = 0;
    unsigned m_nSerial = 0;
    HttpRequest m_request;
    WebFetchLimits m_limits;
};
