// CDlgManageChatGroup: the groups as the user list shows them, and the chair's changes to them.
#include "DlgManageChatGroup.h"

#include <stdio.h>
#include <memory>
#include <vector>
#include "ChatGroupLists.h"
#include "ChatGroupPrompt.h"
#include "ControlPlaces.h"
#include "LangText.h"
#include "UIFont.h"

namespace
{
// Each entry is a control ID followed by x, y, width and height. Reading the last two as a size is
// what keeps the close button at 307 + 22 = 329 inside the 335-wide dialog. PlaceControls applies
// the table in OnInitDialog.
const ControlPlace kPlaces[] = {
    {CDlgManageChatGroup::IDC_TITLE, 10, 7, 150, 20},        {CDlgManageChatGroup::IDC_CLOSE, 307, 4, 22, 20},
    {CDlgManageChatGroup::IDC_GROUP_LABEL, 10, 42, 130, 20}, {CDlgManageChatGroup::IDC_GROUPS, 140, 40, 120, 200},
    {CDlgManageChatGroup::IDC_MEMBERS, 15, 72, 105, 200},    {CDlgManageChatGroup::IDC_FREE, 215, 72, 105, 200},
    {CDlgManageChatGroup::IDC_REMOVE, 140, 90, 55, 22},      {CDlgManageChatGroup::IDC_ADD, 140, 160, 55, 22},
    {CDlgManageChatGroup::IDC_DISMISS, 140, 230, 55, 22},    {CDlgManageChatGroup::IDC_OK_BUTTON, 200, 280, 55, 22},
    {CDlgManageChatGroup::IDC_CANCEL_BUTTON, 270, 280, 55, 22},
};
const int DIALOG_CX = 335, DIALOG_CY = 315;

// Rows are appended in vector order. Each row's item data holds the user ID, which is how
// CheckedUsers turns ticked rows back into IDs without looking at the names.
void FillList(CListCtrl& list, const std::vector<ChatGroupUser>& users)
{
    list.DeleteAllItems();
    for (const ChatGroupUser& u : users)
    {
        const int nItem = list.InsertItem(list.GetItemCount(), u.strName.c_str());
        list.SetItemData(nItem, u.wUserID);
    }
}

// Returns the IDs of the ticked rows in list order. The result is empty when nothing is ticked,
// and both the add and remove handlers refuse that case.
std::vector<uint16_t> CheckedUsers(const CListCtrl& list)
{
    std::vector<uint16_t> users;
    for (int i = 0; i < list.GetItemCount(); i++)
        if (list.GetCheck(i))
            users.push_back((uint16_t)list.GetItemData(i));
    return users;
}

// Turns on check boxes and adds a single column whose header comes from the language key. The
// column is as wide as the list's client area at the moment of the call.
void PrepareList(CListCtrl& list, const char* pszKey)
{
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    CRect rc;
    list.GetClientRect(&rc);
    list.InsertColumn(0, GetLangString(pszKey), LVCFMT_LEFT, rc.Width());
}
} // namespace

CDlgManageChatGroup::CDlgManageChatGroup(IChatGroupHost& host, CWnd* pParent) : CSkinDialog(IDD, pParent), m_host(host)
{
}

BOOL CDlgManageChatGroup::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblTitle.SetWindowText(GetLangString("IDS_PC_MANAGE"));
    m_lblGroups.SubclassDlgItem(IDC_GROUP_LABEL, this);
    m_lblGroups.SetAlignLeft();
    m_lblGroups.SetWindowText(GetLangString("IDS_PC_SELECT"));
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        const char* pszText; // a language key, or the arrow itself
        bool bKey;
    } buttons[] = {
        {&m_btnAdd, IDC_ADD, "<---", false},           {&m_btnRemove, IDC_REMOVE, "--->", false},
        {&m_btnDismiss, IDC_DISMISS, "IDS_BTN_DISMISS", true}, {&m_btnOK, IDC_OK_BUTTON, "IDS_BTN_OK", true},
        {&m_btnCancel, IDC_CANCEL_BUTTON, "IDS_BTN_CANCEL", true},
    };
    for (const auto& b : buttons)
    {
        b.pButton->SubclassDlgItem(b.nID, this);
        b.pButton->SetBitmaps(119, 116, 118, 117);
        // The two arrow captions are shown as written; the other captions are language keys that
        // are looked up.
        b.pButton->SetWindowText(b.bKey ? GetLangString(b.pszText) : CString(b.pszText));
        b.pButton->ShowCaption(TRUE);
        b.pButton->SetFont(&g_fontUI);
    }
    m_btnClose.SubclassDlgItem(IDC_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121, 120);
    m_groups.SubclassDlgItem(IDC_GROUPS, this);
    m_members.SubclassDlgItem(IDC_MEMBERS, this);
    m_free.SubclassDlgItem(IDC_FREE, this);
    // Placing and sizing come before PrepareList because PrepareList takes each column's width
    // from its list's current client rectangle.
    PlaceControls(*this, kPlaces);
    SizeRounded(*this, DIALOG_CX, DIALOG_CY, 7);
    CenterWindow();
    PrepareList(m_members, "IDS_PC_USER");
    PrepareList(m_free, "IDS_PC_FREE_USER");
    RefreshGroups();
    return TRUE;
}

// Returns at once when the window does not exist, so callers may use it before creation or after
// destruction. All three controls are rebuilt from a fresh user copy. If there is no group, the
// lists stay empty and the combo has no selection, so SelectedGroup returns 0.
void CDlgManageChatGroup::RefreshGroups()
{
    if (GetSafeHwnd() == NULL)
        return;
    m_groups.ResetContent();
    m_members.DeleteAllItems();
    m_free.DeleteAllItems();
    FillGroupCombo();
    if (m_groups.GetCount() == 0)
        return;
    m_groups.SetCurSel(0);
    OnGroupSelected();
}

void CDlgManageChatGroup::FillGroupCombo()
{
    ConfUserInfo* pRaw = NULL;
    // The copy belongs to this function and is freed with delete[] by the unique_ptr. A null array
    // counts as zero users, whatever count CopyUsers returned.
    const int nUsers = m_host.CopyUsers(&pRaw);
    std::unique_ptr<ConfUserInfo[]> users(pRaw);
    int nNumber = 0;
    for (int32_t nGroupID : ChatGroupIds(users.get(), pRaw != NULL ? nUsers : 0))
    {
        char szLabel[32];
        // Labels are numbered from 1 in the order ChatGroupIds returns the groups, so the second
        // ID gets label number 2. The label never shows the ID itself; the item data carries it.
        snprintf(szLabel, sizeof(szLabel), "私聊组%d", ++nNumber);
        const int nIndex = m_groups.AddString(szLabel);
        // The value is cast through uint32_t, so a negative ID survives the round trip through
        // DWORD_PTR. SelectedGroup reverses the same casts.
        m_groups.SetItemData(nIndex, (DWORD_PTR)(uint32_t)nGroupID);
    }
}

// Returns 0 when nothing is selected, and every handler treats 0 as "no group".
int32_t CDlgManageChatGroup::SelectedGroup() const
{
    const int nIndex = m_groups.GetCurSel();
    return nIndex >= 0 ? (int32_t)(uint32_t)m_groups.GetItemData(nIndex) : 0;
}

void CDlgManageChatGroup::OnGroupSelected()
{
    ConfUserInfo* pRaw = NULL;
    const int nUsers = m_host.CopyUsers(&pRaw);
    std::unique_ptr<ConfUserInfo[]> users(pRaw);
    const int nCount = pRaw != NULL ? nUsers : 0;
    // Both lists are built from the same copy, so they describe the same moment.
    FillList(m_members, ChatGroupMembers(users.get(), nCount, SelectedGroup()));
    FillList(m_free, FreeChatUsers(users.get(), nCount, m_host.OwnUserId(), false));
}

void CDlgManageChatGroup::OnAddMembers()
{
    const int32_t nGroupID = SelectedGroup();
    const std::vector<uint16_t> checked = CheckedUsers(m_free);
    if (checked.empty())
    {
        ShowChatGroupRefusal(this, "IDS_PC_NOT_SEL_JOIN_USER");
        return;
    }
    // For example, a group with 3 members and 2 ticked users gives 5, which is compared with
    // CHAT_GROUP_MAX_USERS. Having no group selected gets this same refusal.
    if (nGroupID == 0 || m_members.GetItemCount() + (int)checked.size() > CHAT_GROUP_MAX_USERS)
    {
        ShowChatGroupRefusal(this, "IDS_PC_USER_OVER_COUNT");
        return;
    }
    // Invitations go out one by one. At the first one that is not sent, the loop stops;
    // invitations already sent stay sent, and the lists are not refreshed.
    for (uint16_t wUserID : checked)
        if (m_host.InvitePrivateSpeak(wUserID, nGroupID) == CHAT_INVITE_NOT_SENT)
        {
            ShowChatGroupRefusal(this, "IDS_RELOGIN_NOT_SENT");
            return;
        }
    // The refresh selects the first group again, which is not necessarily the group just changed.
    RefreshGroups();
}

void CDlgManageChatGroup::OnRemoveMembers()
{
    const int32_t nGroupID = SelectedGroup();
    const std::vector<uint16_t> checked = CheckedUsers(m_members);
    if (checked.empty())
    {
        ShowChatGroupRefusal(this, "IDS_PC_NOT_SEL_EXIT_USER");
        return;
    }
    // For example, 4 members with 1 ticked leaves 3. If that is at least CHAT_GROUP_MIN_USERS,
    // each ticked user is sent an exit. Otherwise the user is asked whether to end the whole group
    // instead.
    if (m_members.GetItemCount() - (int)checked.size() >= CHAT_GROUP_MIN_USERS)
    {
        // The lists follow when the members' leave notices come.
        for (uint16_t wUserID : checked)
            if (!m_host.SendGroupExit(wUserID))
            {
                ShowChatGroupRefusal(this, "IDS_RELOGIN_NOT_SENT");
                return;
            }
        return;
    }
    // The group is ended only after a yes answer, and a refusal appears only if the end request
    // cannot be sent.
    if (AskChatGroupQuestion(this, "IDS_PC_EXIT_GROUP") && !m_host.EndPrivateSpeakGroup(nGroupID))
        ShowChatGroupRefusal(this, "IDS_RELOGIN_NOT_SENT");
}

void CDlgManageChatGroup::OnDismiss()
{
    const int32_t nGroupID = SelectedGroup();
    // Short-circuit order: nothing is asked when no group is selected, and the group is ended only
    // after a yes answer.
    if (nGroupID != 0 && AskChatGroupQuestion(this, "IDS_PC_EXIT_CUR_GROUP") &&
        !m_host.EndPrivateSpeakGroup(nGroupID))
        ShowChatGroupRefusal(this, "IDS_RELOGIN_NOT_SENT");
}

BOOL CDlgManageChatGroup::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_GROUPS:
        // Notifications other than a selection change are swallowed here.
        if (HIWORD(wParam) == CBN_SELCHANGE)
            OnGroupSelected();
        return TRUE;
    case IDC_ADD:
        OnAddMembers();
        return TRUE;
    case IDC_REMOVE:
        OnRemoveMembers();
        return TRUE;
    case IDC_DISMISS:
        OnDismiss();
        return TRUE;
    // All three buttons close the dialog with IDOK. Every change is sent as soon as it is made, so
    // there is nothing to apply or undo on closing.
    case IDC_OK_BUTTON:
    case IDC_CANCEL_BUTTON:
    case IDC_CLOSE:
        EndDialog(IDOK);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}
