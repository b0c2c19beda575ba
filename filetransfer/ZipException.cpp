// CZipException: formats its text once, at the throw.
#include "ZipException.h"

#include <stdio.h>

CZipException::CZipException(int nError, const char* pszFormat, const char* pszArg) : m_nError(nError)
{
    if (pszArg)
        snprintf(m_szText, sizeof(m_szText), pszFormat, pszArg);
    else
        snprintf(m_szText, sizeof(m_szText), pszFormat, nError);
}
