// CDlgVoteTools: six buttons; the four that start or change votes are the chair's only.
#include "DlgVoteTools.h"

#include "DlgVoteResult.h"
#include "VoteHost.h"

namespace
{
// The title label, five text buttons stacked at x 61, and a small close button at the top right.
const DlgControl kControls[] = {
    {SS_LEFT, 12, 8, 170, 18, CDlgVoteTools::IDC_TITLE, CDlgTemplate::STATIC, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 61, 43, 99, 22, CDlgVoteTools::IDC_START, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 61, 71, 99, 22, CDlgVoteTools::IDC_NEW, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 61, 103, 99, 22, CDlgVoteTools::IDC_EDIT, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 61, 135, 99, 22, CDlgVoteTools::IDC_RESULTS, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 61, 167, 99, 22, CDlgVoteTools::IDC_LAST, CDlgTemplate::BUTTON, L"", NULL},
    {BS_OWNERDRAW, 189, 4, 22, 20, CDlgVoteTools::IDC_CLOSE, CDlgTemplate::BUTTON, L"", NULL},
};

// The five text buttons in order, their texts and whether only a chair may use them.
const struct
{
    UINT nID;
    const char* pszKey;
    bool bChairOnly;
} kButtons[5] = {
    {CDlgVoteTools::IDC_START, "IDS_VOTE_START", true},  {CDlgVoteTools::IDC_NEW, "IDS_VOTE_TOOL_NEW", true},
    {CDlgVoteTools::IDC_EDIT, "IDS_VOTE_TOOL_EDIT", true}, {CDlgVoteTools::IDC_RESULTS, "IDS_VOTE_TOOL_QUE", true},
    {CDlgVoteTools::IDC_LAST, "IDS_VOTE_LAST", false},
};
} // namespace

// 218 by 197 with a corner ellipse of 9.
CDlgVoteTools::CDlgVoteTools(IVoteHost* pHost) : CVoteDialog(pHost, 218, 197, 9) {}

const DlgControl* CDlgVoteTools::Controls(size_t* pnCount) const
{
    *pnCount = sizeof(kControls) / sizeof(kControls[0]);
    return kControls;
}

BOOL CDlgVoteTools::OnInitDialog()
{
    CVoteDialog::OnInitDialog();
    SetUpLabel(m_lblTitle, IDC_TITLE, "IDS_VOTE_MANAGE", RGB(255, 255, 255));
    // Without a host the user counts as not the chair, so only the last-result button stays
    // enabled.
    const bool bChair = m_pHost != NULL && m_pHost->IsOwnChair();
    for (int i = 0; i < 5; i++)
    {
        // The normal and pressed states share bitmap 128; hover and disabled get their own.
        SetUpButton(m_buttons[i], kButtons[i].nID, kButtons[i].pszKey, 128, 128, 129, 130);
        m_buttons[i].EnableWindow(!kButtons[i].bChairOnly || bChair);
    }
    SetUpCloseButton(m_btnClose, IDC_CLOSE);
    PlaceAll();
    CenterWindow();
    return TRUE;
}

// Shows the host's result dialog in its non-sponsor form, with no detail button.
void CDlgVoteTools::OnLastResult()
{
    CDlgVoteResult* pResult = m_pHost != NULL ? m_pHost->GetVoteResultDialog() : NULL;
    if (pResult != NULL)
        pResult->Present(FALSE);
}

BOOL CDlgVoteTools::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // Without a host every command goes to the base class, close included.
    if (m_pHost == NULL)
        return CVoteDialog::OnCommand(wParam, lParam);
    switch (nID)
    {
    case IDC_START:
        m_pHost->OpenTemplateList();
        return TRUE;
    case IDC_NEW:
        // The host receives tool number 1, 2 or 3 for new, edit and results; what each number does
        // is decided there.
        m_pHost->RunVoteTool(1);
        return TRUE;
    case IDC_EDIT:
        m_pHost->RunVoteTool(2);
        return TRUE;
    case IDC_RESULTS:
        m_pHost->RunVoteTool(3);
        return TRUE;
    case IDC_LAST:
        OnLastResult();
        return TRUE;
    case IDC_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CVoteDialog::OnCommand(wParam, lParam);
    }
}
