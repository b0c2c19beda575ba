// Grabbing a screen rectangle into a small top-down 24-bit picture.
#include "ScreenGrab.h"

#include <string.h>

// An empty rc means the whole primary screen, and prcGrabbed receives the rectangle actually used.
// The output has tightly packed 24-bit rows, top-down. On false, pixels and the sizes are left
// unchanged.
bool GrabScreen(RECT rc, int nMaxWidth, int nMaxHeight, std::vector<uint8_t>& pixels, int& nWidth, int& nHeight,
                RECT* prcGrabbed)
{
    if (IsRectEmpty(&rc))
        SetRect(&rc, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (prcGrabbed != NULL)
        *prcGrabbed = rc;
    const int cxSrc = rc.right - rc.left, cySrc = rc.bottom - rc.top;
    if (cxSrc <= 0 || cySrc <= 0 || nMaxWidth <= 0 || nMaxHeight <= 0)
        return false;
    int nScale = 1;
    // Finds the smallest whole divisor that fits the limits. For example, 2560x1440 with limits
    // 1024x768 fails at 2 (1280 wide) and gives 853x480 at 3.
    while (cxSrc / nScale > nMaxWidth || cySrc / nScale > nMaxHeight)
        nScale++;
    const int cx = cxSrc / nScale > 0 ? cxSrc / nScale : 1, cy = cySrc / nScale > 0 ? cySrc / nScale : 1;

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A negative height asks for a top-down DIB, so memory row 0 is the top of the picture.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    HDC hScreen = GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    bool bOk = false;
    if (hMem != NULL && hBitmap != NULL && pBits != NULL)
    {
        HGDIOBJ hOld = SelectObject(hMem, hBitmap);
        // COLORONCOLOR drops rows and columns instead of blending them.
        SetStretchBltMode(hMem, COLORONCOLOR);
        bOk = StretchBlt(hMem, 0, 0, cx, cy, hScreen, rc.left, rc.top, cxSrc, cySrc, SRCCOPY) != FALSE;
        // GdiFlush makes sure the drawing has finished before pBits is read.
        GdiFlush();
        SelectObject(hMem, hOld);
        if (bOk)
        {
            // DIB rows are padded to a multiple of 4 bytes, and the copy drops that padding. For
            // example, cx=853 gives 2559 bytes per row in the output and a stride of 2560.
            const size_t nStride = ((size_t)cx * 3 + 3) & ~(size_t)3;
            pixels.assign((size_t)cx * cy * 3, 0);
            for (int y = 0; y < cy; y++)
                memcpy(&pixels[(size_t)y * cx * 3], static_cast<uint8_t*>(pBits) + y * nStride, (size_t)cx * 3);
            nWidth = cx;
            nHeight = cy;
        }
    }
    if (hBitmap != NULL)
        DeleteObject(hBitmap);
    if (hMem != NULL)
        DeleteDC(hMem);
    ReleaseDC(NULL, hScreen);
    return bOk;
}
