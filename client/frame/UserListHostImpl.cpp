// CUserListHostImpl: the user list's view of the main frame; requests whose targets are still empty panels
// are written to the trace log and otherwise do nothing.
#include "UserListHostImpl.h"

#include "DlgRemoteControl.h"
#include "TraceLog.h"
#include "VMainFrame.h"

namespace
{
// Data message codes of the screen-control grant and the remote-control request (one value byte each).
const uint16_t DM_SCREEN_CONTROL = 267;
const uint16_t DM_REMOTE_CONTROL_REQUEST = 268;
} // namespace

BOOL CUserListHostImpl::IsOperator()
{
    return m_frame.IsOperator();
}

int CUserListHostImpl::GetScreenBroadcastState()
{
    return m_frame.m_bScreenViewState == 1 ? 1 : 0;
}

void CUserListHostImpl::SendScreenControlGrant(uint16_t wUserID, int nValue)
{
    const uint8_t bValue = (uint8_t)nValue;
    m_frame.SendData(wUserID, DM_SCREEN_CONTROL, &bValue, 1);
}

void CUserListHostImpl::SendRemoteControlRequest(uint16_t wUserID, int nValue)
{
    const uint8_t bValue = (uint8_t)nValue;
    m_frame.SendData(wUserID, DM_REMOTE_CONTROL_REQUEST, &bValue, 1);
}

BOOL CUserListHostImpl::IsRemoteControlActive()
{
    return m_frame.m_pRemoteControl != NULL && m_frame.m_pRemoteControl->GetPeerUserId() != 0;
}

void CUserListHostImpl::ShowDeviceForUser(uint16_t wUserID, int nChannel)
{
    TraceLog("User list: remote device settings of %u channel %d (the device dialog cannot show them yet)\n",
             wUserID, nChannel);
}

void CUserListHostImpl::TransferUserToRoom(uint16_t wUserID, int nRoomRow)
{
    TraceLog("User list: move user %u to room row %d (the room list is not built yet)\n", wUserID, nRoomRow);
}

const ConfOptions* CUserListHostImpl::GetConfOptions()
{
    return m_frame.GetConfOptions();
}

const PrivateSpeakBlock* CUserListHostImpl::GetUserPrivateSpeak(uint16_t wUserID)
{
    return m_frame.GetUserPrivateSpeak(wUserID);
}

const PrivateSpeakBlock* CUserListHostImpl::GetOwnPrivateSpeak()
{
    return m_frame.GetOwnPrivateSpeak();
}

CWnd* CUserListHostImpl::GetPromptParent()
{
    return &m_frame;
}
