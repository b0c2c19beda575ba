// VMainFrame: start-up stages, the conference pump, the ordered release and the main frame's services; the
// deferred notifications are in FrameNotifications.cpp, the conference and user events in ConfEvents.cpp.
#include "VMainFrame.h"

#include <string.h>
#include <memory>
#include "ChildPlace.h"
#include "DataMessage.h"
#include "DefaultPrinter.h"
#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "MainMenuCommands.h"
#include "MediaEngine.h"
#include "PromptDlg.h"
#include "ToolbarIds.h"
#include "TraceLog.h"
#include "Vdlgbase.h"
#include "WmvRecorder.h"

namespace
{
// Group ids as the user list keys them: shifted so that the root's parent (-1) is not negative.
const int GROUP_KEY_SHIFT = 10;
} // namespace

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

// ---------------------------------------------------------------------------------------------------------
// Stages

void VMainFrame::Init()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    IConfUserList* pList = GetUserList();
    IConference* pConf = GetConference();
    if (m_pDevice != NULL)
        m_pDevice->SetOwnUserId(GetOwnUserId());
    if (m_pInfoBar != NULL)
    {
        m_pInfoBar->SetConfName(pInfo != NULL ? CString(pInfo->szConfName, (int)strnlen(pInfo->szConfName, 64))
                                              : CString());
        m_pInfoBar->SetMemberCount(pList != NULL ? pList->GetCount() : 0);
    }
    TraceLog("VMainFrame::Init 8\n");
    if (HasWindow(m_pToolbar) && pInfo != NULL)
    {
        m_pToolbar->SetConfMode(pInfo->bConfMode);
        m_pToolbar->SetLeadState(pInfo->bLeadState);
        m_pToolbar->SetUserType(pInfo->bUserType);
    }
    if (HasWindow(m_pChat))
        m_pChat->UpdateRecipients(GetChatMode());
    if (m_pUserListDlg != NULL)
    {
        m_pUserListDlg->SetHost(&m_userListHost);
        m_pUserListDlg->SetOwnUser(GetOwnUserId(), this);
    }
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->SetHost(&m_remoteControlHost);
    if (pList != NULL)
        pList->SetUserSink(this);
    if (pConf != NULL)
        pConf->SetEventSink(this);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->AddRequestGroup();

    // Organisation groups, keys shifted by 10. A group listed before its parent is placed once its parent
    // is in the tree; a group whose parent never comes goes to the root.
    int nGroups = 0;
    OrgNode* pGroups = pConf != NULL ? pConf->GetOrgList(&nGroups) : NULL;
    if (m_pUserListDlg != NULL && pGroups != NULL && nGroups > 0)
    {
        std::vector<OrgNode> pending(pGroups, pGroups + nGroups);
        for (OrgNode& g : pending)
        {
            g.nParentID += GROUP_KEY_SHIFT;
            g.nGroupID += GROUP_KEY_SHIFT;
        }
        bool bPlaced = true;
        while (!pending.empty() && bPlaced)
        {
            bPlaced = false;
            for (size_t i = 0; i < pending.size();)
            {
                const OrgNode& g = pending[i];
                HTREEITEM hParent = NULL;
                if (g.nParentID == -1 + GROUP_KEY_SHIFT)
                    m_pUserListDlg->AddGroup(g);
                else if ((hParent = m_pUserListDlg->FindGroup(g.nParentID)) != NULL)
                    m_pUserListDlg->AddSubGroup(g, hParent);
                else
                {
                    i++;
                    continue;
                }
                pending.erase(pending.begin() + (long)i);
                bPlaced = true;
            }
        }
        for (const OrgNode& g : pending)
        {
            TraceLog("VMainFrame::Init group %d has no parent %d; placed at the root\n", g.nGroupID,
                     g.nParentID);
            m_pUserListDlg->AddGroup(g);
        }
        m_pUserListDlg->RefreshGroupCounts();
    }

    ConfUserInfo* pUsers = NULL;
    int nUsers = CopyUserList(&pUsers);
    std::unique_ptr<ConfUserInfo[]> users(pUsers);
    TraceLog("当前有 %d 个用户!\n", nUsers);
    for (int i = 0; i < nUsers && m_pUserListDlg != NULL; i++)
        m_pUserListDlg->AddUser(UserRecordForTree(users[i]));
    users.reset();

    SetTimer(TIMER_PUMP, 50, NULL);
    CreateWBPanels();
    if (pInfo != NULL)
    {
        CString strStatus;
        CString strServer(pInfo->szAVServerIP, (int)strnlen(pInfo->szAVServerIP, 16));
        strStatus.Format(GetLangString("IDS_LOGINWHICHSERVER"), (LPCSTR)strServer);
        m_strStatus = strStatus;
        ShowStatusText(m_strStatus);
    }
    TraceLog("VMainFrame::Init 10\n");

    delete[] m_pszSavedPrinter;
    m_pszSavedPrinter = SaveDefaultPrinter();

    // Alone in the room: the room's options decide the chat and recording permissions.
    ConfOptions* pOptions = GetConfOptions();
    if (pList != NULL && pList->GetCount() == 1 && pOptions != NULL)
    {
        uint8_t bChat = (uint8_t)(((pOptions->bFlags17 & 0x80) ? 1 : 0) + ((pOptions->bFlags18 & 0x01) ? 2 : 0));
        SetChatMode(bChat);
        if ((pOptions->bFlags18 & 0x02) == 0)
            SetRecordAllowed(0);
    }
}

void VMainFrame::CreateWBPanels()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (m_pWhiteboard == NULL)
    {
        m_pWhiteboard = new CDlgWhiteboard(this);
        if (m_pWhiteboard->CreatePanel(this))
        {
            m_pWhiteboard->SetStatusSink(this);
            SetWhiteboardPanel(m_pWhiteboard);
        }
    }
    if (m_pDocList == NULL)
    {
        m_pDocList = new CDlgDocList(pInfo != NULL ? pInfo->dwConfeID : 0, this);
        if (m_pDocList->CreatePanel(this))
        {
            m_pDocList->SetOwnerCallback(this);
            if (m_pWhiteboard != NULL)
                m_pDocList->SetFileTrsMgr(m_pWhiteboard->GetFileTrsMgr());
            SetDocListPanel(m_pDocList);
        }
    }
    if (pInfo != NULL && pInfo->bConfMode == 1 && GetOwnLeadState() != 2)
        EnableWBOperate(FALSE, FALSE);
    else
        EnableWBOperate(TRUE, FALSE);
}

void VMainFrame::InitEx()
{
    TraceLog("VMainFrame::InitEx RCLogin Begin %d \n", (int)GetTickCount());
    RCLogin();
    TraceLog("VMainFrame::InitEx RCLogin End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::InitEx MediaInit Begin %d \n", (int)GetTickCount());
    MediaInit();
    TraceLog("VMainFrame::InitEx MediaInit End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::InitEx WBLogin Begin %d \n", (int)GetTickCount());
    WBLogin();
    TraceLog("VMainFrame::InitEx WBLogin End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::InitEx WBLogin Begin %d \n", (int)GetTickCount());
    MediaServerLogin();
    TraceLog("VMainFrame::InitEx WBLogin End %d \n", (int)GetTickCount());
}

void VMainFrame::RCLogin()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (pInfo == NULL)
        return;
    CString strServer(pInfo->szScreenServerIP, (int)strnlen(pInfo->szScreenServerIP, 16));
    if (m_pShareArea != NULL)
        m_pShareArea->StartSender(strServer, pInfo->szScreenServerPort, pInfo->wUserID, pInfo->dwScreenPassword,
                                  this);
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->SetScreenServer(strServer, pInfo->szScreenServerPort, pInfo->wUserID,
                                          pInfo->dwScreenPassword);
}

void VMainFrame::WBLogin()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (m_pWhiteboard == NULL || pInfo == NULL)
        return;
    m_pWhiteboard->Login(CString(pInfo->szWBServerIP, (int)strnlen(pInfo->szWBServerIP, 16)), pInfo->wWBServerPort,
                         pInfo->dwConfeID, pInfo->dwUserNumber, pInfo->dwWBPassword,
                         CString(pInfo->szFTPServerIP, (int)strnlen(pInfo->szFTPServerIP, 16)),
                         pInfo->wFTPServerPort);
}

void VMainFrame::WBLogout()
{
    if (m_pWhiteboard != NULL)
        m_pWhiteboard->Logout();
}

void VMainFrame::MediaServerLogin()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (m_pMediaPlayer == NULL || pInfo == NULL)
        return;
    m_pMediaPlayer->ConnectServer(CString(pInfo->szMediaServerIP, (int)strnlen(pInfo->szMediaServerIP, 16)),
                                  pInfo->wMediaServerPort, pInfo->wUserID, pInfo->dwMediaPassword, this);
}

void VMainFrame::MediaServerLogout()
{
    if (m_pMediaPlayer != NULL)
        m_pMediaPlayer->DisconnectServer();
}

void VMainFrame::StopScreenSender()
{
    if (m_pShareArea != NULL)
        m_pShareArea->StopSender();
}

BOOL VMainFrame::MediaInit()
{
    const MediaEngineApi& api = GetMediaEngineApi();
    TraceLog("VMainFrame::MediaInit 1\n");
    const int nDevices = api.pfnVideoDeviceCount != NULL ? api.pfnVideoDeviceCount() : 0;
    for (int i = 1; i < nDevices && i < MAX_CAMERAS; i++)
    {
        if (m_pMedia[i] != NULL)
            continue;
        m_pMedia[i] = api.pfnCreate != NULL ? api.pfnCreate(1) : NULL;
        if (m_pMedia[i] != NULL)
            m_pMedia[i]->SetEventSink(this);
    }
    if (m_pRecvMedia == NULL)
    {
        m_strStatus = GetLangString("IDS_MULTIERROR");
        ShowStatusText(m_strStatus);
        return FALSE;
    }
    if (m_pDevice != NULL)
        m_pDevice->SetMediaEngines(m_pMedia);
    // The primary object carries the audio of the video windows' local recordings.
    InitWmvRecorders(m_pRecvMedia);
    TraceLog("VMainFrame::MediaInit 2\n");
    m_pAudioEngine = m_pRecvMedia->GetAudioEngine();
    m_pVideoEngine = m_pRecvMedia->GetVideoEngine();

    // The panel reports the audio capture result and a mask of the cameras that run.
    uint8_t bAudio = 0, bVideoMask = 0;
    if (m_pDevice != NULL)
        m_pDevice->StartAVCapture(&bAudio, &bVideoMask);
    if (bAudio)
    {
        m_strStatus = GetLangString("IDS_AUDIOOK");
        ShowStatusText(m_strStatus);
    }
    else
        ShowErrorPrompt(GetLangString("IDS_ERROR"), GetLangString("IDS_AUDIOINERROR"), 5);
    if (bVideoMask != 0)
    {
        m_strStatus = GetLangString("IDS_VIDEOOK");
        ShowStatusText(m_strStatus);
    }
    else if (nDevices < 1)
    {
        m_strStatus = GetLangString("IDS_NOVIDEO");
        ShowStatusText(m_strStatus);
    }
    else
        ShowErrorPrompt(GetLangString("IDS_ERROR"), GetLangString("IDS_VIDEOERROR"), 5);

    TraceLog("VMainFrame::MediaInit 11\n");
    ConfLoginInfo* pInfo = GetLoginInfo();
    for (int i = 0; i < MAX_CAMERAS && pInfo != NULL; i++)
    {
        if (m_pMedia[i] == NULL)
            continue;
        m_pMedia[i]->ConnectAVServer((uint16_t)(pInfo->wUserID + i),
                                     CString(pInfo->szAVServerIP, (int)strnlen(pInfo->szAVServerIP, 16)),
                                     pInfo->wAVServerPort, pInfo->dwAVPassword);
        m_pMedia[i]->SetUseTcp((uint8_t)m_bUseTcp);
    }
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->SetMediaEngine(static_cast<ISonoveilAudio*>(m_pAudioEngine));
    TraceLog("VMainFrame::MediaInit 12\n");
    if (m_dwMediaStartWaitMs > 0)
        Sleep(m_dwMediaStartWaitMs);

    ConfOptions* pOptions = GetConfOptions();
    if (pOptions != NULL)
    {
        if (pOptions->bFlags19 & 0x80)
            RequestSpeek();
        if (pOptions->bFlags20 & 0x01)
            RecvVideo(GetOwnUserId(), 1);
        if ((pOptions->bFlags20 & 0x02) && m_pUserListDlg != NULL)
            m_pUserListDlg->SetUserBroadcast(GetOwnUserId(), TRUE);
    }
    return TRUE;
}

void VMainFrame::MediaRelease()
{
    const MediaEngineApi& api = GetMediaEngineApi();
    TraceLog("VMainFrame::MediaRelease 0,%d\n", (int)GetTickCount());
    if (m_pDevice != NULL)
        m_pDevice->StopAVCapture();
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->SetMediaEngine(NULL);
    TraceLog("VMainFrame::MediaRelease 1,%d\n", (int)GetTickCount());
    ReleaseWmvRecorders();
    m_pAudioEngine = NULL;
    m_pVideoEngine = NULL;
    m_pRecvMedia = NULL;
    for (int i = 0; i < MAX_CAMERAS; i++)
    {
        if (m_pMedia[i] == NULL)
            continue;
        m_pMedia[i]->DisconnectAVServer();
        if (api.pfnDestroy != NULL)
            api.pfnDestroy(m_pMedia[i]);
        m_pMedia[i] = NULL;
        TraceLog("VMainFrame::MediaRelease 2 i=%d\n", i);
    }
    TraceLog("VMainFrame::MediaRelease 3,%d\n", (int)GetTickCount());
}

void VMainFrame::WBRelease()
{
    TraceLog("VMainFrame::WBRelease 1\n");
    WBLogout();
    TraceLog("VMainFrame::WBRelease 2\n");
    // The tree lets go of the file store before the whiteboard library is destroyed.
    if (m_pDocList != NULL)
        m_pDocList->SetFileTrsMgr(NULL);
    if (m_pWhiteboard != NULL)
    {
        if (m_pWhiteboard->GetSafeHwnd() != NULL)
            m_pWhiteboard->DestroyWindow();
        delete m_pWhiteboard;
        m_pWhiteboard = NULL;
        m_pWhiteboardRef = NULL;
    }
    TraceLog("VMainFrame::WBRelease 3\n");
    if (m_pDocList != NULL)
    {
        if (m_pDocList->GetSafeHwnd() != NULL)
            m_pDocList->DestroyWindow();
        delete m_pDocList;
        m_pDocList = NULL;
        m_pDocListRef = NULL;
    }
    TraceLog("VMainFrame::WBRelease 4\n");
}

void VMainFrame::Release()
{
    // A relogin under way ends first: from here on only this thread uses the conference object.
    StopRelogin();
    if (GetSafeHwnd() != NULL)
        KillTimer(TIMER_PUMP);
    if (m_hasRelease)
    {
        TraceLog("VMainFrame::Release m_hasRelease 12%d\n", (int)GetTickCount());
        return;
    }
    m_hasRelease = 1;
    m_bTearingDown = TRUE;
    TraceLog("VMainFrame::Release StopScreenBroadcast %d\n", (int)GetTickCount());
    StopScreenBroadcast();
    TraceLog("VMainFrame::Release %d\n", (int)GetTickCount());
    StopRecordConf();
    TraceLog("VMainFrame::Release 0,%d\n", (int)GetTickCount());
    if (GetConference() != NULL)
        LogOutConf();
    TraceLog("VMainFrame::Release 1,%d\n", (int)GetTickCount());
    ClearVideoWindows();
    TraceLog("VMainFrame::Release 2 %d\n", (int)GetTickCount());
    m_cycle.Close();
    TraceLog("VMainFrame::Release 3,%d\n", (int)GetTickCount());
    if (m_pInfoBar != NULL)
        m_pInfoBar->StopTimers();
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->Release();
    TraceLog("VMainFrame::Release 4,%d\n", (int)GetTickCount());
    StopScreenSender();
    TraceLog("VMainFrame::Release 5,%d\n", (int)GetTickCount());
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->StopControl();
    TraceLog("VMainFrame::Release 5-1,%d\n", (int)GetTickCount());
    WBRelease();
    TraceLog("VMainFrame::Release 6,%d\n", (int)GetTickCount());
    MediaRelease();
    TraceLog("VMainFrame::Release 7,%d\n", (int)GetTickCount());
    DestroyChildWindows();
    TraceLog("VMainFrame::Release 8%d\n", (int)GetTickCount());
    if (GetConference() != NULL)
        ConfRelease();
    TraceLog("VMainFrame::Release 9,%d\n", (int)GetTickCount());
    MediaServerLogout();
    TraceLog("VMainFrame::Release 10,%d\n", (int)GetTickCount());
    if (GetSafeHwnd() != NULL && IsWindowVisible())
        ShowWindow(SW_HIDE);
    TraceLog("VMainFrame::Release 11,%d\n", (int)GetTickCount());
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

void VMainFrame::FinishRemoval()
{
    m_bRemoved = FALSE;
    Release();
    CString strFormat = GetLangString("IDS_MES17");
    m_strStatus.Format(strFormat, (LPCSTR)m_strRemovedReason, (int)m_wRemovedLeftTime);
    TraceLog("%s\n", (LPCSTR)m_strStatus);
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), m_strStatus, 0, PROMPT_OK, this, CString());
    dlg.DoModal();
    m_bForcedClose = 1;
    if (GetSafeHwnd() != NULL)
        PostMessage(WM_CLOSE);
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

BOOL VMainFrame::IsOperator()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    return pInfo != NULL && (pInfo->bConfMode == 0 || GetOwnLeadState() == 2 || GetOwnUserType() == 0);
}

BOOL VMainFrame::IsControlledPresenter()
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    return pInfo != NULL && pInfo->bConfMode == 1 && GetOwnLeadState() == 2;
}

BOOL VMainFrame::IsPresenterOrChair()
{
    return GetLoginInfo() != NULL && (GetOwnLeadState() == 2 || GetOwnUserType() == 0);
}

int VMainFrame::UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bVideoIndex,
                             uint8_t bAudioCount, uint8_t bAudioIndex)
{
    if (bAudio == 0xFF)
        bAudio = (uint8_t)m_nAudio;
    if (bVideoCount == 0xFF)
        bVideoCount = m_bVideoCount;
    if (bVideoIndex == 0xFF)
        bVideoIndex = m_bVideoIndex;
    if (bAudioCount == 0xFF)
        bAudioCount = m_bAudioCount;
    if (bAudioIndex == 0xFF)
        bAudioIndex = m_bAudioIndex;
    if (bVideoMask == (uint8_t)m_nVideoMask && bAudio == (uint8_t)m_nAudio && bVideoCount == m_bVideoCount &&
        bVideoIndex == m_bVideoIndex && bAudioCount == m_bAudioCount && bAudioIndex == m_bAudioIndex)
        return 0;
    m_nVideoMask = bVideoMask;
    m_nAudio = bAudio;
    m_bVideoCount = bVideoCount;
    m_bVideoIndex = bVideoIndex;
    m_bAudioCount = bAudioCount;
    m_bAudioIndex = bAudioIndex;
    if (HasWindow(m_pToolbar))
        m_pToolbar->EnableSpeakButton(bAudio != 0);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->UpdateOwnDevice(bVideoMask, bAudio, bVideoCount, bVideoIndex, bAudioCount, bAudioIndex);
    return CConfSession::UpdateDevice(bVideoMask, bAudio, bVideoCount, bVideoIndex, bAudioCount, bAudioIndex);
}

ISonoveilMedia* VMainFrame::MediaFor(uint16_t wMediaID, bool* pbOwnCamera)
{
    const uint16_t wOwn = GetOwnUserId();
    const bool bOwn = wOwn != 0 && (uint16_t)(wMediaID & ~7) == wOwn;
    if (pbOwnCamera != NULL)
        *pbOwnCamera = bOwn;
    return bOwn ? m_pMedia[wMediaID & 7] : m_pRecvMedia;
}

BOOL VMainFrame::MediaVideoRecv(uint16_t wMediaID, int nRenderParam)
{
    TraceLog("VMainFrame::MediaVideoRecv 1\r\n");
    HWND hVideo = AttachVideo(wMediaID, nRenderParam);
    m_cycle.RemoveVideo(wMediaID);
    bool bOwn = false;
    ISonoveilMedia* pMedia = MediaFor(wMediaID, &bOwn);
    if (pMedia == NULL)
    {
        if (bOwn)
            return TRUE;
        TraceLog("VMainFrame::MediaVideoRecv 7\r\n");
        return FALSE;
    }
    TraceLog("VMainFrame::MediaVideoRecv 2\r\n");
    pMedia->RecvVideo(wMediaID, nRenderParam, m_hWnd, hVideo, WM_VIDEO_RECEIVED);
    TraceLog("VMainFrame::MediaVideoRecv 3\r\n");
    ISonoveilRenderer* pRenderer = pMedia->QueryVideo(wMediaID);
    TraceLog("VMainFrame::MediaVideoRecv 4\r\n");
    char szName[70] = {0};
    CString strTitle;
    if (GetUserList() != NULL)
        GetUserList()->GetUserName((uint16_t)(wMediaID & ~7), szName, sizeof(szName));
    const int nChannel = wMediaID & 7;
    if (nChannel > 0)
        strTitle.Format("%s-%d", szName, nChannel + 1);
    else
        strTitle = szName;
    TraceLog("VMainFrame::MediaVideoRecv 5\r\n");
    if (pRenderer != NULL)
        SetVideoOverlay(wMediaID, strTitle, pRenderer);
    TraceLog("VMainFrame::MediaVideoRecv 6\r\n");
    return TRUE;
}

void VMainFrame::MediaVideoStop(uint16_t wMediaID)
{
    ISonoveilMedia* pMedia = MediaFor(wMediaID, NULL);
    DetachVideo(wMediaID);
    m_cycle.PushBackVideo(wMediaID);
    if (pMedia != NULL)
        pMedia->StopRecvVideo(wMediaID);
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
    // nobody receives while check-receivers is on.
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
    ConfLoginInfo* pInfo = GetLoginInfo();
    return pInfo != NULL && pInfo->bConfMode == 1 && GetOwnLeadState() != 2 && !m_bNotFollowing;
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
