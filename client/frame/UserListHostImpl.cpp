// CUserListHostImpl: the user list's view of the main frame; requests whose targets are still empty panels
// are written to the trace log and otherwise do nothing.
#include "UserListHostImpl.h"

#include "DevicePanelSetup.h"
#include "DlgRemoteControl.h"
#include "TraceLog.h"
#include "VMainFrame.h"

BOOL CUserListHostImpl::IsOperator()
{
    return m_frame.IsOperator();
}

int CUserListHostImpl::GetScreenBroadcastState()
{
    // Any state other than 1 is reported as 0.
    return m_frame.GetScreenBroadcastState() == 1 ? 1 : 0;
}

void CUserListHostImpl::SendScreenControlGrant(uint16_t wUserID, int nValue)
{
    // Only the low byte of nValue is sent.
    m_frame.SendScreenControlGrant(wUserID, (uint8_t)nValue);
}

void CUserListHostImpl::SendRemoteControlRequest(uint16_t wUserID, int nValue)
{
    m_frame.SendRemoteControlRequest(wUserID, (uint8_t)nValue);
}

BOOL CUserListHostImpl::IsRemoteControlActive()
{
    // Active only while the remote-control window object exists and its control state is above
    // zero.
    return m_frame.m_pRemoteControl != NULL && m_frame.m_pRemoteControl->GetControlState() > 0;
}

void CUserListHostImpl::ShowDeviceForUser(uint16_t wUserID, int nChannel)
{
    // The channel's low three bits are added to the user ID. For example, user 16 with channel 10
    // gives 16 + (10 & 7 = 2) = 18. ShowUserStatusText masks the same three bits off with ~7 to
    // find the user's name.
    ShowDevicePanelFor(m_frame.m_pDevice, uint16_t(wUserID + (nChannel & 7)));
}

void CUserListHostImpl::TransferUserToRoom(uint16_t wUserID, int nRoomRow)
{
    // Only writes the request to the trace log; no user is moved.
    TraceLog("User list: move user %u to room row %d (the room book offers no transfer)\n", wUserID, nRoomRow);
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

// The main frame is the parent of any prompt the user list opens.
CWnd* CUserListHostImpl::GetPromptParent()
{
    return &m_frame;
}
