// The dithering colour quantiser: 24-bit pixels to an index image and a palette of at most 256 colours.
#pragma once

#include <windows.h>

// Reduces width x height pixels of three bytes each (channel 0, 1, 2 in memory order; blue, green, red
// for a 24-bit bitmap) to at most nColors colours (1 to 256). pOut receives one palette index per
// pixel in the same order; palette receives the colours as palette[0] red (channel 2), palette[1]
// green, palette[2] blue, and *pnPaletteLen (when given) the number of palette entries used.
// Dithering spreads each pixel's error to the next pixel and to the pixel below. The working state
// belongs to the call, so several images may be quantised at once.
BOOL dl1quant(const BYTE* pIn, BYTE* pOut, int width, int height, int nColors, BOOL bDither,
              BYTE palette[3][256], int* pnPaletteLen = NULL);
