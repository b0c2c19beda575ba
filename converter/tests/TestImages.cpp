// Helpers of the converter tests: pictures with known pixels, the clipboard, WIC decoding.
#include "TestImages.h"

#include <objbase.h>
#include <olectl.h>
#include <wincodec.h>

#include <stdio.h>

// Builds a DIB section whose memory the test reads and writes directly through m_pPixels. When
// CreateDIBSection fails, the pixel pointer stays NULL and the initial fill is skipped.
TestBitmap::TestBitmap(int nWidth, int nHeight, DWORD rgbFill)
    : m_nWidth(nWidth), m_nHeight(nHeight), m_hBitmap(NULL), m_pPixels(NULL)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = nWidth;
    // A negative height makes the section top-down, so row 0 in memory is the top row and Set(x,
    // y) indexes y * width + x from the top.
    bi.bmiHeader.biHeight = -nHeight;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits with BI_RGB, each pixel's bytes are blue, green, red and an unused byte. Read as
    // a little-endian DWORD, that is 0x00RRGGBB.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    m_hBitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    m_pPixels = (DWORD*)pBits;
    if (m_pPixels)
        Fill(0, 0, nWidth, nHeight, rgbFill);
}

TestBitmap::~TestBitmap()
{
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
}

void TestBitmap::Fill(int x, int y, int cx, int cy, DWORD rgb)
{
    // GDI may still be drawing into the section in a batch. GdiFlush finishes that before the loop
    // writes memory directly, so a queued GDI call cannot overwrite these pixels afterwards.
    GdiFlush();
    // Nothing is clipped here or in Set, so the rectangle must lie inside the bitmap.
    for (int j = y; j < y + cy; j++)
        for (int i = x; i < x + cx; i++)
            Set(i, j, rgb);
}

namespace
{
COLORREF ToColorRef(DWORD rgb)
{
    // RGB takes red, green, blue and packs them as 0x00BBGGRR, so the channels are unpacked from
    // 0x00RRGGBB first; for example, 0x123456 becomes 0x563412.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
} // namespace

HBITMAP MakeScreenBitmap(int nWidth, int nHeight, DWORD rgbFill, DWORD rgbCorner)
{
    HDC hScreen = GetDC(NULL);
    // The bitmap is made compatible with the screen DC, not the memory DC. A new memory DC holds a
    // 1 x 1 monochrome bitmap, so a bitmap compatible with it would have only one bit per pixel.
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, nWidth, nHeight);
    HDC hdc = CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    HBRUSH hBrush = CreateSolidBrush(ToColorRef(rgbFill));
    RECT rc = {0, 0, nWidth, nHeight};
    FillRect(hdc, &rc, hBrush);
    DeleteObject(hBrush);
    SetPixel(hdc, nWidth - 1, nHeight - 1, ToColorRef(rgbCorner));
    // The old object is selected back before DeleteDC, so the returned bitmap is no longer
    // selected into any DC and the caller can use or delete it.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    ReleaseDC(NULL, hScreen);
    return hBitmap;
}

HENHMETAFILE MakeFilledMetafile(int nWidth, int nHeight, DWORD rgbFill)
{
    HDC hScreen = GetDC(NULL);
    int nDpiX = GetDeviceCaps(hScreen, LOGPIXELSX), nDpiY = GetDeviceCaps(hScreen, LOGPIXELSY);
    // The frame in hundredths of a millimetre that converts back to exactly nWidth x nHeight pixels.
    RECT frame = {0, 0, MulDiv(nWidth, 2540, nDpiX), MulDiv(nHeight, 2540, nDpiY)};
    // The screen DC is the reference, so the metafile works at the same resolution the frame was
    // computed from. At 96 dpi, a width of 96 pixels gives MulDiv(96, 2540, 96) = 2540 hundredths
    // of a millimetre, one inch.
    HDC hdc = CreateEnhMetaFileA(hScreen, NULL, &frame, NULL);
    ReleaseDC(NULL, hScreen);
    if (!hdc)
        return NULL;
    HBRUSH hBrush = CreateSolidBrush(ToColorRef(rgbFill));
    RECT rc = {0, 0, nWidth, nHeight};
    FillRect(hdc, &rc, hBrush);
    DeleteObject(hBrush);
    // CloseEnhMetaFile ends the recording and returns the handle, which the caller then owns.
    return CloseEnhMetaFile(hdc);
}

namespace
{
// A hidden window that owns what the tests put on the clipboard.
HWND ClipboardOwner()
{
    // A function-local static, so the message-only window is created once, on the first call, and
    // reused for the whole process. A failed creation is kept as NULL as well.
    static HWND s_hwnd = CreateWindowA("STATIC", "converter_tests", 0, 0, 0, 1, 1, HWND_MESSAGE, NULL, NULL, NULL);
    return s_hwnd;
}

bool OpenClipboardRetrying(HWND hwnd)
{
    // Another process may hold the clipboard open, so opening is tried up to 50 times, 20 ms
    // apart, about one second in all.
    for (int i = 0; i < 50; i++)
    {
        if (OpenClipboard(hwnd))
            return true;
        Sleep(20);
    }
    return false;
}
} // namespace

bool PutOnClipboard(UINT nFormat, HANDLE hData)
{
    if (!OpenClipboardRetrying(ClipboardOwner()))
        return false;
    // EmptyClipboard clears the formats and makes the window that opened the clipboard its owner,
    // which SetClipboardData needs.
    EmptyClipboard();
    // When SetClipboardData fails, the system does not take the handle, and it is not freed here.
    bool bOk = SetClipboardData(nFormat, hData) != NULL;
    CloseClipboard();
    return bOk;
}

bool EmptyTheClipboard()
{
    if (!OpenClipboardRetrying(ClipboardOwner()))
        return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

bool ClipboardHasFormat(UINT nFormat)
{
    return IsClipboardFormatAvailable(nFormat) != FALSE;
}

bool DecodeWithWic(const std::string& strPath, int& nWidth, int& nHeight, std::vector<DWORD>& pixels)
{
    // COM must be initialised on this thread before the factory can be created. The result is not
    // checked, so a thread already initialised keeps going.
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    bool bOk = false;
    IWICImagingFactory* pFactory = NULL;
    IWICBitmapDecoder* pDecoder = NULL;
    IWICBitmapFrameDecode* pFrame = NULL;
    IWICFormatConverter* pConverter = NULL;
    WCHAR wszPath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, wszPath, MAX_PATH);
    // The && chain stops at the first failing step. Every interface obtained up to that point is
    // released below, whatever the outcome.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   (void**)&pFactory)) &&
        SUCCEEDED(pFactory->CreateDecoderFromFilename(wszPath, NULL, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                      &pDecoder)) &&
        SUCCEEDED(pDecoder->GetFrame(0, &pFrame)) && SUCCEEDED(pFactory->CreateFormatConverter(&pConverter)) &&
        SUCCEEDED(pConverter->Initialize(pFrame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL, 0.0,
                                         WICBitmapPaletteTypeCustom)))
    {
        UINT cx = 0, cy = 0;
        pConverter->GetSize(&cx, &cy);
        pixels.assign((size_t)cx * cy, 0);
        // A NULL rectangle copies the whole frame, with a stride of cx * 4 bytes. The outputs are
        // written only when the copy succeeded.
        if (SUCCEEDED(pConverter->CopyPixels(NULL, cx * 4, cx * cy * 4, (BYTE*)pixels.data())))
        {
            // 32bppBGRA read as a DWORD is 0xAARRGGBB. Clearing the alpha byte leaves 0x00RRGGBB,
            // the same form as TestBitmap::At.
            for (DWORD& p : pixels)
                p &= 0xFFFFFF;
            nWidth = (int)cx;
            nHeight = (int)cy;
            bOk = true;
        }
    }
    if (pConverter)
        pConverter->Release();
    if (pFrame)
        pFrame->Release();
    if (pDecoder)
        pDecoder->Release();
    if (pFactory)
        pFactory->Release();
    return bOk;
}

bool LoadWithOlePicture(const std::string& strPath, int& nWidth, int& nHeight, std::vector<DWORD>& pixels)
{
    std::vector<BYTE> data = ReadFileBytes(strPath);
    if (data.empty())
        return false;
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    // CreateStreamOnHGlobal needs memory from GlobalAlloc. Because TRUE is passed below, releasing
    // the stream also frees this block.
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, data.size());
    memcpy(GlobalLock(hMem), data.data(), data.size());
    GlobalUnlock(hMem);
    IStream* pStream = NULL;
    IPicture* pPicture = NULL;
    bool bOk = false;
    if (SUCCEEDED(CreateStreamOnHGlobal(hMem, TRUE, &pStream)) &&
        SUCCEEDED(OleLoadPicture(pStream, (LONG)data.size(), FALSE, IID_IPicture, (void**)&pPicture)))
    {
        SHORT type = 0;
        OLE_HANDLE handle = 0;
        BITMAP bm;
        // Only bitmap pictures are read; any other picture type leaves bOk false.
        if (SUCCEEDED(pPicture->get_Type(&type)) && type == PICTYPE_BITMAP &&
            SUCCEEDED(pPicture->get_Handle(&handle)) &&
            GetObject((HBITMAP)(UINT_PTR)handle, sizeof(bm), &bm))
        {
            BITMAPINFO bi = {};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = bm.bmWidth;
            // A negative height asks GetDIBits for top-down rows, matching DecodeWithWic's
            // top-row-first order.
            bi.bmiHeader.biHeight = -bm.bmHeight;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            bi.bmiHeader.biCompression = BI_RGB;
            pixels.assign((size_t)bm.bmWidth * bm.bmHeight, 0);
            HDC hScreen = GetDC(NULL);
            // GetDIBits returns the number of scan lines copied, so success means every row
            // arrived.
            bOk = GetDIBits(hScreen, (HBITMAP)(UINT_PTR)handle, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS) ==
                  bm.bmHeight;
            ReleaseDC(NULL, hScreen);
            for (DWORD& p : pixels)
                p &= 0xFFFFFF;
            nWidth = bm.bmWidth;
            nHeight = bm.bmHeight;
        }
    }
    if (pPicture)
        pPicture->Release();
    // The stream owns hMem once it exists. Without a stream, the block is still this function's to
    // free.
    if (pStream)
        pStream->Release();
    else
        GlobalFree(hMem);
    return bOk;
}
