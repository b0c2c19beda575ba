// CIconPushButton: owner drawing, default-button handling, check mode, hover and the background cache.
#include "IconPushButton.h"

// The click is taken as a reflected BN_CLICKED through ON_CONTROL_REFLECT_EX, so OnClicked decides
// whether the parent also gets it. BM_SETSTYLE, BM_SETCHECK and BM_GETCHECK are handled here
// because once the style is BS_OWNERDRAW, Windows no longer keeps the default or check state.
// m_bDefault and m_bChecked keep that state instead.
BEGIN_MESSAGE_MAP(CIconPushButton, CButton)
    ON_WM_SETCURSOR()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_WM_GETDLGCODE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
END_MESSAGE_MAP()

CIconPushButton::CIconPushButton()
    : m_bFlat(TRUE), m_bMouseOn(FALSE), m_bTransparent(FALSE), m_bPressed(FALSE), m_bFocused(FALSE),
      m_bDisabled(FALSE), m_bDefault(FALSE), m_bCheckMode(FALSE), m_pOldCacheBitmap(NULL), m_bChecked(FALSE)
{
    // The hover, normal and focus colours all start as the system button face and text colours.
    // They differ only if changed elsewhere, and OnSysColorChange does not refresh them.
    m_crInBack = m_crOutBack = m_crFocusBack = GetSysColor(COLOR_BTNFACE);
    m_crInText = m_crOutText = m_crFocusText = GetSysColor(COLOR_BTNTEXT);
}

CIconPushButton::~CIconPushButton() { DropCache(); }

// The old bitmap is selected back before the bitmap is deleted, because GDI will not delete a
// bitmap that is still selected into a DC. After this the cache DC handle is null, so the next
// CopyParentBackground takes a new snapshot.
void CIconPushButton::DropCache()
{
    if (m_dcCache.GetSafeHdc() != NULL && m_pOldCacheBitmap != NULL)
        m_dcCache.SelectObject(m_pOldCacheBitmap);
    m_pOldCacheBitmap = NULL;
    m_bmpCache.DeleteObject();
    m_dcCache.DeleteDC();
}

void CIconPushButton::PreSubclassWindow()
{
    UINT nStyle = GetStyle();
    // This tests a bit, not the exact type, so BS_CHECKBOX and BS_AUTOCHECKBOX both turn on check
    // mode.
    if (nStyle & BS_CHECKBOX)
        m_bCheckMode = TRUE;
    // The low five bits hold the button type. They are replaced by BS_OWNERDRAW so every paint
    // comes through DrawItem. SWP_FRAMECHANGED makes the new style take effect at once.
    if ((nStyle & 0x1F) == BS_DEFPUSHBUTTON)
        m_bDefault = TRUE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, (nStyle & ~0x1F) | BS_OWNERDRAW);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

// The dialog manager sends BM_SETSTYLE to move the default between buttons. The requested type is
// kept in m_bDefault, but what reaches Windows is always BS_OWNERDRAW, so the button never falls
// back to system drawing.
LRESULT CIconPushButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    UINT nType = (UINT)wParam & 0x1F;
    if (nType == BS_DEFPUSHBUTTON)
        m_bDefault = TRUE;
    else if (nType == BS_PUSHBUTTON)
        m_bDefault = FALSE;
    return DefWindowProc(BM_SETSTYLE, (wParam & ~0x1F) | BS_OWNERDRAW, lParam);
}

// The default/non-default code comes from m_bDefault, because the owner-drawn style no longer
// carries it. The dialog manager reads these bits to pick the button that Enter presses.
UINT CIconPushButton::OnGetDlgCode()
{
    UINT nCode = CButton::OnGetDlgCode();
    nCode &= ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return nCode | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CIconPushButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN; // a double click is one more press
    return CButton::DefWindowProc(message, wParam, lParam);
}

// The tooltip is created on the first message that passes through, and it stays inactive until
// SetTipText activates it. Every message is relayed so the tip can follow the mouse.
BOOL CIconPushButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.m_hWnd == NULL)
    {
        m_tooltip.Create(this);
        m_tooltip.Activate(FALSE);
        m_tooltip.SetMaxTipWidth(400);
    }
    m_tooltip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

// A null text leaves the tip as it was. Tool 1 is added once, with the client rectangle as it is
// at that moment. Later calls only change its text and its active state.
void CIconPushButton::SetTipText(LPCSTR lpszText, BOOL bActivate)
{
    if (lpszText == NULL)
        return;
    if (m_tooltip.m_hWnd == NULL)
    {
        m_tooltip.Create(this);
        m_tooltip.Activate(FALSE);
        m_tooltip.SetMaxTipWidth(400);
    }
    if (m_tooltip.GetToolCount() == 0)
    {
        CRect rc;
        GetClientRect(&rc);
        m_tooltip.AddTool(this, lpszText, &rc, 1);
    }
    m_tooltip.UpdateTipText(lpszText, this, 1);
    m_tooltip.Activate(bActivate);
}

void CIconPushButton::UseTransparentBackground(BOOL bRepaint)
{
    // Dropping the cache makes the next paint copy the parent's background again, instead of
    // reusing an old face.
    m_bTransparent = TRUE;
    DropCache();
    if (bRepaint && m_hWnd != NULL)
        Invalidate();
}

void CIconPushButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    // Hover is tracked only in flat mode. Entering sets m_bMouseOn, repaints, and asks for one
    // WM_MOUSELEAVE. That request is used up when the leave arrives, so it is asked for again on
    // each new entry.
    if (!m_bFlat)
        return;
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    CWnd* pUnder = WindowFromPoint(ptScreen);
    if ((nFlags & MK_LBUTTON) && !m_bMouseOn)
        return; // the left button is held from outside
    // The point is tested with WindowFromPoint, so a window lying over the button does not count
    // as hovering it.
    if (pUnder != NULL && pUnder->m_hWnd == m_hWnd)
    {
        if (!m_bMouseOn)
        {
            m_bMouseOn = TRUE;
            Invalidate();
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            TrackMouseEvent(&tme);
        }
    }
    else
        CancelHover();
}

// CancelHover is shared by the leave, kill-focus, cancel-mode, deactivate and disable handlers. It
// repaints only when the hover state actually changes.
void CIconPushButton::CancelHover()
{
    if (!m_bFlat)
        return;
    if (m_bMouseOn)
    {
        m_bMouseOn = FALSE;
        Invalidate();
    }
}

LRESULT CIconPushButton::OnMouseLeave(WPARAM, LPARAM)
{
    CancelHover();
    return 0;
}

void CIconPushButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    CancelHover();
}

void CIconPushButton::OnCancelMode()
{
    CButton::OnCancelMode();
    CancelHover();
}

void CIconPushButton::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CButton::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        CancelHover();
}

void CIconPushButton::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    if (bEnable)
        return;
    CancelHover();
    // A disabled button gives the focus on to the next tab item, or to its parent.
    CWnd* pParent = GetParent();
    // The focus is passed on only when this button holds it. GetNextDlgTabItem can return this
    // same button when it is the only tab stop, and in that case the parent takes the focus.
    if (pParent != NULL && GetFocus() == this)
    {
        CWnd* pNext = pParent->GetNextDlgTabItem(this);
        if (pNext != NULL && pNext != this)
            pNext->SetFocus();
        else
            pParent->SetFocus();
    }
}

BOOL CIconPushButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) { return CButton::OnSetCursor(pWnd, nHitTest, message); }

BOOL CIconPushButton::OnClicked()
{
    // The button takes the focus on each click. In check mode the click flips m_bChecked, and the
    // change is drawn as a pressed or released face.
    SetFocus();
    if (m_bCheckMode)
    {
        m_bChecked = !m_bChecked;
        Invalidate();
    }
    return FALSE; // the parent hears the click as well
}

LRESULT CIconPushButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (m_bCheckMode)
    {
        // BST_CHECKED (1) and BST_INDETERMINATE (2) both count as checked, and anything else as
        // unchecked. Outside check mode the message is ignored. OnGetCheck therefore returns only
        // 0 or 1.
        m_bChecked = wParam == 1 || wParam == 2;
        Invalidate();
    }
    return 0;
}

LRESULT CIconPushButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked; }

// A null brush stops the control from erasing behind itself. DrawItem paints the whole face.
HBRUSH CIconPushButton::CtlColor(CDC*, UINT) { return (HBRUSH)GetStockObject(NULL_BRUSH); }

void CIconPushButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    // The cached parent background may show old system colours, so it is dropped and taken again
    // on the next paint.
    DropCache();
}

void CIconPushButton::PaintFace(CDC* pDC, RECT* pRect)
{
    // Hovering or pressed uses the inner colour; otherwise a focused button uses the focus colour
    // and any other button the outer colour.
    COLORREF cr = (m_bMouseOn || m_bPressed) ? m_crInBack : (m_bFocused ? m_crFocusBack : m_crOutBack);
    CBrush brush(cr);
    pDC->FillRect(pRect, &brush);
}

// The first call makes a snapshot of the parent's pixels under the button. The window rectangle is
// mapped into the parent's client coordinates, so a button at (10,20) of size 80x24 copies parent
// pixels from (10,20) to (90,44). Later calls only blit that snapshot, so changes in the parent
// show only after DropCache. No snapshot is made without a parent.
void CIconPushButton::CopyParentBackground(CDC* pDC)
{
    CWnd* pParent = GetParent();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_dcCache.GetSafeHdc() == NULL && pParent != NULL)
    {
        CRect rcInParent;
        GetWindowRect(&rcInParent);
        pParent->ScreenToClient(&rcInParent);
        CClientDC dcParent(pParent);
        m_dcCache.CreateCompatibleDC(&dcParent);
        m_bmpCache.CreateCompatibleBitmap(&dcParent, rcClient.Width(), rcClient.Height());
        m_pOldCacheBitmap = m_dcCache.SelectObject(&m_bmpCache);
        m_dcCache.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcParent, rcInParent.left, rcInParent.top, SRCCOPY);
    }
    if (m_dcCache.GetSafeHdc() != NULL)
        pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &m_dcCache, 0, 0, SRCCOPY);
}

void CIconPushButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rcItem(lpDIS->rcItem);
    // In check mode a checked button is drawn pressed, even while the mouse is not down. PaintFace
    // reads the same m_bPressed.
    m_bPressed = (lpDIS->itemState & ODS_SELECTED) != 0 || (m_bCheckMode && m_bChecked);
    m_bFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;

    if (m_bTransparent)
        CopyParentBackground(pDC);
    else
        PaintFace(pDC, &rcItem);

    CString strText;
    GetWindowText(strText);
    // With no caption, only the background is drawn, and no font is selected.
    if (strText.IsEmpty())
        return;
    CFont* pOldFont = pDC->SelectObject(GetFont());
    CRect rcText(rcItem);
    // Only a plain push button shifts its caption by one pixel when pressed. A checked button's
    // caption stays where it is.
    if (m_bPressed && !m_bCheckMode)
        rcText.OffsetRect(1, 1);
    // The word-wrapped caption's own rectangle, centred in the item.
    CRect rcCalc(rcText);
    // DT_CALCRECT with DT_WORDBREAK keeps the width and computes the height of the wrapped
    // caption. For a 100x30 item and a 60x14 caption, x = left+20 and y = top+8.
    pDC->DrawText(strText, &rcCalc, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    int x = rcText.left + (rcText.Width() - rcCalc.Width()) / 2;
    int y = rcText.top + (rcText.Height() - rcCalc.Height()) / 2;
    CRect rcCentred(x, y, x + rcCalc.Width(), y + rcCalc.Height());
    pDC->SetBkMode(TRANSPARENT);
    // Disabled text is drawn twice: in the highlight colour one pixel down and to the right, then
    // in the shadow colour in place, which gives an engraved look.
    if (m_bDisabled)
    {
        CRect rcShadow(rcCentred);
        rcShadow.OffsetRect(1, 1);
        pDC->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        pDC->DrawText(strText, &rcShadow, DT_WORDBREAK | DT_CENTER);
        pDC->SetTextColor(GetSysColor(COLOR_3DSHADOW));
        pDC->DrawText(strText, &rcCentred, DT_WORDBREAK | DT_CENTER);
    }
    else
    {
        BOOL bIn = m_bMouseOn || m_bPressed;
        pDC->SetTextColor(bIn ? m_crInText : m_crOutText);
        pDC->SetBkColor(bIn ? m_crInBack : m_crOutBack);
        pDC->DrawText(strText, &rcCentred, DT_WORDBREAK | DT_CENTER);
    }
    pDC->SelectObject(pOldFont);
}
