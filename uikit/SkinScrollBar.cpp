// CSkinScrollBar: a scroll bar drawn from the 9 x 3 cells of a skin bitmap that keeps its own scroll state.
#include "SkinScrollBar.h"

#include <algorithm>

namespace
{

// Draws a scroll bar from a skin bitmap of nine cells across and three rows, and keeps its own
// SCROLLINFO instead of the system's. The rows hold the normal, hover and pressed looks, and the
// columns hold the arrows, thumb and track for each axis. WindowProc answers the scroll-info
// messages from m_si, and GetState packs m_si and the sizes for the layout functions. The mouse
// handlers drive dragging, auto-repeat and hover, sending WM_VSCROLL or WM_HSCROLL to the parent.
// The value here is a timer id.
const UINT_PTR kRepeatTimer = 100;      // one step every 100 ms while a part is held
// This is also a timer id. OnLButtonDown starts it with a 500 ms interval, and OnTimer replaces it
// with kRepeatTimer.
const UINT_PTR kFirstRepeatTimer = 200; // the first repeat after 500 ms

// Cell columns of the skin bitmap.
int ArrowColumn(BOOL bVertical, int nPart)
{
    // The up or left arrow is column 0 for vertical bars and 4 for horizontal ones, and any other
    // part gives the next column.
    return (bVertical ? 0 : 4) + (nPart == SB_LINEUP ? 0 : 1);
}
int ThumbColumn(BOOL bVertical)
{
    return bVertical ? 2 : 6;
}
int TrackColumn(BOOL bVertical)
{
    return bVertical ? 3 : 7;
}

BOOL IsArrow(int nPart)
{
    return nPart == SB_LINEUP || nPart == SB_LINEDOWN;
}

// A memory DC holding the bitmap for one drawing.
class CBitmapDC
{
public:
    CBitmapDC(CDC* pDC, HBITMAP hBitmap)
    {
        m_hDC = CreateCompatibleDC(pDC->m_hDC);
        m_hOld = m_hDC != NULL ? SelectObject(m_hDC, hBitmap) : NULL;
    }
    // The bitmap is only borrowed. The old object is selected back before DeleteDC, so the bitmap
    // is never left selected in a deleted DC.
    ~CBitmapDC()
    {
        if (m_hDC != NULL)
        {
            SelectObject(m_hDC, m_hOld);
            DeleteDC(m_hDC);
        }
    }
    HDC m_hDC;

private:
    HGDIOBJ m_hOld;
};

} // namespace

BEGIN_MESSAGE_MAP(CSkinScrollBar, CScrollBar)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CSkinScrollBar::CSkinScrollBar()
    : m_hBitmap(NULL), m_nPartSize(0), m_nLength(0), m_bDragging(FALSE), m_nDragStartPos(0),
      m_nPressedPart(SKINSCROLL_NONE), m_bRepeating(FALSE), m_nHoverPart(SKINSCROLL_NONE), m_bOutside(FALSE),
      m_bLeaveTracking(FALSE)
{
    memset(&m_si, 0, sizeof(m_si));
    m_si.cbSize = sizeof(m_si);
    // A track position of -1 means no thumb drag, which GetState reports as bTracking being false.
    m_si.nTrackPos = -1;
}

CSkinScrollBar::~CSkinScrollBar()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CSkinScrollBar::IsVertical() const
{
    return (GetStyle() & SBS_VERT) != 0;
}

void CSkinScrollBar::SetBitmap(HBITMAP hBitmap)
{
    m_hBitmap = hBitmap;
    BITMAP bm = {};
    // Each cell is a ninth of the bitmap width, so a 144-pixel bitmap gives 16-pixel cells. The
    // handle is only stored, and nothing here deletes it.
    m_nPartSize = hBitmap != NULL && ::GetObject(hBitmap, sizeof(bm), &bm) ? bm.bmWidth / 9 : 0;
    if (m_hWnd == NULL)
        return;
    CRect rc;
    GetWindowRect(&rc);
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        pParent->ScreenToClient(&rc);
    // The bar's thickness is set to one cell, keeping its position and length.
    if (IsVertical())
        MoveWindow(rc.left, rc.top, m_nPartSize, rc.Height(), TRUE);
    else
        MoveWindow(rc.left, rc.top, rc.Width(), m_nPartSize, TRUE);
    Invalidate();
}

SkinScrollState CSkinScrollBar::GetState() const
{
    SkinScrollState st;
    st.nLength = m_nLength;
    st.nPartSize = m_nPartSize;
    st.nMin = m_si.nMin;
    st.nMax = m_si.nMax;
    st.nPage = m_si.nPage;
    st.nPos = m_si.nPos;
    st.nTrackPos = m_si.nTrackPos;
    st.bTracking = m_si.nTrackPos != -1;
    return st;
}

CRect CSkinScrollBar::GetPartRect(int nPart) const
{
    int nFrom = 0, nTo = 0;
    // A part with no span, or a span of zero length, gives an empty rectangle, which the drawing
    // methods skip.
    if (!GetSkinScrollPartSpan(GetState(), nPart, &nFrom, &nTo) || nTo <= nFrom)
        return CRect();
    return IsVertical() ? CRect(0, nFrom, m_nPartSize, nTo) : CRect(nFrom, 0, nTo, m_nPartSize);
}

int CSkinScrollBar::HitTest(CPoint point) const
{
    return HitTestSkinScroll(GetState(), AxisOf(point));
}

void CSkinScrollBar::DrawPart(CDC* pDC, const CRect& rc, int nColumn, int nRow)
{
    if (m_hBitmap == NULL || rc.IsRectEmpty())
        return;
    CBitmapDC mem(pDC, m_hBitmap);
    int s = m_nPartSize;
    // A cell drawn at its own size is copied directly. Any other rectangle stretches the one cell.
    if (rc.Width() == s && rc.Height() == s)
        ::BitBlt(pDC->m_hDC, rc.left, rc.top, s, s, mem.m_hDC, nColumn * s, nRow * s, SRCCOPY);
    else
        ::StretchBlt(pDC->m_hDC, rc.left, rc.top, rc.Width(), rc.Height(), mem.m_hDC, nColumn * s, nRow * s,
                     s, s, SRCCOPY);
}

void CSkinScrollBar::TileRect(CDC* pDC, const CRect& rc)
{
    int s = m_nPartSize;
    if (m_hBitmap == NULL || rc.IsRectEmpty() || s <= 0)
        return;
    CBitmapDC mem(pDC, m_hBitmap);
    int nColumn = TrackColumn(IsVertical());
    // Tiles the row-0 track cell and clips the last tile. A 40-pixel vertical track with 16-pixel
    // cells gets tiles at 0, 16 and 32, the last one 8 pixels high.
    for (int y = rc.top; y < rc.bottom; y += s)
        for (int x = rc.left; x < rc.right; x += s)
        {
            int cx = std::min<int>(s, rc.right - x), cy = std::min<int>(s, rc.bottom - y);
            ::BitBlt(pDC->m_hDC, x, y, cx, cy, mem.m_hDC, nColumn * s, 0, SRCCOPY);
        }
}

void CSkinScrollBar::DrawThumb(CDC* pDC, const CRect& rc, int nRow)
{
    int s = m_nPartSize;
    if (m_hBitmap == NULL || rc.IsRectEmpty())
        return;
    BOOL bVertical = IsVertical();
    int nCellX = ThumbColumn(bVertical) * s, nCellY = nRow * s;
    int nLength = bVertical ? rc.Height() : rc.Width();
    // A cell or thumb too small for two 3-pixel caps falls back to stretching the whole cell.
    if (s <= 6 || nLength < 6)
    {
        DrawPart(pDC, rc, ThumbColumn(bVertical), nRow);
        return;
    }
    CBitmapDC mem(pDC, m_hBitmap);
    HDC hDC = pDC->m_hDC;
    // The caps keep their size and only the middle repeats. With 16-pixel cells, a 40-pixel thumb
    // gets caps at 0 and 37 and middle pieces of 10, 10, 10 and 4 pixels starting at 3.
    int nMiddle = s - 6; // the cell less 3 pixels at each end
    if (bVertical)
    {
        ::BitBlt(hDC, rc.left, rc.top, s, 3, mem.m_hDC, nCellX, nCellY, SRCCOPY);
        ::BitBlt(hDC, rc.left, rc.bottom - 3, s, 3, mem.m_hDC, nCellX, nCellY + s - 3, SRCCOPY);
        for (int y = rc.top + 3; y < rc.bottom - 3; y += nMiddle)
            ::BitBlt(hDC, rc.left, y, s, std::min<int>(nMiddle, rc.bottom - 3 - y), mem.m_hDC, nCellX,
                     nCellY + 3, SRCCOPY);
    }
    else
    {
        ::BitBlt(hDC, rc.left, rc.top, 3, s, mem.m_hDC, nCellX, nCellY, SRCCOPY);
        ::BitBlt(hDC, rc.right - 3, rc.top, 3, s, mem.m_hDC, nCellX + s - 3, nCellY, SRCCOPY);
        for (int x = rc.left + 3; x < rc.right - 3; x += nMiddle)
            ::BitBlt(hDC, x, rc.top, std::min<int>(nMiddle, rc.right - 3 - x), s, mem.m_hDC, nCellX + 3,
                     nCellY, SRCCOPY);
    }
}

void CSkinScrollBar::DrawPartOf(CDC* pDC, int nPart, int nRow)
{
    CRect rc = GetPartRect(nPart);
    // The row selects the look. Parts other than these five are not drawn.
    switch (nPart)
    {
    case SB_LINEUP:
    case SB_LINEDOWN:
        DrawPart(pDC, rc, ArrowColumn(IsVertical(), nPart), nRow);
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        TileRect(pDC, rc);
        break;
    case SB_THUMBTRACK:
        DrawThumb(pDC, rc, nRow);
        break;
    }
}

void CSkinScrollBar::DrawPartNow(int nPart, int nRow)
{
    // Draws one part at once through a client DC, outside WM_PAINT, for hover and press feedback.
    if (m_hWnd == NULL || nPart == SKINSCROLL_NONE)
        return;
    CClientDC dc(this);
    DrawPartOf(&dc, nPart, nRow);
}

void CSkinScrollBar::SendScroll(int nCode, int nPos)
{
    CWnd* pParent = GetParent();
    if (pParent == NULL)
        return;
    // Only the thumb codes carry a position, cut to 16 bits, so 70000 arrives as 4464.
    WORD wPos = (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) ? (WORD)nPos : 0;
    // The bar's own handle in lParam tells the parent which bar is scrolling.
    pParent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nCode, wPos), (LPARAM)m_hWnd);
}

CPoint CSkinScrollBar::CursorInClient() const
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    return pt;
}

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // The bar keeps the range, page and position itself. A nonzero wParam asks for an immediate
    // redraw of the track and thumb, while the arrows are left as they are.
    case SBM_SETSCROLLINFO: {
        const SCROLLINFO* psi = (const SCROLLINFO*)lParam;
        if (psi == NULL)
            return 0;
        if (psi->fMask & SIF_PAGE)
            m_si.nPage = psi->nPage;
        if (psi->fMask & SIF_POS)
            m_si.nPos = psi->nPos;
        if (psi->fMask & SIF_RANGE)
            m_si.nMin = psi->nMin, m_si.nMax = psi->nMax;
        if (wParam && m_hWnd != NULL)
        {
            CClientDC dc(this);
            DrawPartOf(&dc, SB_PAGEUP, 0);
            DrawPartOf(&dc, SB_THUMBTRACK, 0);
            DrawPartOf(&dc, SB_PAGEDOWN, 0);
        }
        return 1;
    }
    case SBM_GETSCROLLINFO: {
        // Fills only the fields the caller's mask asks for, including the track position.
        SCROLLINFO* psi = (SCROLLINFO*)lParam;
        if (psi == NULL)
            return 0;
        if (psi->fMask & SIF_PAGE)
            psi->nPage = m_si.nPage;
        if (psi->fMask & SIF_POS)
            psi->nPos = m_si.nPos;
        if (psi->fMask & SIF_TRACKPOS)
            psi->nTrackPos = m_si.nTrackPos;
        if (psi->fMask & SIF_RANGE)
            psi->nMin = m_si.nMin, psi->nMax = m_si.nMax;
        return 1;
    }
    case WM_LBUTTONDBLCLK:
        return 1; // a double click is no press
    case WM_ENABLE:
        // The system bar would paint its own look here; a skin bar looks the same in both states.
        Invalidate(FALSE);
        return 0;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}

void CSkinScrollBar::OnSize(UINT nType, int cx, int cy)
{
    CScrollBar::OnSize(nType, cx, cy);
    // This is the length along the scrolling axis, which GetState passes to the layout functions.
    m_nLength = IsVertical() ? cy : cx;
}

void CSkinScrollBar::OnPaint()
{
    CPaintDC dc(this);
    if (m_hBitmap == NULL)
        return;
    // Every part is drawn in its normal row. DrawPartNow redraws the hover and press looks later.
    DrawPartOf(&dc, SB_LINEUP, 0);
    DrawPartOf(&dc, SB_LINEDOWN, 0);
    DrawPartOf(&dc, SB_PAGEUP, 0);
    DrawPartOf(&dc, SB_THUMBTRACK, 0);
    DrawPartOf(&dc, SB_PAGEDOWN, 0);
}

void CSkinScrollBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // Capture keeps mouse moves and the release arriving while the cursor is outside the bar.
    // OnLButtonUp releases it.
    SetCapture();
    int nPart = HitTest(point);
    if (nPart == SB_THUMBTRACK)
    {
        // A thumb press starts a drag from the current position, and the parent hears nothing
        // until the mouse moves.
        m_bDragging = TRUE;
        m_ptDragStart = point;
        m_nDragStartPos = m_si.nPos;
        m_si.nTrackPos = m_si.nPos;
        return;
    }
    if (nPart == SKINSCROLL_NONE)
        return;
    m_nPressedPart = nPart;
    // One step is sent at once, and repeats begin when the 500 ms timer fires.
    SendScroll(nPart, 0);
    SetTimer(kFirstRepeatTimer, 500);
    m_bOutside = FALSE;
    // Arrows show the pressed row, but track presses have no pressed look.
    if (IsArrow(nPart))
        DrawPartNow(nPart, 2);
}

void CSkinScrollBar::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // Leave tracking is requested once, and requested again after each WM_MOUSELEAVE clears the
    // flag.
    if (!m_bLeaveTracking && m_hWnd != NULL)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        m_bLeaveTracking = ::TrackMouseEvent(&tme);
    }
    if (m_bDragging)
    {
        // The new position comes from the pixel distance moved along the axis since the press. An
        // unchanged position skips drawing and notification.
        int nPos = SkinScrollDragPos(GetState(), m_nDragStartPos, AxisOf(point) - AxisOf(m_ptDragStart));
        if (nPos == m_si.nTrackPos)
            return;
        CClientDC dc(this);
        // The thumb is erased with track tiles at its old rectangle. Setting m_si.nTrackPos then
        // moves it, and it is drawn in the pressed row at the new place.
        TileRect(&dc, GetPartRect(SB_THUMBTRACK)); // uncover the old place
        m_si.nTrackPos = nPos;
        DrawThumb(&dc, GetPartRect(SB_THUMBTRACK), 2);
        SendScroll(SB_THUMBTRACK, nPos);
        return;
    }
    if (m_nPressedPart != SKINSCROLL_NONE)
    {
        // m_bOutside stops repeat steps while the cursor is off the pressed part, and an arrow
        // shows as pressed only while the cursor is on it.
        m_bOutside = !GetPartRect(m_nPressedPart).PtInRect(point);
        if (IsArrow(m_nPressedPart))
            DrawPartNow(m_nPressedPart, m_bOutside ? 0 : 2);
        return;
    }
    // OnMouseLeave passes (-1, -1) to mean that no part is hovered.
    int nPart = (point.x == -1 && point.y == -1) ? SKINSCROLL_NONE : HitTest(point);
    if (nPart == m_nHoverPart)
        return;
    // The old hover part goes back to normal and the new one takes the hover row. The track has no
    // hover look.
    if (m_nHoverPart == SB_THUMBTRACK || IsArrow(m_nHoverPart))
        DrawPartNow(m_nHoverPart, 0);
    if (nPart == SB_THUMBTRACK || IsArrow(nPart))
        DrawPartNow(nPart, 1);
    m_nHoverPart = nPart;
}

void CSkinScrollBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    ReleaseCapture();
    if (m_bDragging)
    {
        m_bDragging = FALSE;
        // The parent gets the final track position. The thumb is erased only if it stood away from
        // m_si.nPos.
        SendScroll(SB_THUMBPOSITION, m_si.nTrackPos);
        CClientDC dc(this);
        if (m_si.nTrackPos != m_si.nPos)
            TileRect(&dc, GetPartRect(SB_THUMBTRACK));
        // With tracking over, the thumb rectangle comes from the stored position again. The thumb
        // is drawn hovered if the release was over it.
        m_si.nTrackPos = -1;
        CRect rcThumb = GetPartRect(SB_THUMBTRACK);
        DrawThumb(&dc, rcThumb, rcThumb.PtInRect(point) ? 1 : 0);
        return;
    }
    // Only one of the two timers runs at a time, so only that one is killed.
    if (m_bRepeating)
    {
        KillTimer(kRepeatTimer);
        m_bRepeating = FALSE;
    }
    else
        KillTimer(kFirstRepeatTimer);
    if (IsArrow(m_nPressedPart))
        DrawPartNow(m_nPressedPart, 0);
    m_nPressedPart = SKINSCROLL_NONE;
}

void CSkinScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFirstRepeatTimer)
    {
        // The first tick switches to the 100 ms repeat and also falls through to take a step at
        // once.
        m_bRepeating = TRUE;
        KillTimer(kFirstRepeatTimer);
        SetTimer(kRepeatTimer, 100);
    }
    else if (nIDEvent != kRepeatTimer)
    {
        CScrollBar::OnTimer(nIDEvent);
        return;
    }
    // While the cursor is off the pressed part, the timer keeps running but sends nothing.
    if (m_bOutside)
        return;
    switch (m_nPressedPart)
    {
    case SB_LINEUP:
        // Arrow repeats stop once the position reaches nMin or nMax.
        if (m_si.nPos == m_si.nMin)
            KillTimer(kRepeatTimer);
        else
            SendScroll(SB_LINEUP, 0);
        break;
    case SB_LINEDOWN:
        if (m_si.nPos == m_si.nMax)
            KillTimer(kRepeatTimer);
        else
            SendScroll(SB_LINEDOWN, 0);
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
        // Page repeats stop once the thumb has moved under the cursor.
        if (GetPartRect(SB_THUMBTRACK).PtInRect(CursorInClient()))
            KillTimer(kRepeatTimer);
        else
            SendScroll(m_nPressedPart, 0);
        break;
    }
}

LRESULT CSkinScrollBar::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    m_bLeaveTracking = FALSE;
    // Runs the hover logic with no part under the cursor. During an arrow or track press it marks
    // the cursor as outside, since no part contains (-1, -1).
    OnMouseMove(0, CPoint(-1, -1));
    return 0;
}
