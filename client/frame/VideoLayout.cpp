// VideoLayout: the geometry of the main window's layout modes and the plans derived from it.
#include "VideoLayout.h"

#include <string.h>

namespace VideoLayout
{
namespace
{
// Builds the cells of one mode from the cell size; the extra pixels of the last column and bottom row
// belong to the layout (they may overlap a neighbour).
class CCellBuilder
{
public:
    // Cell sizes are truncated. For example, a 1000 x 600 area in 3 x 3 gives cw 333 and rh 200,
    // and the leftover pixel is only covered by the extras passed to Cell.
    CCellBuilder(const LayoutInput& in, LayoutGeometry& out, int nCols, int nRows)
        : m_out(out), m_left(in.margins.nLeft), m_top(in.margins.nTop), m_cw(out.nAreaWidth / nCols),
          m_rh(out.nAreaHeight / nRows), m_nNext(RECT_FIRST_CELL)
    {
    }

    int cw() const { return m_cw; }
    int rh() const { return m_rh; }

    // With left 200, top 40, cw 333 and rh 200, Cell(2, 1, 1, 0) gives {866, 240, 1200, 440}:
    // nRight and nBottom only push the right and bottom edges outward.
    RECT Cell(int c, int r, int nRight = 0, int nBottom = 0) const
    {
        RECT rc = {m_left + c * m_cw, m_top + r * m_rh, m_left + (c + 1) * m_cw + nRight,
                   m_top + (r + 1) * m_rh + nBottom};
        return rc;
    }
    void Data(const RECT& rc) { m_out.rc[RECT_DATA] = rc; }
    void Data(int l, int t, int r, int b) { SetRect(&m_out.rc[RECT_DATA], l, t, r, b); }
    // The next further cell, in the order listed by the mode.
    void Add(const RECT& rc)
    {
        // Cells past RECT_LAST_CELL are dropped without notice, so a mode that lists more cells
        // than there are slots loses the rest.
        if (m_nNext <= RECT_LAST_CELL)
            m_out.rc[m_nNext++] = rc;
    }
    void Add(int c, int r, int nRight = 0, int nBottom = 0) { Add(Cell(c, r, nRight, nBottom)); }
    // Every cell of an n x n grid but (0,0), row by row; last column and bottom row get their extras.
    void Grid(int n, int nLastColumn, int nBottomRow)
    {
        // The data rect takes (0,0), and the other cells follow row by row. For n = 3 that is
        // (1,0), (2,0), (0,1) and so on: 8 cells.
        Data(Cell(0, 0));
        for (int r = 0; r < n; r++)
            for (int c = 0; c < n; c++)
                if (c != 0 || r != 0)
                    Add(c, r, c == n - 1 ? nLastColumn : 0, r == n - 1 ? nBottomRow : 0);
    }

    int Left() const { return m_left; }
    int Top() const { return m_top; }

private:
    LayoutGeometry& m_out;
    int m_left, m_top, m_cw, m_rh;
    int m_nNext;
};

// Expects out zeroed, with nAreaWidth and nAreaHeight already set by ComputeLayout.
void LayoutCells(const LayoutInput& in, LayoutGeometry& out)
{
    const int W = in.cx, H = in.cy;
    const LayoutMargins& m = in.margins;
    const int VW = out.nAreaWidth, VH = out.nAreaHeight;
    switch (in.nMode)
    {
    case 0:
    {
        CCellBuilder b(in, out, 1, 1);
        b.Data(b.Cell(0, 0));
        break;
    }
    case 1:
    {
        CCellBuilder b(in, out, 2, 2);
        b.Data(b.Cell(0, 0));
        b.Add(1, 0, 1, 0);
        b.Add(0, 1, 0, 1);
        b.Add(1, 1, 1, 1);
        break;
    }
    case 2:
    {
        CCellBuilder b(in, out, 4, 4);
        // The data rect spans the top-left 3 x 3 of a 4 x 4 grid. Four cells fill the right
        // column, and the last one gets 3 extra pixels at the bottom.
        b.Data(m.nLeft, m.nTop, m.nLeft + 3 * b.cw(), m.nTop + 3 * b.rh());
        for (int r = 0; r < 4; r++)
            b.Add(3, r, 1, r == 3 ? 3 : 0);
        break;
    }
    case 3:
    {
        CCellBuilder b(in, out, 3, 3);
        // Five cells: the right column top to bottom, then the bottom row from right to left.
        b.Data(m.nLeft, m.nTop, m.nLeft + 2 * b.cw(), m.nTop + 2 * b.rh());
        for (int r = 0; r < 3; r++)
            b.Add(2, r, 1, 0);
        b.Add(1, 2);
        b.Add(0, 2);
        break;
    }
    case 4:
    {
        CCellBuilder b(in, out, 4, 4);
        // Seven cells: the right column, then the bottom row from column 2 down to 0, each with 3
        // extra bottom pixels.
        b.Data(m.nLeft, m.nTop, m.nLeft + 3 * b.cw(), m.nTop + 3 * b.rh());
        for (int r = 0; r < 4; r++)
            b.Add(3, r, 1, r == 3 ? 1 : 0);
        for (int c = 2; c >= 0; c--)
            b.Add(c, 3, 0, 3);
        break;
    }
    case 5:
    {
        CCellBuilder b(in, out, 4, 4);
        // The two middle rows are split into two large halves, the data rect on the left and the
        // first cell on the right; then come the top row and the bottom row.
        b.Data(m.nLeft, m.nTop + b.rh(), m.nLeft + 2 * b.cw(), m.nTop + 3 * b.rh());
        RECT rcSecond = {m.nLeft + 2 * b.cw(), m.nTop + b.rh(), m.nLeft + 4 * b.cw() + 1, m.nTop + 3 * b.rh()};
        b.Add(rcSecond);
        for (int c = 0; c < 4; c++)
            b.Add(c, 0, c == 3 ? 1 : 0, 0);
        for (int c = 0; c < 4; c++)
            b.Add(c, 3, c == 3 ? 1 : 0, 3);
        break;
    }
    case 6:
    {
        CCellBuilder b(in, out, 4, 4);
        // The data rect takes the centre 2 x 2, and twelve cells ring it: the top row, then the
        // left and right middle cells, then the bottom row.
        b.Data(m.nLeft + b.cw(), m.nTop + b.rh(), m.nLeft + 3 * b.cw(), m.nTop + 3 * b.rh());
        for (int c = 0; c < 4; c++)
            b.Add(c, 0, c == 3 ? 1 : 0, 0);
        b.Add(0, 1);
        b.Add(0, 2);
        b.Add(3, 1, 1, 0);
        b.Add(3, 2, 1, 0);
        for (int c = 0; c < 4; c++)
            b.Add(c, 3, c == 3 ? 1 : 0, 3);
        break;
    }
    case 7:
    {
        // Training: the data area over the chat, the video tiles at the top of the left column.
        const int D = in.bChatHidden ? VH : 3 * VH / 4;
        const int t = 3 * m.nLeft / 4;
        SetRect(&out.rc[RECT_DATA], m.nLeft, m.nTop, W, m.nTop + D);
        SetRect(&out.rc[RECT_FIRST_CELL], 0, m.nTop, m.nLeft, m.nTop + t);
        // The left column starts below the one or two tiles, replacing the rect ComputeLayout gave
        // it.
        int nColumnTop = m.nTop + t;
        if (in.nTrainingTiles >= 2)
        {
            SetRect(&out.rc[RECT_FIRST_CELL + 1], 0, m.nTop + t, m.nLeft, m.nTop + 2 * t);
            nColumnTop = m.nTop + 2 * t;
        }
        SetRect(&out.rc[RECT_LEFT_COLUMN], 0, nColumnTop, m.nLeft, H - m.nBottom - m.nAudio);
        if (in.bChatHidden)
        {
            // With the chat hidden, a CHAT_STRIP_BELOW-high strip ends 2 pixels above the bottom
            // margin, and the data rect stops 2 pixels above it.
            const int nChatBottom = H - m.nBottom - 2;
            SetRect(&out.rc[RECT_CHAT], m.nLeft, nChatBottom - CHAT_STRIP_BELOW, m.nLeft + VW, nChatBottom);
            out.rc[RECT_DATA].bottom = nChatBottom - CHAT_STRIP_BELOW - 2;
        }
        else
        {
            // With D 450, the chat runs from 147 to 2 pixels above the bottom margin: 145 pixels
            // high.
            SetRect(&out.rc[RECT_CHAT], m.nLeft, H - m.nBottom - D / 3 + 3, m.nLeft + VW, H - m.nBottom - 2);
        }
        break;
    }
    case 8:
    {
        CCellBuilder b(in, out, 3, 3);
        // 3 x 3 gives 8 cells; the 4, 5 and 6 grids below give 15, 24 and 35, as far as Add lets
        // them in.
        b.Grid(3, 1, 0);
        break;
    }
    case 9:
    {
        CCellBuilder b(in, out, 4, 4);
        b.Grid(4, 1, 3);
        break;
    }
    case 10:
    {
        CCellBuilder b(in, out, 3, 3);
        // The data rect runs down to 2 pixels above the audio area. The right column holds three
        // cells with no extras.
        b.Data(m.nLeft, m.nTop, m.nLeft + 2 * b.cw(), H - m.nBottom - m.nAudio - 2);
        for (int r = 0; r < 3; r++)
            b.Add(2, r);
        break;
    }
    case 11:
    {
        // A 4:3 box in the left half, the same height right of it up to the client's right edge.
        const int hw = VW / 2, h0 = VH;
        int nBoxW = hw, nBoxH = h0, dx = 0, dy = 0;
        if (3 * hw < 4 * h0)
        {
            nBoxH = 3 * hw / 4;
            dy = (h0 - nBoxH) / 2;
        }
        else if (4 * h0 < 3 * hw)
        {
            nBoxW = 4 * h0 / 3;
            dx = (hw - nBoxW) / 2;
        }
        const int x = m.nLeft + dx, y = m.nTop + dy;
        SetRect(&out.rc[RECT_DATA], x, y, x + nBoxW, y + nBoxH);
        // The first cell fills the rest of the box's height up to the client's right edge W.
        SetRect(&out.rc[RECT_FIRST_CELL], x + nBoxW, y, W, y + nBoxH);
        break;
    }
    case 12:
    {
        CCellBuilder b(in, out, 5, 5);
        b.Grid(5, 1, 3);
        break;
    }
    case 13:
    {
        CCellBuilder b(in, out, 6, 6);
        b.Grid(6, 1, 3);
        break;
    }
    default:
        break;
    }
}

// The chat panel: below the large cell in mode 2, in the left column otherwise (training: in LayoutCells).
void LayoutChat(const LayoutInput& in, LayoutGeometry& out)
{
    const int H = in.cy;
    const LayoutMargins& m = in.margins;
    // In training the chat was already placed by LayoutCells.
    if (in.nMode == MODE_TRAINING)
        return;
    if (in.nMode == MODE_1PLUS4)
    {
        // Uses the same cell size as a 4 x 4 builder, so the chat is exactly as wide as three
        // columns.
        const int cw = out.nAreaWidth / 4, rh = out.nAreaHeight / 4;
        // One pixel below the info bar's top edge.
        const int nBottom = H - m.nBottom + 1;
        if (in.bChatHidden)
        {
            // A strip at the bottom; the large cell reaches down to it.
            SetRect(&out.rc[RECT_CHAT], m.nLeft, nBottom - CHAT_STRIP_BELOW, m.nLeft + 3 * cw, nBottom);
            // The data rect is stretched down to meet the strip.
            out.rc[RECT_DATA].bottom = nBottom - CHAT_STRIP_BELOW;
        }
        else
        {
            // Raised by 2 pixels over the large cell's lower edge.
            SetRect(&out.rc[RECT_CHAT], m.nLeft, H - m.nBottom - rh + 1 - 2, m.nLeft + 3 * cw, nBottom);
        }
        return;
    }
    // The chat sits in the left column just above the audio area, m.nChat high, or CHAT_STRIP high
    // when hidden.
    const int nChatBottom = H - m.nBottom - m.nAudio;
    SetRect(&out.rc[RECT_CHAT], 0, nChatBottom - (in.bChatHidden ? (int)CHAT_STRIP : m.nChat), m.nLeft, nChatBottom);
}
} // namespace

bool ComputeLayout(const LayoutInput& in, LayoutGeometry& out)
{
    const int W = in.cx, H = in.cy;
    // Returns false and leaves out untouched for a non-positive size or an unknown mode.
    if (W <= 0 || H <= 0 || in.nMode < 0 || in.nMode >= MODE_COUNT)
        return false;
    const LayoutMargins& m = in.margins;
    // Zeroing leaves every rect a mode does not use empty.
    memset(&out, 0, sizeof(out));
    // With W 1200, H 800, left 200, top 40 and bottom 30, the area is 1000 x 730.
    out.nAreaWidth = W - m.nLeft;
    out.nAreaHeight = H - m.nTop - m.nBottom;

    SetRect(&out.rc[RECT_TOOLBAR], 0, 0, W, m.nTop);
    SetRect(&out.rc[RECT_INFO_BAR], 0, H - m.nBottom, W, H);
    SetRect(&out.rc[RECT_AUDIO], 0, H - m.nBottom - m.nAudio, m.nLeft, H - m.nBottom);
    // The column normally ends above both the chat and the audio area. In MODE_1PLUS4 it reaches
    // the audio area, and with the chat hidden it stops 35 pixels above it.
    int nColumnBottom = H - m.nBottom - m.nAudio - m.nChat;
    if (in.nMode == MODE_1PLUS4)
        nColumnBottom = H - m.nBottom - m.nAudio;
    else if (in.bChatHidden)
        nColumnBottom = H - m.nBottom - m.nAudio - 35;
    SetRect(&out.rc[RECT_LEFT_COLUMN], 0, m.nTop, m.nLeft, nColumnBottom);

    // Cells must come first, because LayoutChat may move RECT_DATA's bottom edge, which
    // LayoutCells set.
    LayoutCells(in, out);
    LayoutChat(in, out);
    return true;
}

int LayoutCommandOfMode(int nMode)
{
    // Indexed by mode. A 0 entry means the mode has no command.
    static const int kCommands[MODE_COUNT] = {32900, 32901, 32902, 32903, 32904, 32905, 32906,
                                              32907, 32908, 32909, 0,     32911, 32893, 32897};
    return (nMode >= 0 && nMode < MODE_COUNT) ? kCommands[nMode] : 0;
}

int ModeOfLayoutCommand(unsigned nID)
{
    // nID 0 never matches, so a mode whose entry is 0 is never returned; unknown ids give -1.
    for (int nMode = 0; nMode < MODE_COUNT; nMode++)
        if (nID != 0 && (unsigned)LayoutCommandOfMode(nMode) == nID)
            return nMode;
    return -1;
}

// With video in the data rect, slot 0 has no cell and later slots shift down, so slot 2 maps to
// RECT_FIRST_CELL + 1. Otherwise slot 2 maps to RECT_FIRST_CELL + 2, and the last slot has no
// cell.
int RectIndexOfSlot(int nSlot, bool bVideoInData)
{
    if (nSlot < 0 || nSlot >= VIDEO_WINDOWS)
        return -1;
    if (bVideoInData)
        return nSlot == 0 ? -1 : RECT_FIRST_CELL + nSlot - 1;
    return nSlot == VIDEO_WINDOWS - 1 ? -1 : RECT_FIRST_CELL + nSlot;
}

MainDisplayPlan PlanMainDisplay(int nMainDisplay)
{
    // An unknown display hides nothing and places WND_NONE.
    MainDisplayPlan plan = {0, WND_NONE, false, false};
    switch (nMainDisplay)
    {
    case DISPLAY_VIDEO:
        plan.nHide = WND_WHITEBOARD | WND_SHARE_AREA | WND_MEDIA | WND_WEB;
        plan.nPlaced = WND_VIDEO0;
        plan.bVideoInData = true;
        break;
    case DISPLAY_DOCUMENTS:
        plan.nHide = WND_SHARE_AREA | WND_MEDIA | WND_WEB;
        plan.nPlaced = WND_WHITEBOARD;
        break;
    case DISPLAY_SCREEN:
        plan.nHide = WND_WHITEBOARD | WND_MEDIA | WND_WEB;
        plan.nPlaced = WND_SHARE_AREA;
        break;
    case DISPLAY_MEDIA:
        plan.nHide = WND_WHITEBOARD | WND_SHARE_AREA | WND_WEB;
        plan.nPlaced = WND_MEDIA;
        break;
    case DISPLAY_WEB:
        plan.nHide = WND_WHITEBOARD | WND_SHARE_AREA;
        plan.nPlaced = WND_WEB;
        // The media window is left out of nHide and flagged to be moved hidden instead.
        plan.bMediaMovedHidden = true;
        break;
    default:
        break;
    }
    return plan;
}

// Changes busy in place and counts at most two tiles. For busy = {F,F,T,F,T}, the swaps are (2,0)
// then (4,1), and nTiles is 2.
std::vector<std::pair<int, int>> PlanTrainingSwaps(bool busy[VIDEO_WINDOWS], int& nTiles)
{
    std::vector<std::pair<int, int>> swaps;
    nTiles = 0;
    for (int k = 0; k < VIDEO_WINDOWS && nTiles < 2; k++)
    {
        if (!busy[k])
            continue;
        nTiles++;
        int nTarget = -1;
        if (!busy[0] && k > 0)
            nTarget = 0;
        else if (!busy[1] && k > 1)
            nTarget = 1;
        if (nTarget >= 0)
        {
            swaps.push_back(std::make_pair(k, nTarget));
            busy[nTarget] = true;
            busy[k] = false;
        }
    }
    return swaps;
}

std::vector<int> EmptyWindowsToRepaint(const bool busy[VIDEO_WINDOWS], int nMainDisplay)
{
    std::vector<int> slots;
    // For busy = {T,F,T,F} with video in the data rect, the result is {1,3}: each empty slot after
    // a busy one. Otherwise the result is {1}: each empty slot before a busy one.
    if (nMainDisplay == DISPLAY_VIDEO)
    {
        for (int i = 0; i < VIDEO_WINDOWS - 1; i++)
            if (busy[i] && !busy[i + 1])
                slots.push_back(i + 1);
        if (!busy[0] && !busy[1])
            slots.push_back(1);
    }
    else
    {
        for (int i = 1; i < VIDEO_WINDOWS; i++)
            if (busy[i] && !busy[i - 1])
                slots.push_back(i - 1);
    }
    return slots;
}

void ToggleChatFlags(uint8_t& bChatHidden, uint8_t& bChatChoice)
{
    // 0 and 1 swap, and both flags take the new value; any other value leaves both untouched.
    if (bChatHidden == 0)
        bChatHidden = bChatChoice = 1;
    else if (bChatHidden == 1)
        bChatHidden = bChatChoice = 0;
}
} // namespace VideoLayout
