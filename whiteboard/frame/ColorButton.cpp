// The colour button of the whiteboard's toolbar.
#include "ColorButton.h"

// The colour can be set before the button exists; it repaints only once its window is there.
void CColorButton::SetColor(COLORREF cr)
{
    m_crColor = cr;
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CSkinButton::DrawItem(lpDrawItemStruct);
    CRect rc;
    GetClientRect(&rc);
    // The bar sits under the skin's picture, 9 pixels in from the left, 15 from the top, 3 from
    // the right, 4 from the bottom; a button 12 wide or less, or 19 high or less, gets no bar.
    CRect rcBar(rc.left + 9, rc.top + 15, rc.right - 3, rc.bottom - 4);
    if (rcBar.IsRectEmpty())
        return;
    HBRUSH hBrush = ::CreateSolidBrush(m_crColor);
    ::FillRect(lpDrawItemStruct->hDC, &rcBar, hBrush);
    ::DeleteObject(hBrush);
}
