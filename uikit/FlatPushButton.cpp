// CFlatPushButton: hover found by a 10 ms timer while the mouse moves over it; link-style painting.
#include "FlatPushButton.h"

#include "SkinConfig.h"

namespace
{
const UINT_PTR kTimerHover = 1;
const UINT kIDC_HAND = 496; // the program's hand cursor
}

// One flag is shared by every instance. It records whether some button is currently shown lit, so
// entering a button invalidates it only once.
BOOL CFlatPushButton::s_bLit = FALSE;

BEGIN_MESSAGE_MAP(CFlatPushButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CFlatPushButton::CFlatPushButton() : m_bMouseDown(FALSE), m_bHot(FALSE)
{
    m_hHandCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kIDC_HAND));
    if (m_hHandCursor == NULL) // a program without its own hand cursor uses the system's
        m_hHandCursor = ::LoadCursor(NULL, IDC_HAND);
}

CFlatPushButton::~CFlatPushButton() { m_fontUnderline.DeleteObject(); }

void CFlatPushButton::OnMouseMove(UINT nFlags, CPoint point)
{
    // Each mouse move restarts the 10 ms timer. The timer keeps firing until OnTimer finds the
    // cursor outside, so leaving is noticed even without a further move message here.
    SetTimer(kTimerHover, 10);
    CButton::OnMouseMove(nFlags, point);
}

void CFlatPushButton::OnTimer(UINT_PTR nIDEvent)
{
    (void)nIDEvent;
    CPoint pt;
    GetCursorPos(&pt);
    CRect rc;
    GetWindowRect(&rc);
    // GetCursorPos and GetWindowRect both give screen coordinates. While the mouse button is held
    // down, the hot state is left unchanged.
    if (!m_bMouseDown && rc.PtInRect(pt))
    {
        m_bHot = TRUE;
        if (!s_bLit)
        {
            s_bLit = TRUE;
            Invalidate();
        }
        // Default passes the timer message on to the base window procedure.
        Default();
        return;
    }
    // Leaving while the button is held keeps m_bHot, so the frame stays until button-up clears it.
    if (!m_bMouseDown)
        m_bHot = FALSE;
    KillTimer(kTimerHover);
    if (s_bLit)
        Invalidate();
    s_bLit = FALSE;
}

void CFlatPushButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bMouseDown = TRUE;
    CButton::OnLButtonDown(nFlags, point);
}

void CFlatPushButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bMouseDown = FALSE;
    // Release clears the lit look. If the cursor is still over the button, the timer started by
    // the next move lights it again.
    if (m_bHot)
    {
        m_bHot = FALSE;
        Invalidate();
    }
    CButton::OnLButtonUp(nFlags, point);
}

BOOL CFlatPushButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The hand cursor shows only while the button is hot; otherwise the base class picks the
    // cursor.
    if (m_bHot)
    {
        ::SetCursor(m_hHandCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CFlatPushButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The background comes from the skin colour, and the text is drawn in blue like a link.
    CBrush brush(g_crBackCol);
    pDC->FillRect(&rcClient, &brush);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 255));
    CRect rc(lpDIS->rcItem);
    CFont* pOldFont = NULL;
    if (m_bHot)
    {
        COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW), crHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // When the button is pressed, the 3D edge colours are swapped so the frame looks sunken.
        if (lpDIS->itemState & ODS_SELECTED)
            pDC->Draw3dRect(&rc, crShadow, crHighlight);
        else
            pDC->Draw3dRect(&rc, crHighlight, crShadow);
        // The underlined font is made once, from the button's font or else the default GUI font,
        // and is kept until the destructor.
        if (m_fontUnderline.GetSafeHandle() == NULL)
        {
            LOGFONT lf;
            CFont* pFont = GetFont();
            if (pFont != NULL && pFont->GetSafeHandle() != NULL)
                pFont->GetLogFont(&lf);
            else
                ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
            lf.lfUnderline = TRUE;
            m_fontUnderline.CreateFontIndirect(&lf);
        }
        pOldFont = pDC->SelectObject(&m_fontUnderline);
    }
    CString strText;
    GetWindowText(strText);
    pDC->DrawText(strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}
