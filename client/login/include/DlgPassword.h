// CDlgPassword: the small modal prompt that asks for a password (room password at login, chair password).
#pragma once

#include <afxwin.h>
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgPassword : public CSkinDialog
{
public:
    enum
    {
        IDD = 158,
        MAX_LENGTH = 31,
        TIMER_SHOW = 101,
    };
    // The room password: the caption text, the template's prompt.
    CDlgPassword(CWnd* pParent, const CString& strTitle);
    // The chair password: its own prompt.
    CDlgPassword(const CString& strPrompt, const CString& strTitle, CWnd* pParent);
    virtual ~CDlgPassword();

    // After IDOK: 1 to 31 characters.
    CString m_strPassword;
    CString m_strTitle;
    CString m_strPrompt;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    afx_msg void OnClose();
    afx_msg void OnCloseButton();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CTransparentStatic m_lblTitle, m_lblPrompt;
    CSkinButton m_btnOK, m_btnCancel, m_btnClose;
    BOOL m_bShown;
};
