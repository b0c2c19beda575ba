// CChatGroupHostImpl: the user list, group ids and group moves of the main frame for the chat-group dialogs.
#include "ChatGroupHostImpl.h"

#include "DataMessage.h"
#include "VMainFrame.h"

int CChatGroupHostImpl::CopyUsers(ConfUserInfo** ppUsers)
{
    return m_frame.CopyUserList(ppUsers);
}

uint16_t CChatGroupHostImpl::OwnUserId()
{
    return m_frame.GetOwnUserId();
}

int32_t CChatGroupHostImpl::NewGroupId()
{
    return (int32_t)m_frame.NextRequestId();
}

BOOL CChatGroupHostImpl::InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID)
{
    return m_frame.InvitePrivateSpeak(wUserID, nGroupID);
}

void CChatGroupHostImpl::EndPrivateSpeakGroup(int32_t nGroupID)
{
    m_frame.EndPrivateSpeakGroup(nGroupID);
}

void CChatGroupHostImpl::SendGroupExit(uint16_t wUserID)
{
    if (wUserID == m_frame.GetOwnUserId())
        m_frame.ExitPrivateSpeak();
    else
        m_frame.SendData(wUserID, DM_PRIVATE_SPEAK_EXIT, NULL, 0);
}
