// CChatSplitter: the main dialog's splitter on the chat panel's top edge: hover, drag with a drawn band,
// and the move of the data area's bottom and the chat panel's top that a drop makes.
#pragma once

#include <afxwin.h>
#include "SplitterRules.h"

class VDlgMain;

class CChatSplitter
{
public:
    explicit CChatSplitter(VDlgMain& dlg);

    // The cursor over the dialog itself: inside the band above the chat panel an operator gets the sizing
    // cursor (TRUE: the message is consumed).
    BOOL OnSetCursor(CWnd* pWnd);
    // A click while hovering starts a drag (mouse captured, band drawn).
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    // Ends a drag: the band erased, the capture released and the splitter moved by the drag. TRUE when a
    // drag ended.
    BOOL OnLButtonUp();
    // The capture went elsewhere: a drag ends without a move.
    void Cancel();
    // Moves the data area's bottom and the chat panel's top by nDelta and records the splitter in the layout.
    void MoveSplitter(int nDelta);
    // Records the work-area height and the chat panel's top in the layout block, then AfterLayout.
    void UpdateSplitterInfo();

    BOOL IsHovering() const { return m_bHover; }
    BOOL IsDragging() const { return m_bDragging; }
    const RECT& GetDragRect() const { return m_rcDrag; }

private:
    BOOL MayUse() const;
    void DrawBand(const RECT* pNew, const RECT* pLast);

    VDlgMain& m_dlg;
    BOOL m_bHover;
    BOOL m_bDragging;
    int m_nStartY;
    RECT m_rcDrag;      // screen coordinates
    RECT m_rcDragStart; // screen coordinates
    SplitterRules::Limits m_limits;
};
