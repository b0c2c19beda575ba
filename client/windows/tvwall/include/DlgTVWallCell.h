// CDlgTVWallCell: one cell of the TV-wall preview: a black box labelled with its video and its number.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "BCMenu.h"

class CDlgTVWallLayout;

class CDlgTVWallCell : public CDialog
{
public:
    enum
    {
        IDD = 453
    };
    CDlgTVWallCell();

    int m_nIndex = -1;
    uint8_t m_bCycle = 0;
    uint16_t m_wMedia = 0;
    CDlgTVWallLayout* m_pPreview = NULL;
    BCMenu m_menu;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()
};
