// VDlgMain's mouse: the chat splitter's cursor, drag and drop, a video window's drag ended, and the splitter
// band repainted after a drop.
#include "VDlgMain.h"

BOOL VDlgMain::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_splitter.OnSetCursor(pWnd))
        return TRUE;
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void VDlgMain::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_splitter.OnLButtonDown(point);
    CDialog::OnLButtonDown(nFlags, point);
}

void VDlgMain::OnMouseMove(UINT nFlags, CPoint point)
{
    m_splitter.OnMouseMove(point);
    CDialog::OnMouseMove(nFlags, point);
}

void VDlgMain::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_splitter.OnLButtonUp();
    if (m_mainLayout.IsVideoDragging())
        m_mainLayout.EndVideoDrag();
    CDialog::OnLButtonUp(nFlags, point);
}

void VDlgMain::OnCaptureChanged(CWnd* pWnd)
{
    m_mainLayout.CancelVideoDrag();
    m_splitter.Cancel();
    CDialog::OnCaptureChanged(pWnd);
}

void VDlgMain::RepaintSplitBand()
{
    if (IsRectEmpty(&m_rcSplitBand))
        return;
    CRect rc(m_rcSplitBand);
    ScreenToClient(&rc);
    rc.top -= 1;
    rc.bottom += 1;
    rc.right -= 20;
    InvalidateRect(&rc, TRUE);
}
