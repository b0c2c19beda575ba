// The worker of one navigation: fetch, decode, parse, post.
#include "FetchJob.h"

#include "HtmlParser.h"
#include "TextDecode.h"

namespace
{

std::string LowerType(const std::string& strContentType)
{
    std::string s = strContentType.substr(0, strContentType.find(';'));
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

} // namespace

std::unique_ptr<PageResult> BuildPage(const HttpResult& answer)
{
    std::unique_ptr<PageResult> result(new PageResult);
    if (!answer.bOk)
    {
        result->strError = answer.strError;
        return result;
    }
    // An empty type counts as HTML, and any other "text/..." type is shown as plain text. So
    // "text/css" sets bText but not bHtml and goes through PlainTextDocument, while "image/png"
    // ends in the error below.
    std::string type = LowerType(answer.strContentType);
    bool bHtml = type.empty() || type == "text/html" || type == "application/xhtml+xml";
    bool bText = type.compare(0, 5, "text/") == 0;
    if (!bHtml && !bText)
    {
        result->strError = L"pages of the type " + std::wstring(type.begin(), type.end()) + L" are not shown";
        return result;
    }
    result->doc.reset(new WebDocument);
    // The code page is worked out from the raw header with its parameters, because LowerType has
    // dropped the charset part.
    UINT nCodePage = DetectCodePage(answer.strBody, answer.strContentType);
    result->doc->nCodePage = nCodePage;
    std::wstring text = DecodeText(answer.strBody, nCodePage);
    if (bHtml)
        ParseHtml(text, answer.strFinalUrl, *result->doc);
    else
        PlainTextDocument(text, *result->doc);
    result->bOk = true;
    result->strFinalUrl = answer.strFinalUrl;
    result->bFinalPost = answer.bFinalPost;
    return result;
}

CFetchJob::~CFetchJob()
{
    if (m_hThread)
        CloseHandle(m_hThread);
}

std::shared_ptr<CFetchJob> CFetchJob::Start(HWND hNotify, UINT nMsg, unsigned nSerial, const HttpRequest& request,
                                            const WebFetchLimits& limits)
{
    std::shared_ptr<CFetchJob> job(new CFetchJob);
    job->m_hNotify = hNotify;
    job->m_nMsg = nMsg;
    job->m_nSerial = nSerial;
    job->m_request = request;
    job->m_limits = limits;
    // The window keeps the job until the thread has ended, so the thread may use it bare.
    job->m_hThread = CreateThread(NULL, 0, Run, job.get(), 0, NULL);
    // When the thread cannot start, the job is freed as the shared pointer goes out of scope, and
    // the caller gets null.
    if (!job->m_hThread)
        return nullptr;
    return job;
}

DWORD WINAPI CFetchJob::Run(LPVOID p)
{
    CFetchJob* job = static_cast<CFetchJob*>(p);
    // Blocks this thread for the whole fetch. The cancel flag is handed down so that each wait
    // inside can end early.
    HttpResult answer = FetchHttp(job->m_request, job->m_limits, &job->m_lCancel);
    std::unique_ptr<PageResult> result = BuildPage(answer);
    result->nSerial = job->m_nSerial;
    // A cancelled job posts nothing, and its result is freed when the unique pointer goes out of
    // scope.
    if (job->m_lCancel)
        return 0;
    // Once posted, the receiver of the message owns the result. If posting fails it is deleted
    // here, so only one side frees it.
    PageResult* pRaw = result.release();
    if (!PostMessageW(job->m_hNotify, job->m_nMsg, job->m_nSerial, (LPARAM)pRaw))
        delete pRaw;
    return 0;
}
