// CColorPickerWnd: swatch painting and the colour dialog on a click.
#include "ColorPickerWnd.h"

#include <afxdlgs.h>

BEGIN_MESSAGE_MAP(CColorPickerWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CColorPickerWnd::CColorPickerWnd() : m_crColor(0), m_pNotifyWnd(NULL) {}

// Fills the whole client area with a fixed light-green colour, then the area inset by 3 pixels on
// each side with the current colour, which leaves a 3-pixel frame around the swatch.
void CColorPickerWnd::DrawSwatch(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(226, 243, 199));
    rc.DeflateRect(3, 3);
    pDC->FillSolidRect(&rc, m_crColor);
}

void CColorPickerWnd::SetColor(COLORREF cr)
{
    m_crColor = cr;
    // Before the window exists, only the stored colour changes; the first paint shows it.
    if (m_hWnd == NULL)
        return;
    CDC* pDC = GetDC();
    DrawSwatch(pDC);
    ReleaseDC(pDC);
}

BOOL CColorPickerWnd::OnEraseBkgnd(CDC* pDC)
{
    // The swatch is drawn over the base erase, and TRUE tells the system the background is done.
    CWnd::OnEraseBkgnd(pDC);
    DrawSwatch(pDC);
    return TRUE;
}

void CColorPickerWnd::OnPaint()
{
    CPaintDC dc(this); // validates only; the swatch goes onto a client-area DC
    CDC* pDC = GetDC();
    DrawSwatch(pDC);
    ReleaseDC(pDC);
}

void CColorPickerWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CColorDialog dlg(m_crColor, 0, NULL);
    dlg.DoModal();
    m_crColor = dlg.GetColor(); // unchanged when the user cancels
    // The colour goes in wParam and is posted, so the owner handles it after this click returns.
    if (m_pNotifyWnd != NULL && ::IsWindow(m_pNotifyWnd->GetSafeHwnd()))
        m_pNotifyWnd->PostMessage(WM_COLOR_PICKED, (WPARAM)m_crColor, 0);
    Invalidate();
    CWnd::OnLButtonDown(nFlags, point);
}
