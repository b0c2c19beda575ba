// CDlgCreateChatGroup: the chair checks two to eight users of the public room and makes them a private group.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include "ChatGroupHost.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgCreateChatGroup : public CSkinDialog
{
public:
    CDlgCreateChatGroup(IChatGroupHost& host, CWnd* pParent);
    enum
    {
        IDD = 421,
        IDC_TITLE = 2033,
        IDC_LABEL = 1187,
        IDC_USERS = 1184,
        IDC_CREATE = 1185,
        IDC_CANCEL_BUTTON = 1186,
        IDC_CLOSE = 1023,
    };

    // Lists the users in no group, the own user first.
    void FillUsers();
    // Makes a group of the checked users (2 to 8) and closes; otherwise says why and stays.
    void OnCreate();

    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

private:
    IChatGroupHost& m_host;
    CTransparentStatic m_lblTitle, m_lblUsers;
    CSkinButton m_btnCreate, m_btnCancel, m_btnClose;
};
