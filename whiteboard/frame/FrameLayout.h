// The whiteboard window's geometry as plain functions: the frame's children, the toolbar and the palette.
#pragma once

#include <windows.h>

#include <vector>

// The frame's children for a client size; the transfer status bar is 23 high only in the edition with
// KPVersion exactly 1.
struct FrameRects
{
    RECT rcTabBar;
    RECT rcToolBar;
    RECT rcPalette;
    RECT rcHolder;
    RECT rcStatus;
};
FrameRects LayoutFrame(int cx, int cy, int nKPVersion);

// The toolbar's controls, in the order new, open, save, colour, font, zoom list, previous page, page list,
// next page.
enum
{
    TB_NEW,
    TB_OPEN,
    TB_SAVE,
    TB_COLOR,
    TB_FONT,
    TB_ZOOM,
    TB_PREV,
    TB_PAGE,
    TB_NEXT,
    TB_COUNT
};
void LayoutToolBar(RECT rects[TB_COUNT]);

// The palette's thirteen buttons in their order (select, pen, eraser, pointer icon, line, arrow, rectangle,
// filled rectangle, rounded rectangle, filled rounded rectangle, ellipse, filled ellipse, text) for a
// client height; with KPVersion the filled shapes are hidden (bShown FALSE) and take no place.
struct PaletteSlot
{
    RECT rc;
    bool bShown;
};
const int PALETTE_BUTTONS = 13;
void LayoutPalette(int cy, bool bKPVersion, PaletteSlot slots[PALETTE_BUTTONS]);
// Whether palette button k is a filled shape.
bool IsFilledShapeSlot(int k);
