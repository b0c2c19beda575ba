// CDlgAbout: the About box: the client's name and version on the skin's About picture.
#pragma once

#include "BitmapDialog.h"
#include "TransparentStatic.h"

class CDlgAbout : public CBitmapDialog
{
public:
    CDlgAbout(const CString& strCaption, const CString& strVersion, CWnd* pParent = NULL);
    enum
    {
        IDD = 100
    };

    CString m_strCaption; // shown by the hidden centred label 1067
    CString m_strVersion; // label 1068
    CTransparentStatic m_lblVersionKey; // 1095
    CTransparentStatic m_lblVersion;    // 1068

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
