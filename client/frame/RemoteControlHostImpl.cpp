// CRemoteControlHostImpl: the viewer's requests, answers and status texts through the main frame.
#include "RemoteControlHostImpl.h"

#include "VMainFrame.h"

void CRemoteControlHostImpl::SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue)
{
    m_frame.SendRemoteControlRequest(wUserID, bValue);
}

void CRemoteControlHostImpl::SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue)
{
    m_frame.SendRemoteControlAnswer(wUserID, bValue);
}

void CRemoteControlHostImpl::ShowStatusText(const CString& strText)
{
    m_frame.m_strStatus = strText;
    m_frame.ShowStatusText(strText);
}
