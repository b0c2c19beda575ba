// CDlgFullScreenBar: the strip at the top centre of the screen in full-screen layout: dock (pin), minimise and
// leave full screen; it slides up out of sight a second after use and back down when the mouse touches it.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>
#include "IconPushButton.h"
#include "FullScreenBarHost.h"
#include "SkinButton.h"

class CDlgFullScreenBar : public CDialog
{
public:
    explicit CDlgFullScreenBar(CWnd* pParent = NULL);
    virtual ~CDlgFullScreenBar();
    enum
    {
        IDD = 444,
        IDC_DOCK = 1108,
        IDC_MINIMIZE = 1218,
        IDC_LEAVE = 1219,
        IDC_CLOSE_MAIN = 1023,
        BAR_CX = 280,
        BAR_CY = 30,
        TIMER_RETRACT = 100,
        TIMER_IDLE = 101,
        STEP_MS = 5,
    };

    // Creates the hidden popup without parent.
    BOOL Create(IFullScreenBarHost* pHost);
    // Shows the bar for the full-screen layout (hidden while the main window is minimised); a slide-up under
    // way is ended first.
    void ShowBar();
    void UpdateLangText();
    BOOL IsDocked() const { return m_bDocked; }
    BOOL IsExtended() const { return m_bExtended; }
    // Whether a slide-up is running.
    BOOL IsSliding() const;
    // Relays to the tooltip; Return and Escape are swallowed.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnDock();
    afx_msg void OnMinimize();
    afx_msg void OnLeave();
    afx_msg void OnCloseMain();
    afx_msg LRESULT OnSlideStep(WPARAM wSlide, LPARAM lTop);
    DECLARE_MESSAGE_MAP()

private:
    // The bar's x on the screen (top centre).
    static int BarLeft();
    void MoveTo(int y, UINT nFlags);
    // Starts the slide-up worker unless one runs; the worker moves only this window, asynchronously.
    void StartSlideUp();
    void WaitSlideUp();
    // What a slide-up worker is started with (it frees it): the bar and the number of its slide.
    struct SlideArgs
    {
        CDlgFullScreenBar* pBar;
        LONG lSlide;
    };
    static DWORD WINAPI SlideUpThread(LPVOID pParam);

    IFullScreenBarHost* m_pHost;
    CSkinButton m_btnDock;
    CIconPushButton m_btnMinimize;
    CIconPushButton m_btnLeave;
    CToolTipCtrl m_tooltip;
    BOOL m_bInitialised;
    BOOL m_bDocked;
    volatile LONG m_bExtended;
    volatile LONG m_lStop;
    volatile LONG m_lSlide; // the latest placement's number: a slide's posted moves count while it is theirs
    HANDLE m_hSlide;
};
