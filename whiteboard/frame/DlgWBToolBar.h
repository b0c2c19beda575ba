// CDlgWBToolBar: the whiteboard's toolbar: new, open, save, colour, font, zoom list and page navigation.
#pragma once

#include <afxwin.h>

#include "ColorButton.h"
#include "FlatComboBox.h"
#include "SkinButton.h"

class CDlgWBToolBar : public CDialog
{
public:
    CDlgWBToolBar();
    enum
    {
        IDD = 1061
    };

    // Enables or disables every control when the flag changes.
    void SetEnabled(BOOL bEnabled);
    void ReloadSkin();
    // Refills the zoom list in the current language, index 0 selected.
    void RefreshZoomTexts();
    // The colour the colour button shows (the frame's drawing colour at creation).
    // It is also the colour the colour dialog starts from, so that a first choice of another colour (black
    // too) always reaches the frame.
    void SetButtonColor(COLORREF cr)
    {
        m_crCurrent = cr;
        m_btnColor.SetColor(cr);
    }

    CColorButton m_btnColor;
    CSkinButton m_btnSave, m_btnNext, m_btnOpen, m_btnNew, m_btnPrev, m_btnFont;
    BOOL m_bReady;
    BOOL m_bEnabled;
    COLORREF m_crCurrent;
    CFlatComboBox m_cbZoom;
    CFlatComboBox m_cbPage;

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void Layout();
    void PickColor();
    void FillZoomList();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
