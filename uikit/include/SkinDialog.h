// CSkinDialog: base of the skinned dialogs; title bar and bottom edge from skin bitmaps, body in the skin colour.
#pragma once

#include <afxwin.h>

class CSkinDialog : public CDialog
{
public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParent = NULL);
    virtual ~CSkinDialog();

    // Attaches skin bitmaps 110 to 115 again from the current skin library (after a skin change).
    void ReloadFrameBitmaps();

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    void LoadFrameBitmaps();

    BOOL m_bFrameLoaded;
    CBitmap m_bmpTopLeft;      // 110, 10 x 32
    CBitmap m_bmpTopMid;       // 111, 1 x 32, stretched
    CBitmap m_bmpTopRight;     // 112, 10 x 32
    CBitmap m_bmpBottomLeft;   // 113, 6 x 6
    CBitmap m_bmpBottomMid;    // 114, 1 x 6, stretched
    CBitmap m_bmpBottomRight;  // 115, 6 x 6

    DECLARE_MESSAGE_MAP()
};
