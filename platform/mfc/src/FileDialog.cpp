// CFileDialog over GetOpenFileName and GetSaveFileName.
#include "afxdlgs.h"

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace
{
// The position just past the last path separator of a multi-byte path (lead bytes skipped, so a trail
// byte that looks like '\\' does not split a character).
LPCSTR AfterLastSeparator(LPCSTR lpszPath)
{
    LPCSTR lpszName = lpszPath;
    for (LPCSTR p = lpszPath; *p != '\0'; p++)
    {
        if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0')
            p++;
        else if (*p == '\\' || *p == '/' || *p == ':')
            lpszName = p + 1;
    }
    return lpszName;
}

// The last '.' of a file name, or NULL.
LPCSTR LastDot(LPCSTR lpszName)
{
    LPCSTR lpszDot = NULL;
    for (LPCSTR p = lpszName; *p != '\0'; p++)
    {
        if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0')
            p++;
        else if (*p == '.')
            lpszDot = p;
    }
    return lpszDot;
}
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt)
{
    memset(&m_ofn, 0, sizeof(m_ofn));
    m_szFileTitle[0] = '\0';
    m_szFileName[0] = '\0';
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _countof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = _countof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (lpszDefExt != NULL)
        m_ofn.lpstrDefExt = m_strDefExt;
    if (lpszFileName != NULL)
        lstrcpynA(m_szFileName, lpszFileName, _countof(m_szFileName));

    if (lpszFilter != NULL)
    {
        // Each '|' becomes a NUL; one more NUL ends the list even when the text lacks its closing "||".
        int nLen = lstrlenA(lpszFilter);
        LPSTR pch = m_strFilter.GetBufferSetLength(nLen + 1);
        memcpy(pch, lpszFilter, nLen);
        pch[nLen] = '\0';
        for (int i = 0; i < nLen; i++)
        {
            if (IsDBCSLeadByte((BYTE)pch[i]) && i + 1 < nLen)
                i++;
            else if (pch[i] == '|')
                pch[i] = '\0';
        }
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal()
{
    AFX_MODAL_REQUEST req = {afxModalBefore, this, 0, NULL, NULL, 0};
    INT_PTR nHookResult = 0;
    if (AfxCallModalHook(&req, &nHookResult))
        return nHookResult;

    m_ofn.hwndOwner = PreModal();
    BOOL bOK = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    PostModal();
    return bOK ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return m_ofn.lpstrFile != NULL ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const
{
    CString strPath = GetPathName();
    return CString(AfterLastSeparator(strPath));
}

CString CFileDialog::GetFileExt() const
{
    CString strName = GetFileName();
    LPCSTR lpszDot = LastDot(strName);
    return lpszDot != NULL ? CString(lpszDot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString strName = GetFileName();
    LPCSTR lpszDot = LastDot(strName);
    return lpszDot != NULL ? strName.Left((int)(lpszDot - (LPCSTR)strName)) : strName;
}
