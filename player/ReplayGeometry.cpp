// CReplayGeometry: plain geometry of the replay layouts: margins, cells, the 14 layouts.
#include "ReplayGeometry.h"

#include <string.h>

namespace
{
RECT Rc(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

// Fills the cells of a cols x rows grid in row order, skipping the top-left corner that the main cell takes.
void FillGridAroundCorner(ReplayRects* p, int x0, int y0, int cw, int ch, int nCols, int nRows)
{
    // Row order: a 3 x 3 grid gives 8 cells, two in row 0 and then three in each later row.
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            if (r != 0 || c != 0)
                p->rcCells[p->nCells++] = Rc(x0 + c * cw, y0 + r * ch, x0 + (c + 1) * cw, y0 + (r + 1) * ch);
}

// Sets the bottom edge of the grid's last row.
void SetLastRowBottom(ReplayRects* p, int nCols, int nBottom)
{
    // The last nCols cells form the bottom row because the grid is filled in row order.
    for (int i = p->nCells - nCols; i < p->nCells; ++i)
        p->rcCells[i].bottom = nBottom;
}

// Windows each layout shows, main cell included.
const int g_windowCounts[REPLAY_LAYOUT_COUNT] = {1, 4, 5, 6, 8, 10, 13, 3, 9, 16, 4, 2, 25, 36};
} // namespace

int CReplayGeometry::ComputeMargins(int nWidth, int nHeight, int nAspectWidth, int nAspectHeight, RECT* pLeftStrip)
{
    // Example: a 995 x 700 panel with aspect 4:3 gives inner width 800. Since 3*800 < 4*700, ym =
    // (700 - 600) / 2 = 50 and the strip is (0, 50, 195, 650).
    int nInner = nWidth - REPLAY_LEFT_STRIP;
    int ym = 0;
    // A zero aspect width, or a panel wider than the aspect, gives no margin; a horizontal margin
    // is never computed.
    if (nAspectWidth != 0 && nAspectHeight * nInner < nAspectWidth * nHeight)
        ym = (nHeight - (nInner * nAspectHeight / nAspectWidth)) / 2;
    if (pLeftStrip != NULL)
        *pLeftStrip = Rc(0, ym, REPLAY_LEFT_STRIP, nHeight - ym);
    return ym;
}

RECT CReplayGeometry::CellRect(int x0, int y0, int c, int r, int s, int cw, int ch)
{
    // Example: x0 195, y0 50, c 0, r 0, s 2 and cells of 100 x 80 give (195, 50, 399, 210).
    return Rc(x0 + c * cw, y0 + r * ch, x0 + c * cw + s * cw + 4, y0 + r * ch + s * ch);
}

int CReplayGeometry::WindowCount(int nLayout)
{
    // Numbers outside 0 to 13 give 0 instead of reading past the table.
    return nLayout >= 0 && nLayout < REPLAY_LAYOUT_COUNT ? g_windowCounts[nLayout] : 0;
}

BOOL CReplayGeometry::Compute(int nLayout, const ReplayLayoutInput& in, BYTE* pContent, ReplayRects* p)
{
    if (nLayout < 0 || nLayout >= REPLAY_LAYOUT_COUNT)
        return FALSE;
    // Cleared first, so every rectangle and count the layout does not set is zero.
    memset(p, 0, sizeof(*p));
    p->nFractionN = 1;
    // The screen inset gets a quarter of the main cell, or a third in layout 10.
    p->nFractionD = nLayout == 10 ? 3 : 4;
    const int W = in.nWidth, H = in.nHeight;
    int ym = ComputeMargins(W, H, in.nAspectWidth, in.nAspectHeight, &p->rcLeftStrip);
    p->nLeftStripWidth = REPLAY_LEFT_STRIP;
    // x0, y0, w and h describe the area right of the strip and between the two margins.
    const int x0 = REPLAY_LEFT_STRIP, y0 = ym, w = W - REPLAY_LEFT_STRIP, h = H - 2 * ym;
    const BOOL bChatV6 = in.nLayoutVersion == 6 && in.bChatShown;
    int cw = 0, ch = 0;
    switch (nLayout)
    {
    case 0:
        p->rcMain = CellRect(x0, y0, 0, 0, 1, w, h);
        break;
    case 1:
    {
        // A 2 x 2 grid: main cell top-left and one cell beside it. The two bottom cells are each 4
        // pixels wider, and the second starts where the first ends.
        cw = w / 2, ch = h / 2;
        p->rcMain = CellRect(x0, y0, 0, 0, 1, cw, ch);
        p->rcCells[p->nCells++] = Rc(p->rcMain.right, y0, p->rcMain.right + cw, y0 + ch);
        for (int k = 0, L = x0; k < 2; ++k, L += cw + 4)
            p->rcCells[p->nCells++] = Rc(L, y0 + ch, L + cw + 4, y0 + 2 * ch);
        break;
    }
    case 2:
        // Ignores the strip and the margin, and ym is reset so nVMargin reports 0. At 995 x 700
        // the column is 250 wide and each cell 175 high, with main (0, 0, 745, 700).
        cw = w / 4 + 50, ch = H / 4;
        ym = 0;
        p->rcMain = Rc(0, 0, W - cw, H);
        for (int k = 0; k < 4; ++k)
            p->rcCells[p->nCells++] = Rc(W - cw, k * ch, W, (k + 1) * ch);
        // Version 6 with the chat shown leaves the bottom quarter free below the main cell.
        if (bChatV6)
            p->rcMain.bottom = H * 3 / 4;
        break;
    case 3:
        cw = w / 3, ch = h / 3;
        // A 3 x 3 grid with a 2 x 2 main cell. The right column fills top to bottom, then the
        // bottom row goes from the middle to the left.
        p->rcMain = CellRect(x0, y0, 0, 0, 2, cw, ch);
        for (int k = 0; k < 3; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + 2 * cw, y0 + k * ch, x0 + 3 * cw, y0 + (k + 1) * ch);
        p->rcCells[p->nCells++] = Rc(x0 + cw, y0 + 2 * ch, x0 + 2 * cw, y0 + 3 * ch);
        p->rcCells[p->nCells++] = Rc(x0, y0 + 2 * ch, x0 + cw, y0 + 3 * ch);
        break;
    case 4:
        cw = w / 4, ch = h / 4;
        p->rcMain = CellRect(x0, y0, 0, 0, 3, cw, ch);
        for (int k = 0; k < 4; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + 3 * cw, y0 + k * ch, x0 + 4 * cw, y0 + (k + 1) * ch);
        for (int k = 0; k < 3; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + (2 - k) * cw, y0 + 3 * ch, x0 + (3 - k) * cw, y0 + 4 * ch);
        break;
    case 5:
        cw = w / 4, ch = h / 4;
        // A 2 x 2 main cell on the left of the middle rows, with a cell of the same size to its
        // right and four cells each along the top and bottom. The main cell's 4 extra pixels come
        // later through nMainGrowAfter.
        p->rcMain = Rc(x0, y0 + ch, x0 + 2 * cw, y0 + 3 * ch);
        p->nMainGrowAfter = 4;
        p->rcCells[p->nCells++] = Rc(x0 + 2 * cw, y0 + ch, x0 + 4 * cw, y0 + 3 * ch);
        for (int k = 0; k < 4; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + k * cw, y0, x0 + (k + 1) * cw, y0 + ch);
        for (int k = 0; k < 4; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + k * cw, y0 + 3 * ch, x0 + (k + 1) * cw, y0 + 4 * ch);
        break;
    case 6:
        cw = w / 4, ch = h / 4;
        // The main cell is 2 x 2 in the centre, and the 12 cells ring it: top row, left column,
        // right column, then bottom row.
        p->rcMain = CellRect(x0, y0, 1, 1, 2, cw, ch);
        for (int k = 0; k < 4; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + k * cw, y0, x0 + (k + 1) * cw, y0 + ch);
        for (int r = 1; r <= 2; ++r)
            p->rcCells[p->nCells++] = Rc(x0, y0 + r * ch, x0 + cw, y0 + (r + 1) * ch);
        for (int r = 1; r <= 2; ++r)
            p->rcCells[p->nCells++] = Rc(x0 + 3 * cw, y0 + r * ch, x0 + 4 * cw, y0 + (r + 1) * ch);
        for (int k = 0; k < 4; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + k * cw, y0 + 3 * ch, x0 + (k + 1) * cw, y0 + 4 * ch);
        break;
    case 7:
    {
        // Content value 2 becomes 4 in this layout only.
        if (pContent != NULL && *pContent == 2)
            *pContent = 4;
        p->rcMain = CellRect(x0, y0, 0, 0, 1, w, h);
        // The main cell's left edge moves to a fifth of the full width. Two stacked cells of that
        // width, each three quarters as high, sit at the left; 995 wide gives s 199 and q 149.
        int s = W / 5, q = s * 3 / 4;
        p->rcMain.left = s;
        p->rcCells[p->nCells++] = Rc(0, ym, s, ym + q);
        p->rcCells[p->nCells++] = Rc(0, ym + q, s, ym + 2 * q);
        if (bChatV6)
            p->rcMain.bottom = h * 3 / 4 + 18;
        break;
    }
    case 8:
        cw = w / 3, ch = h / 3;
        p->rcMain = CellRect(x0, y0, 0, 0, 1, cw, ch);
        FillGridAroundCorner(p, x0, y0, cw, ch, 3, 3);
        break;
    case 9:
        cw = w / 4, ch = h / 4;
        p->rcMain = CellRect(x0, y0, 0, 0, 1, cw, ch);
        FillGridAroundCorner(p, x0, y0, cw, ch, 4, 4);
        // Stretching the last row to H - ym takes up the rounding of h / 4: h 601 gives ch 150, so
        // the last row ends at y0 + 601 instead of y0 + 600.
        SetLastRowBottom(p, 4, H - ym);
        break;
    case 10:
        cw = w / 3, ch = h / 3;
        p->rcMain = CellRect(x0, y0, 0, 0, 2, cw, ch);
        // The main cell spans two columns and the full height; the three cells fill the right
        // column.
        p->rcMain.bottom = H - ym;
        for (int k = 0; k < 3; ++k)
            p->rcCells[p->nCells++] = Rc(x0 + 2 * cw, y0 + k * ch, x0 + 3 * cw, y0 + (k + 1) * ch);
        break;
    case 11:
    {
        // Two 4:3 cells side by side, centred across the panel: as wide as half the width allows when the
        // panel is tall enough, else as high as the panel (a 2:1 cell started at (a - 2b) / 2 would leave
        // the panel on both sides).
        int a = w / 2 + 5, b = h;
        int nCellW = 0, nCellH = 0, t = 0;
        // Example with 995 x 700 and margin 50: w 800, h 600, a 405. Since 1215 <= 2400, the cells
        // are 405 x 303, t = 42 and d = (995 - 810) / 2 = 92, giving main (92, 92, 497, 395).
        if (3 * a <= 4 * b)
            nCellW = a, nCellH = 3 * a / 4, t = (b - nCellH) / 7;
        else
            nCellW = 4 * b / 3, nCellH = b, t = 0;
        // Centred over the full width W, not over the area right of the strip.
        const int d = (W - 2 * nCellW) / 2;
        p->rcMain = Rc(d, y0 + t, d + nCellW, y0 + t + nCellH);
        p->rcCells[p->nCells++] = Rc(d + nCellW, y0 + t, d + 2 * nCellW, y0 + t + nCellH);
        break;
    }
    case 12:
        cw = w / 5, ch = h / 5;
        p->rcMain = CellRect(x0, y0, 0, 0, 1, cw, ch);
        FillGridAroundCorner(p, x0, y0, cw, ch, 5, 5);
        SetLastRowBottom(p, 5, H - ym);
        break;
    case 13:
        cw = w / 6, ch = h / 6;
        p->rcMain = CellRect(x0, y0, 0, 0, 1, cw, ch);
        FillGridAroundCorner(p, x0, y0, cw, ch, 6, 6);
        // In this layout the last row ends 3 pixels below the grid, not at H - ym.
        SetLastRowBottom(p, 6, y0 + 6 * ch + 3);
        break;
    }
    // Stored after the switch because layout 2 resets the margin.
    p->nVMargin = ym;
    return TRUE;
}
