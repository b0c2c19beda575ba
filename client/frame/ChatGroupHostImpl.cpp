// CChatGroupHostImpl: the user list, group ids and group moves of the main frame for the chat-group dialogs.
#include "ChatGroupHostImpl.h"

#include "DataMessage.h"
#include "VMainFrame.h"

// While a relogin runs the user list and the own user are the relogin thread's and the session is not sent on:
// the chat-group dialogs find nobody, and their invitations and exits are dropped.
int CChatGroupHostImpl::CopyUsers(ConfUserInfo** ppUsers)
{
    if (m_frame.IsReconnecting())
    {
        *ppUsers = NULL;
        return 0;
    }
    return m_frame.CopyUserList(ppUsers);
}

uint16_t CChatGroupHostImpl::OwnUserId()
{
    return m_frame.IsReconnecting() ? 0 : m_frame.GetOwnUserId();
}

int32_t CChatGroupHostImpl::NewGroupId()
{
    return (int32_t)m_frame.NextRequestId();
}

BOOL CChatGroupHostImpl::InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID)
{
    return !m_frame.IsReconnecting() && m_frame.InvitePrivateSpeak(wUserID, nGroupID);
}

void CChatGroupHostImpl::EndPrivateSpeakGroup(int32_t nGroupID)
{
    if (m_frame.IsReconnecting())
        return;
    m_frame.EndPrivateSpeakGroup(nGroupID);
}

void CChatGroupHostImpl::SendGroupExit(uint16_t wUserID)
{
    if (m_frame.IsReconnecting())
        return;
    if (wUserID == m_frame.GetOwnUserId())
        m_frame.ExitPrivateSpeak();
    else
        m_frame.SendData(wUserID, DM_PRIVATE_SPEAK_EXIT, NULL, 0);
}
