// CFileDialog over GetOpenFileName and GetSaveFileName.
#include "afxdlgs.h"

#include <wctype.h>
#include <algorithm>
#include <string>
#include <vector>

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

// Under Wine the system's file dialog, answered with a file, opens the user's key
// "...\Explorer\ComDlg32\LastVisitedMRU" (where it remembers the program's last folder) and never closes it:
// one handle per dialog, kept until the program ends. The handles to that key that the process holds are
// listed before the dialog, and those that came with it are closed after it.
class CRememberedFolderKeys
{
public:
    CRememberedFolderKeys() : m_bActive(IsWine()) { m_before = m_bActive ? List() : std::vector<HANDLE>(); }
    void CloseNew()
    {
        if (!m_bActive)
            return;
        for (HANDLE h : List())
            if (std::find(m_before.begin(), m_before.end(), h) == m_before.end())
                ::CloseHandle(h);
    }

private:
    // The system's handle list (SystemHandleInformation), one entry per open handle.
    struct HandleEntry
    {
        ULONG nProcessId;
        BYTE nObjectType;
        BYTE nFlags;
        USHORT wHandle;
        PVOID pObject;
        ACCESS_MASK access;
    };
    struct HandleList
    {
        ULONG nCount;
        HandleEntry entries[1];
    };
    typedef LONG(WINAPI* PFN_NtQuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);
    typedef LONG(WINAPI* PFN_NtQueryObject)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    struct NameBuffer
    {
        USHORT nLength;
        USHORT nMaximumLength;
        PWSTR pszBuffer;
        WCHAR sz[1024];
    };

    template <class F> static F Ntdll(const char* pszName)
    {
        return reinterpret_cast<F>(
            reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), pszName)));
    }
    static bool IsWine() { return Ntdll<void (*)()>("wine_get_version") != NULL; }
    // The object's type (ObjectTypeInformation) or name (ObjectNameInformation), empty when unknown.
    static std::wstring ObjectText(PFN_NtQueryObject pfnQuery, HANDLE h, ULONG nClass)
    {
        NameBuffer name = {};
        ULONG nNeeded = 0;
        if (pfnQuery(h, nClass, &name, sizeof name, &nNeeded) != 0 || name.pszBuffer == NULL)
            return std::wstring();
        return std::wstring(name.pszBuffer, name.nLength / sizeof(WCHAR));
    }
    // The process's handles to the key, in the order the system lists them.
    static std::vector<HANDLE> List()
    {
        std::vector<HANDLE> keys;
        PFN_NtQuerySystemInformation pfnList =
            Ntdll<PFN_NtQuerySystemInformation>("NtQuerySystemInformation");
        PFN_NtQueryObject pfnQuery = Ntdll<PFN_NtQueryObject>("NtQueryObject");
        if (pfnList == NULL || pfnQuery == NULL)
            return keys;
        std::vector<BYTE> buffer(256 * 1024);
        LONG status;
        while ((status = pfnList(16, buffer.data(), (ULONG)buffer.size(), NULL)) == (LONG)0xC0000004L &&
               buffer.size() < 64 * 1024 * 1024)
            buffer.resize(buffer.size() * 2);
        if (status != 0)
            return keys;
        const std::wstring strKey = L"\\explorer\\comdlg32\\lastvisitedmru";
        const HandleList* pList = (const HandleList*)buffer.data();
        const ULONG nSelf = ::GetCurrentProcessId();
        for (ULONG i = 0; i < pList->nCount; i++)
        {
            if (pList->entries[i].nProcessId != nSelf)
                continue;
            HANDLE h = (HANDLE)(ULONG_PTR)pList->entries[i].wHandle;
            if (ObjectText(pfnQuery, h, 2) != L"Key")
                continue;
            std::wstring strName = ObjectText(pfnQuery, h, 1);
            for (wchar_t& c : strName)
                c = (wchar_t)towlower(c);
            if (strName.size() >= strKey.size() &&
                strName.compare(strName.size() - strKey.size(), strKey.size(), strKey) == 0)
                keys.push_back(h);
        }
        return keys;
    }

    bool m_bActive;
    std::vector<HANDLE> m_before;
};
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
    CRememberedFolderKeys keys;
    BOOL bOK = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    keys.CloseNew();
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
