// CChatGroupHostImpl: the user list, group ids and group moves of the main frame for the chat-group dialogs.
#include "ChatGroupHostImpl.h"

#include "DataMessage.h"
#include "VMainFrame.h"

// While a relogin runs the user list and the own user are the relogin thread's and the session is not sent on:
// the chat-group dialogs find nobody, and their invitations and exits are not sent (and say so).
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

int CChatGroupHostImpl::InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID)
{
    if (m_frame.IsReconnecting())
        return CHAT_INVITE_NOT_SENT;
    return m_frame.InvitePrivateSpeak(wUserID, nGroupID) ? CHAT_INVITE_SENT : CHAT_INVITE_REFUSED;
}

BOOL CChatGroupHostImpl::EndPrivateSpeakGroup(int32_t nGroupID)
{
    if (m_frame.IsReconnecting())
        return FALSE;
    m_frame.EndPrivateSpeakGroup(nGroupID);
    return TRUE;
}

BOOL CChatGroupHostImpl::SendGroupExit(uint16_t wUserID)
{
    if (m_frame.IsReconnecting())
        return FALSE;
    if (wUserID != m_frame.GetOwnUserId())
        return m_frame.SendData(wUserID, DM_PRIVATE_SPEAK_EXIT, NULL, 0) != 0;
    m_frame.ExitPrivateSpeak();
    return TRUE;
}
