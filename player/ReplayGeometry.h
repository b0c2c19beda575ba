// CReplayGeometry: the rectangles of the replay panel's 14 video layouts, from the client size and the aspect.
#pragma once

#include <windows.h>

enum
{
    REPLAY_SLOTS = 37,        // video windows of the replay panel
    REPLAY_CELLS = 36,        // cells a layout may fill (the window in the last slot is never placed)
    REPLAY_LEFT_STRIP = 195,  // width reserved at the panel's left (the chat pane's place in chat mode 2)
    REPLAY_LAYOUT_COUNT = 14,
};

// What a layout computes; every rectangle not set by the layout is empty.
struct ReplayRects
{
    int nVMargin;          // vertical aspect margin
    int nLeftStripWidth;   // 195 once laid out
    RECT rcLeftStrip;
    RECT rcMain;
    RECT rcCells[REPLAY_CELLS];
    int nCells;            // cells the layout fills
    int nMainGrowAfter;    // pixels added to the main cell's right edge once the windows are placed
    int nFractionN, nFractionD; // share of the main cell given to the screen inset: n/d
};

struct ReplayLayoutInput
{
    int nWidth, nHeight;      // client area of the panel
    int nAspectWidth, nAspectHeight;
    int nLayoutVersion;       // 1 to 6
    BOOL bChatShown;          // the chat area was not hidden on the recording side
};

class CReplayGeometry
{
public:
    // Vertical margin for the aspect; fills the left strip rectangle.
    static int ComputeMargins(int nWidth, int nHeight, int nAspectWidth, int nAspectHeight, RECT* pLeftStrip);
    // A cell of span s at column c, row r of a grid whose cells are cw by ch, from (x0, y0); main cells are
    // 4 pixels wider than their span.
    static RECT CellRect(int x0, int y0, int c, int r, int s, int cw, int ch);
    // Runs layout nLayout (0 to 13). *pContent may change (layout 7 turns video into documents). FALSE for
    // any other number, with pOut untouched.
    static BOOL Compute(int nLayout, const ReplayLayoutInput& in, BYTE* pContent, ReplayRects* pOut);
    // Number of windows a layout shows (main cell and cells); 0 for an unknown layout.
    static int WindowCount(int nLayout);
};
