// CDlgVoteResult: the result grid (number, option, support/voters; abstentions last) and its two buttons.
#include "DlgVoteResult.h"

#include <stdio.h>
#include "LangText.h"
#include "ProcessControl.h"
#include "TraceLog.h"
#include "VoteHost.h"

namespace
{
const DlgControl kControls[] = {
    {SS_LEFT, 18, 8, 239, 15, CDlgVoteResult::IDC_CAPTION, CDlgTemplate::STATIC, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 194, 243, 55, 22, CDlgVoteResult::IDC_OK, CDlgTemplate::BUTTON, L"OK", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 250, 243, 55, 22, CDlgVoteResult::IDC_DETAIL, CDlgTemplate::BUTTON, L"", NULL},
};

CString Fraction(uint32_t a, uint32_t b)
{
    CString str;
    str.Format("%u/%u", a, b);
    return str;
}

// Builds the path of notepad.exe in the system directory and starts it with the argument. The
// check n + 13 >= MAX_PATH leaves room for the 12 characters of "\notepad.exe" plus the
// terminator. A return of 0 from GetSystemDirectoryA means failure. The result is FALSE when
// StartProgram returns 0.
BOOL OpenInNotepad(const CString& strArgument)
{
    char szDir[MAX_PATH] = {0};
    const UINT n = GetSystemDirectoryA(szDir, MAX_PATH);
    if (n == 0 || n + 13 >= MAX_PATH)
        return FALSE;
    lstrcatA(szDir, "\\notepad.exe");
    return StartProgram(szDir, strArgument) != 0;
}
} // namespace

// OnDetail opens the result file through this hook, which can be replaced; it starts as
// OpenInNotepad.
CDlgVoteResult::OpenEditorFn CDlgVoteResult::s_pfnOpenEditor = OpenInNotepad;

// 449 by 273 with a corner ellipse of 9; PlaceAll uses these for the window size and its rounded
// region.
CDlgVoteResult::CDlgVoteResult(IVoteHost* pHost) : CVoteDialog(pHost, 449, 273, 9) {}

const DlgControl* CDlgVoteResult::Controls(size_t* pnCount) const
{
    *pnCount = sizeof(kControls) / sizeof(kControls[0]);
    return kControls;
}

// The order matters. The labels and buttons are subclassed before PlaceAll moves them. The grid is
// created and given its columns before UpdateTexts and ShowResult write into it. The detail button
// starts hidden, and Present shows it for the sponsor.
BOOL CDlgVoteResult::OnInitDialog()
{
    CVoteDialog::OnInitDialog();
    SetUpLabel(m_lblCaption, IDC_CAPTION, NULL, RGB(255, 255, 255));
    SetUpButton(m_btnOK, IDC_OK, "IDS_VOTE_RESULT_BUTTON_OK");
    SetUpButton(m_btnDetail, IDC_DETAIL, "IDS_VOTE_RESULT_BUTTON_DETAIL");
    // The grid is not in kControls; it sits at left 17, top 38, and is 418 wide and 198 tall.
    m_grid.Create(WS_VISIBLE, CRect(17, 38, 17 + 418, 38 + 198), this, IDC_GRID);
    m_grid.SetCols(3);
    m_grid.SetFixedRows(1);
    const long kWidths[3] = {500, 5000, 700};
    const short kAligns[3] = {CMSFlexGrid::flexAlignCenterCenter, CMSFlexGrid::flexAlignLeftCenter,
                              CMSFlexGrid::flexAlignCenterCenter};
    for (long c = 0; c < 3; c++)
    {
        m_grid.SetColWidth(c, kWidths[c]);
        m_grid.SetColAlignment(c, kAligns[c]);
    }
    PlaceAll();
    m_btnDetail.ShowWindow(SW_HIDE);
    UpdateTexts();
    ShowResult();
    return TRUE;
}

// Keeps its own copy, so the caller's result may be released. NULL clears it, and ShowResult then
// fills only the header and the abstention row. Nothing is redrawn until ShowResult or Present
// runs.
void CDlgVoteResult::SetResult(const VoteResult* pResult)
{
    m_pResult.reset(pResult != NULL ? new VoteResult(*pResult) : NULL);
}

// Does nothing before the window exists. The last grid row always holds the abstentions, so its
// label is rewritten at GetRows() - 1.
void CDlgVoteResult::UpdateTexts()
{
    if (GetSafeHwnd() == NULL)
        return;
    m_grid.SetTextMatrix(0, 0, GetLangString("IDS_VOTE_RESULT_OPTION_ID"));
    m_grid.SetTextMatrix(0, 1, GetLangString("IDS_VOTE_RESULT_OPTION"));
    m_grid.SetTextMatrix(0, 2, GetLangString("IDS_VOTE_RESULT_SUPPORT"));
    m_btnOK.SetWindowText(GetLangString("IDS_VOTE_RESULT_BUTTON_OK"));
    m_btnDetail.SetWindowText(GetLangString("IDS_VOTE_RESULT_BUTTON_DETAIL"));
    if (m_pResult)
        m_lblCaption.SetWindowText(GetLangString("IDS_VOTE_RESULT_STATISTICS") + m_pResult->strTitle.c_str());
    m_grid.SetTextMatrix(m_grid.GetRows() - 1, 0, GetLangString("IDS_VOTE_RESULT_ABANDON"));
}

void CDlgVoteResult::ShowResult()
{
    if (GetSafeHwnd() == NULL)
        return;
    // n options give n + 2 rows: the header in row 0, options in rows 1..n and abstentions in row
    // n + 1. With 3 options there are 5 rows, and abstentions go in row 4.
    const long n = m_pResult ? (long)m_pResult->options.size() : 0;
    m_grid.SetRows(n + 2);
    // Every data cell is emptied first, so no text from an earlier result stays in a cell this
    // result leaves blank.
    for (long r = 1; r <= n + 1; r++)
        for (long c = 0; c < 3; c++)
            m_grid.SetTextMatrix(r, c, "");
    if (m_pResult)
    {
        m_lblCaption.SetWindowText(GetLangString("IDS_VOTE_RESULT_STATISTICS") + m_pResult->strTitle.c_str());
        for (long i = 0; i < n; i++)
        {
            CString strNumber;
            strNumber.Format("%ld", i + 1);
            m_grid.SetTextMatrix(i + 1, 0, strNumber);
            m_grid.SetTextMatrix(i + 1, 1, m_pResult->options[i].strText.c_str());
            // Support is counted over all voters, not only those who chose. 3 supporters among 8
            // voters shows "3/8".
            m_grid.SetTextMatrix(i + 1, 2, Fraction(m_pResult->options[i].dwSupport, m_pResult->dwVoters));
        }
    }
    m_grid.SetTextMatrix(n + 1, 0, GetLangString("IDS_VOTE_RESULT_ABANDON"));
    // Without a result the abstention row keeps only its label.
    if (m_pResult)
        m_grid.SetTextMatrix(n + 1, 2, Fraction(m_pResult->dwAbstentions, m_pResult->dwVoters));
}

// For the sponsor, OK moves 40 pixels left and the detail button appears. Otherwise OK goes back
// to its table position and the button is hidden. The grid is filled again from the stored result
// on every call.
void CDlgVoteResult::Present(BOOL bSponsor)
{
    if (GetSafeHwnd() == NULL)
        return;
    m_btnOK.MoveWindow(bSponsor ? 154 : 194, 243, 55, 22);
    m_btnDetail.ShowWindow(bSponsor ? SW_SHOW : SW_HIDE);
    ShowWindow(SW_SHOW);
    ShowResult();
    CenterWindow();
}

void CDlgVoteResult::OnDetail()
{
    // Nothing happens without a host or when it has no current result path. When the editor fails
    // to start, the failure is only traced.
    const std::string strPath = m_pHost != NULL ? m_pHost->GetCurrentResultPath() : std::string();
    if (strPath.empty())
        return;
    // One argument, whatever the title holds.
    const CString strArgument = CString("\"") + strPath.c_str() + "\"";
    if (!s_pfnOpenEditor(strArgument))
        TraceLog("CDlgVoteResult: the editor did not start\n");
}

BOOL CDlgVoteResult::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_OK:
        // OK only hides the dialog, so Present can show the same window again.
        ShowWindow(SW_HIDE);
        return TRUE;
    case IDC_DETAIL:
        OnDetail();
        return TRUE;
    default:
        return CVoteDialog::OnCommand(wParam, lParam);
    }
}
