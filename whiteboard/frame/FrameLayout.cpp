// The whiteboard window's geometry as plain functions.
#include "FrameLayout.h"

namespace
{
RECT Box(int x, int y, int cx, int cy)
{
    RECT rc = {x, y, x + cx, y + cy};
    return rc;
}
} // namespace

FrameRects LayoutFrame(int cx, int cy, int nKPVersion)
{
    // The status bar is 23 high only for KPVersion 1. b is its top, one pixel above the bottom.
    // For 800×600 with KPVersion 1, b is 576 and the palette is 26×522 at (0, 54), while the
    // holder starts at x = 26 with width 775.
    int h = nKPVersion == 1 ? 23 : 0;
    int b = cy - 1 - h;
    FrameRects r;
    r.rcTabBar = Box(0, 0, cx, 29);
    r.rcToolBar = Box(0, 29, cx, 25);
    r.rcPalette = Box(0, 54, 26, b - 54);
    r.rcHolder = Box(26, 54, cx - 25, b - 54);
    r.rcStatus = Box(0, b, cx, h);
    return r;
}

void LayoutToolBar(RECT rects[TB_COUNT])
{
    // The controls are at fixed positions, all 21 high at y = 2. For example, the zoom list runs
    // from 140 over 92 pixels and ends at 232, where the previous-page button begins.
    static const int kX[TB_COUNT] = {25, 48, 71, 94, 117, 140, 232, 255, 324};
    static const int kWidth[TB_COUNT] = {23, 23, 23, 23, 23, 92, 23, 69, 23};
    for (int i = 0; i < TB_COUNT; i++)
        rects[i] = Box(kX[i], 2, kWidth[i], 21);
}

bool IsFilledShapeSlot(int k)
{
    // filled rectangle, filled rounded rectangle, filled ellipse
    return k == 7 || k == 9 || k == 11;
}

void LayoutPalette(int cy, bool bKPVersion, PaletteSlot slots[PALETTE_BUTTONS])
{
    // Extra height widens the gap between buttons up to 3 and moves the column down by at most 5.
    // For cy = 300, spare is 48, the gap grows to 3, and top is min(48 - 36, 5) = 5. For cy = 270
    // the gap is 1 and top is 5. For cy = 250 both are 0.
    int spare = cy - 252;
    int gap = 0, top = 0;
    if (spare > 0)
    {
        if (spare > 12)
        {
            gap = 1;
            while (gap < 3 && spare - 12 - 12 * gap > 0)
                gap++;
        }
        top = spare - 12 * gap < 5 ? spare - 12 * gap : 5;
    }
    int step = 21 + gap;
    int k = 0;
    for (int i = 0; i < PALETTE_BUTTONS; i++)
    {
        // Hidden slots do not advance k, so the buttons below them close up.
        slots[i].bShown = !(bKPVersion && IsFilledShapeSlot(i));
        if (!slots[i].bShown)
        {
            slots[i].rc = Box(0, 0, 0, 0);
            continue;
        }
        slots[i].rc = Box(1, top + k * step, 23, 21);
        k++;
    }
}
