// CDlgWBTools: the whiteboard's drawing-tool palette, thirteen latched buttons in a column.
#pragma once

#include <afxwin.h>

#include "FrameLayout.h"
#include "SkinButton.h"

class CDlgWBTools : public CDialog
{
public:
    CDlgWBTools();
    enum
    {
        IDD = 1059
    };

    // Command id of palette button k (in the column's order) and its skin bitmaps.
    static UINT CommandOf(int k);
    void SetEnabled(BOOL bEnabled);
    void ReloadSkin();
    // Latches the button of a command and releases the others.
    void Latch(UINT nCommand);
    CSkinButton* ButtonOf(UINT nCommand);

    CSkinButton m_buttons[PALETTE_BUTTONS];
    BOOL m_bReady;

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void Layout();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
