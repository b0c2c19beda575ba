// CDlgPlayerFullScreenBar: the small bar at the top of the screen while the player is in full screen. This
// form shows it at the top centre when full screen starts and hides it when it ends; its exit and minimise
// buttons work. It keeps what it was asked, in order.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

#include "HoverBitmapButton.h"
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

    const std::vector<std::string>& Calls() const { return m_calls; }
    CHoverBitmapButton m_btnExit, m_btnMinimize;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    afx_msg void OnExit();
    afx_msg void OnMinimize();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CDlgPlayer* m_pPlayer;
    std::vector<std::string> m_calls;
};
