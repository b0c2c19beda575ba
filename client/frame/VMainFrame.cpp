// VMainFrame: construction, the conference pump, the menu commands and the main frame's services. The start-up
// stages are in FrameStartup.cpp, the media engines in FrameMedia.cpp, the ordered release in FrameRelease.cpp,
// the deferred notifications in FrameNotifications.cpp, the conference and user events in ConfEvents.cpp.
#include "VMainFrame.h"

#include <string.h>
#include <memory>
#include "ChildPlace.h"
#include "DataMessage.h"
#include "DlgChat.h"
#include "DlgDocList.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "MainMenuCommands.h"
#include "MediaEngine.h"
#include "PromptDlg.h"
#include "ToolbarIds.h"
#include "TraceLog.h"

VMainFrame::VMainFrame(LPCSTR pszClientIni)
    : VDlgMain(NULL), CConfSession(pszClientIni), m_bForcedClose(0), m_bExitWithoutAsking(0), m_bScreenViewState(0), m_bMediaShareState(0),
      m_bNotFollowing(0), m_nVideoMask(0), m_nAudio(0), m_bVideoCount(0), m_bVideoIndex(0), m_bAudioCount(0),
      m_bAudioIndex(0), m_dwMediaStartWaitMs(1000), m_dwReloginRetryMs(7000), m_bPumping(FALSE), m_bRelogin(FALSE),
      m_nPendingSkin(-1), m_bRemoved(FALSE), m_wRemovedLeftTime(0)
{
    memset(m_szLastLogin, 0, sizeof(m_szLastLogin));
    m_hasRelease = 0;
    m_pRecordSink = NULL;
    m_pScreenRecorder = NULL;
    const MediaEngineApi& api = GetMediaEngineApi();
    ISonoveilMedia* pPrimary = api.pfnCreate != NULL ? api.pfnCreate(0) : NULL;
    m_pRecvMedia = pPrimary;
    m_pMedia[0] = pPrimary;
    if (pPrimary != NULL)
        pPrimary->SetEventSink(this);
}

VMainFrame::~VMainFrame()
{
    DestroyTVWall();
}

IAppFrame* VMainFrame::Create()
{
    return new VMainFrame();
}

void VMainFrame::DoOnTime()
{
    // A modal prompt opened by an event keeps the timers running: the pump never runs inside itself. While
    // a relogin runs, the conference object is the relogin thread's.
    if (m_bPumping || m_bRelogin || GetConference() == NULL)
        return;
    m_bPumping = TRUE;
    int nResult = 0;
    while (GetConference() != NULL && !m_bRemoved && m_nPendingEnd == 0 && (nResult = GetConference()->Poll()) > 0)
    {
    }
    m_bPumping = FALSE;

    if (m_bRemoved)
    {
        // The removal is acted on only now that Poll has returned: the conference object is released
        // outside its own call.
        FinishRemoval();
        return;
    }
    if (m_nPendingEnd != 0)
    {
        FinishPendingEnd();
        return;
    }
    RecordLayoutOnTime();
    if (nResult >= 0)
        return;
    KillTimer(TIMER_PUMP);
    TraceLog("VMainFrame::DoOnTime 1 nRet = %d\n", nResult);
    TraceLog("VMainFrame::DoOnTime 2\n");
    TraceLog("VMainFrame::DoOnTime 4\n");
    OpenReconnectNotice();
}

BOOL VMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // While a relogin runs, the session's login, user list and own record are the relogin thread's: menu
    // commands are not carried out (but the exit, which stops the relogin first).
    const UINT nID = LOWORD(wParam);
    if (lParam == 0 && m_bRelogin && nID >= 0x8000 && nID != ID_TB_EXIT)
    {
        TraceLog("VMainFrame: menu command %u held back while the conference is restored\n", nID);
        return TRUE;
    }
    if (VDlgMain::OnCommand(wParam, lParam))
        return TRUE;
    if (lParam != 0)
        return HIWORD(wParam) == BN_CLICKED && RunLeftColumnTab(*this, LOWORD(wParam));
    return RunMainMenuCommand(*this, LOWORD(wParam));
}

int VMainFrame::GetSpeakerCount()
{
    return m_pUserListDlg != NULL ? m_pUserListDlg->GetSpeakerCount() : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Services

void VMainFrame::ShowStatusText(const CString& strText)
{
    if (HasWindow(m_pChat))
        m_pChat->AddSystemMessage(strText);
    TraceLog("%s\n", (LPCSTR)strText);
}

void VMainFrame::ShowUserStatusText(const CString& strFormat, uint16_t wMediaID)
{
    IConfUserList* pList = GetUserList();
    char szName[64] = {0};
    if (pList == NULL || pList->GetUserName((uint16_t)(wMediaID & ~7), szName, sizeof(szName)) < 0)
        return;
    m_strStatus.Format(strFormat, szName, (int)wMediaID);
    ShowStatusText(m_strStatus);
}

void VMainFrame::ShowErrorPrompt(const CString& strTitle, const CString& strText, int nSeconds)
{
    CPromptDlg dlg(strTitle, strText, nSeconds, PROMPT_OK, this, CString());
    dlg.DoModal();
}

void VMainFrame::ShowUserLine(const char* pszKeyB, const char* pszKeyA, uint16_t wMediaID)
{
    CString strFormat;
    strFormat.Format("%s %%s(%%d) %s", (LPCSTR)GetLangString(pszKeyB), (LPCSTR)GetLangString(pszKeyA));
    ShowUserStatusText(strFormat, wMediaID);
}

void VMainFrame::ShowStatusAndTip(const char* pszKey)
{
    m_strStatus = GetLangString(pszKey);
    ShowStatusText(m_strStatus);
    m_tip.ShowTip(m_strStatus);
}

VMainFrame::OwnRoles VMainFrame::ReadOwnRoles()
{
    OwnRoles roles;
    const ConfLoginInfo* pInfo = GetLoginInfo();
    if (pInfo == NULL)
        return roles;
    roles.bLoggedIn = true;
    roles.wUserID = pInfo->wUserID;
    roles.bConfMode = pInfo->bConfMode;
    roles.bLeadState = GetOwnLeadState();
    roles.bUserType = GetOwnUserType();
    const ConfUserInfo* pOwn = GetOwnUser();
    roles.bOwnRecordPresenter = pOwn != NULL && pOwn->bLeadState == 2;
    return roles;
}

// While a relogin runs the login record and the own user are the relogin thread's: the roles kept at the
// loss answer instead, without reading them.
VMainFrame::OwnRoles VMainFrame::CurrentRoles()
{
    return IsReconnecting() ? m_lossRoles : ReadOwnRoles();
}

BOOL VMainFrame::IsOperator()
{
    const OwnRoles r = CurrentRoles();
    return r.bLoggedIn && (r.bConfMode == 0 || r.bLeadState == 2 || r.bUserType == 0);
}

BOOL VMainFrame::IsControlledPresenter()
{
    const OwnRoles r = CurrentRoles();
    return r.bLoggedIn && r.bConfMode == 1 && r.bLeadState == 2;
}

BOOL VMainFrame::IsPresenterOrChair()
{
    const OwnRoles r = CurrentRoles();
    return r.bLoggedIn && (r.bLeadState == 2 || r.bUserType == 0);
}

void VMainFrame::OnLeadChanged(uint16_t wUserID, int nState)
{
    if (nState == 2 && wUserID == GetOwnUserId())
        EnableWBOperate(TRUE, TRUE);
    else if (nState == 2)
        EnableWBOperate(FALSE, FALSE);
    else
        EnableWBOperate(TRUE, FALSE);
}

void VMainFrame::SyncLayout()
{
    // The controlled presenter sends the layout block to everyone when it changed, without the videos
    // nobody receives while check-receivers is on. During a relogin the sync waits for the rebuild.
    if (IsReconnecting())
    {
        HoldLayoutSync();
        return;
    }
    if (!IsControlledPresenter() || GetConference() == NULL)
        return;
    m_layout.wRefHeight = (uint16_t)GetSystemMetrics(SM_CYSCREEN);
    uint16_t wChatTop = 0;
    if (HasWindow(m_pChat))
    {
        CRect rc;
        m_pChat->GetWindowRect(&rc);
        ScreenToClient(&rc);
        wChatTop = (uint16_t)(rc.top > 0 ? rc.top : 0);
    }
    m_layout.wSplitter = wChatTop;
    m_sendLayout = m_layout;
    if (m_bCheckReceivers)
        ClearUnreceivedIds(m_sendLayout);
    if (memcmp(&m_sendLayout, &m_lastSentLayout, sizeof(m_sendLayout)) == 0)
        return;
    m_lastSentLayout = m_sendLayout;
    SendData(0, DM_LAYOUT, &m_sendLayout, sizeof(m_sendLayout));
}

BOOL VMainFrame::FollowsPresenter()
{
    const OwnRoles r = CurrentRoles();
    return r.bLoggedIn && r.bConfMode == 1 && r.bLeadState != 2 && !m_bNotFollowing;
}

void VMainFrame::EnableWBOperate(BOOL bEnable, BOOL bRefresh)
{
    if (m_pDocList != NULL)
        m_pDocList->EnableOperate(bEnable, bRefresh);
    if (m_pWhiteboard != NULL)
        m_pWhiteboard->EnableOperate(bEnable);
}

int VMainFrame::CountGroupUsers(int32_t nGroupID)
{
    ConfUserInfo* pUsers = NULL;
    int nUsers = CopyUserList(&pUsers);
    std::unique_ptr<ConfUserInfo[]> users(pUsers);
    int nCount = 0;
    for (int i = 0; i < nUsers; i++)
        nCount += reinterpret_cast<const PrivateSpeakBlock*>(users[i].abyUserData)->dwGroupID == nGroupID;
    return nCount;
}

void VMainFrame::ToggleFollowPresenter()
{
    m_bNotFollowing = !m_bNotFollowing;
    if (!m_bNotFollowing)
        ApplyPendingLayout();
}

BOOL VMainFrame::ApplyPendingLayout()
{
    // In free mode a stored layout stays pending.
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (!m_bPendingLayout || pInfo == NULL || pInfo->bConfMode != 1)
        return FALSE;
    m_bPendingLayout = FALSE;
    return ApplyPresenterLayout(reinterpret_cast<const BYTE*>(&m_pendingLayout), sizeof(m_pendingLayout));
}
