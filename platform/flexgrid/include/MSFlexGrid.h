// CMSFlexGrid: a grid control of our own with the grid wrapper's calls: rows and columns, fixed rows, column
// widths in twips, column alignment, cell texts, a colour per row, the current row.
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
    void SetFixedRows(long n) { m_nFixedRows = n < 0 ? 0 : n; Redraw(); }
    long GetFixedRows() const { return m_nFixedRows; }
    void SetColWidth(long nCol, long nTwips);
    long GetColWidth(long nCol) const;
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

    // Every cell: the columns of a row joined by tabs, the rows by CR LF (also the window's text).
    CString GetAllText() const;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint(HDC hDC);
    void Click(int y);
    void Redraw();

    long m_nCols;
    long m_nFixedRows;
    long m_nRow;
    std::vector<std::vector<std::string>> m_cells;
    std::vector<COLORREF> m_rowColors;
    std::vector<long> m_widths;
    std::vector<short> m_aligns;
};
