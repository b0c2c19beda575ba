// CHoverButton: hover tracking and drawing of a menu-bar entry.
#include "HoverButton.h"

#include <commctrl.h>

#include "MenuBar.h"
#include "ToolbarIds.h"
#include "UIFont.h"

// Owner-drawn button for one menu-bar entry that reports hover, leave and click to its parent
// window as messages carrying its control ID, and paints itself according to the shared
// CMenuBar::s_nHoverId. Hover starts on the first WM_SETCURSOR while not tracking, and
// WM_MOUSELEAVE clears the flag so the next cursor message starts it again. The four bitmap
// pointers are held, not owned, and DrawItem picks one of them per paint.
BEGIN_MESSAGE_MAP(CHoverButton, CButton)
ON_WM_SETCURSOR()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CHoverButton::CHoverButton(CBitmap* pNormal, CBitmap* pHover, CBitmap* pFirst, CBitmap* pLast)
    : m_pNormal(pNormal), m_pHover(pHover), m_pFirst(pFirst), m_pLast(pLast), m_bTracking(FALSE)
{
}

BOOL CHoverButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The mouse is back over the bar: a popup opened from it has closed.
    if (CMenuBar::s_bPopupOpen)
        CMenuBar::s_bPopupOpen = FALSE;
    // TME_LEAVE yields a single WM_MOUSELEAVE, so the request and the hover notice are made once
    // per entry of the mouse and re-armed only after OnMouseLeave clears the flag.
    if (!m_bTracking)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::_TrackMouseEvent(&tme);
        m_bTracking = TRUE;
        // Sent after m_bTracking is set, so the parent's search for a tracking entry already finds
        // this one.
        GetParent()->SendMessage(WM_MENUBAR_HOVER, (WPARAM)GetDlgCtrlID(), 0);
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CHoverButton::OnMouseLeave(WPARAM, LPARAM)
{
    // Cleared before notifying, so the parent no longer counts this entry as tracking and can
    // reset the highlight when no other entry tracks.
    m_bTracking = FALSE;
    // While a popup is open the entry stays highlighted.
    if (!CMenuBar::s_bPopupOpen)
        GetParent()->SendMessage(WM_MENUBAR_LEAVE, (WPARAM)GetDlgCtrlID(), 0);
    return 0;
}

void CHoverButton::OnClicked()
{
    GetParent()->SendMessage(WM_MENUBAR_CLICK, (WPARAM)GetDlgCtrlID(), 0);
}

void CHoverButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    int nID = GetDlgCtrlID();
    CBitmap* pBitmap;
    COLORREF crText;
    // Hover wins over position, so a hovered first or last entry shows the hover bitmap.
    if (nID == CMenuBar::s_nHoverId)
    {
        crText = RGB(255, 255, 255);
        pBitmap = m_pHover;
    }
    else
    {
        crText = RGB(0xF1, 0xF1, 0xF1);
        // ID FIRST_ENTRY_ID gets the first bitmap, FIRST_ENTRY_ID + 3 (the fourth entry) the last
        // one, and every other entry the normal one.
        pBitmap = nID == CMenuBar::FIRST_ENTRY_ID ? m_pFirst : (nID == CMenuBar::FIRST_ENTRY_ID + 3 ? m_pLast : m_pNormal);
    }
    CRect rc(lpDIS->rcItem);
    // A missing bitmap leaves the background unpainted; the text is still drawn.
    if (pBitmap != NULL && pBitmap->GetSafeHandle() != NULL)
    {
        CBrush brush(pBitmap);
        pDC->FillRect(&rc, &brush);
    }
    COLORREF crOld = pDC->SetTextColor(crText);
    CFont* pOldFont = pDC->SelectObject(&g_fontUI);
    CString strText;
    GetWindowText(strText);
    CRect rcText(rc.left, 6, rc.right, 24);
    pDC->DrawText(strText, &rcText, DT_CENTER | DT_VCENTER);
    // Font, text colour and background mode are put back so the DC leaves as it came.
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}
