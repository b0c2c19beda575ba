// Pixel reads for tests of drawn windows and pictures.
#pragma once

#include <windows.h>

// The colour of a pixel of a window as it is on screen (of the whole screen when hWnd is NULL).
COLORREF ScreenPixel(HWND hWnd, int x, int y);

// The colour of a pixel of a bitmap.
COLORREF BitmapPixel(HBITMAP hBitmap, int x, int y);
