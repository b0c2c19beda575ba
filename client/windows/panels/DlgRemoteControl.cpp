// CDlgRemoteControl: the remote-assistance viewer: server data and stops recorded, no viewer yet.
#include "DlgRemoteControl.h"

CDlgRemoteControl::CDlgRemoteControl(CWnd* pParent)
    : CShellPanel("CDlgRemoteControl", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgRemoteControl::SetScreenServer(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword)
{
    (void)dwPassword;
    Record("SetScreenServer %s:%u user=%u", pszServer, wPort, wUserID);
}

void CDlgRemoteControl::StopControl()
{
    Record("StopControl");
}

uint16_t CDlgRemoteControl::GetPeerUserId()
{
    return m_wPeer;
}

BOOL CDlgRemoteControl::IsControlBarDocked()
{
    return m_bControlBarDocked;
}

void CDlgRemoteControl::ShowControlBar(BOOL bShow)
{
    Record("ShowControlBar %d", bShow);
}

void CDlgRemoteControl::OnControlRequest(uint16_t wSender, const char* pszName, uint8_t bValue)
{
    Record("OnControlRequest %u %s %u", wSender, pszName, bValue);
}

void CDlgRemoteControl::OnControlAccepted(uint8_t bAnswer, uint16_t wSender, uint32_t dwPassword)
{
    (void)dwPassword;
    Record("OnControlAccepted %u %u", bAnswer, wSender);
}
