// CSkinScrollBar: a scroll bar drawn from the 9 x 3 cells of a skin bitmap that keeps its own scroll state.
#pragma once

#include <afxwin.h>

#include "SkinScrollGeometry.h"

class CSkinScrollBar : public CScrollBar
{
public:
    CSkinScrollBar();
    virtual ~CSkinScrollBar();

    // Takes the bitmap (not owned): part size = width / 9; the bar keeps its top-left corner and length
    // and takes a thickness of the part size.
    void SetBitmap(HBITMAP hBitmap);
    BOOL IsVertical() const;
    BOOL IsDragging() const { return m_bDragging; }
    int GetPartSize() const { return m_nPartSize; }

    // The part's rectangle in client coordinates (empty when the part has no room).
    CRect GetPartRect(int nPart) const;
    // The part under a client point, or -1.
    int HitTest(CPoint point) const;

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    SkinScrollState GetState() const;
    // Copies an arrow or the corner cell (column, row) into rc, stretched when rc is not s x s.
    void DrawPart(CDC* pDC, const CRect& rc, int nColumn, int nRow);
    // Tiles rc with the track cell from its top-left corner.
    void TileRect(CDC* pDC, const CRect& rc);
    // The thumb: 3 pixels of each end of its cell at the ends, the middle of the cell tiled between.
    void DrawThumb(CDC* pDC, const CRect& rc, int nRow);
    // Draws one part (arrows and thumb in nRow; tracks always in row 0).
    void DrawPartOf(CDC* pDC, int nPart, int nRow);
    void DrawPartNow(int nPart, int nRow);
    void SendScroll(int nCode, int nPos);
    CPoint CursorInClient() const;
    int AxisOf(CPoint point) const { return IsVertical() ? point.y : point.x; }

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    HBITMAP m_hBitmap;
    int m_nPartSize;
    int m_nLength;
    SCROLLINFO m_si;
    BOOL m_bDragging;
    CPoint m_ptDragStart;
    int m_nDragStartPos;
    int m_nPressedPart;
    BOOL m_bRepeating;
    int m_nHoverPart;
    BOOL m_bOutside;
    BOOL m_bLeaveTracking;
};
