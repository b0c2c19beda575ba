// The TV-wall screen layouts: where each of the 64 cells lies for a layout code, and the layout menu table.
#pragma once

#include <windows.h>
#include <stdint.h>

// One layout of the cells' context menu: its code, its text key and its command.
struct TVLayoutItem
{
    uint8_t bCode;
    const char* pszKey;
    UINT nCommand;
};
// The sixteen layouts of the menu in menu order (the enlarged layout, 100, is not among them).
extern const TVLayoutItem kTVLayouts[16];
// The layout of a menu command; 0 when the command is none of them.
uint8_t TVLayoutOfCommand(UINT nCommand);

// The cell rectangles of a layout code for a W x H preview; cells the layout does not use stay empty.
// *pOffset is the centring offset: the uniform grids set it, it is added to all 64 rectangles; codes 2, 65
// and 66 add nothing and leave it. For code 100 an enlarged index outside 0..63 is written back as 0.
void TVLayoutCells(uint8_t bCode, int W, int H, int32_t* pnFullIndex, POINT* pOffset, RECT rcCells[64]);
