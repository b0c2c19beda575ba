// CDlgTransferBar: the whiteboard window's transfer status strip (dialog 1060) with its "open" button that
// brings the downloader's window to the front, painted from the skin's strip bitmaps.
#pragma once

#include <afxwin.h>

#include "SkinButton.h"

class CDlgTransferBar : public CDialog
{
public:
    enum
    {
        IDD = 1060,
        BUTTON_LEFT = 5,
        BUTTON_WIDTH = 55,
        BUTTON_HEIGHT = 22,
        BAR_HEIGHT = 29,
    };

    CDlgTransferBar();
    ~CDlgTransferBar();

    // Creates the bar as a child of the whiteboard window.
    BOOL CreateBar(CWnd* pParent);
    void ReloadSkin();

    CSkinButton m_btnOpen;

protected:
    void LoadBitmaps();
    void FreeBitmaps();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOpen();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    HBITMAP m_hBitmaps[4]; // left end, middle, right end, separator
    BOOL m_bReady;
};
