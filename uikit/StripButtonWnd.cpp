// CStripButtonWnd: a small window showing one frame of an image strip for its normal, hover and pressed
// states.
#include "StripButtonWnd.h"

#include "ImageStrip.h"

BEGIN_MESSAGE_MAP(CStripButtonWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CStripButtonWnd::CStripButtonWnd()
    : m_nState(0), m_pStrip(NULL), m_bForwardMouse(FALSE), m_bTracking(FALSE), m_bOwnsStrip(FALSE)
{
}

CStripButtonWnd::~CStripButtonWnd()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_bOwnsStrip)
        delete m_pStrip;
}

BOOL CStripButtonWnd::Create(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    // The window class has an arrow cursor and a black background brush; the window starts with no
    // size until SetStrip sizes it.
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(NULL, IDC_ARROW),
                            (HBRUSH)::GetStockObject(BLACK_BRUSH), NULL);
    return CWnd::Create(lpszClass, NULL, dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

// Replaces any strip this window owns. The window is moved to (0, 0) with the size of one frame,
// and its owner positions it later.
void CStripButtonWnd::SetStrip(UINT nID, int nFrameWidth, int nFrameHeight)
{
    if (m_bOwnsStrip)
        delete m_pStrip;
    m_pStrip = new CImageStrip(nID, nFrameWidth, nFrameHeight);
    m_bOwnsStrip = TRUE;
    if (m_hWnd != NULL)
        MoveWindow(0, 0, m_pStrip->GetFrameWidth(), m_pStrip->GetFrameHeight(), TRUE);
}

// The state is the frame index that OnEraseBkgnd draws: 0 normal, 1 hover, 2 pressed.
void CStripButtonWnd::SetState(int nState)
{
    m_nState = nState;
    Invalidate(TRUE);
}

// Mouse messages are passed on only when forwarding is on. The point is converted to the parent's
// client coordinates.
void CStripButtonWnd::Forward(UINT message, UINT nFlags, CPoint point)
{
    CWnd* pParent = GetParent();
    if (!m_bForwardMouse || pParent == NULL)
        return;
    MapWindowPoints(pParent, &point, 1);
    pParent->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

BOOL CStripButtonWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_pStrip != NULL)
        m_pStrip->DrawFrame(pDC, (UINT)m_nState);
    return TRUE;
}

BOOL CStripButtonWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd, (void)nHitTest, (void)message;
    return FALSE; // the pointer keeps its shape
}

// Hover (after 1 ms) and leave are requested once; m_bTracking stays set until WM_MOUSELEAVE, and
// the next move asks again.
void CStripButtonWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&tme);
    }
    Forward(WM_MOUSEMOVE, nFlags, point);
}

LRESULT CStripButtonWnd::OnMouseHover(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    // The hover frame is used only when the strip has a second frame.
    SetState(m_pStrip != NULL && m_pStrip->GetFrameCount() > 1 ? 1 : 0);
    return 0;
}

LRESULT CStripButtonWnd::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    m_bTracking = FALSE;
    SetState(0);
    return 0;
}

void CStripButtonWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The pressed frame needs at least three frames; otherwise the button shows the normal frame.
    SetState(m_pStrip != NULL && m_pStrip->GetFrameCount() >= 3 ? 2 : 0);
    Forward(WM_LBUTTONDOWN, nFlags, point);
}

void CStripButtonWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The button returns to the hover frame on release.
    SetState(m_pStrip != NULL && m_pStrip->GetFrameCount() > 1 ? 1 : 0);
    Forward(WM_LBUTTONUP, nFlags, point);
}
