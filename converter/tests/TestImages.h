// Helpers of the converter tests: pictures with known pixels, the clipboard, WIC decoding.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"

// A top-down 32-bit section whose pixels (0x00RRGGBB, row by row from the top) the test sets.
class TestBitmap
{
public:
    TestBitmap(int nWidth, int nHeight, DWORD rgbFill = 0xFFFFFF);
    ~TestBitmap();
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;
    HBITMAP Get() const { return m_hBitmap; }
    void Set(int x, int y, DWORD rgb) { m_pPixels[(size_t)y * m_nWidth + x] = rgb; }
    DWORD At(int x, int y) const { return m_pPixels[(size_t)y * m_nWidth + x] & 0xFFFFFF; }
    void Fill(int x, int y, int cx, int cy, DWORD rgb);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    int m_nWidth, m_nHeight;
    HBITMAP m_hBitmap;
    DWORD* m_pPixels;
};

// A device-dependent bitmap of one colour with a marker pixel at its bottom-right corner.
HBITMAP MakeScreenBitmap(int nWidth, int nHeight, DWORD rgbFill, DWORD rgbCorner);
// An enhanced metafile whose frame is nWidth x nHeight screen pixels, filled with one colour.
HENHMETAFILE MakeFilledMetafile(int nWidth, int nHeight, DWORD rgbFill);

// Puts the handle on the clipboard under an owner window (the clipboard takes the handle).
bool PutOnClipboard(UINT nFormat, HANDLE hData);
bool EmptyTheClipboard();
bool ClipboardHasFormat(UINT nFormat);

// Decodes a picture file with the system's imaging decoder into 0x00RRGGBB pixels, top row first.
bool DecodeWithWic(const std::string& strPath, int& nWidth, int& nHeight, std::vector<DWORD>& pixels);

// Loads a picture file through OleLoadPicture, as the whiteboard does, into 0x00RRGGBB pixels.
bool LoadWithOlePicture(const std::string& strPath, int& nWidth, int& nHeight, std::vector<DWORD>& pixels);

// Deterministic pseudo-random numbers for test images.
class TestRandom
{
public:
    explicit TestRandom(DWORD dwSeed) : m_dwState(dwSeed) {}
    DWORD Next()
    {
        m_dwState = m_dwState * 1664525u + 1013904223u;
        return m_dwState >> 8;
    }

private:
    DWORD m_dwState;
};
