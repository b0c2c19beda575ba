// CDlgMarquee: the chair's modal dialog in which the marquee text of every participant's info bar is typed.
#pragma once

#include <afxwin.h>
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgMarquee : public CSkinDialog
{
public:
    explicit CDlgMarquee(CWnd* pParent = NULL);
    enum
    {
        IDD = 275,
        IDC_TITLE = 1119,
        IDC_LABEL = 1114,
        IDC_TEXT = 1059,
        IDC_CLEAR = 3,
        IDC_CLOSE = 1118,
        TEXT_LIMIT = 256,
        TIMER_SHOW = 101,
    };

    virtual INT_PTR DoModal();

    // The text: set before DoModal (the last text sent), read after IDOK.
    CString m_strText;

    void OnClear();

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CTransparentStatic m_lblTitle, m_lblText;
    CSkinButton m_btnSend, m_btnClear, m_btnCancel, m_btnClose;

private:
    BOOL m_bShown;
};
