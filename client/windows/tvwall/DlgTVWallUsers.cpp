// CDlgTVWallUsers: the terminals found in the user list, newest on top, one of them checked.
#include "DlgTVWallUsers.h"

#include <string.h>
#include <string>
#include "LangText.h"
#include "OneCheckList.h"
#include "PromptDlg.h"
#include "TVWallLooks.h"

BEGIN_MESSAGE_MAP(CDlgTVWallUsers, CSkinDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgTVWallUsers::CDlgTVWallUsers(ITVWallHost& host) : CSkinDialog(IDD, NULL), m_host(host) {}

BOOL CDlgTVWallUsers::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    SetUpTVTitle(m_lblTitle, this, IDC_TITLE, "IDS_SEL_TVUSER_TITLE");
    SetUpTVCheckList(m_list, this, IDC_USERS);
    const TVTextButton buttons[] = {{&m_btnOK, IDC_OK_BUTTON, "IDS_BTN_OK"},
                                    {&m_btnCancel, IDC_CANCEL_BUTTON, "IDS_BTN_CANCEL"}};
    SetUpTVButtons(this, buttons);
    const std::vector<ConfUserInfo> users = m_host.CopyUsers();
    // For each terminal ID, the matching user's name goes in at the top with the ID as item data,
    // so the last ID from TVUsers ends up first. An ID with no matching user is not listed.
    for (uint16_t wTV : m_host.TVUsers())
        for (const ConfUserInfo& u : users)
            if (u.wUserID == wTV)
            {
                const std::string strName(u.szUserName, strnlen(u.szUserName, sizeof(u.szUserName)));
                m_list.InsertItem(0, strName.c_str());
                m_list.SetItemData(0, wTV);
            }
    SetWindowPos(NULL, 0, 0, 260, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    return TRUE;
}

// The posted command carries notification code 0xFFFF, which OnCommand treats as the cue to call
// KeepOneChecked.
void CDlgTVWallUsers::OnListClick()
{
    // The click's own check may land after this notice: the list is put right once it has.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_USERS, 0xFFFF), 0);
}

void CDlgTVWallUsers::KeepOneChecked()
{
    KeepNewestCheck(m_list, m_nKept);
}

// The first checked row wins. With none checked, a prompt is shown and the dialog stays open.
void CDlgTVWallUsers::OnOK()
{
    for (int i = 0; i < m_list.GetItemCount(); i++)
        if (m_list.GetCheck(i))
        {
            m_wChosen = (uint16_t)m_list.GetItemData(i);
            EndDialog(IDOK);
            return;
        }
    CPromptDlg prompt(GetLangString("IDS_TOLVANE"), GetLangString("IDS_NOT_SEL_TV_USER"), 0, PROMPT_OK,
                      m_host.PromptParent(), CString());
    prompt.DoModal();
}

BOOL CDlgTVWallUsers::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (IsTVListClick(lParam, IDC_USERS))
        OnListClick();
    return CSkinDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgTVWallUsers::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_USERS:
        // The list's other commands are swallowed here.
        if (HIWORD(wParam) == 0xFFFF)
            KeepOneChecked();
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

void CDlgTVWallUsers::OnSize(UINT nType, int cx, int cy)
{
    CSkinDialog::OnSize(nType, cx, cy);
    // OnSize can run before the controls are subclassed, so the title's handle serves as the
    // check.
    if (m_lblTitle.GetSafeHwnd() == NULL)
        return;
    m_lblTitle.MoveWindow(10, 7, 150, 20);
    // The buttons are anchored to the bottom-right corner, 5 px apart.
    m_list.MoveWindow(10, 35, cx - 20, cy - 80);
    m_btnOK.MoveWindow(cx - 120, cy - 30, 55, 22);
    m_btnCancel.MoveWindow(cx - 60, cy - 30, 55, 22);
}
