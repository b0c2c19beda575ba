// CTrayIcon: Shell_NotifyIconA with the record size of this build (not a fixed 32-bit size); VDlgMain's tray
// icon: added with the client name as its tip, removed, and its clicks bringing the window back.
#include "TrayIcon.h"

#include <string.h>
#include "ConfNotify.h"
#include "ConfSession.h"
#include "TraceLog.h"
#include "VDlgMain.h"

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

LRESULT VDlgMain::OnTrayNotify(WPARAM, LPARAM lParam)
{
    if (lParam != WM_LBUTTONDOWN && lParam != WM_LBUTTONDBLCLK && lParam != WM_RBUTTONDOWN)
        return 0;
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    SetForegroundWindow();
    if (IsIconic())
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    return 0;
}

void VDlgMain::AddTrayIcon(UINT nId)
{
    // The tip is the client name, which is also the window's first caption.
    HICON hIcon = AfxGetApp() != NULL ? AfxGetApp()->LoadIcon(nId) : NULL;
    if (hIcon == NULL)
        hIcon = m_hIcon;
    if (!m_tray.Add(m_hWnd, nId, WM_TRAY_NOTIFY, hIcon, Session().m_strClientName))
        TraceLog("VDlgMain::AddTrayIcon no notification area\n");
}

void VDlgMain::RemoveTrayIcon(UINT nId)
{
    m_tray.Remove(m_hWnd, nId);
}
