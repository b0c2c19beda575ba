// CHoverBitmapButton: hover and leave tracking and the two ways of drawing.
#include "HoverBitmapButton.h"

// Starts in text mode with no bitmaps. m_bMouseLeft begins TRUE, so the first hover after creation
// repaints.
CHoverBitmapButton::CHoverBitmapButton() : m_nMode(MODE_TEXT), m_nState(STATE_NORMAL), m_bMouseLeft(TRUE)
{
    m_hBitmaps[0] = m_hBitmaps[1] = m_hBitmaps[2] = NULL;
}

CHoverBitmapButton::~CHoverBitmapButton()
{
    FreeBitmaps();
}

// Each handle is reset to NULL after it is deleted, so a second call (from LoadBitmaps and then
// the destructor) never deletes a handle twice.
void CHoverBitmapButton::FreeBitmaps()
{
    for (HBITMAP& h : m_hBitmaps)
    {
        if (h != NULL)
            DeleteObject(h);
        h = NULL;
    }
}

BOOL CHoverBitmapButton::LoadBitmaps(UINT nNormal, UINT nHover, UINT nPressed)
{
    // Earlier bitmaps are freed first, so loading again does not leak handles.
    FreeBitmaps();
    const UINT ids[3] = {nNormal, nHover, nPressed};
    BOOL bAll = TRUE;
    for (int i = 0; i < 3; i++)
    {
        m_hBitmaps[i] = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ids[i]));
        if (m_hBitmaps[i] == NULL)
            bAll = FALSE;
    }
    // Only the normal bitmap decides the mode. A missing hover or pressed bitmap still gives
    // bitmap mode, and DrawItem falls back to the normal one.
    if (m_hBitmaps[0] != NULL)
        m_nMode = MODE_BITMAPS;
    // This may run before the window exists; the first paint then draws the new bitmaps.
    if (m_hWnd != NULL)
        Invalidate();
    return bAll;
}

LRESULT CHoverBitmapButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEMOVE: {
        // Tracking is re-armed on every move with a hover time of 1 ms, so WM_MOUSEHOVER follows
        // almost at once and WM_MOUSELEAVE comes when the pointer goes.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, 1};
        ::TrackMouseEvent(&tme);
        break;
    }
    case WM_LBUTTONDOWN:
        m_nState = STATE_PRESSED;
        break;
    case WM_MOUSEHOVER:
        m_nState = STATE_HOVER;
        // Hover messages repeat while the mouse keeps moving; the flag limits the repaint to the
        // first one after each leave.
        if (m_bMouseLeft)
        {
            Invalidate();
            m_bMouseLeft = FALSE;
        }
        break;
    case WM_MOUSELEAVE:
        m_nState = STATE_NORMAL;
        m_bMouseLeft = TRUE;
        Invalidate();
        break;
    // The background is never erased here; DrawItem paints the face.
    case WM_ERASEBKGND:
        return TRUE;
    // Swallowed, so a help request on the button goes no further.
    case WM_HELP:
        return TRUE;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CHoverBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HDC hDC = lpDrawItemStruct->hDC;
    const RECT& rc = lpDrawItemStruct->rcItem;
    if (m_nMode == MODE_BITMAPS)
    {
        // State 1 picks the hover bitmap and state 2 the pressed one; any other state picks the
        // normal one.
        HBITMAP hBitmap = m_hBitmaps[m_nState == STATE_HOVER ? 1 : m_nState == STATE_PRESSED ? 2 : 0];
        if (hBitmap == NULL)
            hBitmap = m_hBitmaps[0];
        BITMAP bm;
        // With no usable bitmap, nothing is drawn.
        if (hBitmap == NULL || !GetObject(hBitmap, sizeof(bm), &bm))
            return;
        HDC hMem = CreateCompatibleDC(hDC);
        HGDIOBJ hOld = SelectObject(hMem, hBitmap);
        // The bitmap is copied at its own size to the item's top-left corner, not stretched to
        // rcItem.
        BitBlt(hDC, 0, 0, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
        // The old object goes back into the memory DC before DeleteDC, so the button's bitmap is
        // not left selected in a deleted DC.
        SelectObject(hMem, hOld);
        DeleteDC(hMem);
        return;
    }
    HBRUSH hFace = CreateSolidBrush(RGB(228, 242, 245));
    FillRect(hDC, &rc, hFace);
    DeleteObject(hFace);
    HFONT hFont = CreateFontA(13, 0, 0, 0, 3, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "");
    HGDIOBJ hOldFont = SelectObject(hDC, hFont);
    // Transparent, so the filled face shows around the letters. The mode and font are restored
    // below because the DC belongs to the paint.
    int nOldMode = SetBkMode(hDC, TRANSPARENT);
    CString strText;
    GetWindowText(strText);
    TextOutA(hDC, 2, 3, strText, strText.GetLength());
    SetBkMode(hDC, nOldMode);
    SelectObject(hDC, hOldFont);
    DeleteObject(hFont);
}
