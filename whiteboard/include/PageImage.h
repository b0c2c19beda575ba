// Page pictures: decoding a picture file through OLE into a bitmap, and packing bitmaps into BMP files.
#pragma once

#include <windows.h>

enum
{
    PICTURE_MAX_FILE = 64 * 1024 * 1024, // larger picture files are not read
    PICTURE_MAX_SIDE = 16384,            // larger pictures are not rendered
};

// Reads a picture file (BMP, JPEG, GIF, ... whatever its name says) and renders it over a white
// screen-compatible bitmap of its pixel size raised to sizeMin. 1 and the bitmap (the caller deletes it) and
// the picture's pixel size, or -1 when the file cannot be read or decoded or is too large.
int LoadPictureBitmap(LPCSTR lpszPath, SIZE sizeMin, HBITMAP& hBitmap, SIZE& sizePixels);

// A packed device-independent bitmap of a bitmap (header, colour table, bits) in a global block, or NULL
// (BI_BITFIELDS, no memory, GDI failure). hPalette NULL: the default palette.
HGLOBAL BitmapToDib(HBITMAP hBitmap, DWORD dwCompression, HPALETTE hPalette);
// Bytes of a packed DIB: header, colour table and bits.
SIZE_T DibBlockSize(const BITMAPINFOHEADER* pHeader);
// Writes "BM", the file size, the bits offset and the packed DIB. FALSE without a DIB or a file, or when the
// file was not written whole.
BOOL SaveDibFile(LPCSTR lpszPath, HGLOBAL hDib);
