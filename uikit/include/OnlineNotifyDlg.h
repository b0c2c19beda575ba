// COnlineNotifyDlg: the toast that announces a user who joined the conference.
#pragma once

#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"
#include "UIKitRes.h"

class COnlineNotifyDlg : public CSkinDialog
{
public:
    explicit COnlineNotifyDlg(CWnd* pParent = NULL);
    enum
    {
        IDD = IDD_ONLINE_NOTIFY
    };

    // The text "<name> <notice>!" with the notice of IDS_POPUSERINF.
    void SetUserName(const CString& strName);
    // Reloads the close button's and the frame's bitmaps from the current skin and repaints.
    void ReloadSkin();

    CSkinButton m_btnClose;
    CString m_strText;
    CTransparentStatic m_label;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    afx_msg void OnCloseButton();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
