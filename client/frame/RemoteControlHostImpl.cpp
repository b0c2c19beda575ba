// CRemoteControlHostImpl: the viewer's requests, answers and status texts through the main frame.
#include "RemoteControlHostImpl.h"

#include "VMainFrame.h"

// While a relogin runs the session is not sent on from the window's thread: a question answered or a request
// made meanwhile is not sent, and the viewer hears so (the teardown already ended any session of the viewer).
BOOL CRemoteControlHostImpl::SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue)
{
    if (m_frame.IsReconnecting())
        return FALSE;
    m_frame.SendRemoteControlRequest(wUserID, bValue);
    return TRUE;
}

BOOL CRemoteControlHostImpl::SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue)
{
    if (m_frame.IsReconnecting())
        return FALSE;
    m_frame.SendRemoteControlAnswer(wUserID, bValue);
    return TRUE;
}

void CRemoteControlHostImpl::ShowStatusText(const CString& strText)
{
    m_frame.m_strStatus = strText;
    m_frame.ShowStatusText(strText);
}
