// CDlgTVWallVideo: what one cell of one screen shows: one camera, cycling, or nothing.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TVScreenConfig.h"
#include "TVWallHost.h"
#include "TransparentStatic.h"

class CDlgTVWallVideo : public CSkinDialog
{
public:
    enum
    {
        IDD = 449,
        IDC_TITLE = 1232,
        IDC_LABEL = 1231,
        IDC_VIDEOS = 1230,
        IDC_CYCLE = 1107,
        IDC_OK_BUTTON = 1185,
        IDC_CANCEL_BUTTON = 1186,
        IDC_APPLY = 1221,
        TIMER_ONE_CHECK = 100,
    };
    CDlgTVWallVideo(ITVWallHost& host, TVScreenConfig* pScreens, int nScreens, int nScreen, int nCell);

    // Lists the free cameras (last user first), then the placed ones with their screen and cell.
    void FillList();
    // A click in the list: shortly after, only the newly checked video stays checked and cycling ends.
    void OnListClick();
    void KeepOneChecked();
    // The cycle box unchecks every video.
    void OnCycleClicked();
    // The chosen video leaves every other cell and goes, with the cycle flag, into the edited cell.
    void OnOK() override;

    CListCtrl m_list;
    int m_nCycle = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    ITVWallHost& m_host;
    TVScreenConfig* m_pScreens;
    int m_nScreens, m_nScreen, m_nCell;
    int m_nKept = -1; // the item that stayed checked after the last click
    CTransparentStatic m_lblTitle, m_lblLabel;
    CButton m_chkCycle;
    CSkinButton m_btnOK, m_btnCancel, m_btnApply;
};
