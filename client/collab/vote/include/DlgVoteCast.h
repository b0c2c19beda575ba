// CDlgVoteCast: one received vote's ballot: the options with check boxes, vote, abstain, the time left.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include "VoteDialog.h"
#include "VotePayloads.h"

class CDlgVoteCast : public CVoteDialog
{
public:
    explicit CDlgVoteCast(IVoteHost* pHost);
    enum
    {
        IDD = 462,
        IDC_TITLE_LABEL = 2033,
        IDC_TITLE = 1270,
        IDC_DESC_LABEL = 1263,
        IDC_DESC = 1264,
        IDC_NOTE = 1265,
        IDC_CAPTION = 1266,
        IDC_REMARK_LABEL = 1273,
        IDC_REMARK = 1272,
        IDC_VOTE = 1268,
        IDC_ABSTAIN = 1267,
        IDC_LIST = 1271,
        TIMER_COUNTDOWN = 1,
    };

    // Opens a dialog for a received definition, modeless and shown; it deletes itself when it closes. NULL
    // when the window could not be made.
    static CDlgVoteCast* Open(IVoteHost* pHost, const VoteInfo& info);

    // Replaces the private copy of the definition.
    void SetVoteInfo(const VoteInfo* pInfo);
    // A mouse click on an option's check box (before the list changes it), single choice only: checking
    // one unchecks the one checked before.
    void OnListClick(int nItem, BOOL bCheckedNow);
    // Sends the checked options (a prompt when none is); the dialog closes once the ballot went out, and
    // stays after a prompt when it was not sent.
    void OnVote();
    // Sends an empty ballot; closes as OnVote does.
    void OnAbstain();
    // One second of the voting time; at its end the dialog abstains and closes.
    void OnCountdown();

    int GetRemembered() const { return m_nRemembered; }
    UINT GetElapsed() const { return m_nElapsed; }

    // The option list: tells the dialog of clicks on check boxes before it changes them.
    class COptionList : public CListCtrl
    {
    public:
        CDlgVoteCast* m_pOwner = NULL;

    protected:
        afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
        DECLARE_MESSAGE_MAP()
    };
    COptionList m_list;

protected:
    const DlgControl* Controls(size_t* pnCount) const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override { delete this; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void ShowTimeLeft();
    // bTimeUp: the voting time is over, and the dialog closes even when the ballot was not sent.
    void Send(const std::vector<uint8_t>& choices, bool bTimeUp);

    VoteInfo m_info;
    int m_nRemembered;
    UINT m_nElapsed;
    CTransparentStatic m_labels[7];
    CSkinButton m_btnVote, m_btnAbstain;
};
