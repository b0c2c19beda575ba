// CSkinFramePainter: loading the six frame bitmaps of a skin and painting the frame and body.
#include "SkinFramePainter.h"

#include "SkinConfig.h"

void CSkinFramePainter::Load(UINT nFirstTop, UINT nFirstBottom)
{
    Release();
    for (int i = 0; i < 3; i++)
    {
        m_pieces[TOP_LEFT + i].Attach(LoadSkinBitmap(nFirstTop + i));
        m_pieces[BOTTOM_LEFT + i].Attach(LoadSkinBitmap(nFirstBottom + i));
    }
}

void CSkinFramePainter::Release()
{
    for (CBitmap& bitmap : m_pieces)
        bitmap.DeleteObject();
}

BOOL CSkinFramePainter::Paint(CDC* pDC, int w, int h, COLORREF crBody, COLORREF crSideLine)
{
    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(pDC))
        return FALSE;

    // Each piece is copied only when the skin holds its bitmap.
    struct Piece
    {
        int nPiece;
        int x, y, cx, cy, cxSrc, cySrc;
    } pieces[] = {
        {TOP_LEFT, 0, 0, 10, 32, 10, 32},       {TOP_MID, 10, 0, w - 10, 32, 1, 32},
        {TOP_RIGHT, w - 11, 0, 10, 32, 10, 32}, {BOTTOM_LEFT, 0, h - 7, 6, 6, 6, 6},
        {BOTTOM_MID, 6, h - 7, w - 6, 6, 1, 6}, {BOTTOM_RIGHT, w - 7, h - 7, 6, 6, 6, 6},
    };
    HGDIOBJ hOld = NULL;
    for (const Piece& p : pieces)
    {
        HGDIOBJ hBitmap = m_pieces[p.nPiece].GetSafeHandle();
        if (hBitmap == NULL)
            continue;
        HGDIOBJ hPrev = dcMem.SelectObject(hBitmap);
        if (hOld == NULL)
            hOld = hPrev;
        if (p.cx == p.cxSrc)
            pDC->BitBlt(p.x, p.y, p.cx, p.cy, &dcMem, 0, 0, SRCCOPY);
        else
            pDC->StretchBlt(p.x, p.y, p.cx, p.cy, &dcMem, 0, 0, p.cxSrc, p.cySrc, SRCCOPY);
    }
    if (hOld != NULL)
        dcMem.SelectObject(hOld);

    // The body covers the first row of the bottom pieces; the last client row is left as it is.
    CRect rcBody(0, 32, w, h - 6);
    CBrush brBody(crBody);
    pDC->FillRect(&rcBody, &brBody);

    CPen pen(PS_SOLID, 1, crSideLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(0, 32);
    pDC->LineTo(0, h - 6);
    pDC->MoveTo(w - 2, 32);
    pDC->LineTo(w - 2, h - 6);
    pDC->SelectObject(pOldPen);
    return TRUE;
}
