// CDlgWhiteboard: the whiteboard host panel: login and rights recorded, no whiteboard library yet.
#include "DlgWhiteboard.h"

CDlgWhiteboard::CDlgWhiteboard(CWnd* pParent)
    : CShellPanel("CDlgWhiteboard", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgWhiteboard::SetStatusSink(IDocDbEvent* pSink)
{
    m_pStatusSink = pSink;
    Record("SetStatusSink");
}

int CDlgWhiteboard::Login(const char* pszServer, uint16_t wPort, uint32_t dwConfID, uint32_t dwUserNumber, uint32_t dwPassword, const char* pszFileServer, uint16_t wFilePort)
{
    (void)dwPassword;
    Record("Login %s:%u conf=%u user=%u files=%s:%u", pszServer, wPort, dwConfID, dwUserNumber, pszFileServer, wFilePort);
    // No whiteboard control object: the login result is 0.
    return 0;
}

void CDlgWhiteboard::Logout()
{
    Record("Logout");
}

void* CDlgWhiteboard::GetFileTrsMgr()
{
    return NULL;
}

void CDlgWhiteboard::EnableOperate(BOOL bEnable)
{
    Record("EnableOperate %d", bEnable);
}

void CDlgWhiteboard::EnablePointerSync(BOOL bEnable)
{
    Record("EnablePointerSync %d", bEnable);
}

void CDlgWhiteboard::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgWhiteboard::OnHookKey(UINT nVirtualKey)
{
    Record("OnHookKey %u", nVirtualKey);
}
