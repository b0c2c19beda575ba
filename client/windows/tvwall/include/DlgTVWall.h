// CDlgTVWall: the TV-wall management dialog: one terminal's screens, their layouts and videos, the cycle
// time.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include <memory>
#include "DlgTVWallLayout.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TVScreenConfig.h"
#include "TVWallHost.h"
#include "TransparentStatic.h"

class CDlgTVWall : public CSkinDialog
{
public:
    enum
    {
        IDD = 446,
        IDC_SCREEN_FIRST = 2050, // eight screen buttons 2050..2057
        IDC_CONNECT_ALL = 1108,
        IDC_DISCONNECT_ALL = 1235,
        IDC_APPLY = 1221,
        IDC_OK_BUTTON = 1185,
        IDC_CANCEL_BUTTON = 1186,
        IDC_RESTORE = 1222,
        IDC_CYCLE_TITLE = 1223,
        IDC_CYCLE_UNIT = 1224,
        IDC_TITLE = 1225,
        IDC_CYCLE_TIME = 1226,
        IDC_TV_USER = 1227,
        IDC_SPARE_COMBO = 1228,
    };
    explicit CDlgTVWall(ITVWallHost& host);
    ~CDlgTVWall() override;

    // A terminal's report {n, n records}: taken only from the chosen terminal with 1..8 screens; the first
    // screen is shown and the dialog appears.
    void OnTVWallConfig(uint16_t wSender, const uint8_t* pData, int nLen);
    // The video picker for the preview's current cell of the selected screen.
    void OpenVideoSelect();
    // Shows screen k (nothing unless k < n and it is another screen).
    void SelectScreen(int k);
    // Checks the cycle time (5..500), writes it into every screen and sends the n records; FALSE when
    // refused.
    BOOL Apply();
    // After a confirmation: the free videos into the empty shown cells, or every video off the screen;
    // applied.
    void ConnectAll();
    void DisconnectAll();

    uint16_t m_wTVUser = 0;
    uint8_t m_bScreens = 0;
    int m_nSelected = -1;
    UINT m_nCycleTime = 5;
    TVScreenConfig m_screens[TV_MAX_SCREENS];
    std::unique_ptr<CDlgTVWallLayout> m_pLayout;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ChooseTVUser();
    void ShowTVUserLabel();
    bool Confirm(const char* pszKey);

    ITVWallHost& m_host;
    CSkinButton m_btnScreens[TV_MAX_SCREENS];
    CSkinButton m_btnConnectAll, m_btnDisconnectAll, m_btnApply, m_btnOK, m_btnCancel, m_btnRestore;
    CTransparentStatic m_lblTitle, m_lblCycleTitle, m_lblCycleUnit, m_lblTVUser;
};
