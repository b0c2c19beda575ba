// CDlgChangePassword: asks for the old, the new and the repeated new password (template 468) and checks them
// before the main window's command sends them.
#pragma once

#include <afxwin.h>
#include "PasswordLimits.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgChangePassword : public CSkinDialog
{
public:
    enum
    {
        IDD = 468,
        IDC_OLD = 1292,
        IDC_NEW = 1295,
        IDC_REPEAT = 1296,
        IDC_OK = 1109,
        IDC_CANCEL_BUTTON = 1297,
        IDC_CLOSE_BUTTON = 1118,
        WIDTH = 281,
        HEIGHT = 195,
    };
    explicit CDlgChangePassword(CWnd* pParent = NULL);
    virtual ~CDlgChangePassword();

    // The language key of the first check the trimmed texts fail (old empty, new empty, repeated empty, new
    // and repeated differ byte for byte), or null when they pass.
    static const char* Refusal(const CString& strOld, const CString& strNew, const CString& strRepeat);

    // After IDOK: the texts as checked (trimmed, up to MAX_PASSWORD_LEN characters each).
    CString m_strOld;
    CString m_strNew;
    CString m_strRepeat;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    afx_msg void OnCancelButton();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CSkinButton m_btnClose, m_btnCancel, m_btnOK;
    CTransparentStatic m_lblOld, m_lblNew, m_lblRepeat, m_lblTitle;
};
