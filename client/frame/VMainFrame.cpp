// VMainFrame: start-up stages, the conference pump, the ordered release, deferred notifications, the main
// frame's services and the conference and user events.
#include "VMainFrame.h"

#include <mmsystem.h>
#include <stdio.h>
#include <string.h>
#include <memory>
#include "ConfDataDispatch.h"
#include "ConfDataRouter.h"
#include "ConfNotify.h"
#include "DataMessage.h"
#include "DefaultPrinter.h"
#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
#include "DlgFileTransfer.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "MainMenuCommands.h"
#include "MediaEngine.h"
#include "OnlineNotifyDlg.h"
#include "PromptDlg.h"
#include "DlgReconnect.h"
#include "TraceLog.h"
#include "Vdlgbase.h"
#include "WmvRecorder.h"

namespace
{
const int GROUP_KEY_SHIFT = 10;
// The time of the last layout record written while recording; one value for the process.

CString Lang(const char* pszKey)
{
    return GetLangString(pszKey);
}

// True when the window object exists and has its window.
template <class T> bool HasWindow(T* p)
{
    return p != NULL && p->GetSafeHwnd() != NULL;
}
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
        strStatus.Format(Lang("IDS_LOGINWHICHSERVER"), (LPCSTR)strServer);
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
        m_strStatus = Lang("IDS_MULTIERROR");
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
        m_strStatus = Lang("IDS_AUDIOOK");
        ShowStatusText(m_strStatus);
    }
    else
        ShowErrorPrompt(Lang("IDS_ERROR"), Lang("IDS_AUDIOINERROR"), 5);
    if (bVideoMask != 0)
    {
        m_strStatus = Lang("IDS_VIDEOOK");
        ShowStatusText(m_strStatus);
    }
    else if (nDevices < 1)
    {
        m_strStatus = Lang("IDS_NOVIDEO");
        ShowStatusText(m_strStatus);
    }
    else
        ShowErrorPrompt(Lang("IDS_ERROR"), Lang("IDS_VIDEOERROR"), 5);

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
    CString strFormat = Lang("IDS_MES17");
    m_strStatus.Format(strFormat, (LPCSTR)m_strRemovedReason, (int)m_wRemovedLeftTime);
    TraceLog("%s\n", (LPCSTR)m_strStatus);
    CPromptDlg dlg(Lang("IDS_TOLVANE"), m_strStatus, 0, PROMPT_OK, this, CString());
    dlg.DoModal();
    m_bForcedClose = 1;
    if (GetSafeHwnd() != NULL)
        PostMessage(WM_CLOSE);
}

BOOL VMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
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
    strFormat.Format("%s %%s(%%d) %s", (LPCSTR)Lang(pszKeyB), (LPCSTR)Lang(pszKeyA));
    ShowUserStatusText(strFormat, wMediaID);
}

void VMainFrame::ShowStatusAndTip(const char* pszKey)
{
    m_strStatus = Lang(pszKey);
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

// ---------------------------------------------------------------------------------------------------------
// Deferred notifications

void VMainFrame::PostNotify(int nCode, int nValue)
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd != NULL)
        ::PostMessageA(hWnd, WM_CONF_NOTIFY, (WPARAM)nCode, (LPARAM)nValue);
}

void VMainFrame::PostSyncShareArea()
{
    PostNotify(CN_SYNC_SHARE_AREA, 0);
}

void VMainFrame::OnAVCLogin(int nResult)
{
    PostNotify(CN_AVC_LOGIN, nResult);
}

void VMainFrame::OnAVSLogin(int nResult)
{
    PostNotify(CN_AVS_LOGIN, nResult);
}

void VMainFrame::OnVideoSendStarted(int, int nResult)
{
    PostNotify(CN_SEND_VIDEO_STARTED, nResult);
}

void VMainFrame::OnSetTimer(uint16_t wDevice, uint16_t wValue)
{
    if (m_pDevice != NULL)
        m_pDevice->QueueVideoEvent(wDevice, wValue);
}

void VMainFrame::OnVideoSendStopped(int, int nResult)
{
    PostNotify(CN_SEND_VIDEO_STOPPED, nResult);
}

void VMainFrame::OnAudioSendStarted(int nResult)
{
    PostNotify(CN_SEND_AUDIO_STARTED, nResult);
}

void VMainFrame::OnAudioSendStopped(int nResult)
{
    PostNotify(CN_SEND_AUDIO_STOPPED, nResult);
}

void VMainFrame::OnDocDbEvent(int nEvent, int)
{
    PostNotify(CN_DOCDB_STATE, nEvent);
}

int VMainFrame::GetMainShowCmd()
{
    WINDOWPLACEMENT wp;
    memset(&wp, 0, sizeof(wp));
    wp.length = sizeof(wp);
    if (GetSafeHwnd() == NULL || !::GetWindowPlacement(m_hWnd, &wp))
        return 0;
    return (int)wp.showCmd;
}

void VMainFrame::OnDocListError(int nError, int)
{
    PostNotify(CN_DOCLIST_ERROR, nError);
}

void VMainFrame::OnScreenLogin(int nResult)
{
    PostNotify(CN_SCREEN_LOGIN, nResult);
}

void VMainFrame::OnScreenNotice(int nValue)
{
    PostNotify(CN_SCREEN_NOTICE, nValue);
}

int VMainFrame::OnScreenReceive(int nState, int)
{
    PostNotify(CN_SCREEN_RECEIVE, nState);
    return 0;
}

int VMainFrame::OnScreenSend(int nState, int)
{
    PostNotify(CN_SCREEN_SEND, nState);
    return 0;
}

void VMainFrame::OnMediaServerState(int nState)
{
    // The stream engine may report from its own thread: the state is handled on the UI thread.
    PostNotify(CN_MEDIA_SERVER_STATE, nState);
}

LRESULT VMainFrame::OnConfNotify(WPARAM wCode, LPARAM lValue)
{
    const int nValue = (int)lValue;
    const char* pszKey = NULL;
    switch ((int)wCode)
    {
    case CN_DOCLIST_ERROR:
    {
        static const char* const kKeys[6] = {NULL, "IDS_NEWERROR", "IDS_DELERROR", "IDS_RENAMEERROR",
                                             "IDS_MOVEERROR", "IDS_FLASHERROR"};
        if (nValue >= 1 && nValue <= 5)
            m_strStatus = Lang(kKeys[nValue]);
        ShowStatusText(m_strStatus);
        break;
    }
    case CN_DOCDB_STATE:
    {
        static const char* const kKeys[7] = {NULL, "IDS_LOGINDATABSEERROR", "IDS_LOGINDATABSOK",
                                             "IDS_RELOGINDATABSE", "IDS_LOGINFTPERROR", "IDS_RELOGINDATABSEOK",
                                             "IDS_RELOGINDATABSE"};
        if (nValue >= 1 && nValue <= 6)
            m_strStatus = Lang(kKeys[nValue]);
        if (nValue == 2 && m_pDocList != NULL)
            m_pDocList->RefreshList();
        ShowStatusText(m_strStatus);
        break;
    }
    case CN_AVC_LOGIN:
        m_bAVCLogin = nValue;
        m_strStatus = Lang(nValue ? "IDS_LOGINAVCOK" : "IDS_LOGINAVCERROR");
        ShowStatusText(m_strStatus);
        break;
    case CN_AVS_LOGIN:
    {
        m_bAVSLogin = TRUE;
        m_strStatus = Lang(nValue ? "IDS_LOGINAVSOK" : "IDS_LOGINAVSERROR");
        ShowStatusText(m_strStatus);
        for (int i = 0; i < VIDEO_COUNT; i++)
            if (m_pVideo[i] != NULL)
                m_pVideo[i]->StartRender(m_pRecvMedia);
        ConfUserInfo* pUsers = NULL;
        const int nUsers = CopyUserList(&pUsers);
        std::unique_ptr<ConfUserInfo[]> users(pUsers);
        const PrivateSpeakBlock* pOwnBlock = GetOwnPrivateSpeak();
        const int32_t nOwnGroup = pOwnBlock != NULL ? pOwnBlock->dwGroupID : 0;
        for (int i = 0; i < nUsers; i++)
        {
            const ConfUserInfo& user = users[i];
            if (user.wUserID == GetOwnUserId())
                continue;
            const PrivateSpeakBlock* pBlock = reinterpret_cast<const PrivateSpeakBlock*>(user.abyUserData);
            if (user.bSpeakState == 2 && pBlock->dwGroupID == nOwnGroup && m_pRecvMedia != NULL)
            {
                m_pRecvMedia->RecvAudio(user.wUserID, user.nAudioStream);
                TraceLog("Add recv Audio %d\r\n", user.wUserID);
            }
            for (int j = 0; j < user.bVideoCount && j < MAX_CAMERAS; j++)
            {
                if ((user.bBroadcastMask & (1 << j)) == 0)
                    continue;
                const uint16_t wMediaID = (uint16_t)(user.wUserID + j);
                if (MediaVideoRecv(wMediaID, user.nAudioStream) && m_pUserListDlg != NULL)
                    m_pUserListDlg->SetUserRecvVideo(wMediaID, TRUE);
                TraceLog("Add recv VideoBroadcast %d\r\n", user.wUserID);
            }
        }
        users.reset();
        if (m_bPendingLayout)
            ApplyPendingLayout();
        break;
    }
    case CN_SEND_AUDIO_STARTED:
        pszKey = "IDS_STARTSENDA";
        break;
    case CN_SEND_VIDEO_STARTED:
        pszKey = "IDS_STARTSENDV";
        break;
    case CN_SEND_AUDIO_STOPPED:
        pszKey = "IDS_STOPSENDA";
        break;
    case CN_SEND_VIDEO_STOPPED:
        pszKey = "IDS_STOPSENDV";
        break;
    case CN_SCREEN_LOGIN:
        if (nValue == 0)
        {
            const uint8_t* pParams = GetConfParams();
            uint16_t wUser = 0;
            uint32_t dwPassword = 0;
            if (pParams != NULL)
            {
                memcpy(&wUser, pParams + CP_SCREEN_BROADCAST, 2);
                memcpy(&dwPassword, pParams + CP_SCREEN_BROADCAST + 2, 4);
            }
            if (wUser != 0 && wUser != GetOwnUserId() && FindUser(wUser) != NULL && dwPassword != 0 &&
                m_pShareArea != NULL)
                ViewScreenBroadcast(wUser, dwPassword);
            m_strStatus = Lang("IDS_LOGINBROADSEVEROK");
        }
        else if (nValue == 1)
            m_strStatus = Lang("IDS_RELOGINBROADSEVEROK");
        else
            m_strStatus.Format("%s Err=%d", (LPCSTR)Lang("IDS_LOGINBROADSEVERFAIL"), nValue);
        ShowStatusText(m_strStatus);
        break;
    case CN_SCREEN_NOTICE:
        break;
    case CN_SCREEN_RECEIVE:
        if (nValue == 1)
        {
            if (m_pShareArea != NULL)
                m_pShareArea->ApplyControlGrant();
            m_strStatus = Lang("IDS_RECEIVESCREENBROSER");
            ShowStatusText(m_strStatus);
        }
        else if (nValue == 2)
        {
            if (m_pShareArea != NULL)
                m_pShareArea->SetScreenFlag(0);
            ShowStatusAndTip("IDS_STOPSCREENBROSER");
        }
        break;
    case CN_SCREEN_SEND:
        if (nValue == 3 && GetLoginInfo() != NULL)
        {
            uint8_t notice[8] = {1, 0, 0, 0, 0, 0, 0, 0};
            const uint16_t wOwn = GetOwnUserId();
            const uint32_t dwPassword = GetLoginInfo()->dwScreenPassword;
            memcpy(notice + 2, &wOwn, 2);
            memcpy(notice + 4, &dwPassword, 4);
            if (GetConference() != NULL)
                GetConference()->SendData(0, 264, notice, sizeof(notice));
            m_bScreenViewState = 1;
            m_strStatus = Lang("IDS_SENDSCREENBROSER");
            ShowStatusText(m_strStatus);
        }
        break;
    case CN_SYNC_SHARE_AREA:
        SyncLayout();
        break;
    case CN_MEDIA_SERVER_STATE:
        ApplyMediaServerState(nValue);
        break;
    case CN_VOTE_FINISHED:
    case CN_VOTE_BAD_START:
    case CN_VOTE_BAD_RESULT:
        OnVoteNotice((int)wCode);
        break;
    case CN_USER_LOGIN_POPUP:
        if (m_bShowSound && !m_strSoundFile.IsEmpty())
            sndPlaySoundA(m_strSoundFile, SND_ASYNC);
        if (m_bShowPopDlg && HasWindow(m_pLoginPopup))
        {
            CRect rc;
            GetWindowRect(&rc);
            m_pLoginPopup->SetUserName(m_szLastLogin);
            m_pLoginPopup->ShowWindow(SW_SHOWNOACTIVATE);
            m_pLoginPopup->SetWindowPos(NULL, rc.right - 200, rc.bottom - 100, 200, 100,
                                        SWP_NOZORDER | SWP_NOACTIVATE);
            m_pLoginPopup->SetForegroundWindow();
            m_pLoginPopup->SetTimer(199, 5000, NULL);
        }
        break;
    default:
        break;
    }
    if (pszKey != NULL)
    {
        m_strStatus.Format("%s%s", (LPCSTR)Lang(pszKey), (LPCSTR)Lang(nValue ? "IDS_OK" : "IDS_FAIL"));
        ShowStatusText(m_strStatus);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Conference events (inside Poll, on the UI thread)

void VMainFrame::OnLockConf(int nLocked)
{
    m_strStatus = Lang(nLocked ? "IDS_LOCKCONFER" : "IDS_UNLOCKCONFER");
    ShowStatusText(m_strStatus);
}

void VMainFrame::OnKicked(uint16_t wLeftTime, const char* pszReason)
{
    // Only recorded here: the release, the prompt and the close follow once Poll has returned.
    m_bRemoved = TRUE;
    m_wRemovedLeftTime = wLeftTime;
    m_strRemovedReason = (pszReason != NULL && strlen(pszReason) < 256) ? CString(pszReason) : CString();
    TraceLog("VMainFrame::OnKicked %u\n", wLeftTime);
}

void VMainFrame::OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData, uint16_t wLen)
{
    // Every payload is checked against its layout, and every reserved order against its sender, first.
    CConfDataDispatch dispatch(*this);
    const ConfDataResult result = RouteConfData(dispatch, wTarget, wSender, wCode, pData, wLen);
    if (result == CDR_MALFORMED || result == CDR_NOT_ALLOWED)
        TraceLog("VMainFrame::OnConfData code=%u sender=%u len=%u %s\n", wCode, wSender, wLen,
                 ConfDataResultText(result));
    if (result == CDR_MALFORMED && wCode == DM_VOTE_START)
        PostVoteNotice(CN_VOTE_BAD_START);
    TraceLog("VMainFrame::OnConfData status: %s\n", (LPCSTR)m_strStatus);
}

void VMainFrame::OnVideoResult(uint16_t wMediaID, int nResult, int nStream)
{
    if (nResult == 0)
    {
        BOOL bReceived = FALSE;
        if (nStream == 0)
        {
            MediaVideoStop(wMediaID);
            ShowUserLine("IDS_CANCELACCEPT", "IDS_VIDEOSUC", wMediaID);
        }
        else
        {
            bReceived = MediaVideoRecv(wMediaID, nStream);
            ShowUserLine("IDS_ACCEPTVIDEO", "IDS_VIDEOSUC", wMediaID);
        }
        if (m_pUserListDlg != NULL)
            m_pUserListDlg->SetUserRecvVideo(wMediaID, bReceived);
        return;
    }
    const char* pszReason = nResult == 0x100C ? "IDS_NOVIDEOSRC"
                            : nResult == 0x100E ? "IDS_NOVIDEODEC"
                            : nResult == 0x1010 ? "IDS_NOAUTOR"
                                                : NULL;
    if (pszReason == NULL)
    {
        ShowUserLine("IDS_ACCEPTVIDEO", "IDS_VIDEONOOK", wMediaID);
        return;
    }
    CString strFormat;
    strFormat.Format("%s %%s(%%d) %s:%s", (LPCSTR)Lang("IDS_ACCEPTVIDEO"), (LPCSTR)Lang("IDS_VIDEONOOK"),
                     (LPCSTR)Lang(pszReason));
    ShowUserStatusText(strFormat, wMediaID);
}

void VMainFrame::OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream)
{
    if (nResult != 0)
    {
        ShowUserLine("IDS_BRO", "IDS_VIDEONOOK", wMediaID);
        return;
    }
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserBroadcast(wMediaID, bOn != 0);
    BOOL bReceived = FALSE;
    if (bOn == 0)
    {
        MediaVideoStop(wMediaID);
        ShowUserLine("IDS_STOPBRO", "IDS_VIDEO", wMediaID);
    }
    else
    {
        MediaVideoRecv(wMediaID, nStream);
        bReceived = TRUE;
        ShowUserLine("IDS_STARTBRO", "IDS_VIDEO", wMediaID);
    }
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserRecvVideo(wMediaID, bReceived);
}

void VMainFrame::OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream)
{
    if (bNew == 2)
        SetUserAudioId(wUserID, nAudioStream);
    const PrivateSpeakBlock* pBlock = GetUserPrivateSpeak(wUserID);
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    if (pBlock == NULL || pOwn == NULL)
        return;
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserSpeakState(wUserID, bNew);
    if (pBlock->dwGroupID != pOwn->dwGroupID)
        return;
    const bool bOwnUser = wUserID == GetOwnUserId();
    const bool bPrivate = pBlock->dwGroupID != 0;
    if (bOwnUser)
    {
        if (bPrivate)
        {
            if (m_pRecvMedia != NULL)
                m_pRecvMedia->SendAudio(bNew == 2 ? 1 : 0);
            ShowStatusAndTip(bNew == 2 ? "IDS_ENTERPRIVATESPEAK" : "IDS_EXITPRIVATESPEAK");
        }
        else if (bNew == 2)
        {
            if (m_pRecvMedia != NULL)
                m_pRecvMedia->SendAudio(1);
            m_bOwnSpeaking = TRUE;
            ShowStatusAndTip("IDS_GETSPEAK");
        }
        else if (bNew == 1)
            ShowStatusAndTip("IDS_WAITSPEAK");
        else if (bNew == 0 && bOld == 2)
        {
            if (m_pRecvMedia != NULL)
                m_pRecvMedia->SendAudio(0);
            m_bOwnSpeaking = FALSE;
            ShowStatusAndTip("IDS_LOSESPEAK");
        }
        else if (bNew == 0 && bOld == 1)
            ShowStatusAndTip("IDS_ABONDSPEAK");
        if (HasWindow(m_pToolbar))
            m_pToolbar->SetSpeakState(bNew);
        return;
    }
    const char* pszKeyA = NULL;
    if (bPrivate)
        pszKeyA = bNew == 2 ? "IDS_ENTERPRIVATESPEAK_O" : "IDS_EXITPRIVATESPEAK_O";
    else if (bNew == 2)
        pszKeyA = "IDS_GETSPEAKK";
    else if (bNew == 1)
        pszKeyA = "IDS_WAITSPEAKK";
    else if (bOld == 2)
        pszKeyA = "IDS_LOSESPEAKK";
    else
        pszKeyA = "IDS_ABONDSPEAKK";
    ShowUserLine("IDS_USER", pszKeyA, wUserID);
    if (m_pRecvMedia == NULL)
        return;
    if (bNew == 2)
        m_pRecvMedia->RecvAudio(wUserID, nAudioStream);
    else
        m_pRecvMedia->StopRecvAudio(wUserID);
}

void VMainFrame::OnChairError()
{
    ShowStatusAndTip("IDS_RCHAIRERROR");
}

void VMainFrame::OnConfMode(int nMode)
{
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (nMode == 1)
    {
        m_strStatus = Lang("IDS_CHAIRMODETURN");
        ShowStatusText(m_strStatus);
        if (pInfo != NULL && pInfo->bLeadState == 2)
        {
            memset(&m_recvLayout, 0, sizeof(m_recvLayout));
            ApplyLayout(TRUE);
        }
    }
    else
    {
        EnableWBOperate(TRUE, FALSE);
        m_strStatus = Lang("IDS_FREEMODETURN");
        ShowStatusText(m_strStatus);
        // A video shown over the whole screen returns to its cell, and a full-screen layout ends.
        if (m_pFullScreenVideo != NULL || m_pFullScreenSource != NULL)
            SetVideoFullScreen(0, NULL);
        if (m_bLayoutFullScreen)
            ToggleLayoutFullScreen();
    }
    if (!IsOperator())
    {
        TraceLog("VMainFrame::OnConfMode video cycling stops\n");
        m_cycle.Close();
    }
    if (HasWindow(m_pToolbar))
        m_pToolbar->SetConfMode((uint8_t)nMode);
}

void VMainFrame::OnConfParam(uint16_t wParamID, uint16_t wLen, const uint8_t* pData)
{
    if (pData == NULL)
        return;
    switch (wParamID)
    {
    case CP_MARQUEE:
        if (wLen == 1 && pData[0] == 0)
        {
            if (m_pInfoBar != NULL)
                m_pInfoBar->ClearMarquee();
        }
        else if (wLen > 1 && wLen < 260)
        {
            // The length byte is the sender's: never read past what arrived nor past the marquee's room.
            int nText = pData[0];
            if (nText > wLen - 1)
                nText = wLen - 1;
            if (nText > MARQUEE_MAX)
                nText = MARQUEE_MAX;
            if (m_pInfoBar != NULL)
                m_pInfoBar->SetMarquee(CString((const char*)pData + 1, nText));
        }
        break;
    case CP_RECORD_ALLOWED:
        if (HasWindow(m_pToolbar))
            m_pToolbar->EnableRecordButton(IsRecordAllowed() || GetOwnUserType() == 0);
        if (!IsRecordAllowed() && GetOwnUserType() != 0)
            StopRecordConf();
        // Every video window's local recording stops, whichever way the permission changed.
        for (int i = 0; i < VIDEO_COUNT; i++)
            if (m_pVideo[i] != NULL && m_pVideo[i]->IsLocalRecording())
                m_pVideo[i]->StopLocalRecord();
        break;
    case CP_CHAT_MODE:
        if (HasWindow(m_pChat))
            m_pChat->UpdateRecipients(GetChatMode());
        break;
    default:
        break;
    }
}

void VMainFrame::OnDisconnect()
{
    ShowStatusAndTip("IDS_DISCONNECTT");
}

void VMainFrame::OnPasswordChanged(int nResult)
{
    // The password the server took is the one a later relogin needs.
    if (nResult == 0 && !m_strPendingPassword.IsEmpty())
        m_strChangedPassword = m_strPendingPassword;
    m_strPendingPassword.Empty();
    const char* pszKey = nResult == 0        ? "IDS_MES91"
                         : nResult == 0x1022 ? "IDS_MES93"
                         : nResult == 0x1024 ? "IDS_MES90"
                                             : "IDS_MES94";
    CPromptDlg dlg(Lang("IDS_TOLVANE"), Lang(pszKey), 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

// ---------------------------------------------------------------------------------------------------------
// User events (inside Poll, on the UI thread)

void VMainFrame::OnUserLogin(ConfUserInfo* pUser)
{
    if (pUser == NULL)
        return;
    if (HasWindow(m_pChat))
        m_pChat->AddRecipient(*pUser);
    // The tree gets a copy keyed by group; the library's record stays as it is.
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->AddUser(UserRecordForTree(*pUser));
    m_cycle.PushBackUser(pUser->wUserID);
    if (m_pInfoBar != NULL && GetUserList() != NULL)
        m_pInfoBar->SetMemberCount(GetUserList()->GetCount());
    strncpy(m_szLastLogin, pUser->szUserName, sizeof(m_szLastLogin) - 1);
    m_szLastLogin[sizeof(m_szLastLogin) - 1] = 0;
    PostNotify(CN_USER_LOGIN_POPUP, 0);
    ShowUserLine("IDS_NEWUSER", "IDS_LOGIN", pUser->wUserID);
}

void VMainFrame::OnUserLogout(uint16_t wUserID, int)
{
    // The full-screen video closes only when it shows the user who leaves (decided before its window is
    // emptied below).
    Vdlgbase* pFullScreen = m_pFullScreenVideo;
    const bool bCloseFullScreen = pFullScreen != NULL && pFullScreen->GetSafeHwnd() != NULL &&
                                  pFullScreen->GetMediaId() != 0 &&
                                  (uint16_t)(pFullScreen->GetMediaId() & ~7) == wUserID;
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    const PrivateSpeakBlock* pBlock = GetUserPrivateSpeak(wUserID);
    if (pBlock != NULL && pOwn != NULL && pBlock->dwGroupID != 0 && pBlock->dwGroupID == pOwn->dwGroupID &&
        CountGroupUsers(pOwn->dwGroupID) == 2)
        ExitPrivateSpeak();
    if (HasWindow(m_pChat))
        m_pChat->RemoveRecipient(wUserID);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->RemoveUser(wUserID);
    for (int i = 0; i < MAX_CAMERAS; i++)
        MediaVideoStop((uint16_t)(wUserID + i));
    m_cycle.RemoveUser(wUserID);
    if (m_pRemoteControl != NULL && m_pRemoteControl->GetPeerUserId() == wUserID)
        m_pRemoteControl->StopControl();
    if (m_pFileTransfer != NULL)
        m_pFileTransfer->OnUserLeft(wUserID);
    if (bCloseFullScreen)
        pFullScreen->PostMessage(WM_COMMAND, MAKEWPARAM(32841, 1), 0);
    if (m_pInfoBar != NULL && GetUserList() != NULL)
        m_pInfoBar->SetMemberCount(GetUserList()->GetCount());
    CString strFormat;
    strFormat.Format("%s(%%d) %s", (LPCSTR)Lang("IDS_USER"), (LPCSTR)Lang("IDS_LOGOUT"));
    m_strStatus.Format(strFormat, (int)wUserID);
    ShowStatusText(m_strStatus);
}

void VMainFrame::OnUserUpdate(ConfUserInfo* pUser)
{
    if (pUser == NULL)
        return;
    for (int i = 0; i < MAX_CAMERAS; i++)
    {
        if (pUser->bVideoMask & (1 << i))
            continue;
        const uint16_t wMediaID = (uint16_t)(pUser->wUserID + i);
        MediaVideoStop(wMediaID);
        if (m_pUserListDlg != NULL)
        {
            m_pUserListDlg->SetUserBroadcast(wMediaID, FALSE);
            m_pUserListDlg->SetUserRecvVideo(wMediaID, FALSE);
        }
    }
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->UpdateUserInfo(*pUser);
    // The cycle sees the user's cameras as they are now.
    m_cycle.RemoveUser(pUser->wUserID);
    m_cycle.PushBackUser(pUser->wUserID);
}

void VMainFrame::OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld)
{
    const bool bOwnUser = wUserID == GetOwnUserId();
    const char* pszWho = bOwnUser ? "IDS_YOU" : "IDS_USER";
    if (bNew == 2)
    {
        ShowUserLine(pszWho, "IDS_GETPRE", wUserID);
        if (bOwnUser)
        {
            m_tip.ShowTip(Lang("IDS_YOUGETPRE"));
            m_bOwnPresenter = TRUE;
            ConfUserInfo* pOwn = GetOwnUser();
            for (int i = 0; pOwn != NULL && i < pOwn->bVideoCount && i < MAX_CAMERAS; i++)
            {
                if (pOwn->bVideoMask & (1 << i))
                {
                    RecvVideo((uint16_t)(wUserID + i), 1);
                    break;
                }
            }
            if (m_pShareArea != NULL)
                m_pShareArea->ShowFrame(TRUE);
        }
        else if (m_pShareArea != NULL)
            m_pShareArea->ShowFrame(FALSE);
    }
    else if (bNew == 1)
    {
        ShowUserLine(pszWho, "IDS_WAITPRE", wUserID);
        if (bOwnUser)
            m_tip.ShowTip(Lang("IDS_WAITPRE"));
    }
    else if (bOld == 2)
    {
        if (m_pShareArea != NULL)
            m_pShareArea->ShowFrame(FALSE);
        if (m_layout.bMainDisplay == 16 || m_layout.bMainDisplay == 8)
            ShowMainDocuments();
        if (bOwnUser)
        {
            StopMediaShare();
            ShowUserLine(pszWho, "IDS_LOSEPRE", wUserID);
            m_tip.ShowTip(Lang("IDS_YOULOSEPRE"));
            memset(&m_lastSentLayout, 0, sizeof(m_lastSentLayout));
            m_bOwnPresenter = FALSE;
        }
        else
        {
            if (m_pShareArea != NULL)
            {
                m_pShareArea->SetScreenFlag(1);
                m_bScreenViewState = 0;
            }
            if (m_pMediaPlayer != NULL)
            {
                m_pMediaPlayer->StopReceive();
                m_bMediaShareState = 0;
            }
            ShowUserLine(pszWho, "IDS_LOSEPRE", wUserID);
        }
    }
    else
    {
        ShowUserLine(pszWho, "IDS_ABONDPRE", wUserID);
        if (bOwnUser)
            m_tip.ShowTip(Lang("IDS_YOULOSEPRE"));
    }
    if (bOwnUser && bNew == 0)
        StopScreenBroadcast();
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserLeadState(wUserID, bNew);
    if (bNew == 2)
    {
        EnableWBOperate(bOwnUser, bOwnUser);
        if (m_pWhiteboard != NULL)
            m_pWhiteboard->EnablePointerSync(bOwnUser);
    }
    else if (bNew == 0 && bOld == 2)
    {
        EnableWBOperate(TRUE, FALSE);
        if (m_pWhiteboard != NULL)
            m_pWhiteboard->EnablePointerSync(FALSE);
    }
    if (bOwnUser && HasWindow(m_pToolbar))
        m_pToolbar->SetLeadState(bNew);
    if (HasWindow(m_pChat))
        m_pChat->UpdateRecipients(GetChatMode());
}

void VMainFrame::OnUserType(uint16_t wUserID, uint8_t bType)
{
    if (bType != 0)
    {
        ShowUserLine("IDS_USER", "IDS_USERTYPETURNATTEND", wUserID);
        if (IsNotFollowing())
            ToggleFollowPresenter();
    }
    else
        ShowUserLine("IDS_USER", "IDS_USERTYPETURNCHAIR", wUserID);
    if (wUserID == GetOwnUserId())
    {
        if (bType == 0)
            m_tip.ShowTip(Lang("IDS_BECHAIRMAN"));
        else
        {
            m_tip.ShowTip(Lang("IDS_LOSTCHAIR"));
            if (!IsRecordAllowed())
                StopRecordConf();
        }
    }
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserType(wUserID, bType);
    if (wUserID == GetOwnUserId() && HasWindow(m_pToolbar))
        m_pToolbar->SetUserType(bType);
    if (HasWindow(m_pChat))
        m_pChat->UpdateRecipients(GetChatMode());
}
