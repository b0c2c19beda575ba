// CTVWallHostImpl: the user list, the TV-wall terminals and their messages from the main frame.
#include "TVWallHostImpl.h"

#include <memory>
#include "VMainFrame.h"

std::vector<ConfUserInfo> CTVWallHostImpl::CopyUsers()
{
    ConfUserInfo* pRaw = NULL;
    const int nUsers = m_frame.CopyUserList(&pRaw);
    // The array allocated by the frame is owned here and freed with delete[] on every return, the
    // empty one included.
    std::unique_ptr<ConfUserInfo[]> owned(pRaw);
    if (pRaw == NULL || nUsers <= 0)
        return {};
    // The users are copied out before the owned array is freed on return.
    return std::vector<ConfUserInfo>(pRaw, pRaw + nUsers);
}

std::vector<uint16_t> CTVWallHostImpl::TVUsers()
{
    // The vector is sized from the count first. With no TV users, CopyTVUsers is not called.
    std::vector<uint16_t> ids(m_frame.GetTVUserCount());
    if (!ids.empty())
        m_frame.CopyTVUsers(ids.data());
    return ids;
}

void CTVWallHostImpl::RequestConfig(uint16_t wTerminal)
{
    m_frame.RequestTVWallConfig(wTerminal);
}

void CTVWallHostImpl::SendConfig(uint16_t wTerminal, const uint8_t* pData, uint16_t wLen)
{
    m_frame.SendTVWallConfig(wTerminal, pData, wLen);
}

void CTVWallHostImpl::OpenVideoSelect()
{
    m_frame.OpenTVWallVideoSelect();
}

CWnd* CTVWallHostImpl::PromptParent()
{
    return &m_frame;
}
