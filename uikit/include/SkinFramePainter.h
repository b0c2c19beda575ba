// CSkinFramePainter: the frame of a skinned window drawn from six skin bitmaps (title bar and bottom edge,
// each a left piece, a stretched middle and a right piece) around a body of one colour with side lines.
#pragma once

#include <afxwin.h>

class CSkinFramePainter
{
public:
    CSkinFramePainter() = default;
    CSkinFramePainter(const CSkinFramePainter&) = delete;
    CSkinFramePainter& operator=(const CSkinFramePainter&) = delete;

    // Takes the title bar from skin bitmaps nFirstTop to nFirstTop + 2 (10 x 32, 1 x 32, 10 x 32) and the
    // bottom edge from nFirstBottom to nFirstBottom + 2 (6 x 6, 1 x 6, 6 x 6) of the current skin, dropping
    // any taken before (so it serves after a skin change too). A missing bitmap leaves its piece out.
    void Load(UINT nFirstTop, UINT nFirstBottom);
    void Release();

    // Paints a client area of cx x cy: the pieces, then the body from row 32 to cy - 7 (over the bottom
    // pieces' first row; the last row stays as it is) and the side lines in columns 0 and cx - 2. FALSE when
    // nothing could be painted.
    BOOL Paint(CDC* pDC, int cx, int cy, COLORREF crBody, COLORREF crSideLine);

private:
    enum
    {
        TOP_LEFT,
        TOP_MID,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_MID,
        BOTTOM_RIGHT,
        PIECES
    };
    CBitmap m_pieces[PIECES];
};
