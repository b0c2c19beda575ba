// CDlgTVWallUsers: the terminals found in the user list, newest on top, one of them checked.
#include "DlgTVWallUsers.h"

#include <string.h>
#include <string>
#include "LangText.h"
#include "OneCheckList.h"
#include "PromptDlg.h"
#include "UIFont.h"

BEGIN_MESSAGE_MAP(CDlgTVWallUsers, CSkinDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgTVWallUsers::CDlgTVWallUsers(ITVWallHost& host) : CSkinDialog(IDD, NULL), m_host(host) {}

BOOL CDlgTVWallUsers::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblTitle.SetWindowText(GetLangString("IDS_SEL_TVUSER_TITLE"));
    m_list.SubclassDlgItem(IDC_USERS, this);
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    CRect rc;
    m_list.GetClientRect(&rc);
    m_list.InsertColumn(0, "用户", LVCFMT_LEFT, rc.Width());
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        const char* pszKey;
    } buttons[] = {{&m_btnOK, IDC_OK_BUTTON, "IDS_BTN_OK"}, {&m_btnCancel, IDC_CANCEL_BUTTON, "IDS_BTN_CANCEL"}};
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(119, 116, 118, 130);
        b.pButton->SetWindowText(GetLangString(b.pszKey));
        b.pButton->ShowCaption(TRUE);
        b.pButton->SetFont(&g_fontUI);
    }
    const std::vector<ConfUserInfo> users = m_host.CopyUsers();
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

void CDlgTVWallUsers::OnListClick()
{
    // The click's own check may land after this notice: the list is put right once it has.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_USERS, 0xFFFF), 0);
}

void CDlgTVWallUsers::KeepOneChecked()
{
    KeepNewestCheck(m_list, m_nKept);
}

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
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader != NULL && pHeader->idFrom == IDC_USERS && pHeader->code == NM_CLICK)
        OnListClick();
    return CSkinDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgTVWallUsers::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_USERS:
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
    if (m_lblTitle.GetSafeHwnd() == NULL)
        return;
    m_lblTitle.MoveWindow(10, 7, 150, 20);
    m_list.MoveWindow(10, 35, cx - 20, cy - 80);
    m_btnOK.MoveWindow(cx - 120, cy - 30, 55, 22);
    m_btnCancel.MoveWindow(cx - 60, cy - 30, 55, 22);
}
