// CTipPopup: creation, placement and hiding of the three tooltip pieces.
#include "TipPopup.h"

#include "SkinConfig.h"

namespace
{
const int kTipHeight = 20;
const int kLeftCapWidth = 16;
const int kRightCapWidth = 8;
}

CTipPopup::CTipPopup() {}

CTipPopup::~CTipPopup() { Destroy(); }

BOOL CTipPopup::Create()
{
    // Each piece takes the bitmap it is given; the two caps are cut to their bitmap's alpha shape
    // while the middle stays rectangular. A failure returns at once and leaves the pieces made so
    // far for Destroy.
    if (!m_wndLeft.Create(LoadSkinBitmap(134)))
        return FALSE;
    m_wndLeft.CutToAlpha();
    if (!m_wndRight.Create(LoadSkinBitmap(136)))
        return FALSE;
    m_wndRight.CutToAlpha();
    return m_wndMiddle.Create(LoadSkinBitmap(135));
}

void CTipPopup::Destroy()
{
    if (m_wndLeft.m_hWnd != NULL)
        m_wndLeft.DestroyWindow();
    if (m_wndMiddle.m_hWnd != NULL)
        m_wndMiddle.DestroyWindow();
    if (m_wndRight.m_hWnd != NULL)
        m_wndRight.DestroyWindow();
}

void CTipPopup::Show(int nLeft, int nTop, const CString& strText)
{
    if (strText.IsEmpty() || m_wndLeft.m_hWnd == NULL || m_wndMiddle.m_hWnd == NULL || m_wndRight.m_hWnd == NULL)
        return;
    // Read before any piece is moved, since showing the left piece would make it TRUE.
    BOOL bWasVisible = IsVisible();
    // Shown without taking the activation, above every other window.
    const UINT nFlags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    m_wndLeft.SetWindowPos(&CWnd::wndTopMost, nLeft, nTop, kLeftCapWidth, kTipHeight, nFlags);

    // The text is measured in the middle window's own device context, with its default font.
    CDC* pDC = m_wndMiddle.GetDC();
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(pDC->m_hDC, strText, strText.GetLength(), &size);
    m_wndMiddle.ReleaseDC(pDC);
    // The middle is exactly as wide as the text: at left 100 with text 60 pixels wide, the middle
    // starts at 116 and the 8-pixel right cap at 176.
    int w = size.cx;
    m_wndMiddle.m_strText = strText;
    m_wndMiddle.SetWindowPos(&CWnd::wndTopMost, nLeft + kLeftCapWidth, nTop, w, kTipHeight, nFlags);
    m_wndRight.SetWindowPos(&CWnd::wndTopMost, nLeft + kLeftCapWidth + w, nTop, kRightCapWidth, kTipHeight, nFlags);
    // A tip that was already showing gets all three pieces repainted for the new text and
    // positions.
    if (bWasVisible)
    {
        m_wndLeft.Invalidate();
        m_wndMiddle.Invalidate();
        m_wndRight.Invalidate();
    }
}

void CTipPopup::Hide()
{
    CTipCapWnd* pieces[] = {&m_wndLeft, &m_wndMiddle, &m_wndRight};
    for (CTipCapWnd* p : pieces)
        if (p->m_hWnd != NULL)
            p->MoveWindow(0, 0, 0, 0);
    m_wndMiddle.m_strText.Empty();
}

// Only the left piece is asked, because Show places all three together.
BOOL CTipPopup::IsVisible() { return m_wndLeft.m_hWnd != NULL && m_wndLeft.IsWindowVisible(); }
