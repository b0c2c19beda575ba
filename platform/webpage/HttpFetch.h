// One page fetched over http on the calling (worker) thread: the request, redirects, limits and time-outs,
// and a cancel flag the window's thread may set at any time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "WebPageEngine.h"

struct HttpRequest
{
    std::wstring strUrl;
    std::wstring strHeaders; // extra header lines from the caller
    std::vector<unsigned char> postData;
    bool bPost = false;
};

struct HttpResult
{
    bool bOk = false;
    std::wstring strError;    // why it failed
    std::wstring strFinalUrl; // after redirects
    bool bFinalPost = false;  // whether the last request still carried the post data
    int nStatus = 0;
    std::string strContentType;
    std::string strBody;
};

// Fetches the address; stops early (with an error) once *plCancel becomes non-zero.
HttpResult FetchHttp(const HttpRequest& request, const WebFetchLimits& limits, volatile LONG* plCancel);
