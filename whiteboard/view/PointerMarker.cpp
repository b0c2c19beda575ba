// CPointerMarker: the red disc that shows the presenter's pointer.
#include "PointerMarker.h"

BEGIN_MESSAGE_MAP(CPointerMarker, CWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CPointerMarker::CPointerMarker() : m_ptCentre{0, 0}, m_crColor(0x0000FF) {}

BOOL CPointerMarker::CreateMarker(CWnd* pParent)
{
    // No background brush is registered, so OnEraseBkgnd paints the whole window itself.
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), 0, 0);
    // Created without WS_VISIBLE, so the marker stays hidden until it is shown elsewhere.
    return CreateEx(0, lpszClass, NULL, WS_CHILD, 0, 0, SIZE_PX, SIZE_PX, pParent->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)CONTROL_ID);
}

int CPointerMarker::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    HRGN hRgn = ::CreateEllipticRgn(rc.left, rc.top, rc.right, rc.bottom);
    // On success the window owns the region; it is deleted here only if SetWindowRgn refused it.
    if (hRgn != NULL && !SetWindowRgn(hRgn, FALSE))
        ::DeleteObject(hRgn);
    return 0;
}

// The disc is drawn during erasing in m_crColor (0x0000FF is red in COLORREF's BGR order), and the
// elliptic window region clips everything outside it.
BOOL CPointerMarker::OnEraseBkgnd(CDC* pDC)
{
    CWnd::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    CPen pen(PS_SOLID, 1, m_crColor);
    CBrush brush(m_crColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    pDC->SetBrushOrg(rcWnd.left % 8, rcWnd.top % 8);
    pDC->Ellipse(&rc);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    return TRUE;
}

void CPointerMarker::OnPaint()
{
    // Only validates the update region; all drawing happens in OnEraseBkgnd.
    CPaintDC dc(this);
}

void CPointerMarker::MoveTo(POINT pt)
{
    m_ptCentre = pt;
    // The square window is placed so its centre lies on pt.
    SetWindowPos(NULL, pt.x - SIZE_PX / 2, pt.y - SIZE_PX / 2, SIZE_PX, SIZE_PX,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(TRUE);
    // Repaints at once so the marker follows the pointer without waiting for the message queue.
    UpdateWindow();
}
