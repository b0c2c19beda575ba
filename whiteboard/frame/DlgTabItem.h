// CDlgTabItem: one board's tab in the whiteboard's tab bar (or the blank item shown when no tab is).
#pragma once

#include <afxwin.h>

#include "TipPopup.h"

class CDlgTabItem : public CDialog
{
public:
    CDlgTabItem(DWORD dwViewId, LPCSTR lpszTitle, BOOL bOperate);
    enum
    {
        IDD = 1063,
        NARROW_WIDTH = 90,
        WIDE_WIDTH = 160,
        WIDE_TITLE = 80, // a title this wide or wider gets the wide tab and a tip
    };

    BOOL CreateItem(CWnd* pParent);
    // The width of a tab for a title of that many pixels.
    static int WidthForTitle(int cxTitle) { return cxTitle >= WIDE_TITLE ? WIDE_WIDTH : NARROW_WIDTH; }
    void RefreshSkin();

    DWORD m_dwViewId;
    CString m_strTitle;
    BOOL m_bActive;
    BOOL m_bSkinLoaded;
    BOOL m_bSeparator;
    int m_nWidth;
    BOOL m_bBlank;
    BOOL m_bOperate;
    HBITMAP m_hbmLeft, m_hbmMiddle, m_hbmRight, m_hbmBody, m_hbmSeparator;
    CTipPopup m_tip;
    BOOL m_bTracking;
    BOOL m_bTipEnabled;
    BOOL m_bTipCreated;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void LoadBitmaps();
    void FreeBitmaps();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
