// CHoverTracker: the hover state of a combo box and its edit part, ended by the leave of the window last
// entered.
#include "HoverTracker.h"

void CHoverTracker::TrackLeave(HWND hWnd, DWORD dwFlags)
{
    TRACKMOUSEEVENT tme = {sizeof(tme), dwFlags, hWnd, 0};
    ::TrackMouseEvent(&tme);
}

void CHoverTracker::OnMouseMove(HWND hWnd)
{
    if (!m_bHover)
    {
        m_bHover = TRUE;
        ::InvalidateRect(m_hOwner, NULL, FALSE);
        TrackLeave(hWnd, TME_LEAVE);
        m_hTracked = hWnd;
    }
    else if (hWnd != m_hTracked)
    {
        if (m_hTracked != NULL)
            TrackLeave(m_hTracked, TME_LEAVE | TME_CANCEL);
        TrackLeave(hWnd, TME_LEAVE);
        m_hTracked = hWnd;
    }
}

void CHoverTracker::OnMouseLeave(HWND hWnd)
{
    if (hWnd != m_hTracked)
        return;
    m_bHover = FALSE;
    m_hTracked = NULL;
    ::InvalidateRect(m_hOwner, NULL, FALSE);
}
