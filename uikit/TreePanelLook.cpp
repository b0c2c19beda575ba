// CTreePanelFrame and PaintTreePanel: what the left column's tree panels share of their placing and painting.
#include "TreePanelLook.h"

#include "SkinConfig.h"
#include "SkinScrollFrame.h"

namespace
{
// How much narrower and lower than the panel the tree's frame is.
const int kMarginX = 12, kMarginY = 9;
} // namespace

void CTreePanelFrame::Place(CWnd& tree, HBITMAP hScroll, int cx, int cy)
{
    if (tree.GetSafeHwnd() == NULL)
        return;
    if (!m_bAttached)
    {
        tree.MoveWindow(6, 5, cx - 12, cy - 8, TRUE);
        if (AttachSkinScrollBars(tree.GetSafeHwnd(), hScroll) == NULL)
            return;
        m_nLastHeight = cy - 1;
        m_nLastWidth = cx;
        m_bAttached = TRUE;
        MoveSkinScrollFrame(tree.GetSafeHwnd(), 0, -1, 6, 3);
        return;
    }
    // The scroll frame holds the tree now and sizes it to itself; it follows the panel's height and, when
    // the panel is made wider or narrower than its template, its width. A panel folded smaller than the
    // frame's margins (the left column in full screen) is not followed: the frame would stop at a size of 0
    // and come back larger by what it could not lose.
    if (cx <= kMarginX || cy <= kMarginY)
        return;
    MoveSkinScrollFrame(tree.GetSafeHwnd(), cx - m_nLastWidth, cy - m_nLastHeight - 1, 5, 3);
    m_nLastHeight = cy - 1;
    m_nLastWidth = cx;
}

void PaintTreePanel(CDC* pDC, const CRect& rcClient, HBITMAP hTopEdge, HBITMAP hBottomEdge)
{
    const int w = rcClient.Width(), h = rcClient.Height();
    pDC->FillSolidRect(&rcClient, g_crAudioCol);
    CDC dcSource;
    dcSource.CreateCompatibleDC(pDC);
    const struct
    {
        HBITMAP hEdge;
        int y, cy;
    } edges[] = {{hTopEdge, 0, 8}, {hBottomEdge, h - 10, 10}};
    for (const auto& e : edges)
    {
        if (e.hEdge == NULL)
            continue;
        HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), e.hEdge);
        pDC->BitBlt(0, e.y, 205, e.cy, &dcSource, 0, 0, SRCCOPY);
        ::SelectObject(dcSource.GetSafeHdc(), hOld);
    }
    CPen pen(PS_SOLID, 1, g_crLineCol);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(3, 8);
    pDC->LineTo(3, h - 8);
    pDC->MoveTo(w - 6, 8);
    pDC->LineTo(w - 6, h - 8);
    pDC->MoveTo(w - 1, 0);
    pDC->LineTo(w - 1, h);
    pDC->SelectObject(pOldPen);
}
