// VMainFrame: the conference and user events of the session, handled inside Poll on the window's thread.
#include "VMainFrame.h"

#include <string.h>
#include <memory>
#include "ConfDataDispatch.h"
#include "ConfDataRouter.h"
#include "ChildPlace.h"
#include "ConfNotify.h"
#include "DataMessage.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgFileTransfer.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"
#include "Vdlgbase.h"

// ---------------------------------------------------------------------------------------------------------
// Conference events (inside Poll, on the UI thread)

void VMainFrame::OnLockConf(int nLocked)
{
    // Any non-zero value counts as locked.
    m_strStatus = GetLangString(nLocked ? "IDS_LOCKCONFER" : "IDS_UNLOCKCONFER");
    ShowStatusText(m_strStatus);
}

void VMainFrame::OnKicked(uint16_t wLeftTime, const char* pszReason)
{
    // Only recorded here: the release, the prompt and the close follow once Poll has returned.
    m_bRemoved = TRUE;
    m_wRemovedLeftTime = wLeftTime;
    // A reason is kept only when it is shorter than 256 characters. A null or longer reason
    // becomes empty, and FinishRemoval formats it into IDS_MES17 later.
    m_strRemovedReason = (pszReason != NULL && strlen(pszReason) < 256) ? CString(pszReason) : CString();
    TraceLog("VMainFrame::OnKicked %u\n", wLeftTime);
}

void VMainFrame::OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData, uint16_t wLen)
{
    // Every payload is checked against its layout, and every reserved order against its sender, first.
    CConfDataDispatch dispatch(*this);
    const ConfDataResult result = RouteConfData(dispatch, wTarget, wSender, wCode, pData, wLen);
    // Only malformed and refused messages are traced. Other results pass silently.
    if (result == CDR_MALFORMED || result == CDR_NOT_ALLOWED)
        TraceLog("VMainFrame::OnConfData code=%u sender=%u len=%u %s\n", wCode, wSender, wLen,
                 ConfDataResultText(result));
    // A malformed vote start also raises CN_VOTE_BAD_START, so the user is told the vote could not
    // begin.
    if (result == CDR_MALFORMED && wCode == DM_VOTE_START)
        PostVoteNotice(CN_VOTE_BAD_START);
    TraceLog("VMainFrame::OnConfData status: %s\n", (LPCSTR)m_strStatus);
}

// On success, stream 0 stops receiving the media id; any other stream receives it. bReceived
// follows MediaVideoRecv's result and stays FALSE for a stop, and the user list is updated either
// way.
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
    // Three failure codes choose a reason key: 0x100C gives IDS_NOVIDEOSRC, 0x100E gives
    // IDS_NOVIDEODEC and 0x1010 gives IDS_NOAUTOR. Any other code gets the plain failure line.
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
    // The doubled %% survives this Format as %s and %d, leaving a format like "<accept> %s(%d)
    // <failed>:<reason>" for ShowUserStatusText to fill in for the media id.
    strFormat.Format("%s %%s(%%d) %s:%s", (LPCSTR)GetLangString("IDS_ACCEPTVIDEO"), (LPCSTR)GetLangString("IDS_VIDEONOOK"),
                     (LPCSTR)GetLangString(pszReason));
    ShowUserStatusText(strFormat, wMediaID);
}

void VMainFrame::OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream)
{
    // On failure only the status line is shown; the list's broadcast and receive flags stay
    // unchanged.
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
        // Unlike OnVideoResult, the receive flag is set to TRUE on a start whatever MediaVideoRecv
        // returns.
        MediaVideoRecv(wMediaID, nStream);
        bReceived = TRUE;
        ShowUserLine("IDS_STARTBRO", "IDS_VIDEO", wMediaID);
    }
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserRecvVideo(wMediaID, bReceived);
}

void VMainFrame::OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream)
{
    // The audio id is recorded before any group check, so it is set even for a user in another
    // private group.
    if (bNew == 2)
        SetUserAudioId(wUserID, nAudioStream);
    const PrivateSpeakBlock* pBlock = GetUserPrivateSpeak(wUserID);
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    // If either group record is missing, the event changes nothing, not even the user list.
    if (pBlock == NULL || pOwn == NULL)
        return;
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserSpeakState(wUserID, bNew);
    // A user in a different group gets only the list update: no status line and no audio change.
    if (pBlock->dwGroupID != pOwn->dwGroupID)
        return;
    const bool bOwnUser = wUserID == GetOwnUserId();
    // Group id 0 is the shared conference; any other id is a private group that both users are in
    // here.
    const bool bPrivate = pBlock->dwGroupID != 0;
    // In a private group, the own audio is sent exactly while the state is 2. In the shared
    // conference, sending starts on 2 and stops only on 0 coming from 2. Other transitions, such
    // as 0 from 0, only update the toolbar.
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
    // For another user, the last branch covers state 0 from anything but 2, and any other state
    // value. Audio from the user is received on the given stream only in state 2 and stopped
    // otherwise.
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
        m_strStatus = GetLangString("IDS_CHAIRMODETURN");
        ShowStatusText(m_strStatus);
        // Only when the own login info shows lead state 2: the received layout is zeroed before
        // ApplyLayout(TRUE) is called.
        if (pInfo != NULL && pInfo->bLeadState == 2)
        {
            memset(&m_recvLayout, 0, sizeof(m_recvLayout));
            ApplyLayout(TRUE);
        }
    }
    else
    {
        // Any mode other than 1 re-enables whiteboard operation, then ends a full-screen video and
        // a full-screen layout.
        EnableWBOperate(TRUE, FALSE);
        m_strStatus = GetLangString("IDS_FREEMODETURN");
        ShowStatusText(m_strStatus);
        // A video shown over the whole screen returns to its cell, and a full-screen layout ends.
        if (m_pFullScreenVideo != NULL || m_pFullScreenSource != NULL)
            SetVideoFullScreen(0, NULL);
        if (m_bLayoutFullScreen)
            ToggleLayoutFullScreen();
    }
    // In either mode, video cycling is closed for a user who is not an operator.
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
    // Null data is ignored for every parameter.
    if (pData == NULL)
        return;
    switch (wParamID)
    {
    case CP_MARQUEE:
        // A single zero byte clears the marquee. A single non-zero byte, or a length of 260 or
        // more, is ignored.
        if (wLen == 1 && pData[0] == 0)
        {
            if (m_pInfoBar != NULL)
                m_pInfoBar->ClearMarquee();
        }
        else if (wLen > 1 && wLen < 260)
        {
            // The length byte is the sender's: never read past what arrived nor past the marquee's room.
            int nText = pData[0];
            // For example, a length byte of 200 in a 50-byte message gives 49 characters, which
            // are then capped at MARQUEE_MAX.
            if (nText > wLen - 1)
                nText = wLen - 1;
            if (nText > MARQUEE_MAX)
                nText = MARQUEE_MAX;
            if (m_pInfoBar != NULL)
                m_pInfoBar->SetMarquee(CString((const char*)pData + 1, nText));
        }
        break;
    case CP_RECORD_ALLOWED:
        // The record button stays enabled for user type 0, the type that OnUserType reports with
        // IDS_USERTYPETURNCHAIR. Conference recording is stopped only for other types, and only
        // when recording is not allowed.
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

// The pending password is emptied whatever the result. A failed change leaves the earlier
// m_strChangedPassword in place.
void VMainFrame::OnPasswordChanged(int nResult)
{
    // The password the server took is the one a later relogin needs.
    if (nResult == 0 && !m_strPendingPassword.IsEmpty())
        m_strChangedPassword = m_strPendingPassword;
    m_strPendingPassword.Empty();
    // Result 0 gives IDS_MES91, 0x1022 gives IDS_MES93 and 0x1024 gives IDS_MES90. Every other
    // result gives IDS_MES94.
    const char* pszKey = nResult == 0        ? "IDS_MES91"
                         : nResult == 0x1022 ? "IDS_MES93"
                         : nResult == 0x1024 ? "IDS_MES90"
                                             : "IDS_MES94";
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OK, this, CString());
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
    // The new user joins the end of the video cycle.
    m_cycle.PushBackUser(pUser->wUserID);
    if (m_pInfoBar != NULL && GetUserList() != NULL)
        m_pInfoBar->SetMemberCount(GetUserList()->GetCount());
    // strncpy stops one byte short and the last byte is forced to 0, so a long name is cut but
    // always terminated.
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
    // The media id's low three bits are cleared to compare users: media id 19 matches user 16.
    const bool bCloseFullScreen = pFullScreen != NULL && pFullScreen->GetSafeHwnd() != NULL &&
                                  pFullScreen->GetMediaId() != 0 &&
                                  (uint16_t)(pFullScreen->GetMediaId() & ~7) == wUserID;
    // The library has taken the user out of its list before telling: the own group is counted without the
    // user, whose last group only the tree's copy still holds. Left alone in the group, the own user leaves.
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    const UserNode* pNode = m_pUserListDlg != NULL ? m_pUserListDlg->FindUserNode(wUserID) : NULL;
    // The own user leaves private speaking only when in a private group, the leaving user's node
    // is missing or was in that same group, and the own group now counts one member.
    if (pOwn != NULL && pOwn->dwGroupID != 0 &&
        (pNode == NULL || NodePrivateSpeakGroup(*pNode) == pOwn->dwGroupID) && GetOwnGroupSize() == 1)
        ExitPrivateSpeak();
    if (HasWindow(m_pChat))
        m_pChat->RemoveRecipient(wUserID);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->RemoveUser(wUserID);
    // Stops every media id the user could hold, from wUserID up to wUserID + MAX_CAMERAS - 1.
    for (int i = 0; i < MAX_CAMERAS; i++)
        MediaVideoStop((uint16_t)(wUserID + i));
    m_cycle.RemoveUser(wUserID);
    EndPeerExchanges(wUserID);
    if (bCloseFullScreen)
        pFullScreen->PostMessage(WM_COMMAND, MAKEWPARAM(32841, 1), 0);
    if (m_pInfoBar != NULL && GetUserList() != NULL)
        m_pInfoBar->SetMemberCount(GetUserList()->GetCount());
    CString strFormat;
    strFormat.Format("%s(%%d) %s", (LPCSTR)GetLangString("IDS_USER"), (LPCSTR)GetLangString("IDS_LOGOUT"));
    // The line shows the user id rather than a name, since the library has already removed the
    // user's record.
    m_strStatus.Format(strFormat, (int)wUserID);
    ShowStatusText(m_strStatus);
}

void VMainFrame::EndPeerExchanges(uint16_t wUserID)
{
    // Remote control: the answer awaited from the user to the own request, the user's question (open or on
    // its way), the session with the user.
    m_awaitedControlAnswers.erase(wUserID);
    // Each exchange window is only checked for null here, not for a created window.
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->OnUserLeft(wUserID);
    // File transfer: the offers and notices that wait on the user.
    if (m_pFileTransfer != NULL)
        m_pFileTransfer->OnUserLeft(wUserID);
    // Device settings: the answer asked of the user, an apply meant for it.
    if (m_pDevice != NULL)
        m_pDevice->OnUserLeft(wUserID);
}

void VMainFrame::EndExchangesAtLoss()
{
    ConfUserInfo* pUsers = NULL;
    // The copied array is handed to a unique_ptr<ConfUserInfo[]> and freed with delete[] on
    // return. A count of zero or less skips the loop.
    const int nUsers = CopyUserList(&pUsers);
    std::unique_ptr<ConfUserInfo[]> users(pUsers);
    const uint16_t wOwn = GetOwnUserId();
    for (int i = 0; i < nUsers; i++)
        if (users[i].wUserID != wOwn)
            EndPeerExchanges(users[i].wUserID);
}

void VMainFrame::OnUserUpdate(ConfUserInfo* pUser)
{
    if (pUser == NULL)
        return;
    // Only cameras whose bit is clear in bVideoMask are stopped and unflagged. For example, with
    // MAX_CAMERAS 3 and mask 0b101, only media id wUserID + 1 stops.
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
    // State 2 takes the presenter role and 1 waits for it. A drop from 2 loses the role; any other
    // change is a withdrawn application.
    if (bNew == 2)
    {
        ShowUserLine(pszWho, "IDS_GETPRE", wUserID);
        if (bOwnUser)
        {
            m_tip.ShowTip(GetLangString("IDS_YOUGETPRE"));
            m_bOwnPresenter = TRUE;
            ConfUserInfo* pOwn = GetOwnUser();
            // The own new presenter receives the first camera whose mask bit is set, checking at
            // most bVideoCount cameras and never more than MAX_CAMERAS.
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
            m_tip.ShowTip(GetLangString("IDS_WAITPRE"));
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
            m_tip.ShowTip(GetLangString("IDS_YOULOSEPRE"));
            memset(&m_lastSentLayout, 0, sizeof(m_lastSentLayout));
            m_bOwnPresenter = FALSE;
        }
        else
        {
            // When another presenter loses the role, viewing that user's screen and receiving that
            // user's media both stop here.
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
            m_tip.ShowTip(GetLangString("IDS_YOULOSEPRE"));
    }
    // The own screen broadcast stops on any change to state 0, whatever the previous state.
    if (bOwnUser && bNew == 0)
        StopScreenBroadcast();
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->SetUserLeadState(wUserID, bNew);
    if (bNew == 2)
    {
        // Whiteboard operation and pointer sync go to the new presenter only. Every other client
        // loses both until the role ends.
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
    // A presenter's layout held back during a relogin goes out with the role back; a refusal of the
    // application, or another presenter, gives it up (a wait for the role keeps it).
    if (bOwnUser && bNew == 2)
        AfterHeldLayout();
    // AfterHeldLayout has already run for the own presenter. The held layout is then dropped for
    // any own state except waiting, and for anyone taking the role.
    if ((bOwnUser && bNew != 1) || bNew == 2)
        DropHeldLayoutSync();
}

void VMainFrame::OnUserType(uint16_t wUserID, uint8_t bType)
{
    // A non-zero type makes the user an attendee. A user who was not following the presenter is
    // switched back to following.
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
            m_tip.ShowTip(GetLangString("IDS_BECHAIRMAN"));
        else
        {
            m_tip.ShowTip(GetLangString("IDS_LOSTCHAIR"));
            // When the own user loses the chair, conference recording stops unless recording is
            // allowed.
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
