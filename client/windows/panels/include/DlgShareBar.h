// CDlgShareBar: the remote-assistance viewer's floating control bar: dock, colour depth, minimise, restore
// and close, each a skin button with a tip.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include "SkinButton.h"

class CDlgShareBar : public CDialog
{
public:
    CDlgShareBar();
    enum
    {
        IDD = 366,
        IDC_MINIMISE = 1108,
        IDC_DOCK = 1109,
        IDC_COLOUR = 1110,
    };

    // Creates the bar from its template, hidden, as a child of the viewer.
    BOOL Create(CWnd* pViewer);
    BOOL IsDocked() const { return m_bDocked; }
    BOOL IsTrueColor() const { return m_bTrueColor; }
    // Sets the colour depth shown (image and tip) without telling the viewer.
    void SetTrueColor(BOOL bTrueColor);
    // The tip a button shows now (tests).
    CString GetTipText(UINT nID) const;

    // The bar's place and its buttons' left edges, in the viewer's client pixels.
    enum
    {
        BAR_X = 250,
        BAR_Y = 0,
        BAR_CX = 500,
        BAR_CY = 20,
        BUTTON_SIZE = 18,
    };

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnDock();
    afx_msg void OnColour();
    afx_msg void OnMinimise();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void ShowDockState();
    void ShowColourState();
    void SetTip(UINT nID, const char* pszKey);

    CSkinButton m_btnDock, m_btnColour, m_btnMinimise, m_btnRestore, m_btnClose;
    CToolTipCtrl m_tips;
    BOOL m_bDocked;
    BOOL m_bTrueColor;
    CString m_strTips[5];
};
