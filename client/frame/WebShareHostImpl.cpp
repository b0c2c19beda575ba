// CWebShareHostImpl: the co-browsing frame's view of the main frame: roles, the co-browse flag, the shared address.
#include "WebShareHostImpl.h"

#include "VMainFrame.h"

BOOL CWebShareHostImpl::IsPresenter()
{
    return m_frame.GetLoginInfo() != NULL && m_frame.GetOwnLeadState() == 2;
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
    m_frame.SetWebShareUrl(strAddress);
}

void CWebShareHostImpl::ClearWebShareUrl()
{
    m_frame.ClearWebShareUrl();
}

CString CWebShareHostImpl::GetLoginWebShareUrl()
{
    return m_frame.GetLoginWebShareUrl();
}
