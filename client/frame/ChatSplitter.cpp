// CChatSplitter: hover, drag and drop of the chat panel's top edge in the main dialog.
#include "ChatSplitter.h"

#include "ChildPlace.h"
#include "ConfSession.h"
#include "DlgChat.h"
#include "DlgShareArea.h"
#include "VDlgMain.h"
#include "VideoLayout.h"

using namespace SplitterRules;

namespace
{
// Screen coordinates, the same as GetCursorPos and the desktop device context that DrawBand paints
// on.
RECT ChatOnScreen(CWnd* pChat)
{
    CRect rc;
    pChat->GetWindowRect(&rc);
    return rc;
}

// Stays 0 if SystemParametersInfoA fails, because rc starts zeroed.
int WorkAreaHeight()
{
    RECT rc = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    return rc.bottom - rc.top;
}
} // namespace

CChatSplitter::CChatSplitter(VDlgMain& dlg)
    : m_dlg(dlg), m_bHover(FALSE), m_bDragging(FALSE), m_nStartY(0)
{
    SetRectEmpty(&m_rcDrag);
    SetRectEmpty(&m_rcDragStart);
    m_limits.nTop = m_limits.nBottom = 0;
}

// The splitter works only while the chat area is shown and its window exists.
BOOL CChatSplitter::MayUse() const
{
    return m_dlg.m_layout.bChatHidden != 1 && HasWindow(m_dlg.m_pChat);
}

// Only for operators, and only for cursor messages aimed at the dialog itself. Every miss clears
// m_bHover, so a later click cannot start a drag.
BOOL CChatSplitter::OnSetCursor(CWnd* pWnd)
{
    if (m_dlg.IsOperator() && pWnd == &m_dlg && MayUse())
    {
        POINT pt;
        ::GetCursorPos(&pt);
        const RECT rcBand = BandAbove(ChatOnScreen(m_dlg.m_pChat), HOVER_BAND);
        if (::PtInRect(&rcBand, pt))
        {
            ::SetCursor(::LoadCursor(NULL, IDC_SIZENS));
            m_rcDrag = rcBand;
            m_bHover = TRUE;
            return TRUE;
        }
    }
    m_bHover = FALSE;
    return FALSE;
}

// A drag starts only after a hover hit. Capturing the mouse keeps moves arriving outside the
// dialog, and the limits are computed once from the data area and chat rectangles.
void CChatSplitter::OnLButtonDown(CPoint point)
{
    if (!m_bHover || !MayUse() || !HasWindow(m_dlg.m_pDataAreaWnd))
        return;
    m_dlg.SetCapture();
    m_bDragging = TRUE;
    m_nStartY = point.y;
    m_limits = DragLimits(RectInParent(m_dlg.m_pDataAreaWnd), RectInParent(m_dlg.m_pChat));
    m_rcDrag = BandAbove(ChatOnScreen(m_dlg.m_pChat), DRAG_BAND);
    // Moves are offset from this start band, not from the last position.
    m_rcDragStart = m_rcDrag;
    DrawBand(&m_rcDrag, NULL);
}

void CChatSplitter::OnMouseMove(CPoint point)
{
    // A position outside the limits leaves the band where it last was.
    if (!m_bDragging || !MayDragTo(point.y, m_limits))
        return;
    const RECT rcLast = m_rcDrag;
    m_rcDrag = MovedBand(m_rcDragStart, point.y - m_nStartY);
    DrawBand(&m_rcDrag, &rcLast);
}

BOOL CChatSplitter::OnLButtonUp()
{
    if (!m_bDragging || m_dlg.m_layout.bChatHidden == 1)
        return FALSE;
    DrawBand(NULL, &m_rcDrag);
    // The flags go first: releasing the capture reports a capture change, which must not end the drag twice.
    m_bDragging = FALSE;
    m_bHover = FALSE;
    ::ReleaseCapture();
    m_dlg.m_rcSplitBand = m_rcDrag;
    // For example, a band bottom moving from 400 to 360 gives nDelta -40: the data area loses 40
    // pixels at the bottom and the chat top rises by 40.
    MoveSplitter(m_rcDrag.bottom - m_rcDragStart.bottom);
    if (m_dlg.m_pDataAreaWnd != NULL && m_dlg.m_pDataAreaWnd == m_dlg.m_pShareArea)
        m_dlg.SetTimer(VDlgMain::TIMER_SPLITTER, 250, NULL);
    return TRUE;
}

// Erases the band without moving either window.
void CChatSplitter::Cancel()
{
    if (!m_bDragging)
        return;
    DrawBand(NULL, &m_rcDrag);
    m_bDragging = FALSE;
    m_bHover = FALSE;
}

// The data area's bottom and the chat's top move by the same nDelta, so the two stay adjacent; the
// stored chat layout rectangle follows as well.
void CChatSplitter::MoveSplitter(int nDelta)
{
    CWnd* pData = m_dlg.m_pDataAreaWnd;
    if (HasWindow(pData))
    {
        RECT rcData = RectInParent(pData);
        rcData.bottom += nDelta;
        if (pData == m_dlg.m_pShareArea && m_dlg.m_layout.bMainDisplay == VideoLayout::DISPLAY_SCREEN)
        {
            m_dlg.m_pShareArea->SetDispArea(&rcData);
            if (!m_dlg.Session().IsReconnecting() && m_dlg.Session().GetOwnLeadState() == 2)
                m_dlg.m_pShareArea->EnableTracking(1);
        }
        pData->MoveWindow(&rcData, TRUE);
        m_dlg.InvalidateRect(&rcData, TRUE);
    }
    if (HasWindow(m_dlg.m_pChat))
    {
        RECT rcChat = RectInParent(m_dlg.m_pChat);
        rcChat.top += nDelta;
        m_dlg.m_rcLayout[VideoLayout::RECT_CHAT].top += nDelta;
        m_dlg.m_pChat->MoveWindow(&rcChat, TRUE);
    }
    UpdateSplitterInfo();
}

void CChatSplitter::UpdateSplitterInfo()
{
    // The work-area height is recorded next to the chat top position.
    m_dlg.m_layout.wRefHeight = (uint16_t)WorkAreaHeight();
    if (HasWindow(m_dlg.m_pChat))
        m_dlg.m_layout.wSplitter = (uint16_t)RectInParent(m_dlg.m_pChat).top;
    m_dlg.AfterLayout();
}

void CChatSplitter::DrawBand(const RECT* pNew, const RECT* pLast)
{
    // On the desktop's device context, in screen coordinates: the band is drawn over every window.
    HDC hdc = ::GetDC(NULL);
    if (hdc == NULL)
        return;
    CDC dc;
    dc.Attach(hdc);
    const SIZE one = {1, 1}, none = {0, 0};
    // DrawDragRect paints pNew and erases pLast in one call; with no new band, pLast is redrawn
    // with zero size, which only erases it.
    if (pNew != NULL)
        dc.DrawDragRect(pNew, one, pLast, one);
    else if (pLast != NULL)
        dc.DrawDragRect(pLast, none, pLast, one);
    // Detach comes first so that destroying the CDC does not free a context it never owned;
    // ReleaseDC returns it instead.
    dc.Detach();
    ::ReleaseDC(NULL, hdc);
}
