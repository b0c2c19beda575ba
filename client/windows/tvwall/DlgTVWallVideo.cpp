// CDlgTVWallVideo: the free and placed cameras in one check-box list, and the cycle box for the edited cell.
#include "DlgTVWallVideo.h"

#include <string>
#include "LangText.h"
#include "OneCheckList.h"
#include "TVWallLooks.h"

BEGIN_MESSAGE_MAP(CDlgTVWallVideo, CSkinDialog)
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgTVWallVideo::CDlgTVWallVideo(ITVWallHost& host, TVScreenConfig* pScreens, int nScreens, int nScreen,
                                 int nCell)
    : CSkinDialog(IDD, NULL), m_host(host), m_pScreens(pScreens), m_nScreens(nScreens), m_nScreen(nScreen),
      m_nCell(nCell)
{
    // The cycle box starts from the edited cell's flag; out-of-range arguments leave m_nCycle at
    // its initial value.
    if (m_pScreens != NULL && nScreen >= 0 && nScreen < nScreens && nCell >= 0 && nCell < TV_CELLS)
        m_nCycle = m_pScreens[nScreen].abyCycle[nCell] != 0 ? 1 : 0;
}

void CDlgTVWallVideo::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CYCLE, m_nCycle);
}

BOOL CDlgTVWallVideo::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    SetUpTVTitle(m_lblTitle, this, IDC_TITLE, "IDS_SEL_TV_MEDIA_TITLE");
    m_lblLabel.SubclassDlgItem(IDC_LABEL, this);
    m_lblLabel.SetAlignLeft();
    m_lblLabel.SetWindowText(GetLangString("IDS_SEL_TV_MEDIA"));
    SetUpTVCheckList(m_list, this, IDC_VIDEOS);
    m_chkCycle.SubclassDlgItem(IDC_CYCLE, this);
    m_chkCycle.SetWindowText(GetLangString("IDS_CHECK_TV_CYCLE"));
    const TVTextButton buttons[] = {{&m_btnOK, IDC_OK_BUTTON, "IDS_BTN_OK"},
                                    {&m_btnCancel, IDC_CANCEL_BUTTON, "IDS_BTN_CANCEL"},
                                    {&m_btnApply, IDC_APPLY, "IDS_BTN_APPLY"}};
    SetUpTVButtons(this, buttons);
    for (const TVTextButton& b : buttons)
        b.pButton->ShowWindow(SW_SHOW);
    FillList();
    SetWindowPos(NULL, 0, 0, 350, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    return TRUE;
}

void CDlgTVWallVideo::FillList()
{
    m_list.DeleteAllItems();
    if (m_pScreens == NULL || m_nScreens <= 0)
        return;
    const std::vector<ConfUserInfo> users = m_host.CopyUsers();
    const CString strDetail1 = GetLangString("IDS_TV_MEDIA_DETAIL1"),
                  strDetail2 = GetLangString("IDS_TV_MEDIA_DETAIL2"),
                  strDetail3 = GetLangString("IDS_TV_MEDIA_DETAIL3");
    // Screens and cells are walked backwards and each row is inserted at the top, so placed videos
    // end up in forward order, with screen 1, cell 1 first.
    for (int s = m_nScreens - 1; s >= 0; s--)
        for (int c = TV_CELLS - 1; c >= 0; c--)
        {
            const uint16_t wMedia = m_pScreens[s].awMedia[c];
            if (wMedia == 0)
                continue;
            std::string strLabel = TVMediaLabel(users.data(), (int)users.size(), wMedia);
            if (strLabel.empty())
                continue; // the user has left: the cell keeps the video, the list does not offer it
            // Short labels are padded with spaces to 20 characters before the place text is
            // appended; longer labels are not cut.
            if (strLabel.size() < 20)
                strLabel.resize(20, ' ');
            CString strPlace;
            // The place text is detail 1, screen number, detail 2, cell number, detail 3, with
            // both numbers 1-based.
            strPlace.Format("%s%d%s%d%s", (LPCSTR)strDetail1, s + 1, (LPCSTR)strDetail2, c + 1,
                            (LPCSTR)strDetail3);
            m_list.InsertItem(0, (strLabel + (LPCSTR)strPlace).c_str());
            m_list.SetItemData(0, wMedia);
            // The edited cell's video starts checked, unless that cell is cycling.
            if (s == m_nScreen && c == m_nCell && m_nCycle == 0)
                m_list.SetCheck(0, TRUE);
        }
    // Free videos are inserted after the loop above, so they sit above every placed video,
    // unchecked.
    for (uint16_t wMedia : TVFreeMedia(users.data(), (int)users.size(), m_pScreens, m_nScreens))
    {
        m_list.InsertItem(0, TVMediaLabel(users.data(), (int)users.size(), wMedia).c_str());
        m_list.SetItemData(0, wMedia);
    }
    // m_nKept ends as the index of the last checked row, or -1 if none is checked.
    m_nKept = -1;
    for (int i = 0; i < m_list.GetItemCount(); i++)
        if (m_list.GetCheck(i))
            m_nKept = i;
}

void CDlgTVWallVideo::OnListClick()
{
    // A short timer defers the check handling, so the click's own check state can settle first.
    SetTimer(TIMER_ONE_CHECK, 50, NULL);
}

void CDlgTVWallVideo::KeepOneChecked()
{
    // When KeepNewestCheck returns true, the cycle box is cleared, both in m_nCycle and on screen.
    if (KeepNewestCheck(m_list, m_nKept))
    {
        m_nCycle = 0;
        CheckDlgButton(IDC_CYCLE, BST_UNCHECKED);
    }
}

void CDlgTVWallVideo::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_ONE_CHECK)
    {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    // The timer is one-shot: it is killed before the list is handled.
    KillTimer(TIMER_ONE_CHECK);
    KeepOneChecked();
}

// Any click on the cycle box, checking or unchecking, unticks every video and forgets the kept
// row.
void CDlgTVWallVideo::OnCycleClicked()
{
    for (int i = 0; i < m_list.GetItemCount(); i++)
        m_list.SetCheck(i, FALSE);
    m_nKept = -1;
}

void CDlgTVWallVideo::OnOK()
{
    uint16_t wMedia = 0;
    // The first checked row's item data is the chosen video; 0 if none is checked.
    for (int i = 0; i < m_list.GetItemCount() && wMedia == 0; i++)
        if (m_list.GetCheck(i))
            wMedia = (uint16_t)m_list.GetItemData(i);
    m_nCycle = IsDlgButtonChecked(IDC_CYCLE) == BST_CHECKED ? 1 : 0;
    if (m_pScreens != NULL && m_nScreen >= 0 && m_nScreen < m_nScreens && m_nCell >= 0 && m_nCell < TV_CELLS)
    {
        // Before the chosen video goes into the edited cell, TVRemoveMedia is run for it over all
        // screens. With nothing checked, the cell is set to 0 and only the cycle flag is stored.
        if (wMedia != 0)
            TVRemoveMedia(m_pScreens, m_nScreens, wMedia);
        m_pScreens[m_nScreen].awMedia[m_nCell] = wMedia;
        m_pScreens[m_nScreen].abyCycle[m_nCell] = (uint8_t)m_nCycle;
    }
    // Edits go straight into the caller's array; Cancel ends without writing anything.
    EndDialog(IDOK);
}

BOOL CDlgTVWallVideo::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (IsTVListClick(lParam, IDC_VIDEOS))
        OnListClick();
    return CSkinDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgTVWallVideo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_CYCLE:
        if (HIWORD(wParam) == BN_CLICKED)
            OnCycleClicked();
        return TRUE;
    case IDC_OK_BUTTON:
        OnOK();
        return TRUE;
    case IDC_CANCEL_BUTTON:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}

HBRUSH CDlgTVWallVideo::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The cycle check box gets a transparent background and a null brush, so the dialog's skin
    // shows through behind its text.
    if (pWnd != NULL && pWnd->GetDlgCtrlID() == IDC_CYCLE && nCtlColor != CTLCOLOR_EDIT)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return hbr;
}

void CDlgTVWallVideo::OnSize(UINT nType, int cx, int cy)
{
    CSkinDialog::OnSize(nType, cx, cy);
    if (m_lblTitle.GetSafeHwnd() == NULL)
        return;
    m_lblTitle.MoveWindow(10, 7, 150, 20);
    m_lblLabel.MoveWindow(10, 35, 150, 20);
    m_list.MoveWindow(8, 55, cx - 16, cy - 100);
    // The check box stays at y 320 whatever the height, while the list and the buttons follow cy.
    m_chkCycle.MoveWindow(8, 320, 100, 22);
    m_btnOK.MoveWindow(cx - 125, cy - 30, 55, 22);
    m_btnCancel.MoveWindow(cx - 65, cy - 30, 55, 22);
}
