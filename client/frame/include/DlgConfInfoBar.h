// CDlgConfInfoBar: the one-line bar across the bottom of the main window: conference name, participants and
// meeting time, the blinking recording status, the chair's scrolling marquee and the support line.
#pragma once

#include <afxwin.h>
#include <functional>
#include "ScrollNoticeWnd.h"
#include "ShellPanel.h"
#include "TransparentStatic.h"

class CDlgConfInfoBar : public CShellPanel
{
public:
    explicit CDlgConfInfoBar(CWnd* pParent);
    virtual ~CDlgConfInfoBar();
    enum
    {
        IDD = 103,
        IDC_INFO = 1009,
        IDC_RECORD_STATUS = 1162,
        IDC_MARQUEE = 1163,
        IDC_SUPPORT = 1183,
        IDB_BACKGROUND = 222,
        TIMER_CLOCK = 1000,
        TIMER_DOTS = 1001,
        CLOCK_PERIOD_MS = 10000,
        DOTS_PERIOD_MS = 1000,
    };

    void SetConfName(const CString& strName);
    void SetMemberCount(int nCount);
    // A non-empty text scrolls in the marquee window; an empty one clears it.
    void SetMarquee(const CString& strText);
    void ClearMarquee();
    // Re-reads the info and support texts from the current language file.
    void UpdateTexts();
    // Starts (1, 2, 3 dots a second) or stops and empties the recording status.
    void SetRecording(BOOL bOn);
    void StopTimers();
    // The new skin's background and label colours.
    void ReloadSkin();

    // The timers' work, also driven by tests.
    void OnClockTick();
    void OnDotsTick();

    // TRUE while the main window fills the work area: the bar then does not drag it. Set by the main dialog.
    std::function<bool()> m_fnMainFillsWorkArea;

    CString m_strConfName;
    int m_nMembers;
    // "hh:mm" since the bar was made; hours are not wrapped.
    CString m_strClock;
    CString m_strInfo;
    CString m_strSupport;
    BOOL m_bMarquee;
    CString m_strMarquee;
    int m_nDots;
    DWORD m_dwStart;
    int m_nLastMinute;
    CScrollNoticeWnd m_notice;
    CTransparentStatic m_lblInfo;
    CTransparentStatic m_lblStatus;
    CTransparentStatic m_lblSupport;

    // The support telephone number after the hotline label.
    static const char* const kSupportNumber;

    // Enter and Escape are swallowed.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    virtual BOOL OnInitDialog();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void RefreshInfo();
    void ColourLabels();
    void LoadBackground();

    HBITMAP m_hBackground;
};
