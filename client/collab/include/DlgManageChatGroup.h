// CDlgManageChatGroup: the chair's view of the private groups: members and free users of the chosen group,
// adding, removing and dismissing.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include "ChatGroupHost.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgManageChatGroup : public CSkinDialog
{
public:
    CDlgManageChatGroup(IChatGroupHost& host, CWnd* pParent);
    enum
    {
        IDD = 439,
        IDC_TITLE = 1208,
        IDC_GROUP_LABEL = 1203,
        IDC_GROUPS = 1204,
        IDC_MEMBERS = 1206,
        IDC_FREE = 1207,
        IDC_ADD = 1209,
        IDC_REMOVE = 1108,
        IDC_DISMISS = 1214,
        IDC_OK_BUTTON = 1185,
        IDC_CANCEL_BUTTON = 1213,
        IDC_CLOSE = 1023,
    };

    // Reloads the groups and both user lists, the first group chosen.
    void RefreshGroups();
    void FillGroupCombo();
    // Lists the chosen group's members and the free users.
    void OnGroupSelected();
    void OnAddMembers();
    void OnRemoveMembers();
    void OnDismiss();
    // The chosen group's id (0: none).
    int32_t SelectedGroup() const;

    CComboBox m_groups;
    CListCtrl m_members, m_free;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

private:
    IChatGroupHost& m_host;
    CTransparentStatic m_lblTitle, m_lblGroups;
    CSkinButton m_btnAdd, m_btnRemove, m_btnDismiss, m_btnOK, m_btnCancel, m_btnClose;
};
