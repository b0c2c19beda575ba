// CDlgTipPopup: a short notice at the lower left of the main window: it grows sideways to 205 pixels, stays
// three seconds and shrinks away; a new text while it waits or shrinks brings it back with that text.
#pragma once

#include <afxwin.h>
#include "TransparentStatic.h"

class CTipNotifier;

class CDlgTipPopup : public CDialog
{
public:
    CDlgTipPopup(const char* pszText, CTipNotifier* pOwner);
    virtual ~CDlgTipPopup();
    enum
    {
        IDD = 273,
        IDC_LABEL = 1047,
        TIMER_GROW = 100,
        TIMER_SHRINK = 101,
        TIMER_WAIT = 102,
        STEP_MS = 3,
        WAIT_MS = 3000,
        FULL_CX = 205,
        STEP_CX = 60,
        HEIGHT = 70,
    };
    enum Phase
    {
        PHASE_GROWING,
        PHASE_WAITING,
        PHASE_SHRINKING,
        PHASE_IDLE
    };

    // Replaces the text at once; while waiting it shrinks now and regrows, while shrinking it regrows.
    void SetText(const char* pszText);
    const CString& GetText() const { return m_strText; }
    int GetPhase() const { return m_nPhase; }
    // One step of a timer (what the timer does when it fires).
    void Step(UINT_PTR nIDEvent);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Resize(int cx);
    // The skin picture stretched over the whole client area (the info colour without a skin).
    void DrawBackground(CDC* pDC);

    CString m_strText;
    CTransparentStatic m_label;
    HBITMAP m_hBackground;
    int m_nPhase;
    BOOL m_bAgain;
    CTipNotifier* m_pOwner;
};
