// CToolbarHostImpl: the toolbar's view of the main frame; requests whose targets are still empty panels are
// written to the trace log and otherwise do nothing.
#include "ToolbarHostImpl.h"

#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgSecondDisplay.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "TraceLog.h"
#include "VMainFrame.h"
#include "WebFrame.h"

CWnd* CToolbarHostImpl::GetMainWindow()
{
    return &m_frame;
}

IConfCommand* CToolbarHostImpl::GetConfCommand()
{
    // None while a relogin runs: the buttons leave the session to the relogin thread.
    return m_frame.GetConference() != NULL && !m_frame.IsRelogging() ? static_cast<IConfCommand*>(&m_frame) : NULL;
}

void CToolbarHostImpl::GetMenuState(ToolbarMenuState& state)
{
    // During a relogin the login record and the own user are the relogin thread's: only the session's own
    // settings are taken.
    if (m_frame.IsReconnecting())
    {
        state.bUseMp = m_frame.m_bUseMp;
        state.bUseFileSend = m_frame.m_bUseFileSend;
    }
    else
        ReadSessionMenuState(m_frame, state);
    state.bRecording = IsRecording();
    state.nScreenBroadcastState = m_frame.m_bScreenViewState == 1 ? 1 : 0;
    state.nMediaShareState = m_frame.m_bMediaShareState;
    state.bWebShareOn = m_frame.IsWebShareOn();
    // The menus' commands wait for the rebuild (the main frame holds them back): their operator items stay
    // grayed meanwhile.
    state.bOperator = !m_frame.IsReconnecting() && m_frame.IsOperator();
    state.bNotFollowing = m_frame.IsNotFollowing();
    const ConfLayoutBlock& layout = m_frame.GetLayoutBlock();
    state.nLayoutMode = layout.bMode;
    state.nMainDisplay = layout.bMainDisplay;
    state.nSecondDisplayMode = GetSecondDisplayWallMode() > 0 ? GetSecondDisplayWallMode() : 0;
    state.bChatAreaShown = layout.bChatHidden == 0;
    state.bCanToggleChatArea = m_frame.CanToggleChatArea();
    state.bVersionLocked = m_frame.IsVersionLocked();
    state.bHasSecondMonitor = m_frame.HasSecondMonitor();
    state.bMicMuted = m_frame.IsMicMuted();
    state.bSpeakerMuted = m_frame.IsSpeakerMuted();
    if (!g_strLangFile.IsEmpty())
    {
        char szLanguage[64] = {0};
        GetPrivateProfileStringA("Language", "Language", "", szLanguage, sizeof(szLanguage), g_strLangFile);
        state.strLanguage = szLanguage;
    }
}

BOOL CToolbarHostImpl::IsInPrivateSpeak()
{
    return !m_frame.IsReconnecting() && m_frame.IsInPrivateSpeak();
}

int CToolbarHostImpl::GetOwnGroupSize()
{
    if (m_frame.IsReconnecting())
        return 0;
    const PrivateSpeakBlock* pOwn = m_frame.GetOwnPrivateSpeak();
    return pOwn != NULL && pOwn->dwGroupID != 0 ? m_frame.CountGroupUsers(pOwn->dwGroupID) : 0;
}

void CToolbarHostImpl::ExitPrivateSpeak()
{
    m_frame.ExitPrivateSpeak();
}

BOOL CToolbarHostImpl::IsRecording()
{
    return m_frame.IsRecording();
}

BOOL CToolbarHostImpl::IsRecordAllowed()
{
    return !m_frame.IsReconnecting() && m_frame.IsRecordAllowed();
}

const ConfOptions* CToolbarHostImpl::GetConfOptions()
{
    return m_frame.IsReconnecting() ? NULL : m_frame.GetConfOptions();
}

void CToolbarHostImpl::GetLoginState(uint8_t& bConfMode, uint8_t& bLeadState)
{
    const ConfLoginInfo* pInfo = m_frame.IsReconnecting() ? NULL : m_frame.GetLoginInfo();
    bConfMode = pInfo != NULL ? pInfo->bConfMode : 0;
    bLeadState = pInfo != NULL ? pInfo->bLeadState : 0;
}

void CToolbarHostImpl::StartConfRecordCmd()
{
    m_frame.StartConfRecordCmd();
}

void CToolbarHostImpl::StopConfRecordCmd()
{
    m_frame.StopConfRecordCmd();
}

int CToolbarHostImpl::ResetDocumentShare()
{
    // A document is shared with the room through the session and the whiteboard's login: not during a relogin.
    if (m_frame.IsReconnecting())
        return 0;
    return m_frame.GetDocumentShare().ResetDocumentShare();
}

BOOL CToolbarHostImpl::ShowDocumentOpen(BOOL bWhiteboardAllowed)
{
    return m_frame.GetDocumentShare().ShowDocumentOpen(bWhiteboardAllowed);
}

BOOL CToolbarHostImpl::ShowCmdPanel(int nMode, int nSeconds)
{
    if (g_pCmdPanel == NULL || g_pCmdPanel->GetSafeHwnd() == NULL)
        return FALSE;
    g_pCmdPanel->ShowPanel(nMode, nSeconds);
    return TRUE;
}

int CToolbarHostImpl::GetSecondDisplayWallMode()
{
    return m_frame.m_pSecondDisplay != NULL ? m_frame.m_pSecondDisplay->GetMode() : -1;
}

void CToolbarHostImpl::EnableChatButton(BOOL bEnable)
{
    // The chat panel's hide/show-chat button follows the toolbar's rule for the shared views.
    CDlgChat* pChat = m_frame.m_pChat;
    if (pChat == NULL || pChat->GetSafeHwnd() == NULL)
        return;
    CWnd* pButton = pChat->GetDlgItem(CDlgChat::IDC_HIDE);
    if (pButton != NULL)
        pButton->EnableWindow(bEnable);
}

void CToolbarHostImpl::EnableWebAddressBar(BOOL bEnable)
{
    CWebFrame* pWeb = m_frame.m_pWebFrame;
    if (pWeb != NULL && pWeb->GetSafeHwnd() != NULL)
        pWeb->EnableAddressBar(bEnable);
}

void CToolbarHostImpl::HideConvertDlg()
{
    if (m_frame.m_pWhiteboard != NULL)
        m_frame.m_pWhiteboard->HideConvertDlg();
}

void CToolbarHostImpl::ShowChatArea(int nShow)
{
    m_frame.SetChatHidden(nShow == 0);
}

void CToolbarHostImpl::LayoutTraining(int nOn)
{
    if (nOn)
        m_frame.LayoutTraining(TRUE);
}

void CToolbarHostImpl::SetDefaultUI()
{
    m_frame.SetDefaultUI();
}

void CToolbarHostImpl::ToggleThickFrame()
{
    m_frame.ToggleThickFrame();
}
