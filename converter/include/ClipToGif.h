// CClipToGif: the picture on the clipboard (bitmap or enhanced metafile) written as a 256-colour GIF file.
#pragma once

#include <windows.h>
#include <stdio.h>

class CClipToGif
{
public:
    // Where a metafile lands: the canvas size and the offset of the picture on it.
    struct MetafilePlacement
    {
        int nCanvasWidth;
        int nCanvasHeight;
        int nMarginX;
        int nMarginY;
    };

    enum
    {
        kPageMaxWidth = 800, // a Word page
        kPageMaxHeight = 1050,
        kLargeMaxWidth = 12000, // an Excel block
        kLargeMaxHeight = 11500,
        kBitmapMargin = 20,
    };

    CClipToGif();
    virtual ~CClipToGif();

    // The clipboard's bitmap, or else its enhanced metafile, on a canvas of at most 800 x 1050 pixels.
    // The clipboard is emptied afterwards so that the next copy starts from nothing. FALSE when the path
    // is empty, the clipboard holds no picture or the file cannot be written.
    BOOL ClipboardToGif(LPCSTR pszPath);
    // The same with limits of 12000 x 11500 pixels.
    BOOL ClipboardToGifLarge(LPCSTR pszPath);

    // The bitmap at (20, 20) on a white canvas 40 pixels larger than it, cut to the maximum size.
    BOOL BitmapToGif(LPCSTR pszPath, HBITMAP hBitmap, int nMaxWidth, int nMaxHeight);
    // The metafile played on a white canvas placed by MetafileCanvas for the given limits.
    BOOL MetafileToGif(LPCSTR pszPath, HENHMETAFILE hEmf, int nWidth, int nHeight);
    // Writes the bitmap, of the canvas size set before, as a GIF87a file. FALSE, with no file left
    // behind, when the bitmap cannot be read or the file cannot be written completely.
    BOOL MakeGif(HBITMAP hBitmap, LPCSTR pszPath);

    void SetCanvasSize(int nWidth, int nHeight);
    int GetCanvasWidth() const { return m_nWidth; }
    int GetCanvasHeight() const { return m_nHeight; }

    // Canvas size for a bitmap of the given size.
    static SIZE BitmapCanvas(int nBitmapWidth, int nBitmapHeight, int nMaxWidth, int nMaxHeight);
    // Canvas and margins for a metafile whose frame, in pixels, ends at the given right and bottom edges.
    static MetafilePlacement MetafileCanvas(int nFrameRight, int nFrameBottom, int nWidth, int nHeight);

private:
    BOOL ClipboardToGifWithin(LPCSTR pszPath, int nMaxWidth, int nMaxHeight);
    BOOL WriteGifFile(FILE* pFile, const BYTE palette[3][256]);
    static int NextPixelThunk(void* pContext);
    int NextPixel();

    int m_nWidth;  // canvas size in pixels
    int m_nHeight;
    int m_nCurX;   // pixel reader: column, row of the bottom-up index image, pixels left
    int m_nCurY;
    long m_nCountDown;
    int m_nRowLength; // index image row: the canvas width rounded up to 4 pixels
    BYTE* m_pIndexImage;
};
