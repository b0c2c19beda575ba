// One tab of the whiteboard's tab bar.
#include "DlgTabItem.h"

#include <initializer_list>

#include "IWBFrame.h"
#include "SkinConfig.h"
#include "UIFont.h"

namespace
{
// Copies a bitmap (or its 1-pixel column stretched) into a rectangle of the DC.
void Blit(CDC* pDC, HBITMAP hbm, int x, int y, int cx, int cy, bool bStretch)
{
    // Nothing is drawn for a missing bitmap or an empty rectangle. In stretch mode only the
    // bitmap's first column (1 pixel wide, cy high) is the source, and it is stretched across cx.
    if (hbm == NULL || cx <= 0 || cy <= 0)
        return;
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    // The previous object is put back before dcMem goes away, so the bitmap is no longer selected
    // into a DC and FreeBitmaps can delete it later.
    HGDIOBJ hOld = ::SelectObject(dcMem.GetSafeHdc(), hbm);
    if (bStretch)
        pDC->StretchBlt(x, y, cx, cy, &dcMem, 0, 0, 1, cy, SRCCOPY);
    else
        pDC->BitBlt(x, y, cx, cy, &dcMem, 0, 0, SRCCOPY);
    ::SelectObject(dcMem.GetSafeHdc(), hOld);
}
} // namespace

// WM_MOUSELEAVE has no ON_WM_ macro. It only arrives after OnMouseMove has asked for it with
// TrackMouseEvent.
BEGIN_MESSAGE_MAP(CDlgTabItem, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgTabItem::CDlgTabItem(DWORD dwViewId, LPCSTR lpszTitle, BOOL bOperate)
    : CDialog(IDD), m_dwViewId(dwViewId), m_strTitle(lpszTitle), m_bActive(FALSE), m_bSkinLoaded(FALSE),
      m_bSeparator(FALSE), m_nWidth(NARROW_WIDTH), m_bBlank(FALSE), m_bOperate(bOperate), m_hbmLeft(NULL),
      m_hbmMiddle(NULL), m_hbmRight(NULL), m_hbmBody(NULL), m_hbmSeparator(NULL), m_bTracking(FALSE),
      m_bTipEnabled(FALSE), m_bTipCreated(FALSE)
{
}

// The item is created as a modeless child from the IDD template. OnInitDialog then loads its
// bitmaps and works out m_nWidth from the title.
BOOL CDlgTabItem::CreateItem(CWnd* pParent)
{
    return Create(IDD, pParent);
}

void CDlgTabItem::LoadBitmaps()
{
    m_hbmLeft = LoadSkinBitmap(735);
    m_hbmMiddle = LoadSkinBitmap(736);
    m_hbmRight = LoadSkinBitmap(737);
    m_hbmBody = LoadSkinBitmap(620);
    m_hbmSeparator = LoadSkinBitmap(738);
}

void CDlgTabItem::FreeBitmaps()
{
    // The loop walks the addresses of the five handle fields, so each handle is deleted and set to
    // NULL. A second call finds only NULLs and deletes nothing.
    for (HBITMAP* p : {&m_hbmLeft, &m_hbmMiddle, &m_hbmRight, &m_hbmBody, &m_hbmSeparator})
    {
        if (*p != NULL)
            ::DeleteObject(*p);
        *p = NULL;
    }
}

// Invalidate is called only when the window exists, so the skin can be reloaded before the item is
// created.
void CDlgTabItem::RefreshSkin()
{
    FreeBitmaps();
    LoadBitmaps();
    if (m_hWnd != NULL)
        Invalidate();
}

BOOL CDlgTabItem::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadBitmaps();
    // OnEraseBkgnd draws nothing until this flag is set.
    m_bSkinLoaded = TRUE;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(&g_fontUI);
    CSize size = dc.GetTextExtent(m_strTitle);
    dc.SelectObject(pOld);
    // The title is measured in g_fontUI, the font it is drawn in. A 100-pixel title is at least
    // WIDE_TITLE, so it gets width 160 and a tip. A 60-pixel title gets width 90 and no tip.
    m_nWidth = WidthForTitle(size.cx);
    m_bTipEnabled = size.cx >= WIDE_TITLE;
    return TRUE;
}

void CDlgTabItem::OnDestroy()
{
    // The tip's windows exist only if OnMouseMove created them.
    if (m_bTipCreated)
        m_tip.Destroy();
    m_bTipCreated = FALSE;
    FreeBitmaps();
    CDialog::OnDestroy();
}

BOOL CDlgTabItem::OnEraseBkgnd(CDC* pDC)
{
    if (!m_bSkinLoaded)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    // The active tab is three pieces: a 9-pixel left cap, a stretched middle from x = 9 over w - 4
    // pixels, and a right cap drawn last at w - 9. For w = 90 the middle spans 9 to 95, and the
    // right cap covers 81 to 90.
    int w = m_nWidth, h = 27;
    if (m_bActive)
    {
        Blit(pDC, m_hbmLeft, 0, 0, 9, h, false);
        Blit(pDC, m_hbmMiddle, 9, 0, w - 4, h, true);
        Blit(pDC, m_hbmRight, w - 9, 0, 9, h, false);
    }
    else
    {
        // With a separator, the body leaves the last 2 pixels for the separator bitmap.
        Blit(pDC, m_hbmBody, 0, 0, m_bSeparator ? w - 2 : w, h, true);
        if (m_bSeparator)
            Blit(pDC, m_hbmSeparator, w - 2, 0, 2, h, false);
    }
    // The title is measured in the font it is drawn in (the DC's own font is narrower, and a title measured
    // in it would be cut short).
    CFont* pOld = pDC->SelectObject(&g_fontUI);
    CSize ext = pDC->GetTextExtent(m_strTitle);
    // At least 12 pixels are kept free on each side. For w = 90 and an 80-pixel title, cxText is
    // 66 and the rectangle runs from 12 to 78, so DrawText ends the title with an ellipsis.
    int cxText = ext.cx < w - 24 ? ext.cx : w - 24;
    // The text is centred vertically, then moved down 5 pixels on the active tab and 3 on the
    // others.
    int top = (rc.Height() - ext.cy) / 2 + (m_bActive ? 5 : 3);
    CRect rcText((w - cxText) / 2, top, (w - cxText) / 2 + cxText, top + ext.cy);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(m_strTitle, &rcText, DT_CENTER | DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(pOld);
    return 0;
}

void CDlgTabItem::OnPaint()
{
    // Everything is drawn while erasing.
    CPaintDC dc(this);
}

void CDlgTabItem::OnLButtonDown(UINT, CPoint)
{
    if (!m_bOperate)
        return;
    CWnd* pParent = GetParent();
    if (pParent == NULL)
        return;
    // The blank item sends code 3 with no view id, and a board's tab sends code 1 with its id.
    // SendMessage lets the bar handle the click before this returns.
    if (m_bBlank)
        pParent->SendMessage(WM_WB_TAB_COMMAND, 3, 0);
    else
        pParent->SendMessage(WM_WB_TAB_COMMAND, 1, (LPARAM)m_dwViewId);
}

void CDlgTabItem::OnLButtonDblClk(UINT, CPoint)
{
    // A double click sends code 2, and is ignored on the blank item.
    if (!m_bOperate || m_bBlank)
        return;
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        pParent->SendMessage(WM_WB_TAB_COMMAND, 2, (LPARAM)m_dwViewId);
}

void CDlgTabItem::OnMouseMove(UINT, CPoint)
{
    if (!m_bTipEnabled)
        return;
    if (!m_bTracking)
    {
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
        // Leave tracking is asked for once per entry. OnMouseLeave clears m_bTracking so that the
        // next entry asks again.
        m_bTracking = ::TrackMouseEvent(&tme);
    }
    // The tip's popup windows are made when first needed: most tabs never show one.
    if (!m_bTipCreated)
        m_bTipCreated = m_tip.Create();
    if (m_bTipCreated && !m_tip.IsVisible())
    {
        CRect rc;
        GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates. The tip appears a third of the way across the
        // tab, just below its bottom edge.
        m_tip.Show(rc.left + rc.Width() / 3, rc.bottom, m_strTitle);
    }
}

LRESULT CDlgTabItem::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracking = FALSE;
    if (m_bTipCreated)
        m_tip.Hide();
    return 0;
}
