// The left column's tree panels (user list, document list): the tree's place inside its skinned scroll
// frame, which follows the panel's size, and the panel's background with its edge pictures and lines.
#pragma once

#include <afxwin.h>

class CTreePanelFrame
{
public:
    // The first call puts the tree inside the panel's margins and gives it skin scroll bars; later calls
    // grow or shrink the scroll frame (which holds the tree) by the change of the panel's size.
    void Place(CWnd& tree, HBITMAP hScroll, int cx, int cy);
    BOOL IsAttached() const { return m_bAttached; }

private:
    BOOL m_bAttached = FALSE;
    int m_nLastHeight = 0;
    int m_nLastWidth = 0;
};

// The panel's background: the panel colour, the top and bottom edge pictures (either may be NULL) and the
// frame lines in the line colour.
void PaintTreePanel(CDC* pDC, const CRect& rcClient, HBITMAP hTopEdge, HBITMAP hBottomEdge);
