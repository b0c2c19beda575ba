// CWebShareHostImpl: the co-browsing frame's view of the main frame: roles, the co-browse flag, the shared address.
#include "WebShareHostImpl.h"

#include "VMainFrame.h"

// While a relogin runs the login record and the own user are the relogin thread's: the co-browsing window is
// no presenter's meanwhile, and the shared address is left alone.
BOOL CWebShareHostImpl::IsPresenter()
{
    return !m_frame.IsReconnecting() && m_frame.GetLoginInfo() != NULL && m_frame.GetOwnLeadState() == 2;
}

BOOL CWebShareHostImpl::IsOperator()
{
    return m_frame.IsOperator();
}

BOOL CWebShareHostImpl::IsWebShareOn()
{
    return m_frame.IsWebShareOn();
}

void CWebShareHostImpl::SetWebShareUrl(const CString& strAddress)
{
    if (m_frame.IsReconnecting())
        return;
    m_frame.SetWebShareUrl(strAddress);
}

void CWebShareHostImpl::ClearWebShareUrl()
{
    if (m_frame.IsReconnecting())
        return;
    m_frame.ClearWebShareUrl();
}

CString CWebShareHostImpl::GetLoginWebShareUrl()
{
    return m_frame.GetLoginWebShareUrl();
}
