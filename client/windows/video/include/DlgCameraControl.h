// CDlgCameraControl: the camera bar under a video picture: six skinned buttons that steer the camera while
// held and a close button.
#pragma once

#include <afxwin.h>

#include "SkinButton.h"
#include "VideoCameraBar.h"

class IPtzCommandSink;

class CDlgCameraControl : public CDialog, public IVideoCameraBar
{
public:
    enum
    {
        IDD = 228,
        IDC_PAN_LEFT = 1018,
        IDC_PAN_RIGHT = 1019,
        IDC_TILT_UP = 1017,
        IDC_TILT_DOWN = 1020,
        IDC_ZOOM_WIDE = 1021,
        IDC_ZOOM_TELE = 1022,
        IDC_CLOSE_BAR = 1023,
        TIMER_REPEAT = 1000,
        REPEAT_MS = 100,
        BUTTON_SIZE = 13,
        BAR_CX = 92,
        BAR_CY = 17,
        BUTTON_COUNT = 7,
    };

    explicit CDlgCameraControl(IPtzCommandSink* pSink);
    ~CDlgCameraControl() override;

    // --- IVideoCameraBar ---
    BOOL CreateBar(Vdlgbase* pParent) override;
    void SetTarget(WORD wMediaID, Vdlgbase* pWnd) override;
    HWND GetBarWindow() override { return m_hWnd; }

    WORD GetTargetMediaID() const { return m_wMediaID; }
    int GetRepeatedCommand() const { return m_nRepeat; }
    // The command of a direction button; 0 for any other id.
    static int CommandOf(UINT nID);

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()

private:
    // A bar button that tells the bar when it loses the mouse capture it took on the press.
    class CHoldButton : public CSkinButton
    {
    public:
        CDlgCameraControl* m_pBar = NULL;

    protected:
        LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    };

    void Send(int nCommand);
    // Ends a held move however it ends (release, lost capture, the bar going): stops the repeat and sends
    // stop once; nothing when no move is held.
    void EndHeldMove();

    IPtzCommandSink* m_pSink;
    WORD m_wMediaID;
    WPARAM m_wOwnerValue;
    int m_nRepeat;
    CBrush m_brBack;
    // From left to right: pan left, pan right, tilt up, tilt down, the two zoom directions, close.
    CHoldButton m_btnBar[BUTTON_COUNT];
};
