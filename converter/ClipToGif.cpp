// CClipToGif: clipboard picture on a white canvas, quantised to 256 colours and written as GIF87a.
#include "ClipToGif.h"

#include "Dl1Quant.h"
#include "GifLzwEncoder.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string.h>

namespace
{

const int kMetafileMaxWidth = 2000; // a larger metafile goes on a fixed canvas
const int kMetafileMaxHeight = 1500;
const int kMetafileFixedMargin = 35;
// A centred page's top margin is capped at 90 pixels; the fixed canvas uses 35 pixels on both axes
// instead.
const int kMetafileMaxTopMargin = 90;
// GIF minimum LZW code size: 8 bits covers the 256 palette indices, and the encoder starts one bit
// wider to leave room for the clear and end codes.
const int kLzwMinCodeSize = 8;

// The screen's device context for the life of the guard.
class ScreenDC
{
public:
    // GetDC(NULL) gives the whole screen's DC; a failed call leaves a null handle that callers
    // test through Get and the destructor skips.
    ScreenDC() : m_hdc(GetDC(NULL)) {}
    ~ScreenDC()
    {
        if (m_hdc)
            ReleaseDC(NULL, m_hdc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_hdc; }

private:
    HDC m_hdc;
};

// A memory device context with one bitmap selected into it; the bitmap is deselected on destruction
// (GetDIBits wants it free).
class SelectedBitmapDC
{
public:
    // The bitmap SelectObject replaces is kept so the destructor can put it back; IsValid is false
    // when the DC could not be made or the selection returned null or HGDI_ERROR.
    SelectedBitmapDC(HDC hdcRef, HBITMAP hBitmap) : m_hdc(CreateCompatibleDC(hdcRef)), m_hOld(NULL)
    {
        if (m_hdc)
            m_hOld = SelectObject(m_hdc, hBitmap);
    }
    ~SelectedBitmapDC()
    {
        if (m_hdc)
        {
            if (m_hOld && m_hOld != HGDI_ERROR)
                SelectObject(m_hdc, m_hOld);
            DeleteDC(m_hdc);
        }
    }
    SelectedBitmapDC(const SelectedBitmapDC&) = delete;
    SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;
    BOOL IsValid() const { return m_hdc && m_hOld && m_hOld != HGDI_ERROR; }
    HDC Get() const { return m_hdc; }

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

// A GDI object deleted with the guard.
class GdiObject
{
public:
    // Takes ownership of the handle; a null handle is accepted and then nothing is deleted.
    explicit GdiObject(HGDIOBJ h) : m_h(h) {}
    ~GdiObject()
    {
        if (m_h)
            DeleteObject(m_h);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

private:
    HGDIOBJ m_h;
};

// The clipboard, opened without an owner window, emptied and closed with the guard.
class ClipboardSession
{
public:
    // OpenClipboard(NULL) opens the clipboard for the current task without a window; because the
    // destructor calls EmptyClipboard, each conversion clears the clipboard whether it succeeded
    // or not.
    ClipboardSession() : m_bOpen(OpenClipboard(NULL)) {}
    ~ClipboardSession()
    {
        if (m_bOpen)
        {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    BOOL IsOpen() const { return m_bOpen; }

private:
    BOOL m_bOpen;
};

void FillWhite(HDC hdc, int nWidth, int nHeight)
{
    RECT rc = {0, 0, nWidth, nHeight};
    FillRect(hdc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

// Writes a 16-bit value low byte first, as GIF stores every size: 300 becomes 0x2C then 0x01. Bits
// above 16 are dropped, which is why MakeGif refuses larger sizes.
void PutWord(FILE* pFile, int nValue)
{
    fputc(nValue & 0xFF, pFile);
    fputc((nValue >> 8) & 0xFF, pFile);
}

} // namespace

CClipToGif::CClipToGif()
    : m_nWidth(0), m_nHeight(0), m_nCurX(0), m_nCurY(0), m_nCountDown(0), m_nRowLength(0), m_pIndexImage(NULL)
{
}

CClipToGif::~CClipToGif()
{
    delete[] m_pIndexImage;
}

BOOL CClipToGif::ClipboardToGif(LPCSTR pszPath)
{
    return ClipboardToGifWithin(pszPath, kPageMaxWidth, kPageMaxHeight);
}

BOOL CClipToGif::ClipboardToGifLarge(LPCSTR pszPath)
{
    return ClipboardToGifWithin(pszPath, kLargeMaxWidth, kLargeMaxHeight);
}

// A bitmap on the clipboard wins over an enhanced metafile; with neither present GetClipboardData
// returns null and the call fails. The clipboard stays open while drawing because the handles it
// returns belong to the clipboard.
BOOL CClipToGif::ClipboardToGifWithin(LPCSTR pszPath, int nMaxWidth, int nMaxHeight)
{
    if (!pszPath || !*pszPath)
        return FALSE;
    ClipboardSession clipboard;
    if (!clipboard.IsOpen())
        return FALSE;
    if (IsClipboardFormatAvailable(CF_BITMAP))
    {
        HBITMAP hBitmap = (HBITMAP)GetClipboardData(CF_BITMAP);
        return hBitmap && BitmapToGif(pszPath, hBitmap, nMaxWidth, nMaxHeight);
    }
    HENHMETAFILE hEmf = (HENHMETAFILE)GetClipboardData(CF_ENHMETAFILE);
    return hEmf && MetafileToGif(pszPath, hEmf, nMaxWidth, nMaxHeight);
}

// The canvas is the bitmap plus kBitmapMargin on every side, cut to the limits; a bitmap larger
// than the limit is cropped at its right and bottom edges by the blit, not scaled.
SIZE CClipToGif::BitmapCanvas(int nBitmapWidth, int nBitmapHeight, int nMaxWidth, int nMaxHeight)
{
    SIZE size;
    size.cx = std::min(nBitmapWidth + 2 * kBitmapMargin, nMaxWidth);
    size.cy = std::min(nBitmapHeight + 2 * kBitmapMargin, nMaxHeight);
    return size;
}

// The canvas is at least nWidth by nHeight and grows to the frame's right and bottom edges when
// those are larger, and the frame is centred in any spare room. Example: right 800, bottom 600 on
// a 1000 by 1400 request gives margin X 100 and margin Y (1400-600)/2 = 400, capped to 90.
CClipToGif::MetafilePlacement CClipToGif::MetafileCanvas(int nFrameRight, int nFrameBottom, int nWidth,
                                                         int nHeight)
{
    MetafilePlacement p = {nWidth, nHeight, 0, 0};
    if (nFrameRight > kMetafileMaxWidth || nFrameBottom > kMetafileMaxHeight)
    {
        p.nCanvasWidth = kMetafileMaxWidth;
        p.nCanvasHeight = kMetafileMaxHeight;
        p.nMarginX = p.nMarginY = kMetafileFixedMargin;
        return p;
    }
    if (p.nCanvasWidth < nFrameRight)
        p.nCanvasWidth = nFrameRight;
    else
        p.nMarginX = (p.nCanvasWidth - nFrameRight) / 2;
    if (p.nCanvasHeight < nFrameBottom)
        p.nCanvasHeight = nFrameBottom;
    else
        p.nMarginY = (p.nCanvasHeight - nFrameBottom) / 2;
    // A short page sits near the top rather than in the middle.
    if (p.nMarginY > kMetafileMaxTopMargin)
        p.nMarginY = kMetafileMaxTopMargin;
    return p;
}

void CClipToGif::SetCanvasSize(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

// The screen's own colour depth (true colour on a palette screen) sets the DIB section's bit count
// so the blit copies colours unchanged; the size read back from the finished canvas is what
// MakeGif encodes.
BOOL CClipToGif::BitmapToGif(LPCSTR pszPath, HBITMAP hBitmap, int nMaxWidth, int nMaxHeight)
{
    if (!pszPath || !*pszPath || !hBitmap)
        return FALSE;
    BITMAP bm;
    if (!GetObject(hBitmap, sizeof(bm), &bm))
        return FALSE;
    SIZE canvas = BitmapCanvas(bm.bmWidth, bm.bmHeight, nMaxWidth, nMaxHeight);
    if (canvas.cx <= 0 || canvas.cy <= 0)
        return FALSE;

    ScreenDC screen;
    if (!screen.Get())
        return FALSE;
    int nBits = GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES);
    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = canvas.cx;
    bi.bmiHeader.biHeight = canvas.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = (WORD)(nBits >= 16 ? nBits : 24); // a palette screen gets true colour
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    HBITMAP hCanvas = CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (!hCanvas)
        return FALSE;
    GdiObject canvasOwner(hCanvas);
    {
        // Both DCs are released at the end of this block, before MakeGif reads the canvas with
        // GetDIBits, which needs the bitmap deselected.
        SelectedBitmapDC dst(screen.Get(), hCanvas);
        SelectedBitmapDC src(screen.Get(), hBitmap);
        if (!dst.IsValid() || !src.IsValid())
            return FALSE;
        FillWhite(dst.Get(), canvas.cx, canvas.cy);
        // The picture's top-left corner lands kBitmapMargin in from the canvas corner on white;
        // anything past the canvas edge is dropped.
        BitBlt(dst.Get(), kBitmapMargin, kBitmapMargin, bm.bmWidth, bm.bmHeight, src.Get(), 0, 0, SRCCOPY);
    }
    BITMAP cb;
    if (!GetObject(hCanvas, sizeof(cb), &cb))
        return FALSE;
    SetCanvasSize(cb.bmWidth, cb.bmHeight);
    return MakeGif(hCanvas, pszPath);
}

BOOL CClipToGif::MetafileToGif(LPCSTR pszPath, HENHMETAFILE hEmf, int nWidth, int nHeight)
{
    if (!pszPath || !*pszPath || !hEmf)
        return FALSE;
    ENHMETAHEADER header;
    if (!GetEnhMetaFileHeader(hEmf, sizeof(header), &header))
        return FALSE;
    ScreenDC screen;
    if (!screen.Get())
        return FALSE;
    // The frame is in hundredths of a millimetre.
    int nDpiX = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    int nDpiY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    RECT rc;
    // Dividing by 2540 turns hundredths of a millimetre into pixels at the screen's dots per inch:
    // a right edge of 21000 at 96 dpi gives MulDiv(21000, 96, 2540) = 794.
    rc.left = MulDiv(header.rclFrame.left, nDpiX, 2540);
    rc.right = MulDiv(header.rclFrame.right, nDpiX, 2540);
    rc.top = MulDiv(header.rclFrame.top, nDpiY, 2540);
    rc.bottom = MulDiv(header.rclFrame.bottom, nDpiY, 2540);

    // Only the right and bottom edges size the canvas; the whole frame rectangle is then shifted
    // by the margins and the metafile is played into it.
    MetafilePlacement place = MetafileCanvas(rc.right, rc.bottom, nWidth, nHeight);
    if (place.nCanvasWidth <= 0 || place.nCanvasHeight <= 0)
        return FALSE;
    OffsetRect(&rc, place.nMarginX, place.nMarginY);

    // A screen-compatible bitmap; MakeGif's GetDIBits converts it to 24-bit rows.
    HBITMAP hCanvas = CreateCompatibleBitmap(screen.Get(), place.nCanvasWidth, place.nCanvasHeight);
    if (!hCanvas)
        return FALSE;
    GdiObject canvasOwner(hCanvas);
    {
        SelectedBitmapDC dst(screen.Get(), hCanvas);
        if (!dst.IsValid())
            return FALSE;
        FillWhite(dst.Get(), place.nCanvasWidth, place.nCanvasHeight);
        PlayEnhMetaFile(dst.Get(), hEmf, &rc);
    }
    SetCanvasSize(place.nCanvasWidth, place.nCanvasHeight);
    return MakeGif(hCanvas, pszPath);
}

// Reads the canvas as 24-bit rows, pads them, quantises them into a 256-colour palette and an
// index image, then writes the file; m_nWidth and m_nHeight must already hold the canvas size, and
// the output file is deleted on any failure.
BOOL CClipToGif::MakeGif(HBITMAP hBitmap, LPCSTR pszPath)
{
    if (!hBitmap || !pszPath || !*pszPath)
        return FALSE;
    // The logical screen holds 16-bit sizes.
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nWidth > 0xFFFF || m_nHeight > 0xFFFF)
        return FALSE;
    FILE* pFile = fopen(pszPath, "wb");
    if (!pFile)
        return FALSE;

    BOOL bOk = FALSE;
    BYTE palette[3][256];
    memset(palette, 0, sizeof(palette));
    delete[] m_pIndexImage;
    m_pIndexImage = NULL;
    // Index rows are padded to a multiple of four pixels: a width of 10 gives 12.
    m_nRowLength = (m_nWidth + 3) & ~3;
    {
        ScreenDC screen;
        BITMAPINFO bi;
        memset(&bi, 0, sizeof(bi));
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = m_nWidth;
        bi.bmiHeader.biHeight = m_nHeight; // bottom-up
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        bi.bmiHeader.biCompression = BI_RGB;
        // DIB rows are rounded up to four bytes: 10 pixels take 30 bytes and a stride of 32.
        size_t nStride = ((size_t)m_nWidth * 3 + 3) & ~(size_t)3;
        size_t nRow = (size_t)m_nRowLength * 3;
        std::unique_ptr<BYTE[]> dib;
        std::unique_ptr<BYTE[]> pixels;
        // The first GetDIBits call, with no pixel buffer, checks that the bitmap can be described
        // with this 24-bit header before the three buffers are allocated; a failed allocation
        // leaves a null pointer and bOk stays FALSE.
        if (screen.Get() && GetDIBits(screen.Get(), hBitmap, 0, m_nHeight, NULL, &bi, DIB_RGB_COLORS) &&
            bi.bmiHeader.biBitCount == 24)
        {
            dib.reset(new (std::nothrow) BYTE[nStride * m_nHeight]);
            pixels.reset(new (std::nothrow) BYTE[nRow * m_nHeight]);
            m_pIndexImage = new (std::nothrow) BYTE[(size_t)m_nRowLength * m_nHeight];
        }
        // Every row must be read; a partial read fails the page.
        if (dib && pixels && m_pIndexImage &&
            GetDIBits(screen.Get(), hBitmap, 0, m_nHeight, dib.get(), &bi, DIB_RGB_COLORS) == m_nHeight)
        {
            // Rows of whole groups of four pixels; the pad pixels repeat the row's last pixel.
            for (int y = 0; y < m_nHeight; y++)
            {
                BYTE* pDst = pixels.get() + nRow * y;
                memcpy(pDst, dib.get() + nStride * y, (size_t)m_nWidth * 3);
                for (int x = m_nWidth; x < m_nRowLength; x++)
                    memcpy(pDst + x * 3, pDst + (m_nWidth - 1) * 3, 3);
            }
            dib.reset();
            // dl1quant fills the 3-by-256 palette and one index per pixel over the padded width;
            // since pad pixels repeat the row's last colour they bring no extra colour into the
            // palette.
            bOk = dl1quant(pixels.get(), m_pIndexImage, m_nRowLength, m_nHeight, 256, TRUE, palette);
        }
    }
    if (bOk)
        bOk = WriteGifFile(pFile, palette);
    // NextPixel reads the index image only during WriteGifFile, so it is freed here after success
    // and failure alike.
    delete[] m_pIndexImage;
    m_pIndexImage = NULL;

    // A page that was not written completely must not be taken for one.
    if (fclose(pFile) != 0)
        bOk = FALSE;
    if (!bOk)
        DeleteFileA(pszPath);
    return bOk;
}

// Writes the header, the logical screen descriptor, the 256-entry global colour table in red,
// green, blue order, one image descriptor covering the whole canvas, the LZW data and the trailer;
// the encoder pulls pixels through NextPixelThunk with this object as context.
BOOL CClipToGif::WriteGifFile(FILE* pFile, const BYTE palette[3][256])
{
    fwrite("GIF87a", 1, 6, pFile);
    PutWord(pFile, m_nWidth);
    PutWord(pFile, m_nHeight);
    fputc(0xE7, pFile); // global colour table, 8-bit colour resolution, 256 entries
    fputc(0, pFile);    // background colour index
    fputc(0, pFile);    // pixel aspect ratio
    for (int i = 0; i < 256; i++)
    {
        fputc(palette[0][i], pFile);
        fputc(palette[1][i], pFile);
        fputc(palette[2][i], pFile);
    }
    fputc(',', pFile);
    PutWord(pFile, 0);
    PutWord(pFile, 0);
    PutWord(pFile, m_nWidth);
    PutWord(pFile, m_nHeight);
    fputc(0, pFile); // no local colour table, not interlaced
    fputc(kLzwMinCodeSize, pFile);

    // Top row first: the index image is bottom-up.
    m_nCurX = 0;
    m_nCurY = m_nHeight - 1;
    m_nCountDown = (long)m_nWidth * m_nHeight;
    CGifLzwEncoder encoder;
    BOOL bOk = encoder.Compress(pFile, kLzwMinCodeSize + 1, NextPixelThunk, this);
    // A zero-length block ends the image data, and ';' ends the file.
    fputc(0, pFile);
    fputc(';', pFile);
    // Errors from the unchecked fputc and fwrite calls surface here through fflush and ferror.
    return bOk && fflush(pFile) == 0 && !ferror(pFile);
}

int CClipToGif::NextPixelThunk(void* pContext)
{
    return static_cast<CClipToGif*>(pContext)->NextPixel();
}

// Hands out indices top row first, left to right, skipping each row's pad pixels because m_nCurX
// wraps at m_nWidth rather than m_nRowLength; after width times height calls it returns -1. For a
// 10 by 2 image it reads row 1 columns 0 to 9, then row 0.
int CClipToGif::NextPixel()
{
    if (m_nCountDown == 0)
        return -1;
    m_nCountDown--;
    int nPixel = m_pIndexImage[(size_t)m_nCurY * m_nRowLength + m_nCurX];
    if (++m_nCurX == m_nWidth)
    {
        m_nCurX = 0;
        m_nCurY--;
    }
    return nPixel;
}
