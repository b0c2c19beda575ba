// CDlgPlayerFullScreenBar: the small bar at the top of the screen while the player is in full screen. It
// slides up a second after it shows, leaving 3 pixel rows visible, and back down when the mouse touches it;
// pinned, it stays. Its exit and minimise buttons work. It keeps what it was asked, in order.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

#include "HoverBitmapButton.h"
#include "SkinButton.h"
#include "resource.h"

class CDlgPlayer;

class CDlgPlayerFullScreenBar : public CDialog
{
public:
    enum
    {
        IDD = IDD_PLAYER_FULLSCREENBAR
    };
    explicit CDlgPlayerFullScreenBar(CDlgPlayer* pPlayer);

    // A popup without a parent window, hidden.
    BOOL CreateBar();
    // Entering full screen: shown at the top centre (hidden while the main window is minimised).
    void StartShowCycle();
    // Leaving full screen.
    void HideBar();
    // The mouse touched the bar: it slides back down unless it is already there.
    void OnMouseOver();
    void TogglePin();

    BOOL IsPinned() const { return m_bPinned; }
    BOOL IsShown() const { return m_bShown; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    CHoverBitmapButton m_btnExit, m_btnMinimize;
    CSkinButton m_btnPin;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void MoveToY(int y);
    void SlideOut();
    afx_msg void OnExit();
    afx_msg void OnMinimize();
    afx_msg void OnPin();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CDlgPlayer* m_pPlayer;
    std::vector<std::string> m_calls;
    BOOL m_bCreated;
    BOOL m_bPinned;
    BOOL m_bShown;
};
