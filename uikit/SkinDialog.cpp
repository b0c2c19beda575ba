// CSkinDialog: frame painting, dragging by any point and the rounded window shape.
#include "SkinDialog.h"

#include "SkinConfig.h"

// Paints a skinned dialog frame, lets the user drag the window from any point and cuts the window
// to a rounded shape. The constructor loads the frame pieces before the window exists, and
// OnEraseBkgnd paints them with the skin's back and line colours.
BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_NCHITTEST()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent), m_bFrameLoaded(FALSE)
{
    // Load takes three ids from each start, so this loads bitmaps 110 to 112 for the top and 113
    // to 115 for the bottom.
    LoadFrameBitmaps();
    m_bFrameLoaded = TRUE;
}

CSkinDialog::~CSkinDialog() {}

void CSkinDialog::LoadFrameBitmaps()
{
    m_frame.Load(110, 113);
}

void CSkinDialog::ReloadFrameBitmaps()
{
    LoadFrameBitmaps();
}

void CSkinDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC)
{
    if (!m_bFrameLoaded)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    return m_frame.Paint(pDC, rc.Width(), rc.Height(), g_crBackCol, g_crLineCol);
}

// Any point inside the window answers HTCAPTION, so a press anywhere moves the window as if it
// were on its title bar.
LRESULT DragAnywhereHitTest(CWnd& wnd, CPoint point)
{
    CRect rc;
    wnd.GetWindowRect(&rc);
    if (rc.PtInRect(point))
        return HTCAPTION;
    return wnd.CWnd::OnNcHitTest(point);
}

LRESULT CSkinDialog::OnNcHitTest(CPoint point)
{
    return DragAnywhereHitTest(*this, point);
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Corner ellipses are 8 pixels wide and high. After SetWindowRgn the system owns hRgn, so it
    // is not deleted here.
    HRGN hRgn = CreateRoundRectRgn(0, 0, cx, cy, 8, 8);
    SetWindowRgn(hRgn, TRUE);
    Invalidate();
}
