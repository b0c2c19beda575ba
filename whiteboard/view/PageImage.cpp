// Page pictures through OLE picture loading, and packed DIBs written as BMP files.
#include "PageImage.h"

#include <ole2.h>
#include <olectl.h>

namespace
{
// Rounds half up from HIMETRIC (2540 units per inch) to pixels at the given DPI, with a 64-bit
// product so large sizes don't overflow; for example 2540 HIMETRIC at 96 DPI is
// (96*2540+1270)/2540 = 96 pixels.
int HimetricToPixels(long nHimetric, int nDpi)
{
    return (int)(((long long)nDpi * nHimetric + 1270) / 2540);
}

// The whole file in a moveable global block, or NULL.
HGLOBAL ReadFileToGlobal(LPCSTR lpszPath, DWORD& dwSize)
{
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return NULL;
    HGLOBAL hGlobal = NULL;
    LARGE_INTEGER size;
    // Empty files and files above PICTURE_MAX_FILE are refused before any allocation, so dwSize
    // always fits a DWORD and the picture loader never sees an empty stream.
    if (::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart <= PICTURE_MAX_FILE)
    {
        dwSize = (DWORD)size.QuadPart;
        hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, dwSize);
        if (hGlobal != NULL)
        {
            void* p = ::GlobalLock(hGlobal);
            DWORD dwRead = 0;
            // A short read counts as failure, so the caller never gets a block with an
            // uninitialised tail.
            BOOL bOk = p != NULL && ::ReadFile(hFile, p, dwSize, &dwRead, NULL) && dwRead == dwSize;
            if (p != NULL)
                ::GlobalUnlock(hGlobal);
            if (!bOk)
            {
                ::GlobalFree(hGlobal);
                hGlobal = NULL;
            }
        }
    }
    ::CloseHandle(hFile);
    return hGlobal;
}
} // namespace

// Returns 1 with hBitmap set on success and -1 on any failure; the caller owns the returned bitmap
// and must delete it.
int LoadPictureBitmap(LPCSTR lpszPath, SIZE sizeMin, HBITMAP& hBitmap, SIZE& sizePixels)
{
    hBitmap = NULL;
    if (lpszPath == NULL || *lpszPath == 0)
        return -1;
    DWORD dwSize = 0;
    HGLOBAL hGlobal = ReadFileToGlobal(lpszPath, dwSize);
    if (hGlobal == NULL)
        return -1;
    IStream* pStream = NULL;
    // With TRUE the stream owns hGlobal, so releasing the stream frees the file bytes and no
    // GlobalFree is needed after this point.
    if (FAILED(::CreateStreamOnHGlobal(hGlobal, TRUE, &pStream)))
    {
        ::GlobalFree(hGlobal);
        return -1;
    }
    IPicture* pPicture = NULL;
    HRESULT hr = ::OleLoadPicture(pStream, (LONG)dwSize, FALSE, IID_IPicture, (void**)&pPicture);
    pStream->Release();
    if (FAILED(hr) || pPicture == NULL)
        return -1;

    int nResult = -1;
    OLE_XSIZE_HIMETRIC cxHim = 0;
    OLE_YSIZE_HIMETRIC cyHim = 0;
    pPicture->get_Width(&cxHim);
    pPicture->get_Height(&cyHim);
    HDC hScreen = ::GetDC(NULL);
    SIZE px = {HimetricToPixels(cxHim, ::GetDeviceCaps(hScreen, LOGPIXELSX)),
               HimetricToPixels(cyHim, ::GetDeviceCaps(hScreen, LOGPIXELSY))};
    // Pictures whose natural pixel size is zero or above PICTURE_MAX_SIDE on either side are
    // rejected, leaving nResult at -1.
    if (px.cx > 0 && px.cy > 0 && px.cx <= PICTURE_MAX_SIDE && px.cy <= PICTURE_MAX_SIDE)
    {
        // The bitmap is at least sizeMin on each axis, so a small picture is stretched by Render
        // to fill it, while sizePixels still reports the picture's own pixel size.
        SIZE bmSize = {px.cx > sizeMin.cx ? px.cx : sizeMin.cx, px.cy > sizeMin.cy ? px.cy : sizeMin.cy};
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hNew = hMem != NULL ? ::CreateCompatibleBitmap(hScreen, bmSize.cx, bmSize.cy) : NULL;
        if (hNew != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(hMem, hNew);
            RECT rc = {0, 0, bmSize.cx, bmSize.cy};
            ::FillRect(hMem, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
            HPALETTE hPal = NULL, hOldPal = NULL;
            OLE_HANDLE hPicPal = 0;
            // A palette-based picture has its palette realised first so that its colours map
            // correctly into the memory DC.
            if (SUCCEEDED(pPicture->get_hPal(&hPicPal)) && hPicPal != 0)
            {
                hPal = (HPALETTE)(UINT_PTR)hPicPal;
                hOldPal = ::SelectPalette(hMem, hPal, FALSE);
                ::RealizePalette(hMem);
            }
            // HIMETRIC runs bottom-up, so the source starts at cyHim with a negative height to
            // draw the picture the right way up.
            hr = pPicture->Render(hMem, 0, 0, bmSize.cx, bmSize.cy, 0, cyHim, cxHim, -cyHim, NULL);
            if (hOldPal != NULL)
                ::SelectPalette(hMem, hOldPal, FALSE);
            ::SelectObject(hMem, hOld);
            if (SUCCEEDED(hr))
            {
                hBitmap = hNew;
                sizePixels = px;
                nResult = 1;
            }
            else
                ::DeleteObject(hNew);
        }
        if (hMem != NULL)
            ::DeleteDC(hMem);
    }
    ::ReleaseDC(NULL, hScreen);
    pPicture->Release();
    return nResult;
}

SIZE_T DibBlockSize(const BITMAPINFOHEADER* pHeader)
{
    // Up to 8 bits per pixel a full colour table of 2^bits RGBQUADs follows the header, ignoring
    // biClrUsed; for 8 bits this adds 256*4 = 1024 bytes, while deeper formats add none.
    SIZE_T nColours = pHeader->biBitCount <= 8 ? ((SIZE_T)1 << pHeader->biBitCount) : 0;
    return pHeader->biSize + nColours * sizeof(RGBQUAD) + pHeader->biSizeImage;
}

// Returns a packed DIB (header, colour table, then bits) in a global block that the caller frees,
// or NULL on failure.
HGLOBAL BitmapToDib(HBITMAP hBitmap, DWORD dwCompression, HPALETTE hPalette)
{
    if (hBitmap == NULL || dwCompression == BI_BITFIELDS)
        return NULL;
    if (hPalette == NULL)
        hPalette = (HPALETTE)::GetStockObject(DEFAULT_PALETTE);
    BITMAP bm;
    if (::GetObject(hBitmap, sizeof bm, &bm) == 0)
        return NULL;
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = bm.bmWidth;
    bi.biHeight = bm.bmHeight;
    bi.biPlanes = 1;
    bi.biBitCount = (WORD)(bm.bmPlanes * bm.bmBitsPixel);
    bi.biCompression = dwCompression;
    SIZE_T nColours = bi.biBitCount <= 8 ? ((SIZE_T)1 << bi.biBitCount) : 0;
    SIZE_T nHead = bi.biSize + nColours * sizeof(RGBQUAD);

    HDC hDC = ::GetDC(NULL);
    // The palette is realised in the screen DC so that GetDIBits builds the colour table of
    // low-depth formats from it.
    HPALETTE hOldPal = ::SelectPalette(hDC, hPalette, FALSE);
    ::RealizePalette(hDC);
    // GMEM_FIXED makes the handle usable directly as a pointer, which the casts below rely on.
    HGLOBAL hDib = ::GlobalAlloc(GMEM_FIXED, nHead);
    bool bOk = false;
    if (hDib != NULL)
    {
        BITMAPINFOHEADER* pbi = (BITMAPINFOHEADER*)hDib;
        *pbi = bi;
        // The first GetDIBits call passes no bits buffer and only completes the header, including
        // biSizeImage, so the real image size is known before the block is grown.
        if (::GetDIBits(hDC, hBitmap, 0, (UINT)bi.biHeight, NULL, (BITMAPINFO*)pbi, DIB_RGB_COLORS))
        {
            bi = *pbi;
            if (bi.biSizeImage == 0)
            {
                // Rows are padded to 32 bits: a 100-pixel-wide 24-bit row takes (2400+31)/32*4 =
                // 300 bytes, times the height; compressed formats get half again as room.
                bi.biSizeImage = (DWORD)((((long long)bi.biWidth * bi.biBitCount + 31) / 32) * 4 * bi.biHeight);
                if (dwCompression != BI_RGB)
                    bi.biSizeImage = (bi.biSizeImage * 3) / 2;
            }
            HGLOBAL hGrown = ::GlobalReAlloc(hDib, nHead + bi.biSizeImage, GMEM_MOVEABLE);
            if (hGrown != NULL)
            {
                hDib = hGrown;
                pbi = (BITMAPINFOHEADER*)hDib;
                *pbi = bi;
                // The second call writes the pixels just past the header and colour table in the
                // same block.
                bOk = ::GetDIBits(hDC, hBitmap, 0, (UINT)bi.biHeight, (BYTE*)pbi + nHead, (BITMAPINFO*)pbi,
                                  DIB_RGB_COLORS) != 0;
            }
        }
    }
    ::SelectPalette(hDC, hOldPal, FALSE);
    ::ReleaseDC(NULL, hDC);
    if (!bOk && hDib != NULL)
    {
        ::GlobalFree(hDib);
        hDib = NULL;
    }
    return hDib;
}

BOOL SaveDibFile(LPCSTR lpszPath, HGLOBAL hDib)
{
    if (hDib == NULL || lpszPath == NULL)
        return FALSE;
    const BITMAPINFOHEADER* pbi = (const BITMAPINFOHEADER*)::GlobalLock(hDib);
    if (pbi == NULL)
        return FALSE;
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        ::GlobalUnlock(hDib);
        return FALSE;
    }
    SIZE_T nBlock = DibBlockSize(pbi);
    DWORD nColours = pbi->biBitCount <= 8 ? (1u << pbi->biBitCount) : 0;
    BITMAPFILEHEADER bf = {};
    bf.bfType = 0x4D42;
    // The file holds a 14-byte file header followed by the whole DIB block, and the bits start
    // after the file header, the info header and the colour table; for 8 bits that is 14+40+1024 =
    // 1078.
    bf.bfSize = (DWORD)(nBlock + sizeof bf);
    bf.bfOffBits = (DWORD)(sizeof bf + pbi->biSize + 4 * nColours);
    // A file written short (a full disk) is a cut picture, not the page.
    DWORD dwHead = 0, dwBlock = 0;
    BOOL bWhole = ::WriteFile(hFile, &bf, sizeof bf, &dwHead, NULL) && dwHead == sizeof bf &&
                  ::WriteFile(hFile, pbi, (DWORD)nBlock, &dwBlock, NULL) && dwBlock == (DWORD)nBlock;
    // A failed close can mean buffered data was not written, so it also turns the result to FALSE.
    if (!::CloseHandle(hFile))
        bWhole = FALSE;
    ::GlobalUnlock(hDib);
    return bWhole;
}
