// CMSFlexGrid: a grid control of our own with the grid wrapper's calls: rows and columns, fixed rows, column
// widths in twips, column alignment, cell texts, a colour per row, the current row; scroll bars as needed
// (the fixed rows stay on top), the mouse wheel and the keyboard (arrows, page keys, Home, End) to scroll.
#pragma once

#include <afxwin.h>
#include <string>
#include <vector>

// Sent to the parent as WM_COMMAND (control id, FLEXGRID_SELCHANGE) when a click makes another row current.
#define FLEXGRID_SELCHANGE 69

class CMSFlexGrid : public CWnd
{
public:
    CMSFlexGrid();
    virtual ~CMSFlexGrid();

    // Column alignments.
    enum
    {
        flexAlignLeftCenter = 1,
        flexAlignCenterCenter = 4,
        flexAlignRightCenter = 7,
        TWIPS_PER_PIXEL = 15,
        ROW_HEIGHT = 18,
    };

    // A child window of the parent with the control id, at rc (client coordinates of the parent).
    BOOL Create(DWORD dwStyle, const RECT& rc, CWnd* pParent, UINT nID);

    void SetRows(long nRows);
    long GetRows() const { return (long)m_cells.size(); }
    void SetCols(long nCols);
    long GetCols() const { return m_nCols; }
    void SetFixedRows(long n);
    long GetFixedRows() const { return m_nFixedRows; }
    void SetColWidth(long nCol, long nTwips);
    long GetColWidth(long nCol) const;
    // Widens the column to its widest text (in the parent's font), so that scrolling reaches every text's end.
    void FitColWidth(long nCol);
    void SetColAlignment(long nCol, short nAlign);
    // Texts outside the grid are ignored (read back as "").
    void SetTextMatrix(long nRow, long nCol, LPCTSTR pszText);
    CString GetTextMatrix(long nRow, long nCol) const;
    // The text colour of a row's non-fixed cells.
    void SetRowForeColor(long nRow, COLORREF cr);
    COLORREF GetRowForeColor(long nRow) const;
    // The current row (the first non-fixed row at the start).
    void SetRow(long nRow);
    long GetRow() const { return m_nRow; }
    // The first non-fixed row shown under the fixed rows; kept so that the last rows fill the window.
    void SetTopRow(long nRow);
    long GetTopRow() const { return m_nTopRow; }
    // How many pixels the columns are scrolled to the left.
    int GetScrollLeft() const { return m_nScrollX; }
    // Non-fixed rows that fit whole under the fixed rows (at least 1).
    long GetVisibleRows() const;

    // Every cell: the columns of a row joined by tabs, the rows by CR LF (also the window's text).
    CString GetAllText() const;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint(HDC hDC);
    void Click(int y);
    void Redraw();
    // The scroll bars shown as the rows and columns need them, and the scroll places kept inside.
    void Layout();
    int TotalWidth() const;
    void ScrollRows(int nCode);
    void ScrollColumns(int nCode);
    void Wheel(int nDelta);
    bool Key(UINT nKey);
    // Makes the row current (telling the parent when it changed) and scrolls it into view.
    void MoveTo(long nRow);

    long m_nCols;
    long m_nFixedRows;
    long m_nRow;
    long m_nTopRow;
    int m_nScrollX;
    int m_nWheelRest; // wheel movement short of a notch
    bool m_bInLayout;
    std::vector<std::vector<std::string>> m_cells;
    std::vector<COLORREF> m_rowColors;
    std::vector<long> m_widths;
    std::vector<short> m_aligns;
};
