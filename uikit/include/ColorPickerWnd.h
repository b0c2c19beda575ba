// CColorPickerWnd: a colour swatch that opens the colour dialog when clicked and posts the chosen colour.
#pragma once

#include <afxwin.h>

// Posted to the notify window: wParam the colour (COLORREF), lParam 0.
#define WM_COLOR_PICKED 3992

class CColorPickerWnd : public CWnd
{
public:
    CColorPickerWnd();

    // Stores the colour and paints the swatch at once.
    void SetColor(COLORREF cr);
    COLORREF GetColor() const { return m_crColor; }
    void SetNotifyWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }
    // A light frame and, 3 pixels inside it, the current colour.
    void DrawSwatch(CDC* pDC);

    COLORREF m_crColor;
    CWnd* m_pNotifyWnd;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
