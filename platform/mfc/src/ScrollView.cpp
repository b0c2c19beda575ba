// CScrollView: scroll sizes, scroll bars that appear when the area does not fit, scrolling by the bars, the
// mouse wheel and code.
#include "WinState.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() : m_nMapMode(MM_TEXT), m_bInsideUpdate(FALSE) {}

CScrollView::~CScrollView() {}

namespace
{
// Logical to device units of a mapping mode, as sizes (always positive).
CSize ToDevice(int nMapMode, SIZE size)
{
    // MM_TEXT units are already pixels; other modes are converted through a screen DC set to that
    // mode.
    if (nMapMode == MM_TEXT)
        return CSize(size);
    HDC hDC = ::GetDC(NULL);
    ::SetMapMode(hDC, nMapMode);
    POINT pts[2] = {{0, 0}, {size.cx, size.cy}};
    ::LPtoDP(hDC, pts, 2);
    ::ReleaseDC(NULL, hDC);
    // The difference from the origin is made positive, because in modes whose y axis points up a
    // positive logical height maps to a negative device offset.
    return CSize(abs(pts[1].x - pts[0].x), abs(pts[1].y - pts[0].y));
}
} // namespace

// The sizes are stored once in device units, so the scrolling code never converts them again;
// m_totalLog keeps the logical total as given.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    // Defaults: a page is a tenth of the total, a line a tenth of a page.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    // For example, a 1000 by 2000 pixel total with zero page and line sizes gives pages of 100 by
    // 200 and lines of 10 by 20.
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists only the sizes are stored; the bars are set up later by OnSize.
    if (m_hWnd != NULL)
    {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    // The scroll position lives in the window's scroll bars, not in a member, so it is read back
    // from them.
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT)
    {
        HDC hDC = ::GetDC(NULL);
        ::SetMapMode(hDC, m_nMapMode);
        ::DPtoLP(hDC, &pt, 1);
        ::ReleaseDC(NULL, hDC);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode != MM_TEXT)
    {
        HDC hDC = ::GetDC(NULL);
        ::SetMapMode(hDC, m_nMapMode);
        ::LPtoDP(hDC, &pt, 1);
        ::ReleaseDC(NULL, hDC);
    }
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // Kept inside the range; an axis without its bar stays at 0.
    DWORD dwStyle = GetStyle();
    // GetScrollLimit gives the largest position the bar allows, which is the total minus the page
    // as UpdateBars sets them. For example, an x of 700 with a limit of 500 becomes 500.
    int xMax = (dwStyle & WS_HSCROLL) ? GetScrollLimit(SB_HORZ) : 0;
    int yMax = (dwStyle & WS_VSCROLL) ? GetScrollLimit(SB_VERT) : 0;
    int x = ptDev.x < 0 ? 0 : (ptDev.x > xMax ? xMax : ptDev.x);
    int y = ptDev.y < 0 ? 0 : (ptDev.y > yMax ? yMax : ptDev.y);
    int xOrig = GetScrollPos(SB_HORZ);
    int yOrig = GetScrollPos(SB_VERT);
    if (x == xOrig && y == yOrig)
        return;
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    // The content moves opposite to the position: going from y 0 to y 30 scrolls the window by
    // -30, shifting what is drawn upward.
    ScrollWindow(xOrig - x, yOrig - y);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->SetMapMode(m_nMapMode);
    // The viewport origin is the negative of the scroll position. In MM_TEXT, scrolled to y 120, a
    // point drawn at y 120 appears at the top of the client area.
    CPoint ptOrg = -GetDeviceScrollPosition();
    pDC->SetViewportOrg(ptOrg);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    CRect rect;
    GetClientRect(&rect);
    CPoint ptOrg = GetDeviceScrollPosition();
    // These give where the document ends in client coordinates; the area to the right of and below
    // that point is filled with the brush.
    int cxRight = m_totalDev.cx - ptOrg.x;
    int cyBottom = m_totalDev.cy - ptOrg.y;
    // Device units: the caller's mapping is set aside for the fill.
    int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    // For example, with a 400 by 300 client, a 350 by 1000 total and no scrolling, only the right
    // strip is filled, from x 350 to 400.
    if (cxRight < rect.right)
        pDC->FillRect(CRect(cxRight > 0 ? cxRight : 0, rect.top, rect.right, rect.bottom), pBrush);
    if (cyBottom < rect.bottom)
        pDC->FillRect(CRect(rect.left, cyBottom > 0 ? cyBottom : 0, cxRight < rect.right ? (cxRight > 0 ? cxRight : 0) : rect.right, rect.bottom), pBrush);
    pDC->RestoreDC(nSaved);
}

void CScrollView::UpdateBars()
{
    // m_bInsideUpdate stops re-entry. Showing or hiding a bar changes the client area, which can
    // send WM_SIZE and call back in through OnSize.
    if (m_bInsideUpdate || m_hWnd == NULL)
        return;
    m_bInsideUpdate = TRUE;

    CRect rectClient;
    GetClientRect(&rectClient);
    DWORD dwStyle = GetStyle();
    const int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyH = ::GetSystemMetrics(SM_CYHSCROLL);
    // The client size without bars, then which bars the total needs (one bar can make the other needed).
    CSize sizeBare = rectClient.Size();
    if (dwStyle & WS_VSCROLL)
        sizeBare.cx += cxV;
    if (dwStyle & WS_HSCROLL)
        sizeBare.cy += cyH;
    BOOL bNeedH = m_totalDev.cx > sizeBare.cx;
    BOOL bNeedV = m_totalDev.cy > sizeBare.cy;
    // For example, take a bare area of 500 by 400, bars 17 pixels wide and a total of 490 by 420.
    // The height needs a vertical bar, which leaves 483 across. The width then needs a horizontal
    // bar too, so 483 by 383 is available.
    if (bNeedH && !bNeedV)
        bNeedV = m_totalDev.cy > sizeBare.cy - cyH;
    if (bNeedV && !bNeedH)
        bNeedH = m_totalDev.cx > sizeBare.cx - cxV;
    CSize sizeAvail(sizeBare.cx - (bNeedV ? cxV : 0), sizeBare.cy - (bNeedH ? cyH : 0));
    if (sizeAvail.cx < 0)
        sizeAvail.cx = 0;
    if (sizeAvail.cy < 0)
        sizeAvail.cy = 0;

    // The position stays inside the new range; the content moves with it.
    CPoint ptOld = GetDeviceScrollPosition();
    // An axis that loses its bar returns to 0; otherwise the old position is clamped to the total
    // minus the available size, which is 37 for the height in the example above.
    CPoint ptNew(bNeedH ? ptOld.x : 0, bNeedV ? ptOld.y : 0);
    int xMax = bNeedH ? m_totalDev.cx - sizeAvail.cx : 0;
    int yMax = bNeedV ? m_totalDev.cy - sizeAvail.cy : 0;
    ptNew.x = ptNew.x < 0 ? 0 : (ptNew.x > xMax ? xMax : ptNew.x);
    ptNew.y = ptNew.y < 0 ? 0 : (ptNew.y > yMax ? yMax : ptNew.y);
    if (ptNew != ptOld)
        ScrollWindow(ptOld.x - ptNew.x, ptOld.y - ptNew.y);

    ShowScrollBar(SB_HORZ, bNeedH);
    ShowScrollBar(SB_VERT, bNeedV);
    SCROLLINFO info = {};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range runs from 0 to total - 1 with a page of the visible size, so the bar's limit
    // equals the xMax and yMax computed above.
    info.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    info.nPage = bNeedH ? (UINT)sizeAvail.cx : 0;
    info.nPos = ptNew.x;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    info.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    info.nPage = bNeedV ? (UINT)sizeAvail.cy : 0;
    info.nPos = ptNew.y;
    SetScrollInfo(SB_VERT, &info, TRUE);

    m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A scroll-bar control of the view answers for itself.
    if (pScrollBar != NULL)
    {
        if (!ReflectLastMsg(pScrollBar->GetSafeHwnd()))
            Default();
        return;
    }
    // The horizontal code goes in the low byte; 0xFF in the high byte matches no scroll code, so
    // the vertical axis does not move.
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL)
    {
        if (!ReflectLastMsg(pScrollBar->GetSafeHwnd()))
            Default();
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

// With bDoScroll FALSE only the result is computed: whether the code would move the view, without
// moving it.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    (void)nPos;
    // The new position of each axis from its code; the thumb's full 32-bit position comes from the bar.
    CPoint ptOrig = GetDeviceScrollPosition();
    CPoint pt = ptOrig;
    struct Axis
    {
        BYTE nCode;
        int nBar;
        LONG* pPos;
        int nPage;
        int nLine;
    } axes[2] = {{LOBYTE(nScrollCode), SB_HORZ, &pt.x, m_pageDev.cx, m_lineDev.cx},
                 {HIBYTE(nScrollCode), SB_VERT, &pt.y, m_pageDev.cy, m_lineDev.cy}};
    for (Axis& a : axes)
    {
        switch (a.nCode)
        {
        case SB_TOP:
            *a.pPos = 0;
            break;
        // INT_MAX is used as the far end; OnScrollBy then clamps it to the bar's limit.
        case SB_BOTTOM:
            *a.pPos = INT_MAX;
            break;
        case SB_LINEUP:
            *a.pPos -= a.nLine;
            break;
        case SB_LINEDOWN:
            *a.pPos += a.nLine;
            break;
        case SB_PAGEUP:
            *a.pPos -= a.nPage;
            break;
        case SB_PAGEDOWN:
            *a.pPos += a.nPage;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info = {};
            if (GetScrollInfo(a.nBar, &info, SIF_TRACKPOS))
                *a.pPos = info.nTrackPos;
            break;
        }
        default:
            break;
        }
    }
    CSize sizeScroll(pt.x - ptOrig.x, pt.y - ptOrig.y);
    BOOL bResult = OnScrollBy(sizeScroll, bDoScroll);
    // UpdateWindow repaints the scrolled-in area at once, so dragging the thumb redraws as it
    // goes.
    if (bResult && bDoScroll)
        UpdateWindow();
    return bResult;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    DWORD dwStyle = GetStyle();
    // An axis without its bar never moves, whatever is requested.
    if (!(dwStyle & WS_HSCROLL))
        sizeScroll.cx = 0;
    if (!(dwStyle & WS_VSCROLL))
        sizeScroll.cy = 0;
    int xOrig = GetScrollPos(SB_HORZ);
    int yOrig = GetScrollPos(SB_VERT);
    // The sum is done in 64 bits so that a large step cannot overflow before it is clamped.
    INT64 x = (INT64)xOrig + sizeScroll.cx;
    INT64 y = (INT64)yOrig + sizeScroll.cy;
    int xMax = (dwStyle & WS_HSCROLL) ? GetScrollLimit(SB_HORZ) : 0;
    int yMax = (dwStyle & WS_VSCROLL) ? GetScrollLimit(SB_VERT) : 0;
    x = x < 0 ? 0 : (x > xMax ? xMax : x);
    y = y < 0 ? 0 : (y > yMax ? yMax : y);
    // FALSE is returned when clamping leaves both axes where they were, for example paging down
    // when already at the bottom.
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (bDoScroll)
    {
        ScrollWindow(xOrig - (int)x, yOrig - (int)y);
        if (x != xOrig)
            SetScrollPos(SB_HORZ, (int)x);
        if (y != yOrig)
            SetScrollPos(SB_VERT, (int)y);
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    return DoMouseWheel(nFlags, zDelta, pt);
}

BOOL CScrollView::DoMouseWheel(UINT fFlags, short zDelta, CPoint point)
{
    (void)point;
    // Only plain wheel turns scroll: the vertical bar when there is one, else the horizontal one.
    if (fFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    DWORD dwStyle = GetStyle();
    BOOL bHasH = (dwStyle & WS_HSCROLL) != 0;
    BOOL bHasV = (dwStyle & WS_VSCROLL) != 0;
    if (!bHasH && !bHasV)
        return FALSE;
    UINT uLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &uLines, 0);
    int nPage = bHasV ? m_pageDev.cy : m_pageDev.cx;
    int nLine = bHasV ? m_lineDev.cy : m_lineDev.cx;
    int nDisplacement;
    // With the page-scroll setting each notch moves a whole page, upward for a positive zDelta.
    if (uLines == WHEEL_PAGESCROLL)
        nDisplacement = zDelta > 0 ? -nPage : nPage;
    else
    {
        // Lines per notch are scaled by the wheel's delta. One notch forward (120, WHEEL_DELTA)
        // with 3 lines of 20 pixels gives MulDiv(-120, 3, 120) = -3, so -60, scrolling up 60
        // pixels.
        nDisplacement = ::MulDiv(-zDelta, (int)uLines, WHEEL_DELTA) * nLine;
        // One turn scrolls at most a page.
        if (nDisplacement > nPage)
            nDisplacement = nPage;
        if (nDisplacement < -nPage)
            nDisplacement = -nPage;
    }
    BOOL bResult = OnScrollBy(bHasV ? CSize(0, nDisplacement) : CSize(nDisplacement, 0), TRUE);
    if (bResult)
        UpdateWindow();
    return bResult;
}
