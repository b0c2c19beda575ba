// CControlBar: its side of the frame's layout, its borders, idle updates and forwarding to its parent.
#include "WinState.h"

#include <afxext.h>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

namespace
{
// Width of the etched edge a CBRS_BORDER_* style draws.
const int c_cxEdge = 2;
} // namespace

// No borders and no style bits until SetBorders and SetBarStyle are called.
CControlBar::CControlBar()
    : m_cxLeftBorder(0), m_cxRightBorder(0), m_cyTopBorder(0), m_cyBottomBorder(0), m_dwStyle(0)
{
}

CControlBar::~CControlBar() {}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    // Extra insets inside the etched edges, read by CalcInsideRect; nothing is redrawn here.
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle)
        return;
    // Bits outside CBRS_ALL are dropped before storing.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips(TRUE);
    if (m_hWnd != NULL)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Shrinks rect by 2 pixels per border style and then by the extra insets. From an empty rect, with
// top and bottom borders and m_cyTopBorder 1, top goes 0 to 2 to 3 and bottom to -2.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    (void)bHorz;
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += c_cxEdge;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += c_cxEdge;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= c_cxEdge;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= c_cxEdge;
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Stretched along its side; across it only the borders.
    CRect rect(0, 0, 0, 0);
    CalcInsideRect(rect, bHorz);
    // Negating gives total border thickness: with that example, height is -(-2 - 3) = 5.
    CSize size(-rect.Width(), -rect.Height());
    if (bStretch && bHorz)
        size.cx = 32767;
    if (bStretch && !bHorz)
        size.cy = 32767;
    return size;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    // A hidden bar takes no space.
    if (!(GetStyle() & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;
    CRect rect(lpLayout->rect);
    CSize sizeAvail = rect.Size();
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(lpLayout->bStretch, bHorz);
    // Clips to the space left, and a negative space becomes 0.
    if (size.cx > sizeAvail.cx)
        size.cx = sizeAvail.cx < 0 ? 0 : sizeAvail.cx;
    if (size.cy > sizeAvail.cy)
        size.cy = sizeAvail.cy < 0 ? 0 : sizeAvail.cy;
    if (bHorz)
    {
        // A horizontal bar adds its height to the total and keeps the widest width.
        lpLayout->sizeTotal.cy += size.cy;
        if (size.cx > lpLayout->sizeTotal.cx)
            lpLayout->sizeTotal.cx = size.cx;
        // Top-aligned bars take the top of the remaining rect; otherwise the bar moves to the
        // bottom. With a rect from 0 to 400 and size.cy 30, the bar gets top 370 and the rect's
        // bottom becomes 370.
        if (m_dwStyle & CBRS_ALIGN_TOP)
            lpLayout->rect.top += size.cy;
        else
        {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    }
    else
    {
        lpLayout->sizeTotal.cx += size.cx;
        if (size.cy > lpLayout->sizeTotal.cy)
            lpLayout->sizeTotal.cy = size.cy;
        if (m_dwStyle & CBRS_ALIGN_LEFT)
            lpLayout->rect.left += size.cx;
        else
        {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    // The bar's final rect is its top-left corner plus the clipped size.
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // A NULL hDWP means a measuring pass only: the totals and the rect shrink, but the bar is not
    // moved.
    if (lpLayout->hDWP != NULL)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A visible bar in a frame asks the frame's handlers (a bar outside any frame is left alone).
    if (GetStyle() & WS_VISIBLE)
    {
        // wParam is passed on unchanged as OnUpdateCmdUI's second argument.
        CFrameWnd* pTarget = GetParentFrame();
        if (pTarget != NULL)
            OnUpdateCmdUI(pTarget, (BOOL)wParam);
    }
    return 0;
}

void CControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    CRect rect(0, 0, 0, 0);
    // From an empty rect CalcInsideRect returns positive left and top and negative right and
    // bottom offsets, so adding them shrinks the proposed client rect.
    CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
    RECT& rc = lpncsp->rgrc[0];
    rc.left += rect.left;
    rc.top += rect.top;
    rc.right += rect.right;
    rc.bottom += rect.bottom;
    // Clamping keeps the client rect from turning inside out when the bar is smaller than its
    // borders.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

void CControlBar::OnNcPaint()
{
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    // Both rects are moved to window coordinates so they can be compared; equal rects mean no
    // nonclient area to paint.
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    if (rectClient == rectWindow)
        return;
    CWindowDC dc(this);
    // Excluding the client area limits painting to the border band.
    dc.ExcludeClipRect(&rectClient);
    dc.FillSolidRect(&rectWindow, ::GetSysColor(COLOR_BTNFACE));
    // Each border style draws an etched edge: shadow outside, highlight inside.
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF crLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const CRect& r = rectWindow;
    if (m_dwStyle & CBRS_BORDER_TOP)
    {
        // Each edge is two 1-pixel lines, matching the 2 pixels that c_cxEdge reserves.
        dc.FillSolidRect(r.left, r.top, r.Width(), 1, crShadow);
        dc.FillSolidRect(r.left, r.top + 1, r.Width(), 1, crLight);
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
    {
        dc.FillSolidRect(r.left, r.bottom - 2, r.Width(), 1, crShadow);
        dc.FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, crLight);
    }
    if (m_dwStyle & CBRS_BORDER_LEFT)
    {
        dc.FillSolidRect(r.left, r.top, 1, r.Height(), crShadow);
        dc.FillSolidRect(r.left + 1, r.top, 1, r.Height(), crLight);
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT)
    {
        dc.FillSolidRect(r.right - 2, r.top, 1, r.Height(), crShadow);
        dc.FillSolidRect(r.right - 1, r.top, 1, r.Height(), crLight);
    }
}

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        // What the bar does not handle itself (commands of controls on it, tip texts) goes to its parent.
        LRESULT lResult = 0;
        // The bar's own message map goes first. Only unhandled messages are sent to the parent and
        // its result is returned; with no parent, default processing runs.
        if (OnWndMsg(nMsg, wParam, lParam, &lResult))
            return lResult;
        HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndParent != NULL)
            return ::SendMessage(hWndParent, nMsg, wParam, lParam);
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}
