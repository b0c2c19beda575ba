// CPointerMarker: the 12-pixel red disc that shows where the presenter's pointer is.
#pragma once

#include <afxwin.h>

class CPointerMarker : public CWnd
{
public:
    CPointerMarker();

    enum
    {
        SIZE_PX = 12,
        CONTROL_ID = 1,
    };

    // Creates the hidden child at (0, 0, 12, 12).
    BOOL CreateMarker(CWnd* pParent);
    // Centres the disc on a client point of the parent.
    void MoveTo(POINT pt);
    POINT GetCentre() const { return m_ptCentre; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    POINT m_ptCentre;
    COLORREF m_crColor;
};
