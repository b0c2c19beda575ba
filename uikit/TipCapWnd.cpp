// CTipCapWnd: a tooltip piece painted with its bitmap.
#include "TipCapWnd.h"

#include "BitmapDialog.h"

BEGIN_MESSAGE_MAP(CTipCapWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTipCapWnd::CTipCapWnd() {}

CTipCapWnd::~CTipCapWnd()
{
    // The window is destroyed before the bitmap that OnEraseBkgnd paints from is freed.
    if (m_hWnd != NULL)
        DestroyWindow();
    m_bitmap.DeleteObject();
}

BOOL CTipCapWnd::Create(HBITMAP hBitmap)
{
    // A bitmap from an earlier call is freed first; the new handle is attached, so this object
    // deletes it from then on.
    m_bitmap.DeleteObject();
    if (hBitmap != NULL)
        m_bitmap.Attach(hBitmap);
    BITMAP bm = {};
    if (hBitmap != NULL)
        m_bitmap.GetBitmap(&bm);
    LPCTSTR lpszClass = AfxRegisterWndClass(0, NULL, NULL, NULL);
    CWnd* pMain = AfxGetMainWnd();
    // The popup's size is the bitmap's, or 0 by 0 without one; CTipPopup resizes it later with
    // SetWindowPos.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, lpszClass, "", WS_POPUP, 0, 0, bm.bmWidth, bm.bmHeight,
        pMain != NULL ? pMain->GetSafeHwnd() : NULL, NULL);
}

void CTipCapWnd::CutToAlpha()
{
    HRGN hRgn = CBitmapDialog::RegionFromAlpha((HBITMAP)m_bitmap.GetSafeHandle());
    if (hRgn != NULL)
        SetWindowRgn(hRgn, FALSE);
}

BOOL CTipCapWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_bitmap.GetSafeHandle() != NULL)
    {
        CRect rc;
        GetClientRect(&rc);
        // A pattern brush tiles the bitmap, so a window wider than its bitmap repeats it across
        // the client area.
        CBrush brush(&m_bitmap);
        pDC->FillRect(&rc, &brush);
    }
    return TRUE;
}
