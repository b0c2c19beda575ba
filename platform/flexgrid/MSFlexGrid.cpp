// CMSFlexGrid: the grid drawn with GDI: grey fixed rows, lines between cells, each row's text colour; a click
// on a row makes it current and tells the parent; the window's text is every cell. Rows scroll by whole rows
// under the fixed ones, columns by pixels; the bars come and go as the grid's size needs them.
#include "MSFlexGrid.h"

#include <string.h>

namespace
{
// The window class name; RegisterGridClass registers it once per module instance and Create uses
// it.
const char kClassName[] = "FlexGridStandIn";

// An existing registration is reused, so a second grid's Create does not register the class again.
// DefWindowProcA is only the class procedure; CWnd::CreateEx attaches the window to this object,
// so its messages reach WindowProc below.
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

// Each column starts 960 twips wide (64 pixels at 15 twips a pixel). SetRows runs before there is
// a window, so Layout only clamps the top row: one fixed row, one body row, and row 1 is current.
CMSFlexGrid::CMSFlexGrid()
    : m_nCols(2), m_nFixedRows(1), m_nRow(1), m_nTopRow(1), m_nScrollX(0), m_nWheelRest(0), m_bInLayout(false)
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

// Twips are turned into pixels per column with truncation, e.g. 600, 2400 and 1200 twips give 40 +
// 160 + 80 = 280 pixels.
int CMSFlexGrid::TotalWidth() const
{
    int cx = 0;
    for (long w : m_widths)
        cx += (int)(w / TWIPS_PER_PIXEL);
    return cx;
}

// For example, a client height of 200 with one fixed row gives (200 - 18) / 18 = 10 rows. Without
// a window the height is 0, the result would be negative, and 1 is answered instead.
long CMSFlexGrid::GetVisibleRows() const
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd != NULL)
        ::GetClientRect(m_hWnd, &rc);
    const long nFixed = m_nFixedRows < GetRows() ? m_nFixedRows : GetRows();
    const long n = (rc.bottom - nFixed * ROW_HEIGHT) / ROW_HEIGHT;
    return n > 1 ? n : 1;
}

// Without a window, or in a nested call such as the WM_SIZE handler running while a bar is shown
// or hidden, only the top row is kept at or below the first body row.
void CMSFlexGrid::Layout()
{
    const long nFixed = m_nFixedRows < GetRows() ? m_nFixedRows : GetRows();
    const long nBody = GetRows() - nFixed;
    if (m_hWnd == NULL || m_bInLayout)
    {
        if (m_nTopRow < nFixed)
            m_nTopRow = nFixed;
        return;
    }
    m_bInLayout = true;
    // The client area as it would be without bars; then each bar as the other leaves room for it.
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const LONG lStyle = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    const int cxBar = GetSystemMetrics(SM_CXVSCROLL), cyBar = GetSystemMetrics(SM_CYHSCROLL);
    // The client size with any bar's room added back, so the decision does not depend on the bars
    // that are already shown.
    const int cx = rc.right + ((lStyle & WS_VSCROLL) ? cxBar : 0);
    const int cy = rc.bottom + ((lStyle & WS_HSCROLL) ? cyBar : 0);
    bool bVert = false, bHorz = false;
    // Each bar takes room from the other, so the horizontal test is run again once the vertical
    // bar is known; two passes settle both.
    for (int i = 0; i < 2; i++)
    {
        bHorz = TotalWidth() > cx - (bVert ? cxBar : 0);
        const long nFit = (cy - (bHorz ? cyBar : 0) - nFixed * ROW_HEIGHT) / ROW_HEIGHT;
        bVert = nBody > (nFit > 1 ? nFit : 1);
    }
    // A bar is shown or hidden only when its style differs, so an unchanged layout does not resize
    // the client area.
    if (((lStyle & WS_VSCROLL) != 0) != bVert)
        ::ShowScrollBar(m_hWnd, SB_VERT, bVert);
    if (((lStyle & WS_HSCROLL) != 0) != bHorz)
        ::ShowScrollBar(m_hWnd, SB_HORZ, bHorz);

    // This is read after the bars change, because they shrink the client area. nLastTop lets the
    // last row fill the bottom, e.g. 30 rows with 10 visible give 20 (rows 20 to 29); when
    // everything fits it is the first body row.
    const long nVisible = GetVisibleRows();
    const long nLastTop = GetRows() - nVisible > nFixed ? GetRows() - nVisible : nFixed;
    m_nTopRow = m_nTopRow < nFixed ? nFixed : m_nTopRow > nLastTop ? nLastTop : m_nTopRow;
    ::GetClientRect(m_hWnd, &rc);
    // The same rule for columns in pixels: the scroll may reach the total width minus the client
    // width, and never goes below 0.
    const int nLastX = TotalWidth() - rc.right > 0 ? TotalWidth() - rc.right : 0;
    m_nScrollX = m_nScrollX < 0 ? 0 : m_nScrollX > nLastX ? nLastX : m_nScrollX;
    if (bVert)
    {
        // The vertical bar counts body rows from 0, so with one fixed row a top row of 4 is
        // position 3, and the page is the visible row count.
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, (int)nBody - 1, (UINT)nVisible,
                         (int)(m_nTopRow - nFixed), 0};
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    }
    if (bHorz)
    {
        // The horizontal bar works in pixels, with the client width as its page.
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, TotalWidth() - 1, (UINT)rc.right, m_nScrollX,
                         0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    }
    m_bInLayout = false;
    Redraw();
}

void CMSFlexGrid::SetFixedRows(long n)
{
    // A negative count is kept as 0 fixed rows.
    m_nFixedRows = n < 0 ? 0 : n;
    Layout();
}

// No clamping happens here; Layout keeps the top row inside its range.
void CMSFlexGrid::SetTopRow(long nRow)
{
    m_nTopRow = nRow;
    Layout();
}

// Nothing happens when there are no body rows. The row is clamped into the body, and the view
// scrolls only as far as needed, e.g. with top 1 and 10 visible rows, moving to 12 makes the top
// row 3. The parent is told after Layout, so it sees the new current row already scrolled into
// view.
void CMSFlexGrid::MoveTo(long nRow)
{
    const long nFixed = m_nFixedRows < GetRows() ? m_nFixedRows : GetRows();
    if (GetRows() <= nFixed)
        return;
    nRow = nRow < nFixed ? nFixed : nRow >= GetRows() ? GetRows() - 1 : nRow;
    const long nVisible = GetVisibleRows();
    if (nRow < m_nTopRow)
        m_nTopRow = nRow;
    else if (nRow >= m_nTopRow + nVisible)
        m_nTopRow = nRow - nVisible + 1;
    const bool bChanged = nRow != m_nRow;
    m_nRow = nRow;
    Layout();
    CWnd* pParent = GetParent();
    if (bChanged && pParent != NULL)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), FLEXGRID_SELCHANGE), (LPARAM)m_hWnd);
}

// SB_BOTTOM asks for the row count and relies on Layout to clamp it to the last top row. A thumb
// position is a body index, so the fixed rows are added back. Codes not listed, such as
// SB_ENDSCROLL, change nothing.
void CMSFlexGrid::ScrollRows(int nCode)
{
    const long nFixed = m_nFixedRows < GetRows() ? m_nFixedRows : GetRows();
    const long nVisible = GetVisibleRows();
    long nTop = m_nTopRow;
    switch (nCode)
    {
    case SB_LINEUP: nTop--; break;
    case SB_LINEDOWN: nTop++; break;
    case SB_PAGEUP: nTop -= nVisible; break;
    case SB_PAGEDOWN: nTop += nVisible; break;
    case SB_TOP: nTop = nFixed; break;
    case SB_BOTTOM: nTop = GetRows(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
        if (::GetScrollInfo(m_hWnd, SB_VERT, &si))
            nTop = nFixed + si.nTrackPos;
        break;
    }
    default: return;
    }
    SetTopRow(nTop);
}

// A line is 20 pixels and a page is the client width. SB_RIGHT asks for the total width, which
// Layout clamps.
void CMSFlexGrid::ScrollColumns(int nCode)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int nLine = 20;
    int x = m_nScrollX;
    switch (nCode)
    {
    case SB_LINELEFT: x -= nLine; break;
    case SB_LINERIGHT: x += nLine; break;
    case SB_PAGELEFT: x -= rc.right; break;
    case SB_PAGERIGHT: x += rc.right; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = TotalWidth(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
        if (::GetScrollInfo(m_hWnd, SB_HORZ, &si))
            x = si.nTrackPos;
        break;
    }
    default: return;
    }
    m_nScrollX = x;
    Layout();
}

// Partial deltas are kept between messages: two of 60 make one notch of 120. Division truncates
// toward zero, so -60 also stays as the rest. A negative notch count raises the top row, scrolling
// down. WHEEL_PAGESCROLL means one page per notch.
void CMSFlexGrid::Wheel(int nDelta)
{
    m_nWheelRest += nDelta;
    const int nNotches = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest -= nNotches * WHEEL_DELTA;
    if (nNotches == 0)
        return;
    UINT nLines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const long nStep = nLines == WHEEL_PAGESCROLL ? GetVisibleRows() : (long)nLines;
    SetTopRow(m_nTopRow - nNotches * nStep);
}

// True means the key was handled, and WindowProc returns 0 for it. Page keys move the current row
// by a page, with MoveTo clamping. Left and right only scroll columns.
bool CMSFlexGrid::Key(UINT nKey)
{
    const long nFixed = m_nFixedRows < GetRows() ? m_nFixedRows : GetRows();
    switch (nKey)
    {
    case VK_UP: MoveTo(m_nRow - 1); return true;
    case VK_DOWN: MoveTo(m_nRow + 1); return true;
    case VK_PRIOR: MoveTo(m_nRow - GetVisibleRows()); return true;
    case VK_NEXT: MoveTo(m_nRow + GetVisibleRows()); return true;
    case VK_HOME: MoveTo(nFixed); return true;
    case VK_END: MoveTo(GetRows() - 1); return true;
    case VK_LEFT: ScrollColumns(SB_LINELEFT); return true;
    case VK_RIGHT: ScrollColumns(SB_LINERIGHT); return true;
    default: return false;
    }
}

// New rows get one empty cell per column and black text. A current row that is dropped becomes the
// first body row, or 0 when no body row remains, e.g. current row 3 with the count cut to 2
// becomes row 1.
void CMSFlexGrid::SetRows(long nRows)
{
    if (nRows < 0)
        nRows = 0;
    m_cells.resize((size_t)nRows, std::vector<std::string>((size_t)m_nCols));
    m_rowColors.resize((size_t)nRows, RGB(0, 0, 0));
    if (m_nRow >= nRows)
        m_nRow = nRows > m_nFixedRows ? m_nFixedRows : 0;
    Layout();
}

// New columns are 960 twips wide and left aligned; shrinking drops the cells of the removed
// columns from every row.
void CMSFlexGrid::SetCols(long nCols)
{
    if (nCols < 0)
        nCols = 0;
    m_nCols = nCols;
    for (auto& row : m_cells)
        row.resize((size_t)nCols);
    m_widths.resize((size_t)nCols, 960);
    m_aligns.resize((size_t)nCols, flexAlignLeftCenter);
    Layout();
}

void CMSFlexGrid::SetColWidth(long nCol, long nTwips)
{
    if (nCol >= 0 && nCol < m_nCols)
        m_widths[nCol] = nTwips;
    Layout();
}

// The text is measured in the same font that Paint selects. The extra 8 pixels cover Paint's
// 3-pixel margin on each side and the cell line, e.g. 100 pixels of text give 108 * 15 = 1620
// twips. The width is only ever widened.
void CMSFlexGrid::FitColWidth(long nCol)
{
    if (nCol < 0 || nCol >= m_nCols)
        return;
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = m_hWnd != NULL ? (HFONT)::SendMessage(::GetParent(m_hWnd), WM_GETFONT, 0, 0) : NULL;
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != NULL ? (HGDIOBJ)hFont : GetStockObject(DEFAULT_GUI_FONT));
    int cxWidest = 0;
    for (const auto& row : m_cells)
    {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hDC, row[nCol].c_str(), (int)row[nCol].size(), &size);
        cxWidest = size.cx > cxWidest ? size.cx : cxWidest;
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    // The text's margins and the cell's line.
    const long nTwips = (long)(cxWidest + 8) * TWIPS_PER_PIXEL;
    if (nTwips > m_widths[nCol])
        SetColWidth(nCol, nTwips);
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
    // A NULL text is stored as an empty string.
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

// Unlike MoveTo, this neither scrolls nor tells the parent.
void CMSFlexGrid::SetRow(long nRow)
{
    if (nRow >= 0 && nRow < GetRows())
        m_nRow = nRow;
    Redraw();
}

// For example, cells a, b / c, d give "a\tb\r\nc\td", with no CR LF after the last row.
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
    const long nLine = y / ROW_HEIGHT;
    if (y < 0 || nLine < m_nFixedRows)
        return;
    const long nRow = m_nTopRow + nLine - m_nFixedRows;
    if (nRow >= GetRows() || nRow == m_nRow)
        return;
    MoveTo(nRow);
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
    const long nFixed = m_nFixedRows < GetRows() ? m_nFixedRows : GetRows();
    for (long r = 0; r < GetRows(); r++)
    {
        // The fixed rows stay on top; the others are drawn from the top row on, under them.
        if (r >= nFixed && r < m_nTopRow)
            continue;
        // Fixed rows keep their own place; body rows are offset by the top row, e.g. with one
        // fixed row and top row 4, row 4 is drawn at y 18 and row 5 at 36.
        const int top = (int)(r < nFixed ? r : nFixed + r - m_nTopRow) * ROW_HEIGHT;
        if (top > rcClient.bottom)
            break;
        // Starting at minus the scroll shifts every column left by the scrolled pixels.
        int left = -m_nScrollX;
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
            // The 3-pixel margins on each side that FitColWidth allows for.
            RECT rcText = {rc.left + 3, rc.top, rc.right - 3, rc.bottom};
            // Fixed rows are always centred; body cells follow their column's alignment, with any
            // other value drawn left aligned.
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
        ::SetFocus(m_hWnd);
        // HIWORD is taken as signed, so a y above the window reaches Click as a negative value.
        Click((short)HIWORD(lParam));
        return 0;
    // The bars and scroll places follow the new size.
    case WM_SIZE:
        Layout();
        break;
    case WM_VSCROLL:
        ScrollRows(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        ScrollColumns(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of wParam.
        Wheel((short)HIWORD(wParam));
        return 0;
    case WM_GETDLGCODE:
        // The arrows move in the grid, not to the dialog's next control.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (Key((UINT)wParam))
            return 0;
        break;
    // The length of the joined cells, without a terminator.
    case WM_GETTEXTLENGTH:
        return GetAllText().GetLength();
    case WM_GETTEXT:
    {
        if (wParam == 0 || lParam == 0)
            return 0;
        const CString str = GetAllText();
        // At most the buffer size minus one is copied, so the terminator always fits, e.g. a
        // 5-byte buffer gets "No.\t" and the answer 4.
        const size_t n = (size_t)str.GetLength() < wParam - 1 ? (size_t)str.GetLength() : wParam - 1;
        memcpy((char*)lParam, (LPCSTR)str, n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    // Setting text is accepted but ignored, so the window's text is always the cells.
    case WM_SETTEXT:
        return TRUE;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
