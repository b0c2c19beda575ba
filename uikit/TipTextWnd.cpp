// CTipTextWnd: paints the tooltip text over the middle bitmap.
#include "TipTextWnd.h"

#include "UIFont.h"

BEGIN_MESSAGE_MAP(CTipTextWnd, CTipCapWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CTipTextWnd::OnPaint()
{
    // Without text only the default handling runs, so the bitmap painted at erase time shows
    // alone.
    if (m_strText.IsEmpty())
    {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // DT_VCENTER has no effect without DT_SINGLELINE, so the text starts at this 3-pixel offset
    // from the top.
    rc.top += 3;
    dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(&g_fontUI);
    dc.DrawText(m_strText, &rc, DT_CENTER | DT_VCENTER);
    dc.SelectObject(pOldFont);
}
