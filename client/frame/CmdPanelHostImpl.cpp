// CCmdPanelHostImpl: what the main frame offers the command panel: its state, and where commands go.
#include "CmdPanelHostImpl.h"

#include "DlgDevice.h"
#include "DlgSecondDisplay.h"
#include "VMainFrame.h"

CmdPanelState CCmdPanelHostImpl::GetCmdPanelState()
{
    CmdPanelState s = {};
    // The panel's commands wait for the rebuild (the main frame holds them back): its operator buttons stay
    // disabled meanwhile.
    s.bOperator = !m_frame.IsReconnecting() && m_frame.IsOperator();
    s.nLayoutMode = m_frame.GetLayoutMode();
    s.nMainDisplay = m_frame.GetMainDisplay();
    s.nWallMode = m_frame.m_pSecondDisplay != NULL ? m_frame.m_pSecondDisplay->GetMode() : 0;
    s.nScreenState = m_frame.GetScreenBroadcastState();
    s.bMediaShare = m_frame.IsMediaShareOn();
    s.bWebShare = m_frame.IsWebShareOn();
    const ConfOptions* pOptions = m_frame.IsReconnecting() ? NULL : m_frame.GetConfOptions();
    s.bDocumentShare = pOptions != NULL && pOptions->bDocShare != 0;
    s.bChatShown = m_frame.GetLayoutBlock().bChatHidden != 1;
    return s;
}

void CCmdPanelHostImpl::HideDeviceDialog()
{
    if (m_frame.m_pDevice != NULL && m_frame.m_pDevice->GetSafeHwnd() != NULL &&
        m_frame.m_pDevice->IsWindowVisible())
        m_frame.m_pDevice->ShowWindow(SW_HIDE);
}

HWND CCmdPanelHostImpl::GetCommandWindow()
{
    return m_frame.GetSafeHwnd();
}
