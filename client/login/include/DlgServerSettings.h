// CDlgServerSettings: edits the three server addresses the login connects to (main dialog and client INI).
#pragma once

#include <afxwin.h>
#include "BitmapDialog.h"
#include "LoginFields.h"
#include "SkinButton.h"
#include "SkinEdit.h"
#include "TransparentStatic.h"

class CDlgServerSettings : public CBitmapDialog
{
public:
    enum
    {
        IDD = 451,
        WIDTH = 344,
        HEIGHT = 245,
    };
    // Created once, hidden and modeless, by the login dialog; the addresses go to pFields and the INI.
    CDlgServerSettings(LoginFields* pFields, const CString& strClientIni, CWnd* pParent = NULL);

    // Shows the dialog topmost near the screen's centre with the focus on the first address.
    void ShowCentered();
    // After a skin change: the background, the buttons' bitmaps and the edit borders again.
    void ReloadSkin();

    CString m_strServer1;
    CString m_strServer2;
    CString m_strServer3;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnSet();
    afx_msg void OnCancelButton();
    afx_msg void OnEditFocus();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()
    // A modeless dialog is hidden, a modal one ends.
    void Finish(int nResult);

    LoginFields* m_pFields;
    CString m_strClientIni;
    CTransparentStatic m_lbl1, m_lbl2, m_lbl3;
    CSkinEdit m_edit1, m_edit2, m_edit3;
    CSkinButton m_btnSet, m_btnCancel;
};
