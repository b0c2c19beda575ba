// CDlgVoteCast: the ballot dialog: options as check boxes (single choice tracked by clicks), the vote and
// abstain buttons, the countdown that abstains at the end of the voting time.
#include "DlgVoteCast.h"

#include "DataMessage.h"
#include "LangText.h"
#include "TraceLog.h"
#include "VoteHost.h"

namespace
{
// PlaceAll places these rows. The option list has no template type code, so it is made from the
// list view window class, named here. The remark row is created but OnInitDialog hides it.
const DlgControl kControls[] = {
    {SS_LEFT, 12, 8, 400, 18, CDlgVoteCast::IDC_CAPTION, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, 20, 40, 80, 18, CDlgVoteCast::IDC_TITLE_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT | SS_NOPREFIX, 105, 40, 335, 18, CDlgVoteCast::IDC_TITLE, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, 20, 62, 80, 18, CDlgVoteCast::IDC_DESC_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT | SS_NOPREFIX, 105, 62, 335, 36, CDlgVoteCast::IDC_DESC, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, 20, 102, 420, 18, CDlgVoteCast::IDC_NOTE, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, 20, 300, 80, 18, CDlgVoteCast::IDC_REMARK_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {WS_BORDER | ES_AUTOHSCROLL, 105, 298, 335, 20, CDlgVoteCast::IDC_REMARK, CDlgTemplate::EDIT, L"", NULL},
    {LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 20, 124, 420, 170,
     CDlgVoteCast::IDC_LIST, 0, L"", L"SysListView32"},
    {BS_OWNERDRAW | WS_TABSTOP, 150, 330, 55, 22, CDlgVoteCast::IDC_VOTE, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 250, 330, 55, 22, CDlgVoteCast::IDC_ABSTAIN, CDlgTemplate::BUTTON, L"", NULL},
};
} // namespace

// Only the left button is watched, so that clicks on an item's check box are reported to the
// dialog.
BEGIN_MESSAGE_MAP(CDlgVoteCast::COptionList, CListCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CDlgVoteCast::COptionList::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    // nHit tells which part of the item was hit. Only the check box (the state icon) counts, not
    // the text. m_pOwner stays NULL until OnInitDialog sets it.
    const int nItem = HitTest(point, &nHit);
    if (m_pOwner != NULL && nItem >= 0 && (nHit & LVHT_ONITEMSTATEICON) != 0)
        m_pOwner->OnListClick(nItem, GetCheck(nItem));
    CListCtrl::OnLButtonDown(nFlags, point);
}

BEGIN_MESSAGE_MAP(CDlgVoteCast, CVoteDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgVoteCast::CDlgVoteCast(IVoteHost* pHost) : CVoteDialog(pHost, 462, 368, 9), m_nRemembered(-1), m_nElapsed(0)
{
}

// On failure the dialog is deleted and NULL is returned. On success the caller gets a modeless
// dialog that is already centred and shown.
CDlgVoteCast* CDlgVoteCast::Open(IVoteHost* pHost, const VoteInfo& info)
{
    CDlgVoteCast* pDlg = new CDlgVoteCast(pHost);
    pDlg->SetVoteInfo(&info);
    if (!pDlg->CreateModeless())
    {
        delete pDlg;
        return NULL;
    }
    pDlg->CenterWindow();
    pDlg->ShowWindow(SW_SHOW);
    return pDlg;
}

const DlgControl* CDlgVoteCast::Controls(size_t* pnCount) const
{
    *pnCount = sizeof(kControls) / sizeof(kControls[0]);
    return kControls;
}

void CDlgVoteCast::SetVoteInfo(const VoteInfo* pInfo)
{
    // A null pointer resets to a default VoteInfo instead of keeping the earlier vote.
    m_info = pInfo != NULL ? *pInfo : VoteInfo();
}

BOOL CDlgVoteCast::OnInitDialog()
{
    CVoteDialog::OnInitDialog();
    // Row i sets up m_labels[i]. Row 0, the caption, is white and the others are black. Rows with
    // a NULL key get their text later: the title and description just below, the caption from
    // ShowTimeLeft. bSelType 0 picks the single-choice note; any other value picks the
    // multiple-choice note.
    const struct
    {
        UINT nID;
        const char* pszKey;
    } labels[] = {
        {IDC_CAPTION, NULL},
        {IDC_TITLE_LABEL, "IDS_VOTE_TITLE"},
        {IDC_TITLE, NULL},
        {IDC_DESC_LABEL, "IDS_VOTE_DESC"},
        {IDC_DESC, NULL},
        {IDC_NOTE, m_info.bSelType == 0 ? "IDS_VOTE_OPTION_NOTE_SINGLE" : "IDS_VOTE_OPTION_NOTE_MULTILE"},
        {IDC_REMARK_LABEL, "IDS_VOTE_OTHER"},
    };
    for (size_t i = 0; i < sizeof(labels) / sizeof(labels[0]); i++)
        SetUpLabel(m_labels[i], labels[i].nID, labels[i].pszKey, i == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SetDlgItemText(IDC_TITLE, m_info.strTitle.c_str());
    SetDlgItemText(IDC_DESC, m_info.strDesc.c_str());
    GetDlgItem(IDC_REMARK_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_REMARK)->ShowWindow(SW_HIDE);
    SetUpButton(m_btnVote, IDC_VOTE, "IDS_VOTE_BUTTON_VOTE");
    SetUpButton(m_btnAbstain, IDC_ABSTAIN, "IDS_VOTE_BUTTON_ABANDON");

    m_list.SubclassDlgItem(IDC_LIST, this);
    // Without an owner the list reports no clicks, and single choice would not be enforced.
    m_list.m_pOwner = this;
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, GetLangString("IDS_VOTE_SELECT_ORDER"), LVCFMT_LEFT, 70);
    m_list.InsertColumn(1, GetLangString("IDS_VOTE_OPTION_CONTEXT"), LVCFMT_LEFT, 330);
    // Column 0 numbers the rows from 1, matching the 1-based numbers that OnVote sends.
    for (size_t i = 0; i < m_info.options.size(); i++)
    {
        CString strNumber;
        strNumber.Format("%u", (unsigned)(i + 1));
        const int nItem = m_list.InsertItem((int)i, strNumber);
        m_list.SetItemText(nItem, 1, m_info.options[i].c_str());
    }
    PlaceAll();
    ShowTimeLeft();
    // A vote time of 0 starts no countdown, so such a ballot never abstains by itself.
    if (m_info.dwVoteTime > 0)
        SetTimer(TIMER_COUNTDOWN, 1000, NULL);
    return TRUE;
}

void CDlgVoteCast::ShowTimeLeft()
{
    // The value is clamped at 0: with dwVoteTime 60 and m_nElapsed 61 the caption shows 0, not a
    // wrapped unsigned number.
    const UINT nLeft = m_info.dwVoteTime > m_nElapsed ? m_info.dwVoteTime - m_nElapsed : 0;
    const CString strFormat = GetLangString("IDS_VOTE_CAPTION");
    CString str;
    // The language text is a format only when it asks for exactly one number.
    if (IsIntegerFormat(strFormat, 1))
        str.Format(strFormat, (int)nLeft);
    else
        str.Format("%s %u", (LPCSTR)strFormat, nLeft);
    SetDlgItemText(IDC_CAPTION, str);
}

void CDlgVoteCast::OnListClick(int nItem, BOOL bCheckedNow)
{
    // Only single choice (bSelType 0) is tracked; multiple choice reads the check boxes when the
    // vote is cast.
    if (m_info.bSelType != 0)
        return;
    // The item is being unchecked: forget it if it was the remembered one.
    if (bCheckedNow)
    {
        if (nItem == m_nRemembered)
            m_nRemembered = -1;
        return;
    }
    // Checking a new item unchecks the one remembered before. For example, with item 1 checked, a
    // click on item 3 unchecks item 1 and m_nRemembered becomes 3.
    if (m_nRemembered >= 0 && m_nRemembered != nItem && m_list.GetSafeHwnd() != NULL)
        m_list.SetCheck(m_nRemembered, FALSE);
    m_nRemembered = nItem;
}

void CDlgVoteCast::Send(const std::vector<uint8_t>& choices, bool bTimeUp)
{
    VoteReply reply;
    uint16_t wOwn = 0;
    // wOwn starts at 0, so without a host the reply's voter is 0.
    if (m_pHost != NULL)
        m_pHost->GetOwnUser(&wOwn, &reply.strName);
    reply.dwVoter = wOwn;
    reply.choices = choices;
    // An abstention, whether from the button or from the time running out, carries no remark. A
    // remark is trimmed and then cut to VOTE_REMARK_BYTES - 1 characters.
    if (GetDlgItem(IDC_REMARK) != NULL && !choices.empty())
    {
        CString strRemark;
        GetDlgItemText(IDC_REMARK, strRemark);
        strRemark.Trim();
        reply.strRemark = (LPCSTR)strRemark.Left(VOTE_REMARK_BYTES - 1);
    }
    const std::vector<uint8_t> record = BuildVoteReply(reply);
    // The ballot is addressed to the vote's sponsor.
    const bool bSent = m_pHost != NULL && m_pHost->SendVoteData((uint16_t)m_info.dwSponsor, DM_VOTE_CAST,
                                                                record.data(), (uint16_t)record.size());
    if (!bSent)
        TraceLog("CDlgVoteCast: the ballot was not sent\n");
    // When the time is up the dialog closes even if sending failed.
    if (bSent || bTimeUp)
    {
        KillTimer(TIMER_COUNTDOWN);
        DestroyWindow();
        return;
    }
    // The user's ballot stays open with its choices, to be sent again. The window may be gone when the
    // prompt returns (its time ran out meanwhile): nothing of it is used after.
    ShowNotSent();
}

void CDlgVoteCast::OnVote()
{
    std::vector<uint8_t> choices;
    if (m_info.bSelType == 0)
    {
        // Single choice sends the remembered row, counted from 1: row 2 sends 3.
        if (m_nRemembered >= 0)
            choices.push_back((uint8_t)(m_nRemembered + 1));
    }
    else
    {
        // Multiple choice sends every checked row in list order; for example, rows 0 and 2 give
        // {1, 3}.
        for (int i = 0; i < m_list.GetItemCount(); i++)
            if (m_list.GetCheck(i))
                choices.push_back((uint8_t)(i + 1));
    }
    // Choosing nothing brings a prompt, not an abstention; abstaining takes the abstain button or
    // the time running out.
    if (choices.empty())
    {
        MessageBox(GetLangString("IDS_VOTE_DESCRIPTION"), GetLangString("IDS_VOTE_NOTE_CAPTION"),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    Send(choices, false);
}

void CDlgVoteCast::OnAbstain()
{
    Send(std::vector<uint8_t>(), false);
}

void CDlgVoteCast::OnCountdown()
{
    // This runs once a second. The caption is updated before the time-up check, so the last tick
    // shows 0.
    m_nElapsed++;
    ShowTimeLeft();
    if (m_nElapsed >= m_info.dwVoteTime)
    {
        KillTimer(TIMER_COUNTDOWN);
        // Sending with bTimeUp set closes the dialog whatever the send result.
        Send(std::vector<uint8_t>(), true);
    }
}

void CDlgVoteCast::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_COUNTDOWN)
        OnCountdown();
    else
        CVoteDialog::OnTimer(nIDEvent);
}

BOOL CDlgVoteCast::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Any notification from the two buttons counts, not only clicks.
    switch (LOWORD(wParam))
    {
    case IDC_VOTE:
        OnVote();
        return TRUE;
    case IDC_ABSTAIN:
        OnAbstain();
        return TRUE;
    default:
        return CVoteDialog::OnCommand(wParam, lParam);
    }
}
