// CVoteHostImpl: the vote dialogs' calls answered by the main frame and its session.
#include "VoteHostImpl.h"

#include <string.h>
#include "DlgFileList.h"
#include "DlgVoteCreate.h"
#include "DlgVoteResult.h"
#include "VMainFrame.h"

CVoteHostImpl::CVoteHostImpl(VMainFrame& frame) : m_frame(frame) {}

CVoteHostImpl::~CVoteHostImpl()
{
    DestroyPreview();
}

void CVoteHostImpl::DestroyPreview()
{
    if (m_pPreview && m_pPreview->GetSafeHwnd() != NULL)
        m_pPreview->DestroyWindow();
    m_pPreview.reset();
}

// While a relogin runs the user list and the login record are the relogin thread's and the session is not sent
// on: the vote windows find no own user and no chair, and their records are not sent.
bool CVoteHostImpl::GetOwnUser(uint16_t* pwUserID, std::string* pstrName)
{
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    if (m_frame.IsReconnecting() || !m_frame.GetOwnUserInfo(&own))
        return false;
    if (pwUserID != NULL)
        *pwUserID = own.wUserID;
    if (pstrName != NULL)
        *pstrName = std::string(own.szUserName, strnlen(own.szUserName, sizeof(own.szUserName)));
    return true;
}

bool CVoteHostImpl::IsOwnChair()
{
    return !m_frame.IsReconnecting() && m_frame.GetOwnUserType() == 0;
}

bool CVoteHostImpl::SendVoteData(uint16_t wTarget, uint16_t wCode, const uint8_t* pData, uint16_t wLen)
{
    return !m_frame.IsReconnecting() && m_frame.SendData(wTarget, wCode, pData, wLen) != 0;
}

std::string CVoteHostImpl::GetVoteFolder()
{
    return (LPCSTR)m_frame.m_strVotePath;
}

void CVoteHostImpl::BeginSponsoredVote(const VoteInfo& info)
{
    // A definition that could not go out during a relogin begins no vote.
    if (m_frame.IsReconnecting())
        return;
    m_frame.BeginSponsoredVote(info);
}

void CVoteHostImpl::OpenTemplateList()
{
    CDlgFileList dlg(this, 1);
    dlg.RunModal();
}

CDlgVoteCreate* CVoteHostImpl::GetVotePreview()
{
    if (!m_pPreview)
    {
        std::unique_ptr<CDlgVoteCreate> pPreview(new CDlgVoteCreate(this));
        if (!pPreview->CreateModeless())
            return NULL;
        m_pPreview = std::move(pPreview);
    }
    return m_pPreview.get();
}

CDlgVoteResult* CVoteHostImpl::GetVoteResultDialog()
{
    return m_frame.m_pVoteResult;
}

void CVoteHostImpl::RunVoteTool(int nArgument)
{
    m_frame.RunVoteToolOrPrompt(nArgument);
}

std::string CVoteHostImpl::GetCurrentResultPath()
{
    return m_frame.m_vote.Path();
}
