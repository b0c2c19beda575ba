// CTrayIcon: Shell_NotifyIconA with the record size of this build (not a fixed 32-bit size).
#include "TrayIcon.h"

#include <string.h>

namespace
{
CTrayIcon::PFN_Notify g_pfnNotify = NULL;

BOOL Notify(DWORD dwMessage, NOTIFYICONDATAA* pData)
{
    return g_pfnNotify != NULL ? g_pfnNotify(dwMessage, pData) : Shell_NotifyIconA(dwMessage, pData);
}
} // namespace

void CTrayIcon::SetSeam(PFN_Notify pfn)
{
    g_pfnNotify = pfn;
}

BOOL CTrayIcon::Add(HWND hWnd, UINT nId, UINT uCallbackMessage, HICON hIcon, const char* pszTip)
{
    NOTIFYICONDATAA nid;
    memset(&nid, 0, sizeof(nid));
    nid.cbSize = sizeof(nid);
    nid.hWnd = hWnd;
    nid.uID = nId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = uCallbackMessage;
    nid.hIcon = hIcon;
    if (pszTip != NULL)
        lstrcpynA(nid.szTip, pszTip, sizeof(nid.szTip));
    m_hWnd = hWnd;
    m_nId = nId;
    return Notify(NIM_ADD, &nid);
}

BOOL CTrayIcon::Remove(HWND hWnd, UINT nId)
{
    if (m_hWnd == NULL || m_hWnd != hWnd || m_nId != nId)
        return FALSE;
    NOTIFYICONDATAA nid;
    memset(&nid, 0, sizeof(nid));
    nid.cbSize = sizeof(nid);
    nid.hWnd = hWnd;
    nid.uID = nId;
    m_hWnd = NULL;
    m_nId = 0;
    return Notify(NIM_DELETE, &nid);
}
