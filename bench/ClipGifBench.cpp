// Time per 2000 x 1500 page: clipboard bitmap to GIF file through CClipToGif, beside the system's WIC GIF encoder.
#include "ClipToGif.h"
#include "Dl1Quant.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{
// CClipToGif must report exactly these canvas dimensions; main checks them after each run.
const int kCanvasWidth = 2000, kCanvasHeight = 1500;
// Margin on each side: the page bitmap is 1960 x 1460, and CanvasPixels places it at (20, 20) on
// white.
const int kMargin = 20;

// Converts two counter readings to seconds. For example, 5,000,000 ticks at a frequency of
// 10,000,000 Hz gives 0.5 s.
double Seconds(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// A page as an Office application copies it: text lines, a table of coloured cells and a photo-like
// gradient, 40 pixels smaller than the canvas so that the bitmap and its margins fill 2000 x 1500.
HBITMAP MakePage()
{
    int w = kCanvasWidth - 2 * kMargin, h = kCanvasHeight - 2 * kMargin;
    HDC hScreen = GetDC(NULL);
    // The bitmap is compatible with the screen DC, so its colour depth follows the display's.
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, w, h);
    HDC hdc = CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    RECT rc = {0, 0, w, h};
    FillRect(hdc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HFONT hFont = CreateFontA(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    const char* line = "The quarterly figures of every branch, with notes on the changes since the last meeting.";
    // Writes 22 text lines at a 30-pixel pitch, from y 40 to y 670.
    for (int y = 40; y < 700; y += 30)
        TextOutA(hdc, 60, y, line, (int)strlen(line));
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 10; c++)
        {
            // The table has 8 rows of 10 cells, each 176 x 36 on a 180 x 40 pitch, leaving 4-pixel
            // white gaps. The last column ends at x 1856, inside the 1960-pixel width.
            RECT cell = {60 + c * 180, 740 + r * 40, 60 + c * 180 + 176, 740 + r * 40 + 36};
            // Red rises by 20 per column and green falls by 20 per row, so each cell gets its own
            // colour.
            HBRUSH hBrush = CreateSolidBrush(RGB(40 + c * 20, 200 - r * 20, 120 + (r * c) % 100));
            FillRect(hdc, &cell, hBrush);
            DeleteObject(hBrush);
        }
    // The gradient covers y 1080 to 1419 and every other column from x 60 to 1899, leaving the
    // skipped columns white. Green runs from 0 to 254 because y - 1080 goes from 0 to 339 over a
    // divisor of 340.
    for (int y = 1080; y < h - 40; y++)
        for (int x = 60; x < w - 60; x += 2)
            SetPixelV(hdc, x, y, RGB(x * 255 / w, (y - 1080) * 255 / (h - 1120), (x + y) % 256));
    // The old font and bitmap are selected back before the font and DC are deleted. The page
    // bitmap stays alive and the caller owns it.
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    ReleaseDC(NULL, hScreen);
    return hBitmap;
}

bool PutBitmapOnClipboard(HWND hOwner, HBITMAP hPage)
{
    // Hands a copy to the clipboard, because after SetClipboardData the system owns the handle.
    // hPage stays with the caller for the next iteration.
    HBITMAP hCopy = (HBITMAP)CopyImage(hPage, IMAGE_BITMAP, 0, 0, 0);
    if (!hCopy || !OpenClipboard(hOwner))
        return false;
    EmptyClipboard();
    bool bOk = SetClipboardData(CF_BITMAP, hCopy) != NULL;
    CloseClipboard();
    return bOk;
}

// The canvas as CClipToGif builds it, as 24-bit bottom-up rows (blue, green, red).
std::vector<BYTE> CanvasPixels(HBITMAP hPage)
{
    HDC hScreen = GetDC(NULL);
    HBITMAP hCanvas = CreateCompatibleBitmap(hScreen, kCanvasWidth, kCanvasHeight);
    HDC hDst = CreateCompatibleDC(hScreen), hSrc = CreateCompatibleDC(hScreen);
    HGDIOBJ hOldDst = SelectObject(hDst, hCanvas), hOldSrc = SelectObject(hSrc, hPage);
    RECT rc = {0, 0, kCanvasWidth, kCanvasHeight};
    FillRect(hDst, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    BitBlt(hDst, kMargin, kMargin, kCanvasWidth - 2 * kMargin, kCanvasHeight - 2 * kMargin, hSrc, 0, 0, SRCCOPY);
    // The canvas is deselected before GetDIBits below, because GetDIBits requires that the bitmap
    // is not selected into a DC.
    SelectObject(hDst, hOldDst);
    SelectObject(hSrc, hOldSrc);
    DeleteDC(hDst);
    DeleteDC(hSrc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kCanvasWidth;
    // A positive height requests bottom-up rows.
    bi.bmiHeader.biHeight = kCanvasHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> pixels((size_t)kCanvasWidth * 3 * kCanvasHeight); // 2000 * 3 is a multiple of 4
    GetDIBits(hScreen, hCanvas, 0, kCanvasHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(hCanvas);
    ReleaseDC(NULL, hScreen);
    return pixels;
}

// Returns -1 when the attributes cannot be read. It joins the 32-bit halves; for example, high 1
// and low 0 gives 4294967296.
LONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA fad;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fad))
        return -1;
    return ((LONGLONG)fad.nFileSizeHigh << 32) | fad.nFileSizeLow;
}

// The same canvas through WIC: a 256-colour palette from the picture, an error-diffused conversion to
// 8-bit indices and the GIF encoder. Returns the seconds, or a negative value naming the failed step.
double WicEncode(IWICImagingFactory* pFactory, const std::vector<BYTE>& pixels, const std::string& path,
                 const char** ppszFailed)
{
    // WIC wants top-down rows.
    std::vector<BYTE> topDown(pixels.size());
    // 6000 bytes per row with no padding; top-down row y is bottom-up row 1499 - y.
    size_t nRow = (size_t)kCanvasWidth * 3;
    for (int y = 0; y < kCanvasHeight; y++)
        memcpy(&topDown[nRow * y], &pixels[nRow * (kCanvasHeight - 1 - y)], nRow);
    WCHAR wszPath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wszPath, MAX_PATH);

    IWICBitmap* pBitmap = NULL;
    IWICPalette* pPalette = NULL;
    IWICFormatConverter* pConverter = NULL;
    IWICStream* pStream = NULL;
    IWICBitmapEncoder* pEncoder = NULL;
    IWICBitmapFrameEncode* pFrame = NULL;
    double seconds = -1;
    // The clock starts after the row flip and the path conversion, so neither is counted in the
    // time.
    LARGE_INTEGER t0 = Now();
    HRESULT hr = pFactory->CreateBitmapFromMemory(kCanvasWidth, kCanvasHeight, GUID_WICPixelFormat24bppBGR,
                                                  (UINT)nRow, (UINT)topDown.size(), topDown.data(), &pBitmap);
    *ppszFailed = "bitmap";
    if (SUCCEEDED(hr))
    {
        *ppszFailed = "palette";
        hr = pFactory->CreatePalette(&pPalette);
        if (SUCCEEDED(hr))
            hr = pPalette->InitializeFromBitmap(pBitmap, 256, FALSE);
    }
    if (SUCCEEDED(hr))
    {
        *ppszFailed = "conversion to 8-bit indices";
        hr = pFactory->CreateFormatConverter(&pConverter);
        if (SUCCEEDED(hr))
            hr = pConverter->Initialize(pBitmap, GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeErrorDiffusion,
                                        pPalette, 0.0, WICBitmapPaletteTypeCustom);
    }
    if (SUCCEEDED(hr))
    {
        *ppszFailed = "encoder";
        hr = pFactory->CreateStream(&pStream);
        if (SUCCEEDED(hr))
            hr = pStream->InitializeFromFilename(wszPath, GENERIC_WRITE);
        if (SUCCEEDED(hr))
            hr = pFactory->CreateEncoder(GUID_ContainerFormatGif, NULL, &pEncoder);
        if (SUCCEEDED(hr))
            hr = pEncoder->Initialize(pStream, WICBitmapEncoderNoCache);
        if (SUCCEEDED(hr))
            hr = pEncoder->CreateNewFrame(&pFrame, NULL);
        if (SUCCEEDED(hr))
            hr = pFrame->Initialize(NULL);
        if (SUCCEEDED(hr))
            hr = pFrame->SetSize(kCanvasWidth, kCanvasHeight);
        // A variable is needed because SetPixelFormat takes a pointer and may write back the
        // format the encoder will use.
        WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
        if (SUCCEEDED(hr))
            hr = pFrame->SetPixelFormat(&format);
        if (SUCCEEDED(hr))
            hr = pFrame->SetPalette(pPalette);
        if (SUCCEEDED(hr))
            hr = pFrame->WriteSource(pConverter, NULL);
        if (SUCCEEDED(hr))
            hr = pFrame->Commit();
        if (SUCCEEDED(hr))
            hr = pEncoder->Commit();
    }
    // seconds stays -1 on any failure, which main detects as s < 0.
    if (SUCCEEDED(hr))
    {
        seconds = Seconds(t0, Now());
        *ppszFailed = NULL;
    }
    // Each interface is released only if it was created, in reverse order of creation.
    if (pFrame)
        pFrame->Release();
    if (pEncoder)
        pEncoder->Release();
    if (pStream)
        pStream->Release();
    if (pConverter)
        pConverter->Release();
    if (pPalette)
        pPalette->Release();
    if (pBitmap)
        pBitmap->Release();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // The page count comes from the first argument, default 5. atoi gives 0 for non-numeric text,
    // which is raised to 1.
    int nPages = argc > 1 ? atoi(argv[1]) : 5;
    if (nPages < 1)
        nPages = 1;
    // WIC objects are created through COM, which needs this initialisation.
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    // A message-only window that exists only to own the clipboard.
    HWND hOwner = CreateWindowA("STATIC", "clipgif_bench", 0, 0, 0, 1, 1, HWND_MESSAGE, NULL, NULL, NULL);
    HBITMAP hPage = MakePage();
    std::string ours = "Temp\\clipgif_bench_Out_1.jpg", wic = "Temp\\clipgif_bench_wic.gif";
    // The result of CreateDirectoryA is ignored, so an existing Temp directory is fine.
    CreateDirectoryA("Temp", NULL);

    double best = 1e9, total = 0;
    for (int i = 0; i < nPages; i++)
    {
        // The page is put on the clipboard again before every run, outside the measured time.
        if (!PutBitmapOnClipboard(hOwner, hPage))
        {
            printf("cannot put the page on the clipboard\n");
            return 1;
        }
        CClipToGif gif;
        LARGE_INTEGER t0 = Now();
        BOOL bOk = gif.ClipboardToGifLarge(ours.c_str());
        double s = Seconds(t0, Now());
        // A failed run or a wrong canvas size ends the benchmark with exit code 1.
        if (!bOk || gif.GetCanvasWidth() != kCanvasWidth || gif.GetCanvasHeight() != kCanvasHeight)
        {
            printf("CClipToGif failed\n");
            return 1;
        }
        best = s < best ? s : best;
        total += s;
    }
    printf("page %dx%d, %d pages\n", kCanvasWidth, kCanvasHeight, nPages);
    printf("CClipToGif, clipboard to file: best %.0f ms, mean %.0f ms a page, %lld bytes\n", best * 1000,
           total / nPages * 1000, FileSize(ours));

    // The same page handed over as a bitmap, without the clipboard.
    double bestBitmap = 1e9;
    for (int i = 0; i < nPages; i++)
    {
        CClipToGif gif;
        LARGE_INTEGER t0 = Now();
        // BitmapToGif's result is not checked in this loop.
        gif.BitmapToGif(ours.c_str(), hPage, CClipToGif::kLargeMaxWidth, CClipToGif::kLargeMaxHeight);
        double s = Seconds(t0, Now());
        bestBitmap = s < bestBitmap ? s : bestBitmap;
    }
    printf("  the same bitmap without the clipboard: best %.0f ms\n", bestBitmap * 1000);

    // The quantiser alone on the same canvas.
    std::vector<BYTE> pixels = CanvasPixels(hPage);
    // Holds one byte of palette index per pixel.
    std::vector<BYTE> indices((size_t)kCanvasWidth * kCanvasHeight);
    BYTE palette[3][256];
    double bestQuant = 1e9;
    for (int i = 0; i < nPages; i++)
    {
        LARGE_INTEGER t0 = Now();
        // Each run repeats on the same pixels, which are built once outside the timing. palette
        // receives three arrays of 256 entries.
        dl1quant(pixels.data(), indices.data(), kCanvasWidth, kCanvasHeight, 256, TRUE, palette);
        double s = Seconds(t0, Now());
        bestQuant = s < bestQuant ? s : bestQuant;
    }
    printf("  of which the quantiser: best %.0f ms\n", bestQuant * 1000);

    IWICImagingFactory* pFactory = NULL;
    // Without a WIC factory, the figures already printed stand and the program exits with 0.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                (void**)&pFactory)))
    {
        printf("WIC: no imaging factory\n");
        return 0;
    }
    double bestWic = 1e9, totalWic = 0;
    for (int i = 0; i < nPages; i++)
    {
        const char* pszFailed = NULL;
        // Each run overwrites the same GIF file; its final size is printed after the loop.
        double s = WicEncode(pFactory, pixels, wic, &pszFailed);
        if (s < 0)
        {
            printf("WIC GIF encoder: failed at the %s\n", pszFailed);
            pFactory->Release();
            return 0;
        }
        bestWic = s < bestWic ? s : bestWic;
        totalWic += s;
    }
    printf("WIC, palette + error diffusion + GIF encoder: best %.0f ms, mean %.0f ms a page, %lld bytes\n",
           bestWic * 1000, totalWic / nPages * 1000, FileSize(wic));
    pFactory->Release();
    return 0;
}
