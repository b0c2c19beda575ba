// CDlgTVWallUsers: the choice of one TV-wall terminal when the conference has several.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TVWallHost.h"
#include "TransparentStatic.h"

class CDlgTVWallUsers : public CSkinDialog
{
public:
    enum
    {
        IDD = 450,
        IDC_TITLE = 1232,
        IDC_USERS = 1234,
        IDC_OK_BUTTON = 1185,
        IDC_CANCEL_BUTTON = 1186,
    };
    explicit CDlgTVWallUsers(ITVWallHost& host);

    // A click in the list leaves at most the newly checked terminal checked.
    void OnListClick();
    void KeepOneChecked();
    // The checked terminal becomes the choice; with none the user is reminded and the picker stays.
    void OnOK() override;

    uint16_t m_wChosen = 0;
    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    ITVWallHost& m_host;
    CTransparentStatic m_lblTitle;
    CSkinButton m_btnOK, m_btnCancel;
    int m_nKept = -1; // the terminal that stayed checked after the last click
};
