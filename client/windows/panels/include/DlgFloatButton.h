// CDlgFloatButton: the small always-on-top window with one button by which the user whose screen is
// controlled ends the session; dragged by any point.
#pragma once

#include <afxwin.h>
#include "SkinButton.h"

class CDlgFloatButton : public CDialog
{
public:
    CDlgFloatButton();
    enum
    {
        IDD = 362,
        WINDOW_SIZE = 30,
    };

    // Creates the window from its template, hidden, top-level with the desktop as parent.
    BOOL Create();
    // The window that the button closes (the viewer).
    void SetTarget(HWND hTarget) { m_hTarget = hTarget; }
    HWND GetTarget() const { return m_hTarget; }
    // Enter and Escape are swallowed.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    afx_msg void OnClose();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void CloseTarget();

    CSkinButton m_btn;
    HWND m_hTarget;
};
