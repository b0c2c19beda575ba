// CZipException: the error a file-to-file gzip run raises; the task code catches it.
#pragma once

class CZipException
{
public:
    // nError: the zlib or system error code (0 when none applies); pszText: what went wrong.
    CZipException(int nError, const char* pszFormat, const char* pszArg = 0);

    const char* GetErrorText() const { return m_szText; }
    int GetError() const { return m_nError; }

private:
    int m_nError;
    char m_szText[128];
};
