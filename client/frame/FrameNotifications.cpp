// VMainFrame: notifications deferred to the window's thread (WM_CONF_NOTIFY) and the media, screen and
// document events that post them.
#include "VMainFrame.h"

#include <mmsystem.h>
#include <string.h>
#include <memory>
#include "ChildPlace.h"
#include "ConfNotify.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "LangText.h"
#include "OnlineNotifyDlg.h"
#include "TraceLog.h"
#include "Vdlgbase.h"

// ---------------------------------------------------------------------------------------------------------
// Deferred notifications

void VMainFrame::PostNotify(int nCode, int nValue)
{
    // Without a window, the notification is dropped. Otherwise OnConfNotify handles it later on
    // the window's thread, with the value carried in LPARAM.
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
    // This event is not posted. It goes straight to the device panel's queue on the calling
    // thread.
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
    // The method returns 0 when there is no window or the placement cannot be read; otherwise it
    // returns the window's show command.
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

// Most cases set and show m_strStatus themselves. The four send cases only pick a key, which is
// completed after the switch.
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
        // Values outside 1..5 leave the previous status text, and it is shown again.
        if (nValue >= 1 && nValue <= 5)
            m_strStatus = GetLangString(kKeys[nValue]);
        ShowStatusText(m_strStatus);
        break;
    }
    case CN_DOCDB_STATE:
    {
        static const char* const kKeys[7] = {NULL, "IDS_LOGINDATABSEERROR", "IDS_LOGINDATABSOK",
                                             "IDS_RELOGINDATABSE", "IDS_LOGINFTPERROR", "IDS_RELOGINDATABSEOK",
                                             "IDS_RELOGINDATABSE"};
        // Keys 3 and 6 are the same text. Value 2 also refreshes the document list.
        if (nValue >= 1 && nValue <= 6)
            m_strStatus = GetLangString(kKeys[nValue]);
        if (nValue == 2 && m_pDocList != NULL)
            m_pDocList->RefreshList();
        ShowStatusText(m_strStatus);
        break;
    }
    case CN_AVC_LOGIN:
        // The AVC flag stores the result, while the AVS flag below is set to TRUE whatever the
        // result.
        m_bAVCLogin = nValue;
        m_strStatus = GetLangString(nValue ? "IDS_LOGINAVCOK" : "IDS_LOGINAVCERROR");
        ShowStatusText(m_strStatus);
        break;
    case CN_AVS_LOGIN:
    {
        m_bAVSLogin = TRUE;
        m_strStatus = GetLangString(nValue ? "IDS_LOGINAVSOK" : "IDS_LOGINAVSERROR");
        ShowStatusText(m_strStatus);
        // Once the AV server login is reported, every video window renders from the receive
        // object. Then the users already present are joined for audio and broadcast video.
        for (int i = 0; i < VIDEO_COUNT; i++)
            if (m_pVideo[i] != NULL)
                m_pVideo[i]->StartRender(m_pRecvMedia);
        ConfUserInfo* pUsers = NULL;
        const int nUsers = CopyUserList(&pUsers);
        std::unique_ptr<ConfUserInfo[]> users(pUsers);
        const PrivateSpeakBlock* pOwnBlock = GetOwnPrivateSpeak();
        // Without an own block, the own group is 0.
        const int32_t nOwnGroup = pOwnBlock != NULL ? pOwnBlock->dwGroupID : 0;
        for (int i = 0; i < nUsers; i++)
        {
            const ConfUserInfo& user = users[i];
            if (user.wUserID == GetOwnUserId())
                continue;
            // Audio is received only from users whose speak state is 2 and whose block, read from
            // the user data, names the same group as the own block.
            const PrivateSpeakBlock* pBlock = reinterpret_cast<const PrivateSpeakBlock*>(user.abyUserData);
            if (user.bSpeakState == 2 && pBlock->dwGroupID == nOwnGroup && m_pRecvMedia != NULL)
            {
                m_pRecvMedia->RecvAudio(user.wUserID, user.nAudioStream);
                TraceLog("Add recv Audio %d\r\n", user.wUserID);
            }
            // Each broadcast bit j below the user's camera count gives media id user + j. For
            // example, mask 0x05 with 3 cameras receives ids user+0 and user+2.
            for (int j = 0; j < user.bVideoCount && j < MAX_CAMERAS; j++)
            {
                if ((user.bBroadcastMask & (1 << j)) == 0)
                    continue;
                const uint16_t wMediaID = (uint16_t)(user.wUserID + j);
                // The user list marks the video as received only when MediaVideoRecv returns TRUE.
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
        // Value 0 is the first login. The conference parameters hold a 2-byte user at
        // CP_SCREEN_BROADCAST and a 4-byte password 2 bytes later. That screen is viewed only when
        // the user is present and not the own user, the password is nonzero and the share area
        // exists.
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
            m_strStatus = GetLangString("IDS_LOGINBROADSEVEROK");
        }
        else if (nValue == 1)
            m_strStatus = GetLangString("IDS_RELOGINBROADSEVEROK");
        else
            m_strStatus.Format("%s Err=%d", (LPCSTR)GetLangString("IDS_LOGINBROADSEVERFAIL"), nValue);
        ShowStatusText(m_strStatus);
        break;
    case CN_SCREEN_NOTICE:
        break;
    case CN_SCREEN_RECEIVE:
        // Only states 1 and 2 act; others change nothing.
        if (nValue == 1)
        {
            if (m_pShareArea != NULL)
                m_pShareArea->ApplyControlGrant();
            m_strStatus = GetLangString("IDS_RECEIVESCREENBROSER");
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
        // On state 3 an 8-byte notice is sent: byte 0 is 1, byte 1 is 0, bytes 2-3 hold the own id
        // and bytes 4-7 the screen password. This is the same user-then-password layout read at
        // CP_SCREEN_BROADCAST above.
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
            m_strStatus = GetLangString("IDS_SENDSCREENBROSER");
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
            // The popup is 200 by 100 pixels, placed flush with the frame's bottom-right corner
            // and inside it. Timer 199 is set on the popup for 5000 ms.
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
        // For example, CN_SEND_AUDIO_STARTED with value 0 shows the IDS_STARTSENDA text followed
        // by the IDS_FAIL text.
        m_strStatus.Format("%s%s", (LPCSTR)GetLangString(pszKey), (LPCSTR)GetLangString(nValue ? "IDS_OK" : "IDS_FAIL"));
        ShowStatusText(m_strStatus);
    }
    return 0;
}
