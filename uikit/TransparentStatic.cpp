// CTransparentStatic: text-only painting, alignment, bold fonts and clean text changes.
#include "TransparentStatic.h"

#include "UIFont.h"

IMPLEMENT_DYNAMIC(CTransparentStatic, CStatic)

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

static void CopyUIFont(CFont* pFont, int nGrow, int nWeight)
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    if (g_fontUI.GetSafeHandle() != NULL)
        g_fontUI.GetLogFont(&lf);
    else
        ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (nGrow != 0)
    {
        // The height grows in magnitude: a negative height becomes more negative.
        lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - nGrow : lf.lfHeight + nGrow;
        lf.lfWeight = nWeight;
    }
    pFont->CreateFontIndirect(&lf);
}

CTransparentStatic::CTransparentStatic()
    : m_crText(RGB(0, 0, 0)), m_bWordWrap(FALSE), m_pFont(new CFont), m_bLeft(FALSE), m_bCenter(FALSE)
{
    CopyUIFont(m_pFont, 0, 0);
}

CTransparentStatic::~CTransparentStatic() { delete m_pFont; }

void CTransparentStatic::ReplaceFont(int nGrow, int nWeight)
{
    delete m_pFont;
    m_pFont = new CFont;
    CopyUIFont(m_pFont, nGrow, nWeight);
}

void CTransparentStatic::SetBoldFont() { ReplaceFont(2, FW_BOLD); }

void CTransparentStatic::SetSemiboldFont() { ReplaceFont(1, FW_SEMIBOLD); }

UINT CTransparentStatic::GetDrawFlags() const
{
    if (m_bWordWrap)
        return DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    UINT nAlign = m_bLeft ? DT_LEFT : (m_bCenter ? DT_CENTER : DT_RIGHT);
    return DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER | nAlign;
}

void CTransparentStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CString strText;
    GetWindowText(strText);
    CFont* pOldFont = dc.SelectObject(m_pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    dc.DrawText(strText, &rc, GetDrawFlags());
    dc.SelectObject(pOldFont);
}

LRESULT CTransparentStatic::OnSetText(WPARAM, LPARAM)
{
    LRESULT lResult = Default();
    // The parent repaints its background under the label first, so no part of the old text remains. Its
    // background is erased through a DC that keeps the label's area: an erase the window manager runs leaves
    // children out under Wine, and some panels' WM_PAINT only validates, so neither would reach it.
    CWnd* pParent = GetParent();
    if (pParent != NULL)
    {
        CRect rc;
        GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        if (pParent->IsWindowVisible())
        {
            HDC hdc = ::GetDCEx(pParent->m_hWnd, NULL, DCX_CACHE | DCX_CLIPSIBLINGS);
            if (hdc != NULL)
            {
                ::IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
                pParent->SendMessage(WM_ERASEBKGND, (WPARAM)hdc);
                ::ReleaseDC(pParent->m_hWnd, hdc);
            }
        }
        pParent->InvalidateRect(&rc, TRUE);
        pParent->UpdateWindow();
        // Then the new text, over the fresh background (a parent that clips its children leaves the label out).
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return lResult;
}

HBRUSH CTransparentStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}
