// The main frame's share of a vote: the ballot dialog for a received definition, the sponsor's ballots and
// end, results sent and shown, prompts posted out of the conference pump.
#include "VMainFrame.h"

#include <memory>
#include "ConfNotify.h"
#include "DataMessage.h"
#include "DlgVoteCast.h"
#include "DlgVoteResult.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"

namespace
{
// The notice codes a prompt is posted for, each with its bit in the pending set.
unsigned NoticeBit(int nCode)
{
    return 1u << (unsigned)(nCode - CN_VOTE_FINISHED);
}

// Timer 99's delay: the vote's time plus a minute, kept inside what a timer takes.
UINT VoteTimerMs(uint32_t dwVoteTime)
{
    const uint64_t ms = ((uint64_t)dwVoteTime + 60) * 1000;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFFu : (UINT)ms;
}
} // namespace

void VMainFrame::BeginSponsoredVote(const VoteInfo& info)
{
    if (!m_vote.Start((LPCSTR)m_strVotePath, info))
        TraceLog("VMainFrame: the result file of the vote could not be written\n");
    SetTimer(TIMER_VOTE, VoteTimerMs(info.dwVoteTime), NULL);
}

void VMainFrame::OnVoteStart(const uint8_t* pData, uint16_t wLen)
{
    VoteInfo info;
    if (!ReadVoteInfo(pData, wLen, &info))
    {
        PostVoteNotice(CN_VOTE_BAD_START);
        return;
    }
    if (CDlgVoteCast::Open(&m_voteHost, info) == NULL)
        TraceLog("VMainFrame: the ballot dialog could not be made\n");
}

void VMainFrame::OnVoteCast(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    VoteReply reply;
    if (!ReadVoteReply(pData, wLen, &reply))
        return;
    ConfUserInfo* pUsers = NULL;
    const int nUsers = CopyUserList(&pUsers);
    std::unique_ptr<ConfUserInfo[]> owned(pUsers);
    const std::vector<ConfUserInfo> users(pUsers, pUsers + (nUsers > 0 ? nUsers : 0));
    const CVoteCollector::BallotResult result = m_vote.Record(wSender, reply, users);
    TraceLog("VMainFrame::OnVoteCast from %u: %d\n", wSender, (int)result);
    if (result != CVoteCollector::BALLOT_LAST)
        return;
    KillTimer(TIMER_VOTE);
    PostVoteNotice(CN_VOTE_FINISHED);
}

void VMainFrame::OnVoteTimeout()
{
    KillTimer(TIMER_VOTE);
    // The result goes to the room once the conference is back.
    if (m_bRelogin)
    {
        SetTimer(TIMER_VOTE, 1000, NULL);
        return;
    }
    if (m_vote.IsOpen())
        SendVoteResult();
}

void VMainFrame::SendVoteResult()
{
    VoteResult result;
    const bool bResult = m_vote.Finish(&result);
    if (!bResult)
    {
        TraceLog("VMainFrame: no ballot was recorded, no result\n");
        return;
    }
    const uint8_t bTarget = m_vote.Info().bRltVisible;
    if (bTarget != 2)
    {
        const std::vector<uint8_t> record = BuildVoteResult(result);
        if (record.empty() || !SendData(bTarget, DM_VOTE_NOTE, record.data(), (uint16_t)record.size()))
            TraceLog("VMainFrame: the vote result was not sent\n");
    }
    if (m_pVoteResult != NULL && m_pVoteResult->GetSafeHwnd() != NULL)
    {
        m_pVoteResult->SetResult(&result);
        m_pVoteResult->Present(TRUE);
    }
}

void VMainFrame::OnVoteNote(bool bResult, const uint8_t* pData, uint16_t wLen)
{
    VoteResult result;
    if (!bResult || !ReadVoteResult(pData, wLen, &result))
    {
        PostVoteNotice(CN_VOTE_BAD_RESULT);
        return;
    }
    if (m_pVoteResult != NULL && m_pVoteResult->GetSafeHwnd() != NULL)
    {
        m_pVoteResult->SetResult(&result);
        m_pVoteResult->Present(FALSE);
    }
}

void VMainFrame::PostVoteNotice(int nCode)
{
    // A flood of malformed records waits as one prompt; none is shown inside the conference pump.
    if ((m_nVoteNoticesPending & NoticeBit(nCode)) != 0)
        return;
    m_nVoteNoticesPending |= NoticeBit(nCode);
    PostNotify(nCode, 0);
}

void VMainFrame::OnVoteNotice(int nCode)
{
    const CString strCaption = GetLangString("IDS_VOTE_NOTE_CAPTION");
    switch (nCode)
    {
    case CN_VOTE_FINISHED:
    {
        CPromptDlg dlg(strCaption, GetLangString("IDS_VOTE_RESULT_VOTE_FINISH"), 0, PROMPT_OK, this, CString());
        dlg.DoModal();
        m_nVoteNoticesPending &= ~NoticeBit(nCode);
        // Answered while the lost conference is restored: the result waits for it, as at the vote's timeout.
        if (m_bRelogin)
        {
            SetTimer(TIMER_VOTE, 1000, NULL);
            return;
        }
        SendVoteResult();
        return;
    }
    case CN_VOTE_BAD_START:
    {
        CPromptDlg dlg(strCaption, GetLangString("IDS_VOTE_BYTE_ERROR"), 0, PROMPT_OK, this, CString());
        dlg.DoModal();
        break;
    }
    case CN_VOTE_BAD_RESULT:
        MessageBox(GetLangString("IDS_VOTE_RESULT_ERRORMSG"), strCaption, MB_OK | MB_ICONINFORMATION);
        break;
    default:
        break;
    }
    m_nVoteNoticesPending &= ~NoticeBit(nCode);
}
