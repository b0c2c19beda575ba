// TV-wall layouts: uniform grids, the spanned layouts built on a grid, the 4:3 frames and the enlarged cell.
#include "TVWallGeometry.h"

#include <math.h>
#include <string.h>

const TVLayoutItem kTVLayouts[16] = {
    {1, "IDS_MENU_1V", 33105},    {2, "IDS_MENU_2V", 33106},   {4, "IDS_MENU_4V", 33108},
    {5, "IDS_MENU_5V", 33109},    {6, "IDS_MENU_6V", 33110},   {8, "IDS_MENU_8V", 33112},
    {9, "IDS_MENU_9V", 33113},    {10, "IDS_MENU_10V", 33114}, {13, "IDS_MENU_13V", 33117},
    {16, "IDS_MENU_16V", 33120},  {25, "IDS_MENU_25V", 33121}, {36, "IDS_MENU_36V", 33122},
    {49, "IDS_MENU_49V", 33123},  {64, "IDS_MENU_64V", 33124}, {65, "IDS_MENU_5V_2", 33125},
    {66, "IDS_MENU_8V_2", 33126},
};

uint8_t TVLayoutOfCommand(UINT nCommand)
{
    for (const TVLayoutItem& item : kTVLayouts)
        if (item.nCommand == nCommand)
            return item.bCode;
    return 0;
}

namespace
{
// A layout made of grid cells: each cell spans from one grid cell's top-left to another's bottom-right.
struct SpanLayout
{
    uint8_t bCode;
    int nGrid;
    int nCells;
    // Indexes into the row-major grid of nGrid cells; 13 entries cover the largest span layout,
    // code 13.
    int aFrom[13], aTo[13];
};
const SpanLayout kSpans[] = {
    {5, 16, 5, {0, 3, 7, 11, 15}, {14, 3, 7, 11, 15}},
    {6, 9, 6, {0, 2, 5, 8, 7, 6}, {4, 2, 5, 8, 7, 6}},
    {8, 16, 8, {0, 3, 7, 11, 15, 14, 13, 12}, {10, 3, 7, 11, 15, 14, 13, 12}},
    {10, 16, 10, {4, 6, 0, 1, 2, 3, 12, 13, 14, 15}, {9, 11, 0, 1, 2, 3, 12, 13, 14, 15}},
    {13, 16, 13, {5, 0, 1, 2, 3, 7, 11, 4, 8, 12, 13, 14, 15}, {10, 0, 1, 2, 3, 7, 11, 4, 8, 12, 13, 14, 15}},
};

void Grid(int n, int W, int H, POINT* pOffset, RECT* pCells)
{
    // The side is the integer square root; every caller passes a square (1..64, 9 or 16). Integer
    // division leaves a remainder: W 806 with a = 4 gives cells 201 wide and an x offset of 1.
    int a = (int)sqrt((double)n);
    if (a < 1)
        a = 1;
    const int w = W / a, h = H / a;
    for (int i = 0; i < n; i++)
    {
        const int c = i % a, r = i / a;
        pCells[i] = {c * w, r * h, c * w + w, r * h + h};
    }
    pOffset->x = (W - a * w) / 2;
    pOffset->y = (H - a * h) / 2;
}

// Two 4:3 cells side by side.
void TwoSideBySide(int W, int H, RECT* pCells)
{
    const int c = W / 2;
    int w = c, h = H, dx = 0, dy = 0;
    // Compares each half's c:H with 4:3 by cross-multiplying. For W 800, H 600: c = 400 and 1200 <
    // 2400, so h = 300 and dy = 150, giving cells (0,150,400,450) and (400,150,800,450). The
    // second cell always starts at the first one's right edge.
    if (3 * c < 4 * H)
    {
        h = 3 * c / 4;
        dy = (H - h) / 2;
    }
    else if (3 * c > 4 * H)
    {
        w = 4 * H / 3;
        dx = (c - w) / 2;
    }
    pCells[0] = {dx, dy, dx + w, dy + h};
    pCells[1] = {pCells[0].right, dy, pCells[0].right + w, dy + h};
}

// 4:3 cells on a frame of four columns and two rows: eight equal ones (66) or five with a large second (65).
// A preview wider than 8:3 gets rows of half its height, so both rows stay inside it.
void FourByTwo(uint8_t bCode, int W, int H, RECT* pCells)
{
    const int q = W / 4;
    int w = q, h = H, dx = 0, dy = 0;
    // The two rows together need height 3q/2, which is why 3q is compared with 2H. For W 800, H
    // 600: q = 200 and 600 < 1200, so each cell is 200 x 150 and dy = 150.
    if (3 * q < 2 * H)
    {
        h = 3 * q / 4;
        dy = (H - 2 * h) / 2;
    }
    else if (3 * q > 2 * H)
    {
        w = 2 * H / 3;
        h = H / 2;
        dx = (q - w) / 2;
    }
    if (bCode == 66)
    {
        for (int i = 0; i < 8; i++)
        {
            const int x = dx + (i % 4) * w, y = dy + (i / 4) * h;
            pCells[i] = {x, y, x + w, y + h};
        }
        return;
    }
    // With W 800, H 600 (dx 0, dy 150): cells 0 and 2 fill column 0 of the top and bottom rows,
    // cell 1 is (200,150,600,450) across columns 1..2 and both rows, and cells 3 and 4 fill column
    // 3.
    pCells[0] = {dx, dy, dx + w, dy + h};
    pCells[2] = {dx, pCells[0].bottom, dx + w, pCells[0].bottom + h};
    const int x1 = pCells[0].right + dx;
    pCells[1] = {x1, dy, x1 + 2 * w, dy + 2 * h};
    const int x3 = 3 * pCells[0].right + dx;
    pCells[3] = {x3, dy, x3 + w, dy + h};
    pCells[4] = {x3, pCells[0].bottom, x3 + w, pCells[0].bottom + h};
}
} // namespace

void TVLayoutCells(uint8_t bCode, int W, int H, int32_t* pnFullIndex, POINT* pOffset, RECT rcCells[64])
{
    // All 64 rectangles are zeroed first, so cells the layout leaves unused stay zero-sized even
    // after the final offset moves them.
    memset(rcCells, 0, sizeof(RECT) * 64);
    // Code 100 never reassigns ptAdd, so the enlarged cell is shifted by whatever offset the
    // caller passed in, which is the offset the previous grid layout left.
    POINT ptAdd = *pOffset;
    switch (bCode)
    {
    case 1:
    case 4:
    case 9:
    case 16:
    case 25:
    case 36:
    case 49:
    case 64:
        Grid(bCode, W, H, pOffset, rcCells);
        ptAdd = *pOffset;
        break;
    case 2:
        TwoSideBySide(W, H, rcCells);
        ptAdd = {0, 0};
        break;
    case 65:
    case 66:
        FourByTwo(bCode, W, H, rcCells);
        ptAdd = {0, 0};
        break;
    case 100:
        // The corrected index is written back through the pointer, so the caller's record is
        // changed as well.
        if (*pnFullIndex < 0 || *pnFullIndex > 63)
            *pnFullIndex = 0;
        rcCells[*pnFullIndex] = {0, 0, W, H};
        break;
    default: {
        // Span codes are looked up in kSpans. A code found nowhere falls back to the plain 3x3
        // grid and copies its nine cells.
        const SpanLayout* pSpan = NULL;
        for (const SpanLayout& s : kSpans)
            if (s.bCode == bCode)
                pSpan = &s;
        RECT grid[16];
        Grid(pSpan != NULL ? pSpan->nGrid : 9, W, H, pOffset, grid);
        ptAdd = *pOffset;
        if (pSpan == NULL)
        {
            memcpy(rcCells, grid, sizeof(RECT) * 9);
            break;
        }
        // For example, code 10 on the 4x4 grid: cell 0 spans grid 4..9 (rows 1..2, columns 0..1)
        // and cell 1 spans grid 6..11; the other eight are the single cells of the top and bottom
        // rows.
        for (int i = 0; i < pSpan->nCells; i++)
            rcCells[i] = {grid[pSpan->aFrom[i]].left, grid[pSpan->aFrom[i]].top, grid[pSpan->aTo[i]].right,
                          grid[pSpan->aTo[i]].bottom};
        break;
    }
    }
    // All 64 are offset, including the empty ones, so each rectangle ends up in the preview's own
    // coordinates.
    for (int i = 0; i < 64; i++)
        OffsetRect(&rcCells[i], ptAdd.x, ptAdd.y);
}
