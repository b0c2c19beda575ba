// CRemoteControlHostImpl: the viewer's requests, answers and status texts through the main frame.
#include "RemoteControlHostImpl.h"

#include "VMainFrame.h"

// While a relogin runs the session is not sent on from the window's thread: a question answered or a request
// made meanwhile is dropped (the teardown already ended any session of the viewer).
void CRemoteControlHostImpl::SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue)
{
    if (m_frame.IsReconnecting())
        return;
    m_frame.SendRemoteControlRequest(wUserID, bValue);
}

void CRemoteControlHostImpl::SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue)
{
    if (m_frame.IsReconnecting())
        return;
    m_frame.SendRemoteControlAnswer(wUserID, bValue);
}

void CRemoteControlHostImpl::ShowStatusText(const CString& strText)
{
    m_frame.m_strStatus = strText;
    m_frame.ShowStatusText(strText);
}
