// CToolButton: paints the bitmap of its state, loaded anew at each paint, with a black caption.
#include "ToolButton.h"

#include "SkinConfig.h"
#include "UIFont.h"

// Ids of -1 mean no bitmaps: DrawItem then returns at once and paints nothing, caption included.
CToolButton::CToolButton() : m_bDown(FALSE), m_nDownID(-1), m_nUpID(-1), m_bTextFlag(FALSE) {}

// Unlike SetDown and SetUp, this does not invalidate, so the new ids show only at the next paint.
void CToolButton::SetBitmaps(int nDownID, int nUpID)
{
    m_nDownID = nDownID;
    m_nUpID = nUpID;
}

void CToolButton::SetDown()
{
    m_bDown = TRUE;
    if (m_hWnd != NULL)
        Invalidate();
}

void CToolButton::SetUp()
{
    m_bDown = FALSE;
    if (m_hWnd != NULL)
        Invalidate();
}

void CToolButton::SetCaption(const CString& strCaption)
{
    // The caption is kept in the member as well, so it can be set before the window exists;
    // DrawItem draws m_strCaption, not the window text.
    m_strCaption = strCaption;
    if (m_hWnd != NULL)
    {
        SetWindowText(strCaption);
        Invalidate();
    }
}

BOOL CToolButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    CButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID);
    return TRUE;
}

BOOL CToolButton::PreCreateWindow(CREATESTRUCT& cs) { return CButton::PreCreateWindow(cs); }

void CToolButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (m_nDownID == -1 || m_nUpID == -1)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&g_fontUI);

    // Loaded at every paint, so that a skin change shows at the next paint.
    HBITMAP hBitmap = LoadSkinBitmap(m_bDown ? m_nDownID : m_nUpID);
    if (hBitmap != NULL)
    {
        CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        HGDIOBJ hOld = dcMem.SelectObject(hBitmap);
        // The bitmap is copied at its own scale from its top-left corner and is not stretched to
        // the button.
        pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(hOld);
        // Each paint's copy is deselected from the memory DC before it is deleted.
        DeleteObject(hBitmap);
    }
    pDC->SetTextColor(RGB(0, 0, 0));
    // An up button's caption is centred in the area below a 2-pixel offset, so it sits slightly
    // lower than a down one.
    if (!m_bDown)
        rc.top += 2;
    pDC->DrawText(m_strCaption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(pOldFont);
}
