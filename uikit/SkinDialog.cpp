// CSkinDialog: frame painting, dragging by any point and the rounded window shape.
#include "SkinDialog.h"

#include "SkinConfig.h"

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_NCHITTEST()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent), m_bFrameLoaded(FALSE)
{
    LoadFrameBitmaps();
    m_bFrameLoaded = TRUE;
}

CSkinDialog::~CSkinDialog()
{
    m_bmpTopLeft.DeleteObject();
    m_bmpTopMid.DeleteObject();
    m_bmpTopRight.DeleteObject();
    m_bmpBottomLeft.DeleteObject();
    m_bmpBottomMid.DeleteObject();
    m_bmpBottomRight.DeleteObject();
}

void CSkinDialog::LoadFrameBitmaps()
{
    m_bmpTopLeft.Attach(LoadSkinBitmap(110));
    m_bmpTopMid.Attach(LoadSkinBitmap(111));
    m_bmpTopRight.Attach(LoadSkinBitmap(112));
    m_bmpBottomLeft.Attach(LoadSkinBitmap(113));
    m_bmpBottomMid.Attach(LoadSkinBitmap(114));
    m_bmpBottomRight.Attach(LoadSkinBitmap(115));
}

void CSkinDialog::ReloadFrameBitmaps()
{
    m_bmpTopLeft.DeleteObject();
    m_bmpTopMid.DeleteObject();
    m_bmpTopRight.DeleteObject();
    m_bmpBottomLeft.DeleteObject();
    m_bmpBottomMid.DeleteObject();
    m_bmpBottomRight.DeleteObject();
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
    CDC dcMem;
    if (!m_bFrameLoaded || !dcMem.CreateCompatibleDC(pDC))
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    int w = rc.Width(), h = rc.Height();

    // Each piece is copied only when the skin holds its bitmap.
    struct Piece
    {
        CBitmap* pBitmap;
        int x, y, cx, cy, cxSrc, cySrc;
    } pieces[] = {
        {&m_bmpTopLeft, 0, 0, 10, 32, 10, 32},
        {&m_bmpTopMid, 10, 0, w - 10, 32, 1, 32},
        {&m_bmpTopRight, w - 11, 0, 10, 32, 10, 32},
        {&m_bmpBottomLeft, 0, h - 7, 6, 6, 6, 6},
        {&m_bmpBottomMid, 6, h - 7, w - 6, 6, 1, 6},
        {&m_bmpBottomRight, w - 7, h - 7, 6, 6, 6, 6},
    };
    HGDIOBJ hOld = NULL;
    for (const Piece& p : pieces)
    {
        if (p.pBitmap->GetSafeHandle() == NULL)
            continue;
        HGDIOBJ hPrev = dcMem.SelectObject(p.pBitmap->GetSafeHandle());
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
    CBrush brBody(g_crBackCol);
    pDC->FillRect(&rcBody, &brBody);

    CPen pen(PS_SOLID, 1, g_crLineCol);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(0, 32);
    pDC->LineTo(0, h - 6);
    pDC->MoveTo(w - 2, 32);
    pDC->LineTo(w - 2, h - 6);
    pDC->SelectObject(pOldPen);
    return TRUE;
}

LRESULT CSkinDialog::OnNcHitTest(CPoint point)
{
    CRect rc;
    GetWindowRect(&rc);
    if (rc.PtInRect(point))
        return HTCAPTION;
    return CDialog::OnNcHitTest(point);
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    HRGN hRgn = CreateRoundRectRgn(0, 0, cx, cy, 8, 8);
    SetWindowRgn(hRgn, TRUE);
    Invalidate();
}
