// CDlgPlayerControlBar: the strip at the bottom of the player: play, pause, open, mute, full screen,
// minimise and close, the seek slider and the played time; dragging it moves the main window.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "HoverBitmapButton.h"
#include "SkinButton.h"
#include "SkinSliderCtrl.h"
#include "resource.h"

class CDlgPlayer;

class CDlgPlayerControlBar : public CDialog
{
public:
    enum
    {
        IDD = IDD_PLAYER_CONTROLBAR
    };
    explicit CDlgPlayerControlBar(CDlgPlayer* pPlayer);
    virtual ~CDlgPlayerControlBar();

    BOOL CreateBar(CWnd* pParent);

    // Opens a recording in the main window, then repaints both time texts.
    void OpenFileFromBar(const CString& strPath);
    // After an open: the slider's range and page size follow the duration; its position goes to 0.
    void SetupSeekRange(DWORD dwDurationMs);
    // The full-screen button's tip: "还原" in full screen, the IDS_MAXX text otherwise.
    void UpdateFullScreenTip();
    CString GetFullScreenTip() const { return m_strFullScreenTip; }
    const char* GetRecordFolder() const { return m_szRecordFolder; }
    BOOL IsDragging() const { return m_bDragging; }

    CSkinButton m_btnPlay, m_btnPause, m_btnOpen, m_btnMute, m_btnFullScreen;
    CHoverBitmapButton m_btnMinimize, m_btnClose;
    CSkinSliderCtrl m_sliderSeek, m_sliderVolume;
    CRect m_rcDuration, m_rcPosition;

    // Relays to the tooltips; swallows the Escape key.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void SetUpControls();
    void AddTip(CWnd& button, const char* pszKey);

    afx_msg void OnPlay();
    afx_msg void OnPause();
    afx_msg void OnOpen();
    afx_msg void OnFullScreen();
    afx_msg void OnMute();
    afx_msg void OnMinimize();
    afx_msg void OnCloseButton();
    afx_msg void OnSeekReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnPosition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPauseScreen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMessage1128(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

    CDlgPlayer* m_pPlayer;
    HBITMAP m_hBackground;
    CToolTipCtrl m_tooltip;
    char m_szRecordFolder[260];
    POINT m_ptLast;
    BOOL m_bDragging;
    CString m_strFullScreenTip;
};
