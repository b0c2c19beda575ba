// CMSFlexGrid: the grid drawn with GDI: grey fixed rows, lines between cells, each row's text colour; a click
// on a row makes it current and tells the parent; the window's text is every cell.
#include "MSFlexGrid.h"

#include <string.h>

namespace
{
const char kClassName[] = "FlexGridStandIn";

void RegisterGridClass()
{
    WNDCLASSA wc;
    if (GetClassInfoA(AfxGetInstanceHandle(), kClassName, &wc))
        return;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
}
} // namespace

CMSFlexGrid::CMSFlexGrid() : m_nCols(2), m_nFixedRows(1), m_nRow(1)
{
    m_widths.assign(m_nCols, 960);
    m_aligns.assign(m_nCols, flexAlignLeftCenter);
    SetRows(2);
}

CMSFlexGrid::~CMSFlexGrid()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CMSFlexGrid::Create(DWORD dwStyle, const RECT& rc, CWnd* pParent, UINT nID)
{
    RegisterGridClass();
    return CWnd::CreateEx(WS_EX_CLIENTEDGE, kClassName, "", dwStyle | WS_CHILD, rc, pParent, nID);
}

void CMSFlexGrid::Redraw()
{
    if (m_hWnd != NULL)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CMSFlexGrid::SetRows(long nRows)
{
    if (nRows < 0)
        nRows = 0;
    m_cells.resize((size_t)nRows, std::vector<std::string>((size_t)m_nCols));
    m_rowColors.resize((size_t)nRows, RGB(0, 0, 0));
    if (m_nRow >= nRows)
        m_nRow = nRows > m_nFixedRows ? m_nFixedRows : 0;
    Redraw();
}

void CMSFlexGrid::SetCols(long nCols)
{
    if (nCols < 0)
        nCols = 0;
    m_nCols = nCols;
    for (auto& row : m_cells)
        row.resize((size_t)nCols);
    m_widths.resize((size_t)nCols, 960);
    m_aligns.resize((size_t)nCols, flexAlignLeftCenter);
    Redraw();
}

void CMSFlexGrid::SetColWidth(long nCol, long nTwips)
{
    if (nCol >= 0 && nCol < m_nCols)
        m_widths[nCol] = nTwips;
    Redraw();
}

long CMSFlexGrid::GetColWidth(long nCol) const
{
    return nCol >= 0 && nCol < m_nCols ? m_widths[nCol] : 0;
}

void CMSFlexGrid::SetColAlignment(long nCol, short nAlign)
{
    if (nCol >= 0 && nCol < m_nCols)
        m_aligns[nCol] = nAlign;
    Redraw();
}

void CMSFlexGrid::SetTextMatrix(long nRow, long nCol, LPCTSTR pszText)
{
    if (nRow < 0 || nRow >= GetRows() || nCol < 0 || nCol >= m_nCols)
        return;
    m_cells[nRow][nCol] = pszText != NULL ? pszText : "";
    Redraw();
}

CString CMSFlexGrid::GetTextMatrix(long nRow, long nCol) const
{
    if (nRow < 0 || nRow >= GetRows() || nCol < 0 || nCol >= m_nCols)
        return CString();
    return CString(m_cells[nRow][nCol].c_str());
}

void CMSFlexGrid::SetRowForeColor(long nRow, COLORREF cr)
{
    if (nRow >= 0 && nRow < GetRows())
        m_rowColors[nRow] = cr;
    Redraw();
}

COLORREF CMSFlexGrid::GetRowForeColor(long nRow) const
{
    return nRow >= 0 && nRow < GetRows() ? m_rowColors[nRow] : RGB(0, 0, 0);
}

void CMSFlexGrid::SetRow(long nRow)
{
    if (nRow >= 0 && nRow < GetRows())
        m_nRow = nRow;
    Redraw();
}

CString CMSFlexGrid::GetAllText() const
{
    std::string str;
    for (size_t r = 0; r < m_cells.size(); r++)
    {
        if (r != 0)
            str += "\r\n";
        for (size_t c = 0; c < m_cells[r].size(); c++)
            str += (c != 0 ? "\t" : "") + m_cells[r][c];
    }
    return CString(str.c_str());
}

void CMSFlexGrid::Click(int y)
{
    const long nRow = y / ROW_HEIGHT;
    if (nRow < m_nFixedRows || nRow >= GetRows() || nRow == m_nRow)
        return;
    m_nRow = nRow;
    Redraw();
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), FLEXGRID_SELCHANGE), (LPARAM)m_hWnd);
}

void CMSFlexGrid::Paint(HDC hDC)
{
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    HFONT hFont = (HFONT)::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont != NULL ? (HGDIOBJ)hFont : GetStockObject(DEFAULT_GUI_FONT));
    HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    HBRUSH hFixed = ::CreateSolidBrush(RGB(212, 208, 200));
    ::SetBkMode(hDC, TRANSPARENT);
    for (long r = 0; r < GetRows(); r++)
    {
        const int top = (int)r * ROW_HEIGHT;
        if (top > rcClient.bottom)
            break;
        int left = 0;
        for (long c = 0; c < m_nCols; c++)
        {
            const int cx = (int)(m_widths[c] / TWIPS_PER_PIXEL);
            RECT rc = {left, top, left + cx, top + ROW_HEIGHT};
            if (r < m_nFixedRows)
                ::FillRect(hDC, &rc, hFixed);
            ::MoveToEx(hDC, rc.right - 1, rc.top, NULL);
            ::LineTo(hDC, rc.right - 1, rc.bottom - 1);
            ::LineTo(hDC, rc.left - 1, rc.bottom - 1);
            ::SetTextColor(hDC, r < m_nFixedRows ? RGB(0, 0, 0) : m_rowColors[r]);
            RECT rcText = {rc.left + 3, rc.top, rc.right - 3, rc.bottom};
            const UINT nAlign = r < m_nFixedRows || m_aligns[c] == flexAlignCenterCenter ? DT_CENTER
                                : m_aligns[c] == flexAlignRightCenter                   ? DT_RIGHT
                                                                                        : DT_LEFT;
            ::DrawTextA(hDC, m_cells[r][c].c_str(), -1, &rcText,
                        nAlign | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            left += cx;
        }
    }
    ::SelectObject(hDC, hOldPen);
    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hPen);
    ::DeleteObject(hFixed);
}

LRESULT CMSFlexGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        Paint(hDC);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        Click((short)HIWORD(lParam));
        return 0;
    case WM_GETTEXTLENGTH:
        return GetAllText().GetLength();
    case WM_GETTEXT:
    {
        if (wParam == 0 || lParam == 0)
            return 0;
        const CString str = GetAllText();
        const size_t n = (size_t)str.GetLength() < wParam - 1 ? (size_t)str.GetLength() : wParam - 1;
        memcpy((char*)lParam, (LPCSTR)str, n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_SETTEXT:
        return TRUE;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
