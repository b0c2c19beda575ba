// COleException and COleDispatchException, and their AfxThrow functions.
#include <afxdisp.h>

#include <stdio.h>

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The help context is cleared before the buffer checks, so the caller reads 0 even when FALSE
    // is returned.
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    DWORD nLen = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, (DWORD)m_sc, 0,
                                  lpszError, nMaxError, NULL);
    // FormatMessageA returns 0 when the system has no text for m_sc, so the code itself is written
    // in hexadecimal instead.
    if (nLen == 0)
        snprintf(lpszError, nMaxError, "OLE error 0x%08lX.", (unsigned long)m_sc);
    lpszError[nMaxError - 1] = '\0';
    return TRUE;
}

// Turns a caught MFC exception into an SCODE to return from a COM method. A COleException gives
// its own m_sc, a memory exception gives E_OUTOFMEMORY, and an unsupported operation gives
// E_NOTIMPL. Anything else, and NULL, gives E_UNEXPECTED.
SCODE PASCAL COleException::Process(const CException* pAnyException)
{
    if (pAnyException == NULL)
        return E_UNEXPECTED;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return ((const COleException*)pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

void AFXAPI AfxThrowOleException(SCODE sc)
{
    COleException* pException = new COleException;
    pException->m_sc = sc;
    // The exception is thrown by pointer to a heap object, as MFC exceptions are, so the handler
    // that catches it must delete it.
    throw pException;
}

COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_scError(0), m_strDescription(lpszDescription), m_dwHelpContext(nHelpID)
{
}

BOOL COleDispatchException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = m_dwHelpContext;
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // lstrcpynA copies at most nMaxError - 1 characters and always writes a terminator, so a long
    // description is cut, not overrun.
    lstrcpynA(lpszError, m_strDescription, (int)nMaxError);
    return TRUE;
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID)
{
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}
