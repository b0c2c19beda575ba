// VMainFrame's private speaking groups, silence-all, camera and file messages and the video windows' media queries.
#include "VMainFrame.h"

#include <stdio.h>
#include <string.h>
#include <memory>
#include "DataMessage.h"
#include "DataPayloads.h"
#include "DlgDevice.h"
#include "DlgMainToolbar.h"
#include "DlgUserList.h"
#include "TraceLog.h"

namespace
{
const PrivateSpeakBlock& BlockOf(const ConfUserInfo& user)
{
    return *reinterpret_cast<const PrivateSpeakBlock*>(user.abyUserData);
}

// A copy of the whole user list (the library's records may change while the copy is walked).
int CopyUsers(CConfSession& session, std::unique_ptr<ConfUserInfo[]>* pUsers)
{
    ConfUserInfo* pRaw = NULL;
    const int nUsers = session.CopyUserList(&pRaw);
    pUsers->reset(pRaw);
    return pRaw != NULL ? nUsers : 0;
}
} // namespace

BOOL VMainFrame::InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID)
{
    ConfUserInfo* pUser = FindUser(wUserID);
    PrivateSpeakBlock* pBlock = GetUserPrivateSpeak(wUserID);
    // Only a user of the public room can be moved into a group.
    if (pUser == NULL || pBlock == NULL || nGroupID == 0 || pBlock->dwGroupID != 0)
        return FALSE;
    const uint8_t bSpeak = pUser->bSpeakState;
    if (bSpeak == 2)
    {
        AwardSpeek(wUserID, 0);
        if (m_pRecvMedia != NULL)
            m_pRecvMedia->StopRecvAudio(wUserID);
    }
    PrivateSpeakBlock block = *pBlock;
    block.dwPrevGroupID = block.dwGroupID;
    block.dwGroupID = nGroupID;
    block.bSavedSpeakState = bSpeak;
    SetUserPrivateSpeak(wUserID, &block);
    // The server never sends a message back to its sender: a chair who puts itself into a group enters it
    // at once.
    if (wUserID == GetOwnUserId())
        OnPrivateSpeakEnter();
    else
        SendData(wUserID, DM_PRIVATE_SPEAK_ENTER, NULL, 0);
    AwardSpeek(wUserID, 2);
    return TRUE;
}

void VMainFrame::EndPrivateSpeakGroup(int32_t nGroupID)
{
    if (nGroupID == 0)
        return;
    std::unique_ptr<ConfUserInfo[]> users;
    const int nUsers = CopyUsers(*this, &users);
    const uint16_t wOwn = GetOwnUserId();
    for (int i = 0; i < nUsers; i++)
        if (BlockOf(users[i]).dwGroupID == nGroupID && users[i].wUserID != wOwn)
            SendData(users[i].wUserID, DM_PRIVATE_SPEAK_EXIT, NULL, 0);
    // The server never sends a message back to its sender: a member who ends the own group leaves at once.
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    if (pOwn != NULL && pOwn->dwGroupID == nGroupID)
        ExitPrivateSpeak();
}

int VMainFrame::GetOwnGroupSize()
{
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    return pOwn != NULL ? CountGroupUsers(pOwn->dwGroupID) : 0;
}

void VMainFrame::OnPrivateSpeakEnter()
{
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    if (pOwn == NULL)
        return;
    DropGroupAudio(pOwn->dwPrevGroupID);
    ReceiveGroupAudio(pOwn->dwGroupID);
    ShowStatusAndTip("IDS_ENTERPRIVATESPEAK");
    RefreshChatGroups();
}

void VMainFrame::ExitPrivateSpeak()
{
    // During a relogin the own block is the relogin thread's (a successful login frees it) and the session
    // is not sent on from here.
    if (IsReconnecting())
        return;
    PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    // An exit order while in the public room changes nothing: the speech is not touched.
    if (pOwn == NULL || pOwn->dwGroupID == 0)
        return;
    PrivateSpeakBlock block = *pOwn;
    block.dwPrevGroupID = block.dwGroupID;
    block.dwGroupID = 0;
    // The own record shows the move at once; the server's update brings the same block.
    *pOwn = block;
    SetUserPrivateSpeak(GetOwnUserId(), &block);
    RestoreSpeakState();
    ShowStatusAndTip("IDS_EXITPRIVATESPEAK");
    const uint16_t wOwn = GetOwnUserId();
    SendData(0, DM_PRIVATE_SPEAK_LEAVE, &wOwn, sizeof(wOwn));
}

void VMainFrame::RestoreSpeakState()
{
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    if (pOwn == NULL)
        return;
    // The speech of the group is given up; a user who waited before asks again. Both are sent as such: the
    // own state in the list changes only with a later event, so a toggle would give up twice.
    IConference* pConf = GetConference();
    if (pConf != NULL && pOwn->bSavedSpeakState != 2)
    {
        pConf->RequestSpeak(0);
        if (pOwn->bSavedSpeakState == 1)
            pConf->RequestSpeak(1);
    }
    DropGroupAudio(pOwn->dwPrevGroupID);
    ReceiveGroupAudio(0);
    const uint8_t bState = GetOwnSpeakState();
    if (m_pUserListDlg != NULL && m_pUserListDlg->GetSafeHwnd() != NULL)
        m_pUserListDlg->SetUserSpeakState(GetOwnUserId(), bState);
    if (m_pToolbar != NULL && m_pToolbar->GetSafeHwnd() != NULL)
        m_pToolbar->SetSpeakState(bState);
    RefreshChatGroups();
}

void VMainFrame::OnPrivateSpeakLeave(uint16_t wUserID)
{
    ConfUserInfo* pUser = FindUser(wUserID);
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    if (pUser == NULL || pOwn == NULL)
        return;
    const PrivateSpeakBlock block = BlockOf(*pUser);
    const uint8_t bSpeak = pUser->bSpeakState;
    if (pOwn->dwGroupID == block.dwGroupID && bSpeak == 2)
    {
        // The user came to the own side.
        if (m_pRecvMedia != NULL)
            m_pRecvMedia->RecvAudio(wUserID, pUser->nAudioStream);
    }
    else if (pOwn->dwGroupID == block.dwPrevGroupID)
    {
        if (m_pRecvMedia != NULL)
            m_pRecvMedia->StopRecvAudio(wUserID);
        // Left alone in a group: the own user leaves it too.
        if (pOwn->dwGroupID != 0 && GetOwnGroupSize() == 1)
            ExitPrivateSpeak();
    }
    if (m_pUserListDlg != NULL && m_pUserListDlg->GetSafeHwnd() != NULL)
        m_pUserListDlg->SetUserSpeakState(wUserID, bSpeak);
    RefreshChatGroups();
}

void VMainFrame::DropGroupAudio(int32_t nGroupID)
{
    const uint16_t wOwn = GetOwnUserId();
    std::unique_ptr<ConfUserInfo[]> users;
    const int nUsers = CopyUsers(*this, &users);
    for (int i = 0; i < nUsers; i++)
    {
        const ConfUserInfo& user = users[i];
        if (user.wUserID == wOwn || BlockOf(user).dwGroupID != nGroupID || user.bSpeakState != 2)
            continue;
        if (m_pRecvMedia != NULL)
            m_pRecvMedia->StopRecvAudio(user.wUserID);
        TraceLog("Del Audio %d\r\n", user.wUserID);
        if (m_pUserListDlg != NULL && m_pUserListDlg->GetSafeHwnd() != NULL)
            m_pUserListDlg->SetUserSpeakState(user.wUserID, 0);
    }
}

void VMainFrame::ReceiveGroupAudio(int32_t nGroupID)
{
    const uint16_t wOwn = GetOwnUserId();
    std::unique_ptr<ConfUserInfo[]> users;
    const int nUsers = CopyUsers(*this, &users);
    for (int i = 0; i < nUsers; i++)
    {
        const ConfUserInfo& user = users[i];
        if (user.wUserID == wOwn || BlockOf(user).dwGroupID != nGroupID || user.bSpeakState != 2)
            continue;
        if (m_pRecvMedia != NULL)
            m_pRecvMedia->RecvAudio(user.wUserID, user.nAudioStream);
        TraceLog("Add recv Audio %d\r\n", user.wUserID);
        if (m_pUserListDlg != NULL && m_pUserListDlg->GetSafeHwnd() != NULL)
            m_pUserListDlg->SetUserSpeakState(user.wUserID, 2);
    }
}

void VMainFrame::SetUserAudioId(uint16_t wUserID, int nValue)
{
    ConfUserInfo* pUser = FindUser(wUserID);
    if (pUser != NULL)
        pUser->nAudioStream = nValue;
}

void VMainFrame::SilenceAll()
{
    if (m_pUserListDlg == NULL || m_pUserListDlg->GetSafeHwnd() == NULL)
        return;
    std::unique_ptr<ConfUserInfo[]> users;
    const int nUsers = CopyUsers(*this, &users);
    for (int i = 0; i < nUsers; i++)
    {
        if (users[i].bLeadState == 2)
            continue;
        const UserNode* pNode = m_pUserListDlg->FindUserNode(users[i].wUserID);
        if (pNode != NULL && (pNode->bSpeakState == 1 || pNode->bSpeakState == 2))
            AwardSpeek(users[i].wUserID, 0);
    }
}

void VMainFrame::SendPtzCommand(uint16_t wMediaID, uint8_t bCommand)
{
    const uint16_t wUserID = (uint16_t)(wMediaID & ~7u);
    const uint8_t bChannel = (uint8_t)(wMediaID & 7u);
    if (wUserID == GetOwnUserId())
    {
        if (m_pDevice != NULL)
            m_pDevice->ExecutePtzCommand(bChannel, bCommand);
        return;
    }
    uint8_t abyCommand[sizeof(PtzCommand)];
    const size_t nLen = BuildPtzCommand(bChannel, bCommand, abyCommand);
    SendData(wUserID, DM_PTZ, abyCommand, (uint16_t)nLen);
}

BOOL VMainFrame::IsVideoReceived(uint16_t wMediaID)
{
    return m_pUserListDlg != NULL && m_pUserListDlg->IsVideoReceived(wMediaID);
}

BOOL VMainFrame::IsOwnPresenter()
{
    return CurrentRoles().bOwnRecordPresenter;
}
