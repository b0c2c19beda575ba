// CDocferry: PDFs rendered page by page with poppler, other documents first turned into PDF by LibreOffice.
#define DOCFERRY_BUILD
#include "Docferry.h"

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "DocTools.h"

namespace
{
std::string EnvValue(const char* pszName)
{
    char sz[1024];
    DWORD n = GetEnvironmentVariableA(pszName, sz, sizeof sz);
    // Returns empty both when the variable is unset and when its value needs 1024 characters or
    // more.
    return n > 0 && n < sizeof sz ? std::string(sz) : std::string();
}

void Log(const char* pszFormat, ...)
{
    // The path is looked up on every call, so a change to DOCFERRY_LOG takes effect from the next
    // line.
    std::string strLog = EnvValue("DOCFERRY_LOG");
    if (strLog.empty())
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        strLog = std::string(szTemp) + "Docferry.log";
    }
    FILE* pFile = fopen(strLog.c_str(), "a");
    if (pFile == NULL)
        return;
    SYSTEMTIME st;
    GetLocalTime(&st);
    fprintf(pFile, "%04d-%02d-%02d %02d:%02d:%02d ", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
            st.wSecond);
    va_list args;
    va_start(args, pszFormat);
    vfprintf(pFile, pszFormat, args);
    va_end(args);
    fputc('\n', pFile);
    fclose(pFile);
}

// "<dir>\<stem>.jpg" for page 1, "<dir>\<stem>(n).jpg" after it.
std::string PageFile(const std::string& strFirst, int nPage)
{
    if (nPage <= 1)
        return strFirst;
    // Drops the 4-character extension: "C:\out\memo.jpg" for page 3 gives "C:\out\memo(3).jpg".
    // Convert has already required a .jpg name.
    std::string strStem = strFirst.substr(0, strFirst.size() - 4);
    return strStem + "(" + std::to_string(nPage) + ").jpg";
}

int Convert(const std::string& strSource, const std::string& strFirst)
{
    // Requiring at least 5 characters means at least a one-character stem plus ".jpg", in any
    // letter case.
    if (strSource.empty() || strFirst.size() < 5 || LowerExtension(strFirst) != ".jpg")
        return CDocferry::DOCFERRY_BAD_ARGUMENTS;
    // The fault switch is checked before the source, so it takes effect even when the source does
    // not exist.
    std::string strFault = EnvValue("DOCFERRY_FAULT");
    if (strFault == "fail")
        return CDocferry::DOCFERRY_CONVERT_FAILED;
    if (strFault == "nofiles")
        return 0;
    if (GetFileAttributesA(strSource.c_str()) == INVALID_FILE_ATTRIBUTES)
        return CDocferry::DOCFERRY_SOURCE_MISSING;
    if (!CDocToolSession::ToolsPresent())
        return CDocferry::DOCFERRY_TOOLS_MISSING;
    CDocToolSession session;
    if (!session.IsOpen())
        return CDocferry::DOCFERRY_CONVERT_FAILED;
    std::string strPdf;
    // A PDF goes to poppler directly if its header matches; any other document is first converted
    // to PDF inside the session's folder.
    if (LowerExtension(strSource) == ".pdf")
        strPdf = CDocToolSession::HasItsKindsSignature(strSource) ? strSource : std::string();
    else
        strPdf = session.ConvertToPdf(strSource);
    int nPages = 0;
    if (strPdf.empty() || !session.ReadPdfInfo(strPdf, &nPages, NULL, NULL) || nPages <= 0)
        return CDocferry::DOCFERRY_CONVERT_FAILED;
    for (int nPage = 1; nPage <= nPages; nPage++)
    {
        // Each page is scaled so that its long side is 1010 pixels.
        std::string strPicture = session.RenderPage(strPdf, nPage, "jpeg", 1010, 0, 0);
        std::string strTarget = PageFile(strFirst, nPage);
        // MOVEFILE_COPY_ALLOWED lets a picture move to another volume. A failure on page n leaves
        // pages 1 to n-1 already in place.
        if (strPicture.empty() || !MoveFileExA(strPicture.c_str(), strTarget.c_str(),
                                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
            return CDocferry::DOCFERRY_RENDER_FAILED;
    }
    return 0;
}
} // namespace

CDocferry::CDocferry() : m_pReserved(NULL) {}

CDocferry::~CDocferry() {}

int CDocferry::ConvertDoc(const char* pszSource, const char* pszFirstPageFile)
{
    std::string strSource = pszSource != NULL ? pszSource : "";
    std::string strFirst = pszFirstPageFile != NULL ? pszFirstPageFile : "";
    DWORD dwStart = GetTickCount();
    // Null pointers have become empty strings and so end as DOCFERRY_BAD_ARGUMENTS.
    int nResult = Convert(strSource, strFirst);
    // The unsigned tick difference stays correct even when GetTickCount wraps.
    Log("ConvertDoc \"%s\" -> \"%s\": %d (%lu ms)", strSource.c_str(), strFirst.c_str(), nResult,
        GetTickCount() - dwStart);
    return nResult;
}
