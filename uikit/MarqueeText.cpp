// CMarqueeText: text entering over the right edge, then leaving over the left edge, again and again.
#include "MarqueeText.h"

#include "DrawHelpers.h"
#include "UIFont.h"

namespace
{
// Timer 100 is the ID the owner's OnTimer checks before calling Step. The text moves kStep pixels
// on each tick.
const UINT_PTR kTimerScroll = 100;
const int kStep = 2;
}

CMarqueeText::CMarqueeText() : m_pOwner(NULL), m_nTextWidth(0), m_nPhase(0)
{
    m_szText[0] = '\0';
    SetRectEmpty(&m_rcArea);
    SetRectEmpty(&m_rcText);
    LOGFONT lf;
    if (g_fontUI.GetSafeHandle() != NULL)
        g_fontUI.GetLogFont(&lf);
    else
        ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // The size is grown by two units in whichever sign the height uses. A positive value is a cell
    // height and a negative value a character height.
    lf.lfHeight = lf.lfHeight > 0 ? lf.lfHeight + 2 : lf.lfHeight - 2;
    lf.lfWeight = FW_SEMIBOLD;
    m_font.CreateFontIndirect(&lf);
}

CMarqueeText::~CMarqueeText() { m_font.DeleteObject(); }

void CMarqueeText::InvalidateArea(const RECT& rc)
{
    if (m_pOwner != NULL && m_pOwner->GetSafeHwnd() != NULL)
        m_pOwner->InvalidateRect(&rc, TRUE);
}

// SetText does nothing without an owner. An empty or null text stops the timer and clears the
// area.
void CMarqueeText::SetText(const char* pszText)
{
    if (m_pOwner == NULL)
        return;
    if (pszText == NULL || pszText[0] == '\0')
    {
        m_szText[0] = '\0';
        m_nTextWidth = 0;
        if (m_pOwner->GetSafeHwnd() != NULL)
            m_pOwner->KillTimer(kTimerScroll);
        InvalidateArea(m_rcArea);
        return;
    }
    // A longer text is cut to the buffer, never inside a double-byte character.
    size_t n = 0;
    while (pszText[n] != '\0')
    {
        size_t nChar = IsDBCSLeadByte((BYTE)pszText[n]) && pszText[n + 1] != '\0' ? 2 : 1;
        // One byte is always kept for the terminator. If a two-byte character would pass that
        // limit, the cut falls before its lead byte.
        if (n + nChar > sizeof(m_szText) - 1)
            break;
        n += nChar;
    }
    memcpy(m_szText, pszText, n);
    m_szText[n] = '\0';

    // Scrolling starts with a zero-width rectangle at the area's right edge, in phase 0.
    m_rcText = m_rcArea;
    m_rcText.left = m_rcText.right;
    InvalidateArea(m_rcArea);
    m_nPhase = 0;
    CDC* pDC = m_pOwner->GetDC();
    CFont* pOldFont = pDC->SelectObject(&m_font);
    // The width is measured with the marquee's own font, since that is the font Paint draws with.
    m_nTextWidth = MeasureText(pDC, m_szText).cx;
    pDC->SelectObject(pOldFont);
    m_pOwner->ReleaseDC(pDC);
    // Without a window the timer would be a thread timer that nothing ever stops; the window starts it.
    if (m_pOwner->GetSafeHwnd() != NULL)
        m_pOwner->SetTimer(kTimerScroll, 100);
}

// Phase 0 moves the left edge left by 2 pixels until the rectangle is as wide as the area. Then
// phase 1 starts, with the text's full width at the area's left, and moves the right edge in. For
// an area from 0 to 100 and a 150-pixel text, phase 0 takes 50 ticks and phase 1 takes 75; then
// the cycle starts again at the right.
void CMarqueeText::Step()
{
    if (m_pOwner == NULL || m_szText[0] == '\0')
        return;
    if (m_nPhase == 0)
    {
        m_rcText.left -= kStep;
        if (m_rcText.right - m_rcText.left >= m_rcArea.right - m_rcArea.left)
        {
            m_nPhase = 1;
            m_rcText.left = m_rcArea.left;
            m_rcText.right = m_rcArea.left + m_nTextWidth;
        }
        InvalidateArea(m_rcText);
        return;
    }
    m_rcText.right -= kStep;
    if (m_rcText.right - m_rcText.left <= 0)
    {
        m_nPhase = 0;
        m_rcText.left = m_rcText.right = m_rcArea.right;
    }
    InvalidateArea(m_rcArea);
}

void CMarqueeText::Paint(CDC* pDC)
{
    if (m_szText[0] == '\0')
        return;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    CFont* pOldFont = pDC->SelectObject(&m_font);
    int nSaved = pDC->SaveDC();
    // Drawing is clipped to the moving rectangle, so only the part of the text that has come in
    // shows. RestoreDC removes the clip again.
    pDC->IntersectClipRect(&m_rcText);
    CRect rc(m_rcText);
    pDC->DrawText(m_szText, -1, &rc, DrawFormat());
    pDC->RestoreDC(nSaved);
    pDC->SelectObject(pOldFont);
}
