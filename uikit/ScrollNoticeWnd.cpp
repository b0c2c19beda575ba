// CScrollNoticeWnd: drives the marquee with timer 100 and has the parent repaint the background under it.
#include "ScrollNoticeWnd.h"

#include <string.h>

BEGIN_MESSAGE_MAP(CScrollNoticeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CScrollNoticeWnd::CScrollNoticeWnd() { m_marquee.SetOwner(this); }

CScrollNoticeWnd::~CScrollNoticeWnd()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

int CScrollNoticeWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // A text set before the window existed starts scrolling now, from the right edge of the new area.
    if (m_marquee.m_szText[0] != '\0')
    {
        m_marquee.SetArea(CRect(0, 0, lpcs->cx, lpcs->cy));
        char szText[sizeof(m_marquee.m_szText)];
        memcpy(szText, m_marquee.m_szText, sizeof(szText));
        m_marquee.SetText(szText);
    }
    return 0;
}

void CScrollNoticeWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 100)
    {
        m_marquee.Step();
        CWnd* pParent = GetParent();
        if (pParent != NULL)
        {
            CRect rc;
            GetWindowRect(&rc);
            pParent->ScreenToClient(&rc);
            pParent->InvalidateRect(&rc, TRUE);
        }
    }
    CWnd::OnTimer(nIDEvent);
}

void CScrollNoticeWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    m_marquee.SetArea(CRect(0, 0, cx, cy));
}

void CScrollNoticeWnd::OnPaint()
{
    CPaintDC dc(this);
    m_marquee.Paint(&dc);
}
