// CDlgVoteCreate: the preview's labels (texts and codes from tables), its option grid, start and return.
#include "DlgVoteCreate.h"

#include "DataMessage.h"
#include "LangText.h"
#include "TraceLog.h"
#include "VoteHost.h"

namespace
{
// X positions of the label column, its values, the right-hand label column and its values.
const int LEFT = 20, VALUE = 110, RIGHT = 240, RIGHT_VALUE = 330;
// The first LABEL_COUNT rows are the static labels, in the order OnInitDialog indexes m_labels;
// the buttons follow them. The option grid is not in this table: OnInitDialog creates it.
const DlgControl kControls[] = {
    {SS_LEFT, 12, 8, 300, 18, CDlgVoteCreate::IDC_HEADING, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 40, 85, 18, CDlgVoteCreate::IDC_TITLE_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT | SS_NOPREFIX, VALUE, 40, 320, 18, CDlgVoteCreate::IDC_TITLE, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 62, 85, 18, CDlgVoteCreate::IDC_DESC_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT | SS_NOPREFIX, VALUE, 62, 320, 40, CDlgVoteCreate::IDC_DESC, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 110, 200, 18, CDlgVoteCreate::IDC_OPTIONS_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 312, 200, 18, CDlgVoteCreate::IDC_RIGHTS_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 336, 88, 18, CDlgVoteCreate::IDC_VOTER_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, VALUE, 336, 125, 18, CDlgVoteCreate::IDC_VOTER, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, RIGHT, 336, 88, 18, CDlgVoteCreate::IDC_SAVE_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, RIGHT_VALUE, 336, 110, 18, CDlgVoteCreate::IDC_SAVE, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 360, 88, 18, CDlgVoteCreate::IDC_ANON_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, VALUE, 360, 125, 18, CDlgVoteCreate::IDC_ANON, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, RIGHT, 360, 88, 18, CDlgVoteCreate::IDC_VISIBLE_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, RIGHT_VALUE, 360, 110, 18, CDlgVoteCreate::IDC_VISIBLE, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, LEFT, 384, 88, 18, CDlgVoteCreate::IDC_TIME_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, VALUE, 384, 125, 18, CDlgVoteCreate::IDC_TIME, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, RIGHT, 384, 88, 18, CDlgVoteCreate::IDC_MODE_LABEL, CDlgTemplate::STATIC, L"", NULL},
    {SS_LEFT, RIGHT_VALUE, 384, 110, 18, CDlgVoteCreate::IDC_MODE, CDlgTemplate::STATIC, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 150, 430, 55, 22, CDlgVoteCreate::IDC_START, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 245, 430, 55, 22, CDlgVoteCreate::IDC_RETURN, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW, 418, 4, 22, 20, CDlgVoteCreate::IDC_CLOSE, CDlgTemplate::BUTTON, L"", NULL},
};
// The number of static rows at the head of kControls. It must match that count, or OnInitDialog
// sets up buttons as labels, or leaves labels out.
const size_t LABEL_COUNT = 19;

// The fixed texts of the labels.
const struct
{
    UINT nID;
    const char* pszKey;
} kTexts[] = {
    {CDlgVoteCreate::IDC_HEADING, "IDS_VOTE_T"},          {CDlgVoteCreate::IDC_TITLE_LABEL, "IDS_VOTE_TITLE"},
    {CDlgVoteCreate::IDC_DESC_LABEL, "IDS_VOTE_DESC"},    {CDlgVoteCreate::IDC_OPTIONS_LABEL, "IDS_VOTE_OPT"},
    {CDlgVoteCreate::IDC_RIGHTS_LABEL, "IDS_VOTE_R"},     {CDlgVoteCreate::IDC_VOTER_LABEL, "IDS_VOTE_OBJ"},
    {CDlgVoteCreate::IDC_SAVE_LABEL, "IDS_VOTE_SAVE"},    {CDlgVoteCreate::IDC_ANON_LABEL, "IDS_VOTE_VIEWRIGHT"},
    {CDlgVoteCreate::IDC_VISIBLE_LABEL, "IDS_VOTE_RIGHT"}, {CDlgVoteCreate::IDC_TIME_LABEL, "IDS_VOTE_TIMELEFT"},
    {CDlgVoteCreate::IDC_MODE_LABEL, "IDS_VOTE_BMUTI"},
};

// The labels that name one of the definition's codes; a code without a key leaves the label as it is.
const struct
{
    // pCode picks the VoteInfo field, and its value indexes pszKeys. For example, bSaveRlt 1 shows
    // IDS_VOTE_SAVE_YES, while bVoter 2 finds a NULL key and leaves the label as it is.
    UINT nID;
    uint8_t VoteInfo::*pCode;
    const char* pszKeys[3];
} kCodes[] = {
    {CDlgVoteCreate::IDC_VOTER, &VoteInfo::bVoter, {"IDS_VOTE_ALL", "IDS_VOTE_CHAIRORLEADER", NULL}},
    {CDlgVoteCreate::IDC_SAVE, &VoteInfo::bSaveRlt, {"IDS_VOTE_SAVE_NO", "IDS_VOTE_SAVE_YES", NULL}},
    {CDlgVoteCreate::IDC_ANON, &VoteInfo::bVoteType, {"IDS_VOTE_ANN_YES", "IDS_VOTE_ANN_NO", NULL}},
    {CDlgVoteCreate::IDC_VISIBLE,
     &VoteInfo::bRltVisible,
     {"IDS_VOTE_RESULT_VIEW_ALL", "IDS_VOTE_RESULT_VIEW_CHAIRORLEADER", "IDS_VOTE_RESULT_VIEW_SPONSER"}},
    {CDlgVoteCreate::IDC_MODE, &VoteInfo::bSelType, {"IDS_VOTE_SINGLE_OPT", "IDS_VOTE_MUTI_OPT", NULL}},
};
} // namespace

CDlgVoteCreate::CDlgVoteCreate(IVoteHost* pHost) : CVoteDialog(pHost, 450, 473, 7) {}

const DlgControl* CDlgVoteCreate::Controls(size_t* pnCount) const
{
    *pnCount = sizeof(kControls) / sizeof(kControls[0]);
    return kControls;
}

BOOL CDlgVoteCreate::OnInitDialog()
{
    CVoteDialog::OnInitDialog();
    // Labels are found by position: kControls[i] is the i-th label. The first one, the heading, is
    // white and the rest are black.
    for (size_t i = 0; i < LABEL_COUNT; i++)
        SetUpLabel(m_labels[i], kControls[i].wID, NULL, i == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    for (const auto& t : kTexts)
        SetDlgItemText(t.nID, GetLangString(t.pszKey));
    SetUpButton(m_btnStart, IDC_START, "IDS_VOTE_START");
    SetUpButton(m_btnReturn, IDC_RETURN, "IDS_VOTE_RETURN");
    SetUpCloseButton(m_btnClose, IDC_CLOSE);
    // The grid is created here at run time, in the options area below its label.
    m_grid.Create(WS_VISIBLE, CRect(LEFT, 130, LEFT + 410, 130 + 170), this, IDC_GRID);
    m_grid.SetCols(2);
    m_grid.SetFixedRows(1);
    // The grid has one fixed header row. GRID_START_ROWS sets its row count until a preview sets
    // it from the number of options.
    m_grid.SetRows(GRID_START_ROWS);
    m_grid.SetColWidth(0, 600);
    m_grid.SetColWidth(1, 7700);
    m_grid.SetColAlignment(1, CMSFlexGrid::flexAlignLeftCenter);
    m_grid.SetTextMatrix(0, 0, GetLangString("IDS_VOTE_ORDER"));
    m_grid.SetTextMatrix(0, 1, GetLangString("IDS_VOTE_OPTION_CONTEXT"));
    ColourRows();
    PlaceAll();
    return TRUE;
}

void CDlgVoteCreate::SetVoteInfo(const VoteInfo* pInfo)
{
    // A null pointer resets to a default VoteInfo.
    m_info = pInfo != NULL ? *pInfo : VoteInfo();
}

void CDlgVoteCreate::ShowPreview()
{
    // Before the dialog window exists there are no controls to fill, so nothing happens.
    if (GetSafeHwnd() == NULL)
        return;
    SetDlgItemText(IDC_TITLE, m_info.strTitle.c_str());
    SetDlgItemText(IDC_DESC, m_info.strDesc.c_str());
    for (const auto& c : kCodes)
    {
        const uint8_t bCode = m_info.*(c.pCode);
        // Codes of 3 or more, and codes without a key, leave the label's earlier text.
        if (bCode < 3 && c.pszKeys[bCode] != NULL)
            SetDlgItemText(c.nID, GetLangString(c.pszKeys[bCode]));
    }
    CString strTime;
    // For example, dwVoteTime 60 shows "60" followed by the seconds text.
    strTime.Format("%u %s", m_info.dwVoteTime, (LPCSTR)GetLangString("IDS_VOTE_SECEND"));
    SetDlgItemText(IDC_TIME, strTime);

    const long n = (long)m_info.options.size();
    // One header row plus one row per option; with no options only the header is left.
    m_grid.SetRows(n + 1);
    for (long i = 0; i < n; i++)
    {
        CString strNumber;
        strNumber.Format("%ld", i + 1);
        m_grid.SetTextMatrix(i + 1, 0, strNumber);
        m_grid.SetTextMatrix(i + 1, 1, m_info.options[i].c_str());
    }
    // A text longer than its column widens it, so that scrolling sideways reads it to its end.
    m_grid.SetColWidth(1, 7700);
    m_grid.FitColWidth(1);
    // Scrolls back to the first option row, in case an earlier preview left the grid scrolled.
    m_grid.SetTopRow(m_grid.GetFixedRows());
    ColourRows();
    CenterWindow();
    ShowWindow(SW_SHOW);
}

void CDlgVoteCreate::ColourRows()
{
    // The current row is grey and every other option row is black; the header row is left alone.
    for (long r = m_grid.GetFixedRows(); r < m_grid.GetRows(); r++)
        m_grid.SetRowForeColor(r, r == m_grid.GetRow() ? RGB(0x7a, 0x7a, 0x7a) : RGB(0, 0, 0));
}

void CDlgVoteCreate::OnStart()
{
    // The sponsor, to whom every ballot goes, is the own user as it is at the start: a preview shown while
    // the own user could not be read (during a relogin) keeps no sponsor for later.
    uint16_t wOwn = 0;
    std::string strOwnName;
    // bOwn is false without a host, when the own user can't be read, or when its id is 0. Either
    // way the id is written as the sponsor before the record is built.
    const bool bOwn = m_pHost != NULL && m_pHost->GetOwnUser(&wOwn, &strOwnName) && wOwn != 0;
    m_info.dwSponsor = wOwn;
    const std::vector<uint8_t> record = BuildVoteInfo(m_info);
    // With no host, or an empty record from BuildVoteInfo, the method returns without the not-sent
    // prompt.
    if (m_pHost == NULL || record.empty())
    {
        TraceLog("CDlgVoteCreate::OnStart: no vote to start\n");
        return;
    }
    // A definition that was not sent begins no vote: the preview stays, for the sponsor to start it again.
    if (!bOwn || !m_pHost->SendVoteData(m_info.bVoter, DM_VOTE_START, record.data(), (uint16_t)record.size()))
    {
        TraceLog("CDlgVoteCreate::OnStart: the definition was not sent\n");
        ShowNotSent();
        return;
    }
    // The vote is begun with the host only after the definition was sent, with the sponsor set as
    // above.
    m_pHost->BeginSponsoredVote(m_info);
    // The dialog is hidden, not destroyed, so ShowPreview can reuse it for the next vote.
    ShowWindow(SW_HIDE);
}

void CDlgVoteCreate::OnReturn()
{
    // Return hides the preview and reopens the template list so another template can be chosen.
    ShowWindow(SW_HIDE);
    if (m_pHost != NULL)
        m_pHost->OpenTemplateList();
}

BOOL CDlgVoteCreate::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_START:
        OnStart();
        return TRUE;
    case IDC_RETURN:
        OnReturn();
        return TRUE;
    case IDC_CLOSE:
        // Close only hides the dialog, as Start and Return do.
        ShowWindow(SW_HIDE);
        return TRUE;
    case IDC_GRID:
        // Every grid notification is consumed, but only a selection change recolours the rows, so
        // the new current row turns grey.
        if (HIWORD(wParam) == FLEXGRID_SELCHANGE)
            ColourRows();
        return TRUE;
    default:
        return CVoteDialog::OnCommand(wParam, lParam);
    }
}
