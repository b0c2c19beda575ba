// CDlgCreateChatGroup: the free users with check boxes, and the group made of the checked ones.
#include "DlgCreateChatGroup.h"

#include <memory>
#include <vector>
#include "ChatGroupLists.h"
#include "ChatGroupPrompt.h"
#include "ControlPlaces.h"
#include "LangText.h"
#include "UIFont.h"

namespace
{
// Each entry is a control id with x, y, width and height in pixels, for a dialog of DIALOG_CX by
// DIALOG_CY.
const ControlPlace kPlaces[] = {
    {CDlgCreateChatGroup::IDC_TITLE, 10, 7, 150, 20},   {CDlgCreateChatGroup::IDC_CLOSE, 270, 4, 22, 20},
    {CDlgCreateChatGroup::IDC_LABEL, 10, 39, 150, 20},  {CDlgCreateChatGroup::IDC_USERS, 8, 56, 282, 252},
    {CDlgCreateChatGroup::IDC_CREATE, 163, 322, 55, 22}, {CDlgCreateChatGroup::IDC_CANCEL_BUTTON, 225, 322, 55, 22},
};
const int DIALOG_CX = 300, DIALOG_CY = 350;
} // namespace

CDlgCreateChatGroup::CDlgCreateChatGroup(IChatGroupHost& host, CWnd* pParent) : CSkinDialog(IDD, pParent), m_host(host)
{
}

BOOL CDlgCreateChatGroup::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblTitle.SetWindowText(GetLangString("IDS_CREATE_PC_GROUP"));
    m_lblUsers.SubclassDlgItem(IDC_LABEL, this);
    m_lblUsers.SetAlignLeft();
    m_lblUsers.SetWindowText(GetLangString("IDS_SELECT_ADD_GROUP_USER"));
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        const char* pszKey;
    } buttons[] = {{&m_btnCreate, IDC_CREATE, "IDS_BTN_OK"}, {&m_btnCancel, IDC_CANCEL_BUTTON, "IDS_BTN_CANCEL"}};
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(119, 116, 118, 117);
        b.pButton->SetWindowText(GetLangString(b.pszKey));
        b.pButton->ShowCaption(TRUE);
        b.pButton->SetFont(&g_fontUI);
    }
    m_btnClose.SubclassDlgItem(IDC_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121, 120);
    m_list.SubclassDlgItem(IDC_USERS, this);
    // Placing and sizing come before the column is added, so the column takes the width of the
    // list as placed.
    PlaceControls(*this, kPlaces);
    SizeRounded(*this, DIALOG_CX, DIALOG_CY, 7);
    CenterWindow();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    CRect rc;
    m_list.GetClientRect(&rc);
    m_list.InsertColumn(0, GetLangString("IDS_USER"), LVCFMT_LEFT, rc.Width());
    FillUsers();
    return TRUE;
}

void CDlgCreateChatGroup::FillUsers()
{
    m_list.DeleteAllItems();
    ConfUserInfo* pRaw = NULL;
    // The array from CopyUsers is freed with delete[] when users leaves scope, so the host must
    // allocate it with new[]. A NULL array is treated as zero users.
    const int nUsers = m_host.CopyUsers(&pRaw);
    std::unique_ptr<ConfUserInfo[]> users(pRaw);
    for (const ChatGroupUser& u : FreeChatUsers(users.get(), pRaw != NULL ? nUsers : 0, m_host.OwnUserId(), true))
    {
        const int nItem = m_list.InsertItem(m_list.GetItemCount(), u.strName.c_str());
        // Each item's data holds the user id, which OnCreate reads back for the ticked rows.
        m_list.SetItemData(nItem, u.wUserID);
    }
}

void CDlgCreateChatGroup::OnCreate()
{
    std::vector<uint16_t> checked;
    for (int i = 0; i < m_list.GetItemCount(); i++)
        if (m_list.GetCheck(i))
            checked.push_back((uint16_t)m_list.GetItemData(i));
    // Both size limits are checked before any invitation is sent.
    if (checked.size() < CHAT_GROUP_MIN_USERS)
    {
        ShowChatGroupRefusal(this, "IDS_GROUP_LEAST_USER");
        return;
    }
    if (checked.size() > CHAT_GROUP_MAX_USERS)
    {
        ShowChatGroupRefusal(this, "IDS_GROUP_MAXIMUM_USER");
        return;
    }
    // An invitation that was not sent (a relogin runs) leaves the dialog open with its ticks, to try again.
    const int32_t nGroupID = m_host.NewGroupId();
    for (uint16_t wUserID : checked)
        if (m_host.InvitePrivateSpeak(wUserID, nGroupID) == CHAT_INVITE_NOT_SENT)
        {
            ShowChatGroupRefusal(this, "IDS_RELOGIN_NOT_SENT");
            return;
        }
    EndDialog(IDOK);
}

// Only a successful create ends the dialog with IDOK. Cancel and the close button end it with
// IDCANCEL.
BOOL CDlgCreateChatGroup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_CREATE:
        OnCreate();
        return TRUE;
    case IDC_CANCEL_BUTTON:
    case IDC_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}
