// CBitmapDialog: background picture, window size and window shape from one bitmap file.
#include "BitmapDialog.h"

#include <vector>

CBitmapDialog::CBitmapDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

// Deletes the attached background bitmap, if there is one.
CBitmapDialog::~CBitmapDialog() { m_bmpBackground.DeleteObject(); }

void CBitmapDialog::LoadBackground(LPCSTR lpszPath)
{
    // LR_CREATEDIBSECTION makes a DIB section, whose pixel bits RegionFromAlpha reads directly;
    // when loading fails, nothing is attached.
    HBITMAP hBitmap = (HBITMAP)LoadImageA(NULL, lpszPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hBitmap != NULL)
        m_bmpBackground.Attach(hBitmap);
}

void CBitmapDialog::SetBackgroundFile(LPCSTR lpszPath)
{
    // Loads only when no picture is attached yet, so a later call keeps the first picture but
    // still reapplies size and shape; ChangeBackgroundFile replaces the picture.
    if (m_bmpBackground.GetSafeHandle() == NULL)
        LoadBackground(lpszPath);
    ApplyBitmapRegion();
}

void CBitmapDialog::ChangeBackgroundFile(LPCSTR lpszPath)
{
    m_bmpBackground.DeleteObject();
    LoadBackground(lpszPath);
    ApplyBitmapRegion();
}

HRGN CBitmapDialog::RegionFromAlpha(HBITMAP hBitmap)
{
    DIBSECTION ds;
    // A GetObject result of the full DIBSECTION size means a DIB section; only a 32-bit one with
    // accessible bits gives a region.
    if (hBitmap == NULL || GetObject(hBitmap, sizeof(ds), &ds) != (int)sizeof(ds) || ds.dsBm.bmBitsPixel != 32 ||
        ds.dsBm.bmBits == NULL)
        return NULL;
    int w = ds.dsBm.bmWidth, h = ds.dsBm.bmHeight;
    BOOL bBottomUp = ds.dsBmih.biHeight > 0;
    const BYTE* pBits = (const BYTE*)ds.dsBm.bmBits;
    // The kept pixels as runs of rectangles, one region call in all: the same region as removing each
    // transparent pixel on its own, built in a fraction of the time.
    std::vector<RECT> runs;
    for (int y = 0; y < h; y++)
    {
        // Bottom-up DIBs store the last row first; with h = 10, y = 0 reads stored row 9.
        const BYTE* pRow = pBits + (size_t)(bBottomUp ? h - 1 - y : y) * ds.dsBm.bmWidthBytes;
        int x = 0;
        while (x < w)
        {
            // The alpha byte is the fourth of each 4-byte pixel; alpha 0,0,255,255,0 in row y
            // gives one run {2,y,4,y+1}.
            while (x < w && pRow[x * 4 + 3] == 0)
                x++;
            int xStart = x;
            while (x < w && pRow[x * 4 + 3] != 0)
                x++;
            if (x > xStart)
                runs.push_back(RECT{xStart, y, x, y + 1});
        }
    }
    // The region data is the header followed by the run rectangles; with no runs the region is
    // empty.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATA* pData = (RGNDATA*)data.data();
    pData->rdh.dwSize = sizeof(RGNDATAHEADER);
    pData->rdh.iType = RDH_RECTANGLES;
    pData->rdh.nCount = (DWORD)runs.size();
    pData->rdh.nRgnSize = (DWORD)(runs.size() * sizeof(RECT));
    SetRect(&pData->rdh.rcBound, 0, 0, w, h);
    if (!runs.empty())
        memcpy(pData->Buffer, runs.data(), runs.size() * sizeof(RECT));
    return ExtCreateRegion(NULL, (DWORD)data.size(), pData);
}

void CBitmapDialog::ApplyBitmapRegion()
{
    if (m_bmpBackground.GetSafeHandle() == NULL)
        return;
    CRect rc;
    GetWindowRect(&rc);
    BITMAP bm;
    m_bmpBackground.GetBitmap(&bm);
    // The window keeps its top-left corner and takes the bitmap's size.
    MoveWindow(rc.left, rc.top, bm.bmWidth, bm.bmHeight, TRUE);
    if (bm.bmBitsPixel != 32)
        return;
    HRGN hRgn = RegionFromAlpha((HBITMAP)m_bmpBackground.GetSafeHandle());
    if (hRgn != NULL)
        SetWindowRgn(hRgn, FALSE);
}

void CBitmapDialog::PaintBackground(HDC hDC)
{
    if (m_bmpBackground.GetSafeHandle() == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The pattern brush tiles the picture across the client area.
    HBRUSH hBrush = CreatePatternBrush((HBITMAP)m_bmpBackground.GetSafeHandle());
    FillRect(hDC, &rc, hBrush);
    DeleteObject(hBrush);
}

LRESULT CBitmapDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
    {
        PaintBackground((HDC)wParam);
        return 0;
    }
    // Size and shape are reapplied after every real resize; minimizing and SIZE_MAXHIDE are
    // skipped.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED && wParam != SIZE_MAXHIDE &&
        m_bmpBackground.GetSafeHandle() != NULL)
        ApplyBitmapRegion();
    return CDialog::DefWindowProc(message, wParam, lParam);
}
